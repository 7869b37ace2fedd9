// The page's scenery widgets: the sky strip's endless band, the rippling
// water, the school of fish, the viewport pair and the microgame's widget.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/game/MicrogameWidget.h"
#include "gui/game/School.h"
#include "gui/game/SkyStrip.h"
#include "gui/game/ViewportWidget.h"
#include "gui/game/WaterDistortionWidget.h"
#include "gui/game/GameWidgetTesting.h"
#include "math/Random.h"
#include "microgame/MicrogameTesting.h"
#include "video/Window.h"

namespace scenery_widgets_testing {

using game_widget_testing::Piece;
using gui_testing::dictionary;

class SceneryWidgetsTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        // The sky strip and the school draw with these two textures.
        addTexture(u"sky");
        addTexture(u"fish");
    }
    void TearDown() override {
        // The microgame manager is a singleton; destroying it keeps an adopted microgame from
        // carrying into the next test.
        microgame::MicrogameManager::destroyInstance();
        GameWidgetFixture::TearDown();
    }
    // The left edges of the quads drawn on the texture, in drawing order.
    std::vector<float> leftEdgesOf(GUI::Widget& widget, const std::string& texture) {
        drawnBy(widget);
        std::vector<float> edges;
        // Edges come in the order the quads were drawn, which the strip tests rely on.
        for (const Piece& piece : drawing.quadsOf(texture)) edges.push_back(piece.extent().m_x);
        return edges;
    }
};

// ---- sky strip ----------------------------------------------------------------------------------

constexpr const char16_t* TWO_CLOUDS =
    u"( segments: [ ( billboard: ( texture: 'sky' size: [ 100 20 ] ) y: 5 ) "
    u"              ( billboard: ( texture: 'sky' size: [ 30 20 ] initialScale: [ 2 1 ] ) ) ] )";

TEST_F(SceneryWidgetsTest, SkyStripWithoutSegmentsDrawsNothingAndNeverWraps) {
    auto* strip = openPageWith<GUI::SkyStrip>(u"( )");
    // The offset grows by 50 a second, so three seconds give 150; a band of length 0 means it
    // never wraps.
    for (int i = 0; i < 3; ++i) strip->update(1.0f);
    EXPECT_FLOAT_EQ(strip->offset(), 150.0f);
    EXPECT_TRUE(drawnBy(*strip).empty());
}

TEST_F(SceneryWidgetsTest, SkyStripWrapsItsOffsetIntoTheBandEitherWay) {
    struct Case {
        float speed;
        float seconds;
        float offset;
    };
    // The band is 100 + 30 x 2 = 160 long.
    const Case cases[] = {{50.0f, 1.0f, 50.0f}, {50.0f, 4.0f, 40.0f}, {-50.0f, 1.0f, 110.0f}, {-100.0f, 5.0f, 140.0f}};
    for (const Case& c : cases) {
        auto* strip = openPageWith<GUI::SkyStrip>(TWO_CLOUDS);
        // std::to_string writes the speed with decimals, for example "50.000000".
        strip->read(dictionary((u"( scrollSpeed: " + string::fromUtf8(std::to_string(c.speed)) + u" )").text()));
        EXPECT_FLOAT_EQ(strip->length(), 160.0f);
        strip->update(c.seconds);
        EXPECT_NEAR(strip->offset(), c.offset, 1e-3f) << c.speed << " for " << c.seconds;
        // For either direction, the wrapped offset lies in [0, 160).
        EXPECT_GE(strip->offset(), 0.0f);
        EXPECT_LT(strip->offset(), 160.0f);
    }
}

TEST_F(SceneryWidgetsTest, SkyStripDrawsTheSegmentOverTheBandsEndTwice) {
    auto* strip = openPageWith<GUI::SkyStrip>(TWO_CLOUDS);
    // At rest the second picture ends exactly at the band's end: its copy ends at 0.
    std::vector<float> edges = leftEdgesOf(*strip, "sky");
    // Each picture is drawn once, and the one that crosses the band's end is drawn again 160 back,
    // giving three quads.
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_NEAR(edges[1] - edges[0], 100.0f, 1e-3f);
    // The second picture starts at 100 and is 60 wide, so it ends at 160; its copy at 100 - 160 =
    // -60 ends at 0.
    EXPECT_NEAR(edges[2] - edges[0], -60.0f, 1e-3f);
    // Moved on by 70, the first picture runs over the end instead.
    strip->read(dictionary(u"( scrollSpeed: 70 )"));
    strip->update(1.0f);
    edges = leftEdgesOf(*strip, "sky");
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_NEAR(edges[1] - edges[0], -160.0f, 1e-3f);   // the first one's copy
    // The second picture is 160 back from its place at 100.
    EXPECT_NEAR(edges[2] - edges[0], 100.0f - 160.0f, 1e-3f);
    // Reading without "segments" keeps the band.
    strip->read(dictionary(u"( scrollSpeed: 10 )"));
    EXPECT_EQ(strip->segmentCount(), 2u);
    strip->read(dictionary(u"( segments: [ ] )"));
    EXPECT_EQ(strip->segmentCount(), 0u);
}

