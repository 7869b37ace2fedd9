#pragma once
// microgame::Microgame: the base of a microgame, a short interactive scene the
// game plays inside its own screens in the middle of a quest, without
// switching the game engine. The microgame manager (microgame/
// MicrogameManager.h) owns the current one; the screen "microgame" restarts
// it when it is entered and ends it when it is left; a microgame widget on an
// open page updates, draws and feeds input to it every frame; the builtin
// "microgameCallMethod" calls its methods.
//
// A microgame has its own script manager and render group, both named after
// its type ("pirateScrolls"); its scripts ("scripts.!"), pages ("pages.!")
// and level script lie in its configuration folder (configPath). The level
// script, named when the microgame starts, leaves the level data dictionary:
// "scene3D" (a scene, sceneItems/Scene3D.h) and "pages" (page names by key:
// "background", "intro", "complete", "failed").
//
// States:
//   4 idle      construction, end                  -> 1 by begin
//   1 intro     begin                              -> 0 by play (begin itself
//               when the level names no intro page, update once no modal page
//               is open)
//   0 play      play                               -> 2 when the level is
//               complete, else 3 when it failed (update)
//   2 complete  setState(2) opens the level's "complete" page
//   3 failed    setState(3) opens the level's "failed" page
//
// The procedures it runs by name, which its scripts.! defines:
// "showGameInterface" and "hideGameInterface", and those of the microgame.
//
// While the microgame is at work (update, render, handleEvent, callMethod),
// the manager's end waits until that work is over: a quest may switch the
// screen, and so end the microgame, from inside its update.

#include <cstdint>

#include "bang/Dictionary.h"
#include "container/Vector.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class Interpreter;
class ScriptManager;
class Token;
}  // namespace bang
namespace framework {
class Event;
class PageSetHandle;
}  // namespace framework
namespace video {
class Canvas;
}

namespace microgame {

class MicrogameLevel;

// The microgame types: 0 is the pirate-scrolls microgame.
constexpr std::int32_t PIRATE_SCROLLS = 0;
// Every name gives the only type, 0.
std::int32_t typeFromName(Symbol name);
// "pirateScrolls" for 0; the empty symbol for any other type.
Symbol typeName(std::int32_t type);

class Microgame {
public:
    enum State : std::int32_t {
        STATE_PLAY = 0,
        STATE_INTRO = 1,
        STATE_COMPLETE = 2,
        STATE_FAILED = 3,
        STATE_IDLE = 4,
    };

    // Idle, no level data, no pages; the script manager and the render group
    // of the type's name made.
    Microgame(std::int32_t type, const String& levelFileName);
    // The page sets (their pages unloaded), the render group and the script
    // manager go. A derived microgame deletes its level.
    virtual ~Microgame();
    Microgame(const Microgame&) = delete;
    Microgame& operator=(const Microgame&) = delete;

    // ---- virtual operations -------------------------------------------------------------------
    // configPath()/scripts.! into the framework's scripts (a broken install
    // without it: the program ends); the framework's builtins and globals
    // copied into the microgame's scripts; configPath()/pages.! loaded.
    virtual void engineInit();
    // end, then the page sets deleted, the last first.
    virtual void shutdown();
    // The scripts halted, the level data loaded anew, begin.
    virtual void restart();
    // end; intro; a new level reads the level data and begins; the background
    // page opens; the intro page, or play at once when there is none.
    virtual void begin();
    // "showGameInterface", then play.
    virtual void play();
    // The background page closes, "hideGameInterface", idle (the state's
    // clock keeps running).
    virtual void end();
    // Nothing unless isRunning. The state's clock, the level, the scripts'
    // slices, the render group; in play the level's end, in the intro play
    // once no modal page is open.
    virtual void update(float step);
    // The level, then the render group.
    virtual void render(video::Canvas& canvas);
    // The level's answer.
    virtual bool handleEvent(const framework::Event& event);
    // Nothing for the current state; otherwise the state's clock restarts and
    // complete (2) or failed (3) follows.
    virtual void setState(std::int32_t state);
    // "levelRestart" begins the level again from the level data already
    // loaded (asked while the microgame is at work, once that work is over).
    // Any other method is reported ("Microgame method not handled:
    // <name>") and answers false. The argument and the result stay as given.
    virtual bool callMethod(Symbol method, const bang::Dictionary& argument, bang::Token& result);
    // The current level; null before the first createLevel.
    virtual MicrogameLevel* level() = 0;
    virtual bool hasLevel() = 0;
    // The folder of the microgame's data, with the data folder's path before it.
    virtual String configPath() = 0;
    // A new level in place of the previous one (deleted); returns it.
    virtual MicrogameLevel* createLevel() = 0;
    // The level's "complete" page opens, the level's onComplete, "hideGameInterface".
    virtual void complete();
    // The same with "failed" and onFailed.
    virtual void failed();
    // False in play while a modal page is open, and while the game is paused.
    virtual bool isRunning();

    // ---- the rest ------------------------------------------------------------------------------
    // The level script of configPath(), run to its end in the framework's
    // scripts, leaves the level data; a script that leaves no dictionary gives
    // empty level data (one log line).
    void loadLevelData();
    // The level data loaded, end, a new level reads it and begins; nothing plays.
    void validate();
    void showGameInterface();
    void hideGameInterface();
    // The procedure of the microgame's scripts with the argument dictionary
    // ( worldPosition: [ x y z ] screenPosition: [ x y ] ), the screen point
    // through the level's camera; run to its end when runNow, otherwise in
    // the following frames' slices. Nothing when the scripts lack it.
    void callScriptAtWorldPosition(Symbol procedureName, const math::Vector3D& position, bool runNow);
    // The same with ( screenPosition: [ x y ] ) only.
    void callScriptAtScreenPosition(Symbol procedureName, const math::Vector2D& point, bool runNow);
    // The argument dictionaries: the pairs of `extra` (may be null) first.
    void pushWorldPosition(bang::Interpreter& process, const math::Vector3D& position, const bang::Dictionary* extra);
    void pushScreenPosition(bang::Interpreter& process, const math::Vector2D& point, const bang::Dictionary* extra);
    // Runs the procedure of the microgame's scripts to its end; nothing when
    // they lack it.
    void runProcedure(Symbol procedureName);

    std::int32_t type() const { return m_type; }
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    const bang::Dictionary& levelData() const { return m_levelData; }
    const String& levelFileName() const { return m_levelFileName; }
    bang::ScriptManager& scriptManager() { return *m_scriptManager; }

protected:
    // Marks the microgame at work while it lives: the manager's end, and a
    // "levelRestart" asked meanwhile, wait until the outermost one is over.
    // Declare it first in an operation, so that nothing of the microgame is
    // used after it.
    class Busy {
    public:
        explicit Busy(Microgame& microgame);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Microgame& m_microgame;
    };

private:
    void openLevelPage(Symbol key);
    void runProcess(bang::Interpreter* process);

    std::int32_t m_type;
    std::int32_t m_state = STATE_IDLE;
    float m_stateTime = 0.0f;
    bang::Dictionary m_levelData;
    String m_levelFileName;
    container::Vector<framework::PageSetHandle*> m_pageSets;
    bang::ScriptManager* m_scriptManager = nullptr;
    Symbol m_name;
    unsigned m_busy = 0;
    bool m_restartAsked = false;
    unsigned m_restartRounds = 0;
};

}  // namespace microgame
