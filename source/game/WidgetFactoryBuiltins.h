#pragma once
// The game builtins that make the game's own widgets, one per widget class:
//
//     ( name: 'balloon' ) dialogWidget   % -> #widget-N#
//
// Each takes an attribute dictionary ("attrs"), makes a widget of its class,
// lets it read the dictionary, files it in the widget table under the next
// identifier and pushes the identifier as an executable symbol; a missing or
// mistyped argument is reported and makes nothing (the steps of the engine's
// widget makers, bindings/WidgetMakerBuiltins.h).
//
// Here are the factories of the classes that exist so far; the others stand in
// the game builtin table (game/GameBuiltins.h) until their classes are built.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace game {

void builtin_dialogWidget(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_flashWidget(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_cutSceneWidget(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_scrimWidget(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_gameButton(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_homeIslandButton(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_islandWidget(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_itemDock(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_itemDockLabel(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_worldMap(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_packedImage(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_snapshotWidget(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_porthole(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_profileList(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_sandDollarDisplay(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_marova2ScrolledWindow(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_marova2TabControl(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_microgameWidget(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_waterDistortionWidget(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_schoolWidget(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_skyStrip(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_viewportWidget(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace game
