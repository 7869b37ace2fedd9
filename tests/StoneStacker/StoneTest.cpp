// A stone on its own: the stacking rule, its flights, the special it hides,
// the sand it is buried in, its picture and its glows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoneStacker/StoneStackerTesting.h"
#include "StoneStacker/source/Special.h"
#include "StoneStacker/source/SpecialDock.h"
#include "texture/Texture.h"
#include "video/Effect3D.h"

namespace {

using namespace stonestacker_testing;

// Every test gets a level read from a script that sets the camera 600 along z and a ladder climb
// structure. The base SetUp runs first, so the level is read on a prepared fixture, and
// CaptureStream keeps the read quiet.
class StoneTest : public StackerTest {
protected:
    void SetUp() override {
        StackerTest::SetUp();
        testing_support::CaptureStream quiet;
        readLevel("( cameraPosition: [ 0 0 600 ] climbStructure: 'ladder' )");
    }
    // Builds a loose stone at (0, 0) with the given bottom and top connections. With the defaults,
    // makeStone(b, t) is a plain stone: top-only is set only on request, and wild is set after it.
    static std::unique_ptr<Stone> makeStone(int bottom, int top, bool wild = false, bool topOnly = false) {
        auto stone = std::make_unique<Stone>(0, 0);
        stone->setBottomConnection(bottom);
        stone->setTopConnection(top);
        if (topOnly) stone->setTopOnly();
        if (wild) stone->setWild(true);
        return stone;
    }
    // The names of the textures the canvas drew with, in order.
    std::vector<std::string> drawnTextures() {
        // A batch with no texture adds an empty name, so the list keeps one entry per batch, in
        // drawing order.
        std::vector<std::string> names;
        for (const auto& batch : canvas.drawnBatches())
            names.push_back(batch.texture ? batch.texture->name().toNonNullString().toUtf8() : "");
        return names;
    }
};

// Each row puts one stone on another and compares the stone's bottom with the top of the stone
// below. Tracing the rows: a bottom of 2 on a top of 2 fits, and 1 on 2 does not unless either
// stone is wild. A top-only stone below still takes a stone on its top. A top-only stone never
// fits, even when both stones are wild.
TEST_F(StoneTest, AStoneFitsWhenItsBottomMatchesTheTopBelowOrEitherIsWildButNeverOnABottomlessStone) {
    testing_support::CaptureStream quiet;
    struct Case {
        int bottom, top;
        bool wild, topOnly;
        int belowBottom, belowTop;
        bool belowWild, belowTopOnly;
        bool fits;
    };
    const Case cases[] = {
        {2, 0, false, false, 0, 2, false, false, true},    // 2 on 2
        {1, 0, false, false, 0, 2, false, false, false},   // 1 on 2
        {1, 0, true, false, 0, 2, false, false, true},     // a wild stone fits on anything
        {1, 0, false, false, 0, 2, true, false, true},     // anything fits on a wild stone
        {2, 0, false, false, 0, 2, false, true, true},     // on the base stone's top
        {2, 2, false, true, 0, 2, false, false, false},    // a top-only stone fits on nothing
        {2, 2, true, true, 0, 2, true, false, false},      // not even wild on wild
    };
    for (const Case& c : cases) {
        const auto stone = makeStone(c.bottom, c.top, c.wild, c.topOnly);
        const auto below = makeStone(c.belowBottom, c.belowTop, c.belowWild, c.belowTopOnly);
        // The message names the connections and flags of the failing row.
        EXPECT_EQ(stone->fits(*below), c.fits) << c.bottom << " on " << c.belowTop << " wild " << c.wild << "/"
                                               << c.belowWild << " top-only " << c.topOnly;
    }
    // A top-only stone is half the height of a full stone, 64 by 32 against 64 by 64.
    EXPECT_EQ(makeStone(0, 0, false, true)->size(), Vector2D(64, 32));
    EXPECT_EQ(makeStone(0, 0)->size(), Vector2D(64, 64));
}

// For a lift-off, the duration is the distance over 960, held between 0.3 and 0.5: 100 gives 0.3,
// 384 gives 0.4, and both 960 and 2000 give 0.5. A rejected stone flying home takes at least 0.4:
// 100 gives 0.4, and 1920 gives 1920 / 960 = 2.0 with no upper bound.
TEST_F(StoneTest, LiftOffTakesDistanceOver960WithinATenthsBoundsAndAReturnAtLeastFourTenths) {
    struct Case {
        float distance;
        bool home;
        float seconds;
    };
    for (const Case& c : {Case{100, false, 0.3f}, Case{384, false, 0.4f}, Case{960, false, 0.5f},
                          Case{2000, false, 0.5f}, Case{100, true, 0.4f}, Case{1920, true, 2.0f}}) {
        SCOPED_TRACE(c.distance);
        // Clears the notes left from earlier rows, so each row checks only its own note.
        takeNotes();
        const auto stone = makeStone(0, 0);
        stone->setPosition(Vector3D(0, 0, 0));
        if (c.home) {
            // The home is taken at (0, 0, 0) before the stone is moved away, so the reject flies
            // it back over exactly c.distance.
            stone->setHome();
            stone->setPosition(Vector3D(0, c.distance, 0));
            stone->reject();
            EXPECT_EQ(stone->state(), Stone::FLYING_TO_TABLEAU);
            EXPECT_EQ(takeNotes(), std::vector<std::string>{"stoneRejected"});
        } else {
            stone->liftOff(Vector3D(c.distance, 0, 0));
            EXPECT_EQ(stone->state(), Stone::FLYING_TO_BUILDER);
            EXPECT_EQ(takeNotes(), std::vector<std::string>{"stoneLiftOff"});
        }
        EXPECT_NEAR(stone->flightDuration(), c.seconds, 1e-5f);
        // Half the duration leaves the flight unfinished. The second half adds 1e-4 so that float
        // rounding cannot leave the flight just short of its end.
        stone->update(c.seconds / 2.0f);
        EXPECT_FALSE(stone->flightDone());
        stone->update(c.seconds / 2.0f + 1e-4f);
        // A flight home ends with the stone revealed again at its home. A lift-off ends at its
        // target, with the state left to the caller.
        if (c.home) {
            EXPECT_EQ(stone->state(), Stone::REVEALED) << "home again";
            EXPECT_EQ(stone->position(), Vector3D(0, 0, 0));
        } else {
            EXPECT_TRUE(stone->flightDone());
            EXPECT_EQ(stone->position(), Vector3D(c.distance, 0, 0));
        }
    }
}

// Five specials of kind 3 fill the dock, so the stone's special cannot be collected at first.
TEST_F(StoneTest, ASpecialWaitsWhileTheDockIsFullAndIsCollectedOnTheNextRevealWithRoom) {
    testing_support::CaptureStream quiet;
    stoneStacker::Level& made = level();
    for (int i = 0; i < 5; ++i) made.addSpecialToDock(std::make_unique<stoneStacker::Special>(3));
    ASSERT_FALSE(made.dockHasRoom());
    const auto stone = makeStone(0, 0);
    stone->setSpecial(1);
    stone->setPosition(Vector3D(10, 20, 0));
    takeNotes();
    // Going into REVEALED with no room in the dock leaves the special on the stone.
    stone->setState(Stone::REVEALED);
    EXPECT_EQ(stone->special(), 1) << "the dock is full";
    // A docked marble used makes room.
    for (int i = 0; i < 60; ++i) made.dock().update(STEP);
    const stoneStacker::Special& first = made.dock().special(0);
    ASSERT_EQ(first.state(), stoneStacker::Special::DOCKED);
    // The click lands on the special's position, cut down to whole pixels.
    framework::Event click(framework::Event::MOUSE_BUTTON_DOWN,
                           math::Point(static_cast<int>(first.position().x), static_cast<int>(first.position().y)),
                           framework::MOUSE_BUTTON_LEFT);
    click.setButton(framework::MOUSE_BUTTON_LEFT);
    ASSERT_TRUE(made.dock().handleEvent(click));
    ASSERT_EQ(made.dock().count(), 4u);
    // The stone is already REVEALED, so setting the same state again is not a reveal, and nothing
    // is collected.
    stone->setState(Stone::REVEALED);
    EXPECT_EQ(stone->special(), 1) << "a pass that finds it still revealed collects nothing";
    // A reveal pass over the level does not collect this stone's special either; the dock stays at
    // four.
    made.revealStones(false);
    EXPECT_EQ(made.dock().count(), 4u);
    takeNotes();

    // Going through OBSCURED makes the next REVEALED a real change, and that change collects the
    // special into the room freed by the click.
    stone->setState(Stone::OBSCURED);
    stone->setState(Stone::REVEALED);
    EXPECT_EQ(stone->special(), Stone::NO_SPECIAL);
    ASSERT_EQ(made.dock().count(), 5u);
    const stoneStacker::Special& collected = made.dock().special(4);
    EXPECT_EQ(collected.kind(), 1);
    EXPECT_EQ(collected.state(), stoneStacker::Special::ENTERING);
    // The collected special starts at the camera's projection of the stone's position raised by 32
    // in y, so (10, 20) becomes (10, 52).
    EXPECT_EQ(collected.position(), made.camera()->project(Vector3D(10, 52, 0)));
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"specialAcquired"});
}

