// The dialog widget's balloon (its size, colour and tail) and the flash
// widget's colour over time, drawn as the page draws them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bang/KorveldDatabase.h"
#include "cutScene/CutSceneTesting.h"
#include "gui/game/DialogWidget.h"
#include "gui/game/FlashWidget.h"
#include "support/AssetStubs.h"

namespace {

using cutscene_testing::extentOf;
using gui_testing::dictionary;

// Gives the dialog balloon its nine white pieces (corners, edges and centre) and a 20 by 10 white
// tail picture.
class DialogWidgetTest : public cutscene_testing::CutSceneFixture {
protected:
    void SetUp() override {
        CutSceneFixture::SetUp();
        // Each piece is drawn as its own batch, which is why a balloon without a tail gives
        // exactly nine batches.
        for (const char16_t* piece : {u"dialogNW", u"dialogN", u"dialogNE", u"dialogW", u"dialogCenter", u"dialogE",
                                      u"dialogSW", u"dialogS", u"dialogSE"})
            testing_support::addWhiteTexture(database, piece);
        testing_support::addWhitePicture(database, u"dialogTail", 20.0f, 10.0f);
    }

    // The draw calls of the dialog widget read from the source, on an open
    // page (its vertices around the page's origin).
    const std::vector<video_testing::RecordedBatch>& drawn(const char16_t* source) {
        // The canvas and its batches are cleared first and flushed after the render, so the
        // batches returned are this render's only. The reference stays valid until the next call.
        GUI::DialogWidget* widget = openPageWith<GUI::DialogWidget>(source);
        canvas.forget();
        canvas.batches.clear();
        widget->render(canvas);
        canvas.flushBatch();
        return canvas.batches;
    }
};

// Without a size, or with one under 64, the balloon is 64 by 64 around the origin. A 200 by 100
// balloon at (10, -20) spans x from 10 - 100 = -90 and y from -20 - 50 = -70.
TEST_F(DialogWidgetTest, TheBalloonIsCentredOnTheWidgetAtLeast64Wide) {
    struct Case {
        const char16_t* source;
        math::Rectangle balloon;
    };
    const Case cases[] = {
        {u"( )", {-32, -32, 64, 64}},
        {u"( size: [ 10 10 ] )", {-32, -32, 64, 64}},
        {u"( size: [ 200 100 ] position: [ 10 -20 ] )", {-90, -70, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.source).toUtf8());
        const std::vector<video_testing::RecordedBatch>& batches = drawn(c.source);
        ASSERT_EQ(batches.size(), 9u) << "no tail at first";
        std::vector<video_testing::RecordedVertex> all;
        for (const video_testing::RecordedBatch& batch : batches)
            all.insert(all.end(), batch.vertices.begin(), batch.vertices.end());
        // The extent covers the vertices of all nine batches together.
        EXPECT_EQ(extentOf(all), c.balloon);
        EXPECT_EQ(all.front().color, 0xFFFFFFFFu) << "opaque white";
    }
}

// With tailSide 'none' there is no tenth batch. 'bottom' and 'top' put the 20 by 10 tail centred
// on x 0, across y -43 to -33 and 33 to 43. An unknown side ignores tailPercent (0.9 here) and
// leaves the tail centred on the origin.
TEST_F(DialogWidgetTest, TheColourTintsItAndTheTailSideChoosesWhereTheTailGoes) {
    struct Case {
        const char16_t* source;
        bool tail;
        math::Rectangle where;   // the tail's
    };
    // A balloon 200 x 100 around the page's origin: the corner strips end at
    // x -68 and 68, y -18 and 18.
    const Case cases[] = {
        {u"( size: [ 200 100 ] tailSide: 'none' tailPercent: 0.5 )", false, {}},
        {u"( size: [ 200 100 ] tailSide: 'bottom' tailPercent: 0.5 )", true, {-10, -43, 20, 10}},
        {u"( size: [ 200 100 ] tailSide: 'top' tailPercent: 0.5 )", true, {-10, 33, 20, 10}},
        // An unknown side: the tail as it is, at the balloon's centre.
        {u"( size: [ 200 100 ] tailSide: 'middle' tailPercent: 0.9 )", true, {-10, -5, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.source).toUtf8());
        const std::vector<video_testing::RecordedBatch>& batches = drawn(c.source);
        ASSERT_EQ(batches.size(), c.tail ? 10u : 9u);
        // Without a tail there is no tenth batch to measure.
        if (!c.tail) continue;
        // The tail is drawn last, as the tenth batch.
        const math::Rectangle tail = extentOf(batches.back().vertices);
        EXPECT_NEAR(tail.m_x, c.where.m_x, 1e-3f);
        EXPECT_NEAR(tail.m_y, c.where.m_y, 1e-3f);
        EXPECT_NEAR(tail.m_w, c.where.m_w, 1e-3f);
        EXPECT_NEAR(tail.m_h, c.where.m_h, 1e-3f);
    }
    // Colour [1 0 0 0.5] tints the white pieces to red 255, green 0 and alpha near 0.5 × 255 =
    // 127.5.
    const std::vector<video_testing::RecordedBatch>& tinted = drawn(u"( color: [ 1 0 0 0.5 ] )");
    ASSERT_FALSE(tinted.empty());
    EXPECT_EQ(tinted.front().vertices.front().red(), 255);
    EXPECT_EQ(tinted.front().vertices.front().green(), 0);
    EXPECT_NEAR(tinted.front().vertices.front().alpha(), 127.5, 1.0);
}

class FlashWidgetTest : public cutscene_testing::CutSceneFixture {
protected:
    void SetUp() override {
        CutSceneFixture::SetUp();
        widget = openPageWith<GUI::FlashWidget>(u"( )");
    }

