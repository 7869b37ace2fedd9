#pragma once
// framework::GameEngine: one mode of play. The null engine runs while the player
// is on the islands; every minigame has an engine of its own. Exactly one engine
// is current at a time.
//
// An engine has its own script manager, named after the engine, in the default
// database's table (its scripts run there); a render group named after it that
// holds what it draws; a 2D view, its mapping between window pixels and world
// coordinates (y flipped, zero origins, scales 1 until the engine sets them);
// the page sets it loads; and an options file, configPath() + "/options.!", a
// script file that holds one dictionary.
//
// The application switches engines by name, in this order: engineShutdown of
// the current engine; deleteCurrentGameEngine; make the new engine;
// setCurrentGameEngine; engineInit of the new engine.
//
// While current, an engine is updated and drawn each frame, and the layers let
// it draw into each enabled layer with renderLayer; the canvas clears to its
// clear colour and maps 2D world coordinates to the screen through its view.
//
// The view is a plain value of the renderer's (video/View2D.h); the framework
// only keeps it and hands it to the canvas through its video services. Each
// engine also keeps the file name of the level it loaded (empty until set).

#include <functional>
#include <string>

#include "container/Vector.h"
#include "framework/EventHandler.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"
#include "video/View2D.h"

namespace bang {
class Dictionary;
class ScriptManager;
}  // namespace bang
namespace video {
class Canvas;
}

namespace framework {

class PageSetHandle;

class GameEngine : public EventHandler {
public:
    // Makes the script manager and registers the render group, both under `name`.
    explicit GameEngine(Symbol name);
    // Removes the render group, then deletes the page sets and the script manager.
    // An engine deleted while current leaves no engine current and the canvas
    // without an engine view.
    ~GameEngine() override;
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // ---- virtual operations ----------------------------------------------------
    // The render group, then every process of the script manager for at most 20
    // tokens.
    virtual void update(float step);
    // Draws the render group.
    virtual void render(video::Canvas* canvas);
    // Called every frame, with the frame's step, instead of the layers' update
    // while the game is paused; nothing in the base.
    virtual void forwardToLevel(float step);
    // Called for each enabled layer before the layer draws; nothing in the base.
    virtual void renderLayer(video::Canvas* canvas, Symbol layer);
    // readOptions, then running.
    virtual void engineInit();
    // Deletes every page set (unloading their pages), then stops running.
    virtual void engineShutdown();
    virtual void begin();
    virtual void beginLevel();
    virtual void play();
    // Deletes everything in the render group.
    virtual void end();
    // The folder of the engine's data and options.
    virtual String configPath() = 0;
    virtual void optionsFromDictionary(const bang::Dictionary& options);
    virtual void optionsToDictionary(bang::Dictionary& options);
    // Reads configPath() + "/options.!" (or its token-file form) into
    // optionsFromDictionary; when neither file exists, writeOptions makes one
    // from the engine's defaults.
    virtual void readOptions();
    // Writes the comment line naming the engine and optionsText, replacing
    // the old file. False (with a log line) when the file cannot be written.
    virtual bool writeOptions();
    // The options file's body: by default the dictionary optionsToDictionary
    // fills; an engine with its own order of keys gives that.
    virtual std::string optionsText();
    // The middle of the window (0, 0 while no window is open).
    virtual math::Vector2D screenCenter();
    virtual bool showsCursor();
    // What the canvas clears to while the engine is current: opaque black.
    virtual Color clearColor();

    // ---- services --------------------------------------------------------------
    Symbol name() const { return m_name; }
    bool isRunning() const { return m_running; }
    bang::ScriptManager& scriptManager() { return *m_scriptManager; }
    // The engine's 2D view; the canvas's engine view while the engine is current.
    video::View2D& view() { return m_view; }
    const video::View2D& view() const { return m_view; }
    // configPath() + "/options.!".
    String optionsPath();

    const String& loadedLevelFilename() const { return m_loadedLevelFilename; }
    void setLoadedLevelFilename(const String& filename) { m_loadedLevelFilename = filename; }

    // Appends a page set for the page file (through the installed page
    // services); loadPageSets loads every set in order; reloadPageSets lets each
    // loaded set load its file again.
    void addPageSet(const String& path);
    void loadPageSets();
    void reloadPageSets();
    unsigned pageSetCount() const { return m_pageSets.size(); }

protected:
    void setRunning(bool running) { m_running = running; }

    // Kept by the subclasses; the base leaves it at 0.
    float m_time = 0.0f;

private:
    void deletePageSets();

    Symbol m_name;
    bool m_running = false;
    container::Vector<PageSetHandle*> m_pageSets;
    bang::ScriptManager* m_scriptManager = nullptr;
    video::View2D m_view;
    String m_loadedLevelFilename;
};

// ---- the current engine -------------------------------------------------------------
// The current engine, or null.
GameEngine* currentGameEngine();
// Makes the engine current: the canvas clears to the engine's clear colour and
// its engine view is the engine's view (none for a null engine).
void setCurrentGameEngine(GameEngine* engine);
// Deletes the current engine (when there is one) and leaves none current; the
// canvas is left without an engine view.
void deleteCurrentGameEngine();

// ---- calls into an engine ------------------------------------------------------------
// An engine may not be deleted while it is inside a call: its update, drawing
// or event handling, a script it runs, a call into its level or into what its
// layers hold. Each such call holds a GameEngineCall for its length; the work
// that would delete the engine (the application's engine switch, asked for by
// a script the engine runs) waits, through whenGameEngineIdle, until the
// outermost call is over.
class GameEngineCall {
public:
    GameEngineCall();
    // The outermost call, as it ends, runs the work held for its end.
    ~GameEngineCall();
    GameEngineCall(const GameEngineCall&) = delete;
    GameEngineCall& operator=(const GameEngineCall&) = delete;
};
// Whether a call into an engine is open.
bool isGameEngineInCall();
// Runs the work at once when no call into an engine is open; otherwise holds
// it, in place of any work held before, until the outermost call ends. Work
// that keeps asking again from within itself stops after a few rounds (one log
// line).
void whenGameEngineIdle(std::function<void()> work);

}  // namespace framework
