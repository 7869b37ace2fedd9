/*
 * Checks the challenge objects one by one inside a level: a puffer inflating, popping, scattering
 * sand dollars, flying on over land and then sinking; a puffer making for a castle; the crab's
 * speed and bounds; the bubble's least speed; sand dollars leaving or being collected; and the
 * order in which the level draws its passes. The helpers inflate a puffer by repeated bubble
 * contacts and then update the level until it pops, checking its radius grows a fixed amount each
 * update. The drawing test writes two skeletons into the test data and records every quad drawn on
 * a canvas.
 */
#include <cmath>
#include <string>

#include "PufferPopper/source/ChallengeBubble.h"
#include "PufferPopper/source/ChallengeCastle.h"
#include "PufferPopper/source/ChallengeCrab.h"
#include "PufferPopper/source/ChallengePuffer.h"
#include "PufferPopper/source/ChallengeSandDollar.h"
#include "PufferPopperTesting.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonAssets.h"
#include "animation/SkeletonManager.h"
#include "scene/ComponentServices.h"
#include "texture/Texture.h"
#include "video/VertexBatch.h"
#include "video/VideoTesting.h"

namespace pufferpopper_testing {
namespace {

using pufferPopper::ChallengeLevel;
using pufferPopper::challenge::Bubble;
using pufferPopper::challenge::Puffer;
using pufferPopper::challenge::SandDollar;

// Builds puffers in a level from scripts and brings them to the point of popping.
class ChallengeObjectTest : public PufferPopperTest {
protected:
    Puffer& addPuffer(ChallengeLevel& level, const math::Vector3D& at) {
        auto* puffer = new Puffer();
        puffer->setWorldPosition(at);
        level.addPuffer(puffer);
        return *puffer;
    }
    // Thirty bubbles' contacts.
    static void inflateFully(Puffer& puffer) {
        // The bubble sits 10 units to the puffer's +x and heads -x. Each contact adds 2 to the
        // base radius, so 30 contacts take 40 to 100. Clearing the velocity afterwards keeps the
        // puffer where it was placed.
        const Bubble bubble(puffer.worldPosition() + math::Vector3D(10, 0, 0), math::Vector3D(-1, 0, 0), 300.0f);
        for (int i = 0; i < 30; ++i) puffer.onContactBubble(bubble);
        puffer.setVelocity(math::Vector3D());
    }
    // Updates until the puffer pops; the updates it took (0 when it never did).
    static int updateUntilPopped(ChallengeLevel& level, Puffer& puffer) {
        // The radius grows 50 a second towards the base radius. From 40 that is 60 units, and the
        // 37th update is the first to reach them. The puffer pops in the update in which its
        // radius reaches 100.
        for (int frame = 1; frame <= 100; ++frame) {
            const float before = puffer.radius();
            level.update(STEP);
            if (puffer.state() == Puffer::POPPING) {
                EXPECT_LT(before, 100.0f);
                EXPECT_GE(puffer.radius(), 100.0f);
                return frame;
            }
            EXPECT_NEAR(puffer.radius() - before, 50.0f * STEP, 1e-3f);
        }
        return 0;
    }
};

TEST_F(ChallengeObjectTest, ThirtyContactsPopAPufferOnceAndScatterTenSandDollars) {
    struct Case {
        const char16_t* level;
        math::Vector3D at;
        bool nearLand;
    };
    // The first outline is a small triangle far in a corner, so the puffer at (200, 0, 100) is
    // away from land and swims.
    const Case cases[] = {
        {u"( cameraPosition: [ 0 1000 0 ] landLineMask: ( points: [ [ -300 0 -300 ] [ -250 0 -300 ] [ -250 0 -250 ] ] ) )",
         math::Vector3D(200, 0, 100), false},
        // No outline: land everywhere, so the puffer hops.
        {u"( cameraPosition: [ 0 1000 0 ] )", math::Vector3D(200, 0, 100), true},
        // Land 49.9 away: out of reach (half the radius) until the update
        // that pops the puffer; it must not hop and pop again. (The crab
        // keeps to the land, far from the puffer.)
        {u"( cameraPosition: [ 0 1000 0 ] landLineMask: ( points: [ [ -600 0 349.9 ] [ 600 0 349.9 ] [ 600 0 700 ] "
         u"[ -600 0 700 ] ] ) )",
         math::Vector3D(500, 0, 300), false},
    };
    for (const Case& c : cases) {
        scriptNotes().clear();
        ChallengeLevel& level = readChallenge(c.level);
        Puffer& puffer = addPuffer(level, c.at);
        level.update(STEP);
        EXPECT_EQ(puffer.state(), c.nearLand ? Puffer::HOPPING : Puffer::SWIMMING);
        EXPECT_FLOAT_EQ(puffer.radius(), 40.0f);
        inflateFully(puffer);
        EXPECT_FLOAT_EQ(puffer.baseRadius(), 100.0f);
        EXPECT_EQ(updateUntilPopped(level, puffer), 37) << String(c.level).toUtf8();   // 60 units at 50 a second
        EXPECT_EQ(noteCount("challengePufferPopped"), 1u);
        ASSERT_EQ(level.sandDollarCount(), 10u);
        for (unsigned i = 0; i < 10; ++i) {
            const math::Vector3D offset = level.sandDollarAt(i)->position() - puffer.worldPosition();
            // The ten sand dollars lie on a circle of radius 80 about the puffer, on the ground.
            EXPECT_NEAR(std::hypot(offset.x, offset.z), 80.0f, 1e-3f);
            EXPECT_EQ(offset.y, 0.0f);
        }
        // About two more seconds of updates must bring no second pop, on land or off it.
        for (int i = 0; i < 60; ++i) level.update(STEP);
        EXPECT_EQ(noteCount("challengePufferPopped"), 1u) << String(c.level).toUtf8();
    }
}

TEST_F(ChallengeObjectTest, APufferPoppedOverLandFliesOnDeflatedUntilItLeavesTheLandThenSinks) {
    // The land ends well inside the play area.
    ChallengeLevel& level = readChallenge(
        u"( cameraPosition: [ 0 1000 0 ] worldExtents: [ 1000 0 1000 ] landLineMask: ( points: [ [ -600 0 -600 ] "
        u"[ 600 0 -600 ] [ 600 0 600 ] [ -600 0 600 ] ] ) )");
    Puffer& puffer = addPuffer(level, math::Vector3D(0, 0, 300));
    inflateFully(puffer);
    ASSERT_GT(updateUntilPopped(level, puffer), 0);
    unsigned overLandAfterDeflating = 0;
    int frames = 0;
    while (puffer.state() == Puffer::POPPING && frames++ < 600) {
        level.update(STEP);
        // Deflated, and still over the land when its next update began.
        if (puffer.state() == Puffer::POPPING && puffer.stateTime() >= 0.5f + STEP) {
            EXPECT_FLOAT_EQ(puffer.radius(), 40.0f);
            ++overLandAfterDeflating;
        }
    }
    ASSERT_EQ(puffer.state(), Puffer::SINKING);
    EXPECT_GT(overLandAfterDeflating, 0u);
    // It sinks only once it is more than its radius of 40 from the land's outline.
    EXPECT_FALSE(level.landLineMask().isNear(puffer.worldPosition(), 40.0f));
    EXPECT_EQ(noteCount("challengePufferSinking"), 1u);
    // The sinking behaviour lasts 1 s; then the puffer goes.
    for (int i = 0; i < 40; ++i) level.update(STEP);
    EXPECT_EQ(level.pufferCount(), 0u);
}

// Without a land outline there is land everywhere: a popped puffer sinks once
// it has flown out of the play area, and the level can still be won.
TEST_F(ChallengeObjectTest, WithoutALandOutlineAPoppedPufferSinksOutOfThePlayAreaAndTheLevelIsWon) {
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] worldExtents: [ 300 0 200 ] puffers: 1 )");
    level.update(STEP);
    ASSERT_EQ(level.pufferCount(), 1u);
    Puffer& puffer = *level.pufferAt(0);
    // Moved to the edge at x 150 so that its flight takes it out of the 300 by 200 area.
    puffer.setWorldPosition(math::Vector3D(150, 0, 0));
    inflateFully(puffer);
    ASSERT_GT(updateUntilPopped(level, puffer), 0);
    int frames = 0;
    while (puffer.state() == Puffer::POPPING && frames++ < 300) level.update(STEP);
    ASSERT_EQ(puffer.state(), Puffer::SINKING) << "still deflating after " << frames << " frames";
    const math::Vector3D sankAt = puffer.worldPosition();
    EXPECT_TRUE(std::fabs(sankAt.x) > 300.0f || std::fabs(sankAt.z) > 200.0f) << sankAt.x << ", " << sankAt.z;
    EXPECT_EQ(noteCount("challengePufferSinking"), 1u);
    // The level is won only in the update after the last puffer has gone.
    for (int i = 0; i < 40 && level.pufferCount() > 0; ++i) level.update(STEP);
    EXPECT_EQ(level.pufferCount(), 0u);
    level.update(STEP);
    EXPECT_EQ(level.state(), ChallengeLevel::WON);
}

