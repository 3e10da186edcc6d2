#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

// SmallArray: an append-only array that holds its first N elements in place
// and moves them all to the heap only when it grows past N. The constraint
// stores keep thousands of short lists; this spares each one a heap block.
template <typename T, std::size_t N> class SmallArray {
public:
    SmallArray() = default;
    SmallArray(const SmallArray& other) : mInline(other.mInline) { CopyMore(other); }
    SmallArray& operator=(const SmallArray& other) {
        if (this != &other) {
            mInline = other.mInline;
            CopyMore(other);
        }
        return *this;
    }
    // A moved-from array is left empty.
    SmallArray(SmallArray&& other) noexcept
        : mSize(std::exchange(other.mSize, 0)), mCapacity(std::exchange(other.mCapacity, 0)),
          mInline(std::move(other.mInline)), mMore(std::move(other.mMore)) {}
    SmallArray& operator=(SmallArray&& other) noexcept {
        mSize = std::exchange(other.mSize, 0);
        mCapacity = std::exchange(other.mCapacity, 0);
        mInline = std::move(other.mInline);
        mMore = std::move(other.mMore);
        return *this;
    }

    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }

    T* data() { return mSize <= N ? mInline.data() : mMore.get(); }
    const T* data() const { return mSize <= N ? mInline.data() : mMore.get(); }

    T& operator[](std::size_t index) { return data()[index]; }
    const T& operator[](std::size_t index) const { return data()[index]; }
    T& back() { return data()[mSize - 1]; }
    const T& back() const { return data()[mSize - 1]; }

    T* begin() { return data(); }
    T* end() { return data() + mSize; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + mSize; }

    operator std::span<const T>() const { return {data(), mSize}; }

    // Appends value and answers the stored element.
    T& push_back(T value) {
        if (mSize < N) {
            mInline[mSize] = std::move(value);
            return mInline[mSize++];
        }
        if (mSize == N || mSize == mCapacity)
            Grow();
        mMore[mSize] = std::move(value);
        return mMore[mSize++];
    }

private:
    // Moves every element into a heap block twice the size of the last one
    // (2 N the first time).
    void Grow() {
        const uint32_t capacity = mSize == N ? 2 * N : 2 * mCapacity;
        auto more = std::make_unique<T[]>(capacity);
        T* from = data();
        for (uint32_t i = 0; i < mSize; ++i)
            more[i] = std::move(from[i]);
        mMore = std::move(more);
        mCapacity = capacity;
    }
    void CopyMore(const SmallArray& other) {
        mSize = other.mSize;
        mCapacity = other.mSize > N ? other.mSize : 0;
        mMore.reset();
        if (mCapacity != 0) {
            mMore = std::make_unique<T[]>(mCapacity);
            std::copy(other.begin(), other.end(), mMore.get());
        }
    }

    // The count and, once there are more than N, the room in mMore: two 32-bit
    // words, where a vector would take three pointers.
    uint32_t mSize = 0;
    uint32_t mCapacity = 0;
    std::array<T, N> mInline;
    std::unique_ptr<T[]> mMore; // every element, once there are more than N
};
