// The cave fireflies quest: waking only the first resting firefly under a
// button-up, the instruction's count, the swarm's shape through the gather,
// the big glow's start, the admire scene, and fireflies that leave the island
// while the quest holds them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interaction/DirectorCaveFireflies.h"
#include "interaction/GlowQuestTesting.h"
#include "item/ItemFirefly.h"
#include "item/QuestItemTesting.h"

namespace glow_quest_testing {

namespace {

using item::ItemFirefly;
using math::Vector2D;
using math::Vector3D;

// The quest with its instruction in view.
class ShownCaveFireflies : public interaction::DirectorCaveFireflies {
public:
    using interaction::DirectorCaveFireflies::DirectorCaveFireflies;
    // The text and point that instruction() fills are dropped; only its boolean result is kept,
    // which these tests read as "the instruction is on screen".
    bool showsInstruction() {
        String text;
        Vector2D point;
        return instruction(text, point);
    }
    // Factory handed to useQuest: it returns a heap-allocated quest built on the given manager, so
    // the tests get this subclass with showsInstruction() instead of the plain quest.
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new ShownCaveFireflies(manager);
    }
};

class CaveFirefliesTest : public GlowQuestFixture<quest_item_testing::QuestItemFixture> {
protected:
    // The kind fireflyGreen names the type "firefly", so that type is registered before the kind
    // is defined.
    void SetUp() override {
        GlowQuestFixture::SetUp();
        registerType(u"firefly", &item::ItemFireflyDefinition::make);
        fireflyKind = &kind(u"fireflyGreen", u"firefly",
                            u"billboard: ( texture: 'dot' size: [ 10 10 ] ) freeFall: 'false' freeResolveUp: 'false'");
    }
    // A resting firefly of the quest where the screen point shows.
    ItemFirefly& restingAt(const Vector2D& screenPoint) {
        // toFireflyPlane turns the screen point into a position on the fireflies' plane. The
        // firefly is marked special before the quest exists, so the tests can check that the quest
        // clears the mark.
        ItemFirefly& made = addItem<ItemFirefly>(*fireflyKind, ItemFirefly::toFireflyPlane(screenPoint));
        made.setSpecial(true);
        return made;
    }
    // Starts the quest named caveFireflies through the factory above; fireflies must already be
    // placed for the quest to take them in.
    ShownCaveFireflies& quest() { return useQuest<ShownCaveFireflies>(u"caveFireflies", &ShownCaveFireflies::make); }
    // The returned value is whether the quest consumed the button-up.
    bool release(ShownCaveFireflies& on, const Vector2D& at) {
        return on.handleInput(mouse(framework::Event::MOUSE_BUTTON_UP, at));
    }
    // Set in SetUp; every restingAt call uses it.
    item::ItemDefinition* fireflyKind = nullptr;
};

TEST_F(CaveFirefliesTest, AButtonUpWakesOnlyTheFirstRestingFireflyUnderIt) {
    const Vector2D spot(400, 300);
    ItemFirefly& first = restingAt(spot);
    ItemFirefly& second = restingAt(spot);
    ItemFirefly& apart = restingAt(Vector2D(150, 200));
    ShownCaveFireflies& caves = quest();
    // Placed as special, yet after quest() the flag is off, so taking a firefly into the quest
    // clears the mark.
    EXPECT_FALSE(first.isSpecial()) << "the quest's fireflies are ordinary";
    // Three resting fireflies were placed: two at the same spot and one apart.
    EXPECT_EQ(caves.lazyCount(), 3);

    // first and second share one spot, yet a single button-up wakes only first; second stays LAZY
    // and the count drops to 2.
    EXPECT_TRUE(release(caves, spot));
    EXPECT_EQ(first.state(), ItemFirefly::FOLLOWING_MOUSE);
    EXPECT_EQ(second.state(), ItemFirefly::LAZY);
    EXPECT_EQ(caves.lazyCount(), 2);
    EXPECT_TRUE(release(caves, spot));
    EXPECT_EQ(second.state(), ItemFirefly::FOLLOWING_MOUSE);

    // Nothing resting there any more: not consumed, and nothing else wakes.
    EXPECT_FALSE(release(caves, spot));
    // A button-up at (700, 550) lies far from apart at (150, 200): it is not consumed and apart
    // keeps resting.
    EXPECT_FALSE(release(caves, Vector2D(700, 550)));
    EXPECT_EQ(apart.state(), ItemFirefly::LAZY);
    EXPECT_EQ(caves.lazyCount(), 1);
    // While one firefly rests, the quest stays in state 0 and the instruction stays on screen.
    caves.update(0.1f);
    EXPECT_EQ(caves.state(), 0);
    EXPECT_TRUE(caves.showsInstruction());

    // The last one wakes: the swarm starts and the instruction goes in the same frame.
    EXPECT_TRUE(release(caves, Vector2D(150, 200)));
    // Waking the last one only takes effect in the following update: state 1 starts, the
    // instruction is hidden, and all three fireflies become CONTROLLED.
    caves.update(0.1f);
    EXPECT_EQ(caves.state(), 1);
    EXPECT_FALSE(caves.showsInstruction());
    for (ItemFirefly* firefly : {&first, &second, &apart}) EXPECT_EQ(firefly->state(), ItemFirefly::CONTROLLED);
}

// restingText fills only %d with the count and leaves %s as literal text. At exactly 1 it returns
// the last-firefly text in place of the format.
TEST_F(CaveFirefliesTest, TheCountGoesThreeTwoThenTheLastFireflysTextAndDataConversionsStayAsWritten) {
    const String format(u"%s %d");
    const String last(u"Just one more!");
    EXPECT_EQ(interaction::DirectorCaveFireflies::restingText(3, format, last).toUtf8(), "%s 3");
    EXPECT_EQ(interaction::DirectorCaveFireflies::restingText(2, format, last).toUtf8(), "%s 2");
    EXPECT_EQ(interaction::DirectorCaveFireflies::restingText(1, format, last).toUtf8(), "Just one more!");
}

struct GatherShapeCase {
    float t;
    float radius;
    // The whole spread around the circle, so each case reads as a total. At t = 0 it is 0.45π,
    // which makes 0.1125π between each of the 4 fireflies.
    float spacingTimesN;  // the spacing of 4 fireflies times 4
};

TEST_F(CaveFirefliesTest, TheSwarmKeepsItsRadiusTo6SecondsThenTurnsAroundAndShrinks) {
    const float pi = 3.14159265f;
    // The radius stays 150 up to t = 6, then falls 70 per second (80 at 7, 10 at 8) and stays at
    // 10. The total spread is 0.45π up to t = 2, jumps to 4π just after it, is 2π from 4.5 to 6,
    // and is −2π after 6, which turns the swarm around.
    const GatherShapeCase cases[] = {
        {0.0f, 150.0f, 0.45f * pi}, {2.0f, 150.0f, 0.45f * pi}, {2.01f, 150.0f, 4.0f * pi}, {4.0f, 150.0f, 4.0f * pi},
        {4.5f, 150.0f, 2.0f * pi},  {6.0f, 150.0f, 2.0f * pi},  {7.0f, 80.0f, -2.0f * pi},  {8.0f, 10.0f, -2.0f * pi},
        {9.0f, 10.0f, -2.0f * pi},
    };
    for (const GatherShapeCase& c : cases) {
        float radius = 0.0f, spacing = 0.0f;
        interaction::DirectorCaveFireflies::gatherShape(c.t, 4, radius, spacing);
        EXPECT_NEAR(radius, c.radius, 1e-3f) << c.t;
        EXPECT_NEAR(spacing * 4.0f, c.spacingTimesN, 1e-4f) << c.t;
    }
    // The radius must already be under 150 and the spacing negative at 6.001, so both changes
    // start right after t = 6.
    float radius = 0.0f, spacing = 0.0f;
    interaction::DirectorCaveFireflies::gatherShape(6.001f, 4, radius, spacing);
    EXPECT_LT(radius, 150.0f) << "just after 6 the circle starts to shrink";
    EXPECT_LT(spacing, 0.0f);
}

// The glow starts at 8 − duration and is shown only once t is strictly past that start; its age is
// t − start. For duration 3 it starts at 5, so 5.0 is not shown and 5.5 gives age 0.5. Duration 8
// starts at 0, so t = 0 is not shown. Duration 10 starts at −2, so t = 0.1 gives age 2.1.
TEST_F(CaveFirefliesTest, TheBigGlowStartsEightSecondsMinusItsLengthIntoTheGather) {
    const struct {
        float t, duration;
        bool shows;
        float age;
    } cases[] = {{4.9f, 3.0f, false, 0.0f}, {5.0f, 3.0f, false, 0.0f}, {5.5f, 3.0f, true, 0.5f},
                 {8.0f, 3.0f, true, 3.0f},  {0.0f, 8.0f, false, 0.0f}, {0.1f, 10.0f, true, 2.1f}};
    for (const auto& c : cases) {
        float age = -1.0f;
        EXPECT_EQ(interaction::DirectorCaveFireflies::bigGlowAge(c.t, c.duration, age), c.shows) << c.t;
        if (c.shows) {
            EXPECT_NEAR(age, c.age, 1e-4f) << c.t;
        }
    }
}

TEST_F(CaveFirefliesTest, TheGatherCirclesTheCentreThenTheRingBringsTheAdmireSceneForAllFour) {
    ItemFirefly& one = restingAt(Vector2D(300, 300));
    ItemFirefly& two = restingAt(Vector2D(500, 300));
    ShownCaveFireflies& caves = quest();
    // Setting FOLLOWING_MOUSE directly leaves nothing resting, so the next update starts the
    // gather without any input.
    one.setState(ItemFirefly::FOLLOWING_MOUSE);
    two.setState(ItemFirefly::FOLLOWING_MOUSE);
    caves.update(0.1f);
    ASSERT_EQ(caves.state(), 1);

    // The angle below uses t = 1.0, so the 0.1 s of the update that started the gather is not
    // counted. Each target lies on a circle of radius 150 around gatherCentre at angle 5·t +
    // i·spacing, with sin giving x and cos giving y. z stays at the firefly's own depth.
    caves.update(1.0f);
    const Vector3D centre = interaction::DirectorCaveFireflies::gatherCentre();
    // 1.4137167 is 0.45π, the total spread before t = 2, shared between the 2 fireflies.
    const float spacing = 1.4137167f / 2.0f;
    for (int i = 0; i < 2; ++i) {
        const ItemFirefly& firefly = i == 0 ? one : two;
        const float angle = 5.0f * 1.0f + static_cast<float>(i) * spacing;
        EXPECT_NEAR(firefly.target().x, centre.x + std::sin(angle) * 150.0f, 1e-2f) << i;
        EXPECT_NEAR(firefly.target().y, centre.y + std::cos(angle) * 150.0f, 1e-2f) << i;
        EXPECT_FLOAT_EQ(firefly.target().z, firefly.position().z) << i;
    }

    // The warnings are cleared so the counts below only see the change to the admire scene.
    g_glowWarnings.clear();
    // After 1.0 + 7.0 = 8.0 s the gather is still running; 8.5 s ends it, so the end needs time
    // strictly past 8.
    caves.update(7.0f);
    EXPECT_EQ(caves.state(), 1) << "8 seconds are not over";
    caves.update(0.5f);
    EXPECT_EQ(caves.state(), 2);
    // No animal is on this island: each of the four requests is reported, the next follows.
    EXPECT_EQ(warningsWith("requestInteraction( queryAdmireFireflies, InteractionArgsAnimal( ").size(), 4u);
    EXPECT_EQ(warningsWith("InteractionArgsAnimal( horatio() )").size(), 1u);

    caves.update(0.2f);
    // The ring is flat at radius 15, so the 3D distance to the centre adds the depth gap: sqrt(15²
    // + dz²).
    EXPECT_NEAR((one.target() - centre).length(), std::sqrt(15.0f * 15.0f + (one.position().z - centre.z) *
                                                                             (one.position().z - centre.z)),
                1e-2f)
        << "the ring has radius 15";
    // admiredItems lists both fireflies in the order they were placed.
    std::vector<island::Object*> framed;
    caves.admiredItems(framed);
    EXPECT_EQ(framed, (std::vector<island::Object*>{&one, &two}));

    // complete() moves the quest to state 3 and lets its fireflies fly again.
    caves.complete();
    EXPECT_EQ(caves.state(), 3);
    EXPECT_EQ(one.state(), ItemFirefly::FLYING);
}

TEST_F(CaveFirefliesTest, FirefliesThatLeaveTheIslandLeaveTheQuest) {
    ItemFirefly& gone = restingAt(Vector2D(300, 300));
    ItemFirefly& marked = restingAt(Vector2D(400, 300));
    ItemFirefly& kept = restingAt(Vector2D(500, 300));
    ShownCaveFireflies& caves = quest();
    // begin() leaves the fireflies the quest holds FLYING and no longer special.
    caves.begin();
    EXPECT_EQ(kept.state(), ItemFirefly::FLYING);
    EXPECT_FALSE(kept.isSpecial());

    // removeObject deletes gone, so from here on it is only compared as an address, never read.
    island->removeObject(&gone);  // deleted
    marked.markForRemoval();
    std::vector<island::Object*> framed;
    // Neither the deleted firefly nor the one marked for removal shows up in admiredItems or
    // fireflies(); only kept is left.
    caves.admiredItems(framed);
    EXPECT_EQ(framed, (std::vector<island::Object*>{&kept}));
    EXPECT_EQ(caves.fireflies().size(), 1u);
    // The deleted firefly's old spot no longer holds a quest firefly, so the button-up is not
    // consumed.
    EXPECT_FALSE(release(caves, Vector2D(300, 300)));

    // Nothing rests: the gather runs over the one that is left.
    caves.update(0.1f);
    // kept is FLYING and not resting, so the first update starts the gather. By the next update
    // kept is under the swarm's control.
    EXPECT_EQ(caves.state(), 1);
    caves.update(0.5f);
    EXPECT_EQ(kept.state(), ItemFirefly::CONTROLLED);
}

}  // namespace

}  // namespace glow_quest_testing
