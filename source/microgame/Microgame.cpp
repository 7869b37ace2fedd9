/*
 * Implements the base microgame: the level's life cycle, its state machine and its script calls. A
 * Busy guard counts nested work and tells the manager, so an end or a "levelRestart" asked
 * meanwhile waits until the outermost operation is over. engineInit loads the scripts and pages,
 * and loadLevelData fills the level data. begin and validate then build a level from that data
 * through the derived class's createLevel. update moves the state from intro to play and from play
 * to complete or failed. The position helpers push an argument dictionary onto a spawned script
 * process before it runs.
 */
#include "microgame/Microgame.h"

#include "Marova2/Marova2.h"
#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "error/XAssert.h"
#include "framework/Framework.h"
#include "framework/PageServices.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "microgame/MicrogameLevel.h"
#include "microgame/MicrogameManager.h"
#include "misc/Log.h"
#include "video/Camera.h"

namespace microgame {

namespace {

// The token budget of each of the microgame's processes per frame.
constexpr unsigned MICROGAME_SCRIPT_BUDGET = 20;

// A symbol with no text or with empty text counts as blank, so no page is looked up for it.
bool isBlankMicrogameName(Symbol name) { return !name.text() || !*name.text(); }

// Without a page manager no modal page counts as open.
bool microgameModalPageOpen() {
    return GUI::PageManager::exists() && GUI::PageManager::instance()->isModalPageOpen();
}

Symbol backgroundKey() {
    static const Symbol key(u"background");
    return key;
}

}  // namespace

std::int32_t typeFromName(Symbol) { return PIRATE_SCROLLS; }

Symbol typeName(std::int32_t type) {
    static const Symbol PIRATE_SCROLLS_NAME(u"pirateScrolls");
    return type == PIRATE_SCROLLS ? PIRATE_SCROLLS_NAME : Symbol::empty();
}

// ---- at work ---------------------------------------------------------------------------------------------

Microgame::Busy::Busy(Microgame& microgame) : m_microgame(microgame) {
    // The manager is told first and the count raised second; the destructor undoes them in the
    // reverse order.
    MicrogameManager::instance()->enterBusy();
    ++m_microgame.m_busy;
}

Microgame::Busy::~Busy() {
    // A level that asks for itself again on every begin would do so for ever.
    constexpr unsigned MOST_RESTARTS = 8;
    Microgame& microgame = m_microgame;
    // Only the outermost guard, whose decrement reaches 0, acts on a pending restart; the flag is
    // cleared before begin because begin takes its own guard, which could set and see it again.
    if (--microgame.m_busy == 0 && microgame.m_restartAsked) {
        microgame.m_restartAsked = false;
        // When the manager is already ending this microgame, the pending restart is skipped.
        if (MicrogameManager::instance()->isEnding(microgame)) {
            // It goes anyway.
        } else if (microgame.m_restartRounds >= MOST_RESTARTS) {
            logReportf(u"microgame::Microgame: '%s' asked to begin again %u times in a row; the request is dropped",
                       microgame.m_name.toNonNullString().text(), MOST_RESTARTS);
        } else {
            // The count grows only across a chain of restarts asked from inside a restart: a level
            // that asks again on every begin re-begins for rounds 1 through 8, then the ninth
            // request is logged and dropped; the decrement afterwards resets the count for later,
            // unrelated restarts.
            ++microgame.m_restartRounds;
            microgame.begin();
            --microgame.m_restartRounds;
        }
    }
    // Last: this may delete the microgame.
    MicrogameManager::instance()->leaveBusy();
}

// ---- life cycle ------------------------------------------------------------------------------------------

Microgame::Microgame(std::int32_t type, const String& levelFileName)
    : m_type(type), m_levelFileName(levelFileName), m_name(typeName(type)) {
    Database* database = Database::defaultDatabase();
    // Without a default database the script manager is made with no parent list.
    m_scriptManager = new bang::ScriptManager(database ? database->scriptManagers() : nullptr, m_name);
    framework::videoServices().registerRenderGroup(m_name);
}

Microgame::~Microgame() {
    while (!m_pageSets.isEmpty()) delete m_pageSets.pop();
    framework::videoServices().unregisterRenderGroup(m_name);
    delete m_scriptManager;
}

void Microgame::engineInit() {
    if (Framework::exists()) {
        bang::ScriptManager& frameworkScripts = Framework::instance()->scriptManager();
        const String scripts = configPath() + u"/scripts.!";
        // A microgame without its scripts is a broken install: the program ends.
        if (!frameworkScripts.loadScriptLibrary(scripts))
            error::reportFailedAssertion(
                u"framework.scriptManager().loadScriptLibrary( configPath() + _T( \"/scripts.!\" ) )",
                u"" __FILE__, __LINE__, "microgame::Microgame::engineInit", scripts.text());
        // Without a framework nothing is merged, but the page set below still loads.
        m_scriptManager->mergeSystem(frameworkScripts.system());
        m_scriptManager->mergeGlobals(frameworkScripts.globals());
    }
    // A null handle from newPageSet is stored anyway; the loop skips it and deleting it later does
    // nothing.
    m_pageSets.put(framework::pageServices().newPageSet(configPath() + u"/pages.!"));
    for (framework::PageSetHandle* pages : m_pageSets)
        if (pages) pages->load();
}

void Microgame::shutdown() {
    end();
    while (!m_pageSets.isEmpty()) delete m_pageSets.pop();
}

void Microgame::restart() {
    const Busy busy(*this);
    // Scripts are halted before the data is reloaded and the level rebuilt; the guard defers any
    // levelRestart until begin is over.
    m_scriptManager->haltAll();
    loadLevelData();
    begin();
}

void Microgame::loadLevelData() {
    const String path = configPath() + u"/" + m_levelFileName;
    bang::Token left;
    if (Framework::exists()) {
        bang::ScriptManager& frameworkScripts = Framework::instance()->scriptManager();
        if (bang::Interpreter* process = frameworkScripts.spawnUnnamed(bang::load(path))) {
            process->runToCompletion();
            // A script that leaves nothing is reported below, not as an underflow.
            if (process->stackSize() == 0) process->push(bang::Token());
            left = frameworkScripts.runToCompletion(process);
        }
    }
    // Any result other than a dictionary, including when there is no framework or no process,
    // gives empty level data.
    if (left.type() != bang::TYPE_DICT) {
        logReport(String(u"microgame::Microgame::loadLevelData: the level script ") + path +
                  u" leaves no dictionary; the level starts from empty level data");
        m_levelData = bang::Dictionary();
        return;
    }
    m_levelData = left.dictionary();
}

void Microgame::begin() {
    static const Symbol INTRO(u"intro");
    const Busy busy(*this);
    // end leaves the state idle, so the change to intro always differs and restarts the state
    // clock.
    end();
    setState(STATE_INTRO);
    MicrogameLevel* made = createLevel();
    // With no level made, the microgame stays in intro with no pages opened.
    if (!made) return;
    made->read(m_levelData);
    made->begin();
    const Symbol background = made->page(backgroundKey());
    if (!isBlankMicrogameName(background))
        if (GUI::Page* page = GUI::findPage(background)) page->open();
    const Symbol intro = made->page(INTRO);
    // A level whose pages name no intro gets the empty default, so play starts at once.
    if (isBlankMicrogameName(intro)) {
        play();
        return;
    }
    if (GUI::Page* page = GUI::findPage(intro)) page->open();
}

void Microgame::play() {
    // The interface is shown before the state changes to play.
    showGameInterface();
    setState(STATE_PLAY);
}

void Microgame::end() {
    if (hasLevel()) {
        const Symbol background = level()->page(backgroundKey());
        if (!isBlankMicrogameName(background))
            if (GUI::Page* page = GUI::findPage(background)) page->close();
    }
    hideGameInterface();
    // The state is set directly rather than through setState, so its clock keeps running and
    // neither complete nor failed runs.
    m_state = STATE_IDLE;
}

void Microgame::validate() {
    const Busy busy(*this);
    loadLevelData();
    // end leaves the microgame idle and nothing sets another state, so the level is read and begun
    // without opening its pages or playing.
    end();
    MicrogameLevel* made = createLevel();
    if (!made) return;
    made->read(m_levelData);
    made->begin();
}

// ---- the frame -----------------------------------------------------------------------------------------------

bool Microgame::isRunning() {
    // Only play stops for a modal page; the intro keeps updating so that it can notice when no
    // modal page remains open.
    if (m_state == STATE_PLAY && microgameModalPageOpen()) return false;
    const Marova2* application = Marova2::instance();
    return !(application && application->isPaused());
}

void Microgame::update(float step) {
    const Busy busy(*this);
    // While not running, even the state clock stands still.
    if (!isRunning()) return;
    m_stateTime += step;
    if (hasLevel()) level()->update(step);
    m_scriptManager->update(MICROGAME_SCRIPT_BUDGET, step);
    framework::videoServices().updateRenderGroup(m_name, step);
    if (m_state == STATE_PLAY) {
        if (hasLevel()) {
            // Completion is checked first, so a level that is both complete and failed counts as
            // complete; from then on update changes the state no more.
            if (level()->isComplete())
                setState(STATE_COMPLETE);
            else if (level()->isFailed())
                setState(STATE_FAILED);
        }
    } else if (m_state == STATE_INTRO && !microgameModalPageOpen()) {
        // If the intro page was not found or is not modal, play starts on the first running update
        // after begin.
        play();
    }
}

void Microgame::render(video::Canvas& canvas) {
    const Busy busy(*this);
    if (hasLevel()) level()->render(canvas);
    framework::videoServices().renderRenderGroup(m_name, &canvas);
}

bool Microgame::handleEvent(const framework::Event& event) {
    const Busy busy(*this);
    return hasLevel() && level()->handleEvent(event);
}

void Microgame::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // complete and failed run only on an actual change into their state, so repeating setState(2)
    // does not reopen the page.
    if (state == STATE_COMPLETE) complete();
    if (state == STATE_FAILED) failed();
}

