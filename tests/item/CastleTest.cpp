// Sand castles: who fires and when, the keep's flag, the reach of a shot, its
// flight into water or past its target, the splash damage, collapsing, the
// saved health and shot kinds the data gets wrong.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemCastle.h"
#include "item/ItemDatabase.h"
#include "item/ItemTypes.h"

namespace {

using namespace island_testing;
using item::ItemCastle;
using item::ItemCastleAmmo;
using math::Vector3D;

// Each test gets fresh castle and castleAmmo makers, two shot kinds and six pieces: towerLight,
// wallLight and keepLight, and their Dark twins. All pieces fire ball at 200, or bigBall at 300,
// and share the castleCollapse skeleton.
class CastleTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        // The makers are registered before any define, because the definitions below name these
        // types; TearDown removes the same two.
        item::registerItemType(Symbol(u"castle"), &item::ItemCastleDefinition::make);
        item::registerItemType(Symbol(u"castleAmmo"), &item::ItemCastleAmmoDefinition::make);
        // Collapsing lasts the skeleton's 0.5 s. The collapse test runs ten 0.1 s frames, 1 s in
        // all, so the collapse is over by then.
        skeletonLasting(u"castleCollapse", 0.5f);
        // Shots fly by their own gravity alone.
        define(u"( name: 'ball' type: 'castleAmmo' splashRadius: 30 damage: 40 freeFall: 'false' "
               u"  scripts: ( explode: { 'explode' recordCall } ) )");
        // The super shot deals 120 and has no scripts, so only the ordinary ball's explosion
        // leaves a recorded call.
        define(u"( name: 'bigBall' type: 'castleAmmo' splashRadius: 30 damage: 120 freeFall: 'false' )");
        // Builds one definition per side and piece. Side true gives the suffix Light and false
        // gives Dark, so the names are towerLight, wallLight, keepLight, towerDark, wallDark and
        // keepDark.
        for (const char16_t* side : {u"true", u"false"}) {
            // The trailing space keeps the last key apart from the closing bracket added below.
            const String light = String(u"light: '") + side + u"' ammo: 'ball' ammoSuper: 'bigBall' firingSpeed: 200 "
                                                          u"firingSpeedSuper: 300 skeletonCollapse: 'castleCollapse' "
                                                          u"scripts: ( collapsed: { 'collapsed' recordCall } ) ";
            // Compared as String values, because comparing the two char16_t pointers would compare
            // addresses, not text.
            const String suffix = String(side) == String(u"true") ? u"Light" : u"Dark";
            for (const char16_t* piece : {u"tower", u"wall", u"keep"}) {
                const String name = String(piece) + suffix;
                define((u"( name: '" + name + u"' type: 'castle' piece: '" + piece + u"' " + light + u")").text());
            }
        }
    }
    void TearDown() override {
        item::unregisterItemType(Symbol(u"castle"));
        item::unregisterItemType(Symbol(u"castleAmmo"));
        ItemFixture::TearDown();
    }
    void define(const char16_t* script) {
        item::ItemDatabase::instance().createDefinition(value(script).dictionary());
    }
    // A piece at x and z on the sea floor (y -40), where pieces rest here.
    ItemCastle& add(const char16_t* name, const Vector3D& at) {
        // at.y is ignored: every piece is placed at y -40, whatever the caller passes.
        auto* piece = dynamic_cast<ItemCastle*>(newItem(name, Vector3D(at.x, -40, at.z)));
        EXPECT_NE(piece, nullptr);
        island->insertObject(piece);
        return *piece;
    }
    std::vector<ItemCastleAmmo*> shots() const {
        std::vector<ItemCastleAmmo*> found;
        for (item::Item* item = island->firstItem(); item; item = island->nextItem(item))
            if (auto* shot = dynamic_cast<ItemCastleAmmo*>(item)) found.push_back(shot);
        return found;
    }
    // Runs the piece for up to the seconds; whether it fired.
    bool firesWithin(ItemCastle& piece, float seconds) {
        // Runs in 0.1 s steps and stops on the first frame that adds a shot, so the fire timer
        // read right after is the fresh reload. 4.2 s gives about 42 steps, which covers the first
        // wait of 2 to 4 s.
        const std::size_t before = shots().size();
        for (float t = 0.0f; t < seconds; t += 0.1f) {
            piece.update(0.1f);
            if (shots().size() > before) return true;
        }
        return false;
    }
};

