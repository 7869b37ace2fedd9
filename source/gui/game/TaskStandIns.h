#pragma once
// Stand-in for what the world map's island buttons read of the progression's
// current task: the island it takes place on and whether it is an infinite
// task. The tasks are not built yet; until they are there is no current task
// unless one is set here. The issue that builds the tasks deletes this file
// and asks metagame::Progression's current task at the same places.

#include "misc/Symbol.h"

namespace GUI::standin {

struct MapTask {
    bool exists = false;
    Symbol island = Symbol::empty();
    bool infinite = false;
};

// The current task as the map sees it; none at first.
MapTask currentTask();
void setCurrentTask(const MapTask& task);

}  // namespace GUI::standin
