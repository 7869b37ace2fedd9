// The widgets that show skeletons: the skeleton widget (its time and offset,
// hit tests through its turn and scale, the random start, its binary state)
// and the animated container (the children under the last node's transform,
// plays that hide themselves and take no input meanwhile).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "framework/InputEvent.h"
#include "gui/AnimatedContainer.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/SkeletonWidget.h"
#include "math/Random.h"
#include "support/TestSupport.h"
#include "text/TextTesting.h"
#include "video/Billboard2DManager.h"
#include "video/Canvas.h"

namespace {

using framework::Event;
using gui_testing::mouseEvent;

// Notes where its origin lands and in what colour when it is drawn.
class TintedOriginProbe : public GUI::Widget {
public:
    void renderSelf(video::Canvas& canvas) override {
        origins.push_back(canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector2D(0, 0)));
        colors.push_back(canvas.colorStackSize() > 0 ? canvas.topColor() : Color(1, 1, 1, 1));
    }
    std::vector<math::Vector2D> origins;
    std::vector<Color> colors;
};

class SkeletonWidgetsTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        // A 10 by 10 square on the fixture's opaque texture, centred.
        database->billboard2DManager()->addBillboard(
            Symbol(u"dot"), gui_testing::dictionary(u"( texture: 'glyphs' size: [ 10 10 ] )"));
        // "slide": the square moves from x 0 to 100 in 2 seconds, greying to half.
        defineSkeleton(u"slide",
                       u"( root: ( name: 'mover' billboardChannel: ( billboard: ( prototype: 'dot' ) ) "
                       u"  animation: ( channels: ( translationX: ( loop: 'false' frames: [ ( time: 0 value: 0 ) "
                       u"  ( time: 2 value: 100 ) ] ) colorR: ( loop: 'false' frames: [ ( time: 0 value: 1 ) "
                       u"  ( time: 2 value: 0.5 ) ] ) ) ) ) )");
    }
    animation::Skeleton* defineSkeleton(const char16_t* name, const char16_t* source) {
        testing_support::CaptureStream log;   // the manager reports the name it lacks
        animation::Skeleton* skeleton = database->skeletonManager()->skeleton(Symbol(name));
        skeleton->read(database, gui_testing::dictionary(source));
        return skeleton;
    }
    animation::Skeleton* slide() { return database->skeletonManager()->skeleton(Symbol(u"slide")); }
    // Where the skeleton's square was last posed, in skeleton space.
    float slideX() { return slide()->root().matrix().transformPoint(math::Vector2D(0, 0)).x; }
};

// ---- the skeleton widget ----------------------------------------------------------------------------------

TEST_F(SkeletonWidgetsTest, WithoutASkeletonOnlyTheChildrenShow) {
    auto* widget = openPageWith<GUI::SkeletonWidget>(u"( animate: 'true' )");
    auto* probe = new TintedOriginProbe();
    widget->addChild(probe);
    openedPage->render(canvas);
    EXPECT_EQ(probe->origins.size(), 1u);
    EXPECT_EQ(canvas.glyphs().size(), 0u);
    EXPECT_FALSE(widget->contains(math::Vector2D(400, 300)));
    EXPECT_EQ(widget->localBounds(), math::Rectangle(0, 0, 0, 0));
    EXPECT_EQ(widget->skeleton(), nullptr);
    widget->read(gui_testing::dictionary(u"( bounds: ( type: 'rectangle' size: [ 4 4 ] ) )"));
    EXPECT_TRUE(widget->contains(math::Vector2D(401, 301)));
}

