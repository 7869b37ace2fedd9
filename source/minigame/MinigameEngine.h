#pragma once
// minigame::MinigameEngine: the base of every minigame's engine. It is a
// framework::GameEngine: the application's engine switch (Marova2::beginGame,
// by the engine's name as game/GameEngines.h registers it) makes it current
// and calls engineInit, and later engineShutdown before deleting it. A
// game-engine widget on the page "game" passes the frame's step to update,
// the canvas to render and the page's input to handleEvent.
//
// What every minigame shares: the engine loads the minigame's scripts, pages
// and definitions from its configuration folder (configPath, the data
// folder's "/<Game>/config"), reads the current level of the player's game
// path from the profile, runs the level file, makes the level through the
// subclass (createLevel), and runs a state machine around it:
//
//   5 idle      construction, end              -> 1 by beginLevel
//   1 intro     beginLevel                     -> 0 by play (a script's
//               "levelBegin", update once no modal page is open, or
//               beginLevel itself when the level has no intro page)
//   0 play      play                           -> 2 when the level is
//               complete, else 3 when it failed (update; minigame code may
//               call setState too)
//   2 complete  setState(2) opens the level's "complete" page
//   3 failed    setState(3) opens the level's "failed" page
//
// It plays the game's music when a level begins ("inTheSands" on a challenge
// level) and the level's soundscape every frame, and keeps the level's score,
// which the level-complete page pays as the sand dollars the level earned.
// The engine writes nothing into the player's profile (but in validate):
// moving on to another level is the scripts' work ("nextLevel", "prevLevel").
//
// A minigame supplies configPath, currentLevel, createLevel, registerBuiltins
// and defineLevelCompleteCharacters, and overrides what else its Parts name.
// Its scripts.! (or the game's global scripts) define the procedures the
// engine runs by name: "defineMinigameObjects", "defineMinigameCharacter2Ds",
// "defineStrings", "defineTutorial", "preloadEngineResources",
// "showGameInterface" and "hideGameInterface".
//
// Script hooks start a procedure of the engine's scripts with one argument
// dictionary: "screenPosition" (two numbers, window pixels) and, for the
// world-position hooks, "worldPosition" (three numbers), the screen position
// being the world position through the level's camera ((0, 0) without one).
// With runNow the process runs to its end before the hook returns; otherwise
// it runs in the engine's per-frame script slices.
//
// Without a level (before the first beginLevel, or when createLevel refused
// the level's mode) update, render, handleEvent and the hooks do nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "framework/GameEngine.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "misc/ToldOnce.h"
#include "string/XString.h"

namespace bang {
class Array;
class Interpreter;
}  // namespace bang
namespace video {
class Canvas;
class Character2DDefinition;
}  // namespace video

namespace minigame {

class LevelEntry;
class MinigameLevel;
class Object;
class OptionList;
class ObjectController;
class ObjectDefinition;
class Tutorial;

class MinigameEngine : public framework::GameEngine {
public:
    enum State : std::int32_t {
        STATE_PLAY = 0,
        STATE_INTRO = 1,
        STATE_COMPLETE = 2,
        STATE_FAILED = 3,
        STATE_IDLE = 5,
    };

    // The engine's name is the minigame's everywhere: its game data, its
    // record in the profile, its options file's heading.
    explicit MinigameEngine(Symbol name);
    // Deletes the tutorial and the definitions still held.
    ~MinigameEngine() override;

    // ---- framework::GameEngine ---------------------------------------------------------------
    // Nothing while isAdvancing is false. Otherwise, unless a pausing
    // tutorial display shows, the state's clock, the engine's clock and the
    // level advance, play checks the level's end, intro starts play once no
    // modal page is open, the soundscape plays, the render group and the
    // script processes run; then updateHUD and the tutorial.
    void update(float step) override;
    // renderLevel, the render group, the tutorial.
    void render(video::Canvas* canvas) override;
    // The level's pausedUpdate.
    void forwardToLevel(float step) override;
    // In order: the base's (options, running); defineLevelCompleteCharacters;
    // the 2D view (world (0, 0) at screenCenter, 32 pixels a unit, y up);
    // registerBuiltins into the framework's scripts; configPath()/scripts.!
    // into the framework's scripts (a failed load ends the program); the
    // framework's builtins and globals copied into the engine's scripts;
    // configPath()/pages.!; the four definitions; "preloadEngineResources".
    void engineInit() override;
    // end; the tutorial, the strings, the 2D characters and the object
    // definitions dropped; the builtins removed; the base's.
    void engineShutdown() override;
    // The scripts halted; the music; the level file of the player's current
    // level run into the level dictionary; beginLevel. Without game data, a
    // path of the profile's name or a level on it: one log line, and the
    // engine is idle.
    void begin() override;
    // end; intro; clocks and score 0; createLevel with the level entry's
    // type; the level's read and begin; updateHUD; the intro page, or play at
    // once when the level names none. A refused level: one log line, idle.
    void beginLevel() override;
    // "showGameInterface", then play.
    void play() override;
    // The base's (the render group emptied), the background pages closed,
    // "hideGameInterface", the tutorial's display hidden, idle; the state's
    // clock keeps running.
    void end() override;
    // Through optionTable when the engine has one (the keys written in the
    // table's order), else the base's.
    void optionsFromDictionary(const bang::Dictionary& options) override;
    void optionsToDictionary(bang::Dictionary& options) override;
    std::string optionsText() override;

