/*
 * Drives the parlour minigame on top of the generic minigame engine. It builds the level that fits
 * the mode and level index, and runs engine script procedures at set points. It files the customer
 * definitions read from "defineCustomers" in a table keyed by name. Goal announcements are checked
 * before the base frame runs, each guarded by a flag that beginLevel clears on serving stages.
 * Levels are torn down on end unless still in use, and levels and definitions are both freed on
 * destruction.
 */
#include "IceCreamParlour/source/IceCreamParlour.h"

#include <string>

#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/CustomerKind.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/ChallengeLevel.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/TutorialLevel.h"
#include "IceCreamParlour/source/ParlourBuiltins.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/GameEngine.h"
#include "game/GameEngines.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "platform/FileSystem.h"
#include "video/View2D.h"

namespace iceCreamParlour {

namespace {

Symbol parlourEngineName() {
    static const Symbol name(u"iceCreamParlour");
    return name;
}

}  // namespace

IceCreamParlour::IceCreamParlour() : minigame::MinigameEngine(parlourEngineName()) {}

IceCreamParlour::~IceCreamParlour() {
    deleteLevels();
    deleteCustomerDefinitions();
}

// ---- the frame ----------------------------------------------------------------------------------------------

void IceCreamParlour::update(float step) {
    static const Symbol GOAL_REACHED(u"goalReached");
    static const Symbol EXPERT_GOAL_REACHED(u"expertGoalReached");
    // These checks run only during play on a serving stage. The flags make each procedure fire
    // once per level, even though the score stays above the goal on later frames.
    if (!isChallengeLevel() && state() == STATE_PLAY && m_level) {
        if (isGoalReached() && !m_goalAnnounced) {
            m_goalAnnounced = true;
            runProcedureWith(GOAL_REACHED);
        }
        if (m_level && isExpertGoalReached() && !m_expertGoalAnnounced) {
            m_expertGoalAnnounced = true;
            runProcedureWith(EXPERT_GOAL_REACHED);
        }
    }
    minigame::MinigameEngine::update(step);
}

void IceCreamParlour::updateHUD() {
    static const Symbol UPDATE_HUD(u"updateHUD");
    if (isChallengeLevel() || !m_level) return;
    // The goal reaches the script as a float token, so a goal of 120 arrives as 120.0.
    const bang::Token goal(static_cast<float>(m_level->goal()));
    runProcedureWith(UPDATE_HUD, {goal});
}

// ---- life cycle ----------------------------------------------------------------------------------------------

void IceCreamParlour::engineInit() {
    minigame::MinigameEngine::engineInit();
    // Runs after the base's init, so "defineCustomers" is run once the base engine is set up.
    defineCustomers();
}

void IceCreamParlour::engineShutdown() {
    minigame::MinigameEngine::engineShutdown();
    // Definitions are freed only after the base has shut down.
    deleteCustomerDefinitions();
}

void IceCreamParlour::beginLevel() {
    minigame::MinigameEngine::beginLevel();
    if (isChallengeLevel()) return;
    // Only serving stages reset the flags; a challenge stage never sets them, since update skips
    // the announcements there.
    m_goalAnnounced = false;
    m_expertGoalAnnounced = false;
}

void IceCreamParlour::play() {
    static const Symbol INITIALIZE_LEVEL(u"initializeLevel");
    minigame::MinigameEngine::play();
    runProcedureWith(INITIALIZE_LEVEL);
}

void IceCreamParlour::end() {
    minigame::MinigameEngine::end();
    // An end during a call into the level comes back when the call is over.
    if (!isLevelInUse()) deleteLevels();
}

void IceCreamParlour::deleteLevels() {
    m_level.reset();
    m_challengeLevel.reset();
}

void IceCreamParlour::complete() {
    // Only a serving level that has an inventory saves it, keyed by venue name and level index,
    // before the base completes the level.
    if (!isChallengeLevel() && m_level && m_level->inventory())
        saveInventory(m_level->venueName(), levelIndex(), *m_level->inventory());
    minigame::MinigameEngine::complete();
}

String IceCreamParlour::configPath() { return dataFolder(u"/IceCreamParlour/config"); }

// ---- options -------------------------------------------------------------------------------------------------

void IceCreamParlour::optionsFromDictionary(const bang::Dictionary& dictionary) {
    MinigameEngine::optionsFromDictionary(dictionary);
    if (isRunning()) begin();
}

const minigame::OptionList* IceCreamParlour::optionTable() const { return &iceCreamParlour::optionTable(); }

// ---- levels ---------------------------------------------------------------------------------------------------

minigame::MinigameLevel* IceCreamParlour::currentLevel() const {
    if (isChallengeLevel()) return m_challengeLevel.get();
    return m_level.get();
}

void IceCreamParlour::createLevel(Symbol mode) {
    static const Symbol CHALLENGE(u"challenge");
    // Both levels go first, so at most one exists afterwards. An unknown mode leaves none, and
    // currentLevel then returns null.
    deleteLevels();
    // Both the empty symbol and a default-constructed Symbol count as no mode.
    if (mode == Symbol::empty() || mode == Symbol()) {
        if (levelIndex() == 0)
            m_level = std::make_unique<TutorialLevel>(*this);
        else
            m_level = std::make_unique<Level>(*this);
    } else if (mode == CHALLENGE) {
        m_challengeLevel = std::make_unique<ChallengeLevel>(*this);
    }
}

// Reaching means equal or above: with a goal of 100, a score of 100 already counts.
bool IceCreamParlour::isGoalReached() const { return m_level && score() >= m_level->goal(); }

bool IceCreamParlour::isExpertGoalReached() const { return m_level && score() >= m_level->expertGoal(); }

minigame::ObjectController* IceCreamParlour::createObjectController(minigame::Object& object, Symbol controllerName) {
    static const Symbol CHALLENGE_SCOOPER(u"challengeScooper");
    if (controllerName == CHALLENGE_SCOOPER) return new ObjectControllerChallengeScooper(object);
    return nullptr;
}

void IceCreamParlour::registerBuiltins(bang::Dictionary& builtins, bool remove) {
    registerParlourBuiltins(builtins, remove);
}

void IceCreamParlour::defineLevelCompleteCharacters() { addLevelCompleteCharacter(Symbol(u"scooper")); }

math::Vector2D IceCreamParlour::screenToWorld(const math::Vector2D& point) const { return view().screenToWorld(point); }

math::Vector2D IceCreamParlour::screenToWorld(float x, float y) const { return screenToWorld(math::Vector2D(x, y)); }

// ---- customer definitions ---------------------------------------------------------------------------------------

void IceCreamParlour::defineCustomers() {
    static const Symbol DEFINE_CUSTOMERS(u"defineCustomers");
    static const char16_t* const READER = u"iceCreamParlour::IceCreamParlour::defineCustomers";
    minigame::forEachDefinition(runProcedureWith(DEFINE_CUSTOMERS), READER, DEFINE_CUSTOMERS,
                                [&](const bang::Dictionary& read) {
                                    // The table holds raw owning pointers. replaceDefinition files
                                    // this one under its name, and deleteCustomerDefinitions frees
                                    // them later.
                                    auto* definition = new CustomerDefinition(read);
                                    // Without its tip rule a kind cannot come (reported as it is read).
                                    if (!definition->isValid()) {
                                        delete definition;
                                        return;
                                    }
                                    minigame::replaceDefinition(m_customerDefinitions, definition->name(), definition);
                                });
}

void IceCreamParlour::deleteCustomerDefinitions() {
    // Values are deleted before the clear, because the table only holds pointers and clearing
    // alone would not free them.
    m_customerDefinitions.deleteAllValues();
    m_customerDefinitions.clear();
}

CustomerDefinition* IceCreamParlour::customerDefinition(Symbol kindName) const {
    return m_customerDefinitions.findPointer(kindName);
}

CustomerDefinition* IceCreamParlour::customerDefinition(std::int32_t kind) const {
    // Values outside 0 to 6, CUSTOMER_OTHER included, give the empty name and so null without a
    // lookup.
    const Symbol name = customerKindName(static_cast<CustomerKind>(kind));
    return name == Symbol::empty() ? nullptr : customerDefinition(name);
}

// ---- the engine switch ------------------------------------------------------------------------------------------

void registerEngine() {
    // The factory lambda makes a fresh engine each time it is called.
    game::registerGameEngine(parlourEngineName(), []() -> framework::GameEngine* { return new IceCreamParlour(); });
}

// dynamic_cast yields null when the current engine is of another type, or when there is none.
IceCreamParlour* currentEngine() { return dynamic_cast<IceCreamParlour*>(framework::currentGameEngine()); }

}  // namespace iceCreamParlour
