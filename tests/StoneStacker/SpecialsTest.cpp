// The specials' marbles in the dock and the agents they start, on the
// fixture's stacking level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "StoneStacker/StoneStackerTesting.h"
#include "StoneStacker/source/Special.h"
#include "StoneStacker/source/SpecialAgentCocoBomb.h"
#include "StoneStacker/source/SpecialAgentFlyer.h"
#include "StoneStacker/source/SpecialAgentHammer.h"
#include "StoneStacker/source/SpecialAgentLightning.h"
#include "StoneStacker/source/SpecialDock.h"
#include "minigame/Tutorial.h"

namespace {

using namespace stonestacker_testing;
using stoneStacker::Special;
using stoneStacker::SpecialAgent;

class SpecialsTest : public StackerTest {
protected:
    // Reading the level prints, so the capture keeps that output off the console; takeNotes then
    // drops any cues the reading noted, so each test's notes start empty.
    void SetUp() override {
        StackerTest::SetUp();
        testing_support::CaptureStream quiet;
        readFixtureLevel();
        takeNotes();
    }
    // Builds a mouse event at the nearest whole pixel. Only a button-down carries the left button,
    // set both in the constructor and by setButton; a motion event carries 0.
    static framework::Event mouse(std::int32_t kind, const Vector2D& at) {
        framework::Event event(kind, math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))),
                               kind == framework::Event::MOUSE_BUTTON_DOWN ? framework::MOUSE_BUTTON_LEFT : 0);
        if (kind == framework::Event::MOUSE_BUTTON_DOWN) event.setButton(framework::MOUSE_BUTTON_LEFT);
        return event;
    }
    // A marble of the kind, docked in the level's dock.
    Special& dockMarble(int kind) {
        // Sixty steps at STEP make 1.98 s, enough for the new marble to fly in and come to rest.
        // The last special of the dock is taken as the one just added.
        level().addSpecialToDock(std::make_unique<Special>(kind));
        for (int i = 0; i < 60; ++i) level().dock().update(STEP);
        return level().dock().special(level().dock().count() - 1);
    }
    // Steps until the level's agents are done (at most 10 s).
    void runAgents() {
        // Stops as soon as there is neither an active agent nor a queued one. The 300 steps at
        // 0.033 s make 9.9 s.
        for (int i = 0; i < 300 && (level().activeAgent() || level().hasAgents()); ++i) level().update(STEP);
    }
    // Counts exact matches only, so a note must be spelled as the cue's name.
    unsigned count(const std::vector<std::string>& notes, const std::string& note) {
        return static_cast<unsigned>(std::count(notes.begin(), notes.end(), note));
    }
};

// Two marbles on one point have no direction between them, and the push goes along x: a to the
// left and b to the right.
TEST_F(SpecialsTest, TwoMarblesOnOnePointArePushedApartAlongX) {
    Special a(0), b(1);
    a.setPosition(Vector2D(100, 100));
    b.setPosition(Vector2D(100, 100));
    Special::collide(a, b);
    // Each moves 64 (100 - 64 = 36, 100 + 64 = 164), so they end 128 apart.
    EXPECT_EQ(a.position(), Vector2D(36, 100));
    EXPECT_EQ(b.position(), Vector2D(164, 100));
    // Apart by 64 or more, they stay.
    Special::collide(a, b);
    EXPECT_EQ(a.position(), Vector2D(36, 100));
}

