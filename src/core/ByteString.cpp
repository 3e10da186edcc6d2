/*
 * Stores a byte run either inside the object or in an exactly sized heap block, with the last byte
 * of the store telling which. Both forms are built in Assign, while Take and FreeHeap hand over or
 * release the block, so that it has one owner at a time.
 */
#include "core/ByteString.h"

#include <cstring>
#include <limits>
#include <new>

const char* ByteString::HeapBytes() const {
    const char* bytes = nullptr;
    // The store is a plain char array, so the pointer is copied out rather than read through a
    // cast.
    std::memcpy(&bytes, mStore, sizeof bytes);
    return bytes;
}

std::size_t ByteString::HeapSize() const {
    uint32_t size = 0;
    std::memcpy(&size, mStore + sizeof(char*), sizeof size);
    return size;
}

ByteString& ByteString::operator=(std::string_view bytes) {
    Assign(bytes);
    return *this;
}

ByteString& ByteString::operator=(ByteString&& other) noexcept {
    if (this != &other) {
        FreeHeap();
        Take(other);
    }
    return *this;
}

void ByteString::Assign(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        throw std::bad_array_new_length();
    char store[sizeof mStore] = {};
    if (bytes.size() <= kInlineCapacity) {
        // Through a copy, since bytes may be this string's own.
        std::memcpy(store, bytes.data(), bytes.size());
        store[kInlineCapacity] = static_cast<char>(bytes.size());
    } else {
        char* heap = new char[bytes.size()];
        std::memcpy(heap, bytes.data(), bytes.size());
        const auto size = static_cast<uint32_t>(bytes.size());
        std::memcpy(store, &heap, sizeof heap);
        std::memcpy(store + sizeof heap, &size, sizeof size);
        // The mark 0x80 is above 15, so it cannot be mistaken for an inline length.
        store[kInlineCapacity] = static_cast<char>(kOnHeap);
    }
    // The old block goes only now, after bytes was copied, as bytes may point into it. If the
    // allocation throws, the string is still unchanged.
    FreeHeap();
    std::memcpy(mStore, store, sizeof mStore);
}

void ByteString::FreeHeap() {
    if (OnHeap()) {
        delete[] HeapBytes();
        std::memset(mStore, 0, sizeof mStore);
    }
}

void ByteString::Take(ByteString& other) noexcept {
    std::memcpy(mStore, other.mStore, sizeof mStore);
    // Zeros mean an inline length of 0, so other no longer frees the block it gave away.
    std::memset(other.mStore, 0, sizeof other.mStore);
}