// The dark tower 80 along x from -150 is in reach, so the wall stays silent because it is a wall,
// not for lack of a target.
TEST_F(CastleTest, TowersAndKeepsFireAndReloadButWallsNever) {
    add(u"towerDark", Vector3D(-70, 0, -100));
    ItemCastle& wall = add(u"wallLight", Vector3D(-150, 0, -100));
    EXPECT_EQ(wall.health(), 150.0f);
    EXPECT_FALSE(firesWithin(wall, 10.0f));

    const struct {
        const char16_t* name;
        float health;
        float fewest;
        float most;
    } cases[] = {{u"towerLight", 100, 3, 6}, {u"keepLight", 250, 5, 12}};
    for (const auto& c : cases) {
        ItemCastle& piece = add(c.name, Vector3D(-150, 0, -100));
        EXPECT_EQ(piece.health(), c.health);
        EXPECT_GE(piece.fireTimer(), 2.0f);
        EXPECT_LE(piece.fireTimer(), 4.0f);
        ASSERT_TRUE(firesWithin(piece, 4.2f));
        EXPECT_GE(piece.fireTimer(), c.fewest);
        EXPECT_LE(piece.fireTimer(), c.most);
        ItemCastleAmmo& shot = *shots().back();
        EXPECT_TRUE(shot.isLight());
        expectNear(shot.position(), piece.aimPoint());
        // The target point is the dark tower's x of -70, but at y 0, 40 above its base at -40.
        expectNear(shot.targetPoint(), Vector3D(-70, 0, -100));
        EXPECT_NEAR(shot.velocity().length(), 200.0f, 1e-2f);
        EXPECT_EQ(shot.definitionName(), Symbol(u"ball"));
    }
}

// Towers are counted by x and z around the keep. guards[1] is lifted to y 500 but stays 50 away in
// x, and the wall is not counted as a tower.
TEST_F(CastleTest, AKeepFliesItsFlagAmongThreeTowersAndAWall) {
    ItemCastle& keep = add(u"keepLight", Vector3D(-150, 0, -100));
    std::vector<ItemCastle*> guards = {&add(u"towerLight", Vector3D(-150, 0, -30)),
                                       &add(u"towerLight", Vector3D(-200, 0, -100)),
                                       &add(u"wallLight", Vector3D(-100, 0, -100))};
    add(u"towerDark", Vector3D(-150, 0, -140));  // the other side counts not
    add(u"towerLight", Vector3D(-150, 0, -200));  // 100 away: too far
    guards[1]->setPosition(Vector3D(-200, 500, -100));  // high up: height counts not
    keep.update(0.01f);
    EXPECT_FALSE(keep.isFlagFlying()) << "two towers";
    // A third light tower, about 63 away at (-90, -80), raises the flag where two towers and the
    // wall did not.
    guards.push_back(&add(u"towerLight", Vector3D(-90, 0, -80)));
    keep.update(0.01f);
    EXPECT_TRUE(keep.isFlagFlying());

    // With the flag up, the keep fires bigBall at firingSpeedSuper 300. At gravity 400 its ground
    // reach grows from 200²/400 = 100 to 300²/400 = 225.
    add(u"towerDark", Vector3D(-20, 0, -100));
    ASSERT_TRUE(firesWithin(keep, 4.2f));
    EXPECT_EQ(shots().back()->definitionName(), Symbol(u"bigBall"));
    EXPECT_NEAR(shots().back()->velocity().length(), 300.0f, 1e-2f);

    // Collapsing towers stop counting: with guards[0] collapsing, two light towers remain near,
    // and one update lowers the flag.
    guards[0]->setState(ItemCastle::COLLAPSING);
    keep.update(0.01f);
    EXPECT_FALSE(keep.isFlagFlying()) << "lowered on the next frame";
}

