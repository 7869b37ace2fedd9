// The level map: where the level buttons lie along a path's spline, which
// one the mouse hovers, what a click chooses, the scroll and the reveal of a
// newly reached level.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/ScriptManager.h"
#include "framework/InputEvent.h"
#include "gui/GuiTesting.h"
#include "gui/game/GameWidgetTesting.h"
#include "gui/game/Map.h"
#include "gui/game/PageMethodTesting.h"
#include "math/Spline2D.h"
#include "math/SplineFactory.h"
#include "minigame/GameData.h"
#include "user/Profile.h"

namespace level_map_testing {

using gui_testing::dictionary;

// A straight line from (0, 100) to (1000, 100).
const char16_t* const LEVEL_MAP_SPLINE =
    u"( type: 'catmullRom2D' points: [ [ 0 100 ] [ 0 100 ] [ 1000 100 ] [ 1000 100 ] ] )";

using CountingMethod = page_method_testing::CountingPageMethod;

// Fixture for a Map on a "levelMap" page, beside a counting "onGo" page method. "main" holds seven
// levels in stages of three, three and one. The page opens only in readPaths, after the map has
// read its paths.
class LevelMapTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        addTexture(u"nodeOn");
        addTexture(u"buttonStage");
        addTexture(u"mapPicture");
        profile = page_method_testing::loadPlayerWithoutIslands();
        testing_support::CaptureStream quiet;
        // "main": stages of 3, 3 and 1 levels; "solo": one level.
        minigame::GameData::define(dictionary(
            u"( name: 'cascade' paths: [ ( name: 'main' stages: [ "
            u"( levels: [ ( file: \"a\" ) ( file: \"b\" ) ( file: \"c\" ) ] ) "
            u"( levels: [ ( file: \"d\" ) ( file: \"e\" ) ( file: \"f\" ) ] ) ( levels: [ ( file: \"g\" ) ] ) ] ) "
            u"( name: 'solo' stages: [ ( levels: [ ( file: \"s\" ) ] ) ] ) ] )"));
        // The spline is also built here from the same text the map reads, so tests can compare
        // level places with its length and points.
        spline.reset(math::createSpline2D(dictionary(LEVEL_MAP_SPLINE)));
        setBackgroundWidth(1600.0f);
        page = addPage(u"levelMap");
        onGo = new CountingMethod();
        onGo->setName(Symbol(u"onGo"));
        page->addChild(onGo);
        map = new GUI::Map();
        page->addChild(map);
    }
    void TearDown() override {
        minigame::clearGameData();
        GameWidgetFixture::TearDown();
    }
    // The background skeleton "mapPicture": a picture of the width, 600 high, on its root.
    void setBackgroundWidth(float width, const char16_t* name = u"mapPicture") {
        // The width goes in as a whole number, so 1600 gives "size: [ 1600 600 ]" and any fraction
        // is cut off.
        const std::u16string source =
            u"( root: ( name: 'root' billboardChannel: ( billboard: ( texture: 'mapPicture' size: [ " +
            std::u16string(String(string::fromUInt(static_cast<unsigned>(width))).text()) + u" 600 ] ) ) ) )";
        testing_support::CaptureStream log;
        database->skeletonManager()->skeleton(Symbol(name))->read(database, dictionary(source.c_str()));
    }
    // The map reads the paths' script text, then the page opens.
    void readPaths(const std::u16string& paths) {
        map->read(dictionary((u"( game: 'cascade' background: 'mapPicture' paths: [ " + paths + u" ] )").c_str()));
        page->open();
    }
    static std::u16string mainPath(const char16_t* more = u"") {
        return u"( path: 'main' spline: " + std::u16string(LEVEL_MAP_SPLINE) + u" " + more + u" )";
    }
    // A mouse event at the map's local point; answers whether it was taken.
    bool mouse(std::int32_t kind, const math::Vector2D& local) {
        // The point is turned into screen space and rounded to whole pixels, so the event can lie
        // up to half a pixel from the point asked for.
        const math::Vector2D at = map->toScreen(local);
        return map->handleEvent(framework::Event(kind, math::Point(static_cast<int>(std::lround(at.x)),
                                                                    static_cast<int>(std::lround(at.y))),
                                                 1));
    }
    // The motion comes first so the button is hovered when the button-down arrives. The answer is
    // whether the map took that button-down.
    bool clickLevel(unsigned level, GUI::MapPath* path = nullptr) {
        const math::Vector2D at = (path ? path : map->path(0))->levelPosition(level);
        mouse(framework::Event::MOUSE_MOTION, at);
        return mouse(framework::Event::MOUSE_BUTTON_DOWN, at);
    }
    std::size_t buttonsDrawn() {
        drawnBy(*map);
        // Each button counts as two quads of these textures; integer division drops an odd one.
        return (drawing.quadsOf("nodeOn").size() + drawing.quadsOf("buttonStage").size()) / 2;
    }

    user::Profile* profile = nullptr;
    std::unique_ptr<math::Spline2D> spline;
    GUI::Page* page = nullptr;
    CountingMethod* onGo = nullptr;
    GUI::Map* map = nullptr;
};

