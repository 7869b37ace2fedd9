// The stream challenge: the river and its supply, the floating objects, the
// smasher crab with its rings and burrs, and the level around them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/StoneSmasher.h"
#include "StoneStacker/source/Stream.h"
#include "StoneStacker/source/StreamObject.h"
#include "StoneStackerTesting.h"
#include "math/Random.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "minigame/MinigameEngine.h"
#include "video/Light.h"
#include "video/VideoTesting.h"

namespace stonestacker_testing {
namespace {

using stoneStacker::ChallengeLevel;
using stoneStacker::SmashRing;
using stoneStacker::StoneSmasher;
using stoneStacker::StreamObject;

// The scripts the challenge runs; each notes its name.
const char16_t* const STREAM_CUES[] = {u"smasherHitStream", u"stickyBurrSmashed", u"pickupHammerAcquired",
                                       u"barrelSmashed",     u"logContacted",      u"pickupSandDollarAcquired",
                                       u"chestCracking"};

// Each test gets a crab character with its skeletons and a script per cue, and the engine is in
// play so updates move the river. Tests then build a challenge level with readChallenge.
class StreamTest : public StackerTest {
public:
    void SetUp() override {
        StackerTest::SetUp();
        // The crab is 64 wide on pictures 64 wide; its swing takes 0.2 s and
        // its hit 0.2 s.
        addPictureSkeleton(u"crabIdle", 64, 64);
        // The swing and the hit take 0.2 s each, so the swing loops below give up after 20 frames.
        addTimedSkeleton(u"crabSmashStart", 0.2f);
        addTimedSkeleton(u"crabSmashHit", 0.2f);
        // Each cue is a script that pushes its own name and calls stoneStackerNote, which is how
        // countNotes sees a cue that has run.
        for (const char16_t* cue : STREAM_CUES) define(cue, u"pop '" + std::u16string(cue) + u"' stoneStackerNote");
        // The crab's complete and flail skeletons both reuse crabIdle.
        define(u"defineCharacters",
               u"[ ( name: 'smasherCrab' width: 64 referenceSkeleton: 'crabIdle' skeletons: ( idle: 'crabIdle' "
               u"smashStart: 'crabSmashStart' smashHit: 'crabSmashHit' complete: 'crabIdle' flail: 'crabIdle' ) ) ]");
        testing_support::CaptureStream quiet;
        // Runs the defineCharacters script defined just above, so that definition must come first.
        engine->defineCharacters();
        engine->setState(minigame::MinigameEngine::STATE_PLAY);
    }

    // A challenge level of the engine read from the script text.
    ChallengeLevel& readChallenge(const std::string& script) {
        // Each call makes a new challenge level, so tests that loop over several scripts start
        // from a fresh level every time.
        engine->createLevel(Symbol(u"challenge"));
        ChallengeLevel& made = *engine->challengeLevel();
        made.read(dictionary(script));
        return made;
    }
    // Dereferences without a check, so a challenge level must already have been made by
    // readChallenge or createLevel.
    ChallengeLevel& challenge() { return *engine->challengeLevel(); }
    void frames(unsigned count) {
        for (unsigned i = 0; i < count; ++i) challenge().update(STEP);
    }
    // The first object in the river of the type.
    StreamObject* inRiver(const char16_t* type) {
        // Scans the river in order and returns the first object of the type, or nullptr if there
        // is none.
        stoneStacker::Stream& stream = challenge().stream();
        for (unsigned i = 0; i < stream.objectCount(); ++i)
            if (stream.object(i)->typeName() == Symbol(type)) return stream.object(i);
        return nullptr;
    }
    unsigned countNotes(const std::string& name) {
        const std::vector<std::string>& notes = stackerNotes();
        // Counts every note with this exact name, across all the notes gathered so far.
        return static_cast<unsigned>(std::count(notes.begin(), notes.end(), name));
    }
};

// ---- the river ------------------------------------------------------------------------------------------

TEST_F(StreamTest, SizeWithAZeroAxisWarnsAndGivesOneCell) {
    // A zero axis is reported, and both axes then fall back to one 64-unit cell, so the non-zero 5
    // is dropped as well.
    testing_support::CaptureStream log;
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 0 5 ] ) )");
    EXPECT_NE(log.text().find("Stream requires non-zero size in both axes."), std::string::npos);
    EXPECT_EQ(level.stream().width(), 64.0f);
    EXPECT_EQ(level.stream().length(), 64.0f);
}

