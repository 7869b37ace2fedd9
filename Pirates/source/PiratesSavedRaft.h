#pragma once
// pirates::SavedRaft: the raft a completed level leaves, kept in the player's
// profile for the next level of the stage. The record "pirates" of the
// profile holds "savedRafts", a dictionary by level number (the symbol of the
// number's decimal text); each entry holds "tiles" (one [dx dy] per tile, its
// address less the grid's centre address, columns outer, rows inner),
// "cannons" (dictionaries of "address" [dx dy] and "controller", the animal's
// name, the captain's first) and "ammo" (dictionaries of "type" and "count",
// in pile order). Addresses are kept from the centre, so that a raft keeps
// its place on a grid of another size. Blocks, fires and the raft's position
// are not kept.
//
// Readers report each malformed part with one warning and go on with its
// default: a cannon at the centre manned by "hannah", a pile of 10
// "starfruit". Saved numbers are checked before they are used: a coordinate
// that is not finite or lies further from the centre than the grid's size
// counts as outside the grid; a count that is not a positive number reads as
// 0 does, a count above MAX_AMMO_COUNT is cut to it.

#include <cstdint>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/GridAddress.h"
#include "misc/Symbol.h"

namespace pirates {

class AmmoPile;
class Raft;
class RaftCannon;

class SavedRaft {
public:
    static constexpr std::uint32_t MAX_AMMO_COUNT = 1000000;
    static constexpr std::uint32_t DEFAULT_AMMO_COUNT = 10;

    // The profile's record of the minigame and its key there.
    static Symbol recordKey();
    // The symbol of the level number's decimal text ("7", "0").
    static Symbol levelKey(std::uint32_t level);

    // The raft stored for the level number; an empty dictionary when none
    // is (a value of the wrong type: one warning). Changes nothing.
    static bang::Dictionary savedRaft(std::uint32_t level);
    // Stores the raft under the level number in the current profile (a
    // "savedRafts" that is no dictionary is kept aside under
    // "savedRaftsRejected", with one log line), then writes the profile at
    // once; a failed write is one log line naming the file, the raft staying
    // in the profile for the next save. Nothing without a profile.
    static void storeSavedRaft(std::uint32_t level, const Raft& raft);

    static bang::Token saveCannon(const RaftCannon& cannon, const math::GridAddress& center);
    static bang::Token saveAmmo(const AmmoPile& pile);
    // The cannon's address on a grid of the size around the centre (1 <= x <
    // width and 1 <= y < height, the cannon covering x - 1 and y - 1 too)
    // and its animal; the defaults where the token says nothing usable.
    static void loadCannon(const bang::Token& token, const math::GridAddress& gridSize,
                           const math::GridAddress& center, math::GridAddress& address, Symbol& controller);
    static void loadAmmo(const bang::Token& token, Symbol& type, std::uint32_t& count);

    // The token's [dx dy] added to the centre: false, nothing written, for a
    // number that is not finite or a distance beyond the grid's size on its
    // axis. A token that is no array of two numbers reads as [0 0] (one log
    // line).
    static bool offsetAddress(const bang::Token& token, const math::GridAddress& gridSize,
                              const math::GridAddress& center, std::int64_t& x, std::int64_t& y);
};

}  // namespace pirates
