// The pirate-scrolls microgame: the scrolls taken from the scene, the turtle's
// start, clicks by the turtle's state, loops with and without a scroll,
// collection only of the first scroll hit, the count text, the scrolls the
// rider holds, the heading without motion, the level's states in and out of
// the quest, and screen lines that miss their plane.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "math/Spline3D.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "microgame/PirateScrollsTesting.h"
#include "video/Camera.h"

namespace pirate_scrolls_testing {

using microgame::pirateScrolls::Level;
using microgame::pirateScrolls::PirateScrolls;
using microgame::pirateScrolls::Scroll;
using microgame::pirateScrolls::Turtle;

class PirateScrollsTest : public PirateScrollsFixture {
protected:
    static unsigned countOf(const std::string& text, const std::string& part) {
        unsigned count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    static math::Vector2D onScreen(Level& level, const math::Vector3D& at) { return level.camera().project(at); }
    // What the level's 2D pass drew in the count's colour (white); spaces
    // draw no glyph.
    std::string countText(Level& level) {
        drawing.clear();
        level.render2D(drawing);
        return drawing.textIn(text_testing::packed(1.0f, 1.0f, 1.0f, 1.0f));
    }
};

TEST_F(PirateScrollsTest, TheScrollItemsLeaveTheSceneForTheListAndTheTurtleStartsTopLeft) {
    filePictureSkeleton(u"rock", 1.0f);
    writeGameFile("level.!", "( scene3D: ( renderScale: 0.5 items: [ ( type: 'skeleton' skeleton: 'pirateScroll' "
                             "translation: [ 1 2 0 ] scale: [ 2 3 ] rotation: 30 color: [ 1 0.5 0.5 1 ] ) "
                             "( type: 'skeleton' skeleton: 'rock' ) " +
                                 scrollItem(-5.0f, 0.0f) + " ] ) )");
    PirateScrolls& game = play();
    Level& level = levelOf(game);
    ASSERT_EQ(level.scrollsRemaining(), 2u);
    EXPECT_EQ(level.scene().itemCount(), 1u);   // the rock stays
    const Scroll& first = *level.scroll(0);
    EXPECT_EQ(first.position(), math::Vector3D(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(first.scale(), math::Vector2D(1.0f, 1.5f));
    EXPECT_FLOAT_EQ(first.rotation(), 30.0f);
    EXPECT_EQ(first.color(), Color(1.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(level.scroll(1)->position(), math::Vector3D(-5.0f, 0.0f, 0.0f));
    // The turtle on the plane z = 0 under (50, 450), at the scene's scale.
    Turtle& turtle = *level.turtle();
    EXPECT_FLOAT_EQ(turtle.scale(), 0.5f);
    EXPECT_NEAR(turtle.position().z, 0.0f, 1e-3f);
    const math::Vector2D start = onScreen(level, turtle.position());
    EXPECT_NEAR(start.x, 50.0f, 0.01f);
    EXPECT_NEAR(start.y, 450.0f, 0.01f);
    EXPECT_EQ(turtle.home(), turtle.position());
    EXPECT_EQ(game.state(), PirateScrolls::STATE_PLAY);
}

TEST_F(PirateScrollsTest, ClicksWhileTheTurtleSwimsOutCelebratesOrIsDoneDoNothing) {
    writeLevel({scrollItem(0.0f, 0.0f)});
    PirateScrolls& game = play();
    Level& level = levelOf(game);
    Turtle& turtle = *level.turtle();
    for (std::int32_t state : {Turtle::SWIMMING_OUT, Turtle::CELEBRATING, Turtle::DONE}) {
        turtle.setState(state);
        const unsigned points = turtle.path().numPoints();
        EXPECT_TRUE(game.handleEvent(press(onScreen(level, level.scroll(0)->position()))));
        EXPECT_EQ(turtle.state(), state);
        EXPECT_EQ(turtle.path().numPoints(), points);
        EXPECT_EQ(turtle.targetScroll(), nullptr);
    }
    // Other input is not the level's.
    EXPECT_FALSE(game.handleEvent(framework::Event(framework::Event::KEY_DOWN, math::Point(0, 0), 0)));
}

TEST_F(PirateScrollsTest, AClickOnWaterSendsTheTurtleRoundAndBackWithoutTarget) {
    writeLevel({scrollItem(-10.0f, -5.0f)});
    PirateScrolls& game = play();
    Level& level = levelOf(game);
    Turtle& turtle = *level.turtle();
    const math::Vector3D start = turtle.position();
    game.handleEvent(press(math::Vector2D(600.0f, 400.0f)));
    EXPECT_EQ(turtle.state(), Turtle::SWIMMING_LOOP);
    EXPECT_EQ(turtle.targetScroll(), nullptr);
    EXPECT_EQ(turtle.path().numPoints(), 7u);
    ASSERT_TRUE(runUntil(game, [&] { return turtle.state() == Turtle::IDLE; }));
    EXPECT_LT((turtle.position() - start).length(), 0.01f);
    EXPECT_EQ(level.scrollsRemaining(), 1u);
    EXPECT_EQ(turtle.heldScrolls(), 0);
    EXPECT_TRUE(takePirateNotes().empty());
}

TEST_F(PirateScrollsTest, AScrollClickedWhileLoopingBecomesTheOnlyTarget) {
    writeLevel({scrollItem(-6.0f, 6.0f), scrollItem(8.0f, -4.0f)});
    PirateScrolls& game = play();
    Level& level = levelOf(game);
    Turtle& turtle = *level.turtle();
    Scroll* first = level.scroll(0);
    Scroll* second = level.scroll(1);
    game.handleEvent(press(onScreen(level, first->position())));
    EXPECT_EQ(turtle.targetScroll(), first);
    for (int i = 0; i < 5; ++i) game.update(1.0f / 30.0f);
    game.handleEvent(press(onScreen(level, second->position())));
    EXPECT_EQ(turtle.state(), Turtle::SWIMMING_LOOP);
    EXPECT_EQ(turtle.targetScroll(), second);
    ASSERT_TRUE(runUntil(game, [&] { return turtle.state() == Turtle::IDLE; }));
    ASSERT_EQ(level.scrollsRemaining(), 1u);
    EXPECT_EQ(level.scroll(0), first);
    EXPECT_EQ(turtle.heldScrolls(), 1);
    // "scrollCollected" ran at the second scroll's place; the turtle came home.
    EXPECT_EQ(takePirateNotes(), std::vector<std::string>{"[8 -4 0]"});
    EXPECT_LT((turtle.position() - turtle.home()).length(), 0.01f);
}

TEST_F(PirateScrollsTest, OnlyTheFirstScrollHitInListOrderIsCollected) {
    // Two scrolls in one place: the turtle sent for the second finds the first there.
    writeLevel({scrollItem(5.0f, 0.0f), scrollItem(5.0f, 0.0f)});
    PirateScrolls& game = play();
    Level& level = levelOf(game);
    Turtle& turtle = *level.turtle();
    EXPECT_EQ(level.scrollAt(onScreen(level, math::Vector3D(5.0f, 0.0f, 0.0f))), level.scroll(0));
    turtle.swimTo(math::Vector3D(5.0f, 0.0f, 0.0f), level.scroll(1));
    ASSERT_TRUE(runUntil(game, [&] { return turtle.state() == Turtle::IDLE; }));
    EXPECT_EQ(level.scrollsRemaining(), 2u);
    EXPECT_EQ(turtle.heldScrolls(), 0);
    // Sent for the first, it gets it.
    game.handleEvent(press(onScreen(level, math::Vector3D(5.0f, 0.0f, 0.0f))));
    ASSERT_TRUE(runUntil(game, [&] { return turtle.state() == Turtle::IDLE; }));
    EXPECT_EQ(level.scrollsRemaining(), 1u);
}

TEST_F(PirateScrollsTest, TheRiderHoldsWhatItCollectedAndTheCountGoesWithTheLast) {
    const std::vector<math::Vector3D> places = {{-8.0f, 4.0f, 0.0f}, {-2.0f, 6.0f, 0.0f}, {4.0f, 2.0f, 0.0f},
                                                {8.0f, -4.0f, 0.0f}, {0.0f, -6.0f, 0.0f}};
    std::vector<std::string> items;
    for (const math::Vector3D& p : places) items.push_back(scrollItem(p.x, p.y));
    writeLevel(items);
    PirateScrolls& game = play();
    Level& level = levelOf(game);
    Turtle& turtle = *level.turtle();
    const char* held[] = {"nothing", "heldScrolls1", "heldScrolls2", "heldScrolls3", "heldScrolls4", "heldScrolls4"};
    for (std::size_t i = 0; i < places.size(); ++i) {
        drawing.clear();
        turtle.render3D(drawing, Symbol::empty());
        EXPECT_EQ(drawing.quadsOf(held[i]).size(), 1u) << i << " held";
        EXPECT_EQ(countText(level), "Find" + std::to_string(places.size() - i) + "scrolls");
        game.handleEvent(press(onScreen(level, places[i])));
        const unsigned before = level.scrollsRemaining();
        // The count shows until the frame of the collection.
        ASSERT_TRUE(runUntil(game, [&] {
            const bool collected = level.scrollsRemaining() < before;
            if (!collected) {
                EXPECT_FALSE(countText(level).empty());
            }
            return collected;
        })) << i;
        if (i + 1 < places.size()) {
            ASSERT_TRUE(runUntil(game, [&] { return turtle.state() == Turtle::IDLE; }));
        }
    }
    EXPECT_EQ(countText(level), "");
    EXPECT_EQ(turtle.heldScrolls(), 5);
    // The last one sends the turtle out to the middle of the window.
    EXPECT_EQ(turtle.state(), Turtle::SWIMMING_OUT);
    drawing.clear();
    turtle.render3D(drawing, Symbol::empty());
    EXPECT_EQ(drawing.quadsOf("heldScrolls4").size(), 1u);
    EXPECT_EQ(drawing.quadsOf("monkeyRideTurtleSwim").size(), 1u);
    // Celebrating, it holds nothing up.
    ASSERT_TRUE(runUntil(game, [&] { return turtle.state() == Turtle::CELEBRATING; }));
    const math::Vector2D middle = onScreen(level, turtle.position());
    EXPECT_NEAR(middle.x, 400.0f, 0.5f);
    EXPECT_NEAR(middle.y, 300.0f, 0.5f);
    drawing.clear();
    turtle.render3D(drawing, Symbol::empty());
    EXPECT_EQ(drawing.quadsOf("monkeyRideTurtleCelebrate").size(), 1u);
    EXPECT_TRUE(drawing.quadsOf("heldScrolls4").empty());
}

TEST_F(PirateScrollsTest, WithoutMotionTheHeadingTurnsTo90) {
    writeLevel({});
    PirateScrolls& game = play();
    Turtle& turtle = *levelOf(game).turtle();
    turtle.swimTo(turtle.position() + math::Vector3D(10.0f, 0.0f, 0.0f), nullptr);
    ASSERT_TRUE(runUntil(game, [&] { return turtle.state() != Turtle::SWIMMING_LOOP; }));
    // No scroll remains: out to the middle, celebrating, done, and at the
    // path's end it keeps still.
    ASSERT_TRUE(runUntil(game, [&] { return turtle.state() == Turtle::DONE; }));
    ASSERT_TRUE(runUntil(game, [&] { return turtle.distance() == turtle.path().length(); }));
    game.update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(turtle.heading(), 90.0f);
}

TEST_F(PirateScrollsTest, TheLevelCompletesTwoSecondsAfterTheLastScrollOrAHalfInTheQuest) {
    struct Case {
        bool quest;
        float complete;   // seconds after the start without scrolls
        std::vector<std::string> notes;
    };
    const Case cases[] = {{false, 4.0f, {}}, {true, 2.5f, {"photoBeginFlash"}}};
    for (const Case& c : cases) {
        if (c.quest) {
            testing_support::CaptureStream quiet;
            metagame::Progression::instance()->read(gui_testing::dictionary(
                u"( tasks: [ ( name: 'searchShipwreck' island: 'home' ) ] )"));
            metagame::Progression::instance()->startTask(Symbol(u"searchShipwreck"));
            metagame::Progression::instance()->currentTask()->setState(metagame::Task::AWAITING_INTERACTION);
        }
        writeLevel({}, "pages: ( complete: 'ending' )");
        addPage(u"ending");
        PirateScrolls& game = play();
        Level& level = levelOf(game);
        EXPECT_EQ(level.isQuest(), c.quest);
        float t = 0.0f;
        while (level.state() == Level::SEARCHING && t < 10.0f) {
            game.update(0.1f);
            t += 0.1f;
        }
        // Just after 2 seconds (the clocks add up tenths).
        EXPECT_GT(t, 1.99f) << c.quest;
        EXPECT_LT(t, 2.11f) << c.quest;
        EXPECT_EQ(takePirateNotes(), c.notes);
        while (!level.isComplete() && t < 10.0f) {
            game.update(0.1f);
            t += 0.1f;
        }
        EXPECT_GT(t, c.complete - 0.01f) << c.quest;
        EXPECT_LT(t, c.complete + 0.11f) << c.quest;
        EXPECT_EQ(game.state(), PirateScrolls::STATE_COMPLETE);
        EXPECT_FALSE(level.isFailed());
        if (!c.quest) {
            EXPECT_TRUE(marova2_testing::isPageOpen(u"ending"));
        }
        metagame::Progression::instance()->clear();
        microgame::manager()->end();
    }
}

TEST_F(PirateScrollsTest, AScreenLineThatMissesItsPlaneIsReportedAndHarmless) {
    // A scroll behind the camera: no hit through its skeleton, one warning.
    writeLevel({scrollItem(0.0f, 0.0f, 100.0f)});
    PirateScrolls& game = play();
    Level& level = levelOf(game);
    math::Vector2D local(7.0f, 7.0f);
    {
        testing_support::CaptureStream log;
        EXPECT_FALSE(level.toScrollSpace(*level.scroll(0), math::Vector2D(400.0f, 300.0f), local));
        EXPECT_NE(log.text().find("mouseLine.intersectsPlane"), std::string::npos);
    }
    EXPECT_EQ(local, math::Vector2D(7.0f, 7.0f));
    // A turtle beyond the far clip: its plane is missed, it stays where it is.
    Turtle& turtle = *level.turtle();
    turtle.setPosition(math::Vector3D(0.0f, 0.0f, -5000.0f));
    {
        testing_support::CaptureStream log;
        EXPECT_EQ(turtle.screenToTurtlePlane(math::Vector2D(400.0f, 300.0f)), math::Vector3D(0.0f, 0.0f, -5000.0f));
        EXPECT_EQ(level.turtleStartPosition(), math::Vector3D(0.0f, 0.0f, -5000.0f));
        EXPECT_EQ(countOf(log.text(), "line.intersectsPlane( plane, intersect"), 2u);
    }
    // A click whose line misses the plane through the origin aims at the origin.
    turtle.setPosition(math::Vector3D(1.0f, 1.0f, 0.0f));
    level.camera().setPosition(math::Vector3D(0.0f, 15.0f, -10000.0f));
    testing_support::CaptureStream quiet;   // the scroll's plane is missed too
    level.onClick(math::Vector2D(400.0f, 300.0f));
    EXPECT_EQ(turtle.state(), Turtle::SWIMMING_LOOP);
    EXPECT_EQ(turtle.path().controlPoint(3), math::Vector3D(0.0f, 0.0f, 0.0f));
}

}  // namespace pirate_scrolls_testing
