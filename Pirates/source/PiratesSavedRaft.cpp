/*
 * Saves the player's built raft into the current profile, one entry per level, and reads it back
 * with every saved value checked. Raft::save turns tiles into centre-relative [dx dy] arrays and
 * turns cannons and ammunition piles into small dictionaries through SavedRaft::saveCannon and
 * saveAmmo. storeSavedRaft files that dictionary under the level's key and writes the profile.
 * savedRaft fetches it again, and Raft::load rebuilds tiles, cannons and piles through
 * offsetAddress, loadCannon and loadAmmo, which warn and fall back to defaults on bad input. Both
 * directions measure from the current level's grid centre, or from a default address when no level
 * is current.
 */
#include "Pirates/source/PiratesSavedRaft.h"

#include <cmath>

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/Block.h"
#include "Pirates/source/LevelDefinition.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/TileFloor.h"
#include "bang/Array.h"
#include "error/ErrorReport.h"
#include "math/Point.h"
#include "misc/Log.h"
#include "platform/Format.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace pirates {

namespace {

// Source names given with the warnings: the first for SavedRaft's readers, the second for
// Raft::load.
const char16_t* const SAVED_RAFT_SOURCE = u"PiratesSavedRaft";
const char16_t* const RAFT_LOAD_SOURCE = u"PiratesRaft";

// The record's key symbols plus the captain and ammunition symbols used as defaults, shared by
// every reader and writer below.
struct SavedRaftKeys {
    Symbol savedRafts{u"savedRafts"};
    Symbol savedRaftsRejected{u"savedRaftsRejected"};
    Symbol tiles{u"tiles"};
    Symbol cannons{u"cannons"};
    Symbol ammo{u"ammo"};
    Symbol address{u"address"};
    Symbol controller{u"controller"};
    Symbol type{u"type"};
    Symbol count{u"count"};
    Symbol captain{u"hannah"};
    Symbol defaultAmmo{u"starfruit"};
};

// A function-local static: the symbols are built on the first call and the same object is returned
// after that.
const SavedRaftKeys& savedRaftKeys() {
    static const SavedRaftKeys keys;
    return keys;
}

// __LINE__ expands here, so every warning from these readers reports this helper's line rather
// than the caller's.
void savedRaftWarning(const char16_t* source, const char* function, const String& message) {
    error::warning(source, __LINE__, function, message, false);
}

// The message followed by the token's type name, as in "Tiles token has wrong type: " plus that
// name.
String wrongType(const char16_t* what, const bang::Token& token) {
    return String(what) + bang::typeName(token.type());
}

// Save and load both take the centre from here. Without a current level the centre is a
// default-constructed address, so offsets are then measured from it.
math::GridAddress centerOfLevelGrid() {
    const Level* level = currentLevel();
    return level ? level->levelDefinition().gridCenter() : math::GridAddress();
}

// Centre-relative offset as a two-number array: address (3, 7) with centre (5, 5) gives [-2 2].
// Both coordinates are cast to signed 32-bit before subtracting, so an address left of the centre
// gives a negative number instead of a wrapped unsigned one.
bang::Token offsetToken(const math::GridAddress& address, const math::GridAddress& center) {
    return math::Point(static_cast<std::int32_t>(address.x) - static_cast<std::int32_t>(center.x),
                       static_cast<std::int32_t>(address.y) - static_cast<std::int32_t>(center.y))
        .toArray();
}

}  // namespace

// ---- the profile's record --------------------------------------------------------------------------

Symbol SavedRaft::recordKey() { return Symbol(u"pirates"); }

// Level 12 gives the symbol "12"; the cast gives %u an unsigned int.
Symbol SavedRaft::levelKey(std::uint32_t level) {
    return Symbol(platform::format(u"%u", static_cast<unsigned>(level)).c_str());
}

