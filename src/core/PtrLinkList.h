#pragma once

#include <cstdint>
#include <memory>

class PtrLinkList;

// Base of elements that link themselves into a PtrLinkList. An element belongs
// to at most one list, which destroys it.
class LinkElement_Dual {
public:
    LinkElement_Dual() = default;
    virtual ~LinkElement_Dual() = default;
    LinkElement_Dual(const LinkElement_Dual&) = delete;
    LinkElement_Dual& operator=(const LinkElement_Dual&) = delete;

    LinkElement_Dual* next() const { return mNext; }
    LinkElement_Dual* prev() const { return mPrev; }

private:
    friend class PtrLinkList;
    LinkElement_Dual* mNext = nullptr;
    LinkElement_Dual* mPrev = nullptr;
};

// Walks a PtrLinkList; once it has stepped off either end it stays null.
class LinkElementDualIterator {
public:
    LinkElementDualIterator() = default;
    // At the list's first element.
    explicit LinkElementDualIterator(const PtrLinkList& list);
    explicit LinkElementDualIterator(LinkElement_Dual* element) : mElement(element) {}

    LinkElement_Dual* operator*() const { return mElement; }
    LinkElementDualIterator& operator++();
    LinkElementDualIterator operator++(int);
    LinkElementDualIterator& operator--();
    LinkElementDualIterator operator--(int);
    bool operator==(const LinkElementDualIterator& other) const {
        return mElement == other.mElement;
    }
    bool operator!=(const LinkElementDualIterator& other) const {
        return mElement != other.mElement;
    }

private:
    LinkElement_Dual* mElement = nullptr;
};

// An owning list of LinkElement_Dual: the destructor destroys every element,
// first to last.
class PtrLinkList {
public:
    PtrLinkList();
    // Adds first; ok() tells whether that worked (a null element does not).
    explicit PtrLinkList(LinkElement_Dual* first);
    virtual ~PtrLinkList();
    PtrLinkList(const PtrLinkList&) = delete;
    PtrLinkList& operator=(const PtrLinkList&) = delete;

    // Takes ownership of element and links it after the last one. A null
    // element answers false.
    bool add(LinkElement_Dual* element);
    bool add(std::unique_ptr<LinkElement_Dual> element) { return add(element.release()); }

    // The n-th element counted from 0, null when n is not less than the count.
    LinkElement_Dual* index(uint16_t n) const;

    LinkElement_Dual* first() const { return mFirst; }
    LinkElement_Dual* last() const { return mLast; }
    uint32_t count() const { return mCount; }
    bool ok() const { return mOK; }

    // The list's own cursor, placed at the first element at construction.
    LinkElementDualIterator& iterator() { return mIterator; }

    LinkElementDualIterator begin() const { return LinkElementDualIterator(mFirst); }
    LinkElementDualIterator end() const { return LinkElementDualIterator(); }

    // A hook for subclasses that can print themselves; the list prints nothing.
    virtual void dumpEntireList(const char* label) const;

private:
    LinkElement_Dual* mFirst = nullptr;
    LinkElement_Dual* mLast = nullptr;
    uint32_t mCount = 0;
    bool mOK = true;
    LinkElementDualIterator mIterator;
};
