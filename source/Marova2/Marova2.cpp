/*
 * Runs the game's application object through its whole life. begin picks the run mode from the
 * arguments, opens the window, starts audio and loads the top-level script libraries. After that,
 * update drives a state machine from the splash pictures, through a loader that does one step per
 * frame, to the running game, and render draws whichever state is current. m_loadStep both chooses
 * the next loader step and counts the progress squares; steps 9 to 17 come from a table and the
 * rest from a switch. A request for an engine switch made during a call into an engine waits until
 * that call ends, and the debug switches live in one file-level array that the static accessors
 * share.
 */
#include "Marova2/Marova2.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "animal/AccessoryAttachment.h"
#include "animal/AnimalDatabase.h"
#include "audio/Library.h"
#include "audio/Music.h"
#include "audio/Player.h"
#include "audio/Soundscape.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "bindings/BuildInfo.h"
#include "distributor/InstallToken.h"
#include "game/Postcard.h"
#include "distributor/MarovaDistributor.h"
#include "error/XAssert.h"
#include "framework/BetaLog.h"
#include "framework/GameEngine.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "framework/NullEngine.h"
#include "framework/Shell.h"
#include "framework/VideoServices.h"
#include "game/EventReplay.h"
#include "game/GameBuiltins.h"
#include "game/GameEngines.h"
#include "metagame/Progression.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/PageSet.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Log.h"
#include "plant/PlantVisuals.h"
#include "sceneItems/Character2D.h"
#include "screen/ScreenManager.h"
#include "text/FormattedText.h"
#include "text/TextBox.h"
#include "texture/TextureManager.h"
#include "user/UserManager.h"
#include "video/Canvas.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/RenderGroup.h"
#include "video/RenderState.h"
#include "windows/MessageBox.h"
#include "windows/Programs.h"
#include "windows/ScreenSaver.h"

