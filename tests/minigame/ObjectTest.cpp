// Minigame objects: their steps in time (the time left over carried into the
// next step, steps that never end, skeleton lengths), the actions at the
// start and end of a step, behaviours and controllers, drawing by pass and
// mirrored, collision shapes in the world, definitions and markers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "minigame/MinigameDrawingFixture.h"
#include "minigame/Object.h"
#include "video/Camera.h"

namespace minigame_object_testing {

using minigame_testing::takeMinigameNotes;
using Notes = std::vector<std::string>;

// Chooses the behaviour "walk" when one ends ("walker"), or nothing ("stubborn").
class ChoosingController : public minigame::ObjectController {
public:
    ChoosingController(minigame::Object& object, bool chooses) : ObjectController(object), m_chooses(chooses) {}
    void update(float step) override { updatedFor += step; }
    void behaviorFinished() override {
        ++finished;
        if (m_chooses) object().setBehavior(Symbol(u"walk"));
    }
    float updatedFor = 0.0f;
    int finished = 0;

private:
    bool m_chooses;
};

class ControllingEngine : public minigame_testing::TestEngine {
public:
    minigame::ObjectController* createObjectController(minigame::Object& object, Symbol name) override {
        if (name == Symbol(u"walker")) return new ChoosingController(object, true);
        if (name == Symbol(u"stubborn")) return new ChoosingController(object, false);
        return nullptr;
    }
};

class ObjectTest : public minigame_testing::MinigameDrawingFixture {
protected:
    minigame_testing::TestEngine* makeEngine() override { return new ControllingEngine(); }

    // A definition read from the source; kept until the test ends.
    minigame::ObjectDefinition& define(const char16_t* source) {
        definitions.push_back(std::make_unique<minigame::ObjectDefinition>());
        definitions.back()->read(gui_testing::dictionary(source));
        return *definitions.back();
    }
    // An object of a definition of the one behaviour "default" with steps of
    // the durations; each step notes "enter<i>" and "exit<i>".
    std::unique_ptr<minigame::Object> stepping(const std::vector<float>& durations) {
        std::u16string steps;
        for (std::size_t i = 0; i < durations.size(); ++i) {
            const std::u16string n = string::fromUtf8(std::to_string(i)).text();
            steps += u"( duration: " + std::u16string(string::fromUtf8(std::to_string(durations[i])).text()) +
                     u" onEnter: ( script: { pop 'enter" + n + u"' testGameNote } ) onExit: ( script: { pop 'exit" +
                     n + u"' testGameNote } ) ) ";
        }
        const std::u16string source = u"( name: 'crab' behaviors: [ ( name: 'default' steps: [ " + steps + u"] ) ] )";
        return std::make_unique<minigame::Object>(define(source.c_str()));
    }

