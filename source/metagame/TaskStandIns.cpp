#include "metagame/TaskStandIns.h"

namespace metagame::standin {

void completeQuest(interaction::Director&) {}

bool isFirefly(const item::Item&) { return false; }

}  // namespace metagame::standin
