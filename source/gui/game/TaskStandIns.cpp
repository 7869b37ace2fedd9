#include "gui/game/TaskStandIns.h"

namespace GUI::standin {

namespace {

MapTask& keptTask() {
    static MapTask task;
    return task;
}

}  // namespace

MapTask currentTask() { return keptTask(); }

void setCurrentTask(const MapTask& task) { keptTask() = task; }

}  // namespace GUI::standin