// Of the six supply entries, the whale makes nothing and the row-6 stone waits. The four entries
// in rows 0 to 3 (stone, log, barrel, stone) go straight into the river.
TEST_F(StreamTest, SupplyEntersFromItsEndWhileDueAtTheCellCentres) {
    // A 4-wide river 3 rows long: rows up to 3 are in at once, row 6 waits
    // behind them; an unknown type makes nothing.
    ChallengeLevel& level = readChallenge(
        "( stream: ( size: [ 4 3 ] supply: [ ( type: 'stone' address: [ 0 6 ] ) ( type: 'whale' address: [ 1 1 ] ) "
        "( type: 'stone' address: [ 3 3 ] ) ( type: 'barrel' address: [ 2 2 ] ) ( type: 'log' address: [ 1 1 ] span: 2 ) "
        "( type: 'stone' address: [ 0 0 ] ) ] ) )");
    stoneStacker::Stream& stream = level.stream();
    ASSERT_EQ(stream.objectCount(), 4u);
    ASSERT_EQ(stream.supplyCount(), 1u);
    // Four columns of 64 centred on x = 0 give the centres -128 + 32 + 64 * column: -96, -32, 32
    // and 96.
    const float expectedX[] = {-96.0f, -32.0f, 32.0f, 96.0f};
    for (unsigned i = 0; i < stream.objectCount(); ++i) {
        const StreamObject* object = stream.object(i);
        EXPECT_EQ(object->position().x, expectedX[object->address().x]) << i;
        // Row r sits at z = -32 - 64r, so row 0 is at -32 and row 3 at -224. Each object rests at
        // a height equal to its y extent.
        EXPECT_EQ(object->position().z, -32.0f - 64.0f * static_cast<float>(object->address().y)) << i;
        EXPECT_EQ(object->position().y, object->extents().y) << i;
    }
    // Row 6 enters once the river has flowed past its row less the length.
    unsigned waited = 0;
    // Capped at 200 frames, so a supply that never enters fails the assert below instead of
    // hanging.
    while (stream.supplyCount() > 0 && waited < 200) {
        level.update(STEP);
        ++waited;
    }
    ASSERT_EQ(stream.supplyCount(), 0u);
    // Row 6 less a length of 3 rows is 3 * 64 = 192 of flow. The stone enters once the offset is
    // past 2 rows and within that bound.
    EXPECT_LE(stream.offset(), 3.0f * 64.0f + 200.0f * STEP);
    EXPECT_GT(stream.offset(), 2.0f * 64.0f);
    // It enters just beyond the far end.
    const StreamObject* last = stream.object(stream.objectCount() - 1);
    EXPECT_LT(last->position().z, -stream.length() + 64.0f);
}

// The speed rises in a straight line from 200 at power 0 to 400 at power 9, as 200 + 200 * power /
// 9. Power 3 gives 266.67.
TEST_F(StreamTest, SpeedFollowsThePowerAndStopsOutsidePlay) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] ) )");
    const struct {
        std::uint32_t power;
        float speed;
    } cases[] = {{0, 200.0f}, {9, 400.0f}, {3, 200.0f + 200.0f / 3.0f}};
    for (const auto& c : cases) {
        level.smasher().setPower(c.power);
        EXPECT_NEAR(level.stream().speed(), c.speed, 0.01f) << c.power;
    }
    // Once the level is finishing, the river stands still.
    level.setState(ChallengeLevel::FINISHING);
    EXPECT_EQ(level.stream().speed(), 0.0f);
}

// The river is stopped right after the toss. One update still moves the dollar's height, but its z
// stays within 30 and the river offset stays at 0.
TEST_F(StreamTest, ObjectsStillFallWhenTheRiverHasStopped) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] ) )");
    auto* dollar = new stoneStacker::PickupSandDollar();
    dollar->placeAt(Vector3D(0.0f, 0.0f, -600.0f));
    dollar->toss(750.0f);
    level.stream().addObject(dollar);
    level.setState(ChallengeLevel::FINISHING);
    const float z = dollar->position().z;
    const float y = dollar->position().y;
    level.update(STEP);
    EXPECT_NE(dollar->position().y, y);
    EXPECT_NEAR(dollar->position().z, z, 30.0f);
    EXPECT_EQ(level.stream().offset(), 0.0f);
}

// During the intro the supply, the objects and the crab all hold still, while the water texture
// still scrolls below zero.
TEST_F(StreamTest, DuringTheIntroOnlyTheWaterMoves) {
    ChallengeLevel& level =
        readChallenge("( stream: ( size: [ 4 2 ] supply: [ ( type: 'stone' address: [ 0 5 ] ) ( type: 'barrel' address: [ 1 1 ] ) ] ) )");
    engine->setState(minigame::MinigameEngine::STATE_INTRO);
    const float z = level.stream().object(0)->position().z;
    const Vector3D crab = level.smasher().position();
    frames(30);
    EXPECT_EQ(level.stream().offset(), 0.0f);
    EXPECT_EQ(level.stream().supplyCount(), 1u);
    EXPECT_EQ(level.stream().object(0)->position().z, z);
    EXPECT_EQ(level.smasher().position(), crab);
    EXPECT_LT(level.stream().waterScroll(), 0.0f);
}

// ---- the objects ------------------------------------------------------------------------------------------

