#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// An owned run of bytes, such as an option's PostScript code: not
// NUL-terminated, and empty when there is none.
//
// It takes 16 bytes. Up to 15 bytes are held inside the object, so a short
// code costs no allocation; a longer one is copied to the heap at its exact
// size. As with std::string, the bytes move with a short string: a view taken
// from it is valid only while the string is neither changed, moved nor
// destroyed.
class ByteString {
public:
    ByteString() = default;
    explicit ByteString(std::string_view bytes) { Assign(bytes); }
    ByteString(const ByteString& other) { Assign(other.view()); }
    ByteString(ByteString&& other) noexcept { Take(other); }
    ~ByteString() { FreeHeap(); }

    ByteString& operator=(std::string_view bytes);
    ByteString& operator=(const ByteString& other) { return *this = other.view(); }
    ByteString& operator=(ByteString&& other) noexcept;

    const char* data() const { return OnHeap() ? HeapBytes() : mStore; }
    std::size_t size() const { return OnHeap() ? HeapSize() : State(); }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }

    friend bool operator==(const ByteString& a, std::string_view b) { return a.view() == b; }

private:
    // The last byte of the store holds the length of bytes kept inside it, or
    // kOnHeap; a heap string keeps its pointer and 32-bit length at the start.
    static constexpr std::size_t kInlineCapacity = 15;
    static constexpr unsigned char kOnHeap = 0x80;

    unsigned char State() const { return static_cast<unsigned char>(mStore[kInlineCapacity]); }
    bool OnHeap() const { return State() == kOnHeap; }
    const char* HeapBytes() const;
    std::size_t HeapSize() const;
    // Replaces the bytes with a copy of bytes, which may lie inside this string.
    void Assign(std::string_view bytes);
    void FreeHeap();
    // Takes other's bytes, leaving other empty.
    void Take(ByteString& other) noexcept;

    alignas(8) char mStore[16] = {};
};

// A large printer's choice items hold one each.
static_assert(sizeof(ByteString) == 16);
