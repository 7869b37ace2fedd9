/*
 * Holds the minigame's tunable values in one process-wide Tunables, together with the option table
 * that ties each options-file key to one of its fields. tunables() gives the single instance that
 * minigame::processValues keeps for this type. tunableTable() builds the table once, bound to that
 * instance, with flag, number and count entries matching the fields' types. Reading options fills
 * the fields through the table, and writing options reads them back in the table's order.
 */
#include "Pirates/source/PiratesTunables.h"

#include "minigame/OptionTable.h"

namespace pirates {

// Every caller gets the same object, so a value read from the file stays in force for later
// engines.
Tunables& tunables() { return minigame::processValues<Tunables>(); }

const minigame::OptionList& tunableTable() {
    using minigame::countOption;
    using minigame::flagOption;
    using minigame::numberOption;
    // A function-local static, built on the first call and kept. Each entry pairs a key with a
    // member pointer into the tunables() instance, so reads and writes go straight to those
    // fields. Each entry's kind matches its field's type: flagOption for bool, numberOption for
    // float, countOption for std::uint32_t. The entry order is the key order in the file, which is
    // why fireSpreadAllDirections sits among the counts. A field added to Tunables without an
    // entry here is never read from the file.
    static const minigame::OptionTable<Tunables> made(tunables(), u"pirates::Pirates::optionsFromDictionary", {
        flagOption(u"showGrid", &Tunables::showGrid),
        flagOption(u"showCollisionGeometry", &Tunables::showCollisionGeometry),
        flagOption(u"showHoles", &Tunables::showHoles),
        flagOption(u"showHolePieces", &Tunables::showHolePieces),
        flagOption(u"debugShipSets", &Tunables::debugShipSets),
        flagOption(u"debugAmmoMovers", &Tunables::debugAmmoMovers),
        flagOption(u"showBuildArea", &Tunables::showBuildArea),
        flagOption(u"showPenguinPath", &Tunables::showPenguinPath),
        flagOption(u"strokeRaft", &Tunables::strokeRaft),
        flagOption(u"singlePlayerShots", &Tunables::singlePlayerShots),
        flagOption(u"penguinSwimIdly", &Tunables::penguinSwimIdly),
        numberOption(u"inactiveShipDistance", &Tunables::inactiveShipDistance),
        numberOption(u"firingRange", &Tunables::firingRange),
        numberOption(u"horizonWidth", &Tunables::horizonWidth),
        numberOption(u"entranceWidth", &Tunables::entranceWidth),
        numberOption(u"freezeDuration", &Tunables::freezeDuration),
        countOption(u"freeBuildPieces", &Tunables::freeBuildPieces),
        countOption(u"buildPickupExtraPieces", &Tunables::buildPickupExtraPieces),
        countOption(u"maxAmmoPiles", &Tunables::maxAmmoPiles),
        countOption(u"maxFireGeneration", &Tunables::maxFireGeneration),
        flagOption(u"fireSpreadAllDirections", &Tunables::fireSpreadAllDirections),
        countOption(u"pointsPerPiece", &Tunables::pointsPerPiece),
        countOption(u"pointsPerBarrel", &Tunables::pointsPerBarrel),
    });
    return made;
}

}  // namespace pirates
