#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

// SmallArray: an append-only array that holds its first N elements in place
// and moves them all to the heap only when it grows past N. The constraint
// stores keep thousands of short lists; this spares each one a heap block.
template <typename T, std::size_t N> class SmallArray {
public:
    SmallArray() = default;
    SmallArray(const SmallArray&) = default;
    SmallArray& operator=(const SmallArray&) = default;
    // A moved-from array is left empty.
    SmallArray(SmallArray&& other) noexcept
        : mSize(std::exchange(other.mSize, 0)), mInline(std::move(other.mInline)),
          mMore(std::move(other.mMore)) {}
    SmallArray& operator=(SmallArray&& other) noexcept {
        mSize = std::exchange(other.mSize, 0);
        mInline = std::move(other.mInline);
        mMore = std::move(other.mMore);
        return *this;
    }

    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }

    T* data() { return mSize <= N ? mInline.data() : mMore.data(); }
    const T* data() const { return mSize <= N ? mInline.data() : mMore.data(); }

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
        if (mSize == N) {
            mMore.reserve(2 * N);
            for (T& held : mInline)
                mMore.push_back(std::move(held));
        }
        ++mSize;
        return mMore.emplace_back(std::move(value));
    }

private:
    std::size_t mSize = 0;
    std::array<T, N> mInline;
    std::vector<T> mMore; // every element, once there are more than N
};
