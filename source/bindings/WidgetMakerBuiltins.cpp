/*
 * Builds one script builtin per row of a table that pairs a handler name with a widget factory. A
 * builtin is called with only the interpreter and the failure flag, so each row needs its own
 * handler. makerHandler is instantiated once per table index at compile time, and MAKER_HANDLERS
 * holds those instances in table order, so entry i serves row i. widgetMakerHandler finds a row by
 * name and hands out that row's instance. Every instance passes its row's name and factory to
 * runWidgetMaker, which pops the attribute dictionary, builds the widget, lets it read the
 * dictionary and files it.
 */
#include "bindings/WidgetMakerBuiltins.h"

#include <array>
#include <cstring>
#include <iterator>
#include <utility>

#include "bang/BuiltinArguments.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "gui/AnimatedContainer.h"
#include "gui/Border.h"
#include "gui/Box.h"
#include "gui/ClipArea.h"
#include "gui/DrawWidget.h"
#include "gui/DropAndDragWidgets.h"
#include "gui/GameEngineWidget.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MultiLine.h"
#include "gui/Page.h"
#include "gui/PushButton.h"
#include "gui/RadioButton.h"
#include "gui/RichTextWidget.h"
#include "gui/Scaler.h"
#include "gui/SceneWidgets.h"
#include "gui/ScrolledWindow.h"
#include "gui/SkeletonWidget.h"
#include "gui/Slider.h"
#include "gui/Spline2DWidget.h"
#include "gui/TabControl.h"
#include "gui/TextBoxWidget.h"
#include "gui/TextEntry.h"
#include "gui/TitleBar.h"
#include "gui/Variable.h"
#include "gui/WidgetTable.h"

namespace bindings {

namespace {

// Factory for every widget class that its default constructor alone builds, with no parts to
// supply.
template <class W>
GUI::Widget* makePlain() {
    return new W();
}

// Each call builds a new handle and two new arrows, so the scrolled window's two sliders share no
// parts.
GUI::Slider* newSlider() { return new GUI::Slider(new GUI::SliderHandle(), new GUI::SliderArrow(), new GUI::SliderArrow()); }

GUI::Widget* makeTabControl() { return new GUI::TabControl(new GUI::TabBox(), new GUI::TabPanel()); }
GUI::Widget* makeSlider() { return newSlider(); }
// Both sliders alike: the scrolled window decides which is which.
GUI::Widget* makeScrolledWindow() { return new GUI::ScrolledWindow(newSlider(), newSlider()); }

// A table row: the name used for reports and lookup, and the function that builds a fresh widget
// of the row's class.
struct WidgetMaker {
    const char* handlerName;
    GUI::Widget* (*make)();
};

// One row per widget class that scripts can make, in the engine table's order.
const WidgetMaker WIDGET_MAKERS[] = {
    {"builtin_widget", makePlain<GUI::Widget>},
    {"builtin_dropWidget", makePlain<GUI::DropWidget>},
    {"builtin_pageWidget", makePlain<GUI::Page>},
    {"builtin_soundscape", makePlain<GUI::SoundscapeWidget>},
    {"builtin_spline2DWidget", makePlain<GUI::Spline2DWidget>},
    {"builtin_pushButtonWidget", makePlain<GUI::PushButton>},
    {"builtin_radioButton", makePlain<GUI::RadioButton>},
    {"builtin_boxWidget", makePlain<GUI::Box>},
    {"builtin_checkButton", makePlain<GUI::CheckButton>},
    {"builtin_scalerWidget", makePlain<GUI::Scaler>},
    {"builtin_titleBar", makePlain<GUI::TitleBar>},
    {"builtin_clipArea", makePlain<GUI::ClipArea>},
    {"builtin_drawWidget", makePlain<GUI::DrawWidget>},
    {"builtin_multiLine", makePlain<GUI::MultiLine>},
    {"builtin_variable", makePlain<GUI::Variable>},
    {"builtin_animatedContainer", makePlain<GUI::AnimatedContainer>},
    {"builtin_border", makePlain<GUI::Border>},
    {"builtin_labelWidget", makePlain<GUI::Label>},
    {"builtin_tabControl", makeTabControl},
    {"builtin_textEntryWidget", makePlain<GUI::TextEntry>},
    {"builtin_textBoxWidget", makePlain<GUI::TextBoxWidget>},
    {"builtin_gameEngineWidget", makePlain<GUI::GameEngineWidget>},
    {"builtin_imageWidget", makePlain<GUI::Image>},
    {"builtin_lineWidget", makePlain<GUI::Line>},
    {"builtin_scene", makePlain<GUI::Scene>},
    {"builtin_scrim", makePlain<GUI::ScrimWidget>},
    {"builtin_scrolledWindow", makeScrolledWindow},
    {"builtin_slider", makeSlider},
    {"builtin_particleSystemWidget", makePlain<GUI::ParticleSystemWidget>},
    {"builtin_shapeWidget", makePlain<GUI::ShapeWidget>},
    {"builtin_skeletonWidget", makePlain<GUI::SkeletonWidget>},
    {"builtin_richText", makePlain<GUI::RichTextWidget>},
    {"builtin_dragWidget", makePlain<GUI::DragWidget>},
};

// Derived from the table, so adding or removing a row resizes MAX_HANDLERS with it.
constexpr unsigned WIDGET_MAKER_COUNT = static_cast<unsigned>(std::size(WIDGET_MAKERS));

template <unsigned Index>
void makerHandler(bang::Interpreter& interpreter, std::int32_t& failed) {
    // Index is a compile-time constant, so each instance reads only its own row; for Index 7 that
    // is the "builtin_boxWidget" row and its Box factory.
    runWidgetMaker(interpreter, failed, WIDGET_MAKERS[Index].handlerName, WIDGET_MAKERS[Index].make);
}

template <unsigned... Indices>
constexpr auto makeMakerHandlers(std::integer_sequence<unsigned, Indices...>) {
    // Expands to one address per index, {&makerHandler<0>, &makerHandler<1>, ...}, in index order.
    return std::array<bang::BuiltinFunction, sizeof...(Indices)>{&makerHandler<Indices>...};
}

// Built at compile time; entry i belongs to row i of WIDGET_MAKERS.
constexpr auto MAKER_HANDLERS = makeMakerHandlers(std::make_integer_sequence<unsigned, WIDGET_MAKER_COUNT>());

}  // namespace

bang::BuiltinFunction widgetMakerHandler(const char* handlerName) {
    // A linear scan with exact string comparison, where the first matching row wins. handlerName
    // must not be null, since strcmp reads it.
    for (unsigned i = 0; i < WIDGET_MAKER_COUNT; ++i)
        if (std::strcmp(WIDGET_MAKERS[i].handlerName, handlerName) == 0) return MAKER_HANDLERS[i];
    return nullptr;
}

void runWidgetMaker(bang::Interpreter& interpreter, std::int32_t& failed, const char* handlerName,
                    GUI::Widget* (*make)()) {
    bang::BuiltinArguments arguments(interpreter, failed, handlerName);
    bang::Dictionary attributes;
    // A failed pop returns before make, so no widget is allocated when the operand is bad or
    // missing.
    if (!arguments.popDictionary(u"attrs", attributes)) return;
    GUI::Widget* widget = make();
    widget->read(attributes);
    // The identifier is drawn only after the widget has read its attributes.
    interpreter.push(bang::Token(GUI::WidgetTable::instance().addWithNewId(widget), true));
}

}  // namespace bindings
