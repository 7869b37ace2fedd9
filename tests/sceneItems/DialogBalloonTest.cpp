// Dialog balloons: the nine pieces stretched to the balloon's size, and the
// tail's side, place, flips and turn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sceneItems/DialogBalloon.h"
#include "sceneItems/SceneItemsTesting.h"
#include "support/TestSupport.h"

namespace {

using namespace sceneitems_testing;
using math::Vector2D;

// Batches are compared by index, so this order, row by row from the top, is the order the nine
// pieces must be drawn in.
const char16_t* const PIECES[9] = {u"dialogNW",     u"dialogN", u"dialogNE", u"dialogW", u"dialogCenter",
                                   u"dialogE",      u"dialogSW", u"dialogS", u"dialogSE"};

class DialogBalloonTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        for (const char16_t* piece : PIECES) addTexture(piece, 16);
        // A tail 20 wide and 10 high: the whole texture, u 0 to 1 left to right.
        addPicture(u"dialogTail", 20.0f, 10.0f);
    }

    // The batches are cleared first so each call returns only this balloon. The colour's alpha of
    // 0.5 is expected to appear as 127 in each vertex colour.
    const std::vector<DrawingCanvas::Batch>& draw(Vector2D centre, Vector2D size, int side, float position) {
        canvas.batches.clear();
        video::drawDialogBalloon(canvas, Color(1, 1, 1, 0.5f), centre, size, side, position);
        return canvas.drawnBatches();
    }
};

// Only exact lowercase names map to their codes. Any other name, including the empty one and a
// capitalised one, gives 5.
TEST_F(DialogBalloonTest, SideNamesGiveTheirCodes) {
    const std::pair<const char16_t*, int> names[] = {{u"left", 0}, {u"right", 1}, {u"bottom", 2}, {u"top", 3},
                                                     {u"none", 4}, {u"middle", 5}, {u"", 5}, {u"Left", 5}};
    for (const auto& [name, code] : names) EXPECT_EQ(video::dialogTailSideFromName(Symbol(name)), code);
}

