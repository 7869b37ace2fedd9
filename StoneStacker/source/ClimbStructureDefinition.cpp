/*
 * Reads a climbing structure's definition from a script dictionary: its name, base skeleton,
 * shadow billboard and offset, tiles with their heights, decoration name lists, spacing ranges and
 * offsets. Each key is optional, and an absent or mistyped one leaves its member as it was. A list
 * that is found replaces the old list whole, and elements of the wrong type are reported and left
 * out instead of failing the read.
 */
#include "StoneStacker/source/ClimbStructureDefinition.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "video/Billboard2D.h"

namespace stoneStacker {

namespace {

const char16_t* const CLIMB_READER = u"stoneStacker::ClimbStructureDefinition::read";

// Names the key, the element's index and its actual and wanted types in one log line.
void reportElement(const char16_t* key, unsigned index, const bang::Token& element, const char16_t* wanted) {
    logReport(String(CLIMB_READER) + u": element " + string::fromUInt(index) + u" of '" + key + u"' is type '" +
              bang::typeName(element.type()) + u"', should be type '" + wanted + u"'; it is left out");
}

std::unique_ptr<Billboard2D> readBillboard(const bang::Dictionary& dictionary) {
    auto billboard = std::make_unique<Billboard2D>();
    billboard->read(db(), dictionary);
    return billboard;
}

void readNames(const bang::Dictionary& dictionary, const char16_t* key, std::vector<Symbol>& out) {
    bang::Array names;
    // A missing or mistyped key leaves the list unchanged; a found array clears it first, so an
    // empty array empties the list.
    if (!bang::lookup(dictionary, Symbol(key), bang::TYPE_ARRAY, names, CLIMB_READER)) return;
    out.clear();
    for (unsigned i = 0; i < names.size(); ++i) {
        const bang::Token& element = names.get(i);
        if (element.type() == bang::TYPE_SYMBOL)
            out.push_back(element.symbol());
        else
            reportElement(key, i, element, u"symbol");
    }
}

}  // namespace

void ClimbStructureDefinition::Tile::read(const bang::Dictionary& dictionary) {
    static const Symbol BILLBOARD(u"billboard");
    static const Symbol HEIGHT_BELOW(u"heightBelow");
    static const Symbol HEIGHT_ABOVE(u"heightAbove");
    bang::Dictionary picture;
    if (bang::lookup(dictionary, BILLBOARD, bang::TYPE_DICT, picture, CLIMB_READER)) {
        billboard = readBillboard(picture);
        // The default heights split the billboard at its center, scaled: a billboard 100 high with
        // its center at y 40 and a scale of 0.5 gives 20 below and 30 above.
        heightBelow = billboard->center().y * billboard->initialScale().y;
        heightAbove = (billboard->size().y - billboard->center().y) * billboard->initialScale().y;
    }
    // Read after the billboard so that explicit numbers override the heights taken from it.
    bang::lookup(dictionary, HEIGHT_BELOW, bang::TYPE_NUM, heightBelow, CLIMB_READER);
    bang::lookup(dictionary, HEIGHT_ABOVE, bang::TYPE_NUM, heightAbove, CLIMB_READER);
}

ClimbStructureDefinition::ClimbStructureDefinition() = default;

ClimbStructureDefinition::~ClimbStructureDefinition() = default;

void ClimbStructureDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol BASE(u"base");
    static const Symbol SHADOW(u"shadow");
    static const Symbol SHADOW_POSITION(u"shadowPosition");
    static const Symbol TILES(u"tiles");
    static const Symbol SPACING_BACK(u"decorationSpacingBack");
    static const Symbol SPACING_FRONT(u"decorationSpacingFront");
    static const Symbol BUILD_OFFSET(u"buildOffset");
    static const Symbol FIRST_TILE_POSITION(u"firstTilePosition");
    static const Symbol DISCARD_BEHIND(u"discardBehind");

    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, CLIMB_READER);
    bang::lookup(dictionary, BASE, bang::TYPE_SYMBOL, m_base, CLIMB_READER);
    bang::Dictionary shadow;
    if (bang::lookup(dictionary, SHADOW, bang::TYPE_DICT, shadow, CLIMB_READER)) m_shadow = readBillboard(shadow);
    bang::lookup(dictionary, SHADOW_POSITION, bang::TYPE_ARRAY, m_shadowPosition, CLIMB_READER);
    bang::Array tiles;
    if (bang::lookup(dictionary, TILES, bang::TYPE_ARRAY, tiles, CLIMB_READER)) {
        // The found array replaces the old tiles. Skipped elements leave no gap, so the column's
        // indices count only the kept tiles.
        m_tiles.clear();
        for (unsigned i = 0; i < tiles.size(); ++i) {
            const bang::Token& element = tiles.get(i);
            if (element.type() != bang::TYPE_DICT) {
                reportElement(u"tiles", i, element, u"dictionary");
                continue;
            }
            auto tile = std::make_unique<Tile>();
            tile->read(element.dictionary());
            m_tiles.push_back(std::move(tile));
        }
    }
    readNames(dictionary, u"decorationsBack", m_decorationsBack);
    readNames(dictionary, u"decorationsFront", m_decorationsFront);
    bang::lookup(dictionary, SPACING_BACK, bang::TYPE_ARRAY, m_decorationSpacingBack, CLIMB_READER);
    bang::lookup(dictionary, SPACING_FRONT, bang::TYPE_ARRAY, m_decorationSpacingFront, CLIMB_READER);
    bang::lookup(dictionary, BUILD_OFFSET, bang::TYPE_ARRAY, m_buildOffset, CLIMB_READER);
    bang::lookup(dictionary, FIRST_TILE_POSITION, bang::TYPE_ARRAY, m_firstTilePosition, CLIMB_READER);
    // discardBehind is given as a symbol and turned into a bool; an absent key keeps the previous
    // value.
    if (const bang::Token* behind = bang::lookupValue(dictionary, DISCARD_BEHIND, bang::TYPE_SYMBOL, CLIMB_READER))
        m_discardBehind = behind->asBool();
}

}  // namespace stoneStacker
