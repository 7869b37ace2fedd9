// Reading a cascade level from its dictionary: the colours, the grid and its
// cells, the camera's zoom, the backdrop scene, the background page, the
// pickups and the critter's settings; then the first pieces.

#include <algorithm>
#include <utility>
#include <vector>

#include "Cascade/source/Cascade.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/FruitCatcher.h"
#include "Cascade/source/PirateTower.h"
#include "Cascade/source/PieceKinds.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "misc/Log.h"

namespace cascade {

namespace {

// Passed to every level lookup as the reader's name.
const char16_t* const LEVEL_READER = u"cascade::Level::read";
const char16_t* const LEVEL_SOURCE = u"Cascade/source/LevelReading.cpp";

// The number of an array element; `fallback` when it is none.
float numberAt(const bang::Array& array, unsigned index, float fallback) {
    if (index >= array.size() || array.get(index).type() != bang::TYPE_NUM) return fallback;
    return array.get(index).number();
}

// Warnings carry this file's path and the caller's __LINE__.
void warnAboutLevel(int line, const String& message) {
    error::warning(LEVEL_SOURCE, line, "cascade::Level::read", message);
}

}  // namespace

void Level::read(const bang::Dictionary& dictionary) {
    static const Symbol NUM_COLORS(u"numColors");
    static const Symbol COLOR_SET(u"colorSet");
    static const Symbol GOAL(u"goal");
    static const Symbol GRID_WIDTH(u"gridWidth");
    static const Symbol GRID_HEIGHT(u"gridHeight");
    static const Symbol ZOOM(u"zoom");
    static const Symbol CENTER(u"center");
    static const Symbol GRID(u"grid");
    static const Symbol SCENE(u"scene");
    static const Symbol KNOWN_USEABLE_SEED(u"knownUseableSeed");
    static const Symbol FRUIT_CATCHER_DEFINITION(u"fruitCatcherDefinition");
    static const Symbol FRUIT_CATCHER_SCALE(u"fruitCatcherScale");
    static const Symbol FRUIT_CATCHER_SCREEN_Y(u"fruitCatcherScreenY");
    static const Symbol FRUIT_CATCHER_CATCH_OFFSET(u"fruitCatcherCatchOffset");
    static const Symbol INCLUDE_FRUIT_CATCHER(u"includeFruitCatcher");
    static const Symbol INCLUDE_GOLD_SAND_DOLLARS(u"includeGoldSandDollars");
    static const Symbol OFFSET(u"offset");
    static const Symbol PICKUP_TYPES(u"pickupTypes");
    static const Symbol PICKUP_FREQUENCY(u"pickupFrequency");
    static const Symbol MAX_PICKUPS(u"maxPickups");
    static const Symbol PIRATE_TOWER_NUM_CANNONS(u"pirateTowerNumCannons");
    static const Symbol PIRATE_TOWER_DEFINITION(u"pirateTowerDefinition");
    static const Symbol EVEN(u"even");
    static const Symbol ODD(u"odd");

    MinigameLevel::read(dictionary);
    // Set when colours, grid size, grid cells or the gold sand dollar setting are given; fruit is
    // redistributed only then, and only for a playable level.
    bool redistribute = false;

    int count = 0;
    // Colours 0 to count − 1, capped at FRUIT_COLOURS; a "colorSet" read afterwards replaces them,
    // so when both keys are given the set wins.
    if (bang::lookup(dictionary, NUM_COLORS, bang::TYPE_NUM, count, LEVEL_READER)) {
        m_colours.clear();
        for (int colour = 0; colour < count && colour < FRUIT_COLOURS; ++colour) m_colours.push_back(colour);
        redistribute = true;
    }
    bang::Array names;
    if (bang::lookup(dictionary, COLOR_SET, bang::TYPE_ARRAY, names, LEVEL_READER)) {
        m_colours.clear();
        for (unsigned i = 0; i < names.size(); ++i) {
            const bang::Token& name = names.get(i);
            // An entry that is not a symbol still adds one colour, converted from the empty
            // symbol.
            m_colours.push_back(colourFromName(name.type() == bang::TYPE_SYMBOL ? name.symbol() : Symbol::empty()));
        }
        redistribute = true;
    }
    bang::lookup(dictionary, GOAL, bang::TYPE_NUM, m_goal, LEVEL_READER);

    // Starting from the current size lets a dictionary change one side without restating the
    // other.
    int width = m_grid.width();
    int height = m_grid.height();
    bang::lookup(dictionary, GRID_WIDTH, bang::TYPE_NUM, width, LEVEL_READER);
    bang::lookup(dictionary, GRID_HEIGHT, bang::TYPE_NUM, height, LEVEL_READER);
    if (width != m_grid.width() || height != m_grid.height()) {
        // The reason is recorded and the grid becomes 0 by 0; because the reason is already set,
        // the size check further down does not overwrite it.
        if (width > LARGEST_GRID || height > LARGEST_GRID) {
            m_unplayable = String(u"asks for a grid of ") + string::fromInt(width) + u" by " +
                           string::fromInt(height) + u" cells (at most " + string::fromInt(LARGEST_GRID) +
                           u" a side)";
            width = height = 0;
        }
        m_grid.resize(width, height);
        redistribute = true;
    }

    if (bang::lookup(dictionary, ZOOM, bang::TYPE_NUM, m_zoom, LEVEL_READER))
        m_camera.setOrthoSize(math::Vector2D(25.0f * m_zoom, 18.75f * m_zoom));
    math::Vector2D centre;
    if (bang::lookup(dictionary, CENTER, bang::TYPE_ARRAY, centre, LEVEL_READER)) m_board.setPosition(centre);
    bang::Array rows;
    if (bang::lookup(dictionary, GRID, bang::TYPE_ARRAY, rows, LEVEL_READER)) {
        // Cells are read after any new grid size above, so a grid given with its size in the same
        // dictionary fits that size.
        readGrid(rows);
        redistribute = true;
    }
    bang::Dictionary scene;
    if (bang::lookup(dictionary, SCENE, bang::TYPE_DICT, scene, LEVEL_READER)) {
        // The old scene is cleared first, so only the new scene's contents remain.
        m_scene.clear();
        m_scene.read(scene);
    }
    minigame::readLevelBackdrop(dictionary, m_backgroundPage, LEVEL_READER);
    bang::lookup(dictionary, KNOWN_USEABLE_SEED, bang::TYPE_NUM, m_knownUseableSeed, LEVEL_READER);
    bang::lookup(dictionary, FRUIT_CATCHER_DEFINITION, bang::TYPE_SYMBOL, m_fruitCatcherDefinition, LEVEL_READER);
    bang::lookup(dictionary, FRUIT_CATCHER_SCALE, bang::TYPE_NUM, m_fruitCatcherScale, LEVEL_READER);
    bang::lookup(dictionary, FRUIT_CATCHER_SCREEN_Y, bang::TYPE_NUM, m_fruitCatcherScreenY, LEVEL_READER);
    bang::lookup(dictionary, FRUIT_CATCHER_CATCH_OFFSET, bang::TYPE_ARRAY, m_fruitCatcherCatchOffset, LEVEL_READER);
    bang::lookup(dictionary, INCLUDE_FRUIT_CATCHER, bang::TYPE_SYMBOL, m_includeFruitCatcher, LEVEL_READER);
    if (bang::lookup(dictionary, INCLUDE_GOLD_SAND_DOLLARS, bang::TYPE_SYMBOL, m_includeGoldSandDollars,
                     LEVEL_READER))
        redistribute = true;
    Symbol offset;
    // An offset other than "even" or "odd" leaves the board's offset as it was.
    if (bang::lookup(dictionary, OFFSET, bang::TYPE_SYMBOL, offset, LEVEL_READER)) {
        if (offset == EVEN) m_board.setOffset(Board::EVEN_ROWS_SHIFTED);
        if (offset == ODD) m_board.setOffset(Board::ODD_ROWS_SHIFTED);
    }
    bang::Dictionary pickups;
    if (bang::lookup(dictionary, PICKUP_TYPES, bang::TYPE_DICT, pickups, LEVEL_READER)) {
        // In the order of the kinds, whatever the dictionary's: the same draw
        // gives the same kind in every run.
        std::vector<std::pair<int, float>> weights;
        // Zero weights and non-number values are dropped.
        for (const auto& entry : pickups) {
            const float weight = entry.m_value.type() == bang::TYPE_NUM ? entry.m_value.number() : 0.0f;
            if (weight != 0.0f) weights.emplace_back(pickupKindFromName(entry.m_key), weight);
        }
        // A stable sort keeps the dictionary's order among names that map to the same kind.
        std::stable_sort(weights.begin(), weights.end(),
                         [](const std::pair<int, float>& a, const std::pair<int, float>& b) { return a.first < b.first; });
        // The table is replaced only when "pickupTypes" is given.
        m_pickupTable.clear();
        for (const auto& [kind, weight] : weights) m_pickupTable.addWeight(kind, weight);
    }
    bang::lookup(dictionary, PICKUP_FREQUENCY, bang::TYPE_NUM, m_pickupFrequency, LEVEL_READER);
    bang::lookup(dictionary, MAX_PICKUPS, bang::TYPE_NUM, m_maxPickups, LEVEL_READER);
    bang::lookup(dictionary, PIRATE_TOWER_NUM_CANNONS, bang::TYPE_NUM, m_pirateTowerCannons, LEVEL_READER);
    bang::lookup(dictionary, PIRATE_TOWER_DEFINITION, bang::TYPE_SYMBOL, m_pirateTowerDefinition, LEVEL_READER);

    // The checks run in order and the first reason found is kept.
    if (m_unplayable.numChars() == 0 && (m_grid.width() < 1 || m_grid.height() < 1))
        m_unplayable = String(u"has a grid of ") + string::fromInt(m_grid.width()) + u" by " +
                       string::fromInt(m_grid.height()) + u" cells";
    if (m_unplayable.numChars() == 0 && m_colours.empty()) m_unplayable = String(u"has no colours");
    // An unplayable level gets a warning and no distribution, even when redistribute is set.
    if (m_unplayable.numChars() > 0) {
        warnAboutLevel(__LINE__, String(u"The level ") + levelFileName() + u" " + m_unplayable +
                                     u": no pieces are placed and the level cannot be won");
    } else if (redistribute) {
        distributeFruit();
    }
    // The critter is rebuilt on every read.
    makeCritter();
}

// Rows are listed top first, so row i fills y = height − 1 − i: with a height of 5 the first row
// is y 4. Every cell is reset first, so cells that are not listed, or are not arrays, keep the
// GridCell defaults.
void Level::readGrid(const bang::Array& rows) {
    const int height = m_grid.height();
    const int width = m_grid.width();
    // Set by extra rows or by any row wider than the grid; the overflow is skipped and a single
    // warning is given.
    bool tooLarge = static_cast<int>(rows.size()) > height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) m_grid.cell(x, y) = GridCell();
    for (unsigned i = 0; i < rows.size() && static_cast<int>(i) < height; ++i) {
        const int y = height - 1 - static_cast<int>(i);
        const bang::Token& rowToken = rows.get(i);
        if (rowToken.type() != bang::TYPE_ARRAY) continue;
        const bang::Array& row = rowToken.array();
        if (static_cast<int>(row.size()) > width) tooLarge = true;
        for (unsigned x = 0; x < row.size() && static_cast<int>(x) < width; ++x) {
            const bang::Token& cellToken = row.get(x);
            if (cellToken.type() != bang::TYPE_ARRAY) continue;
            GridCell& cell = m_grid.cell(static_cast<int>(x), y);
            const float flags = numberAt(cellToken.array(), 0, 0.0f);
            const float kind = numberAt(cellToken.array(), 1, 0.0f);
            // Flags outside 0 to 255 read as 0; fractions are truncated by the cast, so 3.7
            // becomes 3.
            cell.flags = flags >= 0.0f && flags < 256.0f ? static_cast<std::uint8_t>(flags) : 0;
            // A kind outside 0 to PICKUP_NONE becomes PICKUP_NONE.
            cell.initialPickupKind = kind >= 0.0f && kind <= static_cast<float>(PICKUP_NONE)
                                         ? static_cast<int>(kind)
                                         : PICKUP_NONE;
        }
    }
    if (tooLarge)
        warnAboutLevel(__LINE__, String(u"The level ") + levelFileName() + u" lists more grid cells than its " +
                                     string::fromInt(width) + u" by " + string::fromInt(height) +
                                     u" cells; the others are left out");
}

