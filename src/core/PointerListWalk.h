#pragma once

// A walk over the elements of a PointerList that a test accepts, with a place of its
// own: it moves no cursor of the list's owner, so walks nest and a lookup inside a
// walk leaves it where it was. The list may grow during a walk (the walk meets what
// is appended); the element a walk stands on must not be erased.
//
// Use: the model's collections hand out walks (PPDXControls::Shown()), and
//   for (PPDXControl* control : controls.Shown())
//       ... controls.Lookup(...) ... // the walk goes on where it was
//
// Accept is a small function object called with a const T* (each iterator keeps a
// copy, so an iterator outlives the walk it came from); Out is the type the walk hands
// out (a T subclass that every accepted element is).

#include "core/PointerList.h"

#include <cstddef>
#include <iterator>
#include <utility>

template <class T, class Accept, class Out = T> class PointerListWalk {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Out*;
        using difference_type = std::ptrdiff_t;
        using pointer = Out**;
        using reference = Out*;

        Iterator() = default;
        Iterator(ConstPointerListItr<T> at, ConstPointerListItr<T> end, Accept accept)
            : mAt(at), mEnd(end), mAccept(std::move(accept)) {
            SkipRefused();
        }

        Out* operator*() const { return static_cast<Out*>(*mAt); }
        Iterator& operator++() {
            ++mAt;
            SkipRefused();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return mAt == other.mAt; }
        bool operator!=(const Iterator& other) const { return mAt != other.mAt; }

    private:
        void SkipRefused() {
            while (mAt != mEnd && !mAccept(*mAt))
                ++mAt;
        }

        ConstPointerListItr<T> mAt;
        ConstPointerListItr<T> mEnd;
        Accept mAccept{};
    };

    PointerListWalk(const PointerList<T>& list, Accept accept)
        : mList(&list), mAccept(std::move(accept)) {}

    Iterator begin() const { return Iterator(mList->CBegin(), mList->CEnd(), mAccept); }
    Iterator end() const { return Iterator(mList->CEnd(), mList->CEnd(), mAccept); }
    // True when the walk meets no element.
    bool empty() const { return begin() == end(); }

private:
    const PointerList<T>* mList;
    Accept mAccept;
};