void Microgame::openLevelPage(Symbol key) {
    if (!hasLevel()) return;
    const Symbol name = level()->page(key);
    if (!isBlankMicrogameName(name))
        if (GUI::Page* page = GUI::findPage(name)) page->open();
}

void Microgame::complete() {
    openLevelPage(Symbol(u"complete"));
    if (hasLevel()) level()->onComplete();
    hideGameInterface();
}

void Microgame::failed() {
    openLevelPage(Symbol(u"failed"));
    if (hasLevel()) level()->onFailed();
    hideGameInterface();
}

bool Microgame::callMethod(Symbol method, const bang::Dictionary&, bang::Token&) {
    static const Symbol LEVEL_RESTART(u"levelRestart");
    if (method == LEVEL_RESTART) {
        // Asked from a script the microgame runs, while its level is at work:
        // the level is made anew once that work is over.
        if (m_busy > 0) {
            m_restartAsked = true;
            return true;
        }
        // Outside any work the level begins at once; begin takes its own guard.
        begin();
        return true;
    }
    error::reportError(String(u"Microgame method not handled: ") + method.toNonNullString());
    return false;
}

// ---- scripts --------------------------------------------------------------------------------------------------

void Microgame::runProcess(bang::Interpreter* process) {
    // A null process comes from spawnByName when the procedure is absent, and nothing runs.
    if (!process) return;
    process->runToCompletion();
    // Most procedures leave nothing: that is no fault to report.
    if (process->stackSize() == 0) process->push(bang::Token());
    m_scriptManager->runToCompletion(process);
}

