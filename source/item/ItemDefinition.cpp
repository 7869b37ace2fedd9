#include "item/ItemDefinition.h"

#include "bang/Lookup.h"
#include "item/Item.h"

namespace item {

void ItemDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol nameKey(u"name");
    static const Symbol displayNameKey(u"displayName");
    static const char16_t* const reader = u"item::ItemDefinition::read";
    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, m_name, reader);
    bang::lookup(dictionary, displayNameKey, bang::TYPE_STRING, m_displayName, reader);
}

Item* ItemDefinition::createItem() { return new Item(this); }

}  // namespace item