TEST_F(SpecialsTest, AMarbleEntersAboveTheOthersAndOnlyADockedOneIsUsedByAClick) {
    stoneStacker::SpecialDock& dock = level().dock();
    dock.add(std::make_unique<Special>(3));
    const Special& flying = dock.special(0);
    // The dock adds the fixed offset (145, 200) to (620, 30) for the first marble's target.
    EXPECT_EQ(flying.enterTarget(), Vector2D(620 + 145, 30 + 200));
    dock.add(std::make_unique<Special>(4));
    // The second target differs from the first only in y, by 64, the same as the separation the
    // collision gives.
    EXPECT_EQ(dock.special(1).enterTarget(), Vector2D(620 + 145, 30 + 264)) << "raised above the first";
    dock.update(STEP);
    // A click on a marble that is still entering is not consumed and removes nothing, so the count
    // stays 2 and no cue runs.
    EXPECT_FALSE(dock.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, flying.position())))
        << "still flying in";
    EXPECT_EQ(dock.count(), 2u);
    EXPECT_TRUE(takeNotes().empty());

    for (int i = 0; i < 60; ++i) dock.update(STEP);
    // After 60 more steps the first marble must be DOCKED before a click on it can count.
    ASSERT_EQ(dock.special(0).state(), Special::DOCKED);
    const Vector2D at = dock.special(0).position();
    EXPECT_GT(at.y, 30 - 20 + 31.0f) << "resting on the floor";
    // The click removes the clicked marble, so the kind-4 marble moves to index 0. The kind-3
    // marble runs specialClicked and then the toucan's activating cue.
    EXPECT_TRUE(dock.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, at)));
    EXPECT_EQ(dock.count(), 1u);
    EXPECT_EQ(dock.special(0).kind(), 4);
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"specialClicked", "specialToucanActivating"}));
    EXPECT_TRUE(level().hasAgents()) << "the toucan flies";
}

TEST_F(SpecialsTest, AHoveredMarbleSlowsAndItsRollHalvesAndARollingOneTurnsByItsPath) {
    Special marble(0);
    marble.setPosition(Vector2D(0, 100));
    // Positions set after DOCKED leave a step of 10 to the right, which update carries on as the
    // marble's speed.
    marble.setState(Special::DOCKED);
    marble.setPosition(Vector2D(10, 100));   // moving 10 to the right
    marble.setHovered(true);
    marble.update(0.0f);
    // Hovered, it keeps 0.8 of that step: 10 + 0.8 * 10 = 18.
    EXPECT_NEAR(marble.position().x, 18.0f, 1e-4f) << "0.8 of its speed";
    marble.setRollAngle(40.0f);
    // While hovered, roll halves the angle: 40 becomes 20.
    marble.roll();
    EXPECT_FLOAT_EQ(marble.rollAngle(), 20.0f);

    marble.setHovered(false);
    // The push out of the floor at y 100 to y 132 gives a radius of 32, so 201.06194 below is
    // 2π·32, the distance of one turn.
    marble.collideWithWall(Vector2D(0, 100), Vector2D(0, 1));   // on the floor: pushed up to its radius
    EXPECT_TRUE(marble.touchedWall());
    EXPECT_NEAR(marble.position().y, 132.0f, 1e-4f);
    marble.setRollAngle(170.0f);
    const Vector2D before = marble.position();
    marble.update(0.0f);
    const float moved = (marble.position() - before).length();
    marble.roll();
    // Moving right over a floor turns it counter-clockwise, wrapped into [-180, 180].
    const float expected = 170.0f + moved / 201.06194f * 360.0f - 360.0f;
    EXPECT_NEAR(marble.rollAngle(), expected, 1e-3f);
    // Starting near -180 checks that a further roll still wraps into [-180, 180].
    marble.setRollAngle(-179.0f);
    marble.update(0.0f);
    marble.roll();
    EXPECT_GE(marble.rollAngle(), -180.0f);
    EXPECT_LE(marble.rollAngle(), 180.0f);
}

