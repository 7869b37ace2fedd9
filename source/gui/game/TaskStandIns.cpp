/*
 * Holds one MapTask in a function-local static that stays empty until set; currentTask returns it
 * by value.
 */
#include "gui/game/TaskStandIns.h"

namespace GUI::standin {

namespace {

MapTask& keptMapTask() {
    static MapTask task;
    return task;
}

}  // namespace

MapTask currentTask() { return keptMapTask(); }

void setCurrentTask(const MapTask& task) { keptMapTask() = task; }

}  // namespace GUI::standin