// ---- water distortion ---------------------------------------------------------------------------

TEST_F(SceneryWidgetsTest, WaterDistortionKeepsItsSettingsWithoutItsKey) {
    auto* water = openPageWith<GUI::WaterDistortion>(
        u"( waterDistortion: ( texture: 'sky' size: [ 200 100 ] rows: 3 columns: 5 ) )");
    EXPECT_EQ(water->distortion().rows(), 3u);
    EXPECT_EQ(water->distortion().columns(), 5u);
    // A read without the waterDistortion key keeps the grid as it was.
    water->read(dictionary(u"( position: [ 10 10 ] )"));
    EXPECT_EQ(water->distortion().rows(), 3u);
    EXPECT_EQ(water->distortion().columns(), 5u);
    water->update(0.5f);
    // An update advances the distortion's time by the step.
    EXPECT_FLOAT_EQ(water->distortion().time(), 0.5f);
}

// ---- school -----------------------------------------------------------------------------------

constexpr const char16_t* FOUR_FISH =
    u"( billboard: ( texture: 'fish' size: [ 10 10 ] initialScale: [ 2 2 ] ) numFish: 4 fishRadius: 0.25 )";

TEST_F(SceneryWidgetsTest, EveryReadScattersTheSchoolAtRest) {
    auto* school = openPageWith<GUI::School>(FOUR_FISH);
    for (int round = 0; round < 2; ++round) {
        // Four fish each round: the first round comes from the opening read, the second from a
        // read with no keys.
        ASSERT_EQ(school->structure().numAtoms(), 4u);
        for (unsigned i = 0; i < 4; ++i) {
            const physics::Atom2D* fish = school->structure().atomAt(i);
            // Fish start scattered within 3 of the origin on each axis.
            EXPECT_LE(std::fabs(fish->position.x), 3.0f);
            EXPECT_LE(std::fabs(fish->position.y), 3.0f);
            // A previous position equal to the current one means each fish starts with no speed.
            EXPECT_EQ(fish->position.x, fish->previousPosition.x);
            EXPECT_EQ(fish->position.y, fish->previousPosition.y);
            // A read without the fish keys gives their defaults again.
            EXPECT_FLOAT_EQ(fish->radius, round == 0 ? 0.25f : 0.5f);
            EXPECT_FLOAT_EQ(fish->drag, 0.97f);
        }
        if (round == 0) {
            // The first update pushes the school on.
            school->update(0.1f);
            // The first update sets the push timer above 1 and moves the fish.
            EXPECT_GT(school->boostTimer(), 1.0f);
            const physics::Atom2D* first = school->structure().atomAt(0);
            EXPECT_TRUE(first->position.x != first->previousPosition.x ||
                        first->position.y != first->previousPosition.y);
        }
        // The empty read scatters the school again and resets its fish to their defaults.
        school->read(dictionary(u"( )"));
    }
}

TEST_F(SceneryWidgetsTest, SchoolShadowsKeepTheReadScaleForTheFirstFrameOnly) {
    auto* school = openPageWith<GUI::School>(FOUR_FISH);
    drawnBy(*school);
    std::vector<Piece> quads = drawing.quadsOf("fish");
    // Four shadows are drawn first, then the four fish.
    ASSERT_EQ(quads.size(), 8u);
    for (unsigned i = 0; i < 4; ++i) {
        // The first frame's shadows keep the read scale of 2, so they are 20 wide; the fish are
        // drawn 10 wide.
        EXPECT_NEAR(quads[i].extent().m_w, 20.0f, 1e-3f) << "shadow " << i;
        EXPECT_EQ(quads[i].vertices.front().color >> 24, 0x3fu) << "shadow " << i;
        EXPECT_NEAR(quads[i + 4].extent().m_w, 10.0f, 1e-3f) << "fish " << i;
        EXPECT_EQ(quads[i + 4].vertices.front().color, 0xffffffffu);
        // The shadow lies 8 down and to the left of its fish.
        game_widget_testing::expectNear(quads[i].center() - quads[i + 4].center(), math::Vector2D(-8.0f, -8.0f));
    }
    // Fish at rest face 90 degrees.
    EXPECT_FLOAT_EQ(school->billboard()->initialRotation(), 90.0f);
    drawnBy(*school);
    quads = drawing.quadsOf("fish");
    ASSERT_EQ(quads.size(), 8u);
    // From the second frame on, the shadows are drawn at the fish's width of 10 as well.
    for (const Piece& quad : quads) EXPECT_NEAR(quad.extent().m_w, 10.0f, 1e-3f);
}