TEST_F(StreamTest, ATossedObjectBouncesOnceThenFloats) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] ) )");
    // The river stands still, so only the toss and the bounces move the burr.
    level.setState(ChallengeLevel::FINISHING);  // the river stands still
    auto* burr = new stoneStacker::StickyBurr();
    burr->placeAt(Vector3D(0.0f, 0.0f, -1000.0f));
    burr->setVelocity(Vector3D(0.0f, 500.0f, 0.0f));
    burr->setState(StreamObject::TOSSED);
    level.stream().addObject(burr);
    float bounceUp = 0.0f;
    for (int i = 0; i < 200 && burr->state() == StreamObject::TOSSED; ++i) {
        const float before = burr->velocity().y;
        level.update(STEP);
        // On the first bounce, the upward speed is half the downward speed reached after one more
        // step of gravity at 2000 per second, with its sign flipped.
        if (burr->bounceCount() == 1 && bounceUp == 0.0f) {
            bounceUp = burr->velocity().y;
            EXPECT_NEAR(bounceUp, -0.5f * (before - 2000.0f * STEP), 1.0f);
        }
    }
    // The second touch ends the bounces: the burr floats at height 32 after exactly two bounces.
    EXPECT_GT(bounceUp, 0.0f);
    EXPECT_EQ(burr->state(), StreamObject::FLOATING);
    EXPECT_EQ(burr->bounceCount(), 2);
    EXPECT_EQ(burr->position().y, 32.0f);
}

TEST_F(StreamTest, ATossedObjectCrossingTheEdgeInTheAirGoesOverAndIsLost) {
    // The dollar starts in the air 5 units before the edge at z = 0 and moves 400 per second
    // downstream. One step carries it over the edge before it lands, so it has no bounce and
    // starts spinning.
    ChallengeLevel& level = readChallenge("( cameraPosition: [ 0 400 300 ] cameraPitch: 45 stream: ( size: [ 4 40 ] ) )");
    auto* dollar = new stoneStacker::PickupSandDollar();
    dollar->placeAt(Vector3D(0.0f, 100.0f, -5.0f));
    dollar->setVelocity(Vector3D(0.0f, 300.0f, 400.0f));
    dollar->setState(StreamObject::TOSSED);
    level.stream().addObject(dollar);
    level.update(STEP);
    ASSERT_EQ(dollar->state(), StreamObject::OVER_EDGE);
    EXPECT_EQ(dollar->bounceCount(), 0);
    EXPECT_NE(dollar->spinRate(), 0.0f);
    // An object over the edge leaves the river within 300 frames and pays nothing.
    for (int i = 0; i < 300 && level.stream().objectCount() > 0; ++i) level.update(STEP);
    EXPECT_EQ(level.stream().objectCount(), 0u);
    EXPECT_EQ(engine->score(), 0u);
}

// Tossed 750 upward far upstream, the dollar settles on the water and pays exactly one point and
// one note.
TEST_F(StreamTest, ASandDollarPaysOneOnceItSettles) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] ) )");
    auto* dollar = new stoneStacker::PickupSandDollar();
    dollar->placeAt(Vector3D(0.0f, 0.0f, -1500.0f));
    dollar->toss(750.0f);
    level.stream().addObject(dollar);
    for (int i = 0; i < 300 && engine->score() == 0; ++i) level.update(STEP);
    EXPECT_EQ(engine->score(), 1u);
    EXPECT_EQ(countNotes("pickupSandDollarAcquired"), 1u);
}

// A log reacts to each ring only once. Testing the first ring twice still reports one hit each
// time but notes a single contact. A second ring gives a second contact, the hit timer is set to
// 1, and the log is never destroyed.
TEST_F(StreamTest, ALogReactsOncePerRing) {
    readChallenge("( stream: ( size: [ 4 40 ] supply: [ ( type: 'log' address: [ 1 5 ] span: 2 ) ] ) )");
    auto* log = static_cast<stoneStacker::Log*>(inRiver(u"log"));
    ASSERT_NE(log, nullptr);
    SmashRing first(0);
    first.setPosition(log->position());
    SmashRing second(0);
    second.setPosition(log->position());
    EXPECT_EQ(first.hitTest(), 1u);
    EXPECT_EQ(first.hitTest(), 1u);
    EXPECT_EQ(countNotes("logContacted"), 1u);
    EXPECT_EQ(log->hitTimer(), 1.0f);
    second.hitTest();
    EXPECT_EQ(countNotes("logContacted"), 2u);
    EXPECT_FALSE(log->isGone());
}

// A canvas that notes, in order, the lights put on and off and the meshes drawn.
class LightNotingCanvas : public video_testing::RecordingCanvas {
public:
    // Notes a light by its direction, with each component cut down to a whole number.
    void applyLight(video::Light& light) override {
        const math::Vector3D& d = light.m_direction;
        notes.push_back("light " + std::to_string(static_cast<int>(d.x)) + " " + std::to_string(static_cast<int>(d.y)) +
                        " " + std::to_string(static_cast<int>(d.z)));
    }
    void unapplyLight(video::Light&) override { notes.push_back("light off"); }
    void renderMesh(mesh::Mesh&) override { notes.push_back("mesh"); }
    std::vector<std::string> notes;
};

// The log's mesh is drawn between applying a light pointing straight down the y axis and taking it
// off again.
TEST_F(StreamTest, ALogsLitMeshIsDrawnUnderALightShiningDownThatGoesOffAfterIt) {
    readChallenge("( stream: ( size: [ 4 40 ] supply: [ ( type: 'log' address: [ 1 5 ] span: 2 ) ] ) )");
    StreamObject* log = inRiver(u"log");
    ASSERT_NE(log, nullptr);
    LightNotingCanvas canvas;
    log->render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.notes, (std::vector<std::string>{"light 0 -1 0", "mesh", "light off"}));
}