// Reads only and changes nothing. A missing profile, a missing savedRafts or a missing level entry
// each give an empty dictionary quietly. A wrong type gives one warning and also an empty
// dictionary, so the caller sees the same result for "none" and "bad".
bang::Dictionary SavedRaft::savedRaft(std::uint32_t level) {
    const SavedRaftKeys& k = savedRaftKeys();
    const user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) return bang::Dictionary();
    const bang::Dictionary game = profile->subDictionary(recordKey());
    const bang::Token* rafts = game.lookup(k.savedRafts);
    if (!rafts) return bang::Dictionary();
    if (rafts->type() != bang::TYPE_DICT) {
        savedRaftWarning(SAVED_RAFT_SOURCE, "pirates::SavedRaft::savedRaft",
                         wrongType(u"savedRaftsToken has wrong type: ", *rafts));
        return bang::Dictionary();
    }
    // Entries are keyed by levelKey, the decimal text of the level number, the same key
    // storeSavedRaft writes.
    const bang::Token* entry = rafts->dictionary().lookup(levelKey(level));
    if (!entry) return bang::Dictionary();
    if (entry->type() == bang::TYPE_DICT) return entry->dictionary();
    savedRaftWarning(SAVED_RAFT_SOURCE, "pirates::SavedRaft::savedRaft",
                     wrongType(u"levelToken has wrong type: ", *entry));
    return bang::Dictionary();
}

// Replaces the level's entry with a fresh save of the raft, creates savedRafts when it is absent,
// puts the record back and writes the profile at once.
void SavedRaft::storeSavedRaft(std::uint32_t level, const Raft& raft) {
    const SavedRaftKeys& k = savedRaftKeys();
    user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) return;
    bang::Dictionary game = profile->subDictionary(recordKey());
    const bang::Token* held = game.lookup(k.savedRafts);
    if (held && held->type() != bang::TYPE_DICT) {
        logReportf(u"pirates::SavedRaft::storeSavedRaft: \"savedRafts\" holds type '%s', not a dictionary; kept "
                   u"under \"savedRaftsRejected\" and begun anew",
                   bang::typeName(held->type()).text());
        // The unusable value is copied under savedRaftsRejected before savedRafts is replaced, so
        // it stays in the record.
        game.insert(k.savedRaftsRejected, *held);
        held = nullptr;
    }
    // Clearing held above makes this branch run after a rejection as well, so savedRafts becomes
    // an empty dictionary in both cases.
    if (!held) game.insert(k.savedRafts, bang::Token(bang::Dictionary()));
    // The lookup cannot give null here: the key either already held a dictionary or was just
    // inserted.
    bang::Dictionary rafts = game.lookup(k.savedRafts)->dictionary();
    bang::Dictionary saved;
    raft.save(saved);
    rafts.insert(levelKey(level), bang::Token(saved));
    // The record goes back into the profile before the write below, so a failed write still leaves
    // the raft in the profile.
    profile->storeSubDictionary(recordKey(), game);

    // Player data outlives a crash: the profile is written now.
    if (!user::UserManager::instance().save())
        logReportf(u"pirates::SavedRaft::storeSavedRaft: the profile could not be written to '%s'; the raft stays "
                   u"in the profile for its next save",
                   user::UserManager::profilePath(profile->fileIndex()).text());
}

// ---- pieces of a saved raft --------------------------------------------------------------------------

bang::Token SavedRaft::saveCannon(const RaftCannon& cannon, const math::GridAddress& center) {
    // A cannon is saved as {address: [dx dy] from the centre, controller: its controller's name}.
    const SavedRaftKeys& k = savedRaftKeys();
    bang::Dictionary saved;
    saved.insert(k.address, offsetToken(cannon.address(), center));
    saved.insert(k.controller, bang::Token(cannon.controllerName()));
    return bang::Token(saved);
}

bang::Token SavedRaft::saveAmmo(const AmmoPile& pile) {
    const SavedRaftKeys& k = savedRaftKeys();
    bang::Dictionary saved;
    // A pile with no definition saves the empty symbol as its type. The count is stored as a float
    // number token.
    saved.insert(k.type, bang::Token(pile.definition() ? pile.definition()->name : Symbol::empty()));
    saved.insert(k.count, bang::Token(static_cast<float>(pile.count())));
    return bang::Token(saved);
}

