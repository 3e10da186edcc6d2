/*
 * Implements an owning list whose links live inside the elements, and the iterator that follows
 * them. Adding relinks only the tail, while access by position walks from the first element. Null
 * marks both ends, so an iterator that has stepped off cannot step back.
 */
#include "core/PtrLinkList.h"

LinkElementDualIterator::LinkElementDualIterator(const PtrLinkList& list)
    : mElement(list.first()) {}

LinkElementDualIterator& LinkElementDualIterator::operator++() {
    if (mElement) {
        mElement = mElement->next();
    }
    return *this;
}

LinkElementDualIterator LinkElementDualIterator::operator++(int) {
    LinkElementDualIterator before = *this;
    ++*this;
    return before;
}

LinkElementDualIterator& LinkElementDualIterator::operator--() {
    if (mElement) {
        mElement = mElement->prev();
    }
    return *this;
}

LinkElementDualIterator LinkElementDualIterator::operator--(int) {
    LinkElementDualIterator before = *this;
    --*this;
    return before;
}

// The cursor starts null on the empty list, and later calls to add do not move it.
PtrLinkList::PtrLinkList() : mIterator(*this) {}

PtrLinkList::PtrLinkList(LinkElement_Dual* first) {
    mOK = add(first);
    // The cursor is set again after add because it was null until the first element was linked.
    mIterator = LinkElementDualIterator(*this);
}

PtrLinkList::~PtrLinkList() {
    LinkElement_Dual* element = mFirst;
    while (element) {
        // The link is read before the delete destroys the element holding it.
        LinkElement_Dual* next = element->mNext;
        delete element;
        element = next;
    }
}

bool PtrLinkList::add(LinkElement_Dual* element) {
    if (!element) {
        return false;
    }
    // Both links are overwritten, so the element must not already be in a list.
    element->mPrev = mLast;
    element->mNext = nullptr;
    if (mLast) {
        mLast->mNext = element;
    } else {
        mFirst = element;
    }
    mLast = element;
    ++mCount;
    return true;
}

LinkElement_Dual* PtrLinkList::index(uint16_t n) const {
    if (n >= mCount) {
        return nullptr;
    }
    LinkElement_Dual* element = mFirst;
    for (uint16_t i = 0; i < n && element; ++i) {
        element = element->mNext;
    }
    return element;
}

void PtrLinkList::dumpEntireList(const char*) const {}
