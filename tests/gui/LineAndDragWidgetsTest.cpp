// The spline widget (its curve and the reveal along it), the drop widget (a
// drop that moves only while the page updates it) and the drag widget (a
// handle that drags the whole widget within its limits).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/KorveldDatabase.h"
#include "framework/InputEvent.h"
#include "gui/DropAndDragWidgets.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/Spline2DWidget.h"
#include "math/Spline2D.h"
#include "particleSystem/Drop.h"
#include "particleSystem/DropDefinition.h"
#include "particleSystem/DropFactory.h"
#include "support/TestSupport.h"
#include "video/VertexFormat.h"
#include "video/VideoTesting.h"

namespace {

using framework::Event;
using gui_testing::keyEvent;
using gui_testing::motionEvent;
using gui_testing::mouseEvent;

// ---- the spline widget ---------------------------------------------------------------------------------------

// Keeps the x and the alpha of every vertex of the strips drawn.
class StripCanvas : public video_testing::RecordingCanvas {
public:
    void renderVertexRenderer(video::VertexRenderer& drawn) override {
        RecordingCanvas::renderVertexRenderer(drawn);
        for (const video::ColoredTexturedVertex& vertex : renderer.coloredVertices())
            alphas.emplace_back(vertex.x, vertex.color >> 24);
    }
    std::vector<std::pair<float, unsigned>> alphas;
};

class SplineWidgetTest : public gui_testing::GuiFixture {
protected:
    // A widget on a Catmull-Rom curve from (0, 0) to (100, 0).
    GUI::Spline2DWidget* route(const char16_t* keys = u"") {
        return openPageWith<GUI::Spline2DWidget>(
            (std::u16string(u"( spline: ( type: 'catmullRom2D' points: [ [ -50 0 ] [ 0 0 ] [ 50 0 ] [ 100 0 ] "
                            u"[ 150 0 ] ] ) ") +
             keys + u" )")
                .c_str());
    }
    float fadeOutStart(const GUI::Spline2DWidget* widget) { return widget->lineStyle().m_fadeOutStart; }
    float fadeOutEnd(const GUI::Spline2DWidget* widget) { return widget->lineStyle().m_fadeOutEnd; }
};

TEST_F(SplineWidgetTest, TheRevealRunsAlongTheCurveUpToItsEnd) {
    GUI::Spline2DWidget* widget = route();
    EXPECT_EQ(fadeOutStart(widget), 1.0f);   // the whole curve at first
    widget->read(gui_testing::dictionary(u"( action: ( method: 'beginReveal' revealSpeed: 0.5 revealBuffer: 0.1 ) )"));
    EXPECT_EQ(fadeOutStart(widget), 0.0f);
    EXPECT_FLOAT_EQ(fadeOutEnd(widget), 0.1f);
    const struct {
        float step;
        float start, end;
    } steps[] = {{1.0f, 0.5f, 0.6f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    for (const auto& s : steps) {
        openedPage->update(s.step);
        EXPECT_FLOAT_EQ(fadeOutStart(widget), s.start);
        EXPECT_FLOAT_EQ(fadeOutEnd(widget), s.end);
    }
    EXPECT_EQ(widget->effect(), GUI::Spline2DWidget::EFFECT_REVEAL);   // stays, at the end
}

TEST_F(SplineWidgetTest, RemovingTheEffectShowsTheWholeCurveAndShrinkingIsLimitedOnlyFromAbove) {
    GUI::Spline2DWidget* widget = route(u"action: ( method: 'beginReveal' revealSpeed: 0.25 revealBuffer: 0 )");
    openedPage->update(1.0f);
    EXPECT_FLOAT_EQ(fadeOutStart(widget), 0.25f);
    EXPECT_FLOAT_EQ(fadeOutEnd(widget), 0.25f);   // a hard edge
    widget->read(gui_testing::dictionary(u"( action: ( method: 'removeEffect' ) )"));
    openedPage->update(1.0f);
    EXPECT_EQ(fadeOutStart(widget), 1.0f);
    EXPECT_EQ(fadeOutEnd(widget), 1.0f);

    // Backwards: the shown part shrinks, below 0 too.
    widget->read(gui_testing::dictionary(u"( effect: 'reveal' revealSpeed: -0.75 )"));
    openedPage->update(1.0f);
    EXPECT_FLOAT_EQ(fadeOutStart(widget), 0.25f);
    openedPage->update(1.0f);
    EXPECT_FLOAT_EQ(fadeOutStart(widget), -0.5f);
    // A begin without a speed or a buffer keeps the old ones.
    widget->read(gui_testing::dictionary(u"( action: ( method: 'beginReveal' ) effect: 'none' )"));
    EXPECT_EQ(widget->revealSpeed(), -0.75f);
    EXPECT_EQ(fadeOutStart(widget), 0.0f);
    EXPECT_EQ(widget->effect(), GUI::Spline2DWidget::EFFECT_REVEAL);   // the action is read last
}

TEST_F(SplineWidgetTest, TheCurveIsDrawnUpToTheRevealAndNotAtAllWithoutASpline) {
    GUI::Spline2DWidget* widget = route(u"format: ( lineWidthStart: 2 lineWidthEnd: 2 steps: 10 )");
    EXPECT_EQ(widget->localBounds(), widget->spline()->boundingRectangle());
    // The strip's vertices along the curve (x from 0 to 100, the spline's
    // 0 to 1) and their alpha.
    const auto drawnAlphas = [&] {
        StripCanvas canvas;
        openedPage->render(canvas);
        return canvas.alphas;
    };
    auto alphas = drawnAlphas();
    ASSERT_GE(alphas.size(), 20u);
    for (const auto& [x, alpha] : alphas) EXPECT_EQ(alpha, 255u) << x;

    widget->read(gui_testing::dictionary(u"( action: ( method: 'beginReveal' revealSpeed: 0.5 revealBuffer: 0.1 ) )"));
    openedPage->update(1.0f);
    alphas = drawnAlphas();
    for (const auto& [x, alpha] : alphas) {
        if (x < 49) {
            EXPECT_EQ(alpha, 255u) << x;
        }
        if (x > 61) {
            EXPECT_EQ(alpha, 0u) << x;
        }
    }

    testing_support::CaptureStream log;
    widget->read(gui_testing::dictionary(u"( spline: ( type: 'zigzag2D' ) )"));
    EXPECT_EQ(widget->spline(), nullptr);
    EXPECT_EQ(widget->localBounds(), math::Rectangle(0, 0, 0, 0));
    EXPECT_EQ(drawnAlphas().size(), 0u);
}

// ---- the drop widget -------------------------------------------------------------------------------------------

class DropWidgetTest : public gui_testing::GuiFixture {};

TEST_F(DropWidgetTest, TheDropMovesOnlyWhileThePageUpdatesIt) {
    auto* coin = new DropDefinition();
    coin->setName(Symbol(u"coin"));
    db()->dropFactory()->add(coin);
    auto* widget = openPageWith<GUI::DropWidget>(u"( drop: 'coin' )");
    ASSERT_NE(widget->drop(), nullptr);
    Drop* drop = widget->drop();
    openedPage->update(0.25f);
    EXPECT_FLOAT_EQ(drop->age(), 0.25f);
    openedPage->close();   // the page goes inactive: no more updates
    openedPage->update(0.25f);
    EXPECT_FLOAT_EQ(drop->age(), 0.25f);

    testing_support::CaptureStream log;
    widget->read(gui_testing::dictionary(u"( drop: 'nothing' )"));
    EXPECT_EQ(widget->drop(), nullptr);
    openedPage->open();
    openedPage->update(0.25f);
    video_testing::RecordingCanvas canvas;
    openedPage->render(canvas);
}

// ---- the drag widget -------------------------------------------------------------------------------------------

class DragWidgetTest : public gui_testing::GuiFixture {
protected:
    // A drag widget at (100, 100) on the page (whose origin is the window's
    // middle), with a handle 20 by 20 around the screen point (130, 110) and
    // a second child.
    GUI::DragWidget* dragWidget(const char16_t* limits) {
        openedPage = addPage(u"menu");
        auto* handle = gui_testing::recordingWidget(log, u"handle", 20, 20, 130 - 500, 110 - 400);
        auto* other = gui_testing::recordingWidget(log, u"other", 800, 600, -500, -400);
        other->consumes = true;
        auto* drag = new GUI::DragWidget();
        bang::Dictionary definition =
            gui_testing::dictionary((u"( position: [ 100 100 ] " + std::u16string(limits) + u" )").c_str());
        definition.insert(Symbol(u"children"), bang::Token(childIds({handle, other})));
        drag->read(definition);
        openedPage->addChild(drag);
        openedPage->open();
        return drag;
    }
    bool send(const Event& event) { return openedPage->handleEvent(event); }

    std::vector<std::string> log;   // outlives the pages
};

TEST_F(DragWidgetTest, TheHandleDragsTheWholeWidgetWithinItsLimits) {
    const struct {
        const char16_t* limits;
        math::Vector2D moved;     // after the mouse went to (200, 50)
        math::Vector2D released;  // after the release at (260, 20)
    } cases[] = {
        {u"", {170, 40}, {230, 10}},
        {u"maxX: 150", {150, 40}, {150, 10}},
        {u"minY: 30 maxY: 35", {170, 35}, {230, 30}},
        {u"minX: 200 maxX: 180", {180, 40}, {180, 10}},   // the maximum is applied last
    };
    for (const auto& c : cases) {
        const std::string what = String(c.limits).toUtf8();
        GUI::DragWidget* drag = dragWidget(c.limits);
        ASSERT_EQ(drag->handle()->name(), Symbol(u"handle"));
        EXPECT_TRUE(send(mouseEvent(Event::MOUSE_BUTTON_DOWN, 130, 110))) << what;
        EXPECT_EQ(drag->grabOffset(), math::Vector2D(-30, -10)) << what;
        EXPECT_TRUE(send(motionEvent(200, 50, 70, -60))) << what;
        EXPECT_EQ(drag->position(), c.moved) << what;
        EXPECT_TRUE(send(mouseEvent(Event::MOUSE_BUTTON_UP, 260, 20))) << what;
        EXPECT_EQ(drag->position(), c.released) << what;
        EXPECT_FALSE(drag->isDragging()) << what;
        EXPECT_EQ(log, std::vector<std::string>{}) << what;   // neither child saw any of it
        GUI::PageManager::destroyInstance();
        log.clear();
    }
}

TEST_F(DragWidgetTest, OtherEventsGoToTheHandleAlone) {
    GUI::DragWidget* drag = dragWidget(u"");
    EXPECT_FALSE(send(mouseEvent(Event::MOUSE_BUTTON_DOWN, 300, 300)));   // misses the handle
    EXPECT_FALSE(send(motionEvent(310, 300, 10, 0)));
    EXPECT_FALSE(send(keyEvent(Event::KEY_DOWN, 'a')));
    EXPECT_FALSE(send(mouseEvent(Event::MOUSE_BUTTON_UP, 300, 300)));
    EXPECT_EQ(log, (std::vector<std::string>{"handle mouseDown", "handle mouseMove", "handle keyDown", "handle mouseUp"}));
    EXPECT_EQ(drag->position(), math::Vector2D(100, 100));

    // Even a hidden drag widget drags.
    drag->setVisible(false);
    log.clear();
    EXPECT_TRUE(send(mouseEvent(Event::MOUSE_BUTTON_DOWN, 130, 110)));
    EXPECT_TRUE(send(motionEvent(140, 110, 10, 0)));
    EXPECT_EQ(drag->position(), math::Vector2D(110, 100));

    // Without its handle it takes nothing.
    drag->removeChild(drag->handle());
    EXPECT_EQ(drag->handle(), nullptr);
    EXPECT_FALSE(drag->isDragging());
    log.clear();
    EXPECT_FALSE(send(motionEvent(150, 110, 10, 0)));
    EXPECT_FALSE(send(mouseEvent(Event::MOUSE_BUTTON_DOWN, 140, 110)));
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(drag->position(), math::Vector2D(110, 100));
}

}  // namespace
