#pragma once
// The game builtins of the shop, the item definitions and what scripts put on
// the current island:
//
//   startShopping               the shop opens on the current island
//   endShopping                 the shop closes
//   mode setShopMode            'buy', 'sell' or 'move' (any other symbol: buy)
//   shopMode                    -> the shop's mode, an executable symbol
//   n sellSelectedItem          the selected item goes for n sand dollars (truncated)
//   declineToSellSelectedItem   the selection is cleared
//   listAllItemDefinitions      -> the item definitions' names, executable, sorted
//                               by character codes (upper case first)
//   [x y z] islandPositionToPan -> -1 (left edge) to 1 (right edge): where the
//                               current island's camera shows the point
//   defName dict addItem        -> the guid of a new item of the definition, read
//                               from the dictionary and put on the current island
//   dict addParticleEffect      -> the guid of a new effect, the same way
//
// They keep the conventions of bang/BuiltinArguments.h. Without islands those
// of the current island, "addItem" with a name no definition has (or whose
// definition makes no item) and "islandPositionToPan" with anything but three
// numbers report so (after taking their arguments) and push nothing.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace game {

void builtin_startShopping(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_endShopping(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setShopMode(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_shopMode(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_sellSelectedItem(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_declineToSellSelectedItem(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllItemDefinitions(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_islandPositionToPan(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_addItem(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_addParticleEffect(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace game
