#pragma once
// The start-up call that enters the game's item kinds into the item type
// table, each kind in its place of the table.

namespace item {

void registerItemTypes();

}  // namespace item
