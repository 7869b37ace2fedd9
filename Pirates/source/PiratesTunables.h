#pragma once
// The tunables of the raft and cannon minigame: process-wide values with
// compiled-in defaults that the engine's options file may override. They
// outlive every engine: values read from the file stay in force for later
// engines of the same kind.
//
// The options file holds the 23 keys below, in this order; booleans are
// symbols (anything but the symbol false reads as true), the others numbers,
// the whole numbers written back as unsigned numbers. A key that is absent,
// or of another type (one log line), leaves its value unchanged.

#include <cstdint>

namespace minigame {
class OptionList;
}

namespace pirates {

struct Tunables {
    bool showGrid = false;               // the build grid's lines in the build and world views
    bool showCollisionGeometry = false;  // kept and written back only
    bool showHoles = false;              // kept and written back only
    bool showHolePieces = false;         // kept and written back only
    bool debugShipSets = false;          // kept and written back only
    bool debugAmmoMovers = false;        // kept and written back only
    bool showBuildArea = false;          // the build view shades the cells outside the build area
    bool showPenguinPath = false;        // the builder penguin's path is drawn
    bool strokeRaft = false;             // the build view draws the builder's placement preview
    bool singlePlayerShots = true;       // kept and written back only
    bool penguinSwimIdly = false;        // the builder penguin swims about between jobs
    float inactiveShipDistance = 2000.0f;  // kept and written back only
    float firingRange = 750.0f;          // depth of the firing zone, along -z from the origin
    float horizonWidth = 2000.0f;        // kept and written back only
    float entranceWidth = 400.0f;        // kept and written back only
    float freezeDuration = 4.0f;         // seconds the raft's cannons stay frozen
    std::uint32_t freeBuildPieces = 8;   // pieces the builder deals without pickups
    std::uint32_t buildPickupExtraPieces = 4;  // pieces an extra-pieces pickup adds
    std::uint32_t maxAmmoPiles = 5;      // ammunition piles and floating barrels at most
    std::uint32_t maxFireGeneration = 2; // generations over which raft fire spreads
    bool fireSpreadAllDirections = true; // a spreading fire lights every eligible neighbour
    std::uint32_t pointsPerPiece = 10;   // build score per piece
    std::uint32_t pointsPerBarrel = 25;  // build score per barrel
};

// The values in force.
Tunables& tunables();

// The table of the keys above, in their order.
const minigame::OptionList& tunableTable();

}  // namespace pirates