    std::vector<std::unique_ptr<minigame::ObjectDefinition>> definitions;
};

// ---- steps in time -------------------------------------------------------------------------------------

TEST_F(ObjectTest, StepsEndWhenTheirTimeIsOverAndTheNextTakesTheTimeLeft) {
    struct Case {
        std::vector<float> durations;
        std::vector<float> frames;
        int step;
        float stepTime;
        Notes notes;
    };
    const Case cases[] = {
        // 0.5 of a frame of 1.2: the next step starts 0.7 in.
        {{0.5f, 2.0f}, {1.2f}, 1, 0.7f, {"exit0", "enter1"}},
        // ... and a next step shorter than 0.7 ends in the same frame.
        {{0.5f, 0.3f, 2.0f}, {1.2f}, 2, 0.4f, {"exit0", "enter1", "exit1", "enter2"}},
        // A step ends only once its time is past its duration.
        {{0.5f, 2.0f}, {0.25f, 0.25f}, 0, 0.5f, {}},
        // A negative duration never ends, even as the last step.
        {{0.5f, -1.0f}, {1.0f, 100.0f, 1000.0f}, 1, 1100.5f, {"exit0", "enter1"}},
        // The last step's end finishes the behaviour: back to its first step.
        {{0.25f}, {0.5f}, 0, 0.0f, {"exit0", "enter0"}},
        // Steps of no length all end in one frame (and their behaviour
        // begins again and waits there).
        {{0.0f, 0.0f}, {0.1f}, 0, 0.0f, {"exit0", "enter1", "exit1", "enter0"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<minigame::Object> object = stepping(c.durations);
        EXPECT_EQ(takeMinigameNotes(), Notes{"enter0"});
        for (float frame : c.frames) object->update(frame);
        EXPECT_EQ(object->stepIndex(), c.step) << c.durations.size() << " steps, frame " << c.frames.front();
        EXPECT_NEAR(object->stepTime(), c.stepTime, 1e-4f) << c.durations.size() << " steps";
        EXPECT_EQ(takeMinigameNotes(), c.notes) << c.durations.size() << " steps, frame " << c.frames.front();
        EXPECT_EQ(object->behaviorName(), Symbol(u"default"));
    }
}

TEST_F(ObjectTest, AStepLastsItsSkeletonUnlessItsDurationSaysOtherwise) {
    filePictureSkeleton(u"crabWalk", 1.5f);
    filePictureSkeleton(u"crabHop", 0.5f);
    minigame::Object object(define(u"( name: 'crab' behaviors: [ ( name: 'default' steps: [ "
                                   u"( skeleton: 'crabWalk' ) ( skeleton: 'crabHop' duration: 0.25 ) "
                                   u"( duration: 3 skeleton: 'crabHop' ) ] ) ] )"));
    const minigame::ObjectBehavior* steps = object.definition().behavior(Symbol(u"default"));
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->stepCount(), 3u);
    EXPECT_FLOAT_EQ(steps->step(0)->duration, 1.5f);
    EXPECT_FLOAT_EQ(steps->step(1)->duration, 0.25f);
    // The key read later wins, whatever its place in the text.
    EXPECT_FLOAT_EQ(steps->step(2)->duration, 3.0f);

    EXPECT_EQ(object.animationName(), Symbol(u"crabWalk"));
    object.update(1.4f);
    EXPECT_EQ(object.stepIndex(), 0);
    object.update(0.2f);
    EXPECT_EQ(object.stepIndex(), 1);
    EXPECT_EQ(object.animationName(), Symbol(u"crabHop"));
    EXPECT_EQ(object.animationTime(), 0.0f);
    // The third step shows the same animation: it goes on where it was.
    object.update(0.2f);
    EXPECT_EQ(object.stepIndex(), 2);
    EXPECT_NEAR(object.animationTime(), 0.2f, 1e-5f);
}

TEST_F(ObjectTest, SetAnimationRestartsOnlyAnotherAnimation) {
    minigame::Object object(define(u"( name: 'crab' behaviors: [ ( name: 'default' steps: [ ( ) ] ) ] )"));
    object.setAnimation(Symbol(u"crabWalk"));
    object.update(0.75f);
    object.setAnimation(Symbol(u"crabWalk"));
    EXPECT_FLOAT_EQ(object.animationTime(), 0.75f);
    object.setAnimation(Symbol(u"crabHop"));
    EXPECT_FLOAT_EQ(object.animationTime(), 0.0f);
}

// ---- behaviours and controllers ---------------------------------------------------------------------------

TEST_F(ObjectTest, ABehaviourRunsToItsEndAndTheObjectGoesBackToDefault) {
    minigame::Object object(define(u"( name: 'crab' behaviors: [ ( name: 'default' steps: [ ( duration: 5 ) ] ) "
                                   u"( name: 'hop' steps: [ ( duration: 0.25 ) ( duration: 0.25 ) ] ) ] )"));
    object.update(1.0f);
    object.setBehavior(Symbol(u"hop"));
    EXPECT_EQ(object.behaviorName(), Symbol(u"hop"));
    EXPECT_EQ(object.stepTime(), 0.0f);
    object.update(0.3f);
    EXPECT_EQ(object.stepIndex(), 1);
    object.update(0.3f);
    EXPECT_EQ(object.behaviorName(), Symbol(u"default"));
    EXPECT_EQ(object.stepIndex(), 0);
    EXPECT_EQ(object.stepTime(), 0.0f);
}

TEST_F(ObjectTest, ABehaviourTheDefinitionLacksIsReportedAndChangesNothing) {
    minigame::Object object(define(u"( name: 'crab' behaviors: [ ( name: 'default' steps: [ ( duration: 1 ) "
                                   u"( duration: 1 ) ] ) ] )"));
    object.update(1.5f);
    testing_support::CaptureStream log;
    object.setBehavior(Symbol(u"swim"));
    EXPECT_NE(log.text().find("crab failed to find behavior: swim"), std::string::npos) << log.text();
    EXPECT_EQ(object.behaviorName(), Symbol(u"default"));
    EXPECT_EQ(object.stepIndex(), 1);
    EXPECT_FLOAT_EQ(object.stepTime(), 0.5f);
}

TEST_F(ObjectTest, AControllerDecidesWhatFollowsABehaviour) {
    minigame::Object walker(define(u"( name: 'crab' controller: 'walker' behaviors: [ "
                                   u"( name: 'default' steps: [ ( duration: 0.5 ) ] ) "
                                   u"( name: 'walk' steps: [ ( duration: 2 ) ] ) ] )"));
    auto* controller = dynamic_cast<ChoosingController*>(walker.controller());
    ASSERT_NE(controller, nullptr);
    walker.update(0.75f);
    EXPECT_FLOAT_EQ(controller->updatedFor, 0.75f);
    EXPECT_EQ(controller->finished, 1);
    EXPECT_EQ(walker.behaviorName(), Symbol(u"walk"));

    // A controller that chooses nothing leaves the object in its last step:
    // the loop ends, and the step's end is not applied again and again.
    minigame::Object stubborn(define(u"( name: 'hermit' controller: 'stubborn' behaviors: [ "
                                     u"( name: 'default' steps: [ ( duration: 0.5 onExit: ( script: { pop 'exit' "
                                     u"testGameNote } ) ) ] ) ] )"));
    auto* holding = dynamic_cast<ChoosingController*>(stubborn.controller());
    ASSERT_NE(holding, nullptr);
    for (int i = 0; i < 3; ++i) stubborn.update(1.0f);
    EXPECT_EQ(holding->finished, 1);
    EXPECT_EQ(takeMinigameNotes(), Notes{"exit"});
    EXPECT_EQ(stubborn.stepIndex(), 0);
    // Until something sets a behaviour.
    stubborn.setBehavior(Symbol(u"default"));
    stubborn.update(1.0f);
    EXPECT_EQ(holding->finished, 2);

    // A controller name the minigame does not know gives no controller.
    minigame::Object plain(define(u"( name: 'shell' controller: 'unknown' behaviors: [ ( name: 'default' ) ] )"));
    EXPECT_EQ(plain.controller(), nullptr);
}

// ---- actions ------------------------------------------------------------------------------------------------

TEST_F(ObjectTest, ActionsRunAtTheObjectsPlaceAndAnExpiredObjectStandsStill) {
    minigame::Object object(define(
        u"( name: 'crab' behaviors: [ ( name: 'default' steps: [ ( duration: 1 ) ] ) "
        u"( name: 'vanish' steps: [ ( duration: 0.5 onEnter: ( script: { 'worldPosition' lookup toString "
        u"testGameNote } ) onExit: ( expire: 'yes' ) ) ( duration: 1 onEnter: ( script: { pop 'too late' "
        u"testGameNote } ) ) ] ) ] )"));
    object.setPosition(math::Vector3D(1.0f, 2.0f, 3.0f));
    object.setBehavior(Symbol(u"vanish"));
    EXPECT_EQ(takeMinigameNotes(), Notes{"[1 2 3]"});
    EXPECT_FALSE(object.isExpired());
    object.update(0.75f);
    EXPECT_TRUE(object.isExpired());
    EXPECT_EQ(takeMinigameNotes(), Notes{});
    EXPECT_EQ(object.stepIndex(), 0);
    const float animationTime = object.animationTime();
    object.update(1.0f);
    EXPECT_EQ(object.animationTime(), animationTime);
}

// ---- drawing ------------------------------------------------------------------------------------------------

class ObjectDrawingTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // A picture 20 wide whose node stands 30 right of the skeleton's origin.
        filePictureSkeleton(u"crabWalk", 1.0f, 20.0f, 10.0f, 30.0f);
        // The reference: 40 wide, so an object 80 wide is drawn twice as large.
        filePictureSkeleton(u"crabSize", 1.0f, 40.0f, 10.0f);
        addTexture(u"crabShadow");
    }
    minigame::ObjectDefinition& crab() {
        return define(u"( name: 'crab' referenceSkeleton: 'crabSize' width: 80 "
                      u"shadow: ( texture: 'crabShadow' size: [ 16 6 ] centered: 'false' ) "
                      u"behaviors: [ ( name: 'default' steps: [ ( skeleton: 'crabWalk' ) ] ) ] )");
    }
    // The horizontal extent of the quads drawn on the texture in the pass.
    math::Rectangle drawnIn(minigame::Object& object, const char16_t* pass, const std::string& texture) {
        drawing.clear();
        object.render3D(drawing, Symbol(pass));
        const std::vector<game_widget_testing::Piece> quads = drawing.quadsOf(texture);
        return quads.empty() ? math::Rectangle(0, 0, 0, 0) : game_widget_testing::extentOfAll(quads);
    }
    static int quadsOn(game_widget_testing::PieceCanvas& canvas, const std::string& texture) {
        return static_cast<int>(canvas.quadsOf(texture).size());
    }
};

