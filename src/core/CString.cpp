#include "core/CString.h"

#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/String.h"
#include "platform/foundation/TextEncoding.h"

namespace {

// A fresh buffer holding a copy of len bytes of text plus a terminator, or
// null when it cannot be allocated.
std::unique_ptr<char[]> copyText(const char* text, size_t len) {
    std::unique_ptr<char[]> copy(new (std::nothrow) char[len + 1]);
    if (copy) {
        std::memcpy(copy.get(), text, len);
        copy[len] = '\0';
    }
    return copy;
}

const char* textOrEmpty(const char* text) {
    return text ? text : "";
}

} // namespace

CString::CString() = default;

CString::CString(const char* text) {
    SetBuffer(text);
}

CString::CString(const CString& other) {
    SetBuffer(other.mText.get());
}

CString::CString(CString&& other) noexcept
    : mText(std::move(other.mText)), mLength(std::exchange(other.mLength, 0)) {}

CString::CString(const platform::String& text) {
    // The buffer is sized to the converted text: a UTF-8 system encoding can
    // need three bytes for one character.
    if (std::optional<std::string> bytes = text.toBytes(platform::systemEncoding())) {
        SetBuffer(bytes->c_str());
    }
}

CString::CString(const platform::StringRef& text) {
    if (text) {
        *this = CString(*text);
    }
}

CString::~CString() = default;

void CString::SetBuffer(const char* text) {
    if (text == mText.get()) {
        return;
    }
    if (!text) {
        ClearBuffer();
        return;
    }
    // Copy before freeing: text may point into the current buffer.
    size_t len = std::strlen(text);
    std::unique_ptr<char[]> copy = len <= INT32_MAX ? copyText(text, len) : nullptr;
    if (!copy) {
        ClearBuffer();
        return;
    }
    mText = std::move(copy);
    mLength = static_cast<int32_t>(len);
}

void CString::ClearBuffer() {
    mText.reset();
    mLength = 0;
}

CString& CString::operator=(const char* text) {
    SetBuffer(text);
    return *this;
}

CString& CString::operator=(const CString& other) {
    SetBuffer(other.mText.get());
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        mText = std::move(other.mText);
        mLength = std::exchange(other.mLength, 0);
    }
    return *this;
}

CString& CString::operator+(const char* text) {
    size_t add = text ? std::strlen(text) : 0;
    size_t combined = static_cast<size_t>(mLength) + add;
    if (combined == 0 || combined > INT32_MAX) {
        return *this;
    }
    std::unique_ptr<char[]> joined(new (std::nothrow) char[combined + 1]);
    if (!joined) {
        return *this;
    }
    // Both parts are read before the old buffer goes, so appending the string
    // to itself works.
    if (mLength > 0) {
        std::memcpy(joined.get(), mText.get(), mLength);
    }
    if (add > 0) {
        std::memcpy(joined.get() + mLength, text, add);
    }
    joined[combined] = '\0';
    mText = std::move(joined);
    mLength = static_cast<int32_t>(combined);
    return *this;
}

CString& CString::operator=(std::nullptr_t) {
    ClearBuffer();
    return *this;
}

CString& CString::operator=(const platform::String& text) {
    std::optional<std::string> bytes = text.toBytes(platform::applicationEncoding());
    SetBuffer(bytes ? bytes->c_str() : "");
    return *this;
}

CString& CString::operator=(const platform::StringRef& text) {
    if (!text) {
        SetBuffer("");
        return *this;
    }
    return *this = *text;
}

bool CString::operator==(const CString& other) const {
    return std::strcmp(textOrEmpty(mText.get()), textOrEmpty(other.mText.get())) == 0;
}

bool CString::operator==(const char* text) const {
    return std::strcmp(textOrEmpty(mText.get()), textOrEmpty(text)) == 0;
}