TEST_F(CastleTest, OnlyReachableEnemiesAreTargets) {
    // Shot gravity 400 at speed 200 reaches 100 along the ground at most: a
    // target exactly there is out of reach; the tower keeps searching.
    ItemCastle& tower = add(u"towerLight", Vector3D(-200, 0, -100));
    add(u"towerDark", Vector3D(-100, 0, -100));
    EXPECT_FALSE(firesWithin(tower, 5.0f));
    EXPECT_LE(tower.fireTimer(), 0.0f) << "run out, searching every frame";
    // Added at -101, then moved to (-110, -40, -100), which is 90 away and inside reach.
    ItemCastle& near = add(u"towerDark", Vector3D(-101, 0, -100));
    near.setPosition(Vector3D(-110, -40, -100));
    // The timer is already spent, so a single 0.1 s frame both finds this target and fires.
    tower.update(0.1f);
    ASSERT_EQ(shots().size(), 1u);
    expectNear(shots()[0]->targetPoint(), Vector3D(-110, 0, -100));
}

// The straight-down shot gets at most 20 frames of 0.05 s, 1 s in all. The ball's explode script
// records a call, so an empty record shows that the shot sank without exploding.
TEST_F(CastleTest, AShotVanishesInDeepWaterAndExplodesPastItsTarget) {
    // Into the sea (40 deep everywhere here): no explosion.
    auto* sinking = static_cast<ItemCastleAmmo*>(newItem(u"ball", Vector3D(100, 30, -100)));
    island->insertObject(sinking);
    sinking->launch(Vector3D(0, -100, 0));
    sinking->setTargetPoint(Vector3D(100, -100, -100));
    for (int frame = 0; frame < 20 && !sinking->isMarkedForRemoval(); ++frame) sinking->update(0.05f);
    EXPECT_TRUE(sinking->isMarkedForRemoval());
    EXPECT_TRUE(recordedNames().empty());

    // Flying past a dark tower: it explodes and hits the pieces of the other
    // side within its splash, collapsing or not.
    ItemCastle& target = add(u"towerDark", Vector3D(-100, 0, -100));
    ItemCastle& collapsing = add(u"towerDark", Vector3D(-90, 0, -100));
    collapsing.setState(ItemCastle::COLLAPSING);
    ItemCastle& friendly = add(u"towerLight", Vector3D(-110, 0, -100));
    ItemCastle& far = add(u"towerDark", Vector3D(-100, 0, -200));
    // At 400 along x from -200, the shot covers the 100 to the target in 0.25 s. Forty frames of
    // 0.01 s give it 0.4 s, enough to fly past.
    auto* shot = static_cast<ItemCastleAmmo*>(newItem(u"ball", Vector3D(-200, 20, -100)));
    island->insertObject(shot);
    shot->launch(Vector3D(400, 0, 0));
    shot->setTargetPoint(target.aimPoint());
    for (int frame = 0; frame < 40 && !shot->isMarkedForRemoval(); ++frame) shot->update(0.01f);
    EXPECT_TRUE(shot->isMarkedForRemoval());
    // Within the 30 splash, the target and the collapsing tower 10 away each lose 40, going from
    // 100 to 60. The light tower 10 away and the dark tower 100 away in z keep 100.
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"explode"});
    EXPECT_EQ(target.health(), 60.0f);
    EXPECT_EQ(collapsing.health(), 60.0f);
    EXPECT_EQ(collapsing.state(), ItemCastle::COLLAPSING);
    EXPECT_EQ(friendly.health(), 100.0f);
    EXPECT_EQ(far.health(), 100.0f);
    EXPECT_FALSE(shot->isSaved());
}

TEST_F(CastleTest, APieceWithoutHealthCollapsesAndIsNotSaved) {
    // A keep starts at 250. A hit of 100 leaves 150 and it stands; write stores that 150 and
    // restore brings it back.
    ItemCastle& keep = add(u"keepLight", Vector3D(-150, 0, -100));
    keep.hit(100.0f);
    EXPECT_EQ(keep.state(), ItemCastle::STANDING);
    bang::Dictionary saved;
    keep.write(saved);
    EXPECT_EQ(saved.lookup(Symbol(u"health"))->number(), 150.0f);
    std::unique_ptr<item::Item> again(item::Item::restore(saved));
    ASSERT_NE(dynamic_cast<ItemCastle*>(again.get()), nullptr);
    EXPECT_EQ(static_cast<ItemCastle*>(again.get())->health(), 150.0f);

    // The remaining 150 takes it to zero, so it collapses at once and leaves the save. After ten
    // 0.1 s frames, past the 0.5 s skeleton, it is marked for removal with one collapsed call.
    keep.hit(150.0f);
    EXPECT_EQ(keep.state(), ItemCastle::COLLAPSING);
    EXPECT_FALSE(keep.isSaved());
    for (int frame = 0; frame < 10; ++frame) keep.update(0.1f);
    EXPECT_TRUE(keep.isMarkedForRemoval());
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"collapsed"});
}

