#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {
class String;
using StringRef = std::shared_ptr<const String>;
} // namespace platform

// An owned, NUL-terminated 8-bit string. A string may have no buffer at all;
// wherever text is read or compared it then reads as "". Start here for core/:
// the model's text is CString; its lists are PointerList.h, its intern table
// CStringSoup.h, its error value CError.h.
//
// Short texts (most PPD keywords) are held inside the object, so the buffer
// moves with it: a pointer taken from a string is valid only while that string
// is neither changed, moved nor destroyed.
class CString {
public:
    CString();
    // Copies text; a null text gives a string without a buffer.
    CString(const char* text);
    CString(std::nullptr_t) {}
    // Copies the text up to its first NUL.
    explicit CString(std::string_view text);
    CString(const CString& other);
    // The text in the system encoding. When it cannot be represented there
    // (or the platform string is null) the string has no buffer.
    explicit CString(const platform::String& text);
    explicit CString(const platform::StringRef& text);
    CString(CString&& other) noexcept;
    virtual ~CString();

    // Replaces the buffer with a copy of text. Passing the string's own buffer
    // changes nothing; a null text, or a copy that cannot be allocated, leaves
    // the string without a buffer.
    void SetBuffer(const char* text);
    // Frees the buffer; the length becomes 0.
    void ClearBuffer();

    CString& operator=(const char* text);
    CString& operator=(std::string_view text);
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(std::nullptr_t);
    // The text in the application encoding. A null platform string, or text
    // that cannot be represented there, gives "" (a buffer holding only the
    // terminator).
    CString& operator=(const platform::String& text);
    CString& operator=(const platform::StringRef& text);

    // Appends text in place and answers the string itself. The combined text is
    // built in a fresh buffer; when it would be empty, or the buffer cannot be
    // allocated, the string is left as it was.
    CString& operator+(const char* text);

    // Byte-wise equality of the texts; a missing buffer compares as "".
    bool operator==(const CString& other) const;
    bool operator==(const char* text) const;

    // The buffer, or null when there is none.
    operator const char*() const {
        const unsigned char state = State();
        if (state <= kMaxInlineLength)
            return mStore;
        return state == kOnHeap ? HeapText() : nullptr;
    }

    // Length in bytes without the terminator (0 without a buffer).
    int32_t Size() const;
    // True without a buffer or when the text is "".
    bool Empty() const {
        const char* text = *this;
        return !text || text[0] == '\0';
    }

private:
    // The last byte of the store tells how the text is held: its length when
    // it is inside the store (terminator included, so at most 14 bytes), or one
    // of the two marks below. A heap text keeps its pointer and length at the
    // start of the store.
    static constexpr unsigned char kMaxInlineLength = 14;
    static constexpr unsigned char kOnHeap = 0xFE;
    static constexpr unsigned char kNoBuffer = 0xFF;
    static constexpr std::size_t kStateByte = 15;

    unsigned char State() const { return static_cast<unsigned char>(mStore[kStateByte]); }
    void SetState(unsigned char state) { mStore[kStateByte] = static_cast<char>(state); }
    char* HeapText() const;
    int32_t HeapLength() const;
    void SetHeap(char* text, int32_t length);
    void FreeHeap();
    // Takes other's text, leaving other without a buffer.
    void Take(CString& other) noexcept;
    // Replaces the buffer with a copy of len bytes of text and a terminator; a
    // copy that cannot be allocated leaves the string without a buffer.
    void Assign(const char* text, std::size_t len);

    alignas(8) char mStore[16] = {0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 0, static_cast<char>(kNoBuffer)};
};
