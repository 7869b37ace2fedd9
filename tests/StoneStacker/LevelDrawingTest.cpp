// The stacking level's drawing on the recording canvas: the tower-top inset,
// the grade text, the hint events, the dock and the order of the scene pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "StoneStacker/StoneStackerTesting.h"
#include "StoneStacker/source/Special.h"
#include "minigame/Tutorial.h"
#include "texture/Texture.h"
#include "video/SizedWindow.h"

namespace {

using namespace stonestacker_testing;

// A window that keeps every viewport applied.
class ViewportWindow : public video_testing::SizedWindow {
public:
    // Fixed at 800 by 600 so that it matches the full viewport that SetUp pushes and that the
    // inset test expects to be restored after a render.
    ViewportWindow() : SizedWindow(800, 600) {}
    // Records every viewport at the moment it is applied, in order. The list only grows until a
    // test clears it, so a test clears it just before the render it checks.
    void applyViewport() override { applied.push_back(viewport()); }
    std::vector<math::Rectangle> applied;
};

// The stacking fixture with a recording window installed, three skeleton pictures, a grade word
// and two climb structures defined before each test reads its level.
class LevelDrawingTest : public StackerTest {
protected:
    void SetUp() override {
        StackerTest::SetUp();
        // The current window instance is destroyed before the recording one is set, so the level's
        // render applies its viewports to this window.
        video::Window::destroyInstance();
        window = new ViewportWindow();
        video::Window::setInstance(window);
        // The full window is pushed first so that the render has something to return to; the inset
        // test expects this rectangle as the last one applied.
        window->pushViewport(math::Rectangle(0, 0, 800, 600));
        // These are textures that the tests look up by name among the drawn batches, each 20 by
        // 20.
        for (const char16_t* picture : {u"ladderBase", u"powerupTroughBack", u"mapArrow"}) addPictureSkeleton(picture, 20, 20);
        // The grade text starts from this word; with six stones on the tower and one held, the
        // inset test expects "Tall x6".
        define(u"towerGrade", u"pop \"Tall\"");
        // Both structures share the same base picture. Only 'front' sets discardBehind to false,
        // which reverses the draw order that the leaving-tower test checks.
        define(u"defineClimbStructures", u"[ ( name: 'ladder' base: 'ladderBase' ) "
                                         u"( name: 'front' base: 'ladderBase' discardBehind: 'false' ) ]");
        testing_support::CaptureStream quiet;
        engine->defineClimbStructures();
    }
    // Stones stacked on the current tower up to the count.
    void growTower(unsigned count) {
        stoneStacker::Tower& tower = *level().tower();
        while (tower.stoneCount() < count) tower.addStone(new Stone(0, 99));
    }
    // Lists the texture name of each drawn batch, using an empty string for a batch without a
    // texture. It then clears the batches, so a call made before a render discards the earlier
    // draws and a call made after it sees only that render.
    std::vector<std::string> drawnTextures() {
        std::vector<std::string> names;
        for (const auto& batch : canvas.drawnBatches())
            names.push_back(batch.texture ? batch.texture->name().toNonNullString().toUtf8() : "");
        canvas.batches.clear();
        return names;
    }
    // Returns -1 when the name is missing, so a test can check presence with >= 0 and compare
    // positions to check draw order.
    static std::ptrdiff_t indexOf(const std::vector<std::string>& names, const std::string& name) {
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : found - names.begin();
    }

