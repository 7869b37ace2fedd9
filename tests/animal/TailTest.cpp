// The monkey's tail: its chain, its pose in each mode, the pull of a running
// update, the random mode changes, the tip that follows the mouse, and the
// strip it draws along the atoms as the island's camera shows them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "animal/AnimalTesting.h"
#include "animal/Tail.h"
#include "framework/Input.h"
#include "math/Atom3D.h"
#include "math/Constraint3D.h"
#include "math/Random.h"
#include "math/Structure3D.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DRope.h"
#include "texture/TextureManager.h"

namespace tail_testing {

using namespace animal_testing;
using math::Vector2D;
using math::Vector3D;

constexpr unsigned ATOMS = animal::Tail::ATOM_COUNT;

Vector3D times(Vector3D v, float factor) {
    v *= factor;
    return v;
}

// The pose written out: link (length x scale / 11) after link from the root,
// the first turned by the start angle about (0, 0, -1), each next one further
// by the mode's turn; mirrored in x when facing left.
std::vector<Vector3D> poseOf(const Vector3D& root, float length, float scale, float startAngle, int mode,
                             float modeTime, int facing) {
    const float link = length * scale / 11.0f;
    std::vector<Vector3D> points{root};
    Vector3D running = root;
    double angle = startAngle;
    for (unsigned i = 1; i < ATOMS; ++i) {
        const double radians = angle * 3.14159265358979 / 180.0;
        Vector3D step(static_cast<float>(-link * std::cos(radians)), static_cast<float>(link * std::sin(radians)), 0.0f);
        if (facing == 1) step.x = -step.x;
        running += step;
        points.push_back(running);
        if (mode == 0) angle += std::min(i * 4.0, 30.0) + 5.0;
        if (mode == 1) angle += std::sin(i * 0.5) * 15.0;
        if (mode == 2) angle += std::sin(i * 0.5 - 2.0 * modeTime) * 10.0;
    }
    return points;
}

std::vector<Vector3D> atomsOf(const animal::Tail& tail) {
    std::vector<Vector3D> points;
    for (unsigned i = 0; i < ATOMS; ++i) points.push_back(tail.chain().atom(i)->position);
    return points;
}

void expectAtoms(const std::vector<Vector3D>& actual, const std::vector<Vector3D>& expected, float tolerance,
                 const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(what + ", atom " + std::to_string(i));
        expectNear(actual[i], expected[i], tolerance);
    }
}

// A seed under which a tail's first draw (after one second) picks the mode.
std::uint32_t seedDrawingMode(int mode) {
    for (std::uint32_t seed = 1; seed < 500; ++seed) {
        math::seedRandom(seed);
        math::randomFloat(4.0f, 12.0f);
        if (math::randomInt(0, 2) == mode) return seed;
    }
    ADD_FAILURE() << "no seed draws mode " << mode;
    return 0;
}

class TailTest : public AnimalFixture {
protected:
    void TearDown() override {
        framework::Input::destroyInstance();
        AnimalFixture::TearDown();
    }

    // A 64 by 64 texture "monkeyTail".
    void addTailTexture() {
        auto pixels = std::make_unique<surface::Surface>(texture_testing::plain(64, 64, 120, 80, 40));
        database->textureManager()->add(new TextureSimple(database, Symbol(u"monkeyTail"), std::move(pixels)));
    }
};

TEST_F(TailTest, TheChainIsARopeOfTwelveAtomsPinnedAtTheRootWithTheTipPinOff) {
    animal::Tail tail(150.0f, 16.0f);
    const physics::Structure3D& chain = tail.chain();
    EXPECT_EQ(chain.numAtoms(), 12u);
    EXPECT_EQ(chain.numConstraintIterations, 10u);
    ASSERT_EQ(chain.numConstraints(), 3u);
    EXPECT_EQ(chain.constraint(0)->name(), Symbol(u"rope"));
    EXPECT_EQ(chain.constraint(1)->name(), Symbol(u"pin"));
    EXPECT_EQ(chain.constraint(2)->name(), Symbol(u"pin"));
    const auto* rope = static_cast<const physics::Constraint3DRope*>(chain.constraint(0));
    EXPECT_EQ(rope->first, 0u);
    EXPECT_EQ(rope->last, 11u);
    EXPECT_FLOAT_EQ(rope->length, 150.0f / 11.0f);
    EXPECT_EQ(rope->mode, physics::DistanceMode::atMost);
    const auto* root = static_cast<const physics::Constraint3DPin*>(chain.constraint(1));
    const auto* tip = static_cast<const physics::Constraint3DPin*>(chain.constraint(2));
    EXPECT_EQ(root->atom, 0u);
    EXPECT_TRUE(root->enabled);
    EXPECT_EQ(tip->atom, 11u);
    EXPECT_FALSE(tip->enabled);
    EXPECT_FALSE(tail.tipFollowsMouse());
    EXPECT_EQ(tail.mode(), animal::Tail::CURL);
    EXPECT_EQ(tail.modeTimer(), 1.0f);
    EXPECT_EQ(tail.curlAngle(), 0.0f);
    EXPECT_EQ(tail.painted(), 0.0f);

    // Moving the tail moves the root pin; the tip pin follows the flag.
    tail.setPosition(Vector3D(5, 6, 7));
    EXPECT_EQ(root->point, Vector3D(5, 6, 7));
    EXPECT_EQ(tail.position(), Vector3D(5, 6, 7));
    tail.setTipFollowsMouse(true);
    EXPECT_TRUE(tip->enabled);
    tail.setTipFollowsMouse(false);
    EXPECT_FALSE(tip->enabled);
    tail.setPainted(1.0f);
    EXPECT_EQ(tail.painted(), 1.0f);
}

