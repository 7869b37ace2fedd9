#pragma once
// What the tests of the battle share: an 800 by 600 window for the level's
// camera, a level of build cells whose raft is the default raft, the mouse
// put over world points, barrels dropped in the water, targets of a test's
// own volumes, and ship sets of the tests' own put in play by a test.

#include <string>
#include <vector>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipSet.h"
#include "bang/Lookup.h"
#include "Pirates/source/Target.h"
#include "PiratesTesting.h"
#include "framework/Input.h"
#include "math/Point.h"
#include "video/Camera.h"
#include "video/SizedWindow.h"

namespace pirates_testing {

// A ship of the tests (a "chick" of the engine that its set never moves): a
// sphere of radius 20 at its place; it notes the passes it is drawn in (also
// as "ship <pass>" in the drawing log, when one is set).
class TestShip : public pirates::Ship {
public:
    static std::vector<std::string>*& drawLog() {
        static std::vector<std::string>* log = nullptr;
        return log;
    }

    TestShip(pirates::ShipSet* owner, const math::Vector3D& at)
        : pirates::Ship(owner, pirates::currentEngine()->shipDefinition(Symbol(u"chick"))), at(at) {
        setWorldPosition(at);
    }
    void render3D(video::Canvas&, Symbol pass) override {
        passes.push_back(pass.toNonNullString().toUtf8());
        if (drawLog()) drawLog()->push_back("ship " + passes.back());
    }
    math::Vector3D position() const override { return at; }
    int sphereCount() const override { return 1; }
    math::Sphere sphere(int) const override { return math::Sphere(at, 20.0f); }

    math::Vector3D at;
    std::vector<std::string> passes;
};

// A ship set of the tests: its ships stay as they are; finished once told
// so. Every projectile that touches a ship hits it. Each set made is listed
// (the level owns it).
class TestShipSet : public pirates::ShipSet {
public:
    static std::vector<TestShipSet*>& made() {
        static std::vector<TestShipSet*> sets;
        return sets;
    }
    static pirates::ShipSet* make(const bang::Dictionary&) {
        auto* set = new TestShipSet();
        made().push_back(set);
        return set;
    }

    void update(float) override {}
    bool isFinished() override { return finished; }
    bool hitByAmmo(pirates::Ammo& ammo) override {
        const math::Capsule capsule = ammo.collisionCapsule();
        bool any = false;
        for (unsigned i = 0; i < shipCount(); ++i) {
            pirates::Ship* target = ship(i);
            if (!ammo.hasNotHit(target) || !target->overlapsCapsule(capsule)) continue;
            ammo.hit(target);
            ammo.setHasHit();
            any = true;
        }
        return any;
    }
    TestShip& testShip(unsigned index) const { return *static_cast<TestShip*>(ship(index)); }

    bool finished = false;
};

class BattleTest : public PiratesTest {
protected:
    void SetUp() override {
        PiratesTest::SetUp();
        video_testing::SizedWindow::install(800, 600);
        TestShipSet::made().clear();
    }
    void TearDown() override {
        TestShipSet::made().clear();
        PiratesTest::TearDown();
        video::Window::destroyInstance();
    }

    // A set of the tests in play, of one ship at the point.
    TestShipSet& shipSetAt(const math::Vector3D& at = math::Vector3D(0.0f, 0.0f, -300.0f)) {
        auto* set = static_cast<TestShipSet*>(TestShipSet::make(bang::Dictionary()));
        set->addShip(new TestShip(set, at));
        level->addShipSet(set);
        return *set;
    }
    // A projectile of the kind for the shot, flying slowly from the point
    // straight ahead; the level owns it.
    pirates::Ammo& shotAt(const char16_t* kind, std::int32_t shot, const math::Vector3D& at, bool player = true) {
        auto* made = new pirates::Ammo(&ammo(kind), shot);
        made->launch(at, math::Vector3D(0.0f, 0.0f, -1.0f), 1.0f, 0.0f);
        if (player)
            level->addPlayerAmmo(made);
        else
            level->addPirateAmmo(made);
        return *made;
    }
    // Frames of the step for the time; the time spent.
    float runFor(float seconds) {
        float spent = 0.0f;
        for (; spent < seconds; spent += STEP) level->update(STEP);
        return spent;
    }