TEST_F(SkeletonWidgetsTest, DrawnAtTimePlusOffsetAndHitAtTheOffsetUnlessAnimating) {
    auto* widget =
        openPageWith<GUI::SkeletonWidget>(u"( skeleton: 'slide' animationTime: 1 animationOffset: 0.5 )");
    openedPage->render(canvas);
    EXPECT_FLOAT_EQ(slideX(), 75);
    EXPECT_TRUE(widget->contains(math::Vector2D(425, 300)));
    EXPECT_FALSE(widget->contains(math::Vector2D(475, 300)));
    EXPECT_FLOAT_EQ(slideX(), 25);
    EXPECT_EQ(widget->localBounds(), math::Rectangle(20, -5, 10, 10));   // as last posed

    widget->read(gui_testing::dictionary(u"( animate: 'true' )"));
    EXPECT_TRUE(widget->contains(math::Vector2D(475, 300)));

    // The time runs only while the widget is shown, and is kept meanwhile.
    openedPage->update(0.25f);
    EXPECT_FLOAT_EQ(widget->animationTime(), 1.25f);
    widget->setVisible(false);
    openedPage->update(0.25f);
    EXPECT_FLOAT_EQ(widget->animationTime(), 1.25f);
    widget->setVisible(true);
    openedPage->update(0.25f);
    EXPECT_FLOAT_EQ(widget->animationTime(), 1.5f);

    widget->setSkeleton(Symbol(u"slide"));
    EXPECT_FLOAT_EQ(widget->animationTime(), 1.5f);
    widget->setSkeleton(Symbol(u"other"));
    EXPECT_FLOAT_EQ(widget->animationTime(), 0.0f);
}

TEST_F(SkeletonWidgetsTest, HitTestsFollowTheTurnAndTheScaleAsDrawn) {
    // Turned a quarter clockwise and stretched twice in x, the square at (20, 0)
    // is drawn 20 tall and 10 wide, centred 40 below the origin.
    defineSkeleton(u"still", u"( root: ( billboardChannel: ( billboard: ( prototype: 'dot' ) ) "
                             u"  animation: ( initialTranslation: [ 20 0 ] ) ) )");
    auto* widget = openPageWith<GUI::SkeletonWidget>(u"( skeleton: 'still' rotation: 90 scale: [ 2 1 ] )");
    const struct {
        math::Vector2D at;
        bool hit;
    } points[] = {{{400, 260}, true}, {{404, 252}, true}, {{400, 272}, false}, {{407, 260}, false},
                  {{400, 280}, false}, {{440, 300}, false}};
    for (const auto& p : points) EXPECT_EQ(widget->contains(p.at), p.hit) << p.at.x << " " << p.at.y;

    // What is drawn is where the hits are: the square's lower-left corner
    // (15, -5) turns to the upper-left corner of the area hit.
    openedPage->render(canvas);
    const std::vector<text_testing::Drawn> drawn = canvas.glyphs();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(math::Vector2D(drawn[0].x, drawn[0].y), math::Vector2D(395, 270));

    widget->read(gui_testing::dictionary(u"( scale: [ 0 1 ] )"));
    EXPECT_FALSE(widget->contains(math::Vector2D(400, 300)));   // flattened: nothing to hit

    // A node without a billboard has nothing to be hit on.
    defineSkeleton(u"bare", u"( root: ( animation: ( initialTranslation: [ 20 0 ] ) ) )");
    widget->read(gui_testing::dictionary(u"( skeleton: 'bare' scale: [ 1 1 ] rotation: 0 )"));
    EXPECT_FALSE(widget->contains(math::Vector2D(420, 300)));
}

TEST_F(SkeletonWidgetsTest, ARandomStartNeedsTheSkeletonKnownFirst) {
    math::seedRandom(7);
    auto* widget = openPageWith<GUI::SkeletonWidget>(u"( action: ( method: 'selectRandomAnimationTime' ) )");
    EXPECT_EQ(widget->animationTime(), 0.0f);
    widget->read(gui_testing::dictionary(u"( skeleton: 'slide' action: ( method: 'selectRandomAnimationTime' ) )"));
    const float first = widget->animationTime();
    EXPECT_GT(first, 0.0f);
    EXPECT_LE(first, 2.0f);
    widget->read(gui_testing::dictionary(u"( action: ( method: 'somethingElse' ) )"));
    widget->read(gui_testing::dictionary(u"( action: ( ) )"));
    EXPECT_EQ(widget->animationTime(), first);
}