// A fruit catcher always replaces both critters. A pirate tower is built only when none exists; an
// existing tower is kept as it is. An unknown definition name gives a warning and no critter.
void Level::makeCritter() {
    const Symbol wanted = m_includeFruitCatcher ? m_fruitCatcherDefinition : m_pirateTowerDefinition;
    if (m_includeFruitCatcher) {
        removePirateTower();
        removeFruitCatcher();
        if (const FruitCatcherDefinition* definition = m_cascade.fruitCatcherDefinition(wanted)) {
            m_fruitCatcher = definition->createCatcher(*this);
            m_fruitCatcher->setScale(m_fruitCatcherScale);
            m_fruitCatcher->setPosition(worldPoint(math::Vector2D(0.0f, m_fruitCatcherScreenY)));
            // The screen y is set first, then the x is placed at the start of the path.
            m_fruitCatcher->placeAtProgress(0.0f);
            m_fruitCatcher->setCatchOffset(m_fruitCatcherCatchOffset);
            return;
        }
    } else if (!m_pirateTower) {
        removePirateTower();
        if (const PirateTowerDefinition* definition = m_cascade.pirateTowerDefinition(wanted)) {
            // A negative cannon count becomes 0, and a count above MOUNTS is cut to MOUNTS with a
            // warning.
            int cannons = m_pirateTowerCannons < 0 ? 0 : m_pirateTowerCannons;
            if (cannons > PirateTower::MOUNTS) {
                warnAboutLevel(__LINE__, String(u"The level ") + levelFileName() + u" asks for " +
                                             string::fromInt(cannons) + u" snowball cannons; the tower has " +
                                             string::fromInt(PirateTower::MOUNTS) + u" mounts, so it gets " +
                                             string::fromInt(PirateTower::MOUNTS));
                cannons = PirateTower::MOUNTS;
            }
            m_pirateTower = definition->createTower(cannons, m_goal, &m_board);
            // The tower stands at the fixed screen point 675, 10, turned into world coordinates.
            const math::Vector2D at = worldPoint(math::Vector2D(675.0f, 10.0f));
            m_pirateTower->setPosition(math::Vector3D(at.x, at.y, 0.0f));
            removeFruitCatcher();
            return;
        }
        removeFruitCatcher();
    } else {
        return;
    }
    warnAboutLevel(__LINE__, String(u"The level ") + levelFileName() + u" asks for the " +
                                 (m_includeFruitCatcher ? u"fruit catcher" : u"pirate tower") + u" '" +
                                 wanted.toNonNullString() +
                                 u"', which the game does not define; the level plays without one");
}

}  // namespace cascade
