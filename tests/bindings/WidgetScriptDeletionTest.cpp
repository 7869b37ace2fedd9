// Widgets whose own scripts take them away: a button's click, hover, press or
// Return key, a check button's switch, a widget's timed script while the
// tree updates, and a timed script that replaces the script channel it runs
// in. The scripts use readDict with "children" or "scriptChannel" on an
// ancestor or on the widget itself; the dispatch that ran them goes on with
// widgets and channels that must still be there (the address sanitizer sees
// any use after their deletion), and they are gone once it has ended.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiBindingsTesting.h"
#include "bang/ScriptFrameList.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "gui/WidgetDispatch.h"

namespace {

// A page "menu" holding a panel with one widget of the class, its attributes
// given; the page is active and the widget lies at (100, 100), 40 by 20.
std::string menuWith(const std::string& widgetClass, const std::string& attributes) {
    return "( menu: ( name: 'menu' layer: 'menu' state: 'active'\n"
           "          children: [ ( name: 'panel' children: [\n"
           "              ( name: 'own' position: [ 100 100 ] bounds: ( type: 'rectangle' size: [ 40 20 ] ) " +
           attributes + " ) " + widgetClass + " ] ) widget ] ) page )\n";
}

// Takes the panel, with the widget in it, off the page.
const char* const REMOVE_PANEL = "{ [ 'menu' ] ( children: [ ] ) readDictPathed }";

framework::Event pointerEvent(std::int32_t kind, const math::Vector2D& at) {
    framework::Event event(kind, math::Point(static_cast<int>(at.x), static_cast<int>(at.y)),
                           kind == framework::Event::MOUSE_BUTTON_UP ? 0 : framework::MOUSE_BUTTON_LEFT);
    event.setButton(framework::MOUSE_BUTTON_LEFT);
    event.setClickCount(1);
    return event;
}

framework::Event returnKeyEvent(std::int32_t kind) {
    framework::Event event(kind, math::Point(0, 0), 0);
    event.setKey(framework::KEY_RETURN);
    return event;
}

class WidgetScriptDeletion : public bindings_testing::GuiBindingsFixture {
protected:
    // Loads the page; the centre of its widget on the screen.
    math::Vector2D load(const std::string& pages) {
        EXPECT_EQ(loadPages(pages).size(), 1u);
        menu = page(u"menu");
        EXPECT_NE(menu, nullptr);
        GUI::Widget* own = menu ? menu->findWidget(Symbol(u"own")) : nullptr;
        EXPECT_NE(own, nullptr);
        if (!own) return math::Vector2D(0, 0);
        const math::Rectangle box = own->screenBounds();
        return math::Vector2D(box.m_x + box.m_w / 2, box.m_y + box.m_h / 2);
    }
    // The widget went with the panel, and nothing waits to be deleted.
    void expectPanelGone() {
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->childCount(), 0u);
        EXPECT_EQ(menu->findWidget(Symbol(u"own")), nullptr);
        EXPECT_EQ(GUI::WidgetDispatch::pendingCount(), 0u);
        GUI::PageManager::destroyInstance();
        menu = nullptr;
    }

    GUI::Page* menu = nullptr;
};

TEST_F(WidgetScriptDeletion, AButtonThatTakesItselfAwayFinishesItsEvent) {
    using Event = framework::Event;
    const std::string removal(REMOVE_PANEL);
    // A pointer event at the widget's centre, or the same far from it.
    struct Pointer {
        std::int32_t kind;
        bool away;
    };
    const struct {
        const char* what;
        const char* widgetClass;
        std::string attributes;
        std::vector<Pointer> pointer;
        std::vector<std::int32_t> keys;
    } cases[] = {
        {"click", "pushButton", "onClick: " + removal,
         {{Event::MOUSE_BUTTON_DOWN, false}, {Event::MOUSE_BUTTON_UP, false}}, {}},
        {"press", "pushButton", "onDown: " + removal, {{Event::MOUSE_BUTTON_DOWN, false}}, {}},
        {"hover", "pushButton", "onMouseOver: " + removal, {{Event::MOUSE_MOTION, false}}, {}},
        {"leaving", "pushButton", "onMouseOut: " + removal,
         {{Event::MOUSE_MOTION, false}, {Event::MOUSE_MOTION, true}}, {}},
        {"Return", "pushButton", "keyboardFocusable: 'true' onClick: " + removal, {},
         {Event::KEY_DOWN, Event::KEY_UP}},
        {"switched", "checkButton", "onClickOn: " + removal + " onClickOff: " + removal,
         {{Event::MOUSE_BUTTON_DOWN, false}, {Event::MOUSE_BUTTON_UP, false}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const math::Vector2D centre = load(menuWith(c.widgetClass, c.attributes));
        for (const Pointer& event : c.pointer)
            menu->handleEvent(pointerEvent(event.kind, event.away ? math::Vector2D(500, 500) : centre));
        for (std::int32_t kind : c.keys) menu->handleEvent(returnKeyEvent(kind));
        expectPanelGone();
    }
}

TEST_F(WidgetScriptDeletion, ATimedScriptThatTakesAwayItsParentLetsTheUpdateFinish) {
    load(menuWith("widget", "scriptChannel: ( active: ( frames: [ ( type: 'scriptFrame' time: 0 code: " +
                                std::string(REMOVE_PANEL) + " ) ] ) )"));
    menu->update(0.1f);
    expectPanelGone();
}

TEST_F(WidgetScriptDeletion, ATimedScriptThatReplacesItsOwnChannelLetsTheChannelFinish) {
    // The first frame puts an empty channel in place of the running one; the
    // second frame of the running one still runs in this pass.
    load(menuWith("widget", "scriptChannel: ( active: ( frames: [ "
                            "( type: 'scriptFrame' time: 0 code: { 'menu' 'own' ( scriptChannel: ( active: "
                            "( frames: [ ] ) ) ) readDict } ) "
                            "( type: 'scriptFrame' time: 0.05 code: { 'menu' 'own' ( name: 'renamed' ) readDict } ) "
                            "] ) )"));
    menu->update(0.1f);
    GUI::Widget* own = menu->findWidget(Symbol(u"renamed"));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->stateScriptChannelAt(GUI::PAGE_ACTIVE), nullptr);
    EXPECT_EQ(own->stateScriptChannelAt(GUI::PAGE_ACTIVE)->count(), 0u);
    EXPECT_EQ(GUI::WidgetDispatch::pendingCount(), 0u);
}

}  // namespace
