// The cannon flower: aiming, launching through the director (accepted or
// refused), its states as animals come and go, and picking it on the screen.

#include <memory>

#include "QuestItemTesting.h"
#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animation/Skeleton.h"
#include "interaction/GardenInteractions.h"
#include "item/ItemCannonFlower.h"
#include "item/ItemPicture.h"
#include "video/Camera.h"

namespace {

using item::ItemCannonFlower;
using math::Vector2D;
using math::Vector3D;
using quest_item_testing::g_requests;

// Registers the cannon flower type and its three head skeletons, of which only the launch lasts
// 0.5 s. It also reads a bare 'monkey' animal definition and creates one animal from it to act as
// the occupant.
class CannonFlowerTest : public quest_item_testing::QuestItemFixture {
protected:
    void SetUp() override {
        QuestItemFixture::SetUp();
        registerType(u"cannonFlower", &item::ItemCannonFlowerDefinition::make);
        skeletonLasting(u"cannonFlowerOpen", 1.0f);
        skeletonLasting(u"cannonFlowerAttached", 1.0f);
        skeletonLasting(u"cannonFlowerLaunch", 0.5f);
        monkeyKind.read(value(u"( name: 'monkey' )").dictionary());
        monkey.reset(monkeyKind.createAnimal());
    }
    void TearDown() override {
        // The animal is released before the base fixture tears down.
        monkey.reset();
        QuestItemFixture::TearDown();
    }
    ItemCannonFlower& addFlower(const char16_t* rest = u"") {
        // Flowers stand at (-100, 0, -50), with any extra keys taken from rest.
        return addItem<ItemCannonFlower>(kind(u"cannonFlower", u"cannonFlower", rest), Vector3D(-100, 0, -50));
    }
    // Aiming and launching are given screen points, so the head point is projected through the
    // island's camera.
    Vector2D headOnScreen(const ItemCannonFlower& flower) { return island->camera().project(flower.headPoint()); }

    animal::AnimalDefinition monkeyKind;
    std::unique_ptr<animal::Animal> monkey;
};

TEST_F(CannonFlowerTest, AimingTurnsTheHeadWithinItsLimits) {
    ItemCannonFlower& flower = addFlower(u"minAngle: -40 maxAngle: 50");
    const Vector2D head = headOnScreen(flower);
    const struct {
        Vector2D offset;
        float angle;
    } cases[] = {{Vector2D(0, 100), 0.0f}, {Vector2D(0, -100), 50.0f /* 180 is not above 180 */}, {Vector2D(500, 1), 50.0f},
                 {Vector2D(-500, 1), -40.0f}};
    for (const auto& c : cases) {
        flower.aimAt(head + c.offset);
        EXPECT_NEAR(flower.headAngle(), c.angle, 1e-3f) << c.offset.x << " " << c.offset.y;
    }
    // The angle itself, before the limits: 190 degrees is -170.
    Vector2D turned(0, 1);
    // Rotating (0, 1) by 190 degrees and reading its angle back gives -170, so aimAngle returns
    // angles between -180 and 180.
    turned.rotate(190.0f);
    EXPECT_NEAR(ItemCannonFlower::aimAngle(turned), -170.0f, 1e-2f);
    turned = Vector2D(0, 1);
    turned.rotate(30.0f);
    EXPECT_NEAR(ItemCannonFlower::aimAngle(turned), 30.0f, 1e-2f);
}

TEST_F(CannonFlowerTest, ALaunchGoesThroughTheDirectorAlongTheHead) {
    // Requests for the 'launch' query are recorded, which the next test leaves out.
    recordRequests({u"launch"});
    ItemCannonFlower& flower = addFlower();
    flower.setState(ItemCannonFlower::ATTACHED);
    Vector2D direction(0, 1);
    direction.rotate(30.0f);
    // Aiming 100 pixels along the direction turned 30 degrees sets the head to 30.
    flower.aimAt(headOnScreen(flower) + Vector2D(direction.x * 100.0f, direction.y * 100.0f));
    ASSERT_NEAR(flower.headAngle(), 30.0f, 1e-2f);

    quest_item_testing::g_acceptRequests = false;
    // With requests refused, launch returns false but still sends the request once, at
    // user-interrupt level.
    EXPECT_FALSE(flower.launch(monkey.get()));
    EXPECT_EQ(flower.state(), ItemCannonFlower::ATTACHED) << "a refused launch keeps the animal in the head";
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].query, Symbol(u"launch"));
    EXPECT_EQ(g_requests[0].level, interaction::INTERRUPT_USER);

    quest_item_testing::g_acceptRequests = true;
    g_requests.clear();
    EXPECT_TRUE(flower.launch(monkey.get()));
    ASSERT_EQ(g_requests.size(), 1u);
    const quest_item_testing::RecordedRequest& asked = g_requests[0];
    EXPECT_EQ(asked.animal, monkey.get());
    // The launch velocity is 600 along the head's direction, with no z part. Its x and y are the
    // 30-degree direction's components times 600.
    EXPECT_NEAR(asked.velocity.length(), 600.0f, 1e-2f);
    EXPECT_NEAR(asked.velocity.x, direction.x * 600.0f, 1e-2f);
    EXPECT_NEAR(asked.velocity.y, direction.y * 600.0f, 1e-2f);
    EXPECT_EQ(asked.velocity.z, 0.0f);
    EXPECT_EQ(flower.state(), ItemCannonFlower::LAUNCHING);
    EXPECT_EQ(flower.headSkeleton(), Symbol(u"cannonFlowerLaunch"));

    // The animal leaving during the launch changes nothing; the animation's end opens the flower.
    flower.onOccupantRemoved(monkey.get());
    // 0.5 s only reaches the end of the 0.5 s launch skeleton, so the flower is still launching.
    // The following 0.01 s passes it and opens the flower.
    flower.update(0.5f);
    EXPECT_EQ(flower.state(), ItemCannonFlower::LAUNCHING);
    flower.update(0.01f);
    EXPECT_EQ(flower.state(), ItemCannonFlower::OPEN);
    EXPECT_NEAR(flower.headAngle(), 30.0f, 1e-2f) << "the head stays as aimed";
}