// Runs once with obscureInTableau on and once with it off. The option is global, and the loop
// leaves it off.
TEST_F(StoneTest, AnObscuredStoneIsBuriedInSandOnlyWithObscureInTableauAndShedsItWhenRevealed) {
    testing_support::CaptureStream quiet;
    addTexture(u"stone3_1", 16);
    addTexture(u"stoneSolid", 16);
    for (bool obscure : {true, false}) {
        SCOPED_TRACE(obscure);
        stoneStacker::options().obscureInTableau = obscure;
        const auto stone = makeStone(3, 1);
        stone->setState(Stone::OBSCURED);
        stone->update(STEP);
        // One step into OBSCURED fills the sand at once when the option is on. With the option
        // off, no sand ever appears.
        EXPECT_FLOAT_EQ(stone->sand(), obscure ? 1.0f : 0.0f);
        canvas.batches.clear();
        stone->render(canvas);
        // Buried in sand, the stone is drawn with the solid picture. Otherwise it uses the picture
        // named by its bottom and top connections, stone3_1 for 3 and 1.
        EXPECT_EQ(drawnTextures(), std::vector<std::string>{obscure ? "stoneSolid" : "stone3_1"})
            << "the picture of bottom 3 and top 1";
        stone->setState(Stone::REVEALED);
        stone->update(0.25f);
        // Sand drains at 2 per second: 1 - 0.25 * 2 = 0.5. The next 0.5 s would take it to -0.5,
        // and it stops at 0.
        EXPECT_FLOAT_EQ(stone->sand(), obscure ? 0.5f : 0.0f) << "2 per second";
        stone->update(0.5f);
        EXPECT_FLOAT_EQ(stone->sand(), 0.0f);
    }
}