TEST_F(SkeletonWidgetsTest, TheBinaryStateWritesOnlyWhatDiffersFromTheDefaults) {
    GUI::SkeletonWidget widget;
    widget.read(gui_testing::dictionary(u"( skeleton: 'slide' animate: 'true' rotation: 30 color: [ 1 0 0 1 ] )"));
    const std::string bytes = testing_support::writtenBytes([&](std::FILE* file) { return widget.serialize(file); },
                                                            dir.file("skeleton.bin"));
    // The widget's 9 bytes, "slide" (a width byte, five characters), the
    // flags, the rotation and the colour.
    EXPECT_EQ(bytes.size(), 9u + 7u + 1u + 4u + 16u);
    EXPECT_EQ(bytes[16], char(1 | 16 | 32));
    {
        GUI::SkeletonWidget copy;
        copy.read(gui_testing::dictionary(u"( animationTime: 3 scale: [ 2 2 ] )"));
        file::BufferBinary in(string::fromUtf8(dir.file("skeleton.bin")));
        ASSERT_TRUE(copy.deserialize(in));
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(copy.skeletonName(), Symbol(u"slide"));
        EXPECT_TRUE(copy.animates());
        EXPECT_EQ(copy.animationTime(), 0.0f);   // absent: the default
        EXPECT_EQ(copy.scale(), math::Vector2D(1, 1));
        EXPECT_EQ(copy.rotation(), 30.0f);
        EXPECT_EQ(copy.color(), Color(1, 0, 0, 1));
    }
    testing_support::CaptureStream log;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        writeDataFile("short.bin", bytes.substr(0, length));
        file::BufferBinary in(string::fromUtf8(dir.file("short.bin")));
        GUI::SkeletonWidget cut;
        EXPECT_FALSE(cut.deserialize(in) && in.atEnd()) << length;
        EXPECT_EQ(cut.skeletonName(), Symbol::empty()) << length;
    }
}

// ---- the animated container --------------------------------------------------------------------------------

class AnimatedContainerTest : public SkeletonWidgetsTest {
protected:
    // A container at the page's middle with a probe and a widget that notes
    // presses (30 by 30 around the container's origin) in it.
    GUI::AnimatedContainer* container() {
        auto* made = openPageWith<GUI::AnimatedContainer>(u"( name: 'box' )");
        probe = new TintedOriginProbe();
        made->addChild(probe);
        pressed = gui_testing::recordingWidget(log, u"child", 30, 30);
        pressed->consumes = true;
        made->addChild(pressed);
        return made;
    }
    bool press() { return openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)); }

    std::vector<std::string> log;   // outlives the pages
    TintedOriginProbe* probe = nullptr;
    gui_testing::RecordingWidget* pressed = nullptr;
};

TEST_F(AnimatedContainerTest, TheChildrenMoveAndTintWithTheLastNode) {
    GUI::AnimatedContainer* box = container();
    openedPage->render(canvas);
    EXPECT_EQ(probe->origins.back(), math::Vector2D(400, 300));   // no skeleton: a plain container

    box->play(Symbol(u"slide"), 1.0f);
    openedPage->update(1.0f);
    const unsigned colors = canvas.colorStackSize();
    openedPage->render(canvas);
    EXPECT_EQ(probe->origins.back(), math::Vector2D(450, 300));
    EXPECT_EQ(probe->colors.back(), Color(0.75f, 1, 1, 1));
    EXPECT_EQ(canvas.colorStackSize(), colors);   // all taken off again
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector2D(0, 0)), math::Vector2D(0, 0));

    // The same name keeps the time and the speed; a new one starts over.
    box->play(Symbol(u"slide"), 3.0f);
    box->setSkeleton(Symbol(u"slide"));
    EXPECT_EQ(box->speed(), 3.0f);
    box->jumpToEnd();
    EXPECT_EQ(box->time(), 2.0f);
    box->setSkeleton(Symbol(u"other"));
    EXPECT_EQ(box->time(), 0.0f);
    EXPECT_EQ(box->speed(), 1.0f);
}