// Only a well-formed array of two numbers is range-checked. There, a NaN or infinite value, or one
// whose size exceeds the grid's size on its axis, returns false and leaves x and y untouched. Any
// other token skips the check and goes to math::Point::fromArray as it is.
bool SavedRaft::offsetAddress(const bang::Token& token, const math::GridAddress& gridSize,
                              const math::GridAddress& center, std::int64_t& x, std::int64_t& y) {
    if (token.type() == bang::TYPE_ARRAY && token.array().size() >= 2 &&
        token.array().get(0).type() == bang::TYPE_NUM && token.array().get(1).type() == bang::TYPE_NUM) {
        const float dx = token.array().get(0).number();
        const float dy = token.array().get(1).number();
        // Example: on a 20x16 grid, [-21 0] is refused and [-20 0] passes. Bounding the offset by
        // the grid's size keeps the sum below small, but it may still fall off the grid, which
        // callers test.
        if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > static_cast<float>(gridSize.x) ||
            std::fabs(dy) > static_cast<float>(gridSize.y))
            return false;
    }
    math::Point offset;
    offset.fromArray(token);
    // The sum is done in 64 bits, so centre 2 plus offset -5 gives -3 rather than a wrapped value.
    // With centre (10, 8), [-3 5] gives (7, 13).
    x = static_cast<std::int64_t>(center.x) + offset.x;
    y = static_cast<std::int64_t>(center.y) + offset.y;
    return true;
}

void SavedRaft::loadCannon(const bang::Token& token, const math::GridAddress& gridSize,
                           const math::GridAddress& center, math::GridAddress& address, Symbol& controller) {
    const SavedRaftKeys& k = savedRaftKeys();
    const char* const function = "pirates::SavedRaft::loadCannon";
    // The defaults are set first, so every early return leaves a cannon at the centre manned by
    // the captain.
    address = center;
    controller = k.captain;
    if (token.type() != bang::TYPE_DICT) {
        savedRaftWarning(SAVED_RAFT_SOURCE, function, wrongType(u"Cannon token has wrong type: ", token));
        return;
    }
    const bang::Dictionary& saved = token.dictionary();
    // A missing address key keeps the centre without a warning; only a present but unusable
    // address warns.
    if (const bang::Token* at = saved.lookup(k.address)) {
        if (at->type() == bang::TYPE_ARRAY) {
            std::int64_t x = 0;
            std::int64_t y = 0;
            const bool readable = offsetAddress(*at, gridSize, center, x, y);
            // The cannon covers x - 1 and y - 1 as well.
            if (readable && x >= 1 && y >= 1 && x < gridSize.x && y < gridSize.y) {
                // On a 20x16 grid, x from 1 to 19 and y from 1 to 15 are accepted. With centre
                // (10, 8), [-10 0] gives x 0, which is refused, so the cannon stays at the centre.
                address.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            } else {
                // The warning shows the computed address when the offset could be read, and the
                // raw token when offsetAddress refused it.
                const String shown = readable ? math::Point(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)).toString()
                                              : at->toString();
                savedRaftWarning(SAVED_RAFT_SOURCE, function, String(u"Cannon address is invalid: ") + shown);
            }
        } else {
            savedRaftWarning(SAVED_RAFT_SOURCE, function, wrongType(u"Cannon address has wrong type: ", *at));
        }
    }
    // A missing controller keeps the captain without a warning. A symbol replaces the captain only
    // when the current engine defines that animal; with no engine, every symbol is refused.
    const bang::Token* animal = saved.lookup(k.controller);
    if (!animal) return;
    if (animal->type() != bang::TYPE_SYMBOL) {
        savedRaftWarning(SAVED_RAFT_SOURCE, function, wrongType(u"Cannon controller has wrong type: ", *animal));
        return;
    }
    const Pirates* engine = currentEngine();
    if (engine && engine->hasAnimalDefinition(animal->symbol()))
        controller = animal->symbol();
    else
        savedRaftWarning(SAVED_RAFT_SOURCE, function, String(u"Cannon controller invalid: ") + animal->toString());
}

