// Sliders: the handle's and arrows' geometry, the percent, arrow steps, drags,
// clicks on the track and the dictionary form; and the frame rectangles and
// vertices the sliders draw through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "framework/InputEvent.h"
#include "gui/FrameDrawing.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/Slider.h"
#include "gui/SliderListener.h"
#include "shape/Shape.h"

namespace {

using gui_testing::mouseEvent;
using gui_testing::notes;
using framework::Event;

using Log = std::vector<std::string>;

// The slider is built with a new handle and two new arrows. Each test makes its sliders through
// this one function.
GUI::Slider* newSlider() { return new GUI::Slider(new GUI::SliderHandle(), new GUI::SliderArrow(), new GUI::SliderArrow()); }

// Logs each callback in order. std::to_string gives six decimals, as in "moved 0.125000".
class RecordingSliderListener : public GUI::SliderListener {
public:
    void sliderMoved(GUI::Slider* slider) override { log.push_back("moved " + std::to_string(slider->percent())); }
    void sliderPageBack(GUI::Slider*) override { log.push_back("back"); }
    void sliderPageForward(GUI::Slider*) override { log.push_back("forward"); }
    Log log;
};

class SliderTest : public gui_testing::GuiFixture {
protected:
    // Clearing the notes after the page opens leaves only what the test itself causes.
    void SetUp() override {
        GuiFixture::SetUp();
        page = addPage(u"menu");
        slider = newSlider();
        page->addChild(slider);   // its origin at (400, 300)
        page->open();
        notes().clear();
    }

