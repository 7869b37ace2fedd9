#pragma once
// Stand-ins for what the tasks and the task chest ask of subsystems that are
// not built yet: the firefly items.
// Each is the least the callers need; the work that builds the real thing
// deletes its stand-in here and calls the real operation at the same place.

#include "misc/Symbol.h"

namespace item {
class Item;
}

namespace metagame::standin {

// ---- items --------------------------------------------------------------------------------------
// Whether the item is a firefly: there is no firefly kind yet.
bool isFirefly(const item::Item& item);

}  // namespace metagame::standin