TEST_F(TailTest, ASnappedTailLiesInThePoseOfItsModeFacingAndScale) {
    struct Case {
        const char* what;
        int mode;
        int facing;
        float scale;
        float modeTime;   // run after the draw that sets the mode
        bool updated;     // the curl angle has been computed (45 at time 0)
    };
    const Case cases[] = {
        {"before any update: start angle 0", 0, 0, 1.0f, 0.0f, false},
        {"curl", 0, 0, 1.0f, 0.0f, true},
        {"curl facing left at double scale", 0, 1, 2.0f, 0.0f, true},
        {"wave", 1, 0, 1.0f, 0.0f, true},
        {"travelling wave after 0.75 s", 2, 1, 0.5f, 0.75f, true},
    };
    const Vector3D root(40, -20, -15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        animal::Tail tail(150.0f, 16.0f);
        tail.setScale(c.scale);
        tail.setFacing(c.facing);
        if (c.mode != 0) {
            math::seedRandom(seedDrawingMode(c.mode));
            tail.update(1.0f);
            ASSERT_EQ(tail.mode(), c.mode);
        } else if (c.updated) {
            tail.update(0.25f);
        }
        if (c.modeTime > 0.0f) tail.update(c.modeTime);
        if (c.mode != 0) {
            EXPECT_FLOAT_EQ(tail.modeTime(), c.modeTime);
        }
        EXPECT_EQ(tail.curlAngle(), c.updated ? 45.0f : 0.0f);
        tail.setPosition(root);
        tail.snapToPose();
        expectAtoms(atomsOf(tail),
                    poseOf(root, 150.0f, c.scale, tail.curlAngle(), c.mode, tail.modeTime(), c.facing), 1e-3f,
                    c.what);
        // At rest there: a following update neither swings nor moves it.
        for (unsigned i = 0; i < ATOMS; ++i) {
            const physics::Atom3D* atom = tail.chain().atom(i);
            EXPECT_EQ(atom->previousPosition, atom->position) << "atom " << i;
        }
    }
}

TEST_F(TailTest, AResetTailHangsStillInsteadOfFlyingFromWhereItWas) {
    // The tail lay at the origin; the monkey is reset far away.
    animal::Tail tail(150.0f, 16.0f);
    tail.update(0.033f);
    const Vector3D root(600, 200, -40);
    tail.setPosition(root);
    tail.snapToPose();
    const std::vector<Vector3D> pose = atomsOf(tail);
    // The monkey also updates its tail with no time while drawing it.
    tail.update(0.0f);
    expectAtoms(atomsOf(tail), pose, 1e-3f, "an update of no time");
    tail.update(0.033f);
    expectAtoms(atomsOf(tail), pose, 1e-2f, "one frame after the reset");
}

