#pragma once
// item::ItemDefinition: one kind of item, read from a dictionary of the game's
// data; every live item of the kind points to it. So far it reads the kind's
// name and display name and makes plain items; the kinds with classes of their
// own derive from it and make their own items.

#include "bang/Dictionary.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace item {

class Item;

class ItemDefinition {
public:
    ItemDefinition() = default;
    virtual ~ItemDefinition() = default;
    ItemDefinition(const ItemDefinition&) = delete;
    ItemDefinition& operator=(const ItemDefinition&) = delete;

    // "name" and "displayName" when present.
    virtual void read(const bang::Dictionary& dictionary);
    // A new live item of this kind; the caller owns it.
    virtual Item* createItem();

    Symbol name() const { return m_name; }
    const String& displayName() const { return m_displayName; }
    // How far the kind reaches above its position (the walking grid stacks
    // items by it); 0 until the kind knows its picture.
    float visualHeight() const { return m_visualHeight; }

protected:
    void setVisualHeight(float height) { m_visualHeight = height; }

private:
    Symbol m_name;
    String m_displayName;
    float m_visualHeight = 0.0f;
};

}  // namespace item