    ViewportWindow* window = nullptr;
};

// Six stacked stones leave the inset off. One held stone brings the builder's height to 7, and
// that turns the inset on.
TEST_F(LevelDrawingTest, TheInsetShowsFromSevenStonesHeldOnesCountedIntoItsViewport) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    growTower(6);
    level().update(STEP);
    EXPECT_FALSE(level().insetActive());
    Stone* held = stonesIn(Stone::REVEALED).front();
    // A wild stone is made so that the click is accepted whatever connection the stone shows.
    held->setWild(true);
    ASSERT_TRUE(click(*held));
    level().update(STEP);
    EXPECT_EQ(level().builder().height(), 7u);
    EXPECT_TRUE(level().insetActive()) << "a held stone counts";
    // Only this render's viewports and strips are kept for the checks below.
    window->applied.clear();
    canvas.strips.clear();
    level().render(canvas);
    // The dark frame: 10 wider on each side, 40 taller above and below.
    bool framed = false;
    // With the 256 by 192 inset, the expected frame spans -10 to 266 across (10 extra on each
    // side) and -40 to 232 up (40 extra above and below).
    for (const auto& strip : canvas.strips) {
        if (strip.empty()) continue;
        const Extent e = extentOf(strip);
        framed = framed || (e.left == -10.0f && e.right == 266.0f && e.bottom == -40.0f && e.top == 232.0f);
    }
    EXPECT_TRUE(framed);
    const auto inset = std::find(window->applied.begin(), window->applied.end(), math::Rectangle(0, 0, 256, 192));
    EXPECT_NE(inset, window->applied.end()) << "drawn into the lower left corner";
    EXPECT_EQ(window->applied.back(), math::Rectangle(0, 0, 800, 600)) << "and back";
    EXPECT_EQ(level().gradeText(), String(u"Tall x6"));
}

// The inset camera places itself at once on activation and then follows the tower's growth at a
// capped speed.
TEST_F(LevelDrawingTest, TheInsetFadesInOnlyOnceAndItsCameraClimbsAtMostAHundredASecond) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    growTower(7);
    level().update(STEP);
    ASSERT_TRUE(level().insetActive());
    const float first = level().insetCamera().position().y;
    // On the first active frame the camera is placed directly at stone 7's target plus 0.8 times
    // 64, with no easing.
    EXPECT_NEAR(first, level().stoneTargetPosition(7).y + 0.8f * 64.0f, 1e-3f) << "it jumps there at first";
    growTower(9);
    level().update(STEP);
    // Growing the tower to nine raises the camera's goal, but in one step the camera moves up by
    // only 100 times STEP.
    EXPECT_NEAR(level().insetCamera().position().y - first, 100.0f * STEP, 1e-3f);
    const float shown = level().insetTime();
    // A new tower: the inset goes, and its time is kept for the next one.
    steps(20);
    clickNextTower();
    steps(5);
    EXPECT_FALSE(level().insetActive());
    EXPECT_GE(level().insetTime(), shown);
}

TEST_F(LevelDrawingTest, MustUseSpecialIsSentOncePerLevelAndMustStartNewTowerEveryFrame) {
    // Both events use onceOnly false, so any once-per-level limit that shows up in the counts
    // below comes from the level itself.
    define(u"defineTutorial", u"( displays: [ ( name: 'hint' ) ] events: [ "
                              u"( name: 'mustStartNewTower' display: 'hint' threshold: 1000 onceOnly: 'false' ) "
                              u"( name: 'mustUseSpecial' display: 'hint' threshold: 1000 onceOnly: 'false' ) ] )");
    testing_support::CaptureStream quiet;
    engine->defineTutorial();
    readFixtureLevel();
    // Every stone is made non-wild and given a bottom one past the top stone's connection (modulo
    // 3). No stone then fits, and the level must start a new tower.
    for (Stone* stone : level().stones()) {
        stone->setWild(false);
        stone->setBottomConnection((level().builder().topStone()->topConnection() + 1) % 3);
    }
    ASSERT_TRUE(level().mustStartNewTower());
    // Three renders raise the count to 3, which shows that this hint is sent on every drawn frame.
    for (int i = 0; i < 3; ++i) level().render(canvas);
    EXPECT_EQ(engine->tutorial()->findEvent(Symbol(u"mustStartNewTower"))->count(), 3u);
    // Once a special is docked, the level reports mustUseSpecial instead. Three more renders send
    // that hint only once and leave the mustStartNewTower count at 3.
    level().addSpecialToDock(std::make_unique<stoneStacker::Special>(0));
    ASSERT_TRUE(level().mustUseSpecial());
    for (int i = 0; i < 3; ++i) level().render(canvas);
    EXPECT_EQ(engine->tutorial()->findEvent(Symbol(u"mustUseSpecial"))->count(), 1u);
    EXPECT_EQ(engine->tutorial()->findEvent(Symbol(u"mustStartNewTower"))->count(), 3u) << "not with a special docked";
}

