#include "item/ItemDefinition.h"

#include "animal/AccessoryAttachment.h"
#include "bang/Lookup.h"
#include "item/Item.h"

namespace item {

namespace {

// The replacement of the action in an action map; empty when there is none.
Symbol replacement(const bang::Dictionary& actions, Symbol action) {
    const bang::Token* found = actions.lookup(action);
    return found && found->type() == bang::TYPE_SYMBOL ? found->symbol() : Symbol();
}

void replacementNames(const bang::Dictionary& actions, std::vector<Symbol>& names) {
    names.clear();
    for (const auto& pair : actions) {
        if (pair.m_value.type() != bang::TYPE_SYMBOL) continue;
        const Symbol name = pair.m_value.symbol();
        bool known = false;
        for (Symbol seen : names) known = known || seen == name;
        if (!known) names.push_back(name);
    }
}

// No action that both maps replace is replaced by different actions.
bool compatible(const bang::Dictionary& a, const bang::Dictionary& b) {
    for (const auto& pair : a) {
        const bang::Token* other = b.lookup(pair.m_key);
        if (other && !(*other == pair.m_value)) return false;
    }
    return true;
}

}  // namespace

void ItemDefinition::drawPreview(video::Canvas& canvas, const math::Vector2D& position, float size, bool growToFit,
                                 float scale, bool dropShadow, bool highlight) {
    (void)canvas;
    (void)position;
    (void)size;
    (void)growToFit;
    (void)scale;
    (void)dropShadow;
    (void)highlight;
}

void ItemDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol nameKey(u"name");
    static const Symbol displayNameKey(u"displayName");
    static const Symbol costKey(u"cost");
    static const Symbol edibleKey(u"edible");
    static const Symbol drinkableKey(u"drinkable");
    static const Symbol sleepableKey(u"sleepable");
    static const Symbol pickUpableKey(u"pickUpable");
    static const Symbol heldActionsKey(u"heldActions");
    static const Symbol wornActionsKey(u"wornActions");
    static const Symbol playActionKey(u"playAction");
    static const Symbol playRestActionKey(u"playRestAction");
    static const Symbol dropBeforeAttachLinesKey(u"dropBeforeAttachLines");
    static const Symbol accessoryAttachmentKey(u"accessoryAttachment");
    static const char16_t* const reader = u"item::ItemDefinition::read";
    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, m_name, reader);
    bang::lookup(dictionary, displayNameKey, bang::TYPE_STRING, m_displayName, reader);
    bang::lookup(dictionary, costKey, bang::TYPE_NUM, m_cost, reader);
    bang::lookup(dictionary, edibleKey, bang::TYPE_SYMBOL, m_edible, reader);
    bang::lookup(dictionary, drinkableKey, bang::TYPE_SYMBOL, m_drinkable, reader);
    bang::lookup(dictionary, sleepableKey, bang::TYPE_SYMBOL, m_sleepable, reader);
    bang::lookup(dictionary, pickUpableKey, bang::TYPE_SYMBOL, m_pickUpable, reader);
    bang::lookup(dictionary, heldActionsKey, bang::TYPE_DICT, m_heldActions, reader);
    bang::lookup(dictionary, wornActionsKey, bang::TYPE_DICT, m_wornActions, reader);
    bang::lookup(dictionary, playActionKey, bang::TYPE_SYMBOL, m_playAction, reader);
    bang::lookup(dictionary, playRestActionKey, bang::TYPE_SYMBOL, m_playRestAction, reader);
    bang::lookup(dictionary, dropBeforeAttachLinesKey, bang::TYPE_SYMBOL, m_dropBeforeAttachLines, reader);
    bang::lookup(dictionary, accessoryAttachmentKey, bang::TYPE_SYMBOL, m_accessoryAttachment, reader);
}

Item* ItemDefinition::createItem() { return new Item(this); }

bool ItemDefinition::isWearable() const {
    const animal::AccessoryAttachment* entry = animal::attachment(m_accessoryAttachment);
    return entry && entry->type == animal::AccessoryAttachment::WORN;
}

Symbol ItemDefinition::heldAction(Symbol action) const { return replacement(m_heldActions, action); }

Symbol ItemDefinition::wornAction(Symbol action) const { return replacement(m_wornActions, action); }

void ItemDefinition::heldActionNames(std::vector<Symbol>& names) const { replacementNames(m_heldActions, names); }

void ItemDefinition::wornActionNames(std::vector<Symbol>& names) const { replacementNames(m_wornActions, names); }

bool ItemDefinition::canWearWhileHolding(const ItemDefinition& other) const {
    return compatible(m_wornActions, other.m_heldActions);
}

bool ItemDefinition::canWearWith(const ItemDefinition& other) const {
    return compatible(m_wornActions, other.m_wornActions);
}

}  // namespace item