// The school's scattering and pushes come from its own numbers: the game's
// shared sequence goes on after them as if no school had swum.
TEST_F(SceneryWidgetsTest, ASchoolDrawsNoneOfTheGamesSharedNumbers) {
    // Takes the shared sequence's next number after seeding with 77, then seeds again so the
    // school starts from the same point.
    math::seedRandom(77);
    const int next = math::random();
    math::seedRandom(77);
    auto* school = openPageWith<GUI::School>(FOUR_FISH);
    for (int step = 0; step < 200; ++step) school->update(0.1f);
    school->read(dictionary(u"( numFish: 6 )"));
    drawnBy(*school);
    // After 200 updates, a read of six fish and a draw, the shared sequence still gives the same
    // next number.
    EXPECT_EQ(math::random(), next);
}

TEST_F(SceneryWidgetsTest, SchoolWithoutFishOrPictureDrawsNothing) {
    auto* empty = openPageWith<GUI::School>(u"( billboard: ( texture: 'fish' size: [ 10 10 ] ) numFish: 0 )");
    empty->update(0.5f);
    EXPECT_EQ(empty->structure().numAtoms(), 0u);
    // Zero fish leave the structure empty and nothing is drawn.
    EXPECT_TRUE(drawnBy(*empty).empty());
    // Without a billboard, three fish still draw nothing.
    auto* blind = openPageWith<GUI::School>(u"( numFish: 3 )");
    blind->update(0.5f);
    EXPECT_TRUE(drawnBy(*blind).empty());
}

// ---- viewport -----------------------------------------------------------------------------------

// Notes the window's viewport and the canvas's colour when it is drawn.
class ViewportProbe : public GUI::Widget {
public:
    void renderSelf(video::Canvas& canvas) override {
        // Notes the window's viewport and the canvas colour's alpha at the moment the probe is
        // drawn between the pair.
        seen.push_back(video::Window::instance()->viewport());
        alphas.push_back(canvas.topColor().m_a);
    }
    std::vector<math::Rectangle> seen;
    std::vector<float> alphas;
};

class ViewportWidgetTest : public SceneryWidgetsTest {
protected:
    // A page with an opening widget, a probe and (when `closed`) the closing widget.
    void openPair(const char16_t* opening, bool closed = true) {
        // The opening widget comes first, then the probe, then the closing widget, which reads
        // push false and so ends what the opening began.
        openPageWith<GUI::ViewportWidget>(opening);
        probe = new ViewportProbe();
        openedPage->addChild(probe);
        if (closed) {
            auto* closing = new GUI::ViewportWidget();
            closing->read(dictionary(u"( push: 'false' )"));
            openedPage->addChild(closing);
        }
    }
    // Draws the page; the stacks must be as deep afterwards as before.
    void drawPage() {
        const unsigned viewports = video::Window::instance()->viewportCount();
        const unsigned colors = drawing.colorStackSize();
        // Unequal depths afterwards would mean a viewport or colour pushed without being popped.
        openedPage->render(drawing);
        EXPECT_EQ(video::Window::instance()->viewportCount(), viewports);
        EXPECT_EQ(drawing.colorStackSize(), colors);
    }
    void makeActiveFor(float seconds) {
        openedPage->setState(GUI::PAGE_ACTIVE);
        openedPage->update(seconds);
    }
    ViewportProbe* probe = nullptr;
};

// Moves from (100, 100, 200, 100) to the whole 800 by 600 window over 2 seconds.
constexpr const char16_t* GROWING =
    u"( viewportStart: [ 100 100 200 100 ] viewportEnd: [ 0 0 800 600 ] duration: 2 )";

TEST_F(ViewportWidgetTest, RectangleAndAlphaFollowThePage) {
    openPair(GROWING);
    drawPage();   // entering: the start rectangle, nothing visible
    game_widget_testing::expectNear(probe->seen.back(), math::Rectangle(100, 100, 200, 100));
    EXPECT_FLOAT_EQ(probe->alphas.back(), 0.0f);
    makeActiveFor(0.5f);
    drawPage();
    // After 0.5 s the rectangle is a quarter of the way: 100 - 25 = 75, 200 + 150 = 350, 100 + 125
    // = 225, and the alpha is 0.5.
    game_widget_testing::expectNear(probe->seen.back(), math::Rectangle(75, 75, 350, 225));
    EXPECT_NEAR(probe->alphas.back(), 0.5f, 1e-4f);
    // After 2.5 s in all, the end rectangle is reached at full alpha.
    openedPage->update(2.0f);
    drawPage();
    game_widget_testing::expectNear(probe->seen.back(), math::Rectangle(0, 0, 800, 600));
    EXPECT_FLOAT_EQ(probe->alphas.back(), 1.0f);
}

