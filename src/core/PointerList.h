#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// A doubly linked list of element pointers. The list owns its nodes (and the
// two sentinels made with it), never the elements: whoever put an element in
// destroys it. T is the element type; PointerList<> holds untyped pointers.
//
// The nodes come from blocks the list allocates, each twice the size of the
// one before, and an erased node is reused by the next insertion; so a list
// of n elements costs a handful of allocations, and emptying or destroying it
// frees those blocks rather than every node. A node stays where it is until
// it is erased, so iterators stay valid as the list grows.

template <typename T> class PointerList;
template <typename T> class ConstPointerListItr;

template <typename T = void> class PNode {
public:
    explicit PNode(T* element = nullptr) : mElement(element) {}
    virtual ~PNode() = default;
    PNode(const PNode&) = delete;
    PNode& operator=(const PNode&) = delete;

    T* mElement;
    PNode* mPrev = nullptr;
    PNode* mNext = nullptr;
};

// Designates one node. Dereferencing answers the node's element pointer, null
// for a null node or a sentinel; stepping from a null node stays null.
template <typename T = void> class PointerListItr {
public:
    PointerListItr() = default;
    explicit PointerListItr(PNode<T>* node) : mNode(node) {}

    T* operator*() const { return mNode ? mNode->mElement : nullptr; }
    PointerListItr& operator++() {
        if (mNode) {
            mNode = mNode->mNext;
        }
        return *this;
    }
    PointerListItr operator++(int) {
        PointerListItr before = *this;
        ++*this;
        return before;
    }
    PointerListItr& operator--() {
        if (mNode) {
            mNode = mNode->mPrev;
        }
        return *this;
    }
    PointerListItr operator--(int) {
        PointerListItr before = *this;
        --*this;
        return before;
    }
    bool operator==(const PointerListItr& other) const { return mNode == other.mNode; }
    bool operator!=(const PointerListItr& other) const { return mNode != other.mNode; }

private:
    friend class PointerList<T>;
    friend class ConstPointerListItr<T>;
    PNode<T>* mNode = nullptr;
};

// The read-only twin of PointerListItr: it walks a list it cannot change.
template <typename T = void> class ConstPointerListItr {
public:
    ConstPointerListItr() = default;
    explicit ConstPointerListItr(const PNode<T>* node) : mNode(node) {}
    ConstPointerListItr(const PointerListItr<T>& other) : mNode(other.mNode) {}

    T* operator*() const { return mNode ? mNode->mElement : nullptr; }
    ConstPointerListItr& operator++() {
        if (mNode) {
            mNode = mNode->mNext;
        }
        return *this;
    }
    ConstPointerListItr operator++(int) {
        ConstPointerListItr before = *this;
        ++*this;
        return before;
    }
    ConstPointerListItr& operator--() {
        if (mNode) {
            mNode = mNode->mPrev;
        }
        return *this;
    }
    ConstPointerListItr operator--(int) {
        ConstPointerListItr before = *this;
        --*this;
        return before;
    }
    bool operator==(const ConstPointerListItr& other) const { return mNode == other.mNode; }
    bool operator!=(const ConstPointerListItr& other) const { return mNode != other.mNode; }

private:
    const PNode<T>* mNode = nullptr;
};