// A span of 100000 is reduced to 64, the same as an explicit 64.
TEST_F(StreamTest, ALogSpanAboveALineIsTakenAsALine) {
    ChallengeLevel& level = readChallenge(
        "( stream: ( size: [ 4 40 ] supply: [ ( type: 'log' address: [ 0 1 ] span: 100000 ) "
        "( type: 'log' address: [ 0 2 ] span: 64 ) ] ) )");
    ASSERT_EQ(level.stream().objectCount(), 2u);
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(static_cast<stoneStacker::Log*>(level.stream().object(i))->span(), 64u);
    // Log meshes are kept per span, and 1000000 is reduced to 64 as well, so the two lookups make
    // at most one new mesh.
    const unsigned before = stoneStacker::Log::meshCount();
    stoneStacker::Log::meshForSpan(64);
    stoneStacker::Log::meshForSpan(1000000);
    EXPECT_LE(stoneStacker::Log::meshCount(), before + 1);
}

// A ring smashes the burr, notes it and leaves it floating. When it then touches the crab, it
// leaves the river and sticks to the crab.
TEST_F(StreamTest, ABurrHitByARingFloatsOnAndStillGrabs) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] ) )");
    auto* burr = new stoneStacker::StickyBurr();
    burr->placeAt(Vector3D(0.0f, 0.0f, -600.0f));
    level.stream().addObject(burr);
    SmashRing ring(0);
    ring.setPosition(burr->position());
    EXPECT_EQ(ring.hitTest(), 1u);
    EXPECT_EQ(countNotes("stickyBurrSmashed"), 1u);
    EXPECT_TRUE(burr->isFloating());
    burr->contact(level.smasher());
    EXPECT_TRUE(burr->isGone());
    EXPECT_EQ(level.smasher().stuckBurrCount(), 1u);
}

// Ten hammer stones and one plain stone, all in row 1.
TEST_F(StreamTest, AHammerStoneRaisesThePowerUpToNineAndSendsSparks) {
    const std::string supply = "( type: 'stone' address: [ 1 1 ] hammer: 'true' ) ";
    std::string script = "( stream: ( size: [ 4 40 ] supply: [ ";
    for (int i = 0; i < 10; ++i) script += supply;
    script += "( type: 'stone' address: [ 2 1 ] hammer: 'false' ) ] ) )";
    ChallengeLevel& level = readChallenge(script);
    stoneStacker::Stream& stream = level.stream();
    ASSERT_EQ(stream.objectCount(), 11u);
    StoneSmasher& smasher = level.smasher();
    // The supply enters from its end: the plain stone first.
    EXPECT_FALSE(static_cast<stoneStacker::BlockerStone*>(stream.object(0))->holdsHammer());
    for (unsigned i = 0; i < 10; ++i) {
        auto* stone = static_cast<stoneStacker::BlockerStone*>(stream.object(i + 1));
        ASSERT_TRUE(stone->holdsHammer());
        SmashRing ring(0);
        stone->smash(ring);
        EXPECT_TRUE(stone->isGone());
        // Each hammer adds one power, up to 9, so the tenth stone leaves the power at 9.
        EXPECT_EQ(smasher.power(), std::min(i + 1, 9u));
    }
    // Each hammer sends 10 sparks, so ten stones make 100.
    EXPECT_EQ(smasher.sparks().sparkCount(), 100u);
    // Each smashed stone throws out a sand dollar, joining at the end of the frame.
    EXPECT_EQ(level.pendingCount(), 10u);
    level.update(STEP);
    EXPECT_EQ(level.pendingCount(), 0u);
}

// The chest starts at row 12, beyond the 10-row river, and flows in. The loop stops when the level
// leaves PLAYING, or after 1000 frames.
TEST_F(StreamTest, TheChestStopsTheRiverAndCompletesTheLevelThreeSecondsLater) {
    ChallengeLevel& level =
        readChallenge("( stream: ( size: [ 4 10 ] supply: [ ( type: 'chest' address: [ 1 12 ] ) ] ) )");
    unsigned count = 0;
    while (level.state() == ChallengeLevel::PLAYING && count < 1000) {
        level.update(STEP);
        ++count;
    }
    ASSERT_EQ(level.state(), ChallengeLevel::FINISHING);
    const StreamObject* chest = inRiver(u"chest");
    ASSERT_NE(chest, nullptr);
    // The chest stops the river while still within 512 of the near end. It cracks once and sets
    // the crab finishing.
    EXPECT_GT(chest->position().z, -512.0f);
    EXPECT_EQ(countNotes("chestCracking"), 1u);
    EXPECT_EQ(level.smasher().state(), StoneSmasher::FINISHING);
    const float z = chest->position().z;
    unsigned finishing = 0;
    while (!level.isComplete() && finishing < 200) {
        level.update(STEP);
        ++finishing;
    }
    EXPECT_TRUE(level.isComplete());
    // The level completes about 3 s after the chest stops, within two frames either way. The chest
    // does not move in that time, and the crab ends COMPLETE.
    EXPECT_NEAR(static_cast<float>(finishing) * STEP, 3.0f, 2.0f * STEP);
    EXPECT_EQ(chest->position().z, z);
    EXPECT_EQ(level.smasher().state(), StoneSmasher::COMPLETE);
}

// ---- the smasher and its rings ------------------------------------------------------------------------------