namespace {

// The file name the program has as the user's screen saver.
const char16_t* const SCREEN_SAVER_FILE = u"Marova2.scr";

// The link of the product's web page until the distributor names another.
const char16_t* const DEFAULT_LINK = u"http://www.marova2.com/";

// Each top-level script library, in load order, with the expression the
// report of a failed load names.
struct ScriptLibrary {
    // Appended to the data folder, so the library is read from inside it.
    const char16_t* path;
    // Text only: it is never run, just named in the failure report so that the report shows which
    // of the seven libraries failed.
    const char16_t* expression;
};
const ScriptLibrary SCRIPT_LIBRARIES[] = {
    {u"/config/preludeScripts.!",
     u"scriptManager().loadScriptLibrary( db().path() + _T( \"/config/preludeScripts.!\" ) )"},
    {u"/config/korveldPreludeScripts.!",
     u"scriptManager().loadScriptLibrary( db().path() + _T( \"/config/korveldPreludeScripts.!\" ) )"},
    {u"/config/scripts.!", u"scriptManager().loadScriptLibrary( db().path() + _T( \"/config/scripts.!\" ) )"},
    {u"/config/islandScripts.!",
     u"scriptManager().loadScriptLibrary( db().path() + _T( \"/config/islandScripts.!\" ) )"},
    {u"/config/buttonScripts.!",
     u"scriptManager().loadScriptLibrary( db().path() + _T( \"/config/buttonScripts.!\" ) )"},
    {u"/config/pageScripts.!",
     u"scriptManager().loadScriptLibrary( db().path() + _T( \"/config/pageScripts.!\" ) )"},
    {u"/config/pageElements.!",
     u"scriptManager().loadScriptLibrary( db().path() + _T( \"/config/pageElements.!\" ) )"},
};

// The page sets of the loader, in load order; the background set comes last.
const char16_t* const PAGE_SET_FILES[] = {u"/config/pages.!", u"/config/cutScenePages.!", u"/config/photoPages.!",
                                          u"/config/testerPages.!"};
// Loaded after the four other sets but kept apart in m_backgroundPages, so resetBackgroundPages
// and backgroundPageNames see only this set.
const char16_t* const BACKGROUND_PAGES_FILE = u"/config/backgroundPages.!";

// The splash pictures, in show order.
const char16_t* const SPLASH_PICTURES[] = {u"load/splashDistributor", u"load/splashKX", u"load/splashNUV"};

// Loader steps 9 to 17: one family of definitions each, then its log line.
struct DefinitionStep {
    // Returns nothing, so loadStep cannot see a failure: it always logs the line and moves on
    // after the call.
    void (*define)();
    const char16_t* loaded;
};
// Table entry k runs at loader step FIRST_DEFINITION_STEP + k. For example, step 12 gives entry 3,
// the items; the nine entries cover steps 9 to 17, so the switch in loadStep has no cases for
// them.
constexpr std::uint32_t FIRST_DEFINITION_STEP = 9;
const DefinitionStep DEFINITION_STEPS[] = {
    {[] { video::Character2D::defineCharacter2Ds(); }, u"Loaded character2Ds"},
    {[] {
         // db() may be null; the null database is then passed on and the file is looked for under
         // ".", as "./config/plantVisuals.!".
         KorveldDatabase* database = db();
         plant::PlantVisuals::instance().define(database, (database ? database->path() : String(u".")) +
                                                              u"/config/plantVisuals.!");
     },
     u"Loaded plant visuals"},
    {animal::defineAccessoryAttachments, u"Loaded accessory attachments"},
    {[] { item::ItemDatabase::instance().defineItems(); }, u"Loaded items"},
    {[] { animal::AnimalDatabase::instance().defineAnimals(); }, u"Loaded animals"},
    {[] { animal::AnimalDatabase::instance().defineAnimalInteractionChoices(); }, u"Loaded AI choices"},
    {[] { island::Islands::instance().defineIslands(); }, u"Loaded island definitions"},
    {[] { metagame::Progression::instance()->define(); }, u"Loaded progression"},
    {[] { user::UserManager::instance().load(); }, u"Loaded user manager"},
};

// Order must match the DebugSwitch enum, since index i is both the switch and its script key.
const char16_t* const DEBUG_SWITCH_KEYS[Marova2::DEBUG_SWITCH_COUNT] = {
    u"showTerrain", u"showWorldPaths", u"showAreas", u"showAI", u"showPetAI", u"showGeometry", u"showItemBounds"};
// Program-wide rather than per object, because the accessors are static; every switch starts
// false.
bool s_debugSwitches[Marova2::DEBUG_SWITCH_COUNT] = {};

// The default case covers MODE_GAME and any value outside the enum.
const char16_t* modeName(Marova2::Mode mode) {
    switch (mode) {
    case Marova2::MODE_SCREENSAVER: return u"screensaver";
    case Marova2::MODE_CONFIGURATION: return u"configuration";
    case Marova2::MODE_SMALL_PREVIEW: return u"smallPreview";
    default: return u"game";
    }
}

// The layer of exactly that name; without one, one report and null.
video::Layer* namedLayer(const char16_t* name) {
    // Built once and used both for the lookup and for the name check.
    const Symbol symbol(name);
    video::Layer* layer = video::LayerManager::instance().layer(symbol);
    // A returned layer counts only when its name equals the one asked for; anything else takes the
    // report path.
    if (layer && layer->name() == symbol) return layer;
    logReport(String(u"Marova2: there is no layer \"") + name +
              u"\" (the layers come from the settings that \"preLoad\" gives); what it would hold is left out");
    return nullptr;
}

}  // namespace

// ---- construction ----------------------------------------------------------------------

Marova2::Marova2() { distributor::Distributor::setInstance(new distributor::MarovaDistributor()); }

// Undoes what the loader attached and frees the page sets; the distributor from the constructor is
// destroyed last.
Marova2::~Marova2() {
    // Touches the layers only while the layer manager still exists.
    if (video::LayerManager::exists()) {
        video::LayerManager& layers = video::LayerManager::instance();
        for (unsigned i = 0; i < layers.layerCount(); ++i) {
            video::Layer* layer = layers.layerAt(i);
            // removeEventHandler is repeated until it returns false, so every registration of this
            // object goes, not just one.
            while (layer->removeEventHandler(this)) {
            }
            // The render group is taken out of every layer, not only "foreground" where step 18
            // put it.
            if (renderGroup()) layer->removeRenderable(renderGroup());
        }
    }
    for (GUI::PageSet* set : m_pageSets) delete set;
    m_pageSets.clear();
    delete m_backgroundPages;
    distributor::Distributor::destroyInstance();
}

