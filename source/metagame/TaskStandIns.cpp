/*
 * Reports every item as not a firefly, whatever item is passed.
 */
#include "metagame/TaskStandIns.h"

namespace metagame::standin {

bool isFirefly(const item::Item&) { return false; }

}  // namespace metagame::standin
