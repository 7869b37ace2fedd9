#include "game/WidgetFactoryBuiltins.h"

#include "bindings/WidgetMakerBuiltins.h"
#include "gui/Image.h"
#include "gui/game/CutSceneWidget.h"
#include "gui/game/DialogWidget.h"
#include "gui/game/FlashWidget.h"

namespace game {

namespace {

template <class W>
GUI::Widget* makeGameWidget() {
    return new W();
}

}  // namespace

void builtin_dialogWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_dialogWidget", makeGameWidget<GUI::DialogWidget>);
}

void builtin_flashWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_flashWidget", makeGameWidget<GUI::FlashWidget>);
}

void builtin_cutSceneWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_cutSceneWidget", makeGameWidget<GUI::CutSceneWidget>);
}

void builtin_scrimWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_scrimWidget", makeGameWidget<GUI::ScrimWidget>);
}

}  // namespace game