// The cast yields null when the installed framework is of another type or when none is installed.
Marova2* Marova2::instance() { return dynamic_cast<Marova2*>(Framework::instance()); }

String Marova2::applicationName() { return String(u"Marova2"); }

bool Marova2::readsDatabasePathFromRegistry() { return true; }

// Uses the default database, not db(); with none, paths come out as "./config/...".
String Marova2::dataPath() const {
    Database* database = Database::defaultDatabase();
    return database ? database->path() : String(u".");
}

// ---- run mode and start-up -------------------------------------------------------------

void Marova2::parseCommandLine(const container::Vector<String>& arguments) {
    // Reset on every call, so a second parse does not inherit the previous mode.
    m_mode = MODE_GAME;
    for (unsigned i = 0; i < arguments.size(); ++i) {
        // A substring match, so a full path that ends in the screen saver's file name counts too.
        if (arguments.getRef(i)->indexOf(SCREEN_SAVER_FILE) >= 0) {
            m_mode = MODE_SCREENSAVER;
            break;
        }
    }
    if (m_mode == MODE_SCREENSAVER) {
        for (unsigned i = 0; i < arguments.size(); ++i) {
            const String& argument = *arguments.getRef(i);
            // Shorter arguments and those without a switch sign are skipped. "/c" and "-C" both
            // give configuration; for "/s /p" the later "/p" wins, giving the small preview.
            if (argument.numChars() < 2 || (argument.charAt(0) != u'-' && argument.charAt(0) != u'/')) continue;
            const char16_t letter = argument.charAt(1);
            if (letter == u's' || letter == u'S') m_mode = MODE_SCREENSAVER;
            if (letter == u'c' || letter == u'C') m_mode = MODE_CONFIGURATION;
            if (letter == u'p' || letter == u'P') m_mode = MODE_SMALL_PREVIEW;
        }
    }
    // The mode goes to the beta log as a symbol token and to standard error; the flush makes the
    // line appear before any later output.
    BetaLog::instance()->addEvent(Symbol(u"Framework mode"), bang::Token(Symbol(modeName(m_mode))));
    std::fprintf(stderr, "Framework mode: %s\n", String(modeName(m_mode)).toUtf8().c_str());
    std::fflush(stderr);
}

void Marova2::begin(const container::Vector<String>& arguments) {
    logReport(u"Marova2::begin()");
    build::setTesterInfo();
    parseCommandLine(arguments);
    // The beta log records only in game mode; both screen-saver modes and the preview turn it off.
    if (m_mode != MODE_GAME) BetaLog::instance()->setEnabled(false);

    // Configuration and preview end here without opening a window; only game and screen saver go
    // on.
    if (m_mode == MODE_CONFIGURATION) {
        windows::messageBox(u"This screen saver has no options you can set.", u"Marova2 Screen Saver Settings");
        quit();
        return;
    }
    if (m_mode == MODE_SMALL_PREVIEW) {
        quit();
        return;
    }

    distributor::Distributor* settings = distributor::Distributor::instance();
    // The screen saver is always full screen, and so is the game when there is no distributor;
    // otherwise the distributor's setting decides.
    const bool fullScreen = m_mode == MODE_SCREENSAVER || !settings || settings->isFullScreen();
    // A window that cannot be opened has been reported and ends the program.
    if (!framework::Shell::exists() ||
        !framework::Shell::instance()->openWindow(Size2D(800, 600), 0, fullScreen, true, false,
                                                  dataPath() + u"/Marova2.ico", String(u"Marova 2")))
        return;

    audio::Player::instance()->initialize();
    // Audio goes into screen-saver mode only after the player is initialised.
    if (m_mode == MODE_SCREENSAVER) audio::setScreensaverMode(true);
    logReport(u"Initialized system");

    // The builtins are registered before loadScriptLibraries runs, so they already exist while the
    // libraries load.
    game::registerGameBuiltins(scriptManager().system(), false);
    loadScriptLibraries();
    logReport(u"Loaded top-level builtins, scripts");

    container::Vector<String> splashes;
    for (const char16_t* name : SPLASH_PICTURES) splashes.put(String(name));
    // The pictures are handed over in SPLASH_PICTURES order, which is the order they are shown in.
    m_splashScreens.load(splashes);
    showLoadingScreen();
    // May be null; update plays it only in the running state.
    m_replay = game::EventReplay::fromEnvironment();

    logReport(u"finished Marova2::begin()");
    // m_state starts as STATE_NOT_STARTED, so this call always takes effect.
    setState(STATE_SPLASH);
}

