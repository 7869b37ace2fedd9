#include "user/SavedStateStandIns.h"

#include "bang/Dictionary.h"
#include "island/Islands.h"
#include "screen/ScreenManager.h"

namespace user::standin {

namespace {

// The saved states as read, each a dictionary of its own (never destroyed).
bang::Dictionary& keptTask() {
    static auto* kept = new bang::Dictionary();
    return *kept;
}

bang::Dictionary& keptAnimalAI() {
    static auto* kept = new bang::Dictionary();
    return *kept;
}

// A copy of the contents, so that later changes to either side stay apart.
void keep(bang::Dictionary& kept, const bang::Dictionary& saved) {
    kept.clear();
    kept.insertAll(saved);
}

}  // namespace

void resumeTask(Symbol, const bang::Dictionary& saved) { keep(keptTask(), saved); }

void writeTask(bang::Dictionary& saved) { saved.insertAll(keptTask()); }

void startTask(Symbol) { keptTask().clear(); }

Symbol firstTaskName() { return Symbol::empty(); }

Symbol lastTaskName() { return Symbol::empty(); }

std::uint32_t currentTaskIslandIndex() { return 0; }

void resumeAfterLoad() {}

void travelToIsland(Symbol island) {
    island::Islands& islands = island::Islands::instance();
    islands.setCurrent(islands.indexOfDefinition(island));
    screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
}

void readAnimalAI(const bang::Dictionary& saved) { keep(keptAnimalAI(), saved); }

void writeAnimalAI(bang::Dictionary& saved) { saved.insertAll(keptAnimalAI()); }

void createAIRecords() { keptAnimalAI().clear(); }

void forgetSavedState() {
    keptTask().clear();
    keptAnimalAI().clear();
}

}  // namespace user::standin