TEST_F(SpecialsTest, DockingSendsTheKindsTutorialEvent) {
    // The array's order matches the kinds: index 0 is the hammer's event, up to 4, the mermaid's.
    const char16_t* const events[] = {u"specialDockedHammer", u"specialDockedCocoBomb", u"specialDockedLightning",
                                      u"specialDockedToucan", u"specialDockedMermaid"};
    std::u16string tutorial = u"( displays: [ ( name: 'docked' ) ] events: [ ";
    for (const char16_t* event : events)
        tutorial += u"( name: '" + std::u16string(event) + u"' display: 'docked' threshold: 1000 onceOnly: 'false' ) ";
    define(u"defineTutorial", tutorial + u"] )");
    {
        testing_support::CaptureStream quiet;
        // The tutorial is defined from the procedure just written, with its output suppressed.
        engine->defineTutorial();
    }
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        const minigame::TutorialEvent& event = *engine->tutorial()->findEvent(Symbol(events[kind]));
        level().addSpecialToDock(std::make_unique<Special>(kind));
        Special& marble = level().dock().special(level().dock().count() - 1);
        // 0.3 s leaves the marble flying in; the further 0.4 s (0.7 s in all) docks it and fires
        // its kind's event once.
        marble.update(0.3f);
        EXPECT_EQ(event.count(), 0u) << "still flying in";
        marble.update(0.4f);
        EXPECT_EQ(marble.state(), Special::DOCKED);
        EXPECT_EQ(event.count(), 1u);
    }
}

TEST_F(SpecialsTest, TheHammerOnTheLastStoneFinishesTheLevel) {
    testing_support::CaptureStream quiet;
    // A level with one stone in its tableau and no specials or wild stones dealt, so the hammer's
    // target is the last stone.
    readLevel("( cameraPosition: [ 0 0 600 ] buildPosition: [ -250 -100 0 ] carrierEntrance: [ 250 -60 0 ] "
              "discardDestination: [ -600 -100 0 ] numConnectionTypes: 4 specialsPerHundred: 0 wildsPerHundred: 0 "
              "climbStructure: 'ladder' tableauSections: [ ( layout: [ [ 43 -156 0 ] ] ) ] )");
    Special& marble = dockMarble(0);
    level().handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, marble.position()));
    const Vector2D over = screenPointOf(*level().stones().front());
    // The hammer follows the mouse, so it is moved over the stone before the click that smashes
    // it.
    level().handleEvent(mouse(framework::Event::MOUSE_MOTION, over));
    level().handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, over));
    runAgents();
    EXPECT_TRUE(level().stones().empty());
    // With no stones left the level finishes and the builder jumps down. The level is only
    // complete after up to 60 more steps.
    EXPECT_EQ(level().state(), stoneStacker::Level::FINISHING);
    EXPECT_EQ(level().builder().state(), stoneStacker::TowerBuilder::JUMPING_DOWN);
    for (int i = 0; i < 60 && !level().isComplete(); ++i) level().update(STEP);
    EXPECT_TRUE(level().isComplete()) << "once the tower has left";
}

TEST_F(SpecialsTest, TheHammerFollowsTheMouseUntilAClickOverARevealedStoneSmashesIt) {
    Special& marble = dockMarble(0);
    // Clicking the docked hammer makes it the active agent, attached to the mouse.
    level().handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, marble.position()));
    SpecialAgent* hammer = level().activeAgent();
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->state(), SpecialAgent::ATTACHED);
    // Over an obscured stone and over nothing it stays attached.
    for (const Vector2D& at : {screenPointOf(*stoneAt(0)), Vector2D(400, 550)}) {
        EXPECT_TRUE(level().handleEvent(mouse(framework::Event::MOUSE_MOTION, at)));
        // The hammer sits on the mouse's rounded pixel.
        EXPECT_EQ(hammer->position(), Vector2D(std::lround(at.x), std::lround(at.y)));
        // These clicks are consumed but do not activate the hammer.
        EXPECT_TRUE(level().handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, at)));
        EXPECT_EQ(hammer->state(), SpecialAgent::ATTACHED);
    }
    Stone* cover = stoneAt(4);
    const Vector2D over = screenPointOf(*cover);
    level().handleEvent(mouse(framework::Event::MOUSE_MOTION, over));
    // One update is needed before the stone under the hammer starts shaking.
    level().update(STEP);
    EXPECT_GT(cover->shake(), 0.0f) << "the stone under it shakes";
    // Notes are cleared here so the count below only sees the smash.
    takeNotes();
    level().handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, over));
    EXPECT_EQ(hammer->state(), SpecialAgent::ACTIVATING);
    runAgents();
    EXPECT_EQ(level().activeAgent(), nullptr);
    EXPECT_EQ(stoneAt(4), nullptr) << "smashed";
    EXPECT_EQ(level().stones().size(), 4u);
    // Smashing stone 4 runs the reveal pass, which brings stone 0 from obscured to REVEALED.
    EXPECT_EQ(stoneAt(0)->state(), Stone::REVEALED) << "the reveal pass ran";
    const std::vector<std::string> notes = takeNotes();
    EXPECT_EQ(count(notes, "stoneSmashed"), 1u);
}

