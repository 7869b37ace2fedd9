#pragma once
// item::ItemHandle: a weak reference to an item, for whatever uses an item
// long after it chose it (an interaction that switches a blender on, swaps a
// rocket or places a pearl). The item clears every handle to it when the
// island removes it and when it is deleted, so a holder finds null in place
// of a dangling pointer and skips its step. Handles are linked into a list
// the item keeps: taking and dropping one allocates nothing.

namespace item {

class Item;

class ItemHandle {
public:
    ItemHandle() = default;
    explicit ItemHandle(Item* item) { attach(item); }
    ItemHandle(const ItemHandle& other) { attach(other.m_item); }
    ItemHandle& operator=(const ItemHandle& other) {
        if (this != &other) reset(other.m_item);
        return *this;
    }
    ~ItemHandle() { detach(); }

    // Null once the item has gone.
    Item* get() const { return m_item; }
    explicit operator bool() const { return m_item != nullptr; }
    // Refers to the item (null: to nothing) from now on.
    void reset(Item* item = nullptr) {
        detach();
        attach(item);
    }

private:
    friend class Item;
    void attach(Item* item);
    void detach();

    Item* m_item = nullptr;
    ItemHandle* m_previous = nullptr;
    ItemHandle* m_next = nullptr;
};

}  // namespace item
