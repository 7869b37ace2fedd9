#pragma once
// What the parlour's engine, avatar and stations ask of parts still to come,
// answered in their least form until those parts are built: the serving level
// (and the tutorial level, which is one), the challenge level, the five script
// builtins and the challenge's scooper controller.

#include <cstdint>
#include <memory>

#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "minigame/MinigameLevel.h"
#include "minigame/Object.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace iceCreamParlour {

class Portable;
class Station;

// The serving level: its description and inventory, the serving clock, and
// the questions the avatar and the stations ask. It has no venue yet, so no
// customer can use an item unless a test says so.
class Level : public minigame::MinigameLevel {
public:
    explicit Level(minigame::MinigameEngine& engine);
    ~Level() override;

    // The base's keys, the description, the inventory (loadInventory under
    // the description's venue and the minigame's level index).
    void read(const bang::Dictionary& dictionary) override;
    // The serving clock.
    void update(float step) override;
    // The serving time over with the goal reached (complete) or not (failed).
    bool isComplete() override;
    bool isFailed() override;

    virtual bool isTutorial() const { return false; }
    // An avatar's interaction with the station ended; nothing here.
    virtual void stationInteractionEnded(Station* station) {}
    // A customer or a cash left the counter; nothing here.
    virtual void stationRemoved(Station* station) {}
    virtual std::uint32_t goal() const { return m_description.goal(); }
    virtual std::uint32_t expertGoal() const { return m_description.expertGoal(); }
    // Whether a customer at the counter could still take the item.
    bool isUsefulItem(const Portable& item) const { return m_itemsUseful; }
    void setItemsUseful(bool useful) { m_itemsUseful = useful; }

    const LevelDescription& description() const { return m_description; }
    Inventory* inventory() const { return m_inventory.get(); }
    Symbol venueName() const { return m_description.venue(); }
    float elapsed() const { return m_elapsed; }

private:
    bool isServingOver() const { return m_elapsed >= m_description.duration(); }

    LevelDescription m_description;
    std::unique_ptr<Inventory> m_inventory;
    float m_elapsed = 0.0f;
    bool m_itemsUseful = false;
};

// The first level of a game path.
class TutorialLevel : public Level {
public:
    using Level::Level;
    bool isTutorial() const override { return true; }
};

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