TEST_F(ChallengeObjectTest, APufferMakesForTheNearestCastleTheEarlierOnEqualDistances) {
    ChallengeLevel& level = readChallenge(
        u"( cameraPosition: [ 0 1000 0 ] landLineMask: ( points: [ [ -900 0 -900 ] [ -850 0 -900 ] [ -850 0 -850 ] ] ) "
        u"castles: [ ( position: [ 300 0 0 ] ) ( position: [ -100 0 0 ] ) ( position: [ 100 0 0 ] ) ] )");
    // The castle at 300 is about 360.6 away. The ones at -100 and 100 are both about 223.6 away,
    // and the tie goes to the earlier one, index 1. The land triangle far in a corner keeps the
    // puffer swimming.
    Puffer& puffer = addPuffer(level, math::Vector3D(0, 0, 200));
    level.update(STEP);
    EXPECT_EQ(puffer.target(), level.castleAt(1));
    // Heading for it: left and down the screen from straight ahead.
    EXPECT_LT(puffer.velocity().x, 0.0f);
    EXPECT_LT(puffer.velocity().z, 0.0f);
    // Reaching it smashes it; the level then loses.
    for (int i = 0; i < 400 && level.castleAt(1)->isIntact(); ++i) level.update(STEP);
    EXPECT_FALSE(level.castleAt(1)->isIntact());
    EXPECT_EQ(puffer.state(), Puffer::SMASHING);
    EXPECT_EQ(noteCount("challengePufferSmashedCastle"), 1u);
    EXPECT_EQ(level.state(), ChallengeLevel::LOSING);
}

