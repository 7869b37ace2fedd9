/*
 * Draws the bowling level's score sheet as a widget, and provides the script builtin that makes
 * such a widget.
 */
#include "CocoBowl/source/ScoreboardWidget.h"

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "bindings/WidgetMakerBuiltins.h"

namespace GUI {

// Draws nothing unless a bowling engine is current and has a level; the sheet then draws itself
// from the widget's origin.
void ScoreboardWidget::renderSelf(video::Canvas& canvas) {
    const cocoBowl::CocoBowl* engine = cocoBowl::currentEngine();
    const cocoBowl::Level* level = engine ? engine->level() : nullptr;
    if (level) level->scoreSheet().render(canvas);
}

}  // namespace GUI

namespace cocoBowl {

namespace {

GUI::Widget* makeScoreboardWidget() { return new GUI::ScoreboardWidget(); }

}  // namespace

// The shared widget maker gets this builtin's name and the maker, so only the widget type is
// specific here.
void builtin_scoreboardWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_scoreboardWidget", makeScoreboardWidget);
}

}  // namespace cocoBowl
