// The porthole: the idle scene by the local hour, previews fading in and out,
// the "newGame" view with its text and glowing pointer, and the pointer turned
// towards its target.

#include <gtest/gtest.h>

#include <string>

#include "framework/Framework.h"
#include "framework/Input.h"
#include "gui/game/Porthole.h"
#include "gui/game/WorldMapTesting.h"
#include "platform/Clock.h"
#include "support/ChildProcess.h"

namespace {

using gui_testing::dictionary;
using worldmap_testing::Marker;

// Midnight UTC of 8 January 2022.
constexpr std::int64_t PORTHOLE_TEST_MIDNIGHT = 1641600000;

class PortholeTest : public worldmap_testing::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        defineSkeleton(u"portholeIdleMoon", Marker{'m'});
        defineSkeleton(u"portholeIdleSunset", Marker{'s'});
        defineSkeleton(u"portholeIdleCoral", Marker{'c'});
        defineSkeleton(u"portholeIdle", Marker{'i'});
        defineSkeleton(u"portholeIdleShallows", Marker{'h'});
        defineSkeleton(u"portholeIdleEmpty", Marker{'e'});
        defineSkeleton(u"portholeRim", Marker{'R'});
        defineSkeleton(u"previewA", Marker{'A'});
        defineSkeleton(u"previewB", Marker{'B'});
        // The pointer's animation: one degree to the right per 1/360 of a time unit.
        defineSkeleton(u"portholePointer", {Marker{'P', 0, 0, 10, 360}, Marker{'g', 0, 50, 4, 0, "glow"}});
        defineSkeleton(u"portholePointerGlow", Marker{'G'});
        porthole = openPageWith<GUI::Porthole>(u"( )");
        // Noon UTC unless a test says otherwise.
        setHour(12);
    }
    void TearDown() override {
        platform::setCalendarSource({});
        MapFixture::TearDown();
    }
    void setHour(int hour) {
        platform::setCalendarSource([hour] { return PORTHOLE_TEST_MIDNIGHT + hour * 3600; });
    }
    // The markers of one drawing.
    std::string drawing() {
        canvas.forget();
        openedPage->render(canvas);
        return drawnMarkers();
    }
    // The opacity the preview is drawn at, from the alpha of its marker.
    float previewOpacity(char mark) {
        canvas.forget();
        openedPage->render(canvas);
        return static_cast<float>(markerQuad(mark).color >> 24) / 255.0f;
    }

    testing_support::ScopedEnvironment zone{"TZ", "UTC"};
    GUI::Porthole* porthole = nullptr;
};

TEST_F(PortholeTest, TheIdleSceneFollowsTheLocalHour) {
    const struct {
        int hour;
        const char* shown;
    } cases[] = {{22, "mRPg"}, {21, "sRPg"}, {4, "sRPg"}, {3, "mRPg"}, {12, "iRPg"}, {0, "mRPg"},
                 {5, "sRPg"},  {6, "cRPg"},  {10, "cRPg"}, {11, "iRPg"}, {16, "hRPg"}, {18, "hRPg"}, {19, "sRPg"}};
    for (const auto& c : cases) {
        setHour(c.hour);
        EXPECT_EQ(drawing(), c.shown) << c.hour;
    }
    // Hours are local: 20:00 UTC is 1:30 in the morning at UTC+5:30.
    setHour(20);
    testing_support::ScopedEnvironment east("TZ", "IST-5:30");
    EXPECT_EQ(drawing(), "mRPg");
}

TEST_F(PortholeTest, WithTheRealClockTheSceneIsThatOfTheHourDateShows) {
    platform::setCalendarSource({});
    testing_support::ScopedEnvironment east("TZ", "IST-5:30");
    const std::string before = drawing();
    testing_support::ChildProcess date({"date", "+%H"});
    std::string line;
    ASSERT_TRUE(date.readLine(line, 10000));
    EXPECT_EQ(date.wait(10000), 0);
    const std::string after = drawing();
    // That hour of the day at UTC+5:30, from a fixed clock.
    const int hour = std::stoi(line);
    platform::setCalendarSource([hour] { return PORTHOLE_TEST_MIDNIGHT - 19800 + hour * 3600; });
    const std::string expected = drawing();
    // (The hour may turn while date runs.)
    EXPECT_TRUE(expected == before || expected == after) << "date " << line << ": " << before << " " << after;
}