// One tower names 'coconut', which no castle shot definition here provides, and the other names no
// ammo. Both warn, fire nothing and still reload.
TEST_F(CastleTest, AShotKindThatIsNoCastleShotFiresNothing) {
    define(u"( name: 'oddTower' type: 'castle' light: 'true' ammo: 'coconut' firingSpeed: 200 )");
    define(u"( name: 'emptyTower' type: 'castle' light: 'true' firingSpeed: 200 )");
    add(u"towerDark", Vector3D(-100, 0, -100));
    for (const char16_t* name : {u"oddTower", u"emptyTower"}) {
        ItemCastle& tower = add(name, Vector3D(-150, 0, -100));
        testing_support::CaptureStream warnings;
        EXPECT_FALSE(firesWithin(tower, 4.2f));
        EXPECT_NE(warnings.text().find("no castle shot"), std::string::npos);
        EXPECT_GT(tower.fireTimer(), 0.0f) << "reloaded";
    }
    EXPECT_TRUE(shots().empty());
}

}  // namespace

#ifdef MAROVA2_ISLAND_PYTHON
namespace {

// Integrates the flight in Python (steps of 0.1 ms from the launch point at
// the velocity under the gravity) and answers the nearest approach to the
// target; negative when Python could not be run.
float nearestApproachInPython(const Vector3D& from, const Vector3D& velocity, float gravity, const Vector3D& target) {
    char command[1024];
    // The program uses a half kick to vertical speed, a drift and a second half kick per 0.1 ms
    // step. It runs at most 200000 steps (20 s) and stops once 500 below the target; %.9g passes
    // the floats without losing digits.
    std::snprintf(command, sizeof(command),
                  "%s -c \"import sys\n"
                  "p=[%.9g,%.9g,%.9g]; v=[%.9g,%.9g,%.9g]; g=%.9g; t=[%.9g,%.9g,%.9g]; dt=1e-4\n"
                  "best=1e30\n"
                  "for i in range(200000):\n"
                  "  d=sum((p[k]-t[k])**2 for k in range(3))**0.5; best=min(best,d)\n"
                  "  if p[1]<t[1]-500: break\n"
                  "  v[1]-=g*dt/2; p=[p[k]+v[k]*dt for k in range(3)]; v[1]-=g*dt/2\n"
                  "print(best)\"",
                  MAROVA2_ISLAND_PYTHON, from.x, from.y, from.z, velocity.x, velocity.y, velocity.z, gravity, target.x,
                  target.y, target.z);
    // A failed popen or unreadable output gives -1, which the test reads as Python not having run.
    FILE* python = popen(command, "r");
    if (!python) return -1.0f;
    float nearest = -1.0f;
    if (std::fscanf(python, "%f", &nearest) != 1) nearest = -1.0f;
    pclose(python);
    return nearest;
}

// The three targets lie 80, 80 and about 70.7 from the tower, all inside its reach of 100. The
// fired shot, flown under the castle's shot gravity, must pass within 0.5 of the target's aim
// point.
TEST_F(CastleTest, AnIndependentIntegratorFindsTheShotMeetingItsTarget) {
    const struct {
        Vector3D target;
    } cases[] = {{Vector3D(-70, 0, -100)}, {Vector3D(-150, 0, -20)}, {Vector3D(-100, 0, -150)}};
    for (const auto& c : cases) {
        ItemCastle& tower = add(u"towerLight", Vector3D(-150, 0, -100));
        ItemCastle& target = add(u"towerDark", c.target);
        ASSERT_TRUE(firesWithin(tower, 4.2f));
        const ItemCastleAmmo& shot = *shots().back();
        const float nearest =
            nearestApproachInPython(shot.position(), shot.velocity(), ItemCastle::shotGravity(), target.aimPoint());
        ASSERT_GE(nearest, 0.0f) << "python ran";
        EXPECT_LT(nearest, 0.5f) << c.target.x << " " << c.target.z;
        // Both pieces are removed so the next tower sees only its own target. Earlier shots stay
        // on the island, and shots().back() is read as the newest.
        island->removeObject(&tower);
        island->removeObject(&target);
    }
}

}  // namespace
#endif
