#include "Pirates/source/PiratesTunables.h"

#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "misc/Symbol.h"

namespace pirates {

namespace {

const char16_t* const TUNABLES_READER = u"pirates::Pirates::optionsFromDictionary";

// One tunable: its key and where its value lives.
struct TunableEntry {
    const char16_t* key;
    enum Kind { FLAG, NUMBER, WHOLE } kind;
    bool Tunables::*flag;
    float Tunables::*number;
    std::uint32_t Tunables::*whole;
};

constexpr TunableEntry flagEntry(const char16_t* key, bool Tunables::*flag) {
    return {key, TunableEntry::FLAG, flag, nullptr, nullptr};
}
constexpr TunableEntry numberEntry(const char16_t* key, float Tunables::*number) {
    return {key, TunableEntry::NUMBER, nullptr, number, nullptr};
}
constexpr TunableEntry wholeEntry(const char16_t* key, std::uint32_t Tunables::*whole) {
    return {key, TunableEntry::WHOLE, nullptr, nullptr, whole};
}

// The options file's keys in their order.
constexpr TunableEntry TUNABLE_ENTRIES[] = {
    flagEntry(u"showGrid", &Tunables::showGrid),
    flagEntry(u"showCollisionGeometry", &Tunables::showCollisionGeometry),
    flagEntry(u"showHoles", &Tunables::showHoles),
    flagEntry(u"showHolePieces", &Tunables::showHolePieces),
    flagEntry(u"debugShipSets", &Tunables::debugShipSets),
    flagEntry(u"debugAmmoMovers", &Tunables::debugAmmoMovers),
    flagEntry(u"showBuildArea", &Tunables::showBuildArea),
    flagEntry(u"showPenguinPath", &Tunables::showPenguinPath),
    flagEntry(u"strokeRaft", &Tunables::strokeRaft),
    flagEntry(u"singlePlayerShots", &Tunables::singlePlayerShots),
    flagEntry(u"penguinSwimIdly", &Tunables::penguinSwimIdly),
    numberEntry(u"inactiveShipDistance", &Tunables::inactiveShipDistance),
    numberEntry(u"firingRange", &Tunables::firingRange),
    numberEntry(u"horizonWidth", &Tunables::horizonWidth),
    numberEntry(u"entranceWidth", &Tunables::entranceWidth),
    numberEntry(u"freezeDuration", &Tunables::freezeDuration),
    wholeEntry(u"freeBuildPieces", &Tunables::freeBuildPieces),
    wholeEntry(u"buildPickupExtraPieces", &Tunables::buildPickupExtraPieces),
    wholeEntry(u"maxAmmoPiles", &Tunables::maxAmmoPiles),
    wholeEntry(u"maxFireGeneration", &Tunables::maxFireGeneration),
    flagEntry(u"fireSpreadAllDirections", &Tunables::fireSpreadAllDirections),
    wholeEntry(u"pointsPerPiece", &Tunables::pointsPerPiece),
    wholeEntry(u"pointsPerBarrel", &Tunables::pointsPerBarrel),
};

}  // namespace

Tunables& tunables() {
    static Tunables values;
    return values;
}

void readTunables(const bang::Dictionary& options) {
    Tunables& values = tunables();
    for (const TunableEntry& entry : TUNABLE_ENTRIES) {
        const Symbol key(entry.key);
        switch (entry.kind) {
        case TunableEntry::FLAG:
            bang::lookup(options, key, bang::TYPE_SYMBOL, values.*entry.flag, TUNABLES_READER);
            break;
        case TunableEntry::NUMBER:
            bang::lookup(options, key, bang::TYPE_NUM, values.*entry.number, TUNABLES_READER);
            break;
        case TunableEntry::WHOLE:
            bang::lookup(options, key, bang::TYPE_NUM, values.*entry.whole, TUNABLES_READER);
            break;
        }
    }
}

void writeTunables(bang::Dictionary& options) {
    const Tunables& values = tunables();
    for (const TunableEntry& entry : TUNABLE_ENTRIES) {
        bang::Token value;
        switch (entry.kind) {
        case TunableEntry::FLAG: bang::boolToToken(values.*entry.flag, value); break;
        case TunableEntry::NUMBER: bang::floatToToken(values.*entry.number, value); break;
        case TunableEntry::WHOLE: bang::unsignedToToken(values.*entry.whole, value); break;
        }
        options.insert(Symbol(entry.key), value);
    }
}

}  // namespace pirates
