#include "metagame/TaskStandIns.h"

namespace metagame::standin {

interaction::Interaction* findRunning(interaction::InteractionManager&, Symbol) { return nullptr; }

bool readyForTaskComplete(interaction::Interaction&) { return true; }

void completeQuest(interaction::Director&) {}

bool isFirefly(const item::Item&) { return false; }

}  // namespace metagame::standin