    // ---- what a minigame supplies or may override ---------------------------------------------
    // The table of the minigame's tunables; none by default.
    virtual const OptionList* optionTable() const;
    // The level through its renderable part.
    virtual void renderLevel(video::Canvas& canvas);
    // Nothing for the current state; otherwise the state's clock restarts and
    // complete (2) or failed (3) follows.
    virtual void setState(std::int32_t state);
    // The soundscape of a level that names none: "default".
    virtual Symbol defaultSoundscape();
    // Whether play advances: not in play while a modal page is open, not
    // while the game is paused. (framework::GameEngine::isRunning is the
    // engine's running flag between engineInit and engineShutdown.)
    virtual bool isAdvancing();
    virtual bool acceptsInput() { return true; }
    // The current level; null when there is none. The level belongs to the
    // minigame.
    virtual MinigameLevel* currentLevel() const = 0;
    virtual void addScore(std::uint32_t points) { m_score += points; }
    // The controller of that kind for a minigame object; null here (no
    // controller).
    virtual ObjectController* createObjectController(Object& object, Symbol controllerName);
    // Adds the minigame's builtins to the table (bang::defineBuiltin), or
    // removes them (bang::undefineBuiltin) when remove is set.
    virtual void registerBuiltins(bang::Dictionary& builtins, bool remove) = 0;
    // Refreshes the minigame's on-screen displays every frame; nothing here.
    virtual void updateHUD() {}
    // Replaces the current level (deleting the old one) with a new one for the
    // mode: empty for a normal level, "challenge" for a challenge level. It
    // may refuse a mode and leave no level.
    virtual void createLevel(Symbol mode) = 0;
    // addLevelCompleteCharacter for each of the minigame's characters.
    virtual void defineLevelCompleteCharacters() = 0;
    // The tutorial's display goes, the level's "complete" page opens, the
    // level's onComplete, "hideGameInterface".
    virtual void complete();
    // The same with the "failed" page and onFailed.
    virtual void failed();

    // ---- state, score and level ------------------------------------------------------------------
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float time() const { return m_time; }
    std::uint32_t score() const { return m_score; }
    const bang::Dictionary& levelDictionary() const { return m_levelDictionary; }
    // The player's current level number in this minigame (0 without a player).
    std::uint32_t levelIndex() const;
    // Whether the player's current level is the last of its stage and not its
    // first (a stage of one level has none).
    bool isChallengeLevel() const;
    // The entry of the player's current level on the profile's path of this
    // minigame's game data; null when any of them is missing.
    const LevelEntry* currentLevelEntry() const;
    // Runs the current level's file and answers the dictionary it leaves
    // (empty, one log line, when it leaves none).
    bang::Dictionary loadLevelData();
    // Every level of every game path loaded once, each path named on standard
    // error as "  level: <file>"; the profile is left on the first path's
    // level 0.
    void validate();

    // The level's "levelCompleteCharacter" when it names one; otherwise the
    // minigame's character for the player's level number (the list taken
    // round); the empty symbol without any.
    Symbol levelCompleteCharacter() const;
    void addLevelCompleteCharacter(Symbol name) { m_levelCompleteCharacters.put(name); }

    // The script procedures of those names, run to their end.
    void showGameInterface();
    void hideGameInterface();

    // ---- definitions -------------------------------------------------------------------------------
    // From "defineMinigameObjects": an array of object definition
    // dictionaries, each stored under its "name" (a later one takes an
    // earlier one's place; minigame/Object.h).
    void defineObjects();
    // From "defineMinigameCharacter2Ds": an array of character dictionaries,
    // each stored under its "name" (a later one takes an earlier one's place).
    void defineCharacter2Ds();
    // From "defineStrings": a dictionary of texts by key, shared.
    void defineStrings();
    // From "defineTutorial": a dictionary; a new tutorial takes the place of
    // any earlier one (minigame/Tutorial.h). Without a dictionary the engine
    // has an empty tutorial.
    void defineTutorial();
    // Null when the definitions lack the name.
    const ObjectDefinition* objectDefinition(Symbol name) const;
    const video::Character2DDefinition* character2DDefinition(Symbol name) const;
    // The text of the key; empty when the strings lack it (one log line the
    // first time the key is asked for).
    String string(Symbol key) const;
    void clearObjectDefinitions();
    void clearCharacter2Ds();
    void clearStrings() { m_strings = bang::Dictionary(); }
    void deleteTutorial();

