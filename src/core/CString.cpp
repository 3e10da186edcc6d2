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

const char* textOrEmpty(const char* text) {
    return text ? text : "";
}

} // namespace

CString::CString() = default;

CString::CString(const char* text) {
    SetBuffer(text);
}

CString::CString(std::string_view text) {
    *this = text;
}

CString::CString(const CString& other) {
    SetBuffer(other.mText);
}

CString::CString(CString&& other) noexcept {
    Take(other);
}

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

CString::~CString() {
    if (OnHeap()) {
        delete[] mText;
    }
}

void CString::Take(CString& other) noexcept {
    if (other.OnHeap()) {
        mText = other.mText;
    } else if (other.mText) {
        std::memcpy(mInline, other.mInline, static_cast<size_t>(other.mLength) + 1);
        mText = mInline;
    } else {
        mText = nullptr;
    }
    mLength = other.mLength;
    other.mText = nullptr;
    other.mLength = 0;
}

void CString::Assign(const char* text, size_t len) {
    // Copy before freeing: text may point into the current buffer.
    char* heap = nullptr;
    if (len >= kInlineBytes) {
        heap = len <= INT32_MAX ? new (std::nothrow) char[len + 1] : nullptr;
        if (!heap) {
            ClearBuffer();
            return;
        }
        std::memcpy(heap, text, len);
        heap[len] = '\0';
    }
    if (OnHeap()) {
        if (!heap) {
            std::memcpy(mInline, text, len);
            mInline[len] = '\0';
        }
        delete[] mText;
    } else if (!heap) {
        // text may overlap the inline buffer.
        std::memmove(mInline, text, len);
        mInline[len] = '\0';
    }
    mText = heap ? heap : mInline;
    mLength = static_cast<int32_t>(len);
}

void CString::SetBuffer(const char* text) {
    if (text == mText) {
        return;
    }
    if (!text) {
        ClearBuffer();
        return;
    }
    Assign(text, std::strlen(text));
}

void CString::ClearBuffer() {
    if (OnHeap()) {
        delete[] mText;
    }
    mText = nullptr;
    mLength = 0;
}

CString& CString::operator=(const char* text) {
    SetBuffer(text);
    return *this;
}

CString& CString::operator=(std::string_view text) {
    if (text.data() == mText && text.size() == static_cast<size_t>(mLength)) {
        return *this;
    }
    if (!text.data()) {
        Assign("", 0);
        return *this;
    }
    Assign(text.data(), strnlen(text.data(), text.size()));
    return *this;
}

CString& CString::operator=(const CString& other) {
    SetBuffer(other.mText);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        ClearBuffer();
        Take(other);
    }
    return *this;
}

CString& CString::operator+(const char* text) {
    size_t add = text ? std::strlen(text) : 0;
    size_t combined = static_cast<size_t>(mLength) + add;
    if (combined == 0 || combined > INT32_MAX) {
        return *this;
    }
    // A heap buffer means the text was already too long for the object.
    if (combined < kInlineBytes) {
        // text may be this string's own text.
        std::memmove(mInline + mLength, text, add);
        mInline[combined] = '\0';
        mText = mInline;
        mLength = static_cast<int32_t>(combined);
        return *this;
    }
    char* joined = new (std::nothrow) char[combined + 1];
    if (!joined) {
        return *this;
    }
    // Both parts are read before the old buffer goes, so appending the string
    // to itself works.
    if (mLength > 0) {
        std::memcpy(joined, mText, static_cast<size_t>(mLength));
    }
    if (add > 0) {
        std::memcpy(joined + mLength, text, add);
    }
    joined[combined] = '\0';
    if (OnHeap()) {
        delete[] mText;
    }
    mText = joined;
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
    return std::strcmp(textOrEmpty(mText), textOrEmpty(other.mText)) == 0;
}

bool CString::operator==(const char* text) const {
    return std::strcmp(textOrEmpty(mText), textOrEmpty(text)) == 0;
}
