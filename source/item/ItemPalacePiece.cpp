/*
 * Reads a palace piece's kind and runs its three states: ruined, repairing and repaired. The
 * constructor starts the piece ruined, with its attach lines shut. repair enters repairing, whose
 * skeleton plays until update sees the animation pass its duration and moves on to repaired, which
 * opens the lines. read and write carry the state by name, and the two index tables tie each piece
 * to its pearl and to the database's kinds.
 */
#include "item/ItemPalacePiece.h"

#include "animal/Animal.h"
#include "animation/Skeleton.h"
#include "bang/Lookup.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "item/ItemDatabase.h"
#include "item/ItemPicture.h"
#include "platform/Text.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

namespace {

// Entries at the same index belong together: pearl i is the pearl of piece i.
const char16_t* const PALACE_PEARLS[6] = {u"pearlCircle", u"pearlCrescent", u"pearlHeart",
                                          u"pearlNote",   u"pearlStar",     u"pearlYinYang"};
const char16_t* const PALACE_PIECES[6] = {u"bridge", u"gazebo", u"pagodaFar", u"pagodaMid", u"pagoda", u"road"};

// Indices 1 to 5 are kept as they are; 0 and any index outside that range give 0, so 7 or -1 pick
// the first entries.
std::int32_t palaceTableIndex(std::int32_t index) { return index >= 1 && index <= 5 ? index : 0; }

// The prefix and the icon with its first letter upper case.
Symbol iconName(const char16_t* prefix, Symbol icon) {
    // With prefix "glow" and icon "star" the result is "glowStar"; an icon with no characters
    // leaves the prefix alone.
    String text(prefix);
    const String rest = icon.toNonNullString();
    if (rest.numChars() > 0) {
        const char16_t first[2] = {platform::toUpper(rest.text()[0]), 0};
        text += first;
        text += rest.text() + 1;
    }
    return Symbol(text.text());
}

}  // namespace

void ItemPalacePieceDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const PALACE_READER = u"item::ItemPalacePieceDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"icon"), bang::TYPE_SYMBOL, m_icon, PALACE_READER);
    bang::lookup(dictionary, Symbol(u"fixedPosition"), bang::TYPE_ARRAY, m_fixedPosition, PALACE_READER);
    bang::lookup(dictionary, Symbol(u"skeletonRuined"), bang::TYPE_SYMBOL, m_skeletonRuined, PALACE_READER);
    bang::lookup(dictionary, Symbol(u"skeletonRepairing"), bang::TYPE_SYMBOL, m_skeletonRepairing, PALACE_READER);
}

Item* ItemPalacePieceDefinition::createItem() { return new ItemPalacePiece(this); }

Symbol ItemPalacePieceDefinition::glowSkeleton() const { return iconName(u"glow", m_icon); }

Symbol ItemPalacePieceDefinition::pearlName() const { return iconName(u"pearl", m_icon); }

ItemPalacePiece::ItemPalacePiece(ItemPalacePieceDefinition* definition)
    : Item(definition), m_pieceDefinition(definition) {
    // m_state starts as NO_STATE, so setState's equality test does not skip this call and the
    // ruined skeleton is set.
    setState(RUINED);
    // Only the constructor shuts the lines; setState's ruined case changes the skeleton alone.
    for (unsigned i = 0; i < attachLineCount(); ++i) attachLine(i)->setEnabled(false);
}

Symbol ItemPalacePiece::stateName(std::int32_t state) {
    static const char16_t* const PIECE_STATE_NAMES[3] = {u"ruined", u"repairing", u"repaired"};
    // The names follow the enum, so RUINED (0) maps to "ruined"; NO_STATE and any other value give
    // an empty Symbol.
    return state >= 0 && state < NO_STATE ? Symbol(PIECE_STATE_NAMES[state]) : Symbol();
}

std::int32_t ItemPalacePiece::stateNamed(Symbol name) {
    for (std::int32_t s = RUINED; s < NO_STATE; ++s)
        if (stateName(s) == name) return s;
    return NO_STATE;
}

void ItemPalacePiece::setState(std::int32_t state) {
    // Setting the current state again does nothing, so a repeated repair does not run the script a
    // second time.
    if (state == m_state) return;
    m_state = state;
    switch (state) {
        case RUINED:
            setSkeleton(m_pieceDefinition->skeletonRuined());
            break;
        case REPAIRING:
            setSkeleton(m_pieceDefinition->skeletonRepairing());
            if (island::Island* island = island::Islands::instance().currentIsland())
                island->runScriptAt(Symbol(u"repairPalacePiece"), position(), true);
            break;
        case REPAIRED:
            setSkeleton(m_pieceDefinition->skeletonName());
            for (unsigned i = 0; i < attachLineCount(); ++i) attachLine(i)->setEnabled(true);
            break;
        default:
            break;
    }
}

void ItemPalacePiece::update(float dt) {
    Item::update(dt);
    if (m_state != REPAIRING) return;
    const animation::Skeleton* played = skeleton();
    // A missing skeleton counts as length 0, so repairing then ends on the first update whose
    // animation time is above 0. With a 3-second skeleton, it ends on the first update after
    // animationTime passes 3.
    if ((played ? played->duration() : 0.0f) < animationTime()) setState(REPAIRED);
}

void ItemPalacePiece::read(const bang::Dictionary& dictionary) {
    Item::read(dictionary);
    Symbol name;
    // An unknown name gives NO_STATE, which setState stores without changing the skeleton or the
    // lines.
    if (bang::lookup(dictionary, Symbol(u"pieceState"), bang::TYPE_SYMBOL, name, u"item::ItemPalacePiece::read"))
        setState(stateNamed(name));
}

void ItemPalacePiece::write(bang::Dictionary& dictionary) const {
    Item::write(dictionary);
    // Ruined is left out because the constructor already starts there.
    if (m_state != RUINED) dictionary.insert(Symbol(u"pieceState"), bang::Token(stateName(m_state)));
}

// Any position the piece had before is replaced by the kind's fixed one.
void ItemPalacePiece::onAdd() { setPosition(m_pieceDefinition->fixedPosition()); }

bool ItemPalacePiece::acceptsPearl(const Item& pearl) const {
    // The pearl matches when its definition's name equals "pearl" followed by this kind's Icon.
    return pearl.definitionName() == m_pieceDefinition->pearlName();
}

void ItemPalacePiece::drawGlow(video::Canvas& canvas) {
    island::Island* island = island::Islands::instance().currentIsland();
    // Only ruined pieces glow, and only when there is a current island to project through.
    if (m_state != RUINED || !island) return;
    canvas.pushMatrix();
    canvas.translateVector2D(island->camera().project(position()));
    // The glow is drawn at the piece's screen point, timed by revealTime.
    ItemPicture(m_pieceDefinition->glowSkeleton(), nullptr, revealTime()).draw(canvas);
    canvas.popMatrix();
}

ItemDefinition* palacePearlDefinition(std::int32_t index) {
    // An out-of-range index reads the table at 0, never past its end.
    return ItemDatabase::instance().definition(Symbol(PALACE_PEARLS[palaceTableIndex(index)]));
}

ItemDefinition* palacePieceDefinition(std::int32_t index) {
    return ItemDatabase::instance().definition(Symbol(PALACE_PIECES[palaceTableIndex(index)]));
}

bool holdsPalacePearl(const animal::Animal& animal) {
    // Checks all six pearl names, not only the one that belongs to a single piece.
    for (const char16_t* pearl : PALACE_PEARLS)
        if (animal.hasHeldNamed(Symbol(pearl))) return true;
    return false;
}

}  // namespace item