TEST_F(ChallengeObjectTest, TheCrabCoastsNearItsTargetKeepsToItsTopSpeedAndStaysInThePlayArea) {
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] worldExtents: [ 300 0 200 ] )");
    pufferPopper::challenge::Crab& crab = level.crab();
    // The target lies far beyond the edge at 300, so the crab speeds up, stays under 300 a second,
    // and stops flat at the edge with no x velocity left.
    crab.setTarget(math::Vector3D(1000, 0, 0));
    float fastest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        level.update(STEP);
        fastest = std::max(fastest, crab.velocity().length());
        EXPECT_LE(crab.worldPosition().x, 300.0f);
    }
    EXPECT_LE(fastest, 300.0f);
    EXPECT_GT(fastest, 250.0f);
    EXPECT_FLOAT_EQ(crab.worldPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(crab.velocity().x, 0.0f);

    // Within 100 units of the target it only coasts.
    crab.setWorldPosition(math::Vector3D(0, 0, 0));
    crab.setVelocity(math::Vector3D(0, 0, 50));
    // The target is about 84.9 away, within 100. The crab only loses speed: 50 becomes 45, with no
    // pull towards x. The position then moves by the new speed times STEP.
    crab.setTarget(math::Vector3D(60, 0, 60));
    level.update(STEP);
    EXPECT_NEAR(crab.velocity().z, 45.0f, 1e-3f);
    EXPECT_NEAR(crab.velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(crab.worldPosition().z, 45.0f * STEP, 1e-3f);
    // A target on the crab launches nothing.
    crab.setTarget(crab.worldPosition());
    // With the target on the crab there is no direction to launch in.
    crab.launchBubble();
    EXPECT_EQ(level.bubbleCount(), 0u);
}

TEST_F(ChallengeObjectTest, AFlyingBubbleNeverFallsBelowTheLeastSpeed) {
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] )");
    struct Case {
        float drag;
        float launched;
        float after;
    };
    // The speed is multiplied by the drag each update but kept at 300 or more: 600 × 1 = 600, 600
    // × 0.5 = 300, and 200 × 0.9 = 180 is raised to 300. The drag is a global option, set before
    // each case's bubble is made.
    for (const Case& c : {Case{1.0f, 600.0f, 600.0f}, Case{0.5f, 600.0f, 300.0f}, Case{0.9f, 200.0f, 300.0f}}) {
        pufferPopper::options().challengeBubbleDrag = c.drag;
        Bubble bubble(math::Vector3D(0, 0, 0), math::Vector3D(0, 0, -1), c.launched);
        bubble.update(STEP);
        EXPECT_FLOAT_EQ(bubble.speed(), c.after) << c.drag;
        EXPECT_NEAR(bubble.position().z, -c.after * STEP, 1e-3f) << c.drag;
        EXPECT_TRUE(bubble.isFlying());
    }
    // Off the screen it is done.
    Bubble away(math::Vector3D(5000, 0, 0), math::Vector3D(1, 0, 0), 300.0f);
    away.update(STEP);
    EXPECT_TRUE(away.isDone());
    (void)level;
}