    GUI::Page* page = nullptr;
    GUI::Slider* slider = nullptr;
};

TEST_F(SliderTest, GeometryFollowsExtentVisibleShareAndArrows) {
    struct Case {
        const char* what;
        std::int32_t orientation;
        float extent;
        float visible;
        bool arrows;
        float handleLength, travel;
        math::Vector2D atZero, atOne, back, forward;
    };
    // The track is twice the extent, less 20 for each arrow: 200 − 40 = 160. The handle is the
    // visible share of it, with a minimum of 32, and travel is half of what remains. Half visible
    // gives 80 and (160 − 80) / 2 = 40. A tenth gives 16, raised to 32, so travel is 64. Without
    // arrows the track is 200, giving 100 and 50.
    const Case cases[] = {
        {"vertical, half visible", 1, 100, 0.5f, true, 80, 40, {0, 40}, {0, -40}, {0, 90}, {0, -90}},
        {"vertical, minimum handle", 1, 100, 0.1f, true, 32, 64, {0, 64}, {0, -64}, {0, 90}, {0, -90}},
        {"vertical, no arrows", 1, 100, 0.5f, false, 100, 50, {0, 50}, {0, -50}, {0, 100}, {0, -100}},
        {"horizontal", 0, 100, 0.5f, true, 80, 40, {-40, 0}, {40, 0}, {-90, 0}, {90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUI::Slider* s = newSlider();
        page->addChild(s);
        if (!c.arrows) s->read(gui_testing::dictionary(u"( showArrows: 'false' )"));
        s->setOrientation(c.orientation);
        s->setExtent(c.extent);
        s->setPercentVisible(c.visible);
        EXPECT_FLOAT_EQ(s->handleLength(), c.handleLength);
        EXPECT_FLOAT_EQ(s->travel(), c.travel);
        s->setPercent(0);
        EXPECT_EQ(s->handle().position(), c.atZero);
        EXPECT_EQ(s->backArrow().position(), c.back);
        EXPECT_EQ(s->forwardArrow().position(), c.forward);
        s->setPercent(1);
        EXPECT_EQ(s->handle().position(), c.atOne);
        // The handle's hit rectangle is its bounds, 20 across.
        const math::Rectangle rect = s->handle().rect();
        EXPECT_EQ(rect, s->handleBounds());
        EXPECT_FLOAT_EQ(c.orientation == 1 ? rect.m_w : rect.m_h, 20);
        EXPECT_FLOAT_EQ(c.orientation == 1 ? rect.m_h : rect.m_w, c.handleLength);
        EXPECT_EQ(s->backArrow().direction(), c.orientation == 1 ? GUI::SliderArrow::UP : GUI::SliderArrow::LEFT);
        EXPECT_EQ(s->forwardArrow().direction(),
                  c.orientation == 1 ? GUI::SliderArrow::DOWN : GUI::SliderArrow::RIGHT);
        // Each case's slider is taken off again, so the fixture's slider is the only other child
        // the page holds.
        page->removeChild(s);
    }
}

TEST_F(SliderTest, PercentComesBackClampedAndIsZeroWithoutTravel) {
    slider->setExtent(100);
    slider->setPercentVisible(0.5f);
    for (float p : {0.0f, 0.125f, 0.5f, 0.7f, 1.0f}) {
        slider->setPercent(p);
        EXPECT_FLOAT_EQ(slider->percent(), p) << p;
    }
    slider->setPercent(1.5f);
    EXPECT_EQ(slider->percent(), 1.0f);
    slider->setPercent(-1.0f);
    EXPECT_EQ(slider->percent(), 0.0f);
    // Changing the visible share keeps the value.
    slider->setPercent(0.25f);
    slider->setPercentVisible(0.1f);
    EXPECT_FLOAT_EQ(slider->percent(), 0.25f);

    // A handle longer than the track: r < 0, and the percent is 0 wherever it sits.
    slider->setExtent(30);
    slider->setPercentVisible(1);
    EXPECT_LT(slider->travel(), 0);
    for (float p : {0.0f, 0.5f, 1.0f}) {
        slider->setPercent(p);
        EXPECT_EQ(slider->percent(), 0.0f) << p;
    }
}

TEST_F(SliderTest, ArrowsStepTenPixelsWorthAndTellOnlyTheListener) {
    RecordingSliderListener listener;
    slider->read(gui_testing::dictionary(u"( onMove: { note } )"));
    slider->setListener(&listener);
    slider->setExtent(100);
    // The step is 10 pixels over the range the handle can move: 160 − 32 = 128, so 10 / 128 =
    // 0.078125.
    slider->setPercentVisible(0.1f);   // T = 160: a step of 10 / 128
    slider->setPercent(0.5f);
    slider->buttonDown(&slider->forwardArrow());
    EXPECT_FLOAT_EQ(slider->percent(), 0.5f + 0.078125f);
    slider->buttonDown(&slider->backArrow());
    slider->buttonDown(&slider->backArrow());
    EXPECT_FLOAT_EQ(slider->percent(), 0.5f - 0.078125f);
    // One listener call comes from each of the three steps. The back steps undo the forward one
    // and then go one more.
    EXPECT_EQ(listener.log.size(), 3u);
    EXPECT_TRUE(notes().empty());   // onMove is for drags

    // At the end the value stays clamped.
    slider->setPercent(0.99f);
    // 0.99 + 0.078125 is over 1, so the result is clamped to 1.
    slider->buttonDown(&slider->forwardArrow());
    EXPECT_EQ(slider->percent(), 1.0f);

    // T = 32 leaves nothing to move: no step, nobody told.
    listener.log.clear();
    // The track is 72 − 40 = 32, the same as the handle's minimum, so the handle has no range
    // left.
    slider->setExtent(36);
    slider->setPercent(0.5f);
    const float before = slider->percent();
    slider->buttonDown(&slider->forwardArrow());
    EXPECT_EQ(slider->percent(), before);
    EXPECT_TRUE(listener.log.empty());

    // A real press on the arrow goes the same way: the forward arrow at (400, 210).
    slider->setExtent(100);
    slider->setPercent(0);
    // Visible is still a tenth, so the forward arrow sits at (0, −90), which is (400, 210) on the
    // page. The press at y 212 lands on it.
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 212)));
    EXPECT_FLOAT_EQ(slider->percent(), 0.078125f);
    // The matching release ends the press.
    page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_UP, 400, 212));
}

