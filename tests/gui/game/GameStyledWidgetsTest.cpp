// The game's look for the toolkit's sliders, scrolled windows and tab
// controls: the trough's texture, the handle's three pictures, the arrows,
// the tab strip and its tabs in their order; and the widget makers that
// build them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/BuiltinRegistration.h"
#include "bindings/WidgetMakerBuiltins.h"
#include "gui/WidgetTable.h"
#include "gui/game/GameWidgetTesting.h"
#include "gui/game/Marova2ScrolledWindow.h"
#include "gui/game/Marova2Slider.h"
#include "gui/game/Marova2TabControl.h"

namespace game_styled_widgets_test {

using game_widget_testing::expectNear;
using game_widget_testing::extentOfAll;
using game_widget_testing::Piece;
using gui_testing::dictionary;
using gui_testing::mouseEvent;
using math::Rectangle;
using math::Vector2D;
using text_testing::packed;

// Gives every picture the styled widgets draw a size: handle ends 20 by 16, arrow backing 24 by
// 20, arrows 12 by 12, divider 32 by 8, tab pictures 80 by 30. Positions are read through the open
// page "options", so a widget point (x, y) lands on the screen at (400 + x, 300 + y).
class StyledWidgetsTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        for (const char16_t* texture : {u"sliderTrough", u"sliderHandleMiddle", u"sliderHandleMiddleOn", u"view"})
            addTexture(texture);
        // The handle's ends 20 across and 16 long.
        for (const char16_t* end : {u"sliderHandleTop", u"sliderHandleTopOn", u"sliderHandleBottom",
                                    u"sliderHandleBottomOn"})
            addPicture(end, 20.0f, 16.0f);
        addPicture(u"sliderArrowBacking", 24.0f, 20.0f);
        for (const char16_t* arrow : {u"sliderArrowUp", u"sliderArrowUpOn", u"sliderArrowDown", u"sliderArrowDownOn",
                                      u"sliderArrowLeft", u"sliderArrowLeftOn", u"sliderArrowRight",
                                      u"sliderArrowRightOn"})
            addPicture(arrow, 12.0f, 12.0f);
        addPicture(u"tabDivider", 32.0f, 8.0f);
        for (const char16_t* tab : {u"tabButtonForeground", u"tabButtonBackgroundHighlight", u"tabButtonBackgroundOff"})
            addPicture(tab, 80.0f, 30.0f);
        page = addPage(u"options");   // its origin at (400, 300)
        page->open();
    }

    // A slider of the orientation alone on the page, its handle's rectangle
    // given (the handle's origin on the slider's).
    GUI::Marova2Slider* slider(const char16_t* alignment, const Rectangle& handle = Rectangle(-10, -20, 20, 40)) {
        // The handle's rectangle is set after read, relative to the slider's origin, which the
        // page places at the screen's (400, 300).
        GUI::Marova2Slider* made = GUI::Marova2Slider::create();
        made->read(dictionary((u"( extent: 100 alignment: '" + std::u16string(alignment) + u"' )").c_str()));
        made->handle().setRect(handle);
        page->addChild(made);
        return made;
    }
    // The centre of the one quad on the texture.
    Vector2D only(const std::string& texture) {
        // Returns (-1, -1) when the texture has no quad, so the caller's comparison fails instead
        // of indexing an empty vector.
        const std::vector<Piece> found = drawing.quadsOf(texture);
        EXPECT_EQ(found.size(), 1u) << texture;
        return found.empty() ? Vector2D(-1, -1) : found[0].center();
    }

    GUI::Page* page = nullptr;
};

// ---- the slider ---------------------------------------------------------------------------------------------------

