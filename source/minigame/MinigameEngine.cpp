/*
 * Runs a minigame around its level: engineInit loads scripts, pages and definitions; begin runs
 * the player's level file; beginLevel makes the level and opens its intro; update advances it and
 * moves the state from intro to play, then to complete or failed; openLevelPage shows the result.
 * Every call into the level or a level file happens inside a Dispatch, which raises
 * m_dispatchDepth. While the depth is above zero, begin, beginLevel and end only record themselves
 * in the one-slot m_deferred. When the outermost Dispatch closes, runDeferred carries the request
 * out. While a level file runs, m_loadingLevelFile makes those three refuse outright.
 */
#include "minigame/MinigameEngine.h"

#include <cstdio>
#include <vector>

#include "Marova2/Marova2.h"
#include "audio/Music.h"
#include "audio/Soundscape.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "error/XAssert.h"
#include "framework/BetaLog.h"
#include "framework/Framework.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Size.h"
#include "minigame/Definitions.h"
#include "minigame/GameData.h"
#include "minigame/MinigameLevel.h"
#include "minigame/Object.h"
#include "minigame/OptionTable.h"
#include "minigame/Tutorial.h"
#include "misc/Log.h"
#include "sceneItems/Character2D.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Camera.h"

namespace minigame {

namespace {

// World units per pixel of the engine's 2D view: 32 pixels a unit.
constexpr float MINIGAME_PIXELS_PER_UNIT = 32.0f;

// The reader name that string hands to bang::lookup.
const char16_t* const MINIGAME_ENGINE_READER = u"minigame::MinigameEngine";

// A null text and an empty text both count as blank, so music, soundscapes, pages and characters
// treat a missing name and "" alike.
bool isBlankName(Symbol name) { return !name.text() || !*name.text(); }

// The key under which a level names its intro page; the function-local static builds the symbol
// once, on first use.
Symbol introKey() {
    static const Symbol name(u"intro");
    return name;
}

// Callers read a null answer as "no player" and fall back: level 0, no challenge, no entry.
user::Profile* minigamePlayer() { return user::UserManager::currentProfile(); }

// Checks exists before instance, so this answers false before the page manager is up instead of
// reaching a missing instance.
bool minigameModalPageOpen() { return GUI::PageManager::exists() && GUI::PageManager::instance()->isModalPageOpen(); }

// The page of the name opens; a name the pages lack is reported by the look-up.
void openMinigamePage(Symbol name) {
    // A blank name opens nothing and asks the pages nothing.
    if (isBlankName(name)) return;
    // A name the pages lack yields a null page, and nothing opens.
    if (GUI::Page* page = GUI::findPage(name)) page->open();
}

}  // namespace

// While the engine calls into its level, or runs a level file, a script may
// ask for the level to begin again or end (which deletes the level under the
// call): such requests wait until the outermost call is over. A switch to
// another engine (which deletes this one) waits longer, until the engine's
// outermost call is over: every operation that reaches the level or the
// scripts holds a framework::GameEngineCall for its whole length.
class MinigameEngine::Dispatch {
public:
    // Every Dispatch raises the depth for its lifetime. Nested ones, such as openLevelPage's
    // inside advanceLevel's, take it from 1 to 2 and back.
    explicit Dispatch(MinigameEngine& engine) : m_engine(engine) { ++m_engine.m_dispatchDepth; }
    ~Dispatch() {
        // Only the Dispatch that brings the depth back to 0 runs the deferred request, so a level
        // is never replaced or deleted while an outer call is still inside it.
        if (--m_engine.m_dispatchDepth == 0) m_engine.runDeferred();
    }
    // Not copyable: a copy would lower the depth twice for one raise.
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

private:
    // Members are destroyed after the destructor's body, so runDeferred runs while this call is
    // still held.
    const framework::GameEngineCall m_call;
    MinigameEngine& m_engine;
};

MinigameEngine::MinigameEngine(Symbol name) : framework::GameEngine(name) {}

// Frees what the engine owns: the tutorial (made with a reference to this engine) and the
// definitions in both tables.
MinigameEngine::~MinigameEngine() {
    deleteTutorial();
    clearCharacter2Ds();
    clearObjectDefinitions();
}

// The folder is appended as given, so it needs its own leading separator. For example, a database
// path "/data" with "/Cascade/config" gives "/data/Cascade/config". Without a default database the
// result is "./Cascade/config".
String MinigameEngine::dataFolder(const char16_t* folder) {
    const Database* database = Database::defaultDatabase();
    return (database ? database->path() : String(u".")) + folder;
}

// ---- the frame --------------------------------------------------------------------------------------

bool MinigameEngine::isAdvancing() {
    // Only play stops for a modal page. An intro keeps advancing, so advanceLevel can see the page
    // close and start play.
    if (m_state == STATE_PLAY && minigameModalPageOpen()) return false;
    const Marova2* application = Marova2::instance();
    // Without an application object nothing counts as paused.
    return !(application && application->isPaused());
}

void MinigameEngine::update(float step) {
    // Held for the whole frame, including the base's update and the HUD, so the engine cannot be
    // switched away in the middle of a frame.
    const framework::GameEngineCall call;
    if (!currentLevel() || !isAdvancing()) return;
    // A tutorial display that is not idle freezes the clocks, the level, the render group and the
    // scripts; the HUD and the tutorial still update.
    if (!m_tutorial || m_tutorial->isIdle()) {
        {
            // Only advanceLevel is inside this Dispatch. A request it deferred has already run,
            // and may have replaced or ended the level, before the base's update below.
            const Dispatch dispatch(*this);
            advanceLevel(step);
        }
        framework::GameEngine::update(step);
    }
    updateHUD();
    if (m_tutorial) {
        const Dispatch dispatch(*this);
        // The tutorial's own scripts may ask for begin or end too, so it gets a Dispatch of its
        // own.
        m_tutorial->update(step);
    }
}

void MinigameEngine::advanceLevel(float step) {
    // Both clocks advance before the level does, so the level sees this frame's times. stateTime
    // restarts at 0 on each real change of state.
    m_stateTime += step;
    m_time += step;
    currentLevel()->update(step);
    if (m_state == STATE_PLAY) {
        if (MinigameLevel* level = currentLevel()) {
            // Completion is checked first: a level that reports both complete and failed in the
            // same frame counts as complete.
            if (level->isComplete())
                setState(STATE_COMPLETE);
            else if (level->isFailed())
                setState(STATE_FAILED);
        }
    } else if (m_state == STATE_INTRO && !minigameModalPageOpen()) {
        // An intro whose page is modal waits here frame by frame until the page closes.
        play();
    }
    if (MinigameLevel* level = currentLevel()) {
        // The level's own soundscape comes first; failing that, defaultSoundscape. When both are
        // blank nothing is asked to play. This runs every frame, so a level that changes its
        // soundscape is heard at once.
        const Symbol soundscape = isBlankName(level->soundscape()) ? defaultSoundscape() : level->soundscape();
        if (!isBlankName(soundscape)) audio::SoundscapeManager::instance()->play(soundscape);
    }
}

void MinigameEngine::render(video::Canvas* canvas) {
    const framework::GameEngineCall call;
    if (!canvas || !currentLevel()) return;
    {
        const Dispatch dispatch(*this);
        // The level draws first, then the render group; the tutorial draws last, over both.
        renderLevel(*canvas);
    }
    framework::GameEngine::render(canvas);
    if (m_tutorial) m_tutorial->render(*canvas);
}

void MinigameEngine::renderLevel(video::Canvas& canvas) {
    if (MinigameLevel* level = currentLevel()) level->render(canvas);
}

void MinigameEngine::forwardToLevel(float step) {
    const framework::GameEngineCall call;
    if (!currentLevel()) return;
    const Dispatch dispatch(*this);
    // Inside a Dispatch, like every other call into the level, so a script's begin or end waits
    // for it to return.
    currentLevel()->pausedUpdate(step);
}

bool MinigameEngine::handleEvent(const framework::Event& event) {
    const framework::GameEngineCall call;
    // With acceptsInput false, neither the tutorial nor the level sees the event.
    if (!acceptsInput()) return false;
    const Dispatch dispatch(*this);
    // The tutorial gets events in every state, intro and result pages included. The level gets
    // them only in play.
    if (m_tutorial && m_tutorial->handleEvent(event)) return true;
    if (m_state != STATE_PLAY || !currentLevel()) return false;
    return currentLevel()->handleEvent(event);
}

Symbol MinigameEngine::defaultSoundscape() {
    static const Symbol DEFAULT(u"default");
    return DEFAULT;
}

// ---- life cycle ----------------------------------------------------------------------------------------

void MinigameEngine::engineInit() {
    static const Symbol PRELOAD(u"preloadEngineResources");
    const framework::GameEngineCall call;
    framework::GameEngine::engineInit();
    // Runs right after the base's init, before any script is loaded, so the characters cannot come
    // from the minigame's scripts.
    defineLevelCompleteCharacters();

    video::View2D& view2D = view();
    const Size2D window = framework::videoServices().windowSize();
    // An axis whose window size is 0 or less falls back to 32 pixels, one unit. For example, a
    // 1024×768 window gives a view of 32×24 units, with world (0, 0) at the screen's centre.
    const math::Vector2D pixels(window.w > 0 ? static_cast<float>(window.w) : MINIGAME_PIXELS_PER_UNIT,
                                window.h > 0 ? static_cast<float>(window.h) : MINIGAME_PIXELS_PER_UNIT);
    view2D.m_flipY = 0;
    view2D.m_worldOrigin = math::Vector2D(0.0f, 0.0f);
    view2D.m_screenOrigin = screenCenter();
    view2D.setSizes(math::Vector2D(pixels.x / MINIGAME_PIXELS_PER_UNIT, pixels.y / MINIGAME_PIXELS_PER_UNIT), pixels);

    if (Framework::exists()) {
        bang::ScriptManager& frameworkScripts = Framework::instance()->scriptManager();
        // The builtins go into the framework's system table before the library loads. The merges
        // below then copy that table and the library's globals into the engine's own scripts,
        // which every runProcedureWith uses.
        registerBuiltins(frameworkScripts.system(), false);
        const String scripts = configPath() + u"/scripts.!";
        // A minigame without its scripts is a broken install: the program ends.
        if (!frameworkScripts.loadScriptLibrary(scripts))
            error::reportFailedAssertion(
                u"framework.scriptManager().loadScriptLibrary( configPath() + _T( \"/scripts.!\" ) )",
                u"" __FILE__, __LINE__, "minigame::MinigameEngine::engineInit", scripts.text());
        scriptManager().mergeSystem(frameworkScripts.system());
        scriptManager().mergeGlobals(frameworkScripts.globals());
    }
    // Pages load after the scripts and before the definitions, so the definition procedures run
    // with the pages present.
    addPageSet(configPath() + u"/pages.!");
    loadPageSets();

    defineObjects();
    defineCharacter2Ds();
    defineStrings();
    defineTutorial();
    // Runs last, once the objects, characters, strings and tutorial are all defined.
    runProcedureWith(PRELOAD);
}

void MinigameEngine::engineShutdown() {
    const framework::GameEngineCall call;
    // end comes first, while the tutorial exists, so its display is hidden before it is deleted.
    end();
    deleteTutorial();
    clearStrings();
    clearCharacter2Ds();
    clearObjectDefinitions();
    // Undoes engineInit's registration with remove set.
    if (Framework::exists()) registerBuiltins(Framework::instance()->scriptManager().system(), true);
    framework::GameEngine::engineShutdown();
}

const LevelEntry* MinigameEngine::currentLevelEntry() const {
    const user::Profile* profile = minigamePlayer();
    const GameData* data = GameData::find(name());
    // Game data is found by the engine's name. The profile supplies the path name and the level
    // number for that same name.
    if (!profile || !data) return nullptr;
    const GamePath* path = data->path(profile->gamePath(name()));
    // Any missing link in the chain (path, or level on the path) answers null.
    return path ? path->levelEntry(profile->gameLevel(name())) : nullptr;
}

void MinigameEngine::begin() {
    static const Symbol IN_THE_SANDS(u"inTheSands");
    const framework::GameEngineCall call;
    if (refusedWhileLoading(u"begin")) return;
    // m_deferred holds one request, and the last one wins. For example, end and then begin asked
    // during the same call leave only begin to run.
    if (m_dispatchDepth > 0) {
        m_deferred = DEFERRED_BEGIN;
        return;
    }
    // Halting the scripts before the level file runs keeps the previous level's processes from
    // running on into the new one.
    scriptManager().haltAll();
    const GameData* data = GameData::find(name());
    if (!currentLevelEntry()) {
        const user::Profile* profile = minigamePlayer();
        logReportf(u"minigame::MinigameEngine::begin: no level to begin for the game '%s' (%s), path '%s', level %u",
                   name().toNonNullString().text(), data ? u"its data known" : u"no game data",
                   profile ? profile->gamePath(name()).toNonNullString().text() : u"(no player)",
                   profile ? static_cast<unsigned>(profile->gameLevel(name())) : 0u);
        // An engine already idle is not ended again.
        if (m_state != STATE_IDLE) end();
        return;
    }
    // data cannot be null here, because currentLevelEntry already needed it.
    const Symbol music = isChallengeLevel() ? IN_THE_SANDS : data->music();
    if (!isBlankName(music)) audio::MusicManager::instance()->play(music, true, 1.0f);
    // The level file runs here, before beginLevel, which reads the dictionary it leaves.
    m_levelDictionary = loadLevelData();

    bang::Dictionary event;
    event.insert(Symbol(u"game"), bang::Token(name()));
    // The level number goes into the event as a number token, hence the float.
    event.insert(Symbol(u"levelIndex"), bang::Token(static_cast<float>(levelIndex())));
    event.insert(Symbol(u"levelFilename"), bang::Token(loadedLevelFilename()));
    BetaLog::instance()->addEvent(Symbol(isChallengeLevel() ? u"Start challenge level" : u"Start level"),
                                  bang::Token(event));
    beginLevel();
}

bang::Dictionary MinigameEngine::loadLevelData() {
    const LevelEntry* entry = currentLevelEntry();
    if (!entry) {
        logReportf(u"minigame::MinigameEngine::loadLevelData: the game '%s' has no current level",
                   name().toNonNullString().text());
        return bang::Dictionary();
    }
    const String path = configPath() + u"/" + entry->file();
    // The flag is saved and restored rather than cleared, so a nested load leaves an outer load's
    // refusal in force.
    const bool wasLoading = m_loadingLevelFile;
    m_loadingLevelFile = true;
    // While the file runs, begin, beginLevel and end from its script are refused, not deferred.
    const bang::Token left = finishQuietly(scriptManager().spawnUnnamed(bang::load(path)));
    m_loadingLevelFile = wasLoading;
    // The file name is recorded even when the file leaves no dictionary, so the log lines and the
    // start event name the file that ran.
    setLoadedLevelFilename(path);
    if (left.type() != bang::TYPE_DICT) {
        logReport(String(u"minigame::MinigameEngine::loadLevelData: the level file ") + path +
                  u" leaves no dictionary; the level starts from an empty one");
        return bang::Dictionary();
    }
    return left.dictionary();
}

void MinigameEngine::beginLevel() {
    const framework::GameEngineCall call;
    if (refusedWhileLoading(u"beginLevel")) return;
    if (m_dispatchDepth > 0) {
        m_deferred = DEFERRED_BEGIN_LEVEL;
        return;
    }
    // The old level ends first. end sets the state to idle directly, so the setState to intro
    // below is always a real change and restarts the state's clock.
    end();
    setState(STATE_INTRO);
    m_time = 0.0f;
    m_score = 0;
    const LevelEntry* entry = currentLevelEntry();
    // Without an entry the mode is empty, which createLevel takes as a normal level.
    createLevel(entry ? entry->type() : Symbol::empty());
    if (!currentLevel()) {
        logReport(String(u"minigame::MinigameEngine::beginLevel: the game ") + name().toNonNullString() +
                  u" made no level of the file " + loadedLevelFilename() + u"; it stays idle");
        // Set directly rather than through setState, so no complete or failed page opens.
        m_state = STATE_IDLE;
        return;
    }
    Symbol introPage;
    {
        const Dispatch dispatch(*this);
        // Each step reads currentLevel afresh and skips the rest once it is null.
        currentLevel()->read(m_levelDictionary);
        if (currentLevel()) currentLevel()->begin();
        if (currentLevel()) introPage = currentLevel()->page(introKey());
    }
    // When the Dispatch closed, a deferred request ran. If it ended the level, or the level's
    // begin already started play, no intro page opens and play is not called again.
    if (!currentLevel() || m_state != STATE_INTRO) return;
    updateHUD();
    if (isBlankName(introPage)) {
        play();
        return;
    }
    openMinigamePage(introPage);
}

void MinigameEngine::play() {
    const framework::GameEngineCall call;
    // The interface shows before the state changes. In play already, setState does nothing, so the
    // state's clock keeps running.
    showGameInterface();
    setState(STATE_PLAY);
}

// ---- options ------------------------------------------------------------------------------

const OptionList* MinigameEngine::optionTable() const { return nullptr; }

void MinigameEngine::optionsFromDictionary(const bang::Dictionary& options) {
    // With a table, the base's option handling is bypassed completely.
    if (const OptionList* table = optionTable())
        table->read(options);
    else
        GameEngine::optionsFromDictionary(options);
}

void MinigameEngine::optionsToDictionary(bang::Dictionary& options) {
    if (const OptionList* table = optionTable())
        table->write(options);
    else
        GameEngine::optionsToDictionary(options);
}

std::string MinigameEngine::optionsText() {
    const OptionList* table = optionTable();
    return table ? table->text() : GameEngine::optionsText();
}

void MinigameEngine::end() {
    const framework::GameEngineCall call;
    if (refusedWhileLoading(u"end")) return;
    if (m_dispatchDepth > 0) {
        m_deferred = DEFERRED_END;
        return;
    }
    // The base's end runs first, then the pages, the interface and the tutorial. The state is set
    // directly, so complete and failed never follow from end.
    framework::GameEngine::end();
    if (Marova2* application = Marova2::instance()) application->resetBackgroundPages();
    hideGameInterface();
    hideTutorialDisplay();
    m_state = STATE_IDLE;
}

bool MinigameEngine::refusedWhileLoading(const char16_t* operation) const {
    // Only a running level file refuses. Calls inside a Dispatch are deferred by their callers
    // instead.
    if (!m_loadingLevelFile) return false;
    logReportf(u"minigame::MinigameEngine::%s: refused while a level file of the game '%s' runs", operation,
               name().toNonNullString().text());
    return true;
}

void MinigameEngine::runDeferred() {
    // A level whose begin asks for itself again would do so for ever.
    constexpr unsigned MOST_ROUNDS = 8;
    // The slot is cleared before the request runs, so the request can record a new one of its own.
    const Deferred request = m_deferred;
    m_deferred = DEFERRED_NONE;
    if (request == DEFERRED_NONE) return;
    // The rounds count how deeply runs are nested, not the total number of requests: each run
    // lowers the count again once it returns. A level whose begin keeps asking for begin gets
    // eight nested runs; the ninth request is dropped.
    if (m_deferredRounds >= MOST_ROUNDS) {
        logReportf(u"minigame::MinigameEngine: the game '%s' asked to begin or end its level %u times in a row; "
                   u"the request is dropped",
                   name().toNonNullString().text(), MOST_ROUNDS);
        return;
    }
    ++m_deferredRounds;
    switch (request) {
        case DEFERRED_BEGIN: begin(); break;
        case DEFERRED_BEGIN_LEVEL: beginLevel(); break;
        case DEFERRED_END: end(); break;
        case DEFERRED_NONE: break;
    }
    --m_deferredRounds;
}

void MinigameEngine::setState(std::int32_t state) {
    const framework::GameEngineCall call;
    // Asking for the current state again does nothing, so the complete or failed page opens only
    // once per change.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // complete and failed run inside the caller's call, for example inside advanceLevel's Dispatch
    // during update.
    if (state == STATE_COMPLETE) complete();
    if (state == STATE_FAILED) failed();
}

void MinigameEngine::openLevelPage(Symbol key) {
    static const Symbol COMPLETE(u"complete");
    const framework::GameEngineCall call;
    MinigameLevel* level = currentLevel();
    // Without a level neither the page nor hideGameInterface runs.
    if (!level) return;
    // A display of the level's tutorial would stay up under the page, its
    // text running into the page's.
    hideTutorialDisplay();
    // hideTutorialDisplay may reach scripts, so the level is read again afterwards.
    if (!(level = currentLevel())) return;
    openMinigamePage(level->page(key));
    if ((level = currentLevel())) {
        const Dispatch dispatch(*this);
        // Any key other than "complete" gets onFailed.
        if (key == COMPLETE)
            level->onComplete();
        else
            level->onFailed();
    }
    // Runs after the Dispatch has closed, once any request deferred by onComplete or onFailed has
    // been carried out.
    hideGameInterface();
}

void MinigameEngine::complete() { openLevelPage(Symbol(u"complete")); }

void MinigameEngine::failed() { openLevelPage(Symbol(u"failed")); }

// ---- what the engine knows of the player ----------------------------------------------------------------

std::uint32_t MinigameEngine::levelIndex() const {
    const user::Profile* profile = minigamePlayer();
    return profile ? profile->gameLevel(name()) : 0u;
}

bool MinigameEngine::isChallengeLevel() const {
    const user::Profile* profile = minigamePlayer();
    return profile && profile->isOnChallengeLevel(name());
}

Symbol MinigameEngine::levelCompleteCharacter() const {
    const MinigameLevel* level = currentLevel();
    // The level's own character comes first.
    if (level && !isBlankName(level->levelCompleteCharacter())) return level->levelCompleteCharacter();
    if (m_levelCompleteCharacters.size() == 0) return Symbol::empty();
    // The list is taken round. For example, with three characters, level 7 gives 7 % 3 = 1, the
    // second. The empty-list check above also keeps this from taking a remainder by zero.
    return m_levelCompleteCharacters.get(levelIndex() % m_levelCompleteCharacters.size());
}

void MinigameEngine::validate() {
    const GameData* data = GameData::find(name());
    user::Profile* profile = minigamePlayer();
    // Taken only after the look-ups, so the early return below happens outside the call.
    const framework::GameEngineCall call;
    if (!data || !profile) {
        logReportf(u"minigame::MinigameEngine::validate: the game '%s' has %s", name().toNonNullString().text(),
                   data ? u"no player to validate with" : u"no game data");
        return;
    }
    const std::vector<Symbol> paths = data->pathNames();
    for (Symbol pathName : paths) {
        const GamePath* path = data->path(pathName);
        if (!path) continue;
        // Path and level go into the profile so that currentLevelEntry and loadLevelData find each
        // level in turn.
        profile->setGamePath(name(), pathName);
        for (unsigned level = 0; level < path->levelCount(); ++level) {
            profile->setGameLevel(name(), level);
            const LevelEntry* entry = path->levelEntry(level);
            std::fprintf(stderr, "  level: %s\n", (configPath() + u"/" + entry->file()).toUtf8().c_str());
            std::fflush(stderr);
            m_levelDictionary = loadLevelData();
            // The previous level ends before the next is made; the last level made stays current.
            end();
            createLevel(entry->type());
            if (!currentLevel()) continue;
            // Scoped to one pass of the loop, so a request the level's begin defers runs at the
            // end of that pass, before the next level loads.
            const Dispatch dispatch(*this);
            currentLevel()->read(m_levelDictionary);
            if (currentLevel()) currentLevel()->begin();
        }
    }
    if (!paths.empty()) {
        // The profile is not restored to what it held before: it is left on the first path's level
        // 0.
        profile->setGamePath(name(), paths.front());
        profile->setGameLevel(name(), 0);
    }
}

// ---- scripts ---------------------------------------------------------------------------------------------

bang::Token MinigameEngine::finishQuietly(bang::Interpreter* process) {
    const framework::GameEngineCall call;
    if (!process) return bang::Token();
    // The process is first run to completion here; the manager's own run below then answers the
    // value on top.
    process->runToCompletion();
    // Most procedures leave nothing: that is no fault to report.
    if (process->stackSize() == 0) process->push(bang::Token());
    return scriptManager().runToCompletion(process);
}

bang::Token MinigameEngine::runProcedureWith(Symbol name, const std::vector<bang::Token>& arguments) {
    bang::Interpreter* process = scriptManager().spawnByName(name);
    if (!process) return bang::Token();
    // Arguments are pushed in order, so the last one ends up on top. An unknown name spawns
    // nothing and answers a default token.
    for (const bang::Token& argument : arguments) process->push(argument);
    return finishQuietly(process);
}

void MinigameEngine::showGameInterface() { runProcedureWith(Symbol(u"showGameInterface")); }

void MinigameEngine::hideGameInterface() { runProcedureWith(Symbol(u"hideGameInterface")); }

void MinigameEngine::defineObjects() {
    static const Symbol PROCEDURE(u"defineMinigameObjects");
    // Each dictionary that forEachDefinition yields from the procedure's answer becomes a new
    // definition, which the table owns and which clearObjectDefinitions deletes.
    forEachDefinition(runProcedureWith(PROCEDURE), u"minigame::MinigameEngine", PROCEDURE,
                      [&](const bang::Dictionary& read) {
                          auto* definition = new ObjectDefinition();
                          definition->read(read);
                          replaceDefinition(m_objectDefinitions, definition->name(), definition);
                      });
}

void MinigameEngine::defineTutorial() {
    static const Symbol PROCEDURE(u"defineTutorial");
    // The procedure runs before the old tutorial is deleted.
    const bang::Token made = runProcedureWith(PROCEDURE);
    deleteTutorial();
    // A tutorial always exists after this, even an empty one, so the tutorial checks elsewhere are
    // false only outside engineInit and engineShutdown.
    m_tutorial = new Tutorial(*this);
    if (made.type() == bang::TYPE_DICT)
        m_tutorial->read(made.dictionary());
    else
        logReport(u"minigame::MinigameEngine: defineTutorial leaves no dictionary; the tutorial is empty");
}

void MinigameEngine::deleteTutorial() {
    delete m_tutorial;
    // Nulled so that every later check for a tutorial sees that there is none.
    m_tutorial = nullptr;
}

const ObjectDefinition* MinigameEngine::objectDefinition(Symbol name) const {
    return m_objectDefinitions.findPointer(name);
}

void MinigameEngine::clearObjectDefinitions() { m_objectDefinitions.deleteAllValues(); }

void MinigameEngine::defineCharacter2Ds() {
    static const Symbol PROCEDURE(u"defineMinigameCharacter2Ds");
    forEachDefinition(runProcedureWith(PROCEDURE), u"minigame::MinigameEngine", PROCEDURE,
                      [&](const bang::Dictionary& read) {
                          auto* definition = new video::Character2DDefinition();
                          definition->read(read);
                          replaceDefinition(m_character2DDefinitions, definition->name, definition);
                      });
}

void MinigameEngine::defineStrings() {
    static const Symbol PROCEDURE(u"defineStrings");
    const bang::Token made = runProcedureWith(PROCEDURE);
    if (made.type() == bang::TYPE_DICT)
        m_strings = made.dictionary();
    else
        logReport(u"minigame::MinigameEngine: defineStrings leaves no dictionary of texts");
}

const video::Character2DDefinition* MinigameEngine::character2DDefinition(Symbol name) const {
    return m_character2DDefinitions.findPointer(name);
}

void MinigameEngine::clearCharacter2Ds() {
    // Values are deleted first, then the entries removed, so no entry is left pointing at a
    // deleted definition.
    m_character2DDefinitions.deleteAllValues();
    m_character2DDefinitions.clear();
}

String MinigameEngine::string(Symbol key) const {
    String text;
    // first is only asked when the look-up fails, so only missing keys are marked as told. A
    // failed look-up leaves the text empty.
    if (!bang::lookup(m_strings, key, bang::TYPE_STRING, text, MINIGAME_ENGINE_READER) &&
        m_toldMissingStrings.first(key))
        logReportf(u"minigame::MinigameEngine::string: the game '%s' has no text '%s'",
                   name().toNonNullString().text(), key.toNonNullString().text());
    return text;
}

// ---- the tutorial ------------------------------------------------------------------------------------------

void MinigameEngine::tutorialEvent(Symbol eventName) {
    if (m_tutorial) m_tutorial->event(eventName);
}

void MinigameEngine::tutorialEventAt(Symbol eventName, const math::Vector2D& focus, const math::Vector2D& position) {
    if (m_tutorial) m_tutorial->eventAt(eventName, focus, position);
}

void MinigameEngine::showTutorialDisplay(Symbol displayName, const math::Vector2D& focus,
                                         const math::Vector2D& position) {
    if (m_tutorial) m_tutorial->show(displayName, focus, position);
}

void MinigameEngine::hideTutorialDisplay() {
    if (m_tutorial) m_tutorial->hide();
}

// Null: no controller, for any kind, unless a minigame overrides this.
ObjectController* MinigameEngine::createObjectController(Object&, Symbol) { return nullptr; }

// ---- script hooks ------------------------------------------------------------------------------------------

math::Vector2D MinigameEngine::projectToScreen(const math::Vector3D& worldPosition) {
    MinigameLevel* level = currentLevel();
    video::Camera* camera = level ? level->camera() : nullptr;
    // Without a level or camera, every world hook reports (0, 0) as its screen position.
    return camera ? camera->project(worldPosition) : math::Vector2D(0.0f, 0.0f);
}

void MinigameEngine::startHook(bang::Interpreter* process, const bang::Dictionary* arguments,
                               const math::Vector2D& screen, const math::Vector3D* world, bool runNow) {
    static const Symbol WORLD_POSITION(u"worldPosition");
    static const Symbol SCREEN_POSITION(u"screenPosition");
    const framework::GameEngineCall call;
    if (!process) return;
    bang::Dictionary given;
    // The caller's pairs go in first; "worldPosition" and "screenPosition" then go in over any
    // pairs of the same names.
    if (arguments) given.insertAll(*arguments);
    if (world) given.insert(WORLD_POSITION, world->toArray());
    given.insert(SCREEN_POSITION, screen.toArray());
    process->push(bang::Token(given));
    // Without runNow the process keeps its pushed argument and runs later with the engine's
    // scripts.
    if (!runNow) return;
    // A hook that runs now is a call into the scripts, so its begin or end waits like any other.
    const Dispatch dispatch(*this);
    finishQuietly(process);
}

void MinigameEngine::callScriptAtWorldPosition(Symbol procedureName, const math::Vector3D& worldPosition,
                                               bool runNow) {
    // Without a level the hook returns before spawning, so no process is made at all.
    if (!currentLevel()) return;
    startHook(scriptManager().spawnByName(procedureName), nullptr, projectToScreen(worldPosition), &worldPosition,
              runNow);
}

void MinigameEngine::callScriptAtWorldPositionWith(Symbol procedureName, const math::Vector3D& worldPosition,
                                                   bool runNow, const bang::Dictionary& arguments) {
    if (!currentLevel()) return;
    startHook(scriptManager().spawnByName(procedureName), &arguments, projectToScreen(worldPosition), &worldPosition,
              runNow);
}

void MinigameEngine::callScriptOfAtWorldPosition(Symbol processName, const bang::Array& procedure,
                                                 const math::Vector3D& worldPosition, bool runNow) {
    if (!currentLevel()) return;
    // The process gets the given name and runs the procedure array given, rather than a named
    // procedure of the scripts.
    startHook(scriptManager().spawn(processName, procedure), nullptr, projectToScreen(worldPosition),
              &worldPosition, runNow);
}

void MinigameEngine::callScriptAtScreenPosition(Symbol procedureName, const math::Vector2D& screenPosition,
                                                bool runNow) {
    if (!currentLevel()) return;
    // Screen hooks pass no world point, so the dictionary has no "worldPosition".
    startHook(scriptManager().spawnByName(procedureName), nullptr, screenPosition, nullptr, runNow);
}

void MinigameEngine::callScriptAtScreenPositionWith(Symbol procedureName, const math::Vector2D& screenPosition,
                                                    bool runNow, const bang::Dictionary& arguments) {
    if (!currentLevel()) return;
    startHook(scriptManager().spawnByName(procedureName), &arguments, screenPosition, nullptr, runNow);
}

void MinigameEngine::callScriptOfAtScreenPosition(Symbol processName, const bang::Array& procedure,
                                                  const math::Vector2D& screenPosition, bool runNow) {
    if (!currentLevel()) return;
    startHook(scriptManager().spawn(processName, procedure), nullptr, screenPosition, nullptr, runNow);
}

// dynamic_cast gives null for any current engine that is not a minigame's, and for none at all.
MinigameEngine* runningMinigameEngine() { return dynamic_cast<MinigameEngine*>(framework::currentGameEngine()); }

}  // namespace minigame
