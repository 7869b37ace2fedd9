/*
 * Runs the match-three minigame on the minigame engine base. It owns at most one live level, plus
 * one retired level waiting out the call that ended it. It also holds two tables of critter
 * definitions, filled by script procedures when the engine starts. Definitions are found by name
 * with a linear scan and are replaced in place when a name repeats. Frame updates, level creation
 * and teardown manage the two level slots, so a level ended from inside one of its own calls
 * outlives that call, and both levels go before the definitions.
 */
#include "Cascade/source/Cascade.h"

#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/FruitCatcher.h"
#include "Cascade/source/PirateTower.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/GameEngine.h"
#include "game/GameEngines.h"
#include "math/Segment.h"
#include "video/Camera.h"

namespace cascade {

namespace {

const Symbol& cascadeName() {
    static const Symbol name(u"cascade");
    return name;
}

framework::GameEngine* makeCascade() { return new Cascade(); }

// Keeps the definition under the name, replacing one of the same name.
template <typename Definition>
void keepDefinition(std::vector<std::pair<Symbol, std::unique_ptr<Definition>>>& table, Symbol name,
                    std::unique_ptr<Definition> definition) {
    // A linear scan; a repeated name replaces the definition in place and keeps the table position
    // of its first definition.
    for (auto& entry : table)
        if (entry.first == name) {
            entry.second = std::move(definition);
            return;
        }
    // A new name goes at the end, so the tables keep the order in which names were first defined.
    table.emplace_back(name, std::move(definition));
}

template <typename Definition>
const Definition* findDefinition(const std::vector<std::pair<Symbol, std::unique_ptr<Definition>>>& table,
                                 Symbol name) {
    // Returns the stored pointer, which stays valid until that name is redefined or the tables are
    // destroyed.
    for (const auto& entry : table)
        if (entry.first == name) return entry.second.get();
    return nullptr;
}

}  // namespace

Cascade::Cascade() : MinigameEngine(cascadeName()) {}

Cascade::~Cascade() {
    // The levels go before the definitions their critters use.
    m_retired.reset();
    // Members are destroyed in reverse declaration order, which would free the definition tables
    // before the levels; resetting both levels here first avoids that.
    m_level.reset();
}

Cascade* currentEngine() { return dynamic_cast<Cascade*>(framework::currentGameEngine()); }

void registerEngine() { game::registerGameEngine(cascadeName(), &makeCascade); }

void Cascade::update(float step) {
    // By the start of the next frame the call that ended the old level is over, so the old level
    // can go now.
    m_retired.reset();
    MinigameEngine::update(step);
}

void Cascade::engineInit() {
    MinigameEngine::engineInit();
    defineFruitCatchers();
    definePirateTowers();
}

void Cascade::play() {
    MinigameEngine::play();
    // Without a level there is nothing to prompt.
    if (m_level && !isChallengeLevel()) m_level->coach().openingPrompt();
}

void Cascade::end() {
    MinigameEngine::end();
    // The level may be inside a call that ends it: it goes at the next frame
    // or the next level, whichever comes first.
    if (m_level) m_retired = std::move(m_level);
    // The coach answers the display that end closed with its opening prompt
    // on the first level; without a level it goes unheard.
    hideTutorialDisplay();
}

String Cascade::configPath() { return dataFolder(u"/Cascade/config"); }

const minigame::OptionList* Cascade::optionTable() const { return &cascade::engineOptionTable(); }

Symbol Cascade::defaultSoundscape() { return Symbol::empty(); }

minigame::MinigameLevel* Cascade::currentLevel() const { return m_level.get(); }

void Cascade::createLevel(Symbol mode) {
    m_retired.reset();
    m_level.reset();
    // Any mode with text returns after both old levels are gone, leaving no level.
    if (mode.text() && *mode.text()) return;
    m_level = std::make_unique<Level>(*this);
    // The coach is on only for level index 0.
    m_level->enableCoach(levelIndex() == 0);
}

void Cascade::defineLevelCompleteCharacters() { addLevelCompleteCharacter(Symbol(u"chameleon")); }

void Cascade::defineFruitCatchers() {
    static const Symbol PROCEDURE(u"defineFruitCatchers");
    const bang::Token result = scriptManager().runProcedure(PROCEDURE);
    // A result that isn't an array defines nothing; entries that aren't dictionaries are skipped.
    if (result.type() != bang::TYPE_ARRAY) return;
    const bang::Array& definitions = result.array();
    for (unsigned i = 0; i < definitions.size(); ++i)
        if (definitions.get(i).type() == bang::TYPE_DICT) addFruitCatcherDefinition(definitions.get(i).dictionary());
}

void Cascade::addFruitCatcherDefinition(const bang::Dictionary& dictionary) {
    auto definition = std::make_unique<FruitCatcherDefinition>(dictionary);
    // The name is read before the definition is moved into the table.
    const Symbol name = definition->typeName();
    keepDefinition(m_fruitCatchers, name, std::move(definition));
}

void Cascade::addPirateTowerDefinition(const bang::Dictionary& dictionary) {
    auto definition = std::make_unique<PirateTowerDefinition>(dictionary);
    const Symbol name = definition->name();
    keepDefinition(m_pirateTowers, name, std::move(definition));
}

void Cascade::definePirateTowers() {
    static const Symbol PROCEDURE(u"definePirateTowers");
    const bang::Token result = scriptManager().runProcedure(PROCEDURE);
    if (result.type() != bang::TYPE_ARRAY) return;
    const bang::Array& definitions = result.array();
    for (unsigned i = 0; i < definitions.size(); ++i)
        if (definitions.get(i).type() == bang::TYPE_DICT) addPirateTowerDefinition(definitions.get(i).dictionary());
}

const FruitCatcherDefinition* Cascade::fruitCatcherDefinition(Symbol name) const {
    return findDefinition(m_fruitCatchers, name);
}

const PirateTowerDefinition* Cascade::pirateTowerDefinition(Symbol name) const {
    return findDefinition(m_pirateTowers, name);
}

math::Vector2D Cascade::screenToWorld(const math::Vector2D& screen) {
    if (!m_level) return math::Vector2D(0.0f, 0.0f);
    math::Vector3D nearPoint, farPoint;
    // Only the near end of the pick segment is used. With the level's orthographic camera looking
    // down z, its x and y give the board point.
    m_level->camera()->screenToSegment(screen, nearPoint, farPoint);
    return math::Vector2D(nearPoint.x, nearPoint.y);
}

}  // namespace cascade