TEST_F(StreamTest, TheHammersSparksFlyAsBlueTrails) {
    // A single hammer stone sends 10 sparks. After four frames every drawn vertex must be blue:
    // red 0, green 127 or 128 depending on rounding, blue 255.
    ChallengeLevel& level = readChallenge(
        "( stream: ( size: [ 4 40 ] supply: [ ( type: 'stone' address: [ 1 1 ] hammer: 'true' ) ] ) )");
    auto* stone = static_cast<stoneStacker::BlockerStone*>(inRiver(u"stone"));
    ASSERT_NE(stone, nullptr);
    SmashRing ring(0);
    stone->smash(ring);
    video::SparkSystem& sparks = level.smasher().sparks();
    ASSERT_EQ(sparks.sparkCount(), 10u);
    for (int i = 0; i < 4; ++i) sparks.update(STEP);
    video_testing::RecordingCanvas canvas;
    sparks.render3D(canvas, Symbol::empty());
    unsigned blue = 0, other = 0;
    for (const video_testing::RecordedBatch& batch : canvas.batches)
        for (const video_testing::RecordedVertex& vertex : batch.vertices)
            ++(vertex.red() == 0 && (vertex.green() == 127 || vertex.green() == 128) && vertex.blue() == 255 ? blue
                                                                                                           : other);
    EXPECT_GT(blue, 0u);
    EXPECT_EQ(other, 0u);
}

// Three burrs slow the crab to 0.8^3 = 0.512 of its speed of 750 per second. The current is turned
// off so that only the aim moves it. Moving far to the side, the step counted across both x and z
// should be about 0.512 * 750 * STEP.
TEST_F(StreamTest, ThreeBurrsSlowTheCrabAndASwingShakesSomeOff) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 10 40 ] ) )");
    StoneSmasher& smasher = level.smasher();
    smasher.setPosition(Vector3D(0.0f, 0.0f, -1000.0f));
    for (int i = 0; i < 3; ++i) {
        stoneStacker::StickyBurr burr;
        burr.setPosition(Vector3D(0.0f, 0.0f, -1000.0f));
        smasher.attachBurr(burr);
    }
    ASSERT_EQ(smasher.stuckBurrCount(), 3u);
    // A target far to the side: the step across is the crab's speed times 0.8^3.
    stoneStacker::options().smasherCurrent = 0.0f;
    const float x = smasher.position().x;
    level.setAimPoint(Vector3D(1000.0f, 0.0f, -1128.0f));
    smasher.update(STEP);
    const float moved = std::fabs(smasher.position().x - x) + std::fabs(smasher.position().z + 1000.0f);
    EXPECT_NEAR(moved / (750.0f * STEP), 0.512f, 0.1f);
    // A swing that hits nothing ends MISSED and shakes off at least one burr. Each burr shaken off
    // notes stickyBurrSmashed once.
    smasher.startSwing();
    for (int i = 0; i < 20 && smasher.state() == StoneSmasher::SWINGING; ++i) smasher.update(STEP);
    EXPECT_EQ(smasher.state(), StoneSmasher::MISSED);
    EXPECT_LE(smasher.stuckBurrCount(), 2u);
    EXPECT_EQ(countNotes("stickyBurrSmashed"), 3u - smasher.stuckBurrCount());
}

TEST_F(StreamTest, ASwingThatHitsNothingStillLeavesARing) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] ) )");
    StoneSmasher& smasher = level.smasher();
    smasher.setPosition(Vector3D(0.0f, 0.0f, -600.0f));
    smasher.startSwing();
    // Capped at 20 frames: the swing and hit skeletons take 0.2 s each.
    for (int i = 0; i < 20 && smasher.state() == StoneSmasher::SWINGING; ++i) level.update(STEP);
    EXPECT_EQ(smasher.state(), StoneSmasher::MISSED);
    // Even a missed swing plays the hit skeleton, leaves one ring and notes the strike on the
    // water.
    EXPECT_EQ(smasher.skeletonName(), Symbol(u"crabSmashHit"));
    EXPECT_EQ(level.smashRingCount(), 1u);
    EXPECT_EQ(countNotes("smasherHitStream"), 1u);
    // The ring fades and goes; the crab is idle again.
    frames(20);
    EXPECT_EQ(level.smashRingCount(), 0u);
    EXPECT_TRUE(smasher.isIdle());
}

TEST_F(StreamTest, ASwingHittingAStoneShowsTheHit) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] supply: [ ( type: 'stone' address: [ 1 10 ] ) ] ) )");
    // Briefly finishing and then playing again leaves the stone at its starting place while the
    // crab is placed.
    level.setState(ChallengeLevel::FINISHING);
    StreamObject* stone = inRiver(u"stone");
    ASSERT_NE(stone, nullptr);
    level.setState(ChallengeLevel::PLAYING);
    StoneSmasher& smasher = level.smasher();
    stoneStacker::options().smasherCurrent = 0.0f;
    // The crab stands 74 downstream of the stone and 32 lower, aiming 128 upstream, with the
    // current off. Its swing lands on the stone and ends HIT.
    smasher.setPosition(stone->position() + Vector3D(0.0f, -32.0f, 64.0f + 10.0f));
    level.setAimPoint(smasher.position() - Vector3D(0.0f, 0.0f, 128.0f));
    smasher.startSwing();
    for (int i = 0; i < 20 && smasher.state() == StoneSmasher::SWINGING; ++i) smasher.update(STEP);
    EXPECT_EQ(smasher.state(), StoneSmasher::HIT);
    EXPECT_TRUE(stone->isGone());
    EXPECT_EQ(countNotes("stoneSmashed"), 1u);
}