// Glows move at 4 per second. Showing the glow for 0.1 s gives 0.4. Hiding it for 0.05 s brings it
// back to 0.4 - 0.2 = 0.2, and the bottom glow is never touched.
TEST_F(StoneTest, GlowsRiseAtFourPerSecondAndAWildHalfCrossFadesWithinZeroAndOne) {
    const auto plain = makeStone(1, 2);
    plain->showTopGlow();
    plain->update(0.1f);
    EXPECT_NEAR(plain->topGlow(), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(plain->bottomGlow(), 0.0f);
    plain->hideTopGlow();
    plain->update(0.05f);
    EXPECT_NEAR(plain->topGlow(), 0.2f, 1e-5f);

    const auto wild = makeStone(1, 2, true);
    // A wild stone showing a glow for connection 4 takes 4 as its top connection.
    wild->showTopGlow(4);
    EXPECT_EQ(wild->topConnection(), 4) << "a wild stone takes the glow's connection";
    // Twenty steps of 0.07 s make 1.4 s, enough for the glow to rise fully and for the wild
    // overlay to fade. Each value stays within [0, 1], and the overlay stays at 1 until the glow
    // is full.
    float step = 0.07f;
    for (int i = 0; i < 20; ++i) {
        wild->update(step);
        for (float value : {wild->topGlow(), wild->topWildAlpha(), wild->bottomGlow(), wild->bottomWildAlpha()}) {
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, 1.0f);
        }
        if (wild->topGlow() < 1.0f) { EXPECT_FLOAT_EQ(wild->topWildAlpha(), 1.0f) << "the overlay waits for the glow"; }
    }
    EXPECT_FLOAT_EQ(wild->topGlow(), 1.0f);
    EXPECT_FLOAT_EQ(wild->topWildAlpha(), 0.0f);
    // Hiding runs the other way round: the overlay comes back first, 0.1 * 4 = 0.4, while the glow
    // holds at 1.
    wild->hideTopGlow();
    wild->update(0.1f);
    EXPECT_FLOAT_EQ(wild->topGlow(), 1.0f) << "the glow waits for the overlay";
    EXPECT_NEAR(wild->topWildAlpha(), 0.4f, 1e-5f);
    // After another 1.4 s the glow is gone and the overlay is fully back.
    for (int i = 0; i < 20; ++i) wild->update(step);
    EXPECT_FLOAT_EQ(wild->topGlow(), 0.0f);
    EXPECT_FLOAT_EQ(wild->topWildAlpha(), 1.0f);
}

// lockTop is ignored on a plain stone, which keeps its top connection of 2 and has no sparkle.
// Locking a wild stone's bottom sets that connection to 5, and unlocking clears the lock.
TEST_F(StoneTest, OnlyAWildStoneTakesLocksAndSparkles) {
    testing_support::CaptureStream quiet;
    const auto plain = makeStone(1, 2);
    plain->lockTop(5);
    EXPECT_FALSE(plain->topLocked());
    EXPECT_EQ(plain->topConnection(), 2);
    EXPECT_EQ(plain->sparkle(), nullptr);
    const auto wild = makeStone(1, 2, true);
    wild->lockBottom(5);
    EXPECT_TRUE(wild->bottomLocked());
    EXPECT_EQ(wild->bottomConnection(), 5);
    wild->unlockBottom();
    EXPECT_FALSE(wild->bottomLocked());
    ASSERT_NE(wild->sparkle(), nullptr);
    EXPECT_EQ(wild->sparkle()->definitionName(), Symbol(u"lightDotsWildContinuous"));
    // Making the wild stone top-only swaps its sparkle for the small one. Turning off wild removes
    // the sparkle.
    wild->setTopOnly();
    ASSERT_NE(wild->sparkle(), nullptr);
    EXPECT_EQ(wild->sparkle()->definitionName(), Symbol(u"lightDotsWildContinuousSmall"));
    wild->setWild(false);
    EXPECT_EQ(wild->sparkle(), nullptr);
}

}  // namespace