void Marova2::loadScriptLibraries() {
    for (const ScriptLibrary& library : SCRIPT_LIBRARIES) {
        // A false result is reported under the name "Marova2::begin", because begin is the only
        // caller here; the loop then goes on to the next entry.
        if (!scriptManager().loadScriptLibrary(dataPath() + library.path))
            error::reportFailedAssertion(library.expression, u"" __FILE__, __LINE__, "Marova2::begin", nullptr);
    }
}

void Marova2::setState(State state) {
    // The early return means a repeated state neither clears the splash pictures again nor
    // releases the loading screen twice.
    if (m_state == state) return;
    m_state = state;
    if (state == STATE_LOADING) {
        m_splashScreens.clear();
        // The mark from which start-up is measured: what follows is the loader.
        logReport(u"Splash finished: the loader starts");
    }
    if (state == STATE_RUNNING) releaseLoadingScreen();
}

// ---- the frame -------------------------------------------------------------------------

void Marova2::update(float step) {
    // The framework's own update runs before the replay, the events and the state's work.
    Framework::update(step);
    if (m_state == STATE_RUNNING && m_replay) m_replay->update(step);

    // Each queued event goes down the layers until a handler takes it; a
    // handler may queue further events, which are offered in the same pass.
    framework::Input* input = framework::Input::instance();
    // The size is read again on every pass, which is how events queued by handlers are reached
    // before clearEvents empties the queue.
    for (unsigned i = 0; i < input->events().size(); ++i)
        video::LayerManager::instance().handleEvent(*input->events().get(i));
    input->clearEvents();

    switch (m_state) {
    case STATE_SPLASH:
        m_splashScreens.update(step);
        // The switch to loading happens in the frame in which the splash pictures end; the first
        // loader step waits for the next update.
        if (m_splashScreens.isFinished()) setState(STATE_LOADING);
        break;
    // Exactly one loader step per frame while loading.
    case STATE_LOADING: loadStep(); break;
    case STATE_RUNNING: updateRunning(step); break;
    default: break;
    }
}

void Marova2::updateRunning(float step) {
    // Textures are updated only when there is an asset database.
    if (KorveldDatabase* assets = db()) assets->textureManager()->update(step);
    audio::Player::instance()->update(step);
    GUI::PageManager::instance()->update(step);
    screen::ScreenManager::instance()->update(step);
    updateCursor();
    scriptManager().update(20, step);
    // While paused the layers stand still, and the current engine is only forwarded to its level.
    if (m_paused) {
        if (framework::GameEngine* engine = framework::currentGameEngine()) engine->forwardToLevel(step);
    } else {
        video::LayerManager::instance().update(step);
    }
    // The user manager is updated only in game mode, not as the screen saver.
    if (m_mode == MODE_GAME) user::UserManager::instance().update(step);
}

void Marova2::updateCursor() {
    // Hidden unless a game-mode condition shows it, so the screen saver never shows the cursor.
    bool shown = false;
    if (m_mode == MODE_GAME) {
        const float windowHeight = static_cast<float>(framework::videoServices().windowSize().h);
        framework::GameEngine* engine = framework::currentGameEngine();
        // The cursor also shows once its y passes the window height: in a 600-high window, y = 601
        // shows it and y = 600 does not.
        shown = GUI::PageManager::instance()->isModalPageOpen() ||
                framework::Input::instance()->cursorPosition().y > windowHeight || m_paused ||
                (engine && engine->showsCursor());
    }
    if (framework::Shell::exists()) framework::Shell::instance()->showCursor(shown);
}