// Every ring starts at radius 16 and grows for about 0.1 s. It reaches 32 at power 0 and 64 at
// power 9, and power 20 is held to the power-9 size. It then fades and is finished after 0.21 s
// more.
TEST_F(StreamTest, RingsGrowWithThePower) {
    const struct {
        std::uint32_t power;
        float radius;
    } cases[] = {{0, 32.0f}, {9, 64.0f}, {20, 64.0f}};
    for (const auto& c : cases) {
        SmashRing ring(c.power);
        EXPECT_EQ(ring.radius(), 16.0f) << c.power;
        ring.update(0.05f);
        EXPECT_GT(ring.radius(), 16.0f);
        EXPECT_LT(ring.radius(), c.radius);
        ring.update(0.06f);
        EXPECT_EQ(ring.state(), SmashRing::FADING);
        EXPECT_EQ(ring.radius(), c.radius) << c.power;
        ring.update(0.21f);
        EXPECT_TRUE(ring.isFinished());
    }
    // Ring ids count up by one for each ring made.
    SmashRing a(0);
    SmashRing b(0);
    EXPECT_EQ(b.id(), a.id() + 1);
}

// The river is 40 rows, so 2560 long. Aiming at the far end, the crab makes no upstream step once
// it is past a quarter of the length. Its step shrinks as it nears that quarter, so from a fifth
// it moves less than from a twentieth.
TEST_F(StreamTest, TheCrabGoesNoFurtherUpstreamThanAQuarter) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] ) )");
    StoneSmasher& smasher = level.smasher();
    stoneStacker::options().smasherCurrent = 0.0f;
    const float length = level.stream().length();
    level.setAimPoint(Vector3D(0.0f, 0.0f, -length));
    smasher.setPosition(Vector3D(0.0f, 0.0f, -0.26f * length));
    // Aiming at the far end: no step upstream from beyond a quarter.
    smasher.update(STEP);
    EXPECT_GE(smasher.position().z, -0.26f * length - 0.001f);
    // From a fifth, slowed; from a twentieth, the full step.
    smasher.setPosition(Vector3D(0.0f, 0.0f, -0.2f * length));
    smasher.update(STEP);
    const float slowed = -0.2f * length - smasher.position().z;
    smasher.setPosition(Vector3D(0.0f, 0.0f, -0.05f * length));
    smasher.update(STEP);
    const float full = -0.05f * length - smasher.position().z;
    EXPECT_GT(slowed, 0.0f);
    EXPECT_LT(slowed, full);
}

// At power 2, after each half-second update, the first two spark arrivals leave the glow time at
// 0. The third arrival leaves the glow count at 2 with the glow time above 0.
TEST_F(StreamTest, SparksBeyondThePowerRestartNothing) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] ) )");
    StoneSmasher& smasher = level.smasher();
    smasher.setPower(2);
    video::SparkSystem system;
    video::Spark spark(&system);
    for (int i = 0; i < 2; ++i) {
        smasher.update(0.5f);
        smasher.sparkArrived(spark);
        EXPECT_EQ(smasher.glowTime(), 0.0f);
    }
    smasher.update(0.5f);
    smasher.sparkArrived(spark);
    EXPECT_EQ(smasher.glowCount(), 2u);
    EXPECT_GT(smasher.glowTime(), 0.0f);
}

// ---- the level --------------------------------------------------------------------------------------------------

TEST_F(StreamTest, AClickWhileSwingingIsConsumedAndStartsNothing) {
    // A click in play starts a swing and is consumed. A click during the swing is consumed too,
    // but it does not restart the animation. While finishing, clicks are not consumed.
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 40 ] ) )");
    framework::Event click(framework::Event::MOUSE_BUTTON_DOWN, math::Point(400, 300), framework::MOUSE_BUTTON_LEFT);
    click.setButton(framework::MOUSE_BUTTON_LEFT);
    EXPECT_TRUE(level.handleEvent(click));
    EXPECT_EQ(level.smasher().state(), StoneSmasher::SWINGING);
    level.smasher().update(0.1f);
    const float swingTime = level.smasher().animationTime();
    EXPECT_TRUE(level.handleEvent(click));
    EXPECT_EQ(level.smasher().animationTime(), swingTime);
    level.setState(ChallengeLevel::FINISHING);
    EXPECT_FALSE(level.handleEvent(click));
}

