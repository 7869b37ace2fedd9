/*
 * Tests how pirates::Ammo behaves in a battle: its mover choice, script timing, hits, water,
 * collision capsule, shadow curves and the banana path that chains barrels. Most tests call
 * battle() first, build a shot with flying() or hand one to the level, step it by STEP and check
 * its state, position, mover geometry or the script notes gathered through takeNotes().
 * Definitions edited by a test are copies from variant(), so shared kinds stay unchanged and each
 * shot's pointer to its kind stays valid for the whole test.
 */
#include <algorithm>
#include <memory>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoMover.h"
#include "Pirates/source/AmmoMoverBananaRang.h"
#include "Pirates/source/PiratesLevel.h"
#include "PiratesBattleTesting.h"

namespace {

using pirates_testing::BattleTest;
using pirates_testing::STEP;
using Volumes = pirates_testing::SomeVolumes;

class AmmoTest : public BattleTest {
protected:
    // A projectile of the kind flying from the point; the test owns it.
    std::unique_ptr<pirates::Ammo> flying(pirates::AmmoDefinition& kind, const math::Vector3D& from,
                                          const math::Vector3D& direction, float speed) {
        // The shot keeps a pointer to the kind, so the kind must outlive it; kinds from ammo() or
        // variant() do.
        auto shot = std::make_unique<pirates::Ammo>(&kind, 0);
        shot->launch(from, direction, speed, 20.0f);
        return shot;
    }
    pirates::AmmoDefinition& variant(const char16_t* kind) {
        // Copies the named kind so a test can change fields freely; holding each copy by
        // unique_ptr keeps earlier references valid when the vector grows.
        variants.push_back(std::make_unique<pirates::AmmoDefinition>(ammo(kind)));
        return *variants.back();
    }
    // The distance from the point to the nearest place the projectile passes.
    static float passesWithin(pirates::Ammo& shot, const math::Vector3D& point, int updates) {
        // Starting from the current distance counts a point the shot is already sitting on.
        float nearest = (shot.worldPosition() - point).length();
        for (int i = 0; i < updates; ++i) {
            const math::Vector3D before = shot.worldPosition();
            shot.update(STEP);
            math::Vector3D closest;
            float t = 0.0f;
            // Checking the whole segment of each step, not just its end, catches a fast shot that
            // jumps past the point within one update.
            math::Segment(before, shot.worldPosition()).closestPoint(point, closest, t);
            nearest = std::min(nearest, (closest - point).length());
        }
        return nearest;
    }
    std::vector<std::unique_ptr<pirates::AmmoDefinition>> variants;
};

TEST_F(AmmoTest, OnlyBananasFlyTheSplinePath) {
    battle();
    pirates::AmmoDefinition& capitalised = variant(u"banana");
    // The copy differs from the real banana only in the capital letter, so the case shows the
    // spline mover is picked by the exact name.
    capitalised.name = Symbol(u"Banana");
    struct Case {
        pirates::AmmoDefinition* kind;
        bool spline;
    };
    for (const Case c : {Case{&ammo(u"banana"), true}, Case{&capitalised, false}, Case{&ammo(u"coconut"), false}}) {
        pirates::Ammo shot(c.kind, 0);
        EXPECT_EQ(dynamic_cast<pirates::AmmoMoverBananaRang*>(&shot.mover()) != nullptr, c.spline)
            << c.kind->name.toNonNullString().toUtf8();
        // A shot that was never launched stays in STATE_MADE.
        EXPECT_EQ(shot.state(), pirates::Ammo::STATE_MADE);
    }
}

TEST_F(AmmoTest, TheFlightScriptRunsAfterATenthOfASecondThenByItsDelay) {
    battle();
    // A copy of noisy with no delay between runs, compared against the unchanged noisy kind.
    pirates::AmmoDefinition& everyUpdate = variant(u"noisy");
    everyUpdate.flightScriptDelay = 0.0f;
    struct Case {
        pirates::AmmoDefinition* kind;
        unsigned runsAfter[12];   // after 1 to 12 updates
    };
    const Case cases[] = {
        {&ammo(u"noisy"), {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2}},   // 0.1 s, then 0.25 s apart
        {&everyUpdate, {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        auto shot = flying(*c.kind, math::Vector3D(0, 100, 0), math::Vector3D(0, 1, 0), 50);
        takeNotes();
        for (unsigned i = 0; i < 12; ++i) {
            shot->update(STEP);
            unsigned runs = 0;
            // Counts every "flying" note so far, so runsAfter holds running totals rather than
            // per-update counts.
            for (const std::string& note : pirates_testing::scriptNotes()) runs += note == "flying" ? 1 : 0;
            EXPECT_EQ(runs, c.runsAfter[i]) << "after " << i + 1;
        }
        // Empties the note list and resets the fixture's counter so the next case counts from
        // zero.
        pirates_testing::scriptNotes().clear();
        notesTaken = 0;
    }
}

TEST_F(AmmoTest, HitsEndTheProjectileOnlyWhenItExpiresOnContact) {
    battle();
    pirates::AmmoDefinition& piercing = variant(u"noisy");
    piercing.expiresOnContact = false;
    Volumes first, second;
    for (const bool expires : {true, false}) {
        // The piercing copy differs only in expiresOnContact, so any difference between the two
        // runs comes from that flag.
        auto shot = flying(expires ? ammo(u"noisy") : piercing, math::Vector3D(0, 100, 0), math::Vector3D(1, 0, 0), 50);
        takeNotes();
        // A shot tracks each volume it has hit, so the first volume turns false after the hit
        // while a second, untouched volume stays true.
        EXPECT_TRUE(shot->hasNotHit(&first));
        shot->hit(&first);
        EXPECT_EQ(shot->isFinished(), expires);
        EXPECT_FALSE(shot->hasNotHit(&first));
        EXPECT_TRUE(shot->hasNotHit(&second));
        if (!expires) {
            shot->hit(&second);
            EXPECT_FALSE(shot->hasNotHit(&second));
            EXPECT_FALSE(shot->isFinished());
        }
        // Each hit gives one "splat": one for the expiring shot, two for the piercing shot that
        // hits both volumes.
        EXPECT_EQ(takeNotes(), std::vector<std::string>(expires ? 1 : 2, "splat"));
        EXPECT_FALSE(shot->hasHit());   // the level marks what it counts
    }
}

TEST_F(AmmoTest, TheWaterEndsTheProjectileOrLetsItSink) {
    battle();
    struct Case {
        const char16_t* kind;
        std::int32_t underwater;
    };
    // Coconut ends on entering the water, while fish switches to STATE_IN_WATER.
    for (const Case c : {Case{u"coconut", pirates::Ammo::STATE_FINISHED}, Case{u"fish", pirates::Ammo::STATE_IN_WATER}}) {
        auto shot = flying(ammo(c.kind), math::Vector3D(0, 0.5f, 0), math::Vector3D(0, -1, 0), 10);
        // Launched 0.5 above the water straight down at speed 10, the shot must go under within
        // four updates.
        for (int i = 0; i < 4 && !shot->isSubmerged(); ++i) shot->update(STEP);
        ASSERT_TRUE(shot->isSubmerged());
        EXPECT_EQ(shot->state(), c.underwater) << String(c.kind).toUtf8();
        const float depth = shot->worldPosition().y;
        // After going under, the shot adds no more tail points, although it keeps moving down.
        const unsigned tail = shot->tail().pointCount();
        shot->update(STEP);
        EXPECT_LT(shot->worldPosition().y, depth);   // the mover goes on in every state
        EXPECT_EQ(shot->state(), c.underwater);
        EXPECT_EQ(shot->tail().pointCount(), tail);
    }
}

TEST_F(AmmoTest, TheSplashComesOnceWhenTheLowestPointGoesUnder) {
    battle();
    auto shot = flying(ammo(u"noisy"), math::Vector3D(0, 3, 0), math::Vector3D(1, 0, 0), 10);
    takeNotes();
    int splashedAt = -1;
    for (int i = 0; i < 40; ++i) {
        // Read before the update, so a splash counts only in the update where the shot first
        // touches the water.
        const bool wasTouching = shot->touchesWater();
        shot->update(STEP);
        const std::vector<std::string> notes = takeNotes();
        if (std::count(notes.begin(), notes.end(), "splash") == 0) continue;
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "splash"), 1);
        EXPECT_FALSE(wasTouching);
        EXPECT_TRUE(shot->touchesWater());
        EXPECT_LT(splashedAt, 0) << "a second splash";
        splashedAt = i;
        // The splash comes while the shot touches the water but before it is submerged.
        EXPECT_FALSE(shot->isSubmerged());
    }
    EXPECT_GE(splashedAt, 0);
    EXPECT_TRUE(shot->isFinished());
    EXPECT_TRUE(shot->hasSplashed());
}

TEST_F(AmmoTest, TheCollisionCapsuleFollowsTheLastStep) {
    battle();
    auto shot = flying(ammo(u"coconut"), math::Vector3D(0, 50, 0), math::Vector3D(0, 0, -1), 100);
    math::Capsule capsule = shot->collisionCapsule();
    // Before any update, the capsule has length zero at the launch point.
    EXPECT_EQ(capsule.start, math::Vector3D(0, 50, 0));
    EXPECT_EQ(capsule.end, math::Vector3D(0, 50, 0));
    EXPECT_FLOAT_EQ(capsule.radius, 1.0f);
    shot->update(STEP);
    const math::Vector3D now = shot->worldPosition();
    shot->update(STEP);
    capsule = shot->collisionCapsule();
    // After two updates, the capsule runs from the position after the first update to the position
    // after the second.
    EXPECT_EQ(capsule.start, now);
    EXPECT_EQ(capsule.end, shot->worldPosition());
    EXPECT_FLOAT_EQ(shot->growTime(), 0.2f);
}

TEST_F(AmmoTest, TheShadowFadesAndSpreadsWithHeight) {
    // No battle() is needed because these are static curves of height: alpha is 0.5 at 0 and 0.05
    // at both 45 and 300; spread is 0.955 at 45 and 0.1 at 5000.
    EXPECT_NEAR(pirates::Ammo::shadowAlpha(45.0f), 0.05f, 1e-6f);
    EXPECT_NEAR(pirates::Ammo::shadowSpread(45.0f), 0.955f, 1e-6f);
    EXPECT_FLOAT_EQ(pirates::Ammo::shadowAlpha(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(pirates::Ammo::shadowAlpha(300.0f), 0.05f);
    EXPECT_FLOAT_EQ(pirates::Ammo::shadowSpread(5000.0f), 0.1f);
}

// ---- movers ------------------------------------------------------------------------------------------

TEST_F(AmmoTest, TheBallisticMoverTakesTheVelocityFirst) {
    battle();
    auto shot = flying(ammo(u"coconut"), math::Vector3D(0, 100, 0), math::Vector3D(1, 0, 0), 10);
    shot->update(0.5f);
    // These numbers fit velocity being updated before position, with a downward pull of 100: vy =
    // -100 × 0.5 = -50, then y = 100 - 50 × 0.5 = 75 and x = 10 × 0.5 = 5.
    EXPECT_EQ(shot->worldPosition(), math::Vector3D(5, 75, 0));
    pirates::AmmoMoverDefault& mover = dynamic_cast<pirates::AmmoMoverDefault&>(shot->mover());
    EXPECT_EQ(mover.velocity(), math::Vector3D(10, -50, 0));
    struct Case {
        float z;
        bool away;
    };
    // movesAway is true only for the positive z value; both -1 and 0 give false.
    for (const Case c : {Case{-1.0f, false}, Case{0.0f, false}, Case{1e-3f, true}}) {
        mover.setVelocity(math::Vector3D(3, 4, c.z));
        EXPECT_EQ(mover.movesAway(), c.away) << c.z;
    }
}

TEST_F(AmmoTest, ABananaChainsTheThreeNearestBarrelsInTurn) {
    battle();
    std::vector<pirates::AmmoBarrel*> barrels;
    // Four banana barrels lie 300 apart ahead of the launch; only the first three are chained, in
    // order of distance.
    for (float z : {-500.0f, -800.0f, -1100.0f, -1400.0f}) barrels.push_back(dropBarrel(u"banana", {0, 5, z}));
    auto shot = flying(ammo(u"banana"), math::Vector3D(0, 20, 0), math::Vector3D(0, 0, -1), 100);
    auto& mover = dynamic_cast<pirates::AmmoMoverBananaRang&>(shot->mover());
    ASSERT_EQ(mover.targetCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(mover.target(i), barrels[i]);
    EXPECT_FALSE(mover.movesAway());
    // In chain order along the path, never the fourth.
    const int updates[] = {200, 100, 100};
    // Each call resumes the same shot where the previous one stopped, so barrel 0 has 200 updates
    // to be passed and each later barrel 100 more.
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_LT(passesWithin(*shot, barrels[i]->worldPosition(), updates[i]), 2.0f) << i;
    // In 200 further updates, the shot never comes within 90 of the fourth barrel, and it ends
    // underwater.
    EXPECT_GT(passesWithin(*shot, barrels[3]->worldPosition(), 200), 90.0f);
    EXPECT_TRUE(shot->isFinished());   // dived under the water
}

TEST_F(AmmoTest, ABananaReachesSixHundredAndNoFurther) {
    battle();
    struct Case {
        float z;
        unsigned chained;
    };
    // A barrel exactly 800 away is chained; one 800.01 away is not.
    for (const Case c : {Case{-800.0f, 1}, Case{-800.01f, 0}}) {
        // battle() runs in each case before that case's single barrel is dropped.
        battle();
        dropBarrel(u"banana", {0, 0, c.z});
        auto shot = flying(ammo(u"banana"), math::Vector3D(0, 0, 0), math::Vector3D(0, 0, -1), 100);
        EXPECT_EQ(dynamic_cast<pirates::AmmoMoverBananaRang&>(shot->mover()).targetCount(), c.chained) << c.z;
    }
}

TEST_F(AmmoTest, WithoutABarrelABananaFliesStraightAndDives) {
    battle();
    auto shot = flying(ammo(u"banana"), math::Vector3D(0, 20, 0), math::Vector3D(0, 0, -1), 100);
    // Dropped after the launch: never chained.
    dropBarrel(u"banana", {0, 5, -300});
    const auto& mover = dynamic_cast<const pirates::AmmoMoverBananaRang&>(shot->mover());
    EXPECT_EQ(mover.targetCount(), 0u);
    const math::CatmullRomSpline3D& path = mover.path();
    ASSERT_EQ(path.numPoints(), 5u);
    // With no target, the path keeps the launch height 200 ahead, then ends 400 ahead below the
    // water.
    EXPECT_EQ(path.controlPoint(2), math::Vector3D(0, 20, -200));
    EXPECT_EQ(path.controlPoint(3), math::Vector3D(0, -2, -400));   // twice the radius under the water
    for (int i = 0; i < 300; ++i) shot->update(STEP);
    EXPECT_EQ(mover.targetCount(), 0u);
    // After 300 updates, the shot rests at the last inner control point.
    EXPECT_NEAR((shot->worldPosition() - math::Vector3D(0, -2, -400)).length(), 0.0f, 1e-3f);
    EXPECT_TRUE(shot->isFinished());
}

TEST_F(AmmoTest, ABananaFollowsItsTargetsUntilItForgetsThem) {
    battle();
    pirates::AmmoBarrel* barrel = dropBarrel(u"banana", {0, 5, -500});
    // Unlike flying(), this shot is handed to the level, so barrelTaken can affect it.
    auto* shot = new pirates::Ammo(&ammo(u"banana"), 0);
    level->addPlayerAmmo(shot);
    shot->launch(math::Vector3D(0, 20, 0), math::Vector3D(0, 0, -1), 100, 20);
    const auto& mover = dynamic_cast<const pirates::AmmoMoverBananaRang&>(shot->mover());
    ASSERT_EQ(mover.targetCount(), 1u);
    EXPECT_EQ(mover.path().controlPoint(3), math::Vector3D(0, 5, -500));
    barrel->setWorldPosition(math::Vector3D(100, 5, -500));
    shot->update(STEP);
    // While a barrel is targeted, each update moves control point 3 to the barrel's current
    // position.
    EXPECT_EQ(mover.path().controlPoint(3), math::Vector3D(100, 5, -500));
    level->barrelTaken(barrel);
    barrel->setWorldPosition(math::Vector3D(200, 5, -500));
    shot->update(STEP);
    // Once the level reports the barrel taken, the target becomes null and the control point stays
    // at its last position.
    EXPECT_EQ(mover.path().controlPoint(3), math::Vector3D(100, 5, -500));
    EXPECT_EQ(mover.target(0), nullptr);
}

}  // namespace