    // ---- the tutorial ------------------------------------------------------------------------------
    // Null before engineInit and after engineShutdown.
    Tutorial* tutorial() const { return m_tutorial; }
    // Passed on to the engine's tutorial (event, eventAt, show, hide);
    // nothing while it has none.
    void tutorialEvent(Symbol eventName);
    void tutorialEventAt(Symbol eventName, const math::Vector2D& focus, const math::Vector2D& position);
    void showTutorialDisplay(Symbol displayName, const math::Vector2D& focus, const math::Vector2D& position);
    void hideTutorialDisplay();

    // ---- script hooks --------------------------------------------------------------------------------
    // Runs the procedure of the name in the engine's scripts to its end now,
    // the arguments pushed in order; the value it leaves on top (an error
    // token when it leaves none or the scripts lack the procedure, which then
    // runs nothing).
    bang::Token runProcedureWith(Symbol name, const std::vector<bang::Token>& arguments = {});
    void callScriptAtWorldPosition(Symbol procedureName, const math::Vector3D& worldPosition, bool runNow);
    // The pairs of arguments first, "worldPosition" and "screenPosition" over them.
    void callScriptAtWorldPositionWith(Symbol procedureName, const math::Vector3D& worldPosition, bool runNow,
                                       const bang::Dictionary& arguments);
    // The procedure given, in a process of the name.
    void callScriptOfAtWorldPosition(Symbol processName, const bang::Array& procedure,
                                     const math::Vector3D& worldPosition, bool runNow);
    void callScriptAtScreenPosition(Symbol procedureName, const math::Vector2D& screenPosition, bool runNow);
    void callScriptAtScreenPositionWith(Symbol procedureName, const math::Vector2D& screenPosition, bool runNow,
                                        const bang::Dictionary& arguments);
    void callScriptOfAtScreenPosition(Symbol processName, const bang::Array& procedure,
                                      const math::Vector2D& screenPosition, bool runNow);
    // The screen point of a world point through the level's camera; (0, 0)
    // without a level or camera.
    math::Vector2D projectToScreen(const math::Vector3D& worldPosition);

    // ---- framework::EventHandler -------------------------------------------------------------------
    // Not consumed unless acceptsInput; the tutorial's first (it may take the
    // event); then, in play, the level's handleEvent.
    bool handleEvent(const framework::Event& event) override;

protected:
    // A folder of the data folder ("/Cascade/config"): the data folder's path
    // before it, for configPath.
    static String dataFolder(const char16_t* folder);
    // True while the engine calls into its level or runs a level file: end
    // and begin then wait until the call is over (or are refused while a
    // level file runs). A minigame whose end deletes its level keeps the
    // level while this holds: the waiting end comes back to delete it.
    bool isLevelInUse() const { return m_dispatchDepth > 0 || m_loadingLevelFile; }

private:
    class Dispatch;
    friend class Dispatch;
    // What a script asked for while the engine called into its level.
    enum Deferred : std::int32_t { DEFERRED_NONE, DEFERRED_BEGIN, DEFERRED_BEGIN_LEVEL, DEFERRED_END };
    // The request a script made during the calls into the level, now that
    // they are over; requests that keep asking again stop after a few rounds.
    void runDeferred();
    // True (with one log line) when a level file is running: it may not begin
    // or end the level it describes.
    bool refusedWhileLoading(const char16_t* operation) const;

    // Runs the process to its end and deletes it; the value it leaves (an
    // error token when it leaves none or there is no process).
    bang::Token finishQuietly(bang::Interpreter* process);
    // Pushes the argument dictionary of a hook and runs the process to its
    // end when asked.
    void startHook(bang::Interpreter* process, const bang::Dictionary* arguments, const math::Vector2D& screen,
                   const math::Vector3D* world, bool runNow);
    // The level's part of update: clocks, the level, its end, the soundscape.
    void advanceLevel(float step);
    // "levelComplete"/"levelFailed" and the level's notice.
    void openLevelPage(Symbol key);

    std::int32_t m_state = STATE_IDLE;
    float m_stateTime = 0.0f;
    bang::Dictionary m_levelDictionary;
    std::uint32_t m_score = 0;
    container::Vector<Symbol> m_levelCompleteCharacters;
    container::HashTable<Symbol, ObjectDefinition*, container::Hash<Symbol>> m_objectDefinitions;
    container::HashTable<Symbol, video::Character2DDefinition*, container::Hash<Symbol>> m_character2DDefinitions;
    bang::Dictionary m_strings;
    mutable misc::ToldOnce m_toldMissingStrings;
    Tutorial* m_tutorial = nullptr;
    unsigned m_dispatchDepth = 0;
    Deferred m_deferred = DEFERRED_NONE;
    unsigned m_deferredRounds = 0;
    bool m_loadingLevelFile = false;
};

// The current game engine when it is a minigame engine; null otherwise (the
// null engine, or none).
MinigameEngine* runningMinigameEngine();

}  // namespace minigame
