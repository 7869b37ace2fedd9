// The widget makers: each files a widget of its class, read from the
// attribute dictionary, under the next identifier of the widget table; a
// failed call makes nothing and draws no number; the composites file one
// widget with its parts inside.

#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bang/Lookup.h"
#include "bindings/EngineBuiltins.h"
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
#include "GuiBindingsTesting.h"

namespace {

using bindings_testing::typeCheck;
using bindings_testing::widgetNumber;

// dynamic_cast accepts any derived class. isExactly compares the dynamic type, so the table uses
// it for widget and pushButton, where a subclass must not pass.
template <class W>
bool is(const GUI::Widget& widget) {
    return dynamic_cast<const W*>(&widget) != nullptr;
}

template <class W>
bool isExactly(const GUI::Widget& widget) {
    return typeid(widget) == typeid(W);
}

// A key of the class's own that the widget read, seen through the class; null
// for the classes that read only the widget's keys (or none a test can see
// without assets).
template <class W>
std::function<bool(GUI::Widget&)> reads(std::function<bool(W&)> check) {
    // Casts the widget to its class reference and runs the class-specific check on it.
    return [check](GUI::Widget& widget) { return check(dynamic_cast<W&>(widget)); };
}

// What the widget writes under `key`, as display text.
std::string written(const GUI::Widget& widget, const char16_t* key) {
    bang::Dictionary keys;
    // The widget writes all of its state into a fresh dictionary, and only `key` is read back.
    // "(none)" marks a key the widget does not write.
    widget.write(keys);
    const bang::Token* value = keys.lookup(Symbol(key));
    return value ? value->toString().toUtf8() : "(none)";
}

// ownKeys is text spliced into the attribute dictionary after name and position. readOwnKeys is
// null when no class-specific key is checked.
struct Maker {
    const char16_t* name;
    std::function<bool(const GUI::Widget&)> isOfClass;
    const char16_t* ownKeys = u"";
    std::function<bool(GUI::Widget&)> readOwnKeys = nullptr;
};

// Every maker, in registration order.
const Maker MAKERS[] = {
    {u"widget", isExactly<GUI::Widget>},
    {u"dropWidget", is<GUI::DropWidget>},
    {u"page", is<GUI::Page>},
    {u"soundscape", is<GUI::SoundscapeWidget>},
    {u"spline2DWidget", is<GUI::Spline2DWidget>, u"revealSpeed: 2.5",
     reads<GUI::Spline2DWidget>([](GUI::Spline2DWidget& w) { return w.revealSpeed() == 2.5f; })},
    {u"pushButton", isExactly<GUI::PushButton>},
    {u"radioButton", is<GUI::RadioButton>},
    {u"box", is<GUI::Box>},
    {u"checkButton", is<GUI::CheckButton>},
    {u"scaler", is<GUI::Scaler>, u"scale: 4 min: -2",
     reads<GUI::Scaler>([](GUI::Scaler& w) { return w.scale() == 4.0f && w.hasMinimum() && w.minimum() == -2.0f; })},
    {u"titleBar", is<GUI::TitleBar>},
    {u"clipArea", is<GUI::ClipArea>},
    {u"drawArea", is<GUI::DrawWidget>},
    {u"multiLine", is<GUI::MultiLine>, u"contents: [ \"one\" \"two\" ] selectionIndex: 1",
     reads<GUI::MultiLine>(
         [](GUI::MultiLine& w) { return w.lineCount() == 2 && written(w, u"selection") == "\"two\""; })},
    {u"variable", is<GUI::Variable>},
    {u"animatedContainer", is<GUI::AnimatedContainer>},
    {u"border", is<GUI::Border>},
    {u"label", is<GUI::Label>},
    {u"tabControl", is<GUI::TabControl>},
    {u"textEntry", is<GUI::TextEntry>, u"text: \"typed\" maxChars: 12",
     reads<GUI::TextEntry>([](GUI::TextEntry& w) { return w.text() == String(u"typed") && w.maxChars() == 12; })},
    {u"textBox", is<GUI::TextBoxWidget>, u"textBox: ( text: \"boxed\" )",
     reads<GUI::TextBoxWidget>([](GUI::TextBoxWidget& w) { return w.textBox().text() == String(u"boxed"); })},
    {u"gameEngineWidget", is<GUI::GameEngineWidget>},
    {u"image", is<GUI::Image>},
    {u"line", is<GUI::Line>},
    {u"scene", is<GUI::Scene>, u"viewport: [ 1 2 30 40 ]",
     reads<GUI::Scene>([](GUI::Scene& w) { return w.viewport() == math::Rectangle(1, 2, 30, 40); })},
    {u"scrim", is<GUI::ScrimWidget>},
    {u"scrolledWindow", is<GUI::ScrolledWindow>},
    {u"slider", is<GUI::Slider>},
    {u"particleSystemWidget", is<GUI::ParticleSystemWidget>, u"animate: 'false' scale: [ 2 3 ]",
     reads<GUI::ParticleSystemWidget>(
         [](GUI::ParticleSystemWidget& w) { return !w.animates() && w.scale() == math::Vector2D(2, 3); })},
    {u"shapeWidget", is<GUI::ShapeWidget>, u"scrollTexture: [ 0.5 0.25 ]",
     reads<GUI::ShapeWidget>([](GUI::ShapeWidget& w) { return w.scrollTexture() == math::Vector2D(0.5f, 0.25f); })},
    {u"skeletonWidget", is<GUI::SkeletonWidget>, u"skeleton: 'bones' rotation: 30",
     reads<GUI::SkeletonWidget>(
         [](GUI::SkeletonWidget& w) { return w.skeletonName() == Symbol(u"bones") && w.rotation() == 30.0f; })},
    {u"richText", is<GUI::RichTextWidget>, u"text: \"rich\"",
     reads<GUI::RichTextWidget>([](GUI::RichTextWidget& w) { return written(w, u"text") == "\"rich\""; })},
    {u"dragWidget", is<GUI::DragWidget>, u"minX: 5",
     reads<GUI::DragWidget>([](GUI::DragWidget& w) {
         // The attributes set minX to 5, so a move to x 0 must stop at x 5 while y is untouched.
         w.moveTo(math::Vector2D(0, 100));
         return w.position() == math::Vector2D(5, 100);
     })},
};

// The engine table's handler name of a script name.
std::string handlerOf(const char16_t* name) {
    // A linear search of the engine table by script name. A missing name fails the test and
    // returns "", so every report compared afterwards starts with ": ".
    for (unsigned i = 0; i < bindings::ENGINE_BUILTIN_COUNT; ++i)
        if (String(bindings::engineBuiltin(i).name) == String(name)) return bindings::engineBuiltin(i).handlerName;
    ADD_FAILURE() << platform::toUtf8(name) << " is no engine builtin";
    return "";
}

// All setup and helpers come from GuiBindingsFixture.
class WidgetMakers : public bindings_testing::GuiBindingsFixture {};

TEST_F(WidgetMakers, EachMakesItsClassReadFromTheAttributesUnderTheNextNumber) {
    // -1 marks the first maker, which has no number to follow.
    long previous = -1;
    for (const Maker& maker : MAKERS) {
        const std::u16string script =
            u"( name: 'made' position: [ 12 34 ] " + std::u16string(maker.ownKeys) + u" ) " + maker.name;
        Symbol id;
        {
            // Output written while the widget is made is captured, which keeps messages about the
            // unloaded font out of the test log.
            testing_support::CaptureStream quiet;   // the text widgets' font is not loaded
            id = make(script.c_str());
        }
        const long number = widgetNumber(id);
        ASSERT_GE(number, 0) << id.toString().toUtf8();
        if (previous >= 0) {
            EXPECT_EQ(number, previous + 1) << platform::toUtf8(maker.name);
        }
        previous = number;
        // A failed call in between draws no number.
        call(u"3", maker.name);
        call(u"", maker.name);

        // take hands the widget over, and the unique_ptr deletes it at the end of the iteration.
        std::unique_ptr<GUI::Widget> widget = take(id);
        ASSERT_NE(widget, nullptr) << platform::toUtf8(maker.name);
        EXPECT_TRUE(maker.isOfClass(*widget)) << platform::toUtf8(maker.name) << " made " << typeid(*widget).name();
        EXPECT_EQ(widget->name(), Symbol(u"made")) << platform::toUtf8(maker.name);
        EXPECT_EQ(widget->position(), math::Vector2D(12, 34)) << platform::toUtf8(maker.name);
        if (maker.readOwnKeys) {
            EXPECT_TRUE(maker.readOwnKeys(*widget)) << platform::toUtf8(maker.name);
        }
    }
    // Adding a maker to the table or removing one changes this count.
    EXPECT_EQ(std::size(MAKERS), 33u);
}

TEST_F(WidgetMakers, AFailedCallReportsTheHandlerNameAndMakesNothing) {
    const unsigned filed = GUI::WidgetTable::instance().count();
    for (const Maker& maker : MAKERS) {
        const std::string handler = handlerOf(maker.name);
        // Five failures per maker: an empty stack, and the attributes as a number, string, symbol
        // or array. Only the failing top value is popped, so 'below' is left.
        expectFailures({
            {u"", maker.name, "", handler + ": stack underflow"},
            {u"'below' 5", maker.name, "'below'", handler + ": " + typeCheck("attrs", "5", "number", "dictionary")},
            {u"\"text\"", maker.name, "", handler + ": " + typeCheck("attrs", "\"text\"", "string", "dictionary")},
            {u"'made'", maker.name, "", handler + ": " + typeCheck("attrs", "'made'", "symbol", "dictionary")},
            {u"[ 1 ]", maker.name, "", handler + ": " + typeCheck("attrs", "[1]", "array", "dictionary")},
        });
    }
    // None of the failures added a widget to the table.
    EXPECT_EQ(GUI::WidgetTable::instance().count(), filed);
}

TEST_F(WidgetMakers, CompositesFileOneWidgetWithItsPartsInside) {
    struct Case {
        const char16_t* name;
        std::function<void(const GUI::Widget&)> parts;
    };
    const Case cases[] = {
        {u"tabControl",
         [](const GUI::Widget& widget) {
             const auto& control = dynamic_cast<const GUI::TabControl&>(widget);
             // The tab control's two children are its box and its panel, in that order.
             ASSERT_EQ(control.childCount(), 2u);
             EXPECT_EQ(control.child(0), control.box());
             EXPECT_EQ(control.child(1), control.panel());
         }},
        {u"slider",
         [](const GUI::Widget& widget) {
             ASSERT_EQ(widget.childCount(), 3u);
             // A slider holds its handle first, then its two arrows.
             EXPECT_TRUE(is<GUI::SliderHandle>(*widget.child(0)));
             EXPECT_TRUE(is<GUI::SliderArrow>(*widget.child(1)));
             EXPECT_TRUE(is<GUI::SliderArrow>(*widget.child(2)));
         }},
        {u"scrolledWindow",
         [](const GUI::Widget& widget) {
             ASSERT_EQ(widget.childCount(), 3u);   // the content, then the two bars
             for (unsigned i : {1u, 2u}) {
                 ASSERT_TRUE(is<GUI::Slider>(*widget.child(i)));
                 EXPECT_EQ(widget.child(i)->childCount(), 3u);
             }
         }},
    };
    for (const Case& c : cases) {
        const unsigned filed = GUI::WidgetTable::instance().count();
        const std::u16string script = u"( ) " + std::u16string(c.name);
        const Symbol id = make(script.c_str());
        // A composite adds one entry to the table, so its parts are not filed under identifiers of
        // their own.
        EXPECT_EQ(GUI::WidgetTable::instance().count(), filed + 1) << platform::toUtf8(c.name);
        std::unique_ptr<GUI::Widget> widget = take(id);
        ASSERT_NE(widget, nullptr);
        c.parts(*widget);
    }
}

TEST_F(WidgetMakers, OneDictionaryMakesIndependentWidgetsAndChildrenAreAdopted) {
    // One dictionary bound by def feeds both label calls, and each call makes its own widget under
    // its own identifier.
    const bang::Array ids = values(u"'attributes' ( name: 'twin' ) def attributes label attributes label");
    ASSERT_EQ(ids.size(), 2u);
    const Symbol first = ids.get(0).symbol(), second = ids.get(1).symbol();
    madeIds.push_back(first);
    madeIds.push_back(second);
    EXPECT_NE(first, second);
    std::unique_ptr<GUI::Widget> one = take(first), other = take(second);
    ASSERT_TRUE(one && other);
    EXPECT_NE(one.get(), other.get());

    // The children's ids leave the table with their widgets.
    const unsigned filed = GUI::WidgetTable::instance().count();
    // The child dictionaries are made as a box and a push button inside the panel. The table grows
    // by one, so the children get no entries of their own.
    const Symbol parent = make(u"( name: 'panel' children: [ ( name: 'a' ) box ( name: 'b' ) pushButton ] ) widget");
    EXPECT_EQ(GUI::WidgetTable::instance().count(), filed + 1);
    std::unique_ptr<GUI::Widget> panel = take(parent);
    ASSERT_EQ(panel->childCount(), 2u);
    EXPECT_TRUE(is<GUI::Box>(*panel->child(0)));
    // The children keep the order given, and their names come from their own dictionaries.
    EXPECT_EQ(panel->child(1)->name(), Symbol(u"b"));
}

}  // namespace
