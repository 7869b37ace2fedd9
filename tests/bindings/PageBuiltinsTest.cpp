// The page, widget attribute and layer builtins against pages that a page file
// made with the widget makers: page states by their symbols, widgets found by
// page and name or by path, attributes read in and written out, pages moved,
// and layers switched off and on by their exact names.

#include <string>

#include <gtest/gtest.h>

#include "bang/Lookup.h"
#include "gui/Variable.h"
#include "GuiBindingsTesting.h"

namespace {

using bindings_testing::reported;
using bindings_testing::typeCheck;

// A menu of a panel with a button and a variable, whose exit lasts a second,
// and an active heads-up display.
const char* const PAGES =
    "( menu: ( name: 'menu' layer: 'menu' states: ( exit: ( duration: 1 ) )\n"
    "          children: [ ( name: 'panel' position: [ 10 10 ]\n"
    "                        children: [ ( name: 'ok' position: [ 1 2 ] ) pushButton\n"
    "                                    ( name: 'count' value: 3 ) variable ] ) widget ] ) page\n"
    "  hud: ( name: 'hud' layer: 'background' state: 'active' ) page )\n";

class PageBuiltins : public bindings_testing::GuiBindingsFixture {
protected:
    void SetUp() override {
        bindings_testing::GuiBindingsFixture::SetUp();
        ASSERT_EQ(loadPages(PAGES).size(), 2u);
        menu = page(u"menu");
        ASSERT_NE(menu, nullptr);
    }

    GUI::Widget* widget(const char16_t* name) const { return menu->findWidget(Symbol(name)); }

    GUI::Page* menu = nullptr;
};

TEST_F(PageBuiltins, StatesGoByTheirSymbols) {
    EXPECT_EQ(run(u"'menu' pageState 'hud' pageState"), "inactive active");
    EXPECT_EQ(run(u"'menu' pageExists 'nowhere' pageExists"), "'true' 'false'");
    // The state pushed is an executable symbol equal to the literal one.
    const bang::Array state = values(u"'hud' pageState");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_TRUE(state.get(0).isExecutable());
    EXPECT_EQ(run(u"'hud' pageState 'active' =="), "true");

    struct Case {
        const char16_t* script;
        int state;
    };
    const Case cases[] = {
        {u"'menu' pageEnter", GUI::PAGE_ACTIVE},           // no entry animation: active at once
        {u"'menu' pageEnter", GUI::PAGE_ACTIVE},           // open already: unchanged
        {u"'menu' pageExit", GUI::PAGE_EXIT},              // the exit lasts a second
        {u"'menu' 'active' setPageState", GUI::PAGE_ACTIVE},
        {u"'menu' 'exit' setPageState", GUI::PAGE_EXIT},
        {u"'menu' pageExit", GUI::PAGE_EXIT},              // exiting already: unchanged
        {u"'menu' 'inactive' setPageState", GUI::PAGE_INACTIVE},
        {u"'menu' 'enter' setPageState", GUI::PAGE_ACTIVE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), "") << platform::toUtf8(c.script);
        EXPECT_EQ(menu->state(), c.state) << platform::toUtf8(c.script);
    }
    EXPECT_EQ(run(u"'menu' 'inactive' setPageState 'menu' pageState"), "inactive");
}

