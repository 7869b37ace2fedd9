#pragma once
// What the parlour's engine, avatar and stations ask of parts still to come,
// answered in their least form until those parts are built: the challenge
// level and the challenge's scooper controller.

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
    // The base's keys, then "scoopGoal" (20 without it).
    void read(const bang::Dictionary& dictionary) override;
    std::uint32_t scoopGoal() const { return m_scoopGoal; }

private:
    std::uint32_t m_scoopGoal = 20;
};

// The challenge's scooper: it leaves the object to its behaviours.
class ObjectControllerChallengeScooper : public minigame::ObjectController {
public:
    using ObjectController::ObjectController;
};

}  // namespace iceCreamParlour