TEST_F(AnimatedContainerTest, PlayThenHideHidesWhenThePlayHasRunAndTakesNoInputMeanwhile) {
    const struct {
        float speed;
        float start;
        std::vector<float> steps;   // the countdown runs out at the last one
        float later;                // the time half a second after that
    } cases[] = {
        {0.5f, 0.0f, {1.5f, 1.5f, 0.75f, 0.25f}, 2.25f},   // 2 / 0.5: 4 seconds
        {-2.0f, 2.0f, {0.5f, 0.25f, 0.25f}, -1.0f},         // backwards from the end: 1 second
    };
    for (const auto& c : cases) {
        GUI::AnimatedContainer* box = container();
        box->playThenHide(Symbol(u"slide"), c.speed);
        EXPECT_EQ(box->time(), c.start);
        EXPECT_TRUE(box->isHiding());
        log.clear();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_TRUE(box->isVisible()) << c.speed << " step " << i;
            EXPECT_FALSE(press()) << c.speed << " step " << i;
            openedPage->update(c.steps[i]);
        }
        EXPECT_FALSE(box->isVisible()) << c.speed;
        EXPECT_FALSE(box->isHiding());
        EXPECT_EQ(log, std::vector<std::string>{}) << c.speed;
        // Time goes on while hidden.
        openedPage->update(0.5f);
        EXPECT_FLOAT_EQ(box->time(), c.later) << c.speed;
        box->show();
        EXPECT_TRUE(press());
        EXPECT_EQ(log, std::vector<std::string>{"child mouseDown"});
        GUI::PageManager::destroyInstance();
    }
}

TEST_F(AnimatedContainerTest, AtSpeedZeroAPlayNeverEndsSoItNeverHides) {
    GUI::AnimatedContainer* box = container();
    box->setVisible(false);
    box->playThenHide(Symbol(u"slide"), 0.0f);
    EXPECT_FALSE(box->isHiding());
    EXPECT_FALSE(box->isVisible());   // unchanged either way
    box->setVisible(true);
    box->hideAfter(5.0f);
    box->playThenHide(Symbol(u"slide"), 0.0f);   // and a countdown running before stops
    for (int frame = 0; frame < 10; ++frame) openedPage->update(1.0f);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(press());

    box->hideAfter(0.0f);
    EXPECT_FALSE(box->isVisible());
    box->play(Symbol(u"slide"), -1.0f);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->time(), 2.0f);
}

TEST_F(AnimatedContainerTest, TheBinaryStateHoldsTheWholePlay) {
    GUI::AnimatedContainer* box = container();
    box->playThenHide(Symbol(u"slide"), 0.5f);
    openedPage->update(1.0f);
    const std::string bytes = testing_support::writtenBytes([&](std::FILE* file) { return box->serialize(file); },
                                                            dir.file("box.bin"));
    GUI::AnimatedContainer copy;
    copy.addChild(new GUI::Widget());
    copy.addChild(new GUI::Widget());
    {
        file::BufferBinary in(string::fromUtf8(dir.file("box.bin")));
        ASSERT_TRUE(copy.deserialize(in));
        EXPECT_TRUE(in.atEnd());
    }
    EXPECT_EQ(copy.skeletonName(), Symbol(u"slide"));
    EXPECT_FLOAT_EQ(copy.time(), 0.5f);
    EXPECT_EQ(copy.speed(), 0.5f);
    EXPECT_TRUE(copy.isHiding());
    EXPECT_FLOAT_EQ(copy.hideRemaining(), 3.0f);

    // A time that is no number is refused.
    std::string broken = bytes.substr(0, bytes.size() - 13) + std::string("\x00\x00\xc0\x7f", 4) + bytes.substr(bytes.size() - 9);
    writeDataFile("broken.bin", broken);
    file::BufferBinary in(string::fromUtf8(dir.file("broken.bin")));
    testing_support::CaptureStream log;
    EXPECT_FALSE(copy.deserialize(in));
}

}  // namespace