TEST_F(PageBuiltins, UnknownNamesAndStatesAreReportedAndChangeNothing) {
    expectFailures({
        {u"'menu' 'open'", u"setPageState", "", "builtin_setPageState: Page state unrecogized: 'menu' -> 'open'"},
        {u"'nowhere'", u"pageEnter", "", "builtin_pageEnter: page not found: nowhere"},
        {u"'nowhere'", u"pageState", "", "builtin_pageState: page not found: nowhere"},
        {u"'menu' 'nothing'", u"writeDict", "", "builtin_writeDict: widget not found: menu nothing"},
        {u"[ 'menu' 'panel' 'nothing' ]", u"writeDictPathed", "",
         "builtin_writeDictPathed: widget not found: ['menu' 'panel' 'nothing']"},
        {u"[ 'menu' 7 ] ( )", u"readDictPathed", "", "builtin_readDictPathed: widget not found: ['menu' 7]"},
        {u"'menu' [ 1 ]", u"pageSetPosition", "",
         "builtin_pageSetPosition: the position is not an array of two numbers"},
        // Arguments are tested one by one; those below a failure stay.
        {u"'keep' 5 'active'", u"setPageState", "'keep'",
         "builtin_setPageState: " + typeCheck("name", "5", "number", "symbol")},
        {u"'menu' 5 ( )", u"readDict", "'menu'", "builtin_readDict: " + typeCheck("widget", "5", "number", "symbol")},
        {u"'menu' ( )", u"pageSetPosition", "'menu'",
         "builtin_pageSetPosition: " + typeCheck("position", "()", "dictionary", "array")},
    });
    EXPECT_EQ(menu->state(), GUI::PAGE_INACTIVE);
    EXPECT_EQ(menu->position(), math::Vector2D(0, 0));
}

TEST_F(PageBuiltins, WidgetsReadAndWriteTheirAttributesByNameOrPath) {
    EXPECT_EQ(run(u"[ 'menu' 'panel' 'ok' ] writeDictPathed"), "(name: ok position: [1 2] visible: 'true')");
    EXPECT_EQ(run(u"[ 'menu' 'panel' 'ok' ] ( position: [ 5 6 ] ) readDictPathed"), "");
    EXPECT_EQ(widget(u"ok")->position(), math::Vector2D(5, 6));
    // A path of one name is the page itself; names are found depth first.
    EXPECT_EQ(run(u"[ 'menu' ] ( visible: 'false' ) readDictPathed [ 'menu' 'ok' ] writeDictPathed 'position' lookup"),
              "[5 6]");
    EXPECT_FALSE(menu->isVisible());

    // Every write is a fresh dictionary: changing it changes nothing until it is read back.
    EXPECT_EQ(run(u"'menu' 'count' writeDict 'value' 9 insert 'menu' 'count' writeDict 'value' lookup"), "3");
    EXPECT_EQ(run(u"'menu' 'count' 'menu' 'count' writeDict dup 'value' 9 insert readDict"), "");
    const auto* count = dynamic_cast<const GUI::Variable*>(widget(u"count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->value().number(), 9.0f);
}

TEST_F(PageBuiltins, APageMovesWithoutALayoutPass) {
    EXPECT_EQ(run(u"'menu' [ 30 40 7 ] pageSetPosition"), "");
    EXPECT_EQ(menu->position(), math::Vector2D(30, 40));
    EXPECT_EQ(widget(u"ok")->toScreen(math::Vector2D(0, 0)), math::Vector2D(41, 52));
}

TEST_F(PageBuiltins, LayersSwitchByTheirExactNameOnly) {
    EXPECT_EQ(run(u"\"menu\" layerHide"), "");
    EXPECT_FALSE(layer(u"menu")->isEnabled());
    EXPECT_TRUE(layer(u"background")->isEnabled());
    EXPECT_EQ(run(u"\"menu\" layerShow"), "");
    EXPECT_TRUE(layer(u"menu")->isEnabled());

    // A name of no layer reaches none (not the bottom layer either).
    expectFailures({
        {u"\"nowhere\"", u"layerHide", "", "builtin_layerHide: layer not found: nowhere"},
        {u"\"Menu\"", u"layerHide", "", "builtin_layerHide: layer not found: Menu"},
        {u"'menu'", u"layerHide", "", "builtin_layerHide: " + typeCheck("name", "'menu'", "symbol", "string")},
    });
    EXPECT_TRUE(layer(u"background")->isEnabled());
    EXPECT_TRUE(layer(u"menu")->isEnabled());
    layer(u"background")->setEnabled(false);
    expectFailures({{u"\"nowhere\"", u"layerShow", "", "builtin_layerShow: layer not found: nowhere"}});
    EXPECT_FALSE(layer(u"background")->isEnabled());
}

}  // namespace