TEST_F(LevelDrawingTest, WithABackgroundTileTheInsetLeavesTheBackgroundItemsOutAndTheMainViewKeepsThem) {
    testing_support::CaptureStream quiet;
    addPicture(u"sky", 40, 40);
    addTexture(u"seaTile", 16);
    // The first pass runs without a background tile and the second pass runs with one; each pass
    // reads a fresh fixture level.
    for (const char* tile : {"", "backgroundTile: 'seaTile' "}) {
        SCOPED_TRACE(tile);
        readFixtureLevel();
        level().read(dictionary(std::string("( ") + tile +
                                "scene3D: ( items: [ ( tag: 'background' billboard: ( prototype: 'sky' ) "
                                "translation: [ -250 250 -100 ] ) ] ) )"));
        growTower(7);
        level().update(STEP);
        ASSERT_TRUE(level().insetActive());
        // Discards whatever was drawn before, so the counts cover this render only.
        drawnTextures();
        level().render(canvas);
        const std::vector<std::string> names = drawnTextures();
        const bool tiled = std::string(tile).size() > 0;
        // Without a tile, the sky billboard is drawn twice, once in the main view and once in the
        // inset. With the tile, the inset draws seaTile instead, so each texture appears once.
        EXPECT_EQ(std::count(names.begin(), names.end(), "sky"), tiled ? 1 : 2);
        EXPECT_EQ(std::count(names.begin(), names.end(), "seaTile"), tiled ? 1 : 0);
    }
}

TEST_F(LevelDrawingTest, TheDockIsDrawnOnlyInALevelWithSpecials) {
    testing_support::CaptureStream quiet;
    // A positive rate draws the trough's back; a rate of zero draws no dock at all.
    for (const char* rate : {"5", "0"}) {
        readFixtureLevel();
        level().read(dictionary(std::string("( specialsPerHundred: ") + rate + " )"));
        drawnTextures();
        level().render(canvas);
        EXPECT_EQ(indexOf(drawnTextures(), "powerupTroughBack") >= 0, std::string(rate) != "0") << rate;
    }
}

TEST_F(LevelDrawingTest, LeavingTowersPassBehindTheStructureUnlessItSaysOtherwise) {
    testing_support::CaptureStream quiet;
    for (const char* structure : {"ladder", "front"}) {
        SCOPED_TRACE(structure);
        readFixtureLevel();
        level().read(dictionary(std::string("( climbStructure: '") + structure + "' )"));
        steps(20);
        clickNextTower();   // the first tower leaves
        drawnTextures();
        level().render(canvas);
        const std::vector<std::string> names = drawnTextures();
        const std::ptrdiff_t base = indexOf(names, "ladderBase");
        // The carrier's texture marks where the leaving tower falls in the draw order.
        const std::ptrdiff_t carrier = indexOf(names, "tortoiseWait");
        ASSERT_GE(base, 0);
        ASSERT_GE(carrier, 0);
        // Under 'ladder' the leaving tower is drawn before the structure's base; under 'front' it
        // is drawn after it.
        if (std::string(structure) == "ladder")
            EXPECT_LT(carrier, base) << "the leaving tower first, behind";
        else
            EXPECT_GT(carrier, base) << "the structure first";
    }
}

}  // namespace
