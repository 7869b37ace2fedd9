/*
 * Runs the bowling minigame on top of MinigameEngine. It makes the level for the empty mode and
 * owns a name-keyed table of coconut definitions. A level that ends is moved into m_retired and
 * destroyed at the next update or createLevel. Definitions are owned as raw pointers in the table,
 * so before any is deleted the engine calls forgetCoconutDefinition on the current and retired
 * levels.
 */
#include "CocoBowl/source/CocoBowl.h"

#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/ScoreboardWidget.h"
#include "bang/Array.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "game/GameEngines.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace cocoBowl {

namespace {

// Built on first use, so registerEngine and the constructor can use it whenever they run.
const Symbol& cocoBowlName() {
    static const Symbol name(u"cocoBowl");
    return name;
}

framework::GameEngine* makeCocoBowl() { return new CocoBowl(); }

}  // namespace

CocoBowl::CocoBowl() : MinigameEngine(cocoBowlName()) {}

// The levels are destroyed before the definitions are deleted. Because both levels are already
// gone, clearCoconutDefinitions has no level to notify.
CocoBowl::~CocoBowl() {
    m_retired.reset();
    m_level.reset();
    clearCoconutDefinitions();
}

// Null whenever the running engine is of another type.
CocoBowl* currentEngine() { return dynamic_cast<CocoBowl*>(framework::currentGameEngine()); }

void registerEngine() { game::registerGameEngine(cocoBowlName(), &makeCocoBowl); }

void CocoBowl::update(float step) {
    // By the start of the next frame, the call that ended the level has returned, so the retired
    // level can go.
    m_retired.reset();
    MinigameEngine::update(step);
}

void CocoBowl::engineInit() {
    MinigameEngine::engineInit();
    defineCoconuts();
}

void CocoBowl::engineShutdown() {
    MinigameEngine::engineShutdown();
    clearCoconutDefinitions();
}

void CocoBowl::play() {
    static const Symbol INSTRUCTIONS(u"instructionBox");
    MinigameEngine::play();
    if (engineOptions().showInstructions)
        if (GUI::Page* page = GUI::findPage(INSTRUCTIONS)) page->open();
    // The hint shows after the base's play, and only when a level exists.
    if (m_level) m_level->hints().showWindUp();
}

void CocoBowl::end() {
    MinigameEngine::end();
    // The level may be inside a call that ends it: it goes at the next frame
    // or the next level, whichever comes first.
    if (m_level) m_retired = std::move(m_level);
}

String CocoBowl::configPath() { return dataFolder(u"/CocoBowl/config"); }

const minigame::OptionList* CocoBowl::optionTable() const { return &cocoBowl::engineOptionTable(); }

bool CocoBowl::showsCursor() { return m_level ? m_level->showsCursor() : true; }

Symbol CocoBowl::defaultSoundscape() { return Symbol::empty(); }

minigame::MinigameLevel* CocoBowl::currentLevel() const { return m_level.get(); }

void CocoBowl::registerBuiltins(bang::Dictionary& builtins, bool remove) {
    if (remove)
        bang::undefineBuiltin(builtins, u"scoreboardWidget");
    else
        bang::defineBuiltin(builtins, u"scoreboardWidget", builtin_scoreboardWidget);
}

// Both levels go before the mode is checked, so a non-empty mode leaves the engine with no level.
// A null or empty mode text makes a new one.
void CocoBowl::createLevel(Symbol mode) {
    m_retired.reset();
    m_level.reset();
    if (mode.text() && *mode.text()) return;
    m_level = std::make_unique<Level>(*this);
    user::Profile* player = user::UserManager::currentProfile();
    // The profile flag is set as soon as the hints are enabled, so only this first level gets
    // them.
    if (player && !player->isHelpDisplayed(cocoBowlName())) {
        m_level->hints().enable();
        player->setHelpDisplayed(cocoBowlName(), true);
    }
}

void CocoBowl::defineLevelCompleteCharacters() { addLevelCompleteCharacter(Symbol(u"tiki")); }

CoconutDefinition* CocoBowl::coconutDefinition(Symbol name) const { return m_coconutDefinitions.find(name); }

void CocoBowl::defineCoconuts() {
    static const Symbol PROCEDURE(u"defineCoconuts");
    // Each definition dictionary that the procedure leaves is read into a fresh definition, which
    // the table then owns.
    minigame::forEachDefinition(runProcedureWith(PROCEDURE), u"cocoBowl::CocoBowl::defineCoconuts", PROCEDURE,
                                [&](const bang::Dictionary& read) {
                                    auto definition = std::make_unique<CoconutDefinition>();
                                    definition->read(read);
                                    // A later definition of a name takes the earlier one's place.
                                    if (CoconutDefinition* earlier = m_coconutDefinitions.find(definition->m_name)) {
                                        m_coconutDefinitions.remove(definition->m_name);
                                        if (m_level) m_level->forgetCoconutDefinition(earlier);
                                        if (m_retired) m_retired->forgetCoconutDefinition(earlier);
                                        delete earlier;
                                    }
                                    // The name is copied before release, because the order in
                                    // which the insert's arguments are evaluated is unspecified,
                                    // and reading m_name after release would go through a null
                                    // pointer.
                                    const Symbol name = definition->m_name;
                                    m_coconutDefinitions.insert(name, definition.release());
                                });
}

void CocoBowl::clearCoconutDefinitions() {
    // A null definition makes the levels forget all definitions before the table deletes them.
    if (m_level) m_level->forgetCoconutDefinition(nullptr);
    if (m_retired) m_retired->forgetCoconutDefinition(nullptr);
    m_coconutDefinitions.deleteAllValues();
}

// Spawned by name through the engine's script manager.
void CocoBowl::startProcedure(Symbol name) { scriptManager().spawnByName(name); }

}  // namespace cocoBowl