TEST_F(StyledWidgetsTest, TheTroughRepeatsItsTextureAlongTheTrack) {
    // a and b take texels 5 to 26 of the 32-texel width across the track. In the vertical case the
    // 200/32 repeats the texture 6.25 times along the 200-pixel track.
    const float a = 5.0f / 32, b = 26.0f / 32;
    struct Case {
        const char16_t* alignment;
        Rectangle track;            // on the screen
        Vector2D corners[4];        // texture coordinates at the corners 0 to 3
    };
    const Case cases[] = {
        {u"horizontal", {300, 290, 200, 20}, {{a, 20.0f / 32}, {b, 20.0f / 32}, {b, 0}, {a, 0}}},
        {u"vertical", {390, 200, 20, 200}, {{a, 0}, {a, 200.0f / 32}, {b, 200.0f / 32}, {b, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.alignment).toUtf8());
        // Only this case's slider is on the page, so its trough is the one quad found.
        page->clearChildren();
        slider(c.alignment);
        drawnBy(*page);
        const std::vector<Piece> trough = drawing.quadsOf("sliderTrough");
        ASSERT_EQ(trough.size(), 1u);
        expectNear(trough[0].extent(), c.track);
        for (unsigned corner = 0; corner < 4; ++corner) expectNear(trough[0].texCoord(corner), c.corners[corner]);
    }
}

TEST_F(StyledWidgetsTest, TheHandleIsTwoEndsAndAMiddleBetweenThem) {
    struct Case {
        const char* what;
        const char16_t* alignment;
        Rectangle handle;
        Rectangle middle;       // on the screen
        Vector2D top, bottom;   // the ends' centres on the screen
        bool turned;            // the ends 16 across and 20 long
    };
    // The vertical handle is 60 long on the screen, from y 270 to 330. Its middle, 16 wide (392 to
    // 408), runs 28 between the ends' centres at y 286 and 314. The horizontal case turns the ends
    // and puts the top one on the right, at x 414.
    const Case cases[] = {
        {"vertical", u"vertical", {-10, -30, 20, 60}, {392, 286, 16, 28}, {400, 314}, {400, 286}, false},
        // Shorter than both ends: the middle has no length.
        {"short", u"vertical", {-10, -12, 20, 24}, {392, 304, 16, 0}, {400, 296}, {400, 304}, false},
        {"horizontal", u"horizontal", {-30, -10, 60, 20}, {386, 292, 28, 16}, {414, 300}, {386, 300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page->clearChildren();
        slider(c.alignment, c.handle);
        // The cursor is kept off the handle, so the unlit pictures are drawn.
        putCursor(0, 0);
        drawnBy(*page);
        const std::vector<Piece> middle = drawing.quadsOf("sliderHandleMiddle");
        ASSERT_EQ(middle.size(), 1u);
        expectNear(middle[0].extent(), c.middle);
        expectNear(only("sliderHandleTop"), c.top);
        expectNear(only("sliderHandleBottom"), c.bottom);
        const Rectangle end = drawing.quadsOf("sliderHandleTop").at(0).extent();
        expectNear(Vector2D(end.m_w, end.m_h), c.turned ? Vector2D(16, 20) : Vector2D(20, 16));
        // The ends and middle are drawn in the order top, middle, bottom.
        EXPECT_LT(drawing.firstIndexOf("sliderHandleTop"), drawing.firstIndexOf("sliderHandleMiddle"));
        EXPECT_LT(drawing.firstIndexOf("sliderHandleMiddle"), drawing.firstIndexOf("sliderHandleBottom"));
        if (c.turned) {
            // The middle's picture on its side.
            const Vector2D corners[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (unsigned corner = 0; corner < 4; ++corner) expectNear(middle[0].texCoord(corner), corners[corner]);
        }
    }
}

TEST_F(StyledWidgetsTest, TheHandleIsLitUnderTheCursorAndWhileDragged) {
    GUI::Marova2Slider* bar = slider(u"vertical");
    // (400, 310) lies inside the handle's screen rectangle, x 390 to 410 and y 280 to 320, so all
    // three lit pictures are used.
    putCursor(400, 310);
    drawnBy(*page);
    for (const char* lit : {"sliderHandleTopOn", "sliderHandleMiddleOn", "sliderHandleBottomOn"})
        EXPECT_EQ(drawing.quadsOf(lit).size(), 1u) << lit;

    putCursor(0, 0);
    drawnBy(*page);
    EXPECT_TRUE(drawing.quadsOf("sliderHandleMiddleOn").empty());

    // Grabbed, then the cursor leaves it.
    ASSERT_TRUE(bar->handle().handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 310)));
    ASSERT_TRUE(bar->handle().isDragging());
    drawnBy(*page);
    EXPECT_EQ(drawing.quadsOf("sliderHandleMiddleOn").size(), 1u);
}

TEST_F(StyledWidgetsTest, ArrowsDrawTheirBackingThenTheirPictureLitWhenHoveredOrPressed) {
    struct Case {
        std::int32_t direction;
        std::int32_t state;
        std::string picture;
        bool turned;
    };
    // Hovered and pressed arrows use their "On" picture, while normal and disabled arrows use the
    // plain one. Left and right arrows are turned.
    const Case cases[] = {
        {GUI::SliderArrow::UP, GUI::Button::STATE_NORMAL, "sliderArrowUp", false},
        {GUI::SliderArrow::UP, GUI::Button::STATE_HOVER, "sliderArrowUpOn", false},
        {GUI::SliderArrow::DOWN, GUI::Button::STATE_PRESSED, "sliderArrowDownOn", false},
        {GUI::SliderArrow::LEFT, GUI::Button::STATE_HOVER, "sliderArrowLeftOn", true},
        {GUI::SliderArrow::RIGHT, GUI::Button::STATE_NORMAL, "sliderArrowRight", true},
        // Disabled: the plain picture.
        {GUI::SliderArrow::RIGHT, GUI::Button::STATE_DISABLED, "sliderArrowRight", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + " in state " + std::to_string(c.state));
        page->clearChildren();
        auto* arrow = new GUI::Marova2SliderArrow();
        arrow->setDirection(c.direction);
        // Disabled is a flag of its own, not a button state, so it is set through setDisabled.
        if (c.state == GUI::Button::STATE_DISABLED)
            arrow->setDisabled(true);
        else
            arrow->setButtonState(c.state);
        page->addChild(arrow);
        drawnBy(*page);
        ASSERT_EQ(drawing.all().size(), 2u);
        EXPECT_EQ(drawing.all()[0].texture, "sliderArrowBacking");
        EXPECT_EQ(drawing.all()[1].texture, c.picture);
        // The 24 by 20 backing is centred on (400, 300): (388, 290) upright, or 20 by 24 from
        // (390, 288) when turned. The arrow's picture is centred on the same point.
        expectNear(drawing.all()[0].extent(), c.turned ? Rectangle(390, 288, 20, 24) : Rectangle(388, 290, 24, 20));
        expectNear(drawing.all()[1].center(), Vector2D(400, 300));
    }
}

// ---- tabs -------------------------------------------------------------------------------------------------------

// A view that shows the picture "view" over its page's middle.
class PictureView : public GUI::Widget {
public:
    // Each tab's view draws the "view" texture, so counting its quads shows how many views are
    // drawn.
    void renderSelf(video::Canvas& canvas) override {
        Billboard2D picture(db()->textureManager()->texture(Symbol(u"view")));
        picture.render(canvas);
    }
};

class StyledTabsTest : public StyledWidgetsTest {
protected:
    void SetUp() override {
        StyledWidgetsTest::SetUp();
        // Three tabs of 80 by 30 with a left pad of 10 on a 400 by 300 control. The second tab has
        // an empty caption.
        control = static_cast<GUI::TabControl*>(GUI::makeMarova2TabControl());
        bang::Dictionary keys = dictionary(
            u"( size: [ 400 300 ] tabSize: [ 80 30 ] tabPadLeft: 10 "
            u"tabs: [ ( text: \"One\" ) ( text: \"\" ) ( text: \"Encyclopaedias\" ) ] )");
        // The views are given as widget ids, which the source text cannot hold, so they are
        // inserted into the dictionary as a token.
        keys.insert(Symbol(u"views"), bang::Token(childIds({new PictureView(), new PictureView(), new PictureView()})));
        control->read(keys);
        page->addChild(control);
        // Laying out with a zero update places the tabs before the motion event is aimed at them.
        page->update(0.0f);
        // The strip's middle at (400, 435); the tabs' centres at x 250, 330 and 410.
        control->box()->handleEvent(gui_testing::motionEvent(410, 435, 1, 1));
    }

    GUI::TabControl* control = nullptr;
    // The caption colour, packed the way the drawing records it.
    const std::uint32_t BROWN = packed(0.4117647f, 0.2745098f, 0.1568627f, 1);
};

// The first tab is current and drawn with the foreground picture, the second is off and the
// hovered third is highlighted. The other tabs come before the view, then the divider, then the
// current tab over it, and only the current tab's view is drawn.
TEST_F(StyledTabsTest, TheCurrentTabCoversThePanelAndTheStripUnderWhichTheOthersLie) {
    ASSERT_TRUE(control->hasSelection());
    EXPECT_EQ(control->currentTab(), 0u);
    drawnBy(*page);
    const int off = drawing.firstIndexOf("tabButtonBackgroundOff");
    const int hovered = drawing.firstIndexOf("tabButtonBackgroundHighlight");
    const int view = drawing.firstIndexOf("view");
    const int divider = drawing.firstIndexOf("tabDivider");
    const int current = drawing.firstIndexOf("tabButtonForeground");
    ASSERT_TRUE(off >= 0 && hovered >= 0 && view >= 0 && divider >= 0 && current >= 0);
    EXPECT_LT(off, view);
    EXPECT_LT(hovered, view);
    EXPECT_LT(view, divider);
    EXPECT_LT(divider, current);
    EXPECT_EQ(drawing.quadsOf("view").size(), 1u) << "only the current view";

    // Each tab's picture centred on the strip's lower edge under its place.
    expectNear(only("tabButtonForeground"), Vector2D(250, 420));
    expectNear(only("tabButtonBackgroundOff"), Vector2D(330, 420));
    expectNear(only("tabButtonBackgroundHighlight"), Vector2D(410, 420));
}

TEST_F(StyledTabsTest, CaptionsAreBrownTheCurrentOneLargerAndLowerAndAnEmptyOneIsNotDrawn) {
    drawnBy(*page);
    // The other captions are drawn before the current one, and the empty caption draws no glyphs
    // at all.
    EXPECT_EQ(drawing.textIn(BROWN), "EncyclopaediasOne");
    const std::vector<Piece> glyphs = drawing.glyphsIn(BROWN);
    // 14 glyphs of "Encyclopaedias" then 3 of "One".
    ASSERT_EQ(glyphs.size(), 17u);
    const std::vector<Piece> other(glyphs.begin(), glyphs.begin() + 14);
    const std::vector<Piece> current(glyphs.begin() + 14, glyphs.end());
    // The current tab's in "font" (10 wide), 5 lower; the other's in
    // "fontSmall" (6 wide, 84 in all) shrunk to 76 pixels.
    const Rectangle one = extentOfAll(current), encyclopaedias = extentOfAll(other);
    // Three glyphs 10 wide give 30, centred on the first tab at x 250.
    EXPECT_NEAR(one.m_w, 30.0f, 1.0f);
    EXPECT_NEAR(one.m_x + one.m_w / 2, 250.0f, 1.0f);
    // 14 glyphs 6 wide give 84, scaled down to 76 and centred on the third tab at x 410.
    EXPECT_NEAR(encyclopaedias.m_w, 76.0f, 1.0f);
    EXPECT_NEAR(encyclopaedias.m_x + encyclopaedias.m_w / 2, 410.0f, 1.0f);
    // The glyphs' height shrinks by the same factor, 76/84 of 20.
    EXPECT_NEAR(other[0].extent().m_h, 20.0f * 76.0f / 84.0f, 1e-3f);
    // Both fonts have the same ascent: the current caption sits 5 lower,
    // less what the other's shrinking moved it.
    EXPECT_NEAR((encyclopaedias.m_y + encyclopaedias.m_h / 2) - (one.m_y + one.m_h / 2), 5.0f, 1.0f);
}

TEST_F(StyledTabsTest, TheStripIsAShadowBandAndADividerAcrossTheControl) {
    drawnBy(*page);
    // In the strip's own coordinates: 21 to 15 pixels below its lower edge.
    std::vector<Piece> bands;
    for (const Piece& strip : drawing.stripsDrawn())
        if (strip.extent() == Rectangle(-200, -36, 400, 6)) bands.push_back(strip);
    ASSERT_EQ(bands.size(), 1u);
    // The band's four corners shade from 0.1 to 0.5 alpha of black.
    EXPECT_EQ(bands[0].cornerColor(true, false), packed(0, 0, 0, 0.1f));
    EXPECT_EQ(bands[0].cornerColor(false, false), packed(0, 0, 0, 0.2f));
    EXPECT_EQ(bands[0].cornerColor(true, true), packed(0, 0, 0, 0.4f));
    EXPECT_EQ(bands[0].cornerColor(false, true), packed(0, 0, 0, 0.5f));

    const std::vector<Piece> divider = drawing.quadsOf("tabDivider");
    ASSERT_EQ(divider.size(), 1u);
    // On the screen the divider spans x 200 to 600, the control's full 400, at the picture's
    // height of 8.
    expectNear(divider[0].extent(), Rectangle(200, 414, 400, 8));
    // Repeated across: texture coordinates of 400 by 8 texels of the 64-texel texture.
    expectNear(divider[0].texCoord(0), Vector2D(0, 0));
    expectNear(divider[0].texCoord(2), Vector2D(400 / 64.0f, 8 / 64.0f));
}

// ---- the widget makers ---------------------------------------------------------------------------------------------

void builtin_marova2ScrolledWindow(bang::Interpreter& interpreter, std::int32_t& failed) {
    // Both builtins pass their name, used in reports, and their maker to runWidgetMaker.
    bindings::runWidgetMaker(interpreter, failed, "builtin_marova2ScrolledWindow", GUI::makeMarova2ScrolledWindow);
}

void builtin_marova2TabControl(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_marova2TabControl", GUI::makeMarova2TabControl);
}

class StyledMakersTest : public StyledWidgetsTest {
protected:
    void SetUp() override {
        StyledWidgetsTest::SetUp();
        // The two makers are registered under the names the tests' scripts call.
        bang::Dictionary& system = app->scriptManager().system();
        bang::defineBuiltin(system, u"marova2ScrolledWindow", builtin_marova2ScrolledWindow);
        bang::defineBuiltin(system, u"marova2TabControl", builtin_marova2TabControl);
    }

    // What the script makes, taken out of the widget table; one id is used.
    template <class W>
    W* make(const char16_t* script) {
        // The script must file exactly one new widget. Removing it by its symbol puts the table
        // back to the count it had before.
        const unsigned filed = GUI::WidgetTable::instance().count();
        const bang::Token id = gui_testing::runScriptText(script);
        EXPECT_EQ(id.type(), bang::TYPE_SYMBOL);
        EXPECT_EQ(GUI::WidgetTable::instance().count(), filed + 1);
        GUI::Widget* made = id.type() == bang::TYPE_SYMBOL ? GUI::WidgetTable::instance().remove(id.symbol()) : nullptr;
        // The failure message names the dynamic type actually made.
        EXPECT_NE(dynamic_cast<W*>(made), nullptr) << (made ? typeid(*made).name() : "nothing");
        if (made) page->addChild(made);
        return dynamic_cast<W*>(made);
    }
};

TEST_F(StyledMakersTest, AStyledScrolledWindowHasTwoWorkingStyledSliders) {
    auto* window = make<GUI::Marova2ScrolledWindow>(u"( ) marova2ScrolledWindow");
    ASSERT_NE(window, nullptr);
    struct Bar {
        GUI::Slider& slider;
        std::int32_t orientation, back, forward;
    };
    // The horizontal bar's arrows go left and right, the vertical bar's up and down, and every
    // part of both bars must be of the styled kind.
    const Bar bars[] = {
        {window->horizontalBar(), GUI::Slider::HORIZONTAL, GUI::SliderArrow::LEFT, GUI::SliderArrow::RIGHT},
        {window->verticalBar(), GUI::Slider::VERTICAL, GUI::SliderArrow::UP, GUI::SliderArrow::DOWN},
    };
    for (const Bar& bar : bars) {
        EXPECT_NE(dynamic_cast<GUI::Marova2Slider*>(&bar.slider), nullptr);
        EXPECT_NE(dynamic_cast<GUI::Marova2SliderHandle*>(&bar.slider.handle()), nullptr);
        EXPECT_NE(dynamic_cast<GUI::Marova2SliderArrow*>(&bar.slider.backArrow()), nullptr);
        EXPECT_NE(dynamic_cast<GUI::Marova2SliderArrow*>(&bar.slider.forwardArrow()), nullptr);
        EXPECT_EQ(bar.slider.orientation(), bar.orientation);
        EXPECT_EQ(bar.slider.backArrow().direction(), bar.back);
        EXPECT_EQ(bar.slider.forwardArrow().direction(), bar.forward);
    }

    // Contents larger than the window: a press on either forward arrow scrolls.
    window->setSize(Vector2D(200, 200));
    // Contents of 400 by 400 in a 200 by 200 window need both bars, which the layout then shows.
    window->addContent(gui_testing::boxWidget(u"contents", 400, 400));
    window->layoutChanged();
    ASSERT_TRUE(window->horizontalBar().isVisible() && window->verticalBar().isVisible());
    for (GUI::Slider* bar : {&window->horizontalBar(), &window->verticalBar()}) {
        // The forward arrow's own origin, in screen coordinates, is where the page receives the
        // press and release.
        const Vector2D arrow = bar->forwardArrow().toScreen(Vector2D(0, 0));
        EXPECT_TRUE(page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, arrow.x, arrow.y)));
        EXPECT_TRUE(page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_UP, arrow.x, arrow.y)));
    }
    EXPECT_GT(window->percent().x, 0.0f);
    EXPECT_GT(window->percent().y, 0.0f);
}

TEST_F(StyledMakersTest, AStyledTabControlMakesItsTabsStyled) {
    auto* control = make<GUI::TabControl>(u"( tabs: [ ( text: \"One\" ) ( text: \"Two\" ) ] ) marova2TabControl");
    ASSERT_NE(control, nullptr);
    ASSERT_NE(dynamic_cast<GUI::Marova2TabBox*>(control->box()), nullptr);
    // typeid equality demands exactly TabPanel, not a kind derived from it.
    EXPECT_EQ(typeid(*control->panel()), typeid(GUI::TabPanel));
    ASSERT_EQ(control->box()->tabCount(), 2u);
    for (unsigned i = 0; i < 2; ++i) EXPECT_NE(dynamic_cast<GUI::Marova2Tab*>(control->box()->tab(i)), nullptr);
    // The styled tabs keep the captions given in the script.
    EXPECT_EQ(control->box()->tab(1)->text(), String(u"Two"));
}

}  // namespace game_styled_widgets_test
