/*
 * Keeps the task list in story order and a pointer to the current task; define and read rebuild
 * both from the script data. Queries walk the list in order and compare each task with m_current.
 * Changes first go through knowsTask, which logs an unknown name. Then makeCurrent completes every
 * earlier task before pointing m_current at the named one. m_current is either null or a task held
 * by m_tasks, so each place that empties the list sets it to null first.
 */
#include "metagame/Progression.h"

#include "Marova2/Marova2.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "framework/BetaLog.h"
#include "gui/FrameworkScripts.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "metagame/Task.h"
#include "misc/Log.h"
#include "screen/ScreenManager.h"

namespace metagame {

namespace {

// The text of the name, "" for a name without one.
const char16_t* taskNameText(Symbol name) { return name.text() ? name.text() : u""; }

void switchProgressionScreen(const char16_t* name) { screen::ScreenManager::instance()->switchTo(Symbol(name)); }

}  // namespace

Progression* Progression::instance() {
    // Made on the first call and never deleted, so the same instance serves for the rest of the
    // process.
    static Progression* const progression = new Progression();
    return progression;
}

Progression::Progression() = default;
Progression::~Progression() = default;

void Progression::clear() {
    m_current = nullptr;
    m_tasks.clear();
}

// ---- loading --------------------------------------------------------------------------------------

void Progression::define() {
    bang::ScriptManager* manager = GUI::frameworkScriptManager(u"metagame::Progression::define");
    if (!manager) return;
    const Symbol procedure(u"defineProgression");
    const bang::Token* defined = manager->globals().lookup(procedure);
    // The procedure runs only after the globals show it is defined as an array token. Otherwise
    // nothing is run and the tasks are left alone.
    if (!defined || defined->type() != bang::TYPE_ARRAY) {
        logReportf(u"metagame::Progression::define: the data define no \"defineProgression\"; there are no tasks");
        return;
    }
    const bang::Token result = manager->runProcedure(procedure);
    if (result.type() != bang::TYPE_DICT) {
        logReportf(u"metagame::Progression::define: \"defineProgression\" left no dictionary; the tasks stay as they are");
        return;
    }
    read(result.dictionary());
}

void Progression::read(const bang::Dictionary& dictionary) {
    bang::Array tasks;
    if (!bang::lookup(dictionary, Symbol(u"tasks"), bang::TYPE_ARRAY, tasks, u"metagame::Progression::read")) return;
    // The list is emptied only once "tasks" has been found, so a failed lookup keeps the old
    // tasks. m_current is set to null before the tasks that own its target are freed.
    m_current = nullptr;
    m_tasks.clear();
    for (unsigned i = 0; i < tasks.size(); ++i) {
        const bang::Token& element = tasks.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"metagame::Progression::read: task %u is not a dictionary; skipped", i);
            continue;
        }
        // Skipped elements take no slot, so a task's index counts only the dictionaries before it.
        m_tasks.push_back(std::make_unique<Task>());
        m_tasks.back()->read(element.dictionary());
    }
}

// ---- queries ----------------------------------------------------------------------------------------

std::uint32_t Progression::currentTaskIndex() const {
    for (std::size_t i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i].get() == m_current) return static_cast<std::uint32_t>(i);
    // Gives 0 both for the first task and when there is no current task, so callers cannot tell
    // these apart.
    return 0;
}

Task* Progression::findTask(Symbol name) const {
    for (const auto& task : m_tasks)
        if (task->name() == name) return task.get();
    return nullptr;
}

std::uint32_t Progression::taskIndex(Symbol name) const {
    for (std::size_t i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i]->name() == name) return static_cast<std::uint32_t>(i);
    // An unknown name also gives 0, so the flower and boat queries treat a missing task like the
    // first one.
    return 0;
}

std::vector<Symbol> Progression::taskNames() const {
    std::vector<Symbol> names;
    names.reserve(m_tasks.size());
    for (const auto& task : m_tasks) names.push_back(task->name());
    return names;
}

Symbol Progression::firstTaskName() const { return m_tasks.empty() ? Symbol::empty() : m_tasks.front()->name(); }

Symbol Progression::lastTaskName() const { return m_tasks.empty() ? Symbol::empty() : m_tasks.back()->name(); }

std::uint32_t Progression::currentTaskIslandIndex() const {
    return m_current ? island::Islands::instance().indexOfDefinition(m_current->islandName()) : 0;
}

String Progression::levelText(Symbol name) const {
    if (!m_current || !m_current->hasLevelText()) return String();
    const bang::Dictionary texts = m_current->currentLevelTexts();
    String text;
    if (bang::lookup(texts, name, bang::TYPE_STRING, text, u"metagame::Progression::levelText")) return text;
    if (bang::lookup(texts, Symbol(u"default"), bang::TYPE_STRING, text, u"metagame::Progression::levelText"))
        return text;
    return String();
}

