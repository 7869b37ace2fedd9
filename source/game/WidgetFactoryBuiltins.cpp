/*
 * Script builtins that each create one game widget. Every builtin hands its own script name and a
 * factory to bindings::runWidgetMaker, which reads the arguments, lets the new widget read its
 * dictionary, files it and pushes its identifier. Most factories come from the makeGameWidget
 * template, which default-constructs the class. The scrolled window and the tab control use
 * factory functions from the GUI namespace instead. To add a widget, add a builtin here that
 * passes a matching name and a factory, declare it in the header, and register it in the game
 * builtin table.
 */
#include "game/WidgetFactoryBuiltins.h"

#include "bindings/WidgetMakerBuiltins.h"
#include "gui/Image.h"
#include "gui/game/CutSceneWidget.h"
#include "gui/game/DialogWidget.h"
#include "gui/game/FlashWidget.h"
#include "gui/game/GameButton.h"
#include "gui/game/HomeIslandButton.h"
#include "gui/game/IslandWidget.h"
#include "gui/game/ItemDock.h"
#include "gui/game/Marova2ScrolledWindow.h"
#include "gui/game/Marova2TabControl.h"
#include "gui/game/MicrogameWidget.h"
#include "gui/game/PackedImage.h"
#include "gui/game/SnapshotWidget.h"
#include "gui/game/Porthole.h"
#include "gui/game/ProfileList.h"
#include "gui/game/SandDollarDisplay.h"
#include "gui/game/School.h"
#include "gui/game/SkyStrip.h"
#include "gui/game/ViewportWidget.h"
#include "gui/game/WaterDistortionWidget.h"
#include "gui/game/WorldMap.h"

namespace game {

namespace {

// Default-constructs a widget of class W and returns it as a plain GUI::Widget pointer. The
// caller, runWidgetMaker, decides what becomes of it, so the template keeps no reference. W must
// be default-constructible and derive from GUI::Widget.
template <class W>
GUI::Widget* makeGameWidget() {
    return new W();
}

}  // namespace

void builtin_dialogWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    // The string is the builtin's own name and is given to runWidgetMaker along with the factory.
    // Every builtin below repeats this pairing, so a renamed builtin should change both.
    bindings::runWidgetMaker(interpreter, failed, "builtin_dialogWidget", makeGameWidget<GUI::DialogWidget>);
}

void builtin_flashWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_flashWidget", makeGameWidget<GUI::FlashWidget>);
}

void builtin_cutSceneWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_cutSceneWidget", makeGameWidget<GUI::CutSceneWidget>);
}

void builtin_scrimWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    // This builtin follows the same steps as the others and makes a GUI::ScrimWidget.
    bindings::runWidgetMaker(interpreter, failed, "builtin_scrimWidget", makeGameWidget<GUI::ScrimWidget>);
}

void builtin_gameButton(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_gameButton", makeGameWidget<GUI::GameButton>);
}

void builtin_homeIslandButton(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_homeIslandButton", makeGameWidget<GUI::HomeIslandButton>);
}

void builtin_islandWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_islandWidget", makeGameWidget<GUI::IslandWidget>);
}

void builtin_itemDock(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_itemDock", makeGameWidget<GUI::ItemDock>);
}

void builtin_itemDockLabel(bang::Interpreter& interpreter, std::int32_t& failed) {
    // The dock's label is a separate class with a builtin of its own, next to itemDock.
    bindings::runWidgetMaker(interpreter, failed, "builtin_itemDockLabel", makeGameWidget<GUI::ItemDockLabel>);
}

void builtin_worldMap(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_worldMap", makeGameWidget<GUI::WorldMap>);
}

void builtin_snapshotWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    // Defined here between worldMap and packedImage, while the header declares it after
    // packedImage; the order has no effect.
    bindings::runWidgetMaker(interpreter, failed, "builtin_snapshotWidget", makeGameWidget<GUI::SnapshotWidget>);
}

void builtin_packedImage(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_packedImage", makeGameWidget<GUI::PackedImage>);
}

void builtin_porthole(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_porthole", makeGameWidget<GUI::Porthole>);
}

void builtin_profileList(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_profileList", makeGameWidget<GUI::ProfileList>);
}

void builtin_sandDollarDisplay(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_sandDollarDisplay", makeGameWidget<GUI::SandDollarDisplay>);
}

void builtin_marova2ScrolledWindow(bang::Interpreter& interpreter, std::int32_t& failed) {
    // This passes GUI::makeMarova2ScrolledWindow instead of a makeGameWidget instance. Any
    // function with the same signature as the template works here.
    bindings::runWidgetMaker(interpreter, failed, "builtin_marova2ScrolledWindow", GUI::makeMarova2ScrolledWindow);
}

void builtin_marova2TabControl(bang::Interpreter& interpreter, std::int32_t& failed) {
    // This also uses a GUI factory function in place of the template.
    bindings::runWidgetMaker(interpreter, failed, "builtin_marova2TabControl", GUI::makeMarova2TabControl);
}

void builtin_microgameWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_microgameWidget", makeGameWidget<GUI::MicrogameWidget>);
}

void builtin_waterDistortionWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    // The script name waterDistortionWidget makes a widget of class GUI::WaterDistortion.
    bindings::runWidgetMaker(interpreter, failed, "builtin_waterDistortionWidget", makeGameWidget<GUI::WaterDistortion>);
}

void builtin_schoolWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    // The script name schoolWidget makes a widget of class GUI::School.
    bindings::runWidgetMaker(interpreter, failed, "builtin_schoolWidget", makeGameWidget<GUI::School>);
}

void builtin_skyStrip(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_skyStrip", makeGameWidget<GUI::SkyStrip>);
}

void builtin_viewportWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    // This is the last factory in the file and follows the same steps as the rest.
    bindings::runWidgetMaker(interpreter, failed, "builtin_viewportWidget", makeGameWidget<GUI::ViewportWidget>);
}

}  // namespace game