TEST_F(DialogBalloonTest, TheNinePiecesStretchBetweenCornersOf32) {
    struct Case {
        Vector2D size;
        Extent pieces[9];
    };
    // The 200 by 100 balloon centred at the origin has 32-unit corners, giving x from -100 to -68
    // and 68 to 100, and y from 18 to 50 and -50 to -18. The edge and centre pieces stretch
    // between those corners. A 10 by 10 balloon is widened to 64 by 64, so its middle pieces have
    // zero width or height.
    const Case cases[] = {
        {{200, 100},
         {{-100, -68, 18, 50}, {-68, 68, 18, 50}, {68, 100, 18, 50},
          {-100, -68, -18, 18}, {-68, 68, -18, 18}, {68, 100, -18, 18},
          {-100, -68, -50, -18}, {-68, 68, -50, -18}, {68, 100, -50, -18}}},
        // Too small: 64 x 64, the corners meeting.
        {{10, 10},
         {{-32, 0, 0, 32}, {0, 0, 0, 32}, {0, 32, 0, 32},
          {-32, 0, 0, 0}, {0, 0, 0, 0}, {0, 32, 0, 0},
          {-32, 0, -32, 0}, {0, 0, -32, 0}, {0, 32, -32, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        // With no tail, exactly nine batches are drawn.
        const std::vector<DrawingCanvas::Batch>& batches = draw(Vector2D(0, 0), c.size, video::DIALOG_TAIL_NONE, 0);
        ASSERT_EQ(batches.size(), 9u);
        for (unsigned i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            const DrawingCanvas::Batch& piece = batches[i];
            EXPECT_EQ(piece.texture, texture(PIECES[i]));
            EXPECT_FALSE(piece.depthTest || piece.depthWrite);
            ASSERT_EQ(piece.vertices.size(), 4u);
            const Extent e = extentOf(piece.vertices);
            EXPECT_EQ(e.left, c.pieces[i].left);
            EXPECT_EQ(e.right, c.pieces[i].right);
            EXPECT_EQ(e.bottom, c.pieces[i].bottom);
            EXPECT_EQ(e.top, c.pieces[i].top);
            // The whole texture, its top row at the top; tinted by the colour.
            EXPECT_EQ(piece.vertices[0].x, c.pieces[i].left);
            EXPECT_EQ(piece.vertices[0].y, c.pieces[i].top);
            EXPECT_EQ(piece.vertices[0].u, 0.0f);
            EXPECT_EQ(piece.vertices[0].v, 0.0f);
            EXPECT_EQ(alphaOf(piece.vertices[0].color), 127u);
        }
    }
}

TEST_F(DialogBalloonTest, TheTailSitsOnItsSideFlippedAndTurned) {
    struct Case {
        int side;
        float position;
        Vector2D centre;
        bool horizontal;   // the width lies along x
        float uAtLeft;     // u at the tail's left edge as drawn, before any turn
    };
    // Balloon 200 x 100 at (0, 0): corner strips end at x -68 / 68 and y -18 / 18.
    const Case cases[] = {
        {video::DIALOG_TAIL_LEFT, 0.25f, {-88, -6.5f}, false, 1},
        {video::DIALOG_TAIL_LEFT, 0.75f, {-88, 6.5f}, false, 0},
        {video::DIALOG_TAIL_RIGHT, 0.75f, {88, 6.5f}, false, 1},
        {video::DIALOG_TAIL_BOTTOM, 0.5f, {0, -38}, true, 0},
        {video::DIALOG_TAIL_BOTTOM, 1.0f, {63, -38}, true, 1},
        {video::DIALOG_TAIL_TOP, 0.0f, {-63, 38}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " at " << c.position);
        const std::vector<DrawingCanvas::Batch>& batches = draw(Vector2D(0, 0), Vector2D(200, 100), c.side, c.position);
        ASSERT_EQ(batches.size(), 10u);
        const DrawingCanvas::Batch& tail = batches[9];
        EXPECT_EQ(tail.texture, texture(u"dialogTail"));
        const Extent e = extentOf(tail.vertices);
        EXPECT_NEAR((e.left + e.right) / 2, c.centre.x, 1e-4f);
        EXPECT_NEAR((e.bottom + e.top) / 2, c.centre.y, 1e-4f);
        // A tail on the left or right is turned a quarter, so only its height of 10 lies along x.
        EXPECT_NEAR(e.right - e.left, c.horizontal ? 20.0f : 10.0f, 1e-4f);
        // The vertex nearest the picture's own upper-left corner after the turn.
        if (c.horizontal) {
            // A tail on the top has v 1 at its upper edge, which means it is flipped vertically.
            const bool vertical = c.side == video::DIALOG_TAIL_TOP;
            for (const video::ColoredTexturedVertex& v : tail.vertices) {
                if (std::fabs(v.x - e.left) > 1e-4f || std::fabs(v.y - e.top) > 1e-4f) continue;
                EXPECT_EQ(v.u, c.uAtLeft);
                EXPECT_EQ(v.v, vertical ? 1.0f : 0.0f);
            }
        } else {
            // Turned a quarter: the picture's left edge lies along the top
            // (turned clockwise, 90) or the bottom (-90).
            const float edgeY = c.side == video::DIALOG_TAIL_LEFT ? e.top : e.bottom;
            for (const video::ColoredTexturedVertex& v : tail.vertices) {
                if (std::fabs(v.y - edgeY) > 1e-4f) continue;
                EXPECT_EQ(v.u, c.uAtLeft);
            }
        }
    }
}

// With no tail side, the position is ignored and only the nine pieces are drawn.
TEST_F(DialogBalloonTest, NoTailForNone) {
    EXPECT_EQ(draw(Vector2D(400, 300), Vector2D(100, 100), video::DIALOG_TAIL_NONE, 0.5f).size(), 9u);
}

// The minigame tutorials' boxes have no tail, and the game no tail picture.
TEST_F(SceneItemsTest, ABalloonWithoutATailAsksForNoTailPicture) {
    // The plain fixture registers no tail picture. The captured error stream staying empty shows
    // that no lookup of the tail picture was attempted.
    for (const char16_t* piece : PIECES) addTexture(piece, 16);
    testing_support::CaptureStream errors;
    video::drawDialogBalloon(canvas, Color(1, 1, 1, 1), Vector2D(400, 300), Vector2D(100, 100),
                             video::DIALOG_TAIL_NONE, 0.5f);
    EXPECT_EQ(canvas.drawnBatches().size(), 9u);
    EXPECT_EQ(errors.text(), "");
}

TEST_F(DialogBalloonTest, AnUnknownSideDrawsTheTailUnturnedAtTheCentre) {
    // The unknown code, a negative code and an out-of-range code all fall back to the same
    // placement.
    for (int side : {int(video::DIALOG_TAIL_UNKNOWN), -1, 99}) {
        SCOPED_TRACE(side);
        const std::vector<DrawingCanvas::Batch>& batches = draw(Vector2D(400, 300), Vector2D(100, 100), side, 0.9f);
        ASSERT_EQ(batches.size(), 10u);
        const DrawingCanvas::Batch& tail = batches[9];
        EXPECT_EQ(tail.texture, texture(u"dialogTail"));
        const Extent e = extentOf(tail.vertices);
        // The unturned 20 by 10 tail is centred on the balloon's centre (400, 300), giving 390 to
        // 410 and 295 to 305, whatever the position of 0.9.
        EXPECT_NEAR(e.left, 390.0f, 1e-4f);
        EXPECT_NEAR(e.right, 410.0f, 1e-4f);
        EXPECT_NEAR(e.bottom, 295.0f, 1e-4f);
        EXPECT_NEAR(e.top, 305.0f, 1e-4f);
        // Neither turned nor flipped: u 0 at the left, v 0 at the top.
        for (const video::ColoredTexturedVertex& v : tail.vertices) {
            EXPECT_EQ(v.u, v.x < 400.0f ? 0.0f : 1.0f);
            EXPECT_EQ(v.v, v.y > 300.0f ? 0.0f : 1.0f);
        }
    }
}

}  // namespace
