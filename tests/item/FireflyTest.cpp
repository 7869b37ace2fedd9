// Fireflies: following the pointer, steering, dying, the firefly plane (and
// a camera ray that misses it), reading the state and never being saved.

#include <cmath>

#include "QuestItemTesting.h"
#include "framework/Input.h"
#include "item/ItemFirefly.h"
#include "sceneItems/FadingTrail.h"
#include "support/TestSupport.h"

namespace {

using item::ItemFirefly;
using math::Vector3D;

// Adds the firefly maker for each test. pointAt sets the pointer through the Input singleton,
// creating it when none exists, and notes that so TearDown destroys only an instance the test
// made.
class FireflyTest : public quest_item_testing::QuestItemFixture {
protected:
    void SetUp() override {
        QuestItemFixture::SetUp();
        registerType(u"firefly", &item::ItemFireflyDefinition::make);
    }
    void TearDown() override {
        if (madeInput) framework::Input::destroyInstance();
        QuestItemFixture::TearDown();
    }
    ItemFirefly& addFirefly(const Vector3D& at) {
        return addItem<ItemFirefly>(kind(u"firefly", u"firefly", u"glowColor: [ 1 0.5 0 1 ] freeFall: 'false' freeResolveUp: 'false'"), at);
    }
    void pointAt(int x, int y) {
        madeInput = !framework::Input::exists();
        framework::Input::instance()->setMousePosition(math::Point(x, y));
    }
    bool madeInput = false;
};

TEST_F(FireflyTest, FollowingSpeedRunsFrom100AtThePointerTo800From500Away) {
    const struct {
        float distance, speed;
    } cases[] = {{0.0f, 100.0f}, {250.0f, 450.0f}, {500.0f, 800.0f}, {2000.0f, 800.0f}};
    // The speed rises by 1.4 per unit of distance: 100 + 1.4 × 250 = 450. It reaches 800 at 500
    // and stays there beyond.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ItemFirefly::followingSpeed(c.distance), c.speed) << c.distance;
}

TEST_F(FireflyTest, AFollowingFireflyNeverStepsMoreThan500TimesDt) {
    pointAt(400, 300);
    // The anchor is the pointer's point on the firefly plane. The firefly starts 3000 to its
    // right, where the following speed is already 800.
    const Vector3D anchor = ItemFirefly::toFireflyPlane(math::Vector2D(400, 300));
    ItemFirefly& firefly = addFirefly(anchor + Vector3D(3000, 0, 0));
    // Special is set first to show that entering FOLLOWING_MOUSE clears it and switches the trail
    // to stride 1 and 0.3 s.
    firefly.setSpecial(true);
    firefly.setState(ItemFirefly::FOLLOWING_MOUSE);
    EXPECT_FALSE(firefly.isSpecial()) << "following the pointer makes it ordinary";
    EXPECT_EQ(firefly.trail().stride(), 1);
    EXPECT_FLOAT_EQ(firefly.trail().lifetime(), 0.3f);
    for (int frame = 0; frame < 5; ++frame) {
        const Vector3D before = firefly.position();
        firefly.update(0.1f);
        // At 800, a 0.1 s frame would cover 80, yet no step may exceed 500 × 0.1 = 50.
        EXPECT_LE((firefly.position() - before).length(), 50.0f + 1e-3f) << frame;
        EXPECT_GT((firefly.position() - before).length(), 1.0f) << frame;
    }
    EXPECT_EQ(firefly.orientation(), island::Object::LEFT) << "it moved towards smaller x";
}

TEST_F(FireflyTest, AControlledFireflyHeadsForItsTargetAndArrives) {
    ItemFirefly& firefly = addFirefly(Vector3D(0, 100, -150));
    firefly.setState(ItemFirefly::CONTROLLED);
    firefly.setTarget(Vector3D(100, 100, -150));
    firefly.update(0.1f);
    // One 0.1 s step covers 50, a speed of 500. The third step would reach 150 but stops on the
    // target at 100.
    EXPECT_NEAR(firefly.position().x, 50.0f, 1e-3f);
    EXPECT_EQ(firefly.orientation(), island::Object::RIGHT);
    firefly.update(0.1f);
    firefly.update(0.1f);
    EXPECT_NEAR(firefly.position().x, 100.0f, 1e-3f) << "no step past the target";
}

TEST_F(FireflyTest, ADyingFireflyGoesOnlyOnceItsTrailIsEmpty) {
    ItemFirefly& firefly = addFirefly(Vector3D(0, 100, -150));
    firefly.setState(ItemFirefly::CONTROLLED);
    firefly.setTarget(Vector3D(200, 100, -150));
    for (int frame = 0; frame < 3; ++frame) firefly.update(0.05f);
    ASSERT_GT(firefly.trail().pointCount(), 0u);
    // Dying turns the glow off at once, but removal waits until the trail is empty, and the trail
    // is never empty before then.
    firefly.setState(ItemFirefly::DYING);
    EXPECT_FALSE(firefly.isGlowing());
    float waited = 0.0f;
    while (!firefly.isMarkedForRemoval() && waited < 2.0f) {
        EXPECT_GT(firefly.trail().pointCount(), 0u) << "still trailing at " << waited;
        firefly.update(0.05f);
        waited += 0.05f;
    }
    EXPECT_TRUE(firefly.isMarkedForRemoval());
    EXPECT_EQ(firefly.trail().pointCount(), 0u);
    EXPECT_LE(waited, 0.65f) << "a point lives at most 0.6 s";
}

TEST_F(FireflyTest, AFlyingFireflyDiesAfterItsLifetime) {
    ItemFirefly& firefly = addFirefly(Vector3D(0, 100, -150));
    firefly.setState(ItemFirefly::FLYING);
    float flown = 0.0f;
    // Uses 0.5 s frames, capped at 61 s, since the lifetime is at most 60 s.
    while (firefly.state() == ItemFirefly::FLYING && flown < 61.0f) {
        firefly.update(0.5f);
        flown += 0.5f;
    }
    EXPECT_EQ(firefly.state(), ItemFirefly::DYING);
    EXPECT_GE(firefly.age(), firefly.lifetime());
    EXPECT_LE(firefly.lifetime(), 60.0f);
}

TEST_F(FireflyTest, TheFireflyPlaneFacesTheCameraAt150BehindTheOrigin) {
    const Vector3D point = ItemFirefly::toFireflyPlane(math::Vector2D(400, 300));
    EXPECT_NEAR(point.z, -150.0f, 1e-2f);
    EXPECT_NEAR(point.x, 0.0f, 1e-2f) << "the middle of the window looks along the axis";
}

TEST_F(FireflyTest, ACameraRayThatMissesThePlaneWarnsAndGivesTheOrigin) {
    island->camera().setPosition(Vector3D(0, 0, -1000));  // the plane now lies behind the camera
    testing_support::CaptureStream warnings;
    // With the plane behind the camera, the ray cannot meet it, so the result is the zero vector
    // with a warning.
    const Vector3D point = ItemFirefly::toFireflyPlane(math::Vector2D(400, 300));
    EXPECT_EQ(point.x, 0.0f);
    EXPECT_EQ(point.y, 0.0f);
    EXPECT_EQ(point.z, 0.0f);
    EXPECT_NE(warnings.text().find("misses the firefly plane"), std::string::npos);
}

TEST_F(FireflyTest, ReadingTakesTheStateWithoutItsEntryAction) {
    const struct {
        const char16_t* state;
        std::int32_t read;
    } cases[] = {{u"lazy", ItemFirefly::LAZY},
                 {u"followingMouse", ItemFirefly::FOLLOWING_MOUSE},
                 {u"flying", ItemFirefly::FLYING},
                 {u"controlled", ItemFirefly::CONTROLLED},
                 {u"dying", ItemFirefly::NO_STATE}};
    for (const auto& c : cases) {
        auto firefly = std::unique_ptr<item::Item>(kind(u"firefly", u"firefly").createItem());
        auto& made = static_cast<ItemFirefly&>(*firefly);
        // Special is set so that a FOLLOWING_MOUSE entry action, which clears it, would show.
        EXPECT_EQ(made.state(), ItemFirefly::LAZY);
        EXPECT_TRUE(made.isGlowing()) << "a new firefly is lazy but glowing";
        made.setSpecial(true);
        // read sets the state directly: 'dying' reads back as NO_STATE, and the others as their
        // own state.
        made.read(value((String(u"( state: '") + c.state + u"' )").text()).dictionary());
        EXPECT_EQ(made.state(), c.read) << String(c.state).toUtf8();
        EXPECT_TRUE(made.isGlowing()) << "no entry action ran";
        EXPECT_TRUE(made.isSpecial()) << "no entry action ran";
    }
}

// A new firefly already reports that it is not to be saved, before any state change.
TEST_F(FireflyTest, FirefliesAreNeverSaved) {
    ItemFirefly& firefly = addFirefly(Vector3D(0, 100, -150));
    EXPECT_FALSE(firefly.isSaved());
}

}  // namespace