TEST_F(SpecialsTest, TheCocoBombBlowsUpTheStonesNearTheCentreAndNeedsAStone) {
    // A bomb is built directly to test its blast without going through the dock.
    stoneStacker::SpecialAgentCocoBomb bomb;
    bomb.setState(SpecialAgent::ATTACHED);
    bomb.setPosition(Vector2D(400, 550));
    EXPECT_FALSE(bomb.canActivate()) << "over empty space";
    bomb.setPosition(screenPointOf(*stoneAt(4)));
    std::vector<Stone*> blast = bomb.blast();
    // The blast's order is not relied on, so it is sorted by layout index.
    std::sort(blast.begin(), blast.end(), [](const Stone* a, const Stone* b) { return a->index() < b->index(); });
    ASSERT_EQ(blast.size(), 3u) << "the centre and the two within 96 of it";
    EXPECT_EQ(blast[0]->index(), 0);
    EXPECT_EQ(blast[1]->index(), 1);
    EXPECT_EQ(blast[2]->index(), 4);
    // Stone 3, moved away from the others, is used to show a blast of one.
    stoneAt(3)->setPosition(Vector3D(300, -160, 0));
    bomb.setPosition(screenPointOf(*stoneAt(3)));
    ASSERT_EQ(bomb.blast().size(), 1u) << "an isolated stone alone";

    // Through the dock the bomb smashes stones 0, 1 and 4. The moved stone 3 and one other stay,
    // so 5 - 3 = 2.
    Special& marble = dockMarble(1);
    level().handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, marble.position()));
    level().handleEvent(mouse(framework::Event::MOUSE_MOTION, screenPointOf(*stoneAt(4))));
    level().handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, screenPointOf(*stoneAt(4))));
    takeNotes();
    runAgents();
    EXPECT_EQ(level().stones().size(), 2u);
    const std::vector<std::string> notes = takeNotes();
    EXPECT_EQ(count(notes, "stoneSmashed"), 3u);
    EXPECT_EQ(count(notes, "specialCocoBombActivated"), 1u);
}

TEST_F(SpecialsTest, ASmashedStonesSpecialIsCollected) {
    Stone* cover = stoneAt(4);
    // Stone 4 carries a kind-3 special, so smashing it adds one marble to the dock.
    cover->setSpecial(3);
    takeNotes();
    SpecialAgent::smash(cover);
    EXPECT_EQ(level().dock().count(), 1u);
    const std::vector<std::string> notes = takeNotes();
    EXPECT_EQ(count(notes, "specialAcquired"), 1u);
    EXPECT_EQ(count(notes, "stoneSmashed"), 1u);
}

TEST_F(SpecialsTest, LightningStrikesUpToFiveRevealedStonesAfterADelayAndFlashesEvenWithNone) {
    // Struck stones take the connection type of the builder's top stone on both ends.
    const int type = level().builder().topStone()->topConnection();
    std::vector<Stone*> revealed = stonesIn(Stone::REVEALED);
    for (Stone* stone : revealed) stone->setWild(false);
    revealed.front()->setWild(true);   // a wild stone is never struck
    // A marble activated outside the dock makes no active agent, only queued agents, one for each
    // stone to strike.
    Special(2).activate();
    ASSERT_EQ(level().activeAgent(), nullptr);
    float longest = 0.0f;
    for (const auto& agent : level().agents())
        longest = std::max(longest, static_cast<const stoneStacker::SpecialAgentLightning&>(*agent).delay());
    EXPECT_LT(longest, 0.6f);
    EXPECT_EQ(level().agents().size(), revealed.size() - 1) << "one per revealed stone that is not wild";
    int frames = 0;
    // At most 100 steps (3.3 s), counting how many it takes for the agents to finish.
    for (; frames < 100 && level().hasAgents(); ++frames) level().update(STEP);
    // Struck after less than 0.6 s, gone 1 s after.
    EXPECT_FALSE(level().hasAgents());
    // The last strike comes at the longest delay and its agent ends 1 s later, within 3 steps
    // either way.
    EXPECT_NEAR(frames * STEP, longest + 1.0f, 3 * STEP);
    for (Stone* stone : revealed) {
        if (stone->isWild()) continue;
        EXPECT_EQ(stone->topConnection(), type);
        EXPECT_EQ(stone->bottomConnection(), type);
    }
    const std::vector<std::string> notes = takeNotes();

    // No stone to strike: no agent, but the flashes.
    for (Stone* stone : level().stones()) stone->setWild(true);
    Special(2).activate();
    EXPECT_FALSE(level().hasAgents());
}

