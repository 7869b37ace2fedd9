/*
 * Keeps each item's handles in a doubly linked list headed by the item: attach pushes a handle at
 * the front, and detach unlinks it and nulls all three links.
 */
#include "item/ItemHandle.h"

#include "item/Item.h"

namespace item {

void ItemHandle::attach(Item* item) {
    m_item = item;
    m_previous = nullptr;
    m_next = nullptr;
    if (!item) return;
    m_next = item->m_firstHandle;
    if (m_next) m_next->m_previous = this;
    item->m_firstHandle = this;
}

void ItemHandle::detach() {
    if (!m_item) return;
    // The head has no previous link, so the item's head pointer moves on instead.
    if (m_previous)
        m_previous->m_next = m_next;
    else
        m_item->m_firstHandle = m_next;
    if (m_next) m_next->m_previous = m_previous;
    m_item = nullptr;
    m_previous = nullptr;
    m_next = nullptr;
}

void Item::clearHandles() {
    while (m_firstHandle) m_firstHandle->detach();
}

}  // namespace item