void SavedRaft::loadAmmo(const bang::Token& token, Symbol& type, std::uint32_t& count) {
    const SavedRaftKeys& k = savedRaftKeys();
    const char* const function = "pirates::SavedRaft::loadAmmo";
    // The type and the count are judged separately: a bad type with a good count keeps the count,
    // and the reverse keeps the type.
    type = k.defaultAmmo;
    count = DEFAULT_AMMO_COUNT;
    if (token.type() != bang::TYPE_DICT) {
        savedRaftWarning(SAVED_RAFT_SOURCE, function, wrongType(u"AmmoPile token has wrong type: ", token));
        return;
    }
    const bang::Dictionary& saved = token.dictionary();
    const bang::Token* kind = saved.lookup(k.type);
    // A missing type warns but does not return, so the count is still read.
    if (!kind) {
        savedRaftWarning(SAVED_RAFT_SOURCE, function, String(u"AmmoPile missing 'type' parameter: ") + token.toString());
    } else if (kind->type() == bang::TYPE_SYMBOL) {
        const Pirates* engine = currentEngine();
        if (engine && engine->hasAmmoDefinition(kind->symbol()))
            type = kind->symbol();
        else
            savedRaftWarning(SAVED_RAFT_SOURCE, function, String(u"AmmoPile type invalid: ") + kind->toString());
    } else {
        savedRaftWarning(SAVED_RAFT_SOURCE, function,
                         wrongType(u"AmmoPile 'type' parameter has wrong token type: ", *kind));
    }
    const bang::Token* packets = saved.lookup(k.count);
    if (!packets) {
        savedRaftWarning(SAVED_RAFT_SOURCE, function,
                         String(u"AmmoPile missing 'count' parameter: ") + token.toString());
        return;
    }
    if (packets->type() != bang::TYPE_NUM) {
        savedRaftWarning(SAVED_RAFT_SOURCE, function, wrongType(u"AmmoPile count has wrong type: ", *packets));
        return;
    }
    // Checked before it is converted: a negative count or one that is not a
    // number would wrap round to billions.
    const float value = packets->number();
    // Clamps the count to 1..MAX_AMMO_COUNT: 3.7 gives 3, 2e6 gives 1000000, and 0.5, -2, NaN or
    // infinity give 0.
    const std::uint32_t whole =
        std::isfinite(value) && value >= 1.0f ? (value >= static_cast<float>(MAX_AMMO_COUNT) ? MAX_AMMO_COUNT
                                                                                               : static_cast<std::uint32_t>(value))
                                              : 0u;
    // A count that came out as 0 keeps DEFAULT_AMMO_COUNT, 10, not zero.
    if (whole == 0) {
        savedRaftWarning(SAVED_RAFT_SOURCE, function, String(u"AmmoPile count is zero"));
        return;
    }
    // A count above the cap is kept at the cap with a warning; exactly MAX_AMMO_COUNT passes
    // without one.
    if (value > static_cast<float>(MAX_AMMO_COUNT))
        savedRaftWarning(SAVED_RAFT_SOURCE, function,
                         String(platform::format(u"AmmoPile count is too large: %s; %u kept",
                                                 packets->toString().text(), static_cast<unsigned>(MAX_AMMO_COUNT))
                                    .c_str()));
    count = whole;
}

// ---- the raft's own part -------------------------------------------------------------------------------

void Raft::save(bang::Dictionary& saved) const {
    // Tiles are visited columns outer, rows inner, each saved as its own address less the centre.
    // Cannons and piles keep the order of m_cannons and m_ammoPiles, so the captain's cannon saves
    // first only when it is first there.
    const SavedRaftKeys& k = savedRaftKeys();
    const math::GridAddress center = centerOfLevelGrid();
    bang::Array tiles;
    for (std::uint32_t x = 0; x < m_gridSize.x; ++x)
        for (std::uint32_t y = 0; y < m_gridSize.y; ++y)
            if (const TileFloor* held = tile(x, y)) tiles.append(offsetToken(held->address(), center));
    saved.insert(k.tiles, bang::Token(tiles));
    bang::Array cannons;
    for (const auto& held : m_cannons) cannons.append(SavedRaft::saveCannon(*held, center));
    saved.insert(k.cannons, bang::Token(cannons));
    bang::Array ammo;
    for (const auto& pile : m_ammoPiles) ammo.append(SavedRaft::saveAmmo(*pile));
    saved.insert(k.ammo, bang::Token(ammo));
}