TEST_F(ChallengeObjectTest, ASandDollarOffTheScreenGoesWithoutAScriptOneOnItIsCollectedOnce) {
    ChallengeLevel& level = readChallenge(u"( cameraPosition: [ 0 1000 0 ] )");
    auto* away = new SandDollar();
    away->setPosition(math::Vector3D(5000, 0, 0));
    level.addSandDollar(away);
    auto* underCrab = new SandDollar();
    underCrab->setPosition(math::Vector3D(10, 0, 0));
    level.addSandDollar(underCrab);
    auto* aside = new SandDollar();
    aside->setPosition(math::Vector3D(200, 0, 100));
    level.addSandDollar(aside);
    // In one update the far sand dollar goes with no note, the one under the crab is collected
    // with one note, and the one aside stays, having turned by one STEP.
    level.update(STEP);
    EXPECT_EQ(level.sandDollarCount(), 1u);
    EXPECT_EQ(noteCount("challengeSandDollarAcquired"), 1u);
    SandDollar* left = level.sandDollarAt(0);
    EXPECT_FLOAT_EQ(left->turn(), STEP);
    // Trapping and then collecting makes it gone and gives a second note.
    left->onTrapped();
    left->onCollected();
    EXPECT_TRUE(left->isGone());
    EXPECT_EQ(noteCount("challengeSandDollarAcquired"), 2u);
}

// A canvas that keeps, quad by quad in the order drawn, the texture and the
// centre of each picture.
class PictureCanvas : public video_testing::RecordingCanvas {
public:
    struct Picture {
        std::string texture;
        math::Vector3D centre;
    };
    void renderVertexBatch(video::VertexBatch& batch) override {
        Texture* texture = batch.settings().m_texture;
        const std::string name = texture ? texture->name().toString().toUtf8() : "";
        const auto& vertices = batch.vertices();
        // Vertices come four to a quad. The centre is the mean of the four, and leftover vertices
        // short of a quad are skipped. An untextured batch records an empty name.
        for (unsigned i = 0; i + 3 < vertices.size(); i += 4) {
            math::Vector3D centre;
            for (unsigned k = i; k < i + 4; ++k)
                centre += math::scaled(math::Vector3D(vertices.getRef(k)->x, vertices.getRef(k)->y, vertices.getRef(k)->z), 0.25f);
            pictures.push_back({name, centre});
        }
        RecordingCanvas::renderVertexBatch(batch);
    }
    std::vector<int> indexesOf(const std::string& texture) const {
        std::vector<int> found;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].texture == texture) found.push_back(static_cast<int>(i));
        return found;
    }
    std::vector<Picture> pictures;
};