TEST_F(StreamTest, MotionAimsOnTheRiverAndMissingItKeepsTheAim) {
    // Mouse motion is not consumed, but a ray that meets the water sets the aim between the
    // river's far end and its near edge.
    ChallengeLevel& level = readChallenge("( cameraPosition: [ 0 600 200 ] cameraPitch: 60 stream: ( size: [ 8 20 ] ) )");
    framework::Event below(framework::Event::MOUSE_MOTION, math::Point(400, 300), 0);
    EXPECT_FALSE(level.handleEvent(below));
    const Vector3D aim = level.aimPoint();
    EXPECT_NE(aim, Vector3D());
    EXPECT_LE(aim.z, 0.0f);
    EXPECT_GE(aim.z, -level.stream().length());
    // Looking up, no ray meets the water: the aim stays.
    level.read(dictionary("( cameraPitch: -60 )"));
    framework::Event sky(framework::Event::MOUSE_MOTION, math::Point(400, 300), 0);
    level.handleEvent(sky);
    EXPECT_EQ(level.aimPoint(), aim);
}

// Sixty barrels per case. With no weights, the contents are kinds 0, 1 and 2, each more than 8
// times. With only stickyBurrs weighted, every barrel holds kind 2, and with only gold, kind 3.
TEST_F(StreamTest, BarrelsDrawTheirContentsFromTheTable) {
    const struct {
        const char* weights;
        std::vector<int> seen;
    } cases[] = {{"", {0, 1, 2}}, {"barrelContentsWeights: ( stickyBurrs: 1 ) ", {2}},
                 {"barrelContentsWeights: ( gold: 1 ) ", {3}}};
    for (const auto& c : cases) {
        std::string script = std::string("( ") + c.weights + "stream: ( size: [ 4 40 ] supply: [ ";
        for (int i = 0; i < 60; ++i) script += "( type: 'barrel' address: [ 0 1 ] ) ";
        script += "] ) )";
        ChallengeLevel& level = readChallenge(script);
        std::vector<int> counts(4, 0);
        for (unsigned i = 0; i < level.stream().objectCount(); ++i)
            ++counts[static_cast<stoneStacker::Barrel*>(level.stream().object(i))->contents()];
        for (int kind = 0; kind < 4; ++kind) {
            const bool expected = std::find(c.seen.begin(), c.seen.end(), kind) != c.seen.end();
            EXPECT_EQ(counts[kind] > 0, expected) << c.weights << kind;
            if (expected && c.seen.size() == 3) { EXPECT_GT(counts[kind], 8) << kind; }
        }
    }
}

TEST_F(StreamTest, ABrokenBarrelsContentsJoinAfterTheRingsWereTested) {
    // A power-9 ring over the barrel smashes it in the level's own update. The contents join the
    // river within that same update, so nothing is left pending.
    ChallengeLevel& level = readChallenge(
        "( barrelContentsWeights: ( sandDollars: 1 ) stream: ( size: [ 4 40 ] supply: [ ( type: 'barrel' address: [ 1 10 ] ) ] ) )");
    StreamObject* barrel = inRiver(u"barrel");
    ASSERT_NE(barrel, nullptr);
    auto* ring = new SmashRing(9);
    ring->setPosition(barrel->position());
    level.addSmashRing(ring);
    level.update(STEP);
    EXPECT_EQ(countNotes("barrelSmashed"), 1u);
    EXPECT_EQ(level.pendingCount(), 0u);
    unsigned dollars = 0;
    for (unsigned i = 0; i < level.stream().objectCount(); ++i)
        if (level.stream().object(i)->typeName() == Symbol(u"sandDollar")) {
            ++dollars;
            EXPECT_EQ(level.stream().object(i)->state(), StreamObject::TOSSED);
        }
    // The barrel's sand-dollar contents are four dollars, all thrown into the air.
    EXPECT_EQ(dollars, 4u);
}

TEST_F(StreamTest, GoingOverTheFallsFailsUnlessTheLevelIsFinishing) {
    // The crab is placed 100 beyond the edge and flailing, so it falls until GONE, within 300
    // frames. One more update then fails the level, but not when it is finishing.
    for (bool finishing : {false, true}) {
        ChallengeLevel& level = readChallenge("( cameraPosition: [ 0 400 300 ] cameraPitch: 45 stream: ( size: [ 4 10 ] ) )");
        if (finishing) level.setState(ChallengeLevel::FINISHING);
        level.smasher().setPosition(Vector3D(0.0f, 0.0f, 100.0f));
        level.smasher().setState(StoneSmasher::FLAILING);
        for (int i = 0; i < 300 && level.smasher().state() != StoneSmasher::GONE; ++i) level.update(STEP);
        EXPECT_EQ(level.smasher().state(), StoneSmasher::GONE) << finishing;
        level.update(STEP);
        EXPECT_EQ(level.isFailed(), !finishing) << finishing;
    }
}

// A challenge stage gets only a challenge level, and an empty stage name gets only a stacking
// level.
TEST_F(StreamTest, TheEngineMakesTheChallengeLevelOnAChallengeStage) {
    engine->createLevel(Symbol(u"challenge"));
    EXPECT_NE(engine->challengeLevel(), nullptr);
    EXPECT_EQ(engine->stackingLevel(), nullptr);
    engine->createLevel(Symbol::empty());
    EXPECT_EQ(engine->challengeLevel(), nullptr);
    EXPECT_NE(engine->stackingLevel(), nullptr);
}

}  // namespace
}  // namespace stonestacker_testing

