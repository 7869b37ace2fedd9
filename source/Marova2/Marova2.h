#pragma once
// Marova2: the game's application object, the one Framework of the program.
//
// It decides the run mode from the command line (game, screen saver, the screen
// saver's configuration, the small preview), opens the window, starts audio,
// registers the game builtins and loads the top-level script libraries; then
// each frame it shows the splash pictures, loads the game step by step under
// the loading screen (one step per frame, a progress square per finished
// step), and at last runs the game: the textures, sounds, pages, the current
// screen, the scripts and the layers. It owns what the whole application
// shares: the run mode and state, the page sets, the current minigame engine,
// the pause flag, the link and exit addresses, the splash pictures and the
// debug display switches. As the screen saver it ends on the first key or
// button and on mouse travel.
//
// Run mode from the command line: the first argument that contains
// "Marova2.scr" selects the screen saver; only then are switches read, every
// argument of two or more characters that starts with "/" or "-": a second
// character "s" (either case) the screen saver, "c" the configuration, "p" the
// small preview, a later switch winning. The mode goes to standard error as
// "Framework mode: <screensaver|configuration|smallPreview|game>".
//
// The loader's steps (loadStep, one per update while loading):
//    0 the script procedure "preLoad"        13 animals
//    1 the strings ("defineStrings")         14 animal interaction choices
//    2 nothing                               15 island definitions
//    3 the asset database begins loading     16 progression
//    4 one asset list per frame until done   17 user manager
//    5 the sound and texture monoliths       18 the null engine and the layers
//    6 "/config/soundscapes.!"               19 the layers' render groups
//    7 "/config/music.!"                     20 the five page sets
//    8 the script procedure "loadGameData"   21 "/config/screens.!"
//    9 2D characters                         22 the current engine's init
//   10 plant visuals                         23 "/distributor.xml" and the link
//   11 accessory attachments                 24 the postcard check value "pck"
//   12 items
// and after the last, finishLoad: "postLoad", the loading screen once more,
// the running state, the frame statistics.

#include <cstdint>
#include <memory>

#include "bang/Array.h"
#include "container/Vector.h"
#include "framework/Framework.h"
#include "math/Point.h"
#include "video/SplashScreens.h"

namespace framework {
class GameEngine;
}
namespace GUI {
class PageSet;
}
namespace game {
class EventReplay;
}

class Marova2 : public Framework {
public:
    enum Mode : std::int32_t {
        MODE_SCREENSAVER = 0,
        MODE_CONFIGURATION = 1,
        MODE_SMALL_PREVIEW = 2,
        MODE_GAME = 3,
    };
    enum State : std::uint32_t {
        STATE_NOT_STARTED = 0,
        STATE_SPLASH = 1,
        STATE_LOADING = 2,
        STATE_RUNNING = 3,
    };
    // The debug display switches, by their script keys.
    enum DebugSwitch : unsigned {
        SHOW_TERRAIN,
        SHOW_WORLD_PATHS,
        SHOW_AREAS,
        SHOW_AI,
        SHOW_PET_AI,
        SHOW_GEOMETRY,
        SHOW_ITEM_BOUNDS,
        DEBUG_SWITCH_COUNT,
    };

    // The loader's steps; finishLoad runs in the update after the last one.
    static constexpr std::uint32_t LOAD_STEP_COUNT = 25;
    // The loader step that waits for the asset database.
    static constexpr std::uint32_t ASSET_LIST_STEP = 4;

    // The progress squares of the loading screen: square i at (x + i * stride,
    // y), in window coordinates.
    static constexpr float PROGRESS_X = 227.0f;
    static constexpr float PROGRESS_STRIDE = 23.0f;
    static constexpr float PROGRESS_Y = 133.0f;
    static constexpr float PROGRESS_WIDTH = 14.0f;
    static constexpr float PROGRESS_HEIGHT = 9.0f;

    // Installs the game's distributor (a previous one is deleted).
    Marova2();
    // Deletes the page sets, leaves the layers it joined and forgets the
    // minigame engine (the current engine belongs to the framework).
    ~Marova2() override;

    // The installed framework when it is the application object, else null.
    static Marova2* instance();

    // ---- Framework ----------------------------------------------------------------------
    // The screen saver takes every event: a key or button pressed or released
    // ends the program, and so does mouse travel of more than 100 pixels in all
    // (motion reported at the window's centre does not count). Otherwise F1 is
    // taken, opening the page "optionsTester" with Ctrl, Alt and Shift held, and
    // every other event goes to the framework.
    bool handleEvent(const framework::Event& event) override;
    void begin(const container::Vector<String>& arguments) override;
    void end() override;
    void update(float step) override;
    void render() override;
    // True (close) unless the game runs; while it runs, the page "quit" opens
    // instead, and without such a page the window closes.
    bool confirmQuit() override;
    // The text goes to the log when `show` is set; while loading, the loading
    // screen is drawn again.
    void logMessage(const String& text, bool show) override;
    // True unless this program is the installed screen saver.
    bool preventsScreenSaver() override;
    void activate(bool active) override;
    String applicationName() override;
    bool readsDatabasePathFromRegistry() override;
    // The progress squares: one per finished loader step.
    void drawLoadingOverlay(video::Canvas* canvas) override;