// The shadows first (dark spots under every castle, sand dollar, puffer and
// the crab), then the puffers' bodies, each drawn where its skeleton's node
// "puffer" stands, then the bubbles above them.
TEST_F(ChallengeObjectTest, TheLevelDrawsEveryPassWithTheBodyAtThePufferNode) {
    // The body draws its skeleton through the game's skeleton services.
    struct SkeletonServices {
        SkeletonServices() { animation::installSkeletonServices(); }
        ~SkeletonServices() { game::installSkeletonServices(nullptr); }
    } services;
    // The swimming puffer's body: a picture at its skeleton's root; the
    // swimming puffer's node "puffer" 20 units off its own root.
    addTexture(u"pufferBodyMark");
    startEngine();
    // Builds a skeleton from its script and serialises it into the test data's config/skeletons
    // file of that name. The empty file is written first.
    const auto writeSkeleton = [&](const char* name, const char16_t* script) {
        animation::Skeleton made;
        made.read(database, dictionary(script));
        const std::string path = data.file(std::string("config/skeletons/") + name + ".bin");
        testing_support::writeFile(path, "");
        testing_support::writtenBytes([&](std::FILE* file) { return made.serialize(database, file); }, path);
    };
    writeSkeleton("pufferInflateTopDownWet",
                  u"( name: 'pufferInflateTopDownWet' root: ( name: 'root' billboardChannel: "
                  u"( billboard: ( texture: 'pufferBodyMark' size: [ 10 10 ] ) ) ) )");
    writeSkeleton("challengePufferSwim",
                  u"( name: 'challengePufferSwim' root: ( name: 'root' children: [ ( name: 'puffer' animation: "
                  u"( channels: ( translationY: ( frames: [ ( time: 0 value: 20 ) ] ) ) ) ) ] ) )");
    // Read again so the level finds the skeletons just written.
    database->skeletonManager()->load();   // the engine has read the first form
    // Two puffers come in on the first update, beside one castle and one palm; a bubble and a sand
    // dollar are then added by hand.
    ChallengeLevel& level = readChallenge(
        u"( cameraPosition: [ 0 1000 0 ] castles: [ ( position: [ 0 0 100 ] ) ] puffers: 2 objects: [ ( name: 'palm' ) ] )");
    level.update(STEP);
    level.addBubble(new Bubble(math::Vector3D(0, 0, 50), math::Vector3D(0, 0, -1), 300.0f));
    auto* coin = new SandDollar();
    coin->setPosition(math::Vector3D(100, 0, 0));
    level.addSandDollar(coin);
    ASSERT_EQ(level.pufferCount(), 2u);
    PictureCanvas canvas;
    testing_support::CaptureStream quiet;   // placeholders of pictures the test data lacks
    level.render(canvas);
    canvas.flushBatch();
    EXPECT_EQ(canvas.camera(), nullptr);

    // Shadows, puffer bodies and bubbles are told apart by texture name, and the index of each is
    // its place in drawing order.
    const std::vector<int> shadows = canvas.indexesOf("fuzzyDot");
    const std::vector<int> bodies = canvas.indexesOf("pufferBodyMark");
    const std::vector<int> bubbles = canvas.indexesOf("bubbleCrab");
    // A spot under the castle, the sand dollar and each puffer at least.
    EXPECT_GE(shadows.size(), 4u);
    ASSERT_EQ(bodies.size(), 2u);
    ASSERT_EQ(bubbles.size(), 1u);
    ASSERT_FALSE(shadows.empty());
    // Every shadow comes before every body, and every body before the bubble.
    EXPECT_LT(shadows.back(), bodies.front()) << "the shadows under everything";
    EXPECT_LT(bodies.back(), bubbles.front()) << "the bubbles above the puffers";
    for (int index : bodies) {
        const math::Vector3D& at = canvas.pictures[static_cast<std::size_t>(index)].centre;
        bool onAPuffer = false;
        for (unsigned i = 0; i < level.pufferCount(); ++i) {
            const math::Vector3D puffer = level.pufferAt(i)->worldPosition();
            // The body's picture is 20 units across the ground from some puffer, within 1, as the
            // node "puffer" of the swimming skeleton is 20 off its root.
            onAPuffer = onAPuffer || std::fabs(std::hypot(at.x - puffer.x, at.z - puffer.z) - 20.0f) < 1.0f;
        }
        EXPECT_TRUE(onAPuffer) << "at its node, 20 from a puffer: " << at.x << ", " << at.y << ", " << at.z;
    }
}

}  // namespace
}  // namespace pufferpopper_testing