TEST_F(ObjectDrawingTest, EachPassDrawsItsOwnPartMirroredWhenFacingLeft) {
    minigame::Object object(crab());
    EXPECT_FLOAT_EQ(object.definition().scale(), 2.0f);
    object.setPosition(math::Vector3D(100.0f, 50.0f, 0.0f));
    struct Case {
        const char16_t* pass;
        bool facingRight;
        int skeletonQuads;
        int shadowQuads;
        float left;   // of what is drawn
        float width;
    };
    const Case cases[] = {
        // The skeleton at twice its size: the picture 40 wide, 60 right of the object.
        {u"", true, 1, 0, 100.0f + 60.0f - 20.0f, 40.0f},
        {u"", false, 1, 0, 100.0f - 60.0f - 20.0f, 40.0f},
        // The shadow flat under the object at its own size, reaching right (left).
        {u"shadow", true, 0, 1, 100.0f, 16.0f},
        {u"shadow", false, 0, 1, 100.0f - 16.0f, 16.0f},
        // Another pass draws nothing.
        {u"glow", true, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        object.setFacingRight(c.facingRight);
        const math::Rectangle skeleton = drawnIn(object, c.pass, "crabWalk");
        EXPECT_EQ(quadsOn(drawing, "crabWalk"), c.skeletonQuads) << String(c.pass).toUtf8() << c.facingRight;
        EXPECT_EQ(quadsOn(drawing, "crabShadow"), c.shadowQuads) << String(c.pass).toUtf8() << c.facingRight;
        const math::Rectangle shadow = drawnIn(object, c.pass, "crabShadow");
        const math::Rectangle& drawn = c.skeletonQuads ? skeleton : shadow;
        EXPECT_NEAR(drawn.m_x, c.left, 1e-3f) << String(c.pass).toUtf8() << c.facingRight;
        EXPECT_NEAR(drawn.m_w, c.width, 1e-3f) << String(c.pass).toUtf8() << c.facingRight;
    }

    // Expired, nothing in any pass.
    object.expire();
    drawnIn(object, u"", "crabWalk");
    EXPECT_EQ(quadsOn(drawing, "crabWalk"), 0);
    drawnIn(object, u"shadow", "crabShadow");
    EXPECT_EQ(quadsOn(drawing, "crabShadow"), 0);
}

TEST_F(ObjectDrawingTest, AnObjectWithoutAnimationOrReferenceDrawsSafely) {
    // No step names a skeleton: nothing to draw. No reference: scale 1.
    minigame::Object still(define(u"( name: 'rock' behaviors: [ ( name: 'default' steps: [ ( ) ] ) ] )"));
    EXPECT_FLOAT_EQ(still.definition().scale(), 1.0f);
    drawnIn(still, u"", "crabWalk");
    EXPECT_TRUE(drawing.all().empty());
    // A reference skeleton without extent would scale the object to infinity.
    testing_support::CaptureStream quiet;
    EXPECT_FLOAT_EQ(define(u"( name: 'ghost' referenceSkeleton: 'nowhere' )").scale(), 1.0f);
}

// ---- collision ------------------------------------------------------------------------------------------------

TEST_F(ObjectTest, CollisionShapesFollowTheObjectItsMirrorAndTheLevelCamera) {
    minigame::Object object(define(u"( name: 'crab' behaviors: [ ( name: 'default' ) ] "
                                   u"collisionSpheres: [ ( center: [ 2 0 0 ] radius: 1 ) ] "
                                   u"collisionCapsules: [ ( start: [ 0 1 0 ] end: [ 0 3 0 ] radius: 0.5 ) ] )"));
    object.setPosition(math::Vector3D(10.0f, 0.0f, 0.0f));
    auto near = [](const math::Vector3D& a, const math::Vector3D& b) { return (a - b).length() < 1e-4f; };
    EXPECT_TRUE(near(object.collisionSphere(0).center, math::Vector3D(12.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(object.collisionSphere(0).radius, 1.0f);
    object.setFacingRight(false);
    EXPECT_TRUE(near(object.collisionSphere(0).center, math::Vector3D(8.0f, 0.0f, 0.0f)));
    // The object's own turn: 90 degrees about z takes +x to +y.
    object.transform().setAxis(math::Vector3D(0.0f, 0.0f, 1.0f));
    object.transform().setAngle(90.0f);
    object.setFacingRight(true);
    EXPECT_TRUE(near(object.collisionSphere(0).center, math::Vector3D(10.0f, 2.0f, 0.0f)))
        << object.collisionSphere(0).center.toString().toUtf8();
    // Then the level camera's rotation comes first.
    object.transform().setAngle(0.0f);
    engine->level()->seenThrough = std::make_unique<video::Camera>();
    engine->level()->seenThrough->setRotation(math::Vector3D(0.0f, 0.0f, 1.0f), 90.0f);
    EXPECT_TRUE(near(object.collisionSphere(0).center, math::Vector3D(10.0f, 2.0f, 0.0f)));
    EXPECT_TRUE(near(object.collisionCapsule(0).end, math::Vector3D(7.0f, 0.0f, 0.0f)))
        << object.collisionCapsule(0).end.toString().toUtf8();
    engine->level()->seenThrough.reset();

    // Overlaps: touching spheres do not count; the capsule answers too.
    struct Case {
        math::Sphere probe;
        bool hit;
    };
    const Case cases[] = {
        {math::Sphere(math::Vector3D(13.5f, 0.0f, 0.0f), 0.6f), true},
        {math::Sphere(math::Vector3D(14.0f, 0.0f, 0.0f), 1.0f), false},   // touching
        {math::Sphere(math::Vector3D(10.0f, 4.0f, 0.0f), 0.6f), true},    // the capsule's end
        {math::Sphere(math::Vector3D(10.0f, -2.0f, 0.0f), 0.5f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(object.intersectsSphere(c.probe), c.hit) << c.probe.center.toString().toUtf8();
}

// ---- definitions and markers ---------------------------------------------------------------------------

TEST_F(ObjectTest, ReadingAgainReplacesTheListsAndKeepsWhatIsAbsent) {
    minigame::ObjectDefinition& definition =
        define(u"( name: 'crab' width: 10 collisionSpheres: [ ( radius: 1 ) ( radius: 2 ) ] "
               u"behaviors: [ ( name: 'default' steps: [ ( ) ( ) ] ) ( name: 'hop' steps: [ ( ) ] ) ] )");
    {
        testing_support::CaptureStream log;
        definition.read(gui_testing::dictionary(u"( collisionSpheres: [ ( radius: 3 ) 7 ] behaviors: [ "
                                                u"( name: 'default' steps: [ ( duration: 1 ) ] ) ] )"));
        EXPECT_NE(log.text().find("element 1 of 'collisionSpheres' is no dictionary"), std::string::npos);
    }
    EXPECT_EQ(definition.name(), Symbol(u"crab"));
    EXPECT_FLOAT_EQ(definition.width(), 10.0f);
    ASSERT_EQ(definition.collisionSpheres().size(), 1u);
    EXPECT_FLOAT_EQ(definition.collisionSpheres().get(0).radius, 3.0f);
    ASSERT_NE(definition.behavior(Symbol(u"default")), nullptr);
    EXPECT_EQ(definition.behavior(Symbol(u"default"))->stepCount(), 1u);
    EXPECT_NE(definition.behavior(Symbol(u"hop")), nullptr);
    EXPECT_EQ(definition.behavior(Symbol(u"swim")), nullptr);
}

TEST_F(ObjectTest, MarkersPlaceObjectsOfTheEnginesDefinitions) {
    minigame::ObjectMarker marker;
    marker.read(gui_testing::dictionary(u"( name: 'crab' position: [ 1 2 3 ] )"));
    bang::Dictionary written;
    marker.write(written);
    minigame::ObjectMarker copy;
    copy.read(written);
    EXPECT_EQ(copy.name(), Symbol(u"crab"));
    EXPECT_EQ(copy.position(), math::Vector3D(1.0f, 2.0f, 3.0f));

    // The test engine ran no "defineMinigameObjects": no definition of the name.
    testing_support::CaptureStream log;
    EXPECT_EQ(marker.createObject(), nullptr);
    EXPECT_NE(log.text().find("'crab'"), std::string::npos);
}

}  // namespace minigame_object_testing
