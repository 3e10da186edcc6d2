/*
 * Holds a NUL-terminated text in one of three states: inside the object, in a heap block, or with
 * no buffer at all. Nearly every assignment passes through SetBuffer or Assign, which pick the
 * state from the length and copy the new text before the old block is freed. A failed allocation
 * throws nothing: an assignment then ends with no buffer, while an append leaves the text as it
 * was.
 */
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
    SetBuffer(other);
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
    // A null reference leaves the string as the default constructor makes it.
    if (text) {
        *this = CString(*text);
    }
}

CString::~CString() {
    FreeHeap();
}

char* CString::HeapText() const {
    char* text = nullptr;
    std::memcpy(&text, mStore, sizeof text);
    return text;
}

int32_t CString::HeapLength() const {
    int32_t length = 0;
    std::memcpy(&length, mStore + sizeof(char*), sizeof length);
    return length;
}

void CString::SetHeap(char* text, int32_t length) {
    std::memcpy(mStore, &text, sizeof text);
    std::memcpy(mStore + sizeof(char*), &length, sizeof length);
    SetState(kOnHeap);
}

// Leaves the state byte as it was, so a caller that goes on using the object must set a new state
// next, or the block would be freed twice.
void CString::FreeHeap() {
    if (State() == kOnHeap) {
        delete[] HeapText();
    }
}

int32_t CString::Size() const {
    const unsigned char state = State();
    // A state up to kMaxInlineLength is itself the length of the inline text.
    if (state <= kMaxInlineLength) {
        return state;
    }
    return state == kOnHeap ? HeapLength() : 0;
}

void CString::Take(CString& other) noexcept {
    std::memcpy(mStore, other.mStore, sizeof mStore);
    // From here the block belongs to this string; without the new state both destructors would
    // free it.
    other.SetState(kNoBuffer);
}

void CString::Assign(const char* text, size_t len) {
    // Copy before freeing: text may point into the current buffer.
    if (len > kMaxInlineLength) {
        // A length beyond INT32_MAX is treated like a failed allocation, because the stored length
        // has 32 bits.
        char* heap = len <= INT32_MAX ? new (std::nothrow) char[len + 1] : nullptr;
        if (heap) {
            std::memcpy(heap, text, len);
            heap[len] = '\0';
        }
        FreeHeap();
        if (!heap) {
            SetState(kNoBuffer);
            return;
        }
        SetHeap(heap, static_cast<int32_t>(len));
        return;
    }
    if (State() == kOnHeap) {
        // The heap pointer lies in the store that the text is about to overwrite, so it is saved
        // first. The block is deleted after the copy, since text may point into it.
        char* old = HeapText();
        std::memcpy(mStore, text, len);
        delete[] old;
    } else {
        // text may overlap the store.
        std::memmove(mStore, text, len);
    }
    mStore[len] = '\0';
    SetState(static_cast<unsigned char>(len));
}

void CString::SetBuffer(const char* text) {
    // Assigning the string's own text changes nothing, so it returns before any copying.
    if (text == static_cast<const char*>(*this)) {
        return;
    }
    if (!text) {
        ClearBuffer();
        return;
    }
    Assign(text, std::strlen(text));
}

void CString::ClearBuffer() {
    FreeHeap();
    SetState(kNoBuffer);
}

CString& CString::operator=(const char* text) {
    SetBuffer(text);
    return *this;
}

CString& CString::operator=(std::string_view text) {
    // Pointer and size must both match: a view of the first 2 bytes of this string's own "abc"
    // still has to shorten it to "ab".
    if (text.data() == static_cast<const char*>(*this) &&
        text.size() == static_cast<size_t>(Size())) {
        return *this;
    }
    // A view with null data becomes an empty text in the store, whereas a null char pointer leaves
    // no buffer.
    if (!text.data()) {
        Assign("", 0);
        return *this;
    }
    // The text ends at the first NUL inside the view, so 4 bytes holding "ab", NUL and "c" are
    // stored as "ab".
    Assign(text.data(), strnlen(text.data(), text.size()));
    return *this;
}

CString& CString::operator=(const CString& other) {
    SetBuffer(other);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    // Without this test a self-move would free the block and then keep pointing to it.
    if (this != &other) {
        FreeHeap();
        Take(other);
    }
    return *this;
}

// Changes this string and returns it, rather than making a new one as + usually does.
CString& CString::operator+(const char* text) {
    const size_t length = static_cast<size_t>(Size());
    // Measured before anything is written: when text is this string's own, the copy below
    // overwrites its terminating NUL.
    const size_t add = text ? std::strlen(text) : 0;
    const size_t combined = length + add;
    // Adding nothing to an empty string keeps its state, and a result too long for the 32-bit
    // length leaves the text unchanged.
    if (combined == 0 || combined > INT32_MAX) {
        return *this;
    }
    if (combined <= kMaxInlineLength) {
        // The text so far is already in the store (or there is none); text may
        // be this string's own text.
        std::memmove(mStore + length, text, add);
        mStore[combined] = '\0';
        SetState(static_cast<unsigned char>(combined));
        return *this;
    }
    char* joined = new (std::nothrow) char[combined + 1];
    if (!joined) {
        return *this;
    }
    // Both parts are read before the old buffer goes, so appending the string
    // to itself works.
    if (length > 0) {
        std::memcpy(joined, static_cast<const char*>(*this), length);
    }
    if (add > 0) {
        std::memcpy(joined + length, text, add);
    }
    joined[combined] = '\0';
    FreeHeap();
    SetHeap(joined, static_cast<int32_t>(combined));
    return *this;
}

CString& CString::operator=(std::nullptr_t) {
    ClearBuffer();
    return *this;
}

CString& CString::operator=(const platform::String& text) {
    std::optional<std::string> bytes = text.toBytes(platform::applicationEncoding());
    // A failed conversion gives an empty text here, while the constructor from the same type skips
    // SetBuffer. The two also ask for different encodings.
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
    // Null is compared as "", so a string without a buffer equals an empty one.
    return std::strcmp(textOrEmpty(*this), textOrEmpty(other)) == 0;
}

bool CString::operator==(const char* text) const {
    return std::strcmp(textOrEmpty(*this), textOrEmpty(text)) == 0;
}