// Seven levels leave six gaps after the first button. With a length of 1000, level 3 would lie at
// 100 + 3 × 900 / 6 = 550.
TEST_F(LevelMapTest, WithoutSectionsTheLevelsSpreadEvenlyFromTheFirstButton) {
    readPaths(mainPath(u"firstButtonDistance: 100"));
    const GUI::MapPath& path = *map->path(0);
    const float length = spline->length();
    for (unsigned level : {0u, 3u, 6u})
        EXPECT_NEAR(path.levelDistance(level), 100.0f + static_cast<float>(level) * (length - 100.0f) / 6.0f, 1e-3f);
    // The last level sits at the spline's end.
    EXPECT_NEAR(path.levelPosition(6).x, spline->pointAtDistance(length).x, 1e-2f);
}

// Each section is [ start end stages ]. The levels of that many stages spread evenly from start to
// end, and the last section takes every level left.
TEST_F(LevelMapTest, SectionsTakeTheirStagesInTurnAndTheLastTakesWhatIsLeft) {
    struct Case {
        const char16_t* sections;
        std::vector<std::array<std::int32_t, 3>> counts;   // level count, first, last
        std::vector<std::pair<unsigned, float>> distances;
    };
    // In the first case, section 0–300 takes one stage (levels 0–2, 150 apart). The last section
    // takes the four levels left (3–6), 200 apart from 400 to 1000, whatever its stage count. In
    // the second case one section takes all seven, 300 / 6 = 50 apart. In the third, all seven
    // spread from 200 to 800, 100 apart.
    const Case cases[] = {
        {u"[ [ 0 300 1 ] [ 400 1000 5 ] ]", {{3, 0, 2}, {4, 3, 6}}, {{1, 150.0f}, {3, 400.0f}, {5, 800.0f}, {6, 1000.0f}}},
        {u"[ [ 0 300 1 ] ]", {{7, 0, 6}}, {{0, 0.0f}, {3, 150.0f}, {6, 300.0f}}},
        // a section of no stages takes nothing; the one after it starts at level 0
        {u"[ [ 0 100 0 ] [ 200 800 3 ] ]", {{0, 0, 0}, {7, 0, 6}}, {{0, 200.0f}, {6, 800.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.sections).toUtf8());
        readPaths(mainPath((u"sections: " + std::u16string(c.sections)).c_str()));
        const GUI::MapPath& path = *map->path(0);
        ASSERT_EQ(path.sections().size(), c.counts.size());
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(path.sections()[i].levelCount, c.counts[i][0]) << i;
            EXPECT_EQ(path.sections()[i].firstLevel, c.counts[i][1]) << i;
            EXPECT_EQ(path.sections()[i].lastLevel, c.counts[i][2]) << i;
        }
        for (const auto& [level, distance] : c.distances) EXPECT_NEAR(path.levelDistance(level), distance, 1e-3f) << level;
    }
}

// The hover edge lies between 19 and 20 from the button's centre. With no button hovered,
// hoverLevel answers -1.
TEST_F(LevelMapTest, APointerTwentyAwayDoesNotHoverAButton) {
    readPaths(mainPath(u"sections: [ [ 0 600 3 ] ]"));
    GUI::MapPath& path = *map->path(0);
    const math::Vector2D button = path.levelPosition(1);
    mouse(framework::Event::MOUSE_MOTION, button + math::Vector2D(0.0f, 20.0f));
    EXPECT_EQ(path.hoverLevel(), -1);
    mouse(framework::Event::MOUSE_MOTION, button + math::Vector2D(0.0f, 19.0f));
    EXPECT_EQ(path.hoverLevel(), 1);
}

// With 2 set as available, a click on level 5 chooses level 2 and moves the arrow there without
// going. A click on the chosen level calls onGo once and keeps the level.
TEST_F(LevelMapTest, AClickBeyondTheOpenLevelsChoosesTheLastOpenOneAndASecondClickGoes) {
    readPaths(mainPath(u"sections: [ [ 0 600 3 ] ]"));
    profile->setLevelsAvailable(Symbol(u"cascade"), Symbol(u"main"), 2);
    GUI::MapPath& path = *map->path(0);
    EXPECT_TRUE(clickLevel(5));
    EXPECT_EQ(profile->gameLevel(Symbol(u"cascade")), 2u);
    EXPECT_FLOAT_EQ(map->arrowDistance(), path.levelDistance(2));
    EXPECT_EQ(onGo->calls, 0);
    EXPECT_TRUE(clickLevel(2));
    EXPECT_EQ(onGo->calls, 1);
    EXPECT_EQ(profile->gameLevel(Symbol(u"cascade")), 2u);
}