bool Progression::hannahAndHoratioIntroduced() const {
    // The current task is checked before the loop stops, so it counts as introduced. With no
    // current task m_current is null and never matches, so every task is checked.
    for (const auto& task : m_tasks) {
        if (task->introducesHannahAndHoratio()) return true;
        if (task.get() == m_current) return false;
    }
    return false;
}

bool Progression::purpleAndOrangeFlowerGrown() const {
    // Strictly before: with the flower task at index 1 and the current task at 3, 1 < 3 gives
    // true. While the flower task itself is current, it gives false.
    return taskIndex(Symbol(u"growPurpleAndOrangeFlower")) < currentTaskIndex();
}

bool Progression::bananaBoatRepaired() const { return taskIndex(Symbol(u"repairBananaBoat")) < currentTaskIndex(); }

// ---- changes ------------------------------------------------------------------------------------------

bool Progression::knowsTask(Symbol name, const char16_t* operation) const {
    if (findTask(name)) return true;
    // Without tasks the loader has said so already.
    if (!m_tasks.empty())
        logReportf(u"metagame::Progression::%s: there is no task named \"%s\"", operation,
                   taskNameText(name));
    return false;
}

void Progression::completeTasksBefore(Symbol name) {
    for (const auto& task : m_tasks) {
        // Only tasks before the first of that name are completed; the named task and those after
        // it stay untouched.
        if (task->name() == name) return;
        task->complete();
    }
}

void Progression::makeCurrent(Symbol name) {
    completeTasksBefore(name);
    // Callers first check the name with knowsTask, so findTask finds the task here and m_current
    // is not null.
    m_current = findTask(name);
}

void Progression::startTask(Symbol name) {
    if (!knowsTask(name, u"startTask")) return;
    makeCurrent(name);
    m_current->begin();
    BetaLog::instance()->addEvent(Symbol(u"Start task"), bang::Token(name));
}

void Progression::resumeTask(Symbol name, const bang::Dictionary& saved) {
    if (!knowsTask(name, u"resumeTask")) {
        // An unknown saved name falls back to starting the first task, unless there are no tasks
        // at all.
        if (!m_tasks.empty()) startTask(firstTaskName());
        return;
    }
    makeCurrent(name);
    m_current->resume(saved);
    BetaLog::instance()->addEvent(Symbol(u"Resume task"), bang::Token(name));
}

void Progression::resetAndStartTask(Symbol name) {
    if (!knowsTask(name, u"resetAndStartTask")) return;
    const island::Island* current = island::Islands::instance().currentIsland();
    // The old current task's set-up is reset before m_current moves, because makeCurrent below
    // replaces it.
    if (m_current && current &&
        (current->state() == island::Island::TASK_CHEST || current->state() == island::Island::TASK_PLAY))
        m_current->resetTaskSetup();
    makeCurrent(name);
    // Set to PENDING before begin, so the task starts over whatever state it had.
    m_current->setState(Task::PENDING);
    m_current->begin();
}

void Progression::finishIntro() {
    if (m_current) m_current->finishIntro();
    // The listener runs after the task has handled the end of the intro.
    if (m_introFinished) m_introFinished();
}

void Progression::continueAfterQuestLog() {
    if (!m_current) {
        switchProgressionScreen(u"home");
        return;
    }
    const island::Island* current = island::Islands::instance().currentIsland();
    const bool onTaskIsland =
        current && current->definition() && current->definition()->name() == m_current->islandName();
    if (m_current->infinite() || !onTaskIsland) {
        switchProgressionScreen(u"home");
        return;
    }
    m_current->advance();
    // Only a task that advance made COMPLETE hands over to the next task; any other state stays as
    // it is.
    if (m_current->state() != Task::COMPLETE) return;
    // With 5 tasks and the current one at index 2, the task at 3 becomes current and begins. At
    // index 4, next is 5, which is not below 5, so the last task stays current.
    const std::uint32_t next = currentTaskIndex() + 1;
    if (next < m_tasks.size()) {
        m_current = m_tasks[next].get();
        m_current->begin();
    } else {
        // The story is over: the last task stays current.
        switchProgressionScreen(u"home");
    }
}

void Progression::resumeAfterLoad() {
    // Only a task awaiting interaction has its set-up reset; a task in any other state is left as
    // it is.
    if (m_current && m_current->state() == Task::AWAITING_INTERACTION) m_current->resetTaskSetup();
    const Marova2* application = Marova2::instance();
    if (application && application->mode() == Marova2::MODE_SCREENSAVER)
        switchProgressionScreen(u"home");
    else if (m_current)
        m_current->showStateScreen();
}

void Progression::travelToIsland(Symbol island) {
    island::Islands& islands = island::Islands::instance();
    // Per the header, a name that no definition bears selects the first island.
    islands.setCurrent(islands.indexOfDefinition(island));
    switchProgressionScreen(u"home");
}

}  // namespace metagame