void Marova2::render() {
    switch (m_state) {
    case STATE_SPLASH:
        if (video::Canvas* canvas = video::Canvas::instance()) m_splashScreens.render(*canvas);
        break;
    // The same call logMessage makes, so the loading screen looks the same in both places.
    case STATE_LOADING: drawLoadingScreen(0.0f, 0.0f); break;
    case STATE_RUNNING:
        drawFrame([this](video::Canvas* canvas) {
            // The pause overlay covers the frame only while the window is inactive, and never when
            // the canvas is null.
            if (canvas && !framework::videoServices().isWindowActive()) drawPauseOverlay(*canvas);
        });
        break;
    default: break;
    }
}

void Marova2::drawPauseOverlay(video::Canvas& canvas) {
    const Size2D size = framework::videoServices().windowSize();
    const float width = static_cast<float>(size.w);
    const float height = static_cast<float>(size.h);
    // The blend mode lets the half-transparent black darken the frame under it instead of
    // replacing it.
    canvas.fillRectangle(0.0f, 0.0f, width, height, Color(0.0f, 0.0f, 0.0f, 0.5f), video::RenderState::BLEND_NORMAL);

    text::FormattedText title(db(), Symbol(u"fontVeryBig"));
    title.setText(settingString(Symbol(u"pauseTitle"), u"Marova2::drawPauseOverlay"));
    title.setPosition(math::Vector2D(width * 0.5f, height * 0.5f + 40.0f));
    title.render(canvas);

    text::TextBox box;
    box.textStyle().setFont(db(), Symbol(u"fontBig"));
    box.textStyle().setAlignment(math::Vector2D(0.5f, 0.5f));
    box.setMaxWidth(700.0f);
    box.setText(settingString(Symbol(u"pauseText"), u"Marova2::drawPauseOverlay"));
    canvas.pushMatrix();
    // The text box sits at a fixed y of 300 whatever the window height. In 800 by 600 the title is
    // at (400, 340) and the box at (400, 300).
    canvas.translateXY(width * 0.5f, 300.0f);
    box.render(canvas);
    canvas.popMatrix();
}

bool Marova2::handleEvent(const framework::Event& event) {
    using framework::Event;
    if (m_mode == MODE_SCREENSAVER) {
        switch (event.kind()) {
        case Event::MOUSE_BUTTON_DOWN:
        case Event::MOUSE_BUTTON_UP:
        case Event::KEY_DOWN:
        case Event::KEY_UP: quit(); break;
        case Event::MOUSE_MOTION: {
            const Size2D size = framework::videoServices().windowSize();
            // Integer halves: 800 by 600 gives (400, 300), and a width of 801 also gives 400.
            const math::Vector2D centre(static_cast<float>(size.w / 2), static_cast<float>(size.h / 2));
            if (event.position() == centre) break;
            const math::Vector2D delta = event.delta();
            // Each delta is cut to whole pixels before it is added, so the travel adds up over
            // many events.
            m_screensaverTravel += math::Point(static_cast<std::int32_t>(delta.x), static_cast<std::int32_t>(delta.y));
            const std::int64_t x = m_screensaverTravel.x;
            const std::int64_t y = m_screensaverTravel.y;
            // The squares are taken in 64 bits so large travel cannot overflow. Travel (60, 80)
            // gives 3600 + 6400 = 10000 and does not quit; (61, 80) gives 10121 and quits.
            if (x * x + y * y > 10000) quit();
            break;
        }
        default: break;
        }
        // Every event is consumed in screen-saver mode, so none reaches Framework::handleEvent.
        return true;
    }
    if (event.kind() == Event::KEY_DOWN && event.key() == framework::KEY_F1) {
        constexpr std::int32_t SHIFT = framework::MODIFIER_LEFT_SHIFT | framework::MODIFIER_RIGHT_SHIFT;
        constexpr std::int32_t CTRL = framework::MODIFIER_LEFT_CTRL | framework::MODIFIER_RIGHT_CTRL;
        constexpr std::int32_t ALT = framework::MODIFIER_LEFT_ALT | framework::MODIFIER_RIGHT_ALT;
        if (event.hasModifiers(CTRL) && event.hasModifiers(ALT) && event.hasModifiers(SHIFT)) {
            // A data folder without the page says so (once) instead of doing nothing.
            if (GUI::Page* page = GUI::PageManager::instance()->requiredPage(Symbol(u"optionsTester"), u"Marova2::handleEvent"))
                page->open();
        }
        // F1 is consumed whether or not the modifiers are held.
        return true;
    }
    return Framework::handleEvent(event);
}

