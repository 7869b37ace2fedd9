/*
 * Base game engine. Each engine owns a script manager and a render group, both under its name,
 * plus page sets that it deletes on shutdown and on destruction. Each frame, update steps the
 * render group and the scripts inside a GameEngineCall, and render draws the group. One engine at
 * a time is current, and making it current gives its clear colour and view to the video services.
 * GameEngineCall counts nested calls into engines; whenGameEngineIdle holds work until the
 * outermost call ends, so work such as a switch of engines asked for from an engine's own call
 * runs only after that call returns.
 */
#include "framework/GameEngine.h"

#include <functional>
#include <string>
#include <utility>

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "file/XFile.h"
#include "framework/PageServices.h"
#include "framework/VideoServices.h"
#include "math/Size.h"
#include "misc/Log.h"
#include "platform/FileSystem.h"

namespace framework {

namespace {

// Set by setCurrentGameEngine, and cleared by deleteCurrentGameEngine or by the current engine's
// destructor.
GameEngine* s_current = nullptr;

// The token budget of each process per update.
constexpr unsigned SCRIPT_BUDGET = 20;

// Calls into an engine open now, and the work waiting for the last to end.
unsigned s_callDepth = 0;
// Only one piece of held work is kept: a second request during the same call replaces the first.
std::function<void()> s_heldWork;
// Held work running now within held work.
unsigned s_heldRounds = 0;
// An engine whose start asks for a switch again and again gives up here.
constexpr unsigned MOST_HELD_ROUNDS = 8;

// The work is moved out and the slot emptied before it runs, so the work can queue a new request
// of its own. The round counter limits that chain: nested held work runs at most 8 deep, and the
// request made at depth 8 is logged and dropped.
void runHeldWork() {
    if (!s_heldWork) return;
    std::function<void()> work = std::move(s_heldWork);
    s_heldWork = nullptr;
    if (s_heldRounds >= MOST_HELD_ROUNDS) {
        logReportf(u"framework: the game engines asked for a switch %u times in a row from their own calls; "
                   u"the last request is dropped",
                   MOST_HELD_ROUNDS);
        return;
    }
    ++s_heldRounds;
    work();
    --s_heldRounds;
}

}  // namespace

GameEngine::GameEngine(Symbol name) : m_name(name) {
    Database* database = Database::defaultDatabase();
    // Without a default database the script manager is made with no parent set of managers.
    m_scriptManager = new bang::ScriptManager(database ? database->scriptManagers() : nullptr, name);
    videoServices().registerRenderGroup(name);
}

// If this engine is current, the current pointer and the video view are cleared, so neither refers
// to the deleted engine.
GameEngine::~GameEngine() {
    videoServices().unregisterRenderGroup(m_name);
    deletePageSets();
    delete m_scriptManager;
    if (s_current == this) {
        s_current = nullptr;
        videoServices().setEngineView(nullptr);
    }
}

// ---- the frame ------------------------------------------------------------------------

void GameEngine::update(float step) {
    // Marks the update as a call into an engine, so whenGameEngineIdle requests from scripts
    // during it wait until the update ends.
    const GameEngineCall call;
    videoServices().updateRenderGroup(m_name, step);
    m_scriptManager->update(SCRIPT_BUDGET, step);
}

void GameEngine::render(video::Canvas* canvas) { videoServices().renderRenderGroup(m_name, canvas); }

void GameEngine::forwardToLevel(float) {}

void GameEngine::renderLayer(video::Canvas*, Symbol) {}

// ---- life cycle -------------------------------------------------------------------------

void GameEngine::engineInit() {
    // Options are read before the engine counts as running.
    readOptions();
    m_running = true;
}

void GameEngine::engineShutdown() {
    // deletePageSets also clears the list, so the destructor's second call finds nothing to
    // delete.
    deletePageSets();
    m_running = false;
}

void GameEngine::begin() {}
void GameEngine::beginLevel() {}
void GameEngine::play() {}

// Empties the render group but keeps it registered; only the destructor unregisters it.
void GameEngine::end() { videoServices().clearRenderGroup(m_name); }

// ---- options -----------------------------------------------------------------------------

void GameEngine::optionsFromDictionary(const bang::Dictionary&) {}
void GameEngine::optionsToDictionary(bang::Dictionary&) {}

String GameEngine::optionsPath() { return configPath() + u"/options.!"; }

// When neither the text file nor the .bin form exists, a fresh file is written from the current
// defaults and nothing is read.
void GameEngine::readOptions() {
    const String path = optionsPath();
    if (!file::exists(path) && !file::exists(path + u".bin")) {
        writeOptions();
        return;
    }
    // The file this engine writes is text alone: no warning that its token
    // form is missing.
    const bang::Token options =
        m_scriptManager->runToCompletion(m_scriptManager->spawn(Symbol(path.text()), bang::loadReportingFailures(path)));
    // The script's result must be a dictionary; anything else is logged and the defaults stay.
    if (options.type() != bang::TYPE_DICT) {
        logReport(String(u"The options file ") + path + u" holds no dictionary; the engine keeps its defaults");
        return;
    }
    optionsFromDictionary(options.dictionary());
}

// Serialises what optionsToDictionary fills in; the base fills nothing, so the base writes an
// empty dictionary.
std::string GameEngine::optionsText() {
    bang::Dictionary options;
    optionsToDictionary(options);
    return bang::Token(options).toDisplayString().toUtf8();
}

bool GameEngine::writeOptions() {
    const String path = optionsPath();
    // File layout: a comment line naming the engine, a blank line, the options text, and a final
    // newline.
    std::string text = "% Game options for ";
    text += m_name.toString().toUtf8();
    text += "\n\n";
    text += optionsText();
    text += "\n";
    // The new file replaces the old one whole, so a failed write keeps the old.
    if (!platform::writeFileAtomically(platform::resolvePath(path.toUtf8()), text)) {
        logReport(String(u"Cannot write the options file ") + path);
        return false;
    }
    return true;
}

// ---- window and drawing ------------------------------------------------------------------

math::Vector2D GameEngine::screenCenter() {
    // Half the window size: an 800 by 600 window gives (400, 300).
    const Size2D size = videoServices().windowSize();
    return math::Vector2D(size.w * 0.5f, size.h * 0.5f);
}

bool GameEngine::showsCursor() { return true; }

Color GameEngine::clearColor() { return Color(0.0f, 0.0f, 0.0f, 1.0f); }

// ---- page sets -----------------------------------------------------------------------------

void GameEngine::addPageSet(const String& path) { m_pageSets.put(pageServices().newPageSet(path)); }

void GameEngine::loadPageSets() {
    for (PageSetHandle* pageSet : m_pageSets) pageSet->load();
}

void GameEngine::reloadPageSets() {
    for (PageSetHandle* pageSet : m_pageSets) pageSet->reload();
}

// Deletes each handle and empties the list, so calling it twice is harmless.
void GameEngine::deletePageSets() {
    for (PageSetHandle* pageSet : m_pageSets) delete pageSet;
    m_pageSets.clear();
}

// ---- the current engine ----------------------------------------------------------------------

GameEngine* currentGameEngine() { return s_current; }

void setCurrentGameEngine(GameEngine* engine) {
    s_current = engine;
    // The clear colour is set only for a non-null engine, so clearing the current engine keeps the
    // last colour but drops the view.
    if (engine) videoServices().setClearColor(engine->clearColor());
    videoServices().setEngineView(engine ? &engine->view() : nullptr);
}

void deleteCurrentGameEngine() {
    // The pointer and view are cleared before the delete, so the destructor does not see its
    // engine as current and nothing reaches it through the current pointer.
    GameEngine* engine = s_current;
    s_current = nullptr;
    videoServices().setEngineView(nullptr);
    delete engine;
}

// ---- calls into an engine ------------------------------------------------------------------

GameEngineCall::GameEngineCall() { ++s_callDepth; }

GameEngineCall::~GameEngineCall() {
    // Only the end of the outermost call runs held work.
    if (--s_callDepth == 0) runHeldWork();
}

bool isGameEngineInCall() { return s_callDepth > 0; }

// Outside any call the work runs at once; inside a call it replaces any work already held.
void whenGameEngineIdle(std::function<void()> work) {
    if (s_callDepth > 0) {
        s_heldWork = std::move(work);
        return;
    }
    work();
}

}  // namespace framework