TEST_F(SliderTest, DraggingTheHandleStopsExactlyAtTheEnds) {
    RecordingSliderListener listener;
    slider->read(gui_testing::dictionary(u"( onMove: { note } )"));
    slider->setListener(&listener);
    slider->setExtent(100);
    slider->setPercentVisible(0.5f);
    // The handle is 80 long and 20 wide, spanning y 260 to 340 and x 390 to 410 on the page.
    slider->setPercent(0.5f);   // the handle centred at (400, 300)

    // Another button, or a press beside the handle, starts nothing there.
    EXPECT_FALSE(slider->handle().handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300, framework::MOUSE_BUTTON_RIGHT)));
    // y 250 is above the handle's edge at 260.
    EXPECT_FALSE(slider->handle().handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 250)));
    EXPECT_FALSE(slider->handle().isDragging());

    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 405, 310)));
    EXPECT_TRUE(slider->handle().isDragging());
    // Far below the track: the handle stops at its end.
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 700, -500)));
    EXPECT_EQ(slider->handle().position(), math::Vector2D(0, -40));
    EXPECT_EQ(slider->percent(), 1.0f);
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 405, 900)));
    EXPECT_EQ(slider->percent(), 0.0f);
    // 10 pixels down from the top end.
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 405, 340)));
    // The grab was 10 below the centre, so the centre goes to 330, a widget y of 30. The percent
    // is (40 − 30) / 80 = 0.125.
    EXPECT_FLOAT_EQ(slider->percent(), 10.0f / 80.0f);
    // Each drag motion runs the onMove script and tells the listener, unlike the arrow steps.
    EXPECT_EQ(notes(), (Log{"1", "0", "0.125"}));
    EXPECT_EQ(listener.log, (Log{"moved 1.000000", "moved 0.000000", "moved 0.125000"}));

    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_UP, 405, 340)));
    EXPECT_FALSE(slider->handle().isDragging());
    // Motion after the release moves nothing.
    EXPECT_FALSE(page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 405, 200)));
    EXPECT_FLOAT_EQ(slider->percent(), 0.125f);
}

TEST_F(SliderTest, APressOnTheTrackAsksTheListenerToPage) {
    slider->setExtent(100);
    // The handle is 40 long with a range of 120, so at half it spans y 280 to 320. The track runs
    // from 220 to 380.
    slider->setPercentVisible(0.25f);   // a handle 40 long
    slider->setPercent(0.5f);
    // Without a listener the press is consumed and nothing moves.
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 360)));
    EXPECT_FLOAT_EQ(slider->percent(), 0.5f);

    RecordingSliderListener listener;
    slider->setListener(&listener);
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 360)));   // above the handle
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 405, 240)));   // below it
    // x 420 is past the track's right edge at 410.
    EXPECT_FALSE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 420, 360)));  // beside the track
    EXPECT_FALSE(page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 400, 360)));
    EXPECT_EQ(listener.log, (Log{"back", "forward"}));
    // Paging is left to the listener, so the slider itself does not move.
    EXPECT_FLOAT_EQ(slider->percent(), 0.5f);

    // Horizontally, left of the handle is back.
    listener.log.clear();
    slider->setOrientation(GUI::Slider::HORIZONTAL);
    page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 340, 300));
    page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 460, 300));
    EXPECT_EQ(listener.log, (Log{"back", "forward"}));
}

TEST_F(SliderTest, DictionaryFormPlacesOnlyThroughThePercentKeys) {
    slider->read(gui_testing::dictionary(u"( alignment: 'horizontal' extent: 100 )"));
    EXPECT_EQ(slider->orientation(), GUI::Slider::HORIZONTAL);
    EXPECT_EQ(slider->backArrow().direction(), GUI::SliderArrow::LEFT);
    EXPECT_EQ(slider->handle().position(), math::Vector2D(0, 0));   // nothing placed yet
    // The bounds are twice the extent along the axis and 20 across.
    EXPECT_EQ(slider->localBounds(), math::Rectangle(-100, -10, 200, 20));

    // "percent" is read before "percentVisible", which keeps the value it finds.
    slider->read(gui_testing::dictionary(u"( percentVisible: 0.5 )"));
    // The unknown alignment leaves the orientation horizontal.
    slider->read(gui_testing::dictionary(u"( alignment: 'diagonal' percent: 0.25 )"));
    EXPECT_EQ(slider->orientation(), GUI::Slider::HORIZONTAL);
    EXPECT_FLOAT_EQ(slider->percent(), 0.25f);
    // With half visible, the range is 80, so the handle sits at −40 + 0.25 × 80 = −20.
    EXPECT_EQ(slider->handle().position(), math::Vector2D(-20, 0));

    bang::Dictionary written;
    slider->write(written);
    const bang::Token* percent = written.lookup(Symbol(u"percent"));
    ASSERT_NE(percent, nullptr);
    EXPECT_FLOAT_EQ(percent->number(), 0.25f);

    // Hiding the arrows takes effect at the next placement.
    slider->read(gui_testing::dictionary(u"( showArrows: 'false' )"));
    EXPECT_FALSE(slider->backArrow().isVisible());
    EXPECT_FALSE(slider->forwardArrow().isVisible());
    EXPECT_EQ(slider->handle().position(), math::Vector2D(-20, 0));
    slider->setPercent(0.25f);
    // Without arrows the track is 200 and the handle 100, so the range is 100: −50 + 0.25 × 100 =
    // −25.
    EXPECT_EQ(slider->handle().position(), math::Vector2D(-25, 0));
}