bool Marova2::confirmQuit() {
    // Before the game runs, during splash or loading, closing is always allowed.
    if (m_state != STATE_RUNNING) return true;
    GUI::Page* page = GUI::PageManager::instance()->requiredPage(Symbol(u"quit"), u"Marova2::confirmQuit");
    if (!page) return true;
    page->open();
    return false;
}

void Marova2::logMessage(const String& text, bool show) {
    if (show) logReport(text);
    // Redrawn only while loading; in other states the text just goes to the log, and only when
    // show is set.
    if (m_state == STATE_LOADING) drawLoadingScreen(0.0f, 0.0f);
}

bool Marova2::preventsScreenSaver() { return !isScreenSaverInstalled(); }

// Deliberately does nothing: activation is not passed on.
void Marova2::activate(bool) {}

// ---- the loader --------------------------------------------------------------------------

void Marova2::runProcedure(const char16_t* name) { scriptManager().runProcedure(Symbol(name)); }

void Marova2::loadStep() {
    // The first test keeps the unsigned subtraction from wrapping below step 9.
    if (m_loadStep >= FIRST_DEFINITION_STEP && m_loadStep - FIRST_DEFINITION_STEP < std::size(DEFINITION_STEPS)) {
        const DefinitionStep& step = DEFINITION_STEPS[m_loadStep - FIRST_DEFINITION_STEP];
        step.define();
        logReport(step.loaded);
        ++m_loadStep;
        // Returns so that the increment below does not move the step on a second time.
        return;
    }
    KorveldDatabase* assets = db();
    const String data = dataPath();
    switch (m_loadStep) {
    case 0: runProcedure(u"preLoad"); break;
    case 1: defineStrings(); break;
    // Does no work, but it still counts as a step and gets a progress square.
    case 2: break;
    case 3:
        if (assets) assets->beginLoad();
        break;
    case ASSET_LIST_STEP:
        if (assets && !assets->isLoaded()) {
            assets->loadStep(KorveldDatabase::ALL_LISTS);
            // Returns before the increment, so step 4 repeats with one more list per frame until
            // the database reports it is loaded.
            if (!assets->isLoaded()) return;   // again in the next frame
        }
        break;
    case 5:
        if (assets) {
            assets->soundLibrary()->loadMonolith(data + u"/mediaShip/sounds.dat");
            assets->textureManager()->loadMonolith(data + TextureManager::MONOLITH_FILE);
        }
        logReport(u"Loaded audio and texture monoliths.");
        break;
    case 6: audio::SoundscapeManager::instance()->load(data + u"/config/soundscapes.!"); break;
    case 7: audio::MusicManager::instance()->load(data + u"/config/music.!"); break;
    case 8: runProcedure(u"loadGameData"); break;
    case 18: installEngineAndLayers(); break;
    case 19:
        video::LayerManager::instance().createRenderGroups();
        logReport(u"Created layer render groups");
        break;
    case 20: loadPageSets(); break;
    case 21: screen::ScreenManager::instance()->loadScreens(data + u"/config/screens.!"); break;
    case 22:
        if (framework::GameEngine* engine = framework::currentGameEngine()) engine->engineInit();
        break;
    case 23: {
        distributor::MarovaDistributor* settings = distributor::MarovaDistributor::instance();
        if (settings) settings->readSettings();
        setLinkURL(settings ? settings->downloadURL() : String());
        break;
    }
    case 24:
        distributor::storeInstallToken();
        game::removeOldPostcardPictures();
        break;
    // Step 25 and any later one finish the load; the state then becomes running, so update stops
    // calling loadStep.
    default: finishLoad(); break;
    }
    ++m_loadStep;
}