// Each of the three sections is replaced only when its key is present; a missing key keeps what
// the raft already holds.
void Raft::load(const bang::Dictionary& saved) {
    const SavedRaftKeys& k = savedRaftKeys();
    const char* const function = "pirates::Raft::load";
    const math::GridAddress center = centerOfLevelGrid();
    const Level* level = currentLevel();

    if (const bang::Token* tiles = saved.lookup(k.tiles)) {
        // The blocks stand on the tiles: they go with them.
        m_blocks.clear();
        // The tile slots are emptied in place. Together with the line above, this runs before the
        // type check, so a "tiles" of the wrong type still leaves the raft with no tiles and no
        // blocks.
        for (auto& held : m_tiles) held.reset();
        if (tiles->type() == bang::TYPE_ARRAY) {
            const bang::Array& list = tiles->array();
            for (unsigned i = 0; i < list.size(); ++i) {
                std::int64_t x = 0;
                std::int64_t y = 0;
                // An entry off the grid, rejected by isInside or on a cell the level does not
                // allow building on is dropped without a warning. Without a level, every tile is
                // dropped.
                if (!SavedRaft::offsetAddress(list.get(i), m_gridSize, center, x, y) || !isInside(x, y)) continue;
                if (!level || !level->levelDefinition().isBuildCellAt(x, y)) continue;
                addTile(math::GridAddress(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
            }
        } else {
            savedRaftWarning(RAFT_LOAD_SOURCE, function, wrongType(u"Tiles token has wrong type: ", *tiles));
        }
    }

    if (const bang::Token* cannons = saved.lookup(k.cannons)) {
        // Cleared even when the value turns out to be of the wrong type, leaving the raft with no
        // cannons.
        m_cannons.clear();
        if (cannons->type() == bang::TYPE_ARRAY) {
            const bang::Array& list = cannons->array();
            for (unsigned i = 0; i < list.size(); ++i) {
                math::GridAddress address;
                Symbol controller;
                SavedRaft::loadCannon(list.get(i), m_gridSize, center, address, controller);
                // Every entry yields a cannon, even an unreadable one, which then stands at the
                // centre manned by the captain. The number of cannons therefore equals the array's
                // length.
                addCannon(controller, address);
            }
        } else {
            savedRaftWarning(RAFT_LOAD_SOURCE, function, wrongType(u"Cannons token has wrong type: ", *cannons));
        }
    }

    if (const bang::Token* ammo = saved.lookup(k.ammo)) {
        m_ammoPiles.clear();
        if (ammo->type() == bang::TYPE_ARRAY) {
            // The engine is looked up once for all piles; without one, every pile is left out by
            // the check below.
            Pirates* engine = currentEngine();
            const bang::Array& list = ammo->array();
            for (unsigned i = 0; i < list.size(); ++i) {
                Symbol type;
                std::uint32_t count = 0;
                SavedRaft::loadAmmo(list.get(i), type, count);
                AmmoDefinition* definition = engine ? engine->ammoDefinition(type) : nullptr;
                // Only the default kind can be missing here: a pile of no kind could not fire.
                if (!definition) {
                    logReportf(u"pirates::Raft::load: no ammunition '%s' is defined; the pile is left out",
                               type.toNonNullString().text());
                    continue;
                }
                // The count from loadAmmo always lies in 1..MAX_AMMO_COUNT: either the read value
                // or the default of 10.
                addAmmoPile(new AmmoPile(definition, count));
            }
        } else {
            savedRaftWarning(RAFT_LOAD_SOURCE, function, wrongType(u"Ammo token has wrong type: ", *ammo));
        }
    }

    // This runs whether or not any key was present, so even an empty saved dictionary ends either
    // in a raft that isValid accepts or in buildDefault's raft.
    if (!isValid()) {
        // The default raft's captain stands where blocks may have been placed.
        m_blocks.clear();
        buildDefault();
    }
}

}  // namespace pirates