TEST_F(ViewportWidgetTest, WithoutDurationTheEndRectangleStaysTransparent) {
    openPair(u"( viewportStart: [ 10 10 20 20 ] viewportEnd: [ 50 60 300 200 ] )");
    makeActiveFor(1.0f);
    drawPage();
    // With no duration, the end rectangle applies at once while the alpha stays 0.
    game_widget_testing::expectNear(probe->seen.back(), math::Rectangle(50, 60, 300, 200));
    EXPECT_FLOAT_EQ(probe->alphas.back(), 0.0f);
}

TEST_F(ViewportWidgetTest, NothingHappensWhileThePageExits) {
    openPair(GROWING);
    openedPage->setStateDuration(GUI::PAGE_EXIT, 1.0f);
    openedPage->setState(GUI::PAGE_EXIT);
    ASSERT_EQ(openedPage->state(), GUI::PAGE_EXIT);
    const math::Rectangle whole = video::Window::instance()->viewport();
    drawPage();
    ASSERT_FALSE(probe->seen.empty());
    // While the page exits, the probe sees the window's whole viewport, so the opening widget
    // changed nothing.
    game_widget_testing::expectNear(probe->seen.back(), whole);
}

TEST_F(ViewportWidgetTest, AnOpeningWithoutItsPartnerIsTakenBackOnceWarned) {
    openPair(GROWING, false);
    const std::string log = logOf([&] {
        // Three frames give only one warning line, and the stack checks in drawPage show that the
        // opening's push is undone each frame.
        for (int frame = 0; frame < 3; ++frame) drawPage();
    });
    EXPECT_EQ(lineCount(log), 1) << log;
    EXPECT_NE(log.find("closes"), std::string::npos) << log;
    game_widget_testing::expectNear(probe->seen.back(), math::Rectangle(100, 100, 200, 100));
}

// ---- microgame ----------------------------------------------------------------------------------

class GreedyMicrogame : public microgame_testing::TestMicrogame {
public:
    void update(float step) override { updated += step; }
    void render(video::Canvas&) override { ++drawn; }
    bool handleEvent(const framework::Event& event) override {
        ++offered;
        // Takes only button-down events; every other kind is refused and goes on to the children.
        return event.kind() == framework::Event::MOUSE_BUTTON_DOWN;
    }
    float updated = 0.0f;
    int drawn = 0;
    int offered = 0;
};

// Takes every event it is offered.
class EventSink : public GUI::Widget {
public:
    bool handleEvent(const framework::Event&) override {
        ++seen;
        return true;
    }
    int seen = 0;
};

TEST_F(SceneryWidgetsTest, MicrogameTakesEventsBeforeTheChildren) {
    using framework::Event;
    auto* widget = openPageWith<GUI::MicrogameWidget>(u"( )");
    auto* child = new EventSink();
    widget->addChild(child);
    openedPage->setState(GUI::PAGE_ACTIVE);
    // Without a microgame the widget is an ordinary one.
    widget->update(0.1f);
    drawnBy(*widget);
    // With no microgame adopted, the press reaches the child.
    EXPECT_TRUE(widget->handleEvent(gui_testing::mouseEvent(Event::MOUSE_BUTTON_DOWN, 10, 10)));
    EXPECT_EQ(child->seen, 1);

    auto* made = new GreedyMicrogame();
    GreedyMicrogame& running = *made;
    // A reference is kept so the microgame's counters can be read after adoption.
    microgame::manager()->adopt(made);
    widget->update(0.25f);
    drawnBy(*widget);
    // The widget passes its update step and its drawing on to the running microgame.
    EXPECT_FLOAT_EQ(running.updated, 0.25f);
    EXPECT_EQ(running.drawn, 1);
    EXPECT_TRUE(widget->handleEvent(gui_testing::mouseEvent(Event::MOUSE_BUTTON_DOWN, 10, 10)));
    // The microgame took the button-down, so the child's count stays at 1.
    EXPECT_EQ(child->seen, 1);   // the microgame took it
    EXPECT_TRUE(widget->handleEvent(gui_testing::mouseEvent(Event::MOUSE_BUTTON_UP, 10, 10)));
    // The microgame refused the button-up, so it went on to the child.
    EXPECT_EQ(child->seen, 2);
    // The microgame was offered both events before the child.
    EXPECT_EQ(running.offered, 2);
}

}  // namespace scenery_widgets_testing