TEST_F(TailTest, AnUpdateStepsThePhysicsThenPullsEveryAtomATenthTowardsItsPose) {
    // A moving chain, not yet in its pose: the atoms on a line to the right of
    // the root, each drifting down and to the side.
    const Vector3D root(10, 20, 0);
    animal::Tail tail(150.0f, 16.0f);
    tail.setPosition(root);
    physics::Structure3D reference;
    reference.setNumAtoms(ATOMS);
    reference.numConstraintIterations = 10;
    reference.addConstraint(new physics::Constraint3DRope(0, 11, 150.0f / 11.0f, physics::DistanceMode::atMost));
    reference.addConstraint(new physics::Constraint3DPin(0, root));
    for (unsigned i = 0; i < ATOMS; ++i) {
        const Vector3D at = root + Vector3D(14.0f * i, 3.0f * i, 0);
        const Vector3D velocity(0.5f * i, -2.0f, 0.25f);
        for (physics::Structure3D* chain : {&tail.chain(), &reference}) {
            chain->atom(i)->position = at;
            chain->atom(i)->previousPosition = at - velocity;
        }
    }
    const float dt = 0.04f;
    tail.update(dt);

    // Without a framework the step before is the framework's first one.
    reference.update(0.033f, dt);
    std::vector<Vector3D> expected;
    const std::vector<Vector3D> pose = poseOf(root, 150.0f, 1.0f, 45.0f, 0, 0.0f, 0);
    expected.push_back(root);
    for (unsigned i = 1; i < ATOMS; ++i) {
        const Vector3D stepped = reference.atom(i)->position;
        expected.push_back(stepped + times(pose[i] - stepped, 0.1f));
    }
    expectAtoms(atomsOf(tail), expected, 1e-3f, "after one update");
}

TEST_F(TailTest, ModesChangeAtRandomAfterOneSecondThenEveryFourToTwelveSeconds) {
    // What the seeded generator will draw: (timer, mode) pairs.
    const std::uint32_t seed = 2024;
    math::seedRandom(seed);
    std::vector<std::pair<float, int>> draws;
    for (int i = 0; i < 12; ++i) {
        const float timer = math::randomFloat(4.0f, 12.0f);
        draws.emplace_back(timer, math::randomInt(0, 2));
    }

    math::seedRandom(seed);
    animal::Tail tail(150.0f, 16.0f);
    tail.update(0.5f);
    EXPECT_EQ(tail.modeTimer(), 0.5f);
    EXPECT_EQ(tail.mode(), 0);
    float sinceDraw = 0.0f;
    float expectedModeTime = 0.5f;
    int mode = 0;
    float timer = 0.5f;
    std::size_t next = 0;
    for (int frame = 0; frame < 200 && next < draws.size(); ++frame) {
        tail.update(0.5f);
        sinceDraw += 0.5f;
        expectedModeTime += 0.5f;
        timer -= 0.5f;
        if (timer <= 0.0f) {
            const auto [drawnTimer, drawnMode] = draws[next++];
            ASSERT_GE(drawnTimer, 4.0f);
            ASSERT_LE(drawnTimer, 12.0f);
            timer = drawnTimer;
            if (drawnMode != mode) expectedModeTime = 0.0f;
            mode = drawnMode;
            sinceDraw = 0.0f;
        }
        ASSERT_NEAR(tail.modeTimer(), timer, 1e-3f) << "frame " << frame;
        ASSERT_EQ(tail.mode(), mode) << "frame " << frame;
        ASSERT_NEAR(tail.modeTime(), expectedModeTime, 1e-3f) << "frame " << frame;
    }
    EXPECT_EQ(next, draws.size());

    // A first draw that picks the current mode keeps its time running.
    math::seedRandom(seedDrawingMode(0));
    animal::Tail same(150.0f, 16.0f);
    same.update(0.6f);
    same.update(0.6f);
    EXPECT_EQ(same.mode(), 0);
    EXPECT_GE(same.modeTimer(), 4.0f - 0.2f);
    EXPECT_FLOAT_EQ(same.modeTime(), 1.2f);
}

