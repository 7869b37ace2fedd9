#pragma once
// What the parlour's engine, avatar and stations ask of parts still to come,
// answered in their least form until those parts are built: the challenge
// level, the five script builtins and the challenge's scooper controller.

#include <cstdint>
#include <memory>

#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/TutorialLevel.h"
#include "minigame/MinigameLevel.h"
#include "minigame/Object.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace iceCreamParlour {

class Portable;
class Station;

// The scoop-stacking challenge: never over by itself yet.
class ChallengeLevel : public minigame::MinigameLevel {
public:
    using MinigameLevel::MinigameLevel;
    bool isComplete() override { return false; }
    bool isFailed() override { return false; }
};

// The challenge's scooper: it leaves the object to its behaviours.
class ObjectControllerChallengeScooper : public minigame::ObjectController {
public:
    using ObjectController::ObjectController;
};

// The five builtins into the dictionary, or out of it with remove set:
// "upgradeWidget", "finishUpgrade", "iceCreamParlourClock", "isTutorialLevel",
// "challengeLevelScoopGoal". Until their parts come, the widget makers take
// their attributes and make nothing, "finishUpgrade" and
// "challengeLevelScoopGoal" report that there is nothing to finish or ask,
// and "isTutorialLevel" answers.
void registerParlourBuiltins(bang::Dictionary& builtins, bool remove);

}  // namespace iceCreamParlour