// ---- frame drawing ------------------------------------------------------------------------------------

TEST(FrameDrawingTest, RectanglesInsideAndOutsideCentredOrNot) {
    struct Case {
        bool centered, outside;
        math::Rectangle inner, outer;
    };
    const Case cases[] = {
        {true, true, {-50, -25, 100, 50}, {-52, -27, 104, 54}},
        {true, false, {-48, -23, 96, 46}, {-50, -25, 100, 50}},
        {false, true, {0, 0, 100, 50}, {-2, -2, 104, 54}},
        {false, false, {2, 2, 96, 46}, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        // The size is 100 by 50 with a band 2 wide. Centred puts the rectangle around the origin.
        // Outside grows the outer edge by the band; otherwise the inner edge shrinks by it.
        const GUI::FrameRectangles r = GUI::frameRectangles(math::Vector2D(100, 50), 2, c.centered, c.outside);
        EXPECT_EQ(r.inner, c.inner) << c.centered << c.outside;
        EXPECT_EQ(r.outer, c.outer) << c.centered << c.outside;
    }
    // A band wider than half the size turns the inner rectangle inside out.
    const GUI::FrameRectangles wide = GUI::frameRectangles(math::Vector2D(10, 10), 8, false, false);
    // 10 − 2 × 8 = −6, so the inner width and height come out negative.
    EXPECT_EQ(wide.inner, math::Rectangle(8, 8, -6, -6));
}

TEST(FrameDrawingTest, VerticesRunAroundTheBandWithTheirSidesColours) {
    const Color light(1, 1, 1, 1), medium(0.5f, 0.5f, 0.5f, 1), dark(0, 0, 0, 1);
    GUI::setFrameVertices(math::Vector2D(100, 50), light, medium, dark, 2, false, false, true);
    shape::Shape& frame = GUI::frameShape();
    // The 16 vertices make one strip: an outer and an inner corner at each end of each of the 4
    // sides.
    ASSERT_EQ(frame.vertexCount(), 16u);
    ASSERT_EQ(frame.stripCount(), 1u);
    // Outer corners at even places, inner ones at odd places.
    const math::Vector3D positions[16] = {{0, 50, 0}, {2, 48, 0},  {100, 50, 0}, {98, 48, 0}, {100, 50, 0}, {98, 48, 0},
                                          {100, 0, 0}, {98, 2, 0}, {100, 0, 0},  {98, 2, 0},  {0, 0, 0},    {2, 2, 0},
                                          {0, 0, 0},   {2, 2, 0},  {0, 50, 0},   {2, 48, 0}};
    // The top and left sides take light, the right and bottom take dark, and every inner corner is
    // medium.
    const Color* colours[16] = {&light, &medium, &light, &medium, &dark, &medium, &dark,  &medium,
                                &dark,  &medium, &dark,  &medium, &light, &medium, &light, &medium};
    for (unsigned i = 0; i < 16; ++i) {
        EXPECT_EQ(frame.vertex(i), positions[i]) << i;
        EXPECT_EQ(frame.color(i), *colours[i]) << i;
    }
    // Without a bevel every vertex is medium.
    GUI::setFrameVertices(math::Vector2D(100, 50), light, medium, dark, 2, true, true, false);
    for (unsigned i = 0; i < 16; ++i) EXPECT_EQ(frame.color(i), medium) << i;
    // Centred and outside, the outer rectangle is (−52, −27, 104, 54), so the strip starts at its
    // corner (−52, 27).
    EXPECT_EQ(frame.vertex(0), math::Vector3D(-52, 27, 0));
}

}  // namespace
