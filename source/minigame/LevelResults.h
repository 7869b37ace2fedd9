#pragma once
// minigame::LevelResults: what a finished level shows on its level-complete
// page (gui/game/LevelComplete.h, its statistics). Each minigame fills the
// values it knows and leaves the others at 0.

#include <cstdint>

#include "string/XString.h"

namespace minigame {

struct LevelResults {
    std::uint32_t biggestCombo = 0;   // match three, bubble chain, stone stacking
    std::uint32_t laneScore = 0;      // bowling: the highest running total of the score sheet
    std::uint32_t customersTotal = 0;
    std::uint32_t customersHappy = 0;
    std::uint32_t customersLost = 0;
    float parlourRating = 0.0f;
    std::uint32_t biggestSchool = 0;
    std::uint32_t fishDiscarded = 0;
    std::uint32_t hits = 0;
    std::uint32_t shots = 0;
    std::uint32_t shipsSunk = 0;
    std::uint32_t barrels = 0;
    String raftRating;
    float averageWordLength = 0.0f;
    String bestWord;
    std::uint32_t bonusWords = 0;
};

}  // namespace minigame
