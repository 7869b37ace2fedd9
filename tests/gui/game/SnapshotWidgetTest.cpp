// The snapshot widget: its entry from the initial position, scale and angle
// (faded in or opaque at once), the flip to its back and the commands that
// jump between its states, and the frame under the picture.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GameWidgetTesting.h"
#include "gui/game/SnapshotWidget.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace snapshot_widget_test {

using game_widget_testing::expectNear;
using game_widget_testing::Piece;

class SnapshotWidgetTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        // As the camera makes it: 512 by 512 texels, the picture in the first 384 rows.
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(512, 512, surface::RGBA8888);
        database->textureManager()->add(new TextureSimple(database, Symbol(u"snapshot"), std::move(pixels)));
        widget = std::make_unique<GUI::SnapshotWidget>();
    }
    void TearDown() override {
        widget.reset();
        GameWidgetFixture::TearDown();
    }
    void read(const char16_t* script) { widget->read(gui_testing::dictionary(script)); }
    // What one drawing of the widget leaves: the frame (the one strip, in the
    // coordinates it was drawn in) and the picture (the quads on "snapshot",
    // transformed).
    struct Drawn {
        std::vector<Piece> frames;
        std::vector<Piece> pictures;
    };
    Drawn draw() {
        drawing.clear();
        widget->renderSelf(drawing);
        return {drawing.stripsDrawn(), drawing.quadsOf("snapshot")};
    }
    static unsigned alphaOf(const Piece& piece) { return piece.vertices.front().alpha(); }

    std::unique_ptr<GUI::SnapshotWidget> widget;
};

TEST_F(SnapshotWidgetTest, WithoutAnEntryTimeItIsAtItsPlaceAtOnceAndShownAtTheFirstUpdate) {
    read(u"( position: [ 100 50 ] enterDuration: 0 scale: 0.5 initialScale: 2 initialPosition: [ -300 0 ] "
         u"borderWidth: 4 borderColor: [ 1 0 0 1 ] )");
    EXPECT_EQ(widget->state(), GUI::SnapshotWidget::ENTERING);
    const Drawn before = draw();
    ASSERT_EQ(before.frames.size(), 1u);
    ASSERT_EQ(before.pictures.size(), 1u);
    expectNear(before.frames[0].extent(), math::Rectangle(-260, -196, 520, 392));
    expectNear(before.pictures[0].extent(), math::Rectangle(-128, -96, 256, 192));
    EXPECT_EQ(alphaOf(before.pictures[0]), 255u);
    EXPECT_EQ(before.frames[0].vertices.front().color, 0xFFFF0000u);
    // The picture is the texture's 512 by 384 corner.
    expectNear(before.pictures[0].texCoord(0), math::Vector2D(0, 0));
    expectNear(before.pictures[0].texCoord(2), math::Vector2D(1, 0.75f));
    widget->update(0.01f);
    EXPECT_EQ(widget->state(), GUI::SnapshotWidget::SHOWN);
}

TEST_F(SnapshotWidgetTest, HalfwayInItIsHalfwayFromItsStartAndHalfFadedUnlessToldNot) {
    read(u"( position: [ 100 50 ] enterDuration: 2 scale: 1 initialScale: 0.5 initialPosition: [ -300 50 ] )");
    widget->update(1.0f);
    ASSERT_EQ(widget->state(), GUI::SnapshotWidget::ENTERING);
    Drawn halfway = draw();
    ASSERT_EQ(halfway.pictures.size(), 1u);
    // e = 0.5: half the way from (-300, 50) (200 left of its place), scale 0.75.
    expectNear(halfway.pictures[0].extent(), math::Rectangle(-200 - 192, -144, 384, 288));
    EXPECT_NEAR(alphaOf(halfway.pictures[0]), 128u, 1u);
    EXPECT_EQ(alphaOf(halfway.frames[0]), 255u);
    read(u"( fadeIn: 'false' )");
    halfway = draw();
    EXPECT_EQ(alphaOf(halfway.pictures[0]), 255u);
    widget->update(1.01f);
    EXPECT_EQ(widget->state(), GUI::SnapshotWidget::SHOWN);
}

TEST_F(SnapshotWidgetTest, FlippingShowsTheBackAfterHalfASecondAndAFlipMeanwhileStartsAgain) {
    read(u"( enterDuration: 0 command: 'flip' )");
    EXPECT_EQ(widget->state(), GUI::SnapshotWidget::FLIPPING);
    widget->update(0.25f);
    Drawn turning = draw();
    ASSERT_EQ(turning.pictures.size(), 1u);
    // cos(pi / 4) of the width.
    EXPECT_NEAR(turning.pictures[0].extent().m_w, 512.0f * std::cos(3.14159265f / 4.0f), 0.01f);
    widget->update(0.5f);
    turning = draw();
    EXPECT_TRUE(turning.pictures.empty());
    EXPECT_EQ(turning.frames.size(), 1u);
    read(u"( command: 'flip' )");
    EXPECT_EQ(widget->time(), 0.0f);
    EXPECT_EQ(draw().pictures.size(), 1u);
    widget->update(1.01f);
    EXPECT_EQ(widget->state(), GUI::SnapshotWidget::BACK);
    EXPECT_TRUE(draw().pictures.empty());

    const struct {
        const char16_t* command;
        GUI::SnapshotWidget::State state;
    } commands[] = {{u"( command: 'reset' )", GUI::SnapshotWidget::ENTERING},
                    {u"( command: 'back' )", GUI::SnapshotWidget::BACK},
                    {u"( command: 'spin' )", GUI::SnapshotWidget::BACK}};
    for (const auto& c : commands) {
        widget->update(0.3f);
        read(c.command);
        EXPECT_EQ(widget->state(), c.state) << String(c.command).toUtf8();
    }
    EXPECT_FLOAT_EQ(widget->time(), 0.3f);   // an unknown command changes nothing
}

TEST_F(SnapshotWidgetTest, WithoutABorderTheFrameLiesExactlyUnderThePicture) {
    read(u"( enterDuration: 0 angle: 0 borderColor: [ 0 0 1 1 ] )");
    const Drawn drawn = draw();
    ASSERT_EQ(drawn.frames.size(), 1u);
    ASSERT_EQ(drawn.pictures.size(), 1u);
    expectNear(drawn.frames[0].extent(), drawn.pictures[0].extent());
    expectNear(drawn.frames[0].extent(), math::Rectangle(-256, -192, 512, 384));
}

}  // namespace snapshot_widget_test
