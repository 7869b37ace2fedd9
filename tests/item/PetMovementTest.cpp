// Pets on the move: pushed apart by weight, held on the sand, flocking back
// from its edge, running to food and eating what is left, seeking food that
// is not there, and going to a base across the sand's edge.

#include <cmath>

#include "PetTesting.h"

namespace {

using namespace pet_testing;
using item::ItemPet;
using math::Vector3D;

class PetMovementTest : public PetFixture {};

TEST_F(PetMovementTest, OverlappingPetsPartByWeight) {
    const struct {
        const char16_t* name;
        unsigned ownLevel, otherLevel;
        float otherX;
        float ownAfter, otherAfter;
    } cases[] = {
        // Radii 15 and 25, weights 1 and 3: an overlap of 4 moves the small one 3 and the big one 1.
        {u"small next to big", 0, 2, -164, -203, -163},
        {u"big next to small", 2, 0, -164, -201, -161},
        // On one spot: apart along x by the sum of the radii, split by weight.
        {u"one spot", 0, 0, -200, -185, -215},
        {u"apart", 0, 0, -100, -200, -100},
    };
    item::ItemDefinition& kiwi = kiwiKind();
    for (const auto& c : cases) {
        ItemPet& own = addPet(kiwi, Vector3D(-200, -40, -100), ItemPet::IDLE);
        ItemPet& other = addPet(kiwi, Vector3D(c.otherX, -40, -100), ItemPet::IDLE);
        readInto(own, value(String(u"( level: " + string::fromInt(static_cast<int>(c.ownLevel)) + u" )").text()));
        readInto(other, value(String(u"( level: " + string::fromInt(static_cast<int>(c.otherLevel)) + u" )").text()));
        own.separateFromPets();
        EXPECT_NEAR(own.position().x, c.ownAfter, 1e-3) << String(c.name).toUtf8();
        EXPECT_NEAR(other.position().x, c.otherAfter, 1e-3) << String(c.name).toUtf8();
        EXPECT_EQ(own.position().y, -40.0f);
        EXPECT_EQ(other.position().z, -100.0f);
        island->removeObject(&own);
        island->removeObject(&other);
    }
}

TEST_F(PetMovementTest, TheSandHoldsAMovingPet) {
    ItemPet& pet = addPet(kiwiKind(), Vector3D(-5, -40, -100), ItemPet::IDLE);
    pet.setHeading(Vector3D(1, 0, 0));
    pet.move(0.1f, 100.0f, true);
    island_testing::expectNear(pet.position(), Vector3D(0, -40, -100));
    island_testing::expectNear(pet.heading(), Vector3D(1, 0, 0));
    EXPECT_EQ(pet.orientation(), item::Item::RIGHT);

    pet.setHeading(Vector3D(-1, 0, 0));
    pet.move(0.1f, 100.0f, true);
    island_testing::expectNear(pet.position(), Vector3D(-10, -40, -100));
    EXPECT_EQ(pet.orientation(), item::Item::LEFT);
}

TEST_F(PetMovementTest, AFlockTurnsBackFromOutsideTheSandAndReversesOnItsEdge) {
    item::ItemDefinition& kiwi = kiwiKind();
    // Heading out at 45 degrees: the look-ahead point lies 20.7 past the edge,
    // the nearest sand to it straight back along x.
    ItemPet& turning = addPet(kiwi, Vector3D(-50, -40, -100), ItemPet::FLOCK);
    const float diagonal = std::sqrt(0.5f);
    turning.setHeading(Vector3D(diagonal, 0, diagonal));
    turning.updateFlock(0.001f);
    Vector3D expected(50, 0, 100 * diagonal);
    expected.normalize();
    island_testing::expectNear(turning.heading(), expected);
    EXPECT_LT(turning.position().x, 0.0f);
    EXPECT_EQ(turning.skeletonName(), Symbol(u"petRun"));

    // On the edge heading out: the nearest sand point is where it stands.
    island->removeObject(&turning);
    ItemPet& reversing = addPet(kiwi, Vector3D(0, -40, -100), ItemPet::FLOCK);
    reversing.setHeading(Vector3D(1, 0, 0));
    reversing.updateFlock(0.1f);
    island_testing::expectNear(reversing.heading(), Vector3D(-1, 0, 0));
    EXPECT_LT(reversing.position().x, 0.0f);
    EXPECT_GT(reversing.points(ItemPet::NEED_PLAY), 0.0f) << "flocking is play";
}

TEST_F(PetMovementTest, FlockingPetsSteerTogether) {
    item::ItemDefinition& kiwi = kiwiKind();
    ItemPet& one = addPet(kiwi, Vector3D(-200, -40, -100), ItemPet::FLOCK);
    ItemPet& two = addPet(kiwi, Vector3D(-200, -40, -50), ItemPet::FLOCK);
    one.setHeading(Vector3D(1, 0, 0));
    two.setHeading(Vector3D(1, 0, 0));
    one.updateFlock(0.001f);
    // Away from the other (-z), along its heading (+x), towards it (+z): +x is left.
    island_testing::expectNear(one.heading(), Vector3D(1, 0, 0));
    // A pet in another state does not flock with it.
    two.setState(ItemPet::IDLE);
    one.setHeading(Vector3D(0, 0, 1));
    one.updateFlock(0.001f);
    island_testing::expectNear(one.heading(), Vector3D(0, 0, 1));
}

TEST_F(PetMovementTest, APetRunsToItsFoodAndABiteTakesOnlyWhatIsLeft) {
    ItemPet& pet = addPet(kiwiKind(), Vector3D(-200, -40, -100), ItemPet::IDLE);
    readInto(pet, value(u"( level: 2 )"));
    item::ItemPetFood& food = addFood(Vector3D(-150, -40, -100), 1.0f);
    pet.setState(ItemPet::SEEK_FOOD);
    for (int i = 0; i < 60 && pet.state() == ItemPet::SEEK_FOOD; ++i) pet.update(0.05f);
    ASSERT_EQ(pet.state(), ItemPet::EAT);
    EXPECT_LT((food.position() - pet.position()).lengthSquared(), 20.0f * 20.0f);
    EXPECT_EQ(pet.skeletonName(), Symbol(u"petEat"));
    pet.update(0.1f);
    EXPECT_FALSE(pet.bitten()) << "before the bite time";
    for (int i = 0; i < 10 && !pet.bitten(); ++i) pet.update(0.05f);
    EXPECT_TRUE(pet.bitten());
    EXPECT_GT(pet.animationTime(), 0.2f);
    EXPECT_EQ(pet.points(ItemPet::NEED_EAT), 1.0f) << "a level-2 bite is 3, but only 1 was left";
    EXPECT_EQ(food.foodLeft(), 0.0f);
    EXPECT_EQ(food.skeletonName(), Symbol(u"petFoodEmpty"));
    EXPECT_EQ(island_testing::recordedNames(), std::vector<std::string>{"bite"});
    // The empty food is no food: the pet gives up eating.
    pet.update(0.1f);
    EXPECT_NE(pet.state(), ItemPet::EAT);
}

TEST_F(PetMovementTest, APetSeekingFoodThatIsNotThereChoosesAgainAtOnce) {
    // The choice may be seeking food again (which goes on as it was): some of them choose something else.
    item::ItemDefinition& kiwi = kiwiKind();
    int others = 0;
    for (int i = 0; i < 10; ++i) {
        ItemPet& pet = addPet(kiwi, Vector3D(-200, -40, -100 + 40 * i), ItemPet::SEEK_FOOD);
        const Vector3D before = pet.position();
        pet.update(0.01f);
        if (pet.state() != ItemPet::SEEK_FOOD) ++others;
        EXPECT_EQ(pet.position(), before) << "no run towards nothing";
        island->removeObject(&pet);
    }
    EXPECT_GT(others, 0);
}

TEST_F(PetMovementTest, APetSleepsLongerNearAComfortableItem) {
    item::ItemDefinition& bed = kind(u"bed", u"pearl", u"comfortableForPet: 'true'");
    item::Item* made = bed.createItem();
    made->setPosition(Vector3D(-150, -40, -100));
    island->insertObject(made);
    item::ItemDefinition& kiwi = kiwiKind();
    ItemPet& near = addPet(kiwi, Vector3D(-200, -40, -100), ItemPet::SLEEP);
    ItemPet& far = addPet(kiwi, Vector3D(-300, -40, -100), ItemPet::SLEEP);
    near.updateSleep(0.5f);
    far.updateSleep(0.5f);
    EXPECT_EQ(near.points(ItemPet::NEED_SLEEP), 1.0f);
    EXPECT_EQ(far.points(ItemPet::NEED_SLEEP), 0.5f);
    EXPECT_EQ(near.nearestComfortableItem(), made);
}

TEST_F(PetMovementTest, APetGoesToItsBaseAcrossTheSandAndStopsWithinOneStep) {
    ItemPet& pet = addPet(kiwiKind(), Vector3D(-20, -40, -100), ItemPet::IDLE);
    pet.sendToBase(Vector3D(100, -40, -100), Vector3D(10, 10, 10), 0.5f);
    pet.chooseNextState();
    EXPECT_EQ(pet.state(), ItemPet::IDLE) << "the delay runs down while idle";
    for (int i = 0; i < 5 && pet.state() == ItemPet::IDLE; ++i) pet.update(0.6f);
    EXPECT_LE(pet.baseDelay(), 0.0f);
    ASSERT_EQ(pet.state(), ItemPet::MOVE_TO_BASE);
    int frames = 0;
    while (pet.state() == ItemPet::MOVE_TO_BASE && frames < 100) {
        pet.update(0.1f);
        ++frames;
    }
    ASSERT_EQ(pet.state(), ItemPet::AT_BASE);
    EXPECT_GT(pet.position().x, 0.0f) << "off the sand";
    EXPECT_LT((pet.baseTarget() - pet.position()).lengthSquared(), 10.0f * 10.0f) << "within one step of 10";
    const Vector3D there = pet.position();
    for (int i = 0; i < 10; ++i) pet.update(0.1f);
    EXPECT_EQ(pet.position(), there) << "it stays";
}

// An island without sand: the pet still moves, unclamped, and is reported on every move.
TEST_F(PetMovementTest, WithoutSandAPetMovesFreelyAndSaysSoEveryTime) {
    island::Islands::destroyInstance();
    island = makeIslands(u"[ ( name: 'bare' seaLevel: 0 seaFloor: -40 "
                         u"  regions: [ ( name: 'lagoon' type: 'water' ) ] ) ]",
                         u"[ ( name: \"Bare\" definition: 'bare' ) ]");
    ASSERT_NE(island, nullptr);
    island_testing::fixCamera(island->camera());
    ItemPet& pet = addPet(kiwiKind(), Vector3D(-5, -40, -100), ItemPet::FLOCK);
    pet.setHeading(Vector3D(1, 0, 0));
    testing_support::CaptureStream warnings;
    pet.move(0.1f, 100.0f, false);
    pet.move(0.1f, 100.0f, false);
    island_testing::expectNear(pet.position(), Vector3D(15, -40, -100));
    pet.updateFlock(0.1f);
    std::size_t reports = 0;
    for (std::size_t at = warnings.text().find("expects to find 'sand' region"); at != std::string::npos;
         at = warnings.text().find("expects to find 'sand' region", at + 1))
        ++reports;
    EXPECT_EQ(reports, 4u) << "two moves, a flock step and its move";
}

}  // namespace