    // The engine and a level of `columns` by `rows` build cells under the
    // gravity, with the definition's further keys, without tutorial hints;
    // its raft is the default raft.
    pirates::Level& battle(unsigned columns = 12, unsigned rows = 12, const char16_t* keys = u"",
                           const char16_t* gravity = u"[ 0 -100 0 ]") {
        if (!pirates::currentEngine()) engine = &startEngine();
        // The sets made for the level before went with it.
        TestShipSet::made().clear();
        std::u16string text = u"( definition: ( gravity: " + std::u16string(gravity) + u" " + keys + u" grid: [ ";
        for (unsigned r = 0; r < rows; ++r) {
            text += u"[ ";
            for (unsigned c = 0; c < columns; ++c) text += u"1 ";
            text += u"] ";
        }
        level = &readLevel(*engine, (text + u"] ) )").c_str());
        // As on a level after the path's first: no tutorial hints.
        level->setTutorialHints(false);
        raft = level->raft();
        return *level;
    }

    pirates::AmmoDefinition& ammo(const char16_t* name) { return *engine->ammoDefinition(Symbol(name)); }

    // Every ship of the set is dead: the set takes them out at its next update.
    static void sinkAll(pirates::ShipSet& set) {
        for (unsigned i = 0; i < set.shipCount(); ++i) set.ship(i)->setState(pirates::STATE_DEAD);
    }

    // The mouse over the window point, and over the point where the level's
    // camera shows the world point.
    static void mouseAt(float x, float y) {
        framework::Input::instance()->setMousePosition(math::Point(static_cast<int>(x), static_cast<int>(y)));
    }
    void mouseOver(const math::Vector3D& world) {
        const math::Vector2D pixel = level->camera()->project(world);
        mouseAt(pixel.x + 0.5f, pixel.y + 0.5f);
    }

    // A barrel of the kind afloat at the point, grown or not; the level owns it.
    pirates::AmmoBarrel* dropBarrel(const char16_t* kind, const math::Vector3D& at, bool grown = true) {
        auto* barrel = new pirates::AmmoBarrel(&ammo(kind));
        barrel->setWorldPosition(at);
        level->addAmmoBarrel(barrel);
        if (grown) {
            for (int i = 0; i < 16; ++i) barrel->update(STEP);
            barrel->setWorldPosition(at);
        }
        return barrel;
    }

    // The notes since the last call.
    std::vector<std::string> takeNotes() {
        std::vector<std::string> taken(scriptNotes().begin() + static_cast<std::ptrdiff_t>(notesTaken),
                                       scriptNotes().end());
        notesTaken = scriptNotes().size();
        return taken;
    }

    pirates::Pirates* engine = nullptr;
    pirates::Level* level = nullptr;
    pirates::Raft* raft = nullptr;
    std::size_t notesTaken = 0;
};

// A target with the volumes given.
class SomeVolumes : public pirates::Target {
public:
    int sphereCount() const override { return static_cast<int>(spheres.size()); }
    math::Sphere sphere(int index) const override { return spheres[static_cast<std::size_t>(index)]; }
    int capsuleCount() const override { return static_cast<int>(capsules.size()); }
    math::Capsule capsule(int index) const override { return capsules[static_cast<std::size_t>(index)]; }
    std::vector<math::Sphere> spheres;
    std::vector<math::Capsule> capsules;
};

// The display text of a value, as the tests' scripts record it.
inline std::string shown(const bang::Token& token) { return token.toDisplayString().toUtf8(); }

}  // namespace pirates_testing