    // The alpha of the window-wide rectangle the widget draws; -1 when it draws nothing.
    int drawnAlpha() {
        canvas.forget();
        widget->render(canvas);
        const std::vector<text_testing::Drawn> strips = canvas.strips();
        if (strips.empty()) return -1;
        EXPECT_EQ(strips.size(), 1u);
        EXPECT_EQ(cutscene_testing::extentOf(strips.front().corners), math::Rectangle(0, 0, 800, 600));
        return static_cast<int>(strips.front().color >> 24);
    }

    GUI::FlashWidget* widget = nullptr;
};

// Over 0.5 s from alpha 1 to 0: 255 at the start and half, 127.5, at 0.25 s. From 0.5 s on,
// nothing is drawn at all rather than a strip of alpha 0.
TEST_F(FlashWidgetTest, AFadeOutIsHalfwayAtHalfItsTimeAndGoneFromItsEnd) {
    EXPECT_EQ(drawnAlpha(), -1) << "nothing before the first begin";
    widget->read(dictionary(
        u"( action: ( method: 'begin' duration: 0.5 startColor: [ 1 1 1 1 ] endColor: [ 1 1 1 0 ] ) )"));
    EXPECT_EQ(drawnAlpha(), 255);
    widget->update(0.25f);
    EXPECT_NEAR(drawnAlpha(), 127.5, 1.0);
    widget->update(0.25f);
    EXPECT_EQ(drawnAlpha(), -1);
    widget->update(3.0f);
    EXPECT_EQ(drawnAlpha(), -1);

    // Equal colours stay for ever; a new begin starts again.
    widget->read(dictionary(
        u"( action: ( method: 'begin' duration: 1 startColor: [ 0 0 0 0.5 ] endColor: [ 0 0 0 0.5 ] ) )"));
    // 100 s is far past the duration of 1, yet the colour holds at 0.5 × 255 instead of
    // disappearing.
    widget->update(100.0f);
    EXPECT_NEAR(drawnAlpha(), 127.5, 1.0);
}

// Each source lacks one of duration, startColor and endColor. Each gives one log line and leaves
// the flash with no duration and nothing drawn.
TEST_F(FlashWidgetTest, ABeginWithoutItsDurationOrColoursIsLeftAloneWithAReport) {
    const char16_t* const incomplete[] = {
        u"( action: ( method: 'begin' startColor: [ 1 1 1 1 ] endColor: [ 1 1 1 0 ] ) )",
        u"( action: ( method: 'begin' duration: 1 endColor: [ 1 1 1 0 ] ) )",
        u"( action: ( method: 'begin' duration: 1 startColor: [ 1 1 1 1 ] ) )",
    };
    for (const char16_t* source : incomplete) {
        SCOPED_TRACE(String(source).toUtf8());
        const bang::Dictionary attributes = dictionary(source);
        const std::string log = logOf([&] { widget->read(attributes); });
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_EQ(widget->flash().duration(), 0.0f);
        EXPECT_EQ(drawnAlpha(), -1);
    }
    // Other methods do nothing.
    const bang::Dictionary other =
        dictionary(u"( action: ( method: 'end' duration: 1 startColor: [ 1 1 1 1 ] endColor: [ 1 1 1 0 ] ) )");
    // A method other than 'begin' is ignored without a report, even with all its keys given.
    EXPECT_EQ(logOf([&] { widget->read(other); }), "");
    EXPECT_EQ(drawnAlpha(), -1);
}

}  // namespace