    // ---- run mode and state ------------------------------------------------------------
    void parseCommandLine(const container::Vector<String>& arguments);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    State state() const { return m_state; }
    // Nothing when the state is already `state`; loading frees the splash
    // pictures, running releases the loading screen.
    void setState(State state);
    // The main loop ends before its next frame.
    void quit() { requestQuit(); }

    // ---- the loader ------------------------------------------------------------------------
    // The top-level script libraries of the data folder into the framework's
    // script manager, in order: "/config/preludeScripts.!",
    // "korveldPreludeScripts.!", "scripts.!", "islandScripts.!",
    // "buttonScripts.!", "pageScripts.!", "pageElements.!". A library that does
    // not load is a failed assertion: the program reports it and ends.
    void loadScriptLibraries();
    // Runs step loadStepIndex() and moves on, except while the asset database
    // has lists left to load.
    void loadStep();
    void finishLoad();
    std::uint32_t loadStepIndex() const { return m_loadStep; }
    // The loader's frames, one step each, do not wait out the cap's 30 ms.
    bool framesWaitForCap() const override { return m_state != STATE_LOADING; }

    // ---- game engines ----------------------------------------------------------------------
    // Shuts the current engine down and deletes it, makes the engine of the name
    // (game/GameEngines.h; "null" and any name without a factory give a new null
    // engine) current and initialises it.
    void beginGame(Symbol name);
    // The current minigame engine; null while the null engine is current.
    framework::GameEngine* currentGameEngine() const { return m_gameEngine; }

    // ---- the screen saver ----------------------------------------------------------------
    // "Marova2.scr" becomes the user's screen saver.
    void installScreenSaver();
    bool isScreenSaverInstalled();

    // ---- addresses, pause, page sets, debug switches ----------------------------------------
    // "http://" is put in front of an address that starts with neither
    // "http://" nor "https://".
    void setLinkURL(const String& address);
    const String& linkURL() const { return m_linkURL; }
    // Opened in the browser when the program ends (nothing when empty).
    void setExitURL(const String& address) { m_exitURL = address; }
    const String& exitURL() const { return m_exitURL; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }

    const container::Vector<GUI::PageSet*>& pageSets() const { return m_pageSets; }
    GUI::PageSet* backgroundPages() const { return m_backgroundPages; }
    // Closes every page of the background page set.
    void resetBackgroundPages();
    // The background pages' names sorted by their text, as executable symbols.
    bang::Array backgroundPageNames() const;

    // For each of the seven keys the dictionary holds: its switch becomes false
    // for the symbol false, true for any other value. writeDebugOptions inserts
    // all seven as truth values.
    static void readDebugOptions(const bang::Dictionary& options);
    static void writeDebugOptions(bang::Dictionary& options);
    static bool debugSwitch(DebugSwitch which);
    static void setDebugSwitch(DebugSwitch which, bool on);

    // Black at half opacity over the window, the setting "pauseTitle" above the
    // middle in "fontVeryBig" and "pauseText" below it in "fontBig".
    void drawPauseOverlay(video::Canvas& canvas);

private:
    // Runs the global procedure in the framework's script manager to its end;
    // an undefined one is reported there.
    void runProcedure(const char16_t* name);
    // Loader step 18: a new null engine, the application as an event handler of
    // "backgroundInput", the framework's render group in "foreground", the
    // frame-rate meter in "cursor".
    void installEngineAndLayers();
    // Loader step 20.
    void loadPageSets();
    void updateRunning(float step);
    void updateCursor();
    // The data folder.
    String dataPath() const;

    Mode m_mode = MODE_GAME;
    State m_state = STATE_NOT_STARTED;
    container::Vector<GUI::PageSet*> m_pageSets;
    GUI::PageSet* m_backgroundPages = nullptr;
    framework::GameEngine* m_gameEngine = nullptr;
    bool m_paused = false;
    String m_exitURL;
    String m_linkURL;
    std::uint32_t m_loadStep = 0;
    math::Point m_screensaverTravel;
    SplashScreens m_splashScreens;
    // The mouse events a test plays into the game (MAROVA2_EVENT_REPLAY).
    std::unique_ptr<game::EventReplay> m_replay;
};
