// The tepui lane: its deck of 13 cross-sections bent by each frame's
// distortions, what lies on the lane over the gorge, the hand ropes that
// settle before each throw, and the parrot on the left rope.

#include <gtest/gtest.h>

#include "CocoBowl/source/ChunkDefinition.h"
#include "CocoBowl/source/LaneBlock.h"
#include "CocoBowl/source/LaneGeometry.h"
#include "CocoBowl/source/LaneTepui.h"
#include "CocoBowlTesting.h"
#include "physics/Capsule.h"

namespace cocoBowl_testing {

class TepuiTest : public CocoBowlFixture {
protected:
    // Splices `more` into the lane's attribute list after chunkDefinitions, so callers add lane
    // attributes such as distortionLists. A failing ASSERT here returns only from this helper, not
    // from the calling test.
    void makeTepui(const std::u16string& more = u"") {
        const std::u16string script = u"( lane: ( type: 'tepui' chunkDefinitions: [ ( textureTop: 'laneTop' ) ] " + more +
                                      u") cameraPosition: [ 0 120 250 ] cameraPitch: 15 )";
        makeLevel(script.c_str());
        ASSERT_EQ(lane().typeName(), Symbol(u"tepui"));
    }
    // The unchecked static_cast relies on makeTepui having asserted that the lane's type name is
    // tepui.
    cocoBowl::LaneTepui& tepui() { return static_cast<cocoBowl::LaneTepui&>(lane()); }
    // The deck holds two points per cross-section, the left edge then the right, so 13 sections
    // give 26 points.
    const container::Vector<math::Vector3D>& deck() { return tepui().surface()->points(); }
};

TEST_F(TepuiTest, WithoutDistortionsTheDeckIsFlatAndThePinsStandOnIt) {
    makeTepui();
    EXPECT_EQ(warned("WARNING\n"), 0u) << warnings;
    ASSERT_EQ(deck().size(), 26u);
    const float l = lane().length();
    for (unsigned k = 0; k < 13; ++k) {
        // Sections are spaced length/11 apart, so the last of the 13 lies past the lane's end:
        // with a length of 1100 the steps are 100 and section 12 sits at z = -1200.
        EXPECT_NEAR(deck().get(2 * k).z, -static_cast<float>(k) * l / 11.0f, 1e-3f) << k;
        EXPECT_EQ(deck().get(2 * k).y, 0.0f);
        EXPECT_FLOAT_EQ(deck().get(2 * k).x, -lane().width() / 2.0f);
        EXPECT_FLOAT_EQ(deck().get(2 * k + 1).x, lane().width() / 2.0f);
    }
    // On a flat deck each pin's centre rests one pin radius above y = 0.
    for (unsigned i = 0; i < 10; ++i) EXPECT_NEAR(pin(i).position().y, level().pinRadius(), 1e-3f) << i;
    EXPECT_EQ(lane().sandDollarBonus(), 150);
    ASSERT_EQ(lane().blockCount(), 1u) << "the approach";
    // Without chunk definitions the approach shows the placeholder texture.
    testing_support::CaptureStream quiet;
    // This replaces the level built above, and `quiet` captures whatever the placeholder path
    // logs.
    makeLevel(u"( lane: ( type: 'tepui' ) )");
    ASSERT_EQ(lane().blockCount(), 1u);
    ASSERT_NE(lane().block(0).definition(), nullptr);
    EXPECT_NE(lane().block(0).definition()->top(), nullptr);
}

TEST_F(TepuiTest, BehindTheFoulLineAboveTheFloorIsOnTheLaneBelowTheDeckIsNot) {
    makeTepui(u"distortionLists: [ ( distortions: [ ( type: 'twist' magnitude: 30 offset: 1.5707964 ) ] ) ]");
    struct Case {
        math::Vector3D at;
        bool off;
    };
    // The deck runs toward negative z, so halfway down the lane is -length/2.
    const float mid = -0.5f * lane().length();
    // A twist of magnitude 30 with an offset of about π/2 raises the left edge at x = -40 above
    // the flat deck.
    const float edgeHeight = lane().surfaceHeight(math::Vector3D(-40.0f, 0.0f, mid));
    EXPECT_GT(edgeHeight, 5.0f) << "the twist lifts the left edge";
    const Case cases[] = {
        {{500.0f, 1.0f, 30.0f}, false},               // behind the foul line, beside the lane
        {{0.0f, -1.0f, 30.0f}, true},                 // behind it but under the floor
        {{-40.0f, edgeHeight, mid}, false},           // on the lifted edge
        {{-40.0f, edgeHeight - 0.5f, mid}, true},     // over the deck but below it
        {{0.0f, 10.0f, -2.0f * lane().length()}, true},  // past the deck
    };
    // A point counts as off the lane when it is under the floor, below the bent deck, or beyond
    // the deck's far end; beside the lane behind the foul line it does not.
    for (const Case& c : cases) EXPECT_EQ(lane().isOffLane(c.at), c.off) << c.at.x << " " << c.at.y << " " << c.at.z;
}

TEST_F(TepuiTest, EachFrameHasItsOwnDistortionsAndExtraListsAreIgnored) {
    // The first list is empty, so frame 1 stays flat, and the second list waves frame 2. The ten
    // sway lists make twelve lists in all, and those past the tenth frame are dropped, so
    // distortions(9) still holds a single sway.
    std::u16string lists = u"distortionLists: [ ( ) ( distortions: [ ( type: 'waveY' magnitude: 20 frequency: 0.01 ) ] ) ";
    for (int i = 0; i < 10; ++i) lists += u"( distortions: [ ( type: 'sway' magnitude: 5 ) ] ) ";
    makeTepui(lists + u"]");
    EXPECT_TRUE(tepui().distortions(0).empty());
    ASSERT_EQ(tepui().distortions(1).size(), 1u);
    EXPECT_EQ(tepui().distortions(9).size(), 1u);
    for (unsigned i = 0; i < 26; ++i) EXPECT_EQ(deck().get(i).y, 0.0f) << "frame 1 is flat";
    // A strike ends frame 1, so resetForFrame reshapes the deck with frame 2's waveY.
    level().scoreSheet().addRoll(10);
    lane().resetForFrame();
    float lifted = 0.0f;
    for (unsigned i = 0; i < 26; ++i) lifted += std::abs(deck().get(i).y);
    EXPECT_GT(lifted, 10.0f) << "frame 2 waves";
    frames(5);
}

TEST_F(TepuiTest, TheRopesHangSettledBeforeTheFirstThrowAndTheParrotSitsOnTheLeftOne) {
    makeTepui();
    for (cocoBowl::RopeBridge* rope : {&tepui().leftRope(), &tepui().rightRope()}) {
        physics::Structure3D& structure = rope->structure();
        ASSERT_EQ(structure.numAtoms(), 7u);
        EXPECT_EQ(structure.atom(0)->position.y, rope->start().y) << "tied";
        // The middle atoms left the sag they were tied with and swing gently.
        const float straightY = (rope->start().y + rope->end().y) / 2.0f;
        EXPECT_NE(structure.atom(3)->position.y, straightY - 20.0f);
        EXPECT_LT(structure.atom(3)->position.y, straightY);
        for (unsigned i = 0; i < 7; ++i) {
            const physics::Atom3D& atom = *structure.atom(i);
            // A small gap between current and previous position means the atoms carry little
            // velocity into the first throw.
            EXPECT_LT((atom.position - atom.previousPosition).length(), 1.0f) << "settled: " << i;
        }
        ASSERT_EQ(rope->hangers().size(), 5u);
        for (const cocoBowl::RopeHanger& hanger : rope->hangers()) {
            ASSERT_NE(hanger.capsule, nullptr);
            // Each hanger capsule starts at its atom's settled height, so the capsules follow the
            // rope rather than the initial sag.
            EXPECT_FLOAT_EQ(hanger.capsule->capsule.start.y, structure.atom(hanger.atom)->position.y);
        }
    }
    frames(3);
    math::Vector3D perch = tepui().leftRope().pointBetween(2, 0.5f);
    // The parrot perches about 10 above that point on the left rope, within one unit.
    EXPECT_NEAR(tepui().parrot().position().y, perch.y + 10.0f, 1.0f);
    EXPECT_LT(tepui().parrot().position().x, 0.0f);
    EXPECT_FLOAT_EQ(tepui().parrot().scale(), 0.3f);
}

TEST_F(TepuiTest, AStrikeMakesTheParrotFlapASpareSquawk) {
    makeTepui();
    lane().onStrike();
    EXPECT_EQ(tepui().parrot().animation(), Symbol(u"parrotFlap"));
    // The later onSpare replaces the strike's animation and restarts its time at zero.
    lane().onSpare();
    EXPECT_EQ(tepui().parrot().animation(), Symbol(u"parrotSquawk"));
    EXPECT_FLOAT_EQ(tepui().parrot().time(), 0.0f);
    engine->update(0.033f);
    EXPECT_EQ(countNotes("parrotFlap"), 1u);
    EXPECT_EQ(countNotes("parrotSquawk"), 1u);
    // Everything leaves the world with the lane.
    lane().clearObjects();
    EXPECT_EQ(level().world().geometryCount(), 0u);
}

}  // namespace cocoBowl_testing
