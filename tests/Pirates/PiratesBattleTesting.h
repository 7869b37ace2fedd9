#pragma once
// What the tests of the battle share: an 800 by 600 window for the level's
// camera, a level of build cells whose raft is the default raft, the mouse
// put over world points, barrels dropped in the water, and targets of a
// test's own volumes.

#include <string>
#include <vector>

#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/Target.h"
#include "PiratesTesting.h"
#include "framework/Input.h"
#include "math/Point.h"
#include "video/Camera.h"
#include "video/SizedWindow.h"

namespace pirates_testing {

class BattleTest : public PiratesTest {
protected:
    void SetUp() override {
        PiratesTest::SetUp();
        video_testing::SizedWindow::install(800, 600);
    }
    void TearDown() override {
        PiratesTest::TearDown();
        video::Window::destroyInstance();
    }

    // The engine and a level of `columns` by `rows` build cells under the
    // gravity, with the definition's further keys; its raft is the default raft.
    pirates::Level& battle(unsigned columns = 12, unsigned rows = 12, const char16_t* keys = u"",
                           const char16_t* gravity = u"[ 0 -100 0 ]") {
        if (!pirates::currentEngine()) engine = &startEngine();
        std::u16string text = u"( definition: ( gravity: " + std::u16string(gravity) + u" " + keys + u" grid: [ ";
        for (unsigned r = 0; r < rows; ++r) {
            text += u"[ ";
            for (unsigned c = 0; c < columns; ++c) text += u"1 ";
            text += u"] ";
        }
        level = &readLevel(*engine, (text + u"] ) )").c_str());
        raft = level->raft();
        return *level;
    }

    pirates::AmmoDefinition& ammo(const char16_t* name) { return *engine->ammoDefinition(Symbol(name)); }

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
