#include "Pirates/source/BuildPickup.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace pirates {

namespace {

const char16_t* const BUILD_PICKUP_READER = u"pirates::BuildPickup::read";
const char16_t* const BUILD_PICKUP_KINDS[] = {u"sandDollar", u"extraCannonMonkey", u"extraCannonCrab", u"extraPieces"};

}  // namespace

Symbol BuildPickup::kindName(std::int32_t kind) {
    if (kind < KIND_SAND_DOLLAR || kind >= KIND_NONE) return Symbol::empty();
    return Symbol(BUILD_PICKUP_KINDS[kind]);
}

void BuildPickup::read(const bang::Dictionary& dictionary) {
    static const Symbol typeKey(u"type");
    static const Symbol centerKey(u"center");
    Symbol type;
    if (bang::lookup(dictionary, typeKey, bang::TYPE_SYMBOL, type, BUILD_PICKUP_READER)) {
        m_kind = KIND_NONE;
        for (std::int32_t kind = KIND_SAND_DOLLAR; kind < KIND_NONE; ++kind)
            if (type == Symbol(BUILD_PICKUP_KINDS[kind])) m_kind = kind;
    }
    bang::lookup(dictionary, centerKey, bang::TYPE_ARRAY, m_center, BUILD_PICKUP_READER);
}

BuildPickup* BuildPickup::copy() const { return new BuildPickup(*this); }

void BuildPickup::cell(unsigned index, std::int64_t& x, std::int64_t& y) const {
    x = m_center.x;
    y = m_center.y;
    if (m_kind == KIND_SAND_DOLLAR) return;
    if (index == 0 || index == 2) --x;
    if (index == 0 || index == 1) --y;
}

bool BuildPickup::coversCell(const math::GridAddress& address) const {
    for (unsigned i = 0; i < cellCount(); ++i) {
        std::int64_t x, y;
        cell(i, x, y);
        if (x == address.x && y == address.y) return true;
    }
    return false;
}

bool BuildPickup::liesInside(const math::GridAddress& gridSize) const {
    for (unsigned i = 0; i < cellCount(); ++i) {
        std::int64_t x, y;
        cell(i, x, y);
        if (x < 0 || y < 0 || x >= gridSize.x || y >= gridSize.y) return false;
    }
    return true;
}

}  // namespace pirates
