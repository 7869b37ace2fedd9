#include "item/ItemMoai.h"

#include "bang/Lookup.h"

namespace item {

void ItemMoaiDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"skeletonActivate"), bang::TYPE_SYMBOL, m_skeletonActivate,
                 u"item::ItemMoaiDefinition::read");
}

Item* ItemMoaiDefinition::createItem() { return new ItemMoai(this); }

bool ItemMoai::onClick(const math::Vector2D& screenPoint) {
    // A skeleton's clock restarts only on a change of name: through none.
    setSkeleton(Symbol::empty());
    setSkeleton(m_moaiDefinition->skeletonActivate());
    runScript(Symbol(u"activate"), bang::Dictionary());
    return Item::onClick(screenPoint);
}

}  // namespace item