void Microgame::runProcedure(Symbol procedureName) { runProcess(m_scriptManager->spawnByName(procedureName)); }

void Microgame::showGameInterface() { runProcedure(Symbol(u"showGameInterface")); }

void Microgame::hideGameInterface() { runProcedure(Symbol(u"hideGameInterface")); }

void Microgame::pushWorldPosition(bang::Interpreter& process, const math::Vector3D& position,
                                  const bang::Dictionary* extra) {
    static const Symbol WORLD_POSITION(u"worldPosition");
    static const Symbol SCREEN_POSITION(u"screenPosition");
    bang::Dictionary arguments;
    if (extra) arguments.insertAll(*extra);
    arguments.insert(WORLD_POSITION, position.toArray());
    // Without a level the screen position is (0, 0).
    const math::Vector2D screen = hasLevel() ? level()->camera().project(position) : math::Vector2D(0.0f, 0.0f);
    arguments.insert(SCREEN_POSITION, screen.toArray());
    process.push(bang::Token(arguments));
}

void Microgame::pushScreenPosition(bang::Interpreter& process, const math::Vector2D& point,
                                   const bang::Dictionary* extra) {
    static const Symbol SCREEN_POSITION(u"screenPosition");
    bang::Dictionary arguments;
    if (extra) arguments.insertAll(*extra);
    arguments.insert(SCREEN_POSITION, point.toArray());
    process.push(bang::Token(arguments));
}

void Microgame::callScriptAtWorldPosition(Symbol procedureName, const math::Vector3D& position, bool runNow) {
    bang::Interpreter* process = m_scriptManager->spawnByName(procedureName);
    if (!process) return;
    pushWorldPosition(*process, position, nullptr);
    // When runNow is false, the process stays spawned with its argument on its stack and the
    // script manager's update runs it later.
    if (runNow) runProcess(process);
}

void Microgame::callScriptAtScreenPosition(Symbol procedureName, const math::Vector2D& point, bool runNow) {
    bang::Interpreter* process = m_scriptManager->spawnByName(procedureName);
    if (!process) return;
    pushScreenPosition(*process, point, nullptr);
    if (runNow) runProcess(process);
}

}  // namespace microgame