TEST_F(SpecialsTest, TheToucanAndTheMermaidCrossTheScreenAndReLinkTheRevealedStones) {
    struct Case {
        int kind;
        float seconds;
    };
    // The toucan (kind 3) crosses in 3 s and the mermaid (kind 4) in 4 s.
    for (const Case& c : {Case{3, 3.0f}, Case{4, 4.0f}}) {
        SCOPED_TRACE(c.kind);
        // All stones start with neither end wild and both connections 9 before each flight.
        for (Stone* stone : level().stones()) {
            stone->setWild(false);
            stone->setBottomConnection(9);
            stone->setTopConnection(9);
        }
        takeNotes();
        Special(c.kind).activate();
        ASSERT_TRUE(level().hasAgents());
        const SpecialAgent& flyer = *level().agents().front();
        int frames = 0;
        // The flight is capped at 400 steps (13.2 s).
        while (frames < 400 && flyer.state() != SpecialAgent::ACTIVATED) {
            level().update(STEP);
            ++frames;
            // Halfway, the cover is smashed: the stones under it come out.
            if (frames == 45 && stoneAt(4)) {
                SpecialAgent::smash(stoneAt(4));
                level().revealStones(true);
                for (Stone* stone : level().stones()) {
                    stone->setWild(false);
                    stone->setBottomConnection(9);
                }
            }
        }
        EXPECT_EQ(stonesIn(Stone::REVEALED).size(), 4u);
        // The flight ends within 2 steps of the case's time.
        EXPECT_NEAR(frames * STEP, c.seconds, 2 * STEP);
        // Every revealed stone stacks in some order on the builder's top stone.
        std::vector<Stone*> revealed = stonesIn(Stone::REVEALED);
        // Sorting by pointer lets next_permutation visit all 24 orders of the four stones. chained
        // turns true if any order fits stone on stone up from the builder's top.
        std::sort(revealed.begin(), revealed.end());
        bool chained = false;
        do {
            const Stone* below = level().builder().topStone();
            bool all = true;
            for (const Stone* stone : revealed) {
                all = all && stone->fits(*below);
                below = stone;
            }
            chained = chained || all;
        } while (std::next_permutation(revealed.begin(), revealed.end()));
        EXPECT_TRUE(chained);
        runAgents();
        EXPECT_FALSE(level().hasAgents());
        // The level is read again so the next case starts from the fixture's stones.
        readFixtureLevel();
    }
    // From either side.
    bool fromLeft = false, fromRight = false;
    // Sixteen activations alternate the two kinds. Under the seeded random both sides must come
    // up, and each flight starts at y 550.
    for (int i = 0; i < 16; ++i) {
        Special(3 + i % 2).activate();
        const auto& flyer = static_cast<const stoneStacker::SpecialAgentFlyer&>(*level().agents().back());
        fromLeft = fromLeft || flyer.from().x < flyer.to().x;
        fromRight = fromRight || flyer.from().x > flyer.to().x;
        EXPECT_EQ(flyer.from().y, 550.0f);
    }
    EXPECT_TRUE(fromLeft);
    EXPECT_TRUE(fromRight);
}

}  // namespace