TEST_F(PortholeTest, APreviewFadesInOverTheIdleSceneAndOutAgainFromWhereverItIs) {
    porthole->showPreview(Symbol(u"previewA"));
    openedPage->update(0.1f);
    EXPECT_EQ(drawing(), "iARPg");
    EXPECT_NEAR(previewOpacity('A'), 0.5f, 0.01f);

    porthole->hidePreview();
    openedPage->update(0.05f);
    EXPECT_NEAR(previewOpacity('A'), 0.3f, 0.01f);
    // Asked for again while fading out, it fades in from there.
    porthole->showPreview(Symbol(u"previewA"));
    EXPECT_NEAR(previewOpacity('A'), 0.3f, 0.01f);
    openedPage->update(0.1f);
    EXPECT_NEAR(previewOpacity('A'), 0.8f, 0.01f);
    openedPage->update(1.0f);
    EXPECT_EQ(drawing(), "ARPg") << "fully shown, it covers the idle scene";
    // Asked for while shown, nothing changes.
    porthole->showPreview(Symbol(u"previewA"));
    EXPECT_EQ(drawing(), "ARPg");

    // Another preview takes over at the opacity reached.
    porthole->showPreview(Symbol(u"previewB"));
    EXPECT_EQ(drawing(), "BRPg");

    // After a reset the idle scene shows at once, and any preview fades in again.
    porthole->reset();
    EXPECT_EQ(drawing(), "iRPg");
    porthole->showPreview(Symbol(u"previewB"));
    openedPage->update(0.1f);
    EXPECT_NEAR(previewOpacity('B'), 0.5f, 0.01f);

    openedPage->update(0.5f);
    porthole->hidePreview();
    openedPage->update(0.25f);
    EXPECT_EQ(drawing(), "iRPg") << "faded out in a quarter of a second";
}

TEST_F(PortholeTest, ScriptsStartAndEndPreviewsAndResetThem) {
    porthole->read(dictionary(u"( startPreview: 'previewA' )"));
    openedPage->update(0.1f);
    porthole->read(dictionary(u"( endPreview: 'previewB' )"));
    openedPage->update(0.1f);
    EXPECT_NEAR(previewOpacity('A'), 1.0f, 0.01f) << "ending another preview changes nothing";
    porthole->read(dictionary(u"( endPreview: 'previewA' )"));
    openedPage->update(0.1f);
    EXPECT_NEAR(previewOpacity('A'), 0.6f, 0.01f);
    porthole->read(dictionary(u"( action: ( method: 'grow' ) )"));
    EXPECT_NEAR(previewOpacity('A'), 0.6f, 0.01f);
    porthole->read(dictionary(u"( action: ( method: 'reset' ) )"));
    EXPECT_EQ(drawing(), "iRPg");
    EXPECT_EQ(porthole->preview(), Symbol(u"previewA")) << "the name stays";
}

TEST_F(PortholeTest, ThePointerTurnsTowardsTheCursorAndInTheNewGameViewKeepsItsTarget) {
    // The pointer's square is drawn as many pixels right of the porthole (at
    // the window's middle) as the pointer turns clockwise from straight up.
    const struct {
        int x, y;
        float degrees;
    } towards[] = {{400, 500, 0}, {600, 300, 90}, {400, 100, 180}, {200, 300, 270}, {500, 400, 45}};
    for (const auto& t : towards) {
        framework::Input::instance()->setMousePosition(math::Point(t.x, t.y));
        openedPage->update(0.033f);
        canvas.forget();
        openedPage->render(canvas);
        EXPECT_NEAR(markerCentre('P').x, 400 + t.degrees, 0.01) << t.x << " " << t.y;
        EXPECT_EQ(canvas.glyphText(), "iRPg") << "the node 'glow' shows its own picture";
    }

    ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(u"( newGameRevealed: \"xy\" )"),
                                                             Symbol(u"defineStrings")));
    app->defineStrings();
    porthole->showNewGame(math::Vector2D(400, 100));
    framework::Input::instance()->setMousePosition(math::Point(700, 300));
    openedPage->update(0.033f);
    EXPECT_EQ(porthole->pointerTarget(), math::Vector2D(400, 100));
    canvas.forget();
    openedPage->render(canvas);
    // The empty scene at full opacity at once, the text, the rim, then the
    // pointer with the glow in place of its node "glow"'s own picture.
    EXPECT_EQ(canvas.glyphText(), "exyRPG");
    EXPECT_EQ(markerQuad('e').color >> 24, 255u);
    EXPECT_NEAR(markerCentre('P').x, 400 + 180, 0.01);
    EXPECT_EQ(markerCentre('G'), math::Vector2D(400, 350)) << "at the node 'glow'";
    // The text: centred on a line 160 wide from 80 left of the porthole, 60 above it.
    const text_testing::Drawn first = markerQuad('x');
    const text_testing::Drawn last = markerQuad('y');
    EXPECT_NEAR((first.x + last.x + last.w) / 2, 400, 1.0);
    EXPECT_LE(first.y + first.h, 360 + 1e-3);
    EXPECT_GE(first.y, 360 - 40);

    // Out of the view again, the pointer follows the mouse.
    porthole->showPreview(Symbol(u"previewA"));
    openedPage->update(0.033f);
    EXPECT_EQ(porthole->pointerTarget(), math::Vector2D(700, 300));
}

}  // namespace
