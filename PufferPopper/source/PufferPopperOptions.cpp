/*
 * Holds the game's process-wide options, the table that binds each option-file name to an
 * `Options` field, and the lookups between pickup kinds and their names. `options()` hands out one
 * `Options` object and `resetOptions` assigns defaults over it in place. The table is built on the
 * first call to `optionTable` and keeps pointing at that same object, so a reset never leaves it
 * stale. Pickup names become `Symbol`s once, on first use, in an array indexed by `PickupKind`.
 */
#include "PufferPopper/source/PufferPopperOptions.h"

#include "minigame/OptionTable.h"

namespace pufferPopper {

namespace {

// Index is the kind, so this order must match `PickupKind` entry for entry.
const char16_t* const PICKUP_NAMES[PICKUP_KIND_COUNT] = {
    u"none", u"bomb", u"spread", u"starfish", u"colorBomb", u"stopRoll",
    u"slowRoll", u"shower", u"penguin", u"whirlwind", u"treasure",
};

const Symbol* pickupSymbols() {
    // A function-local static, built on the first call only. The struct wrapper lets the lambda
    // return the array by value, which a bare array cannot be.
    static const auto symbols = [] {
        struct Names {
            Symbol name[PICKUP_KIND_COUNT];
        } made;
        for (std::int32_t i = 0; i < PICKUP_KIND_COUNT; ++i) made.name[i] = Symbol(PICKUP_NAMES[i]);
        return made;
    }();
    // The array lives until the process ends, so callers may keep the pointer.
    return symbols.name;
}

}  // namespace

Options& options() { return minigame::processValues<Options>(); }

// Assigning through the reference keeps the object's address, so the table and any held references
// still see it.
void resetOptions() { options() = Options(); }

const minigame::OptionList& optionTable() {
    using minigame::flagOption;
    using minigame::integerOption;
    using minigame::numberOption;
    // Built once, bound to the object `options()` returns; the entries' order is the table's
    // order.
    static const minigame::OptionTable<Options> made(options(), u"pufferPopper::readOptions", {
        numberOption(u"launchSpeed", &Options::launchSpeed),
        numberOption(u"beamWidth", &Options::beamWidth),
        numberOption(u"bubbleWiggle", &Options::bubbleWiggle),
        numberOption(u"pusherAcceleration", &Options::pusherAcceleration),
        numberOption(u"stopRollDuration", &Options::stopRollDuration),
        numberOption(u"slowRollDuration", &Options::slowRollDuration),
        numberOption(u"slowRollScale", &Options::slowRollScale),
        integerOption(u"shotsPerShower", &Options::shotsPerShower),
        numberOption(u"showerDelay", &Options::showerDelay),
        numberOption(u"showerSpeed", &Options::showerSpeed),
        numberOption(u"penguinSpeed", &Options::penguinSpeed),
        numberOption(u"whirlwindDuration", &Options::whirlwindDuration),
        numberOption(u"whirlwindSpeed", &Options::whirlwindSpeed),
        numberOption(u"whirlwindAcceleration", &Options::whirlwindAcceleration),
        numberOption(u"whirlwindScale", &Options::whirlwindScale),
        flagOption(u"closeAllGaps", &Options::closeAllGaps),
        flagOption(u"debug3D", &Options::debug3D),
        integerOption(u"chainCompletePoints", &Options::chainCompletePoints),
        flagOption(u"rainbowMissileMode", &Options::rainbowMissileMode),
        flagOption(u"rainbowMissileMinigun", &Options::rainbowMissileMinigun),
        numberOption(u"rainbowMissileModeChargeScale", &Options::rainbowMissileModeChargeScale),
        numberOption(u"rainbowMissileModeDischargeDuration", &Options::rainbowMissileModeDischargeDuration),
        numberOption(u"dangerDistance", &Options::dangerDistance),
        numberOption(u"challengeBubbleLaunchSpeed", &Options::challengeBubbleLaunchSpeed),
        numberOption(u"challengeBubbleMinSpeed", &Options::challengeBubbleMinSpeed),
        numberOption(u"challengeBubbleDrag", &Options::challengeBubbleDrag),
    });
    return made;
}

Symbol pickupName(std::int32_t kind) {
    // Any kind outside 0 to `PICKUP_KIND_COUNT - 1`, e.g. -1 or 11, gives the name of
    // `PICKUP_NONE`.
    return pickupSymbols()[kind >= 0 && kind < PICKUP_KIND_COUNT ? kind : PICKUP_NONE];
}

// A linear search of the eleven names. "none" is a real match (kind 0, true); on no match `kind`
// is not written.
bool pickupKind(Symbol name, std::int32_t& kind) {
    const Symbol* names = pickupSymbols();
    for (std::int32_t i = 0; i < PICKUP_KIND_COUNT; ++i) {
        if (names[i] == name) {
            kind = i;
            return true;
        }
    }
    return false;
}

}  // namespace pufferPopper
