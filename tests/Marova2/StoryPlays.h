#pragma once
// marova2_testing::StoryPlayer: the story's quests played by the player's
// clicks, one method per task, shared by each quest's own test and by the run
// of the whole story.
//
// A play method starts where `reachTaskHome()` leaves a player at the start of
// its task (the task's island on the home screen, the chest still to fill) and
// returns once the task is complete, before its complete screen is closed
// (`closeTheDoneTask()` follows). It buys what the chest needs from the
// island's docks; the caller makes sure the player has the sand dollars.
// A quest test adds its own checks around or inside the same steps.

#include "Marova2/StoryFixture.h"

namespace marova2_testing {

class StoryPlayer : public StoryFixture {
protected:
    // ---- settleOutsetIsland ----
    // ---- end of settleOutsetIsland ----

    // ---- forgetMeNot ----
    // ---- end of forgetMeNot ----

    // ---- digCannon ----
    // ---- end of digCannon ----

    // ---- catchMoby ----
    // ---- end of catchMoby ----

    // ---- snorkelLocket ----
    // ---- end of snorkelLocket ----

    // ---- searchShipwreck ----
    // ---- end of searchShipwreck ----

    // ---- hatchTurtles ----
    // ---- end of hatchTurtles ----

    // ---- buildRaft ----
    // ---- end of buildRaft ----

    // ---- clearSpiders ----
    // ---- end of clearSpiders ----

    // ---- jellyfishDance ----
    // ---- end of jellyfishDance ----

    // ---- repairPalace ----
    // ---- end of repairPalace ----

    // ---- growPurpleAndOrangeFlower ----
    // ---- end of growPurpleAndOrangeFlower ----

    // ---- caveFireflies ----
    // ---- end of caveFireflies ----

    // ---- caveCrystals ----
    // ---- end of caveCrystals ----

    // ---- startWaterfall ----
    // ---- end of startWaterfall ----

    // ---- elderGame ----
    // ---- end of elderGame ----

    // ---- repairBananaBoat ----
    // ---- end of repairBananaBoat ----

    // ---- windSong ----
    // ---- end of windSong ----

};

}  // namespace marova2_testing