TEST_F(CannonFlowerTest, WithoutALaunchQueryNothingIsRequested) {
    ItemCannonFlower& flower = addFlower();
    flower.setState(ItemCannonFlower::ATTACHED);
    // When no launch query is recorded, launch returns false and the animal stays attached.
    EXPECT_FALSE(flower.launch(monkey.get()));
    EXPECT_EQ(flower.state(), ItemCannonFlower::ATTACHED);
}

TEST_F(CannonFlowerTest, AnimalsComingAndGoingAttachAndOpenIt) {
    ItemCannonFlower& flower = addFlower();
    EXPECT_EQ(flower.headSkeleton(), Symbol(u"cannonFlowerOpen"));
    // An arriving occupant attaches the flower and switches its head to the attached skeleton.
    // When the occupant leaves, the flower opens again.
    flower.onOccupantAdded(monkey.get());
    EXPECT_EQ(flower.state(), ItemCannonFlower::ATTACHED);
    EXPECT_EQ(flower.headSkeleton(), Symbol(u"cannonFlowerAttached"));
    flower.onOccupantRemoved(monkey.get());
    EXPECT_EQ(flower.state(), ItemCannonFlower::OPEN);
    // Offered to an animal: the flower's own interaction, not the player's.
    std::unique_ptr<interaction::Interaction> offered(flower.interactionForAnimal(monkey.get()));
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->name(), Symbol(u"useCannonFlower"));
    EXPECT_FALSE(offered->isUserInitiated());
}

TEST_F(CannonFlowerTest, TransparentVinePixelsFallThroughToTheHead) {
    // The vine's texture: opaque in its left quarter only, so that the vine
    // (which shows the left half of the texture across) is opaque left of its middle.
    island_testing::addMaskTexture(*database, u"vine",
                                   {"##......", "##......", "##......", "##......", "##......", "##......",
                                    "##......", "##......"});
    ItemCannonFlower& flower = addFlower(u"stemLength: 50");
    Vector2D at, scale;
    Color color;
    // screenProjection gives the flower's screen point and scale. onScreen turns offsets from the
    // flower into screen points.
    flower.screenProjection(flower.position(), at, scale, color);
    const auto onScreen = [&](float x, float y) { return at + Vector2D(x * scale.x, y * scale.y); };
    // The vine runs 96 wide from x -48.
    EXPECT_TRUE(flower.hitTest(onScreen(-40, 25))) << "an opaque texel of the vine";
    EXPECT_FALSE(flower.hitTest(onScreen(40, 25))) << "transparent, and no head there";
    // The head's picture (10 by 10 from the head point) is hit through the transparent vine.
    const animation::Skeleton* head = item::ItemPicture::skeletonNamed(Symbol(u"cannonFlowerOpen"));
    ASSERT_NE(head, nullptr);
    // bounds() is called through a const_cast on the skeleton.
    const math::Rectangle box = const_cast<animation::Skeleton*>(head)->bounds();
    // The point is the centre of the open head's bounds, moved up by the stem length of 50 set for
    // this flower.
    EXPECT_TRUE(flower.hitTest(onScreen(box.m_x + box.m_w / 2, 50 + box.m_y + box.m_h / 2)));
}

}  // namespace