TEST_F(TailTest, TheTipFollowsTheMouseAtTheRootsDepthNoFartherThanTheTailReaches) {
    island::Island* island = makeIsland();
    ASSERT_NE(island, nullptr);
    const Vector3D root(10, 20, -30);
    struct Case {
        const char* what;
        Vector3D aim;    // where the mouse points at the root's depth
        bool reached;    // within the tail's length
    };
    const Case cases[] = {
        {"near, to the upper right", root + Vector3D(50, 30, 0), true},
        {"near, below", root + Vector3D(-20, -90, 0), true},
        {"far to the right", root + Vector3D(260, 10, 0), false},
        {"far to the lower left", root + Vector3D(-200, -150, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2D pixel = island->camera().project(c.aim);
        const math::Point mouse(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
        framework::Input::instance()->setMousePosition(mouse);
        // Where the mouse's pixel really points at the root's depth.
        const math::Segment ray = island->camera().unproject(Vector2D(mouse.x, mouse.y));
        const float t = (ray.end.z - root.z) / (ray.end.z - ray.start.z);
        const Vector3D aim(ray.end.x + (ray.start.x - ray.end.x) * t, ray.end.y + (ray.start.y - ray.end.y) * t,
                           root.z);
        Vector3D offset = aim - root;
        if (!c.reached) {
            ASSERT_GT(offset.length(), 150.0f);
            offset.normalize();
            offset *= 150.0f;
        }

        animal::Tail tail(150.0f, 16.0f);
        tail.setPosition(root);
        tail.snapToPose();
        tail.setTipFollowsMouse(true);
        tail.update(0.033f);
        const auto* pin = static_cast<const physics::Constraint3DPin*>(tail.chain().constraint(2));
        expectNear(pin->point, root + offset, 0.01f);
        EXPECT_NEAR((pin->point - root).length(), c.reached ? offset.length() : 150.0f, 0.01f);
        // The physics puts the tip on the pin, then the pose pulls it a tenth away.
        const Vector3D poseTip = poseOf(root, 150.0f, 1.0f, 45.0f, 0, 0.0f, 0).back();
        expectNear(tail.tipPosition(), pin->point + times(poseTip - pin->point, 0.1f), 0.01f);
        EXPECT_NEAR(tail.tipPosition().z, root.z, 1e-3f);

        // Let go, the tip no longer keeps to the mouse.
        tail.setTipFollowsMouse(false);
        for (int i = 0; i < 30; ++i) tail.update(0.033f);
        EXPECT_GT((tail.tipPosition() - (root + offset)).length(), 1.0f);
    }
}

TEST_F(TailTest, TheStripRunsAlongTheAtomsOnTheScreenWithTheTailTexture) {
    island::Island* island = makeIsland();
    ASSERT_NE(island, nullptr);
    addTailTexture();
    const Vector3D root(-30, 40, 20);
    animal::Tail tail(150.0f, 16.0f);
    tail.setScale(1.5f);
    tail.update(0.033f);
    tail.setPosition(root);
    tail.snapToPose();

    DrawingRecorder canvas;
    tail.render(canvas);
    const math::CatmullRomSpline2D& spline = tail.spline();
    ASSERT_EQ(spline.numPoints(), 14u);
    const std::vector<Vector3D> atoms = atomsOf(tail);
    video::Camera& camera = island->camera();
    expectNear(spline.controlPoint(0), camera.project(times(atoms[0], 2.0f) - atoms[1]));
    for (unsigned i = 0; i < ATOMS; ++i) expectNear(spline.controlPoint(i + 1), camera.project(atoms[i]));
    expectNear(spline.controlPoint(13), camera.project(times(atoms[11], 2.0f) - atoms[10]));

    const video::LineStyle& style = tail.stripStyle();
    ASSERT_GT(spline.length(), 0.0f);
    EXPECT_EQ(style.m_texture, database->textureManager()->texture(Symbol(u"monkeyTail")));
    EXPECT_FLOAT_EQ(style.m_tOffset, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(style.m_tScale, 56.0f / spline.length());
    EXPECT_FLOAT_EQ(style.m_sLeft, 110.0f / 64.0f);
    EXPECT_FLOAT_EQ(style.m_sRight, 146.0f / 64.0f);
    const float width = 16.0f * 1.5f * island->perspectiveScale(atoms[0]).x;
    EXPECT_FLOAT_EQ(style.m_lineWidthStart, width);
    EXPECT_FLOAT_EQ(style.m_lineWidthEnd, width);
    EXPECT_EQ(style.m_steps, 2);
    EXPECT_FALSE(style.m_lit);
    EXPECT_FALSE(style.m_cull);
    EXPECT_FALSE(style.m_depthTest);
    EXPECT_FALSE(style.m_depthWrite);
    // Eleven segments (atom to atom) of two pieces each: 23 vertex pairs.
    const auto drawnStrip = std::find_if(canvas.log.begin(), canvas.log.end(),
                                         [](const std::string& line) { return line.rfind("renderVertexRenderer", 0) == 0; });
    ASSERT_NE(drawnStrip, canvas.log.end());
    EXPECT_EQ(*drawnStrip, "renderVertexRenderer 46");
}

TEST_F(TailTest, WithoutAnIslandNothingIsDrawn) {
    animal::Tail tail(150.0f, 16.0f);
    tail.setPosition(Vector3D(10, 0, 0));
    tail.snapToPose();
    DrawingRecorder canvas;
    tail.render(canvas);
    EXPECT_EQ(tail.spline().numPoints(), 0u);
    EXPECT_TRUE(canvas.log.empty());
}

}  // namespace tail_testing