void Marova2::installEngineAndLayers() {
    // The current engine is replaced by a null engine, so m_gameEngine, which holds only real
    // minigame engines, becomes null.
    framework::deleteCurrentGameEngine();
    framework::setCurrentGameEngine(new framework::NullEngine());
    m_gameEngine = nullptr;
    // Each missing layer is reported by namedLayer, and only its own piece is skipped.
    if (video::Layer* layer = namedLayer(u"backgroundInput")) layer->addEventHandler(this);
    if (video::Layer* layer = namedLayer(u"foreground"))
        if (renderGroup()) layer->addRenderable(renderGroup());
    if (video::Layer* layer = namedLayer(u"cursor"))
        if (video::Renderable* meter = framework::videoServices().frameRateMeter()) layer->addRenderable(meter);
}

void Marova2::loadPageSets() {
    const String data = dataPath();
    // All four sets are created before any of them loads; the background set follows last.
    for (const char16_t* file : PAGE_SET_FILES) m_pageSets.put(new GUI::PageSet(data + file));
    // Any earlier background set is deleted before it is replaced.
    delete m_backgroundPages;
    m_backgroundPages = new GUI::PageSet(data + BACKGROUND_PAGES_FILE);
    for (GUI::PageSet* set : m_pageSets) {
        set->load();
        logReport(String(u"Loaded pages: ") + set->path());
    }
    m_backgroundPages->load();
    logReport(String(u"Loaded pages: ") + m_backgroundPages->path());
}

void Marova2::finishLoad() {
    BetaLog::instance()->addEvent(
        Symbol(u"User session"),
        bang::Token(static_cast<float>(user::UserManager::instance().sessionCount())));
    runProcedure(u"postLoad");
    // Runs while the state is still loading, so the loading screen is drawn once more before
    // setState switches to running.
    logMessage(String(u"Finished load"), false);
    setState(STATE_RUNNING);
    setFrameStatisticsOn(true);
}

void Marova2::drawLoadingOverlay(video::Canvas* canvas) {
    if (!canvas) return;
    // Made from its bytes, so that they come back exactly when the colour is packed.
    const Color color(ColorUB(93, 216, 230, 255));
    // One square per finished step. At step 3, three squares are drawn, the last at x = 227 + 2 ×
    // 23 = 273; at step 25 the last is at 227 + 24 × 23 = 779.
    for (std::uint32_t i = 0; i < m_loadStep; ++i)
        canvas->fillRectangle(PROGRESS_X + PROGRESS_STRIDE * static_cast<float>(i), PROGRESS_Y, PROGRESS_WIDTH,
                              PROGRESS_HEIGHT, color, video::RenderState::BLEND_NORMAL);
}

// ---- shut-down ------------------------------------------------------------------------------

void Marova2::end() {
    printFrameHistogram();
    if (m_mode == MODE_GAME || m_mode == MODE_SCREENSAVER) {
        user::UserManager& users = user::UserManager::instance();
        // A session is counted in game mode only, users are saved only if loading finished, and
        // the window's full-screen state is stored only for a running game.
        if (m_mode == MODE_GAME) users.countSession();
        if (m_state == STATE_RUNNING) users.save();
        if (m_mode == MODE_GAME && m_state == STATE_RUNNING)
            if (distributor::Distributor* settings = distributor::Distributor::instance())
                settings->setFullScreen(framework::videoServices().isFullScreen());
    }
    Framework::end();
    // The exit address opens after Framework::end, once the framework has shut down.
    if (m_exitURL.numChars() > 0) windows::openWithShell(m_exitURL);
}

// ---- game engines ---------------------------------------------------------------------------

