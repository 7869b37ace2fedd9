/*
 * Reads a swap level's description and its rooms from dictionaries, key by key, and a key the
 * dictionary lacks leaves its field as it was. The constructor gives every species type and every
 * special type from the puffer on a weight of 1. A weights dictionary that is present replaces
 * that table as a whole through readWeights. Rooms are read into new heap objects in array order,
 * up to MAX_ROOMS.
 */
#include "FishSwap/source/LevelDescription.h"

#include <algorithm>

#include "FishSwap/source/FishType.h"
#include "bang/Array.h"
#include "bang/Lookup.h"
#include "cutScene/Dictionaries.h"
#include "error/ErrorReport.h"
#include "minigame/MinigameLevel.h"
#include "misc/Log.h"

namespace fishSwap {

namespace {

// These reader names are passed with every lookup of the description and of a room respectively.
const char16_t* const DESCRIPTION_READER = u"fishSwap::LevelDescription::read";
const char16_t* const ROOM_READER = u"fishSwap::Room::read";

// The table anew from a dictionary of weights by fish type name. The
// dictionary's own order follows memory addresses, so the types go in by
// number, which keeps a seeded game the same from run to run.
void readWeights(const bang::Dictionary& weights, const char16_t* key, FishWeights& table) {
    // The pairs are collected first so they can be sorted by type number before the table is
    // touched.
    struct Weight {
        int type;
        float weight;
    };
    std::vector<Weight> read;
    for (Symbol name : weights.keyVector()) {
        const int type = fishTypeFromName(name);
        if (type == FISH_NONE) {
            error::warning(u"FishSwap/source/LevelDescription.cpp", __LINE__, "fishSwap::LevelDescription::read",
                           String(u"'") + name.toNonNullString() + u"' of " + key + u" is no fish type; it is left out",
                           false);
            continue;
        }
        // A name whose value is not a number gets no entry, so the local zero is never set into
        // the table.
        float weight = 0.0f;
        if (bang::lookup(weights, name, bang::TYPE_NUM, weight, DESCRIPTION_READER)) read.push_back({type, weight});
    }
    // The sort is stable, so two names of the same type keep their dictionary order, and the later
    // one's setWeight comes last.
    std::stable_sort(read.begin(), read.end(), [](const Weight& a, const Weight& b) { return a.type < b.type; });
    // The table is cleared only now, after all names are read. The constructor's defaults are
    // therefore dropped whenever the key is present, and if no name in it is valid the table is
    // left empty.
    table.clear();
    for (const Weight& each : read) table.setWeight(each.type, each.weight);
    // This is called once, after all weights are set, rather than once per entry.
    table.recompute();
}

}  // namespace

// ---- rooms -----------------------------------------------------------------------------------

void Room::read(const bang::Dictionary& dictionary) {
    static const Symbol CAMERA_POSITION(u"cameraPosition");
    static const Symbol MERMAID_POSITION(u"mermaidPosition");
    static const Symbol FIRST_COLUMN(u"firstColumn");
    static const Symbol DOOR(u"door");
    bang::lookup(dictionary, CAMERA_POSITION, bang::TYPE_ARRAY, m_cameraPosition, ROOM_READER);
    bang::lookup(dictionary, MERMAID_POSITION, bang::TYPE_ARRAY, m_mermaidPosition, ROOM_READER);
    bang::lookup(dictionary, FIRST_COLUMN, bang::TYPE_NUM, m_firstColumn, ROOM_READER);
    // The door reads from the stored copy, not from the caller's dictionary, and only when the key
    // is present. A room read again without a door keeps its old door.
    if (bang::lookup(dictionary, DOOR, bang::TYPE_DICT, m_doorSettings, ROOM_READER)) m_door.read(m_doorSettings);
}

// ---- the description -------------------------------------------------------------------------

LevelDescription::LevelDescription() : m_borderSet(u"default") {
    // By default each species type, FISH_SPECIES_FIRST through FISH_SPECIES_LAST inclusive, is
    // drawn with an equal weight of 1.
    for (int type = FISH_SPECIES_FIRST; type <= FISH_SPECIES_LAST; ++type) m_genericWeights.setWeight(type, 1.0f);
    // Special types run from FISH_PUFFER up to but not including FISH_TYPE_COUNT, also at a weight
    // of 1.
    for (int type = FISH_PUFFER; type < FISH_TYPE_COUNT; ++type) m_specialWeights.setWeight(type, 1.0f);
}

void LevelDescription::read(const bang::Dictionary& dictionary) {
    static const Symbol BORDER_SET(u"borderSet");
    static const Symbol WAVES(u"waves");
    static const Symbol FLOOR(u"floor");
    static const Symbol FLOOR_HEIGHT(u"floorHeight");
    static const Symbol FLOOR_DEPTH(u"floorDepth");
    static const Symbol SIZE(u"size");
    static const Symbol GENERIC_WEIGHTS(u"genericWeights");
    static const Symbol SPECIAL_WEIGHTS(u"specialWeights");
    static const Symbol SPECIALS_PER_HUNDRED(u"specialsPerHundred");
    static const Symbol MAX_SPECIALS_ON_GRID(u"maxSpecialsOnGrid");
    static const Symbol GRID_POSITION(u"gridPosition");
    static const Symbol PEARL_POSITION(u"pearlPosition");
    static const Symbol GLASS_COLOR(u"glassColor");
    static const Symbol ROOMS(u"rooms");

    minigame::readLevelBackdrop(dictionary, m_background, DESCRIPTION_READER);
    bang::lookup(dictionary, BORDER_SET, bang::TYPE_SYMBOL, m_borderSet, DESCRIPTION_READER);
    bang::lookup(dictionary, WAVES, bang::TYPE_SYMBOL, m_waves, DESCRIPTION_READER);
    bang::lookup(dictionary, FLOOR, bang::TYPE_SYMBOL, m_floor, DESCRIPTION_READER);
    bang::lookup(dictionary, FLOOR_HEIGHT, bang::TYPE_NUM, m_floorHeight, DESCRIPTION_READER);
    bang::lookup(dictionary, FLOOR_DEPTH, bang::TYPE_NUM, m_floorDepth, DESCRIPTION_READER);
    bang::lookup(dictionary, SIZE, bang::TYPE_ARRAY, m_size, DESCRIPTION_READER);
    // One scratch dictionary serves both weight keys. The lookup's result gates each readWeights
    // call, so a missing specialWeights key never reuses the genericWeights contents.
    bang::Dictionary weights;
    if (bang::lookup(dictionary, GENERIC_WEIGHTS, bang::TYPE_DICT, weights, DESCRIPTION_READER))
        readWeights(weights, GENERIC_WEIGHTS.text(), m_genericWeights);
    if (bang::lookup(dictionary, SPECIAL_WEIGHTS, bang::TYPE_DICT, weights, DESCRIPTION_READER))
        readWeights(weights, SPECIAL_WEIGHTS.text(), m_specialWeights);
    bang::lookup(dictionary, SPECIALS_PER_HUNDRED, bang::TYPE_NUM, m_specialsPerHundred, DESCRIPTION_READER);
    bang::lookup(dictionary, MAX_SPECIALS_ON_GRID, bang::TYPE_NUM, m_maxSpecialsOnGrid, DESCRIPTION_READER);
    bang::lookup(dictionary, GRID_POSITION, bang::TYPE_ARRAY, m_gridPosition, DESCRIPTION_READER);
    bang::lookup(dictionary, PEARL_POSITION, bang::TYPE_ARRAY, m_pearlPosition, DESCRIPTION_READER);
    bang::lookup(dictionary, GLASS_COLOR, bang::TYPE_ARRAY, m_glassColor, DESCRIPTION_READER);

    bang::Array rooms;
    if (bang::lookup(dictionary, ROOMS, bang::TYPE_ARRAY, rooms, DESCRIPTION_READER)) {
        // Rooms are cleared only when the key is present, so a read without "rooms" keeps the old
        // ones, and an empty array leaves none.
        m_rooms.clear();
        // There is one report per read: for example, 70 rooms give one line saying the first 64
        // are kept, and the callback below drops the rest.
        if (rooms.size() > MAX_ROOMS)
            logReport(String(DESCRIPTION_READER) + u": a level of " + string::fromUInt(rooms.size()) +
                      u" rooms keeps the first " + string::fromUInt(MAX_ROOMS));
        cutScene::forEachDictionary(rooms, DESCRIPTION_READER, u"room", [&](const bang::Dictionary& read) {
            // The check runs per element, so elements beyond MAX_ROOMS are skipped without being
            // read.
            if (m_rooms.size() >= MAX_ROOMS) return;
            auto room = std::make_unique<Room>();
            room->read(read);
            m_rooms.push_back(std::move(room));
        });
    }
}

}  // namespace fishSwap
