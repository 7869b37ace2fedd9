#pragma once
// metagame::Progression: the game's story line, the ordered list of all tasks
// (metagame/Task.h), and the one task that is current for the player. Made
// on first use and kept for the life of the process; the tasks are read once
// while loading from the script procedure "defineProgression", which leaves a
// dictionary whose "tasks" holds the task definitions in story order.
//
// A profile sets the current task when it is loaded or set up; starting or
// resuming a task completes every task before it again (the grants skip what
// the profile has already), and the tasks after it are not touched. Without a
// current task every query gives its default (index 0, empty texts, no
// introduction). A name that no task bears starts nothing (one log line);
// resuming such a name starts the first task instead. The last task, once
// complete, stays current.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}

namespace metagame {

class Task;

class Progression {
public:
    static Progression* instance();

    Progression(const Progression&) = delete;
    Progression& operator=(const Progression&) = delete;

    // ---- loading ------------------------------------------------------------------------------
    // Runs "defineProgression" in the framework's script manager and reads the
    // dictionary it leaves; without the procedure or its dictionary, one log
    // line and the tasks stay as they are.
    void define();
    // With "tasks": no current task, and the tasks anew from its dictionaries
    // (other elements are reported and skipped). Without it nothing changes.
    void read(const bang::Dictionary& dictionary);

    // ---- queries ------------------------------------------------------------------------------
    Task* currentTask() const { return m_current; }
    // 0 without a current task.
    std::uint32_t currentTaskIndex() const;
    // Null when no task has the name.
    Task* findTask(Symbol name) const;
    // 0 when no task has the name.
    std::uint32_t taskIndex(Symbol name) const;
    std::vector<Symbol> taskNames() const;
    // Empty without tasks.
    Symbol firstTaskName() const;
    Symbol lastTaskName() const;
    std::uint32_t taskCount() const { return static_cast<std::uint32_t>(m_tasks.size()); }
    // The island set's index of the current task's island (0 when none has it).
    std::uint32_t currentTaskIslandIndex() const;
    // The current task's level text of the name, else its "default", else
    // empty; empty past the task's last level text.
    String levelText(Symbol name) const;
    // A task from the first up to the current one introduces Hannah and
    // Horatio (without a current task: any task).
    bool hannahAndHoratioIntroduced() const;
    // The task "growPurpleAndOrangeFlower" / "repairBananaBoat" lies before
    // the current task.
    bool purpleAndOrangeFlowerGrown() const;
    bool bananaBoatRepaired() const;

    // ---- changes of the current task -------------------------------------------------------
    // Every task before the first of the name is completed (every task when
    // none has the name).
    void completeTasksBefore(Symbol name);
    // The tasks before it completed, the task current and begun; beta event
    // "Start task".
    void startTask(Symbol name);
    // The same, the task resumed from its saved dictionary; beta event
    // "Resume task".
    void resumeTask(Symbol name, const bang::Dictionary& saved);
    // In the island's task chest or task play the current task's set-up is
    // reset first; then the tasks before the named one are completed and it
    // becomes current, pending, and begins.
    void resetAndStartTask(Symbol name);
    // The intro cut scene has ended.
    void finishIntro();
    // The quest log was closed: on the current task's island the task
    // advances, and a task that is now complete hands over to the next one;
    // elsewhere (or for an infinite task) the screen "home".
    void continueAfterQuestLog();
    // After a profile was loaded or set up: a task awaiting its interaction
    // has its set-up reset; then its state's screen (the screen "home" in the
    // screen saver).
    void resumeAfterLoad();
    // The island of that definition name (the first when none has it) becomes
    // current and the screen "home" is shown.
    void travelToIsland(Symbol island);

    // Called by finishIntro after the task's; an empty function removes it.
    void setIntroFinishedListener(std::function<void()> listener) { m_introFinished = std::move(listener); }

    // No current task, no tasks (tests start afresh).
    void clear();

private:
    Progression();
    ~Progression();

    // Reports an unknown name; false then.
    bool knowsTask(Symbol name, const char16_t* operation) const;
    // completeTasksBefore and the named task current.
    void makeCurrent(Symbol name);

    Task* m_current = nullptr;
    std::vector<std::unique_ptr<Task>> m_tasks;
    std::function<void()> m_introFinished;
};

}  // namespace metagame