namespace stonestacker_testing {
namespace {

// The water mesh is built once. It has 36 vertices in 9 parts: four flat quads (vertices 0 to 15),
// the curl over the edge (16 to 31) and the fall (32 to 35). The river is 10 rows, so 640 long.
TEST_F(StreamTest, TheWaterCurlsOverTheEdgeAndHangsDownTheFalls) {
    ChallengeLevel& level = readChallenge("( stream: ( size: [ 4 10 ] ) )");
    mesh::MeshDefinition* water = level.stream().waterMeshDefinition();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(level.stream().waterMesh(), level.stream().waterMesh()) << "built once";
    ASSERT_EQ(water->vertexCount(), 36u);
    EXPECT_EQ(water->partCount(), 9u);
    const float length = 640.0f;
    // The flat quads: height 15, x from -160 to 160, z from -640 to 0 in quarters.
    for (std::uint32_t k = 0; k < 4; ++k) {
        // Each flat quad covers a quarter of the length and one texture unit, so 160 units of
        // length map to 1 unit of texture.
        EXPECT_EQ(water->position(4 * k), Vector3D(-160.0f, 15.0f, -length + k * length / 4.0f)) << k;
        EXPECT_EQ(water->position(4 * k + 3), Vector3D(160.0f, 15.0f, -length + (k + 1) * length / 4.0f)) << k;
        EXPECT_EQ(water->texCoord(4 * k + 3), Vector2D(1.0f, 1.0f));
    }
    // The curl: every point 15 from the axis through (0, 0, 0), ending at (0, 0, 15).
    for (std::uint32_t i = 16; i < 32; ++i) {
        const Vector3D p = water->position(i);
        EXPECT_NEAR(std::sqrt(p.y * p.y + p.z * p.z), 15.0f, 0.001f) << i;
    }
    // The curl ends 15 past the edge at height 0. At one texture unit per 160, that 15 adds 15 /
    // 160 = 4 * 15 / 640.
    EXPECT_EQ(water->position(30), Vector3D(-160.0f, 0.0f, 15.0f));
    EXPECT_NEAR(water->texCoord(30).y, 4.0f * 15.0f / length, 1e-5f);
    // The fall: 1000 down, one texture length.
    EXPECT_EQ(water->position(34), Vector3D(-160.0f, -1000.0f, 15.0f));
    EXPECT_NEAR(water->texCoord(34).y - water->texCoord(32).y, 1.0f, 1e-5f);
    // The picture scrolls with time, also during the intro.
    engine->setState(minigame::MinigameEngine::STATE_INTRO);
    const float v = water->texCoord(0).y;
    level.update(0.5f);
    EXPECT_NEAR(water->texCoord(0).y, v - 0.25f, 1e-5f);
}

// The log of span 64 has its mesh from an earlier test, made while another
// database was current: it takes this one's pictures.
TEST_F(StreamTest, EverythingOfTheChallengeIsDrawn) {
    // Registers the pictures, textures and skeletons that everything in the challenge draws with,
    // so each one can be found by name.
    for (const char16_t* name : {u"stoneBlock", u"dot", u"ringThick", u"sandDollar", u"rectangleSoft"})
        addPicture(name, 64, 64);
    addTexture(u"logMossy", 16);
    addTexture(u"logEnd", 16);
    for (const char16_t* name : {u"barrelInStream", u"barrelWithSpider", u"blackPearl", u"streamChest",
                                 u"spiderRedStanding", u"spiderRedSkittering", u"spiderRedGrab", u"hammerGlow",
                                 u"waterfallFloraLeft", u"waterfallFloraRight"})
        addPictureSkeleton(name, 64, 64);
    ChallengeLevel& level = readChallenge(
        "( cameraPosition: [ 0 400 300 ] cameraPitch: 45 stream: ( size: [ 4 10 ] supply: [ "
        "( type: 'chest' address: [ 1 14 ] ) ( type: 'log' address: [ 0 3 ] span: 64 ) "
        "( type: 'barrel' address: [ 2 2 ] ) ( type: 'stone' address: [ 1 1 ] hammer: 'true' ) ] ) )");
    // Power, a stuck burr and a ring are added so that the crab's extras and the ring are drawn
    // along with the river's objects.
    level.smasher().setPower(3);
    stoneStacker::StickyBurr burr;
    burr.setPosition(level.smasher().position());
    level.smasher().attachBurr(burr);
    auto* ring = new SmashRing(3);
    ring->setPosition(Vector3D(0.0f, 0.0f, -300.0f));
    level.addSmashRing(ring);
    level.update(STEP);
    canvas.batches.clear();
    level.render(canvas);
    std::vector<std::string> names;
    for (const auto& batch : canvas.drawnBatches())
        names.push_back(batch.texture ? batch.texture->name().toNonNullString().toUtf8() : "");
    // The hammer stone, the dots and the thick ring must each show up among the drawn textures.
    for (const char* expected : {"stoneBlock", "dot", "ringThick"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    // The span-64 log mesh has its side and its ends textured from this test's pictures.
    mesh::MeshDefinition* log = stoneStacker::Log::meshForSpan(64)->definition();
    ASSERT_EQ(log->partCount(), 2u);
    EXPECT_EQ(log->part(0)->texture(), texture(u"logMossy"));
    EXPECT_EQ(log->part(1)->texture(), texture(u"logEnd"));
}

}  // namespace
}  // namespace stonestacker_testing
