/*
 * Opens a PPD document from a location, collects its header values and decides whether it counts
 * as valid. ParsePSKeywords passes the values it recognises to StoreHeaderValue, which also makes
 * the text converter. The object's lifetime is counted by Retain and Release.
 */
#include "PPDX/PPDX.h"

#include "PPDX/PPDXErrorText.h"
#include "storage/FileLocation.h"
#include "storage/PPDFile.h"
#include "storage/PPDStream.h"

#include <cstring>
#include <utility>

PPDX::PPDX(const std::string& location, const platform::Array* acceptedNames)
    : mAcceptedNames(acceptedNames) {
    Build(location);
}

PPDX::~PPDX() = default;

void PPDX::Build(const std::string& location) {
    mErrors = std::make_unique<PPDXErrors>();
    std::string path = PathOfLocation(location);
    if (!path.empty()) {
        mFile = std::make_unique<PPDFile>(FileLocation::FromPath(path));
    }
    // With an empty path mFile is still null here, and the check receives that null. The names
    // serve this one check and are then dropped.
    if (mAcceptedNames) {
        mNameAccepted = ValidateAgainstPCFilename(mAcceptedNames, mFile.get());
        mAcceptedNames = nullptr;
    }
}

PPDX* PPDX::Retain() {
    ++mRefCount;
    return this;
}

// True means the object has been deleted, so the caller must not touch it again; it must have been
// created with new.
bool PPDX::Release() {
    if (--mRefCount <= 0) {
        delete this;
        return true;
    }
    return false;
}

// Non-fatal errors leave the document valid; the mValid flag is set when TestPPDFile accepts the
// header.
bool PPDX::IsValidPPD() const {
    if (!mValid) {
        return false;
    }
    if (!mErrors) {
        return true;
    }
    for (int i = 0; i < mErrors->Count(); ++i) {
        if (mErrors->At(i)->IsFatal()) {
            return false;
        }
    }
    return true;
}

void PPDX::StoreHeaderValue(std::optional<std::string>& field, std::string value) {
    field = std::move(value);
    bool languageValue = &field == &mLanguageVersion || &field == &mLanguageEncoding;
    // The field is stored first because the converter reads LanguageEncoding from this document.
    // With *LanguageVersion and then *LanguageEncoding, the first call makes no converter and the
    // second does.
    if (languageValue && mLanguageVersion && mLanguageEncoding) {
        // Each new language value makes the converter anew.
        mTextConverter = std::make_unique<TextConverter>(*this);
    }
}

std::unique_ptr<PPDXErrorObj> PPDX::ParsePSKeywords(PPDStream& stream, const char* keyword) {
    if (!keyword) {
        return nullptr;
    }
    struct Quoted {
        const char* keyword;
        std::optional<std::string> PPDX::*field;
    };
    static constexpr Quoted kQuoted[] = {
        {"*PCFileName", &PPDX::mPCFileName},
        {"*FormatVersion", &PPDX::mFormatVersion},
        {"*FileVersion", &PPDX::mFileVersion},
        {"*ModelName", &PPDX::mModelName},
    };
    std::string value;
    for (const auto& entry : kQuoted) {
        if (std::strcmp(keyword, entry.keyword) == 0) {
            // Without a positive result the field keeps its earlier state; null is returned either
            // way.
            if (GetQuotedString(stream, value, 256) > 0) {
                StoreHeaderValue(this->*entry.field, std::move(value));
            }
            return nullptr;
        }
    }
    if (std::strcmp(keyword, "*LanguageVersion") == 0) {
        if (NextToken(stream, value, "\n\r", true)) {
            StoreHeaderValue(mLanguageVersion, std::move(value));
        }
    } else if (std::strcmp(keyword, "*LanguageEncoding") == 0) {
        if (NextToken(stream, value, "\n\r", true)) {
            StoreHeaderValue(mLanguageEncoding, std::move(value));
        }
    }
    return nullptr;
}

std::unique_ptr<PPDXErrorObj> PPDX::TestPPDFile(PPDStream& stream, const std::string& firstToken) {
    if (firstToken == "*PPD-Adobe") {
        std::string version;
        // The version must match as text: "4.3" passes, while "4.2" or "4.30" falls through to the
        // error.
        if (GetQuotedString(stream, version, 256) > 0 && version == "4.3") {
            mValid = true;
            return nullptr;
        }
    }
    return std::make_unique<PPDXErrorObj>(kPPDXErrHeader, true);
}

// The text converter's forms that read a document (declared in TextConverter.h):
// defined here, above the converter, which knows encodings only.

TextConverter::TextConverter(const PPDX& document) : TextConverter(GetPPDEncoding(document)) {}

// Only the language encoding decides here, although the document makes its converter once both
// language values are known.
PPDTextEncoding TextConverter::GetPPDEncoding(const PPDX& document) {
    return LanguageStringToEncoding(document.LanguageEncoding());
}