void Marova2::beginGame(Symbol name) {
    // Asked for by a script the engine runs (or anything else inside a call
    // into it): the engine is deleted once that call is over.
    if (framework::isGameEngineInCall()) {
        // Captures the name by value and looks the application up again when it runs, so the
        // deferred switch does not hold a pointer to this object.
        framework::whenGameEngineIdle([name] {
            if (Marova2* application = instance()) application->beginGame(name);
        });
        return;
    }
    // A switch that the old engine's shut-down or the new one's start asks
    // for follows this one.
    const framework::GameEngineCall call;
    // Cleared before the old engine shuts down, so m_gameEngine never refers to a deleted engine.
    m_gameEngine = nullptr;
    if (framework::GameEngine* current = framework::currentGameEngine()) {
        current->engineShutdown();
        framework::deleteCurrentGameEngine();
    }
    // The null name skips both the beta-log event and the factory.
    const bool null = name == framework::nullEngineName();
    if (!null) BetaLog::instance()->addEvent(Symbol(u"Begin game"), bang::Token(name));
    // A name with no factory gives null here, and a null engine is installed in its place.
    framework::GameEngine* engine = null ? nullptr : game::makeGameEngine(name);
    if (engine) {
        m_gameEngine = engine;
        framework::setCurrentGameEngine(engine);
    } else {
        framework::setCurrentGameEngine(new framework::NullEngine());
    }
    // Something is always current by this point, so the engine is initialised without a null
    // check.
    framework::currentGameEngine()->engineInit();
}

// ---- the screen saver, addresses, page sets ------------------------------------------------------

void Marova2::installScreenSaver() { windows::setScreenSaver(String(SCREEN_SAVER_FILE)); }

// Checks by the same file name that installScreenSaver sets.
bool Marova2::isScreenSaverInstalled() { return windows::isScreenSaverSet(String(SCREEN_SAVER_FILE)); }

void Marova2::setLinkURL(const String& address) {
    if (address.startsWith(u"http://") || address.startsWith(u"https://"))
        m_linkURL = address;
    else
        m_linkURL = String(u"http://") + address;
}

void Marova2::resetBackgroundPages() {
    // Does nothing before loader step 20 has created the background set.
    if (m_backgroundPages) m_backgroundPages->reset();
}

bang::Array Marova2::backgroundPageNames() const {
    container::Vector<Symbol> names;
    if (m_backgroundPages) {
        const bang::Array& tokens = m_backgroundPages->names();
        for (unsigned i = 0; i < tokens.size(); ++i)
            if (tokens.get(i).type() == bang::TYPE_SYMBOL) names.put(tokens.get(i).symbol());
    }
    // Sorted before the array is built, so the result comes out in the order the header describes.
    bang::sortSymbols(names);
    bang::Array result;
    for (unsigned i = 0; i < names.size(); ++i) result.append(bang::Token(names.get(i), true));
    return result;
}

// ---- debug switches -----------------------------------------------------------------------------

void Marova2::readDebugOptions(const bang::Dictionary& options) {
    // A key absent from the dictionary leaves its switch as it was.
    for (unsigned i = 0; i < DEBUG_SWITCH_COUNT; ++i)
        if (const bang::Token* value = options.lookup(Symbol(DEBUG_SWITCH_KEYS[i]))) s_debugSwitches[i] = value->asBool();
}

void Marova2::writeDebugOptions(bang::Dictionary& options) {
    // insert is called for all seven keys, so the dictionary ends up with every switch.
    for (unsigned i = 0; i < DEBUG_SWITCH_COUNT; ++i)
        options.insert(Symbol(DEBUG_SWITCH_KEYS[i]), bang::Token::fromBool(s_debugSwitches[i]));
}

// An index outside the enum reads as false instead of indexing past the array.
bool Marova2::debugSwitch(DebugSwitch which) { return which < DEBUG_SWITCH_COUNT && s_debugSwitches[which]; }

void Marova2::setDebugSwitch(DebugSwitch which, bool on) {
    // An out-of-range index is ignored.
    if (which < DEBUG_SWITCH_COUNT) s_debugSwitches[which] = on;
}
