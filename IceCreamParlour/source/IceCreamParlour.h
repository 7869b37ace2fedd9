#pragma once
// iceCreamParlour::IceCreamParlour: the engine of the ice-cream parlour
// minigame, made by the engine switch under "iceCreamParlour". It owns the
// current level, one of three kinds: the tutorial (the first level of a game
// path), a serving level, or the scoop-stacking challenge; the customer
// definitions its scripts give; and it holds the parlour's options
// (IceCreamParlourOptions.h). It tells the engine scripts when the level's
// goal and expert goal are reached ("goalReached", "expertGoalReached", each
// once a level, at the start of the frame after the score reached it), feeds
// the goal to "updateHUD" every frame, runs "initializeLevel" whenever play
// begins, and keeps a completed serving level's inventory in the player's
// profile. On a challenge stage it announces nothing, runs no "updateHUD" and
// keeps no inventory.
//
// Every class of the minigame reaches it through currentEngine().

#include <cstdint>
#include <memory>

#include "container/HashTable.h"
#include "math/Vector2D.h"
#include "minigame/MinigameEngine.h"
#include "misc/Symbol.h"

namespace iceCreamParlour {

class ChallengeLevel;
class CustomerDefinition;
class Level;

class IceCreamParlour : public minigame::MinigameEngine {
public:
    IceCreamParlour();
    ~IceCreamParlour() override;

    // ---- the engine ------------------------------------------------------------------------------
    // The announcements, then the base's frame.
    void update(float step) override;
    // The base's, then the customer definitions.
    void engineInit() override;
    // The base's, then every customer definition deleted.
    void engineShutdown() override;
    // The base's; on a serving stage the announcements start over.
    void beginLevel() override;
    // The base's, then "initializeLevel".
    void play() override;
    // The base's, then the levels deleted.
    void end() override;
    // The data folder's "/IceCreamParlour/config".
    String configPath() override;
    // The options the dictionary holds; a running engine begins its level again.
    void optionsFromDictionary(const bang::Dictionary& options) override;
    const minigame::OptionList* optionTable() const override;
    // The challenge level on a challenge stage, the serving level otherwise.
    minigame::MinigameLevel* currentLevel() const override;
    // "challengeScooper": the challenge's scooper; null for any other name.
    minigame::ObjectController* createObjectController(minigame::Object& object, Symbol controllerName) override;
    void registerBuiltins(bang::Dictionary& builtins, bool remove) override;
    // "updateHUD" with the serving level's goal; nothing on a challenge stage.
    void updateHUD() override;
    // Both levels go; the empty mode makes the tutorial on level 0 and a
    // serving level later, "challenge" the challenge level, any other mode
    // nothing.
    void createLevel(Symbol mode) override;
    // "scooper".
    void defineLevelCompleteCharacters() override;
    // A serving level's inventory into the profile, then the base's.
    void complete() override;

    // ---- the minigame ------------------------------------------------------------------------------
    // Null on a challenge stage or without a level.
    Level* normalLevel() const { return m_level.get(); }
    ChallengeLevel* challengeLevel() const { return m_challengeLevel.get(); }
    // The definition of the kind's name; null when none has it.
    CustomerDefinition* customerDefinition(Symbol kindName) const;
    CustomerDefinition* customerDefinition(std::int32_t kind) const;
    unsigned customerDefinitionCount() const { return m_customerDefinitions.count(); }
    // The score against the serving level's goals (false without one).
    bool isGoalReached() const;
    bool isExpertGoalReached() const;
    // A window pixel in world units of the parlour's view.
    math::Vector2D screenToWorld(const math::Vector2D& point) const;
    math::Vector2D screenToWorld(float x, float y) const;

    // "defineCustomers": each dictionary of the array it leaves becomes a
    // definition filed under its name; one filed earlier under that name is
    // deleted. Anything else is reported and left aside.
    void defineCustomers();

private:
    void deleteLevels();
    void deleteCustomerDefinitions();

    std::unique_ptr<Level> m_level;
    std::unique_ptr<ChallengeLevel> m_challengeLevel;
    bool m_goalAnnounced = false;
    bool m_expertGoalAnnounced = false;
    container::HashTable<Symbol, CustomerDefinition*> m_customerDefinitions;
};

// Registers the engine under "iceCreamParlour" with the application's engine
// switch.
void registerEngine();

// The current game engine when it is the parlour's; null otherwise.
IceCreamParlour* currentEngine();

}  // namespace iceCreamParlour