template <typename T = void> class PointerList {
public:
    using Itr = PointerListItr<T>;
    using ConstItr = ConstPointerListItr<T>;

    PointerList() { Link(); }
    // Copies hold the other list's element pointers in order; the elements
    // themselves are shared.
    PointerList(const PointerList& other) : PointerList() { Append(other); }
    PointerList& operator=(const PointerList& other) {
        if (this != &other) {
            MakeEmpty();
            Append(other);
        }
        return *this;
    }
    ~PointerList() { ReleaseBlocks(); }

    // The first element (End when empty) and the tail sentinel.
    Itr Begin() const { return Itr(mHead.mNext); }
    Itr End() const { return Itr(Tail()); }
    ConstItr CBegin() const { return ConstItr(mHead.mNext); }
    ConstItr CEnd() const { return ConstItr(&mTail); }
    // Range-for over the element pointers.
    Itr begin() const { return Begin(); }
    Itr end() const { return End(); }

    // Inserts a node for element before the iterator's node (before the tail
    // when the iterator is null) and answers an iterator to the new node.
    Itr InsertBefore(Itr where, T* element) {
        PNode<T>* next = where.mNode;
        if (!next) {
            next = Tail();
        } else if (next == &mHead) {
            next = mHead.mNext;
        }
        PNode<T>* node = NewNode(element);
        node->mPrev = next->mPrev;
        node->mNext = next;
        next->mPrev->mNext = node;
        next->mPrev = node;
        ++mSize;
        return Itr(node);
    }
    void PushBack(T* element) { InsertBefore(End(), element); }
    void PushFront(T* element) { InsertBefore(Begin(), element); }

    // Unlinks and destroys the iterator's node, clears the caller's iterator
    // and answers an iterator at the node that followed. A null iterator
    // answers Begin; a sentinel is never erased (End is answered).
    Itr Erase(Itr& where) {
        PNode<T>* node = where.mNode;
        if (!node) {
            return Begin();
        }
        if (node == &mHead || node == &mTail) {
            return End();
        }
        PNode<T>* next = node->mNext;
        node->mPrev->mNext = next;
        next->mPrev = node->mPrev;
        FreeNode(node);
        --mSize;
        where = Itr();
        return Itr(next);
    }
    // Erases from first up to, not including, last; answers last.
    Itr Erase(Itr first, Itr last) {
        while (first != last && first.mNode && first.mNode != &mTail) {
            first = Erase(first);
        }
        return last;
    }

    void PopFront() {
        if (!Empty()) {
            Itr first = Begin();
            Erase(first);
        }
    }
    void PopBack() {
        if (!Empty()) {
            Itr last(mTail.mPrev);
            Erase(last);
        }
    }
    void MakeEmpty() {
        ReleaseBlocks();
        mSize = 0;
        Link();
    }

    // The first / last element pointer, null when empty.
    T* Front() const { return Empty() ? nullptr : mHead.mNext->mElement; }
    T* Back() const { return Empty() ? nullptr : mTail.mPrev->mElement; }

    int32_t Size() const { return mSize; }
    bool Empty() const { return mSize == 0; }

private:
    // A block of node storage; the nodes follow the header.
    struct alignas(PNode<T>) NodeBlock {
        NodeBlock* mNext;
        std::size_t mCapacity;
        std::size_t mUsed;
        PNode<T>* Slot(std::size_t index) {
            return reinterpret_cast<PNode<T>*>(reinterpret_cast<std::byte*>(this + 1) +
                                               index * sizeof(PNode<T>));
        }
    };
    static constexpr std::size_t kFirstBlockNodes = 4;
    static constexpr std::size_t kLargestBlockNodes = 1024;

    PNode<T>* Tail() const { return const_cast<PNode<T>*>(&mTail); }

    void Link() {
        mHead.mNext = &mTail;
        mTail.mPrev = &mHead;
    }
    void Append(const PointerList& other) {
        for (T* element : other) {
            PushBack(element);
        }
    }

    PNode<T>* NewNode(T* element) {
        if (mFree) {
            // An erased node, still a live node object: only its fields change.
            PNode<T>* node = mFree;
            mFree = node->mNext;
            node->mElement = element;
            return node;
        }
        if (!mBlocks || mBlocks->mUsed == mBlocks->mCapacity) {
            std::size_t capacity = mBlocks ? mBlocks->mCapacity * 2 : kFirstBlockNodes;
            if (capacity > kLargestBlockNodes) {
                capacity = kLargestBlockNodes;
            }
            void* memory = ::operator new(sizeof(NodeBlock) + capacity * sizeof(PNode<T>));
            mBlocks = new (memory) NodeBlock{mBlocks, capacity, 0};
        }
        return new (mBlocks->Slot(mBlocks->mUsed++)) PNode<T>(element);
    }
    // Keeps the node for the next insertion.
    void FreeNode(PNode<T>* node) {
        node->mElement = nullptr;
        node->mPrev = nullptr;
        node->mNext = mFree;
        mFree = node;
    }
    // Frees every block with the nodes in it (a node holds nothing to release).
    void ReleaseBlocks() {
        while (mBlocks) {
            NodeBlock* next = mBlocks->mNext;
            for (std::size_t i = 0; i < mBlocks->mUsed; ++i) {
                mBlocks->Slot(i)->PNode<T>::~PNode();
            }
            ::operator delete(mBlocks);
            mBlocks = next;
        }
        mFree = nullptr;
    }

    int32_t mSize = 0;
    PNode<T> mHead;
    PNode<T> mTail;
    NodeBlock* mBlocks = nullptr;
    PNode<T>* mFree = nullptr;
};
