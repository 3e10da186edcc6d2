#pragma once

// The root of a parsed PPD document: the PPD file, the values of the header
// keywords, the parse errors and the text converter of the translations, with the
// lexical operations every line of the parse is read with. The option model built
// on it is KZOPPD.h.
//
// The class is spread over these sources:
//   PPDX.cpp          construction, header keywords, the header test, the text
//                     converter's forms that read a document
//   PPDXLexical.cpp   tokens, quoted values, PostScript values
//   PPDXNameCheck.cpp the *PCFileName test against the accepted names

#include "PPDUtils/TextConverter.h"
#include "PPDX/PPDXErrorObj.h"
#include "PPDX/PPDXErrors.h"

#include "platform/foundation/Array.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PPDFile;
class PPDStream;
class TokenStops;

class PPDX {
public:
    // A document for the PPD at location, a local path or a "file:" URL. With
    // accepted names (an array of strings), the document's *PCFileName must hold
    // one of them (see IsValidPrinterName). The file is not read until Parse.
    explicit PPDX(const std::string& location, const platform::Array* acceptedNames = nullptr);
    virtual ~PPDX();

    PPDX(const PPDX&) = delete;
    PPDX& operator=(const PPDX&) = delete;

    // Adds one reference and answers the document.
    virtual PPDX* Retain();
    // Drops one reference; when none is left the document deletes itself and the
    // answer is true. A document never retained is deleted by its first Release.
    virtual bool Release();

    // Reads the PPD; the extended parser implements it.
    virtual void Parse() = 0;

    // Reads the value of a header keyword from stream, which is positioned after
    // the keyword. Other keywords are ignored. Answers no error.
    virtual std::unique_ptr<PPDXErrorObj> ParsePSKeywords(PPDStream& stream, const char* keyword);

    // True when the header test passed and no fatal error was collected.
    bool IsValidPPD() const;
    // False when the document was given accepted names and its *PCFileName holds
    // none of them.
    bool IsValidPrinterName() const { return mNameAccepted; }

    // The header values, or null when the PPD has not given them.
    const char* FormatVersion() const { return text(mFormatVersion); }
    const char* FileVersion() const { return text(mFileVersion); }
    const char* PCFileName() const { return text(mPCFileName); }
    const char* LanguageVersion() const { return text(mLanguageVersion); }
    const char* LanguageEncoding() const { return text(mLanguageEncoding); }
    const char* ModelName() const { return text(mModelName); }

    // The converter of the translations; null until both *LanguageVersion and
    // *LanguageEncoding are known.
    TextConverter* GetTextConverter() const { return mTextConverter.get(); }
    // The parse errors in the order they came.
    PPDXErrors* GetErrors() const { return mErrors.get(); }
    // The PPD file; null when the location names no file.
    PPDFile* GetFile() const { return mFile.get(); }

    // Reads a token of at most 255 bytes up to a delimiter (consumed, not stored),
    // a line end or the end of the stream. A CR LF pair is read as data unless a
    // delimiter or the line feed ends the token; a CR that then ends it is
    // dropped. Answers false for an empty token; with strip, blanks and tabs are
    // then removed at both ends and the answer stays true even if nothing is left.
    static bool NextToken(PPDStream& stream, std::string& token, const char* delimiters,
                          bool strip);
    // The same with the delimiters' table made beforehand.
    static bool NextToken(PPDStream& stream, std::string& token, const TokenStops& stops,
                          bool strip);

    // Removes leading blanks and tabs in place.
    static void StripLeadingWhiteSpace(char* text);
    static void StripLeadingWhiteSpace(std::string& text);

    // Reads a quoted value of at most size - 1 bytes. value receives the part on
    // the keyword line; a value that goes on past the line is consumed from the
    // line source up to its closing quote or a keyword line. Answers the count of
    // bytes the value held in a NUL-separated buffer (terminator included), 0 for
    // "" or when the file ends first.
    int GetQuotedString(PPDStream& stream, std::string& value, int size = 256);

    // Reads a PostScript value, which may span lines, into code (at most size
    // bytes). The value always ends with a line feed; an interruption by a keyword
    // line leaves two. Answers the number of bytes, 0 for "" or no opening quote
    // on the keyword line.
    int GetPostscriptString(PPDStream& stream, std::string& code, int size = 4096);

    // True when no names are given, or when the *PCFileName of the PPD at
    // location (read through file when given) holds one of them.
    static bool ValidateFileName(const std::string& location, const platform::Array* acceptedNames,
                                 PPDFile* file = nullptr);

    // True when one of the accepted names occurs in the first 32 bytes of the
    // *PCFileName value within the first 4096 bytes of file.
    static bool ValidateAgainstPCFilename(const platform::Array* acceptedNames, PPDFile* file);

    // The POSIX path of a location given as a path or a "file:" URL; empty when
    // the location is not a local file.
    static std::string PathOfLocation(const std::string& location);

protected:
    // The header test run on the first token of the file: the token must be
    // "*PPD-Adobe" and its quoted value "4.3". Success makes the document valid;
    // failure answers the fatal error kPPDXErrHeader.
    std::unique_ptr<PPDXErrorObj> TestPPDFile(PPDStream& stream, const std::string& firstToken);

    // Makes the error list and the file, and checks the file name against the
    // accepted names given to the constructor.
    void Build(const std::string& location);

    static const char* text(const std::optional<std::string>& value) {
        return value ? value->c_str() : nullptr;
    }

    bool mValid = false;
    bool mNameAccepted = true;
    std::unique_ptr<PPDFile> mFile;
    std::unique_ptr<PPDXErrors> mErrors;
    std::optional<std::string> mFormatVersion;
    std::optional<std::string> mFileVersion;
    std::optional<std::string> mPCFileName;
    std::optional<std::string> mLanguageVersion;
    std::optional<std::string> mLanguageEncoding;
    std::optional<std::string> mModelName;
    std::unique_ptr<TextConverter> mTextConverter;
    // The stream continuation lines are read from, set by Parse while it runs.
    PPDStream* mLineSource = nullptr;
    const platform::Array* mAcceptedNames = nullptr;
    int32_t mRefCount = 0;

private:
    void StoreHeaderValue(std::optional<std::string>& field, std::string value);
};