// On a locked path the click is not taken, so the event passes on. The level stays 0 and onGo is
// not called.
TEST_F(LevelMapTest, ALockedPathsClickGoesOnToTheChildren) {
    readPaths(mainPath(u"sections: [ [ 0 600 3 ] ]"));
    profile->setPathLocked(Symbol(u"cascade"), Symbol(u"main"), true);
    EXPECT_FALSE(clickLevel(1));
    EXPECT_EQ(profile->gameLevel(Symbol(u"cascade")), 0u);
    EXPECT_EQ(onGo->calls, 0);
}

// An unknown spline type is logged and gives the path no buttons. Nothing is drawn, and neither
// the motion nor the button-down is taken.
TEST_F(LevelMapTest, APathOfAnUnknownSplineKindHasNoButtons) {
    {
        testing_support::CaptureStream log;
        readPaths(u"( path: 'main' spline: ( type: 'zigzag2D' points: [ [ 0 0 ] [ 10 0 ] ] ) )");
    }
    EXPECT_EQ(map->path(0)->buttonCount(), 0u);
    EXPECT_EQ(buttonsDrawn(), 0u);
    EXPECT_FALSE(mouse(framework::Event::MOUSE_MOTION, math::Vector2D(0.0f, 0.0f)));
    EXPECT_EQ(map->path(0)->hoverLevel(), -1);
    EXPECT_FALSE(mouse(framework::Event::MOUSE_BUTTON_DOWN, math::Vector2D(0.0f, 0.0f)));
}

// The upper limit of the scroll is the background width less 800: 1600 − 800 = 800. A 600 wide
// background makes that limit −200, which wins over the lower limit of 0, so a scroll of 100
// becomes −200.
TEST_F(LevelMapTest, TheScrollStaysOnTheMapAndANarrowMapScrollsToItsWidthLessTheWindow) {
    readPaths(mainPath());
    map->setScroll(-50.0f);
    EXPECT_EQ(map->scroll(), 0.0f);
    map->setScroll(5000.0f);
    EXPECT_EQ(map->scroll(), 800.0f);
    setBackgroundWidth(600.0f, u"narrowPicture");
    map->read(dictionary(u"( background: 'narrowPicture' )"));
    map->setScroll(100.0f);
    EXPECT_EQ(map->scroll(), -200.0f);
}

// In "main", the newest level 1 lies inside a stage and stays hidden until a second passes, so 6
// of 7 buttons are drawn at first. Level 2 ends the first stage and is drawn at once. The single
// level of "solo" spawns no script.
TEST_F(LevelMapTest, TheNewestLevelAppearsAfterASecondUnlessItEndsAStage) {
    struct Case {
        const char16_t* path;
        unsigned level;        // chosen and the newest open
        std::size_t buttons;   // drawn at first
        bool spawns;
    };
    const Case cases[] = {{u"main", 1, 6, true}, {u"main", 2, 7, true}, {u"solo", 0, 1, false}};
    // "newLevelReached" is defined as an empty procedure so the effect has a script to start.
    ASSERT_TRUE(Framework::instance()->scriptManager().defineProcedureFromText(String(u"{ }"),
                                                                               Symbol(u"newLevelReached")));
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.path).toUtf8());
        readPaths(u"( path: '" + std::u16string(c.path) + u"' spline: " + LEVEL_MAP_SPLINE + u" )");
        profile->setGamePath(Symbol(u"cascade"), Symbol(c.path));
        profile->setGameLevel(Symbol(u"cascade"), c.level);
        profile->setLevelsAvailable(Symbol(u"cascade"), Symbol(c.path), c.level);
        bang::ScriptManager& scripts = Framework::instance()->scriptManager();
        // Counting the interpreters before and after the action shows whether it started one.
        const unsigned processes = scripts.interpreterCount();
        map->read(dictionary(u"( action: ( method: 'nextLevelEffects' ) )"));
        ASSERT_EQ(scripts.interpreterCount(), processes + (c.spawns ? 1u : 0u));
        if (c.spawns) {
            const bang::Interpreter* process = scripts.interpreterAt(scripts.interpreterCount() - 1);
            const math::Vector2D at = map->path(0)->levelPosition(c.level);
            // The started script gets the new level's place on the map: its x, and 100, the height
            // of the straight spline.
            ASSERT_EQ(process->operands().size(), 2u);
            EXPECT_FLOAT_EQ(process->operands().get(0).number(), at.x);
            EXPECT_NEAR(process->operands().get(1).number(), 100.0f, 1e-3f);
        }
        const std::size_t all = map->path(0)->buttonCount();
        EXPECT_EQ(buttonsDrawn(), c.buttons);
        // After one second every button of the path is drawn.
        map->update(1.0f);
        EXPECT_EQ(buttonsDrawn(), all);
    }
}

}  // namespace level_map_testing
