#pragma once
// What the challenge's tests share: the player on the challenge of the test
// data (goal 3, birds on, the camera at (0, 0, 100) looking down -z), begun
// by the engine; its objects come from the test scripts (steps without
// pictures; spheres of radius 2 for a scoop, 3 for the scooper's hand, 4 for
// the toucan's body with its beak of 2 three units ahead, 4 for a balloon).
// The cursor starts at the window's middle. Scoops are dropped onto the stack
// by hand, straight down or at a contact angle.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "IceCreamParlour/source/ChallengeLevel.h"
#include "IceCreamParlour/source/ChallengeObjects.h"
#include "IceCreamParlourTesting.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "math/Point.h"

namespace parlour_testing {

class ChallengeFixture : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        standOn(CHALLENGE_LEVEL);
        framework::Input::instance()->setMousePosition(math::Point(400, 300));
        engine = &startEngine();
        beginLevel(*engine);
        level = engine->challengeLevel();
        ASSERT_NE(level, nullptr);
        calls();
    }
    void TearDown() override {
        ParlourFixture::TearDown();
        framework::Input::destroyInstance();
    }

    // A new challenge level, begun by the engine.
    void restartLevel() {
        beginLevel(*engine);
        level = engine->challengeLevel();
        ASSERT_NE(level, nullptr);
        calls();
    }
    // Reads more keys into the level (a goal above the test data's 3, birds off...).
    void readKeys(const char16_t* text) {
        testing_support::CaptureStream quiet;
        level->read(dictionary(text));
    }
    // A scoop of the flavour that has just moved from `from` to `to` (one
    // update without time: no gravity, no spin).
    static std::unique_ptr<iceCreamParlour::Scoop> movedScoop(const math::Vector3D& from, const math::Vector3D& to,
                                                              iceCreamParlour::Flavor flavor = iceCreamParlour::VANILLA) {
        auto scoop = std::make_unique<iceCreamParlour::Scoop>();
        scoop->setFlavor(flavor);
        scoop->setWorldPosition(from);
        scoop->setVelocity(to - from);
        scoop->update(0.0f);
        return scoop;
    }
    // The point at the distance from the stack's top at the contact angle
    // (degrees from straight up, positive toward +x).
    math::Vector3D besideTop(float degrees, float distance) {
        const float a = degrees * 3.14159265f / 180.0f;
        return level->stack().topPosition() +
               math::Vector3D(distance * std::sin(a), distance * std::cos(a), 0.0f);
    }
    // Offers the stack a scoop coming down 12 units onto the point; true when
    // the stack took it.
    bool offerAt(const math::Vector3D& to, iceCreamParlour::Flavor flavor = iceCreamParlour::VANILLA) {
        std::unique_ptr<iceCreamParlour::Scoop> scoop = movedScoop(to + math::Vector3D(0.0f, 12.0f, 0.0f), to, flavor);
        if (!level->stack().tryCatch(*scoop)) return false;
        scoop.release();
        return true;
    }
    // Scoops dropped straight onto the top until the stack holds `count`.
    void fillTo(unsigned count) {
        while (level->stack().scoopCount() < count) ASSERT_TRUE(offerAt(besideTop(0.0f, 3.0f)));
    }
    // A chocolate scoop put in flight at the point, falling at the speed
    // (units an update); the level owns it.
    iceCreamParlour::Scoop* inFlightAt(const math::Vector3D& at, float speed) {
        auto* scoop = new iceCreamParlour::Scoop();
        scoop->setFlavor(iceCreamParlour::CHOCOLATE);
        scoop->setWorldPosition(at);
        scoop->setVelocity(math::Vector3D(0.0f, -speed, 0.0f));
        level->addScoop(scoop);
        return scoop;
    }
    // One that the stack catches at the next update: 14 over the top, falling 6.
    iceCreamParlour::Scoop* landingNext() {
        return inFlightAt(level->stack().topPosition() + math::Vector3D(0.0f, 14.0f, 0.0f), 6.0f);
    }
    // One that falls below the floor at the next update, far aside.
    iceCreamParlour::Scoop* droppingNext() {
        return inFlightAt(math::Vector3D(60.0f, level->horatio().worldPosition().y - 4.5f, 0.0f), 1.0f);
    }
    void updates(unsigned count) {
        for (unsigned i = 0; i < count; ++i) level->update(STEP);
    }
    static framework::Event press(int x = 400, int y = 300) {
        framework::Event event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(x, y), framework::MOUSE_BUTTON_LEFT);
        event.setButton(framework::MOUSE_BUTTON_LEFT);
        return event;
    }

    iceCreamParlour::IceCreamParlour* engine = nullptr;
    iceCreamParlour::ChallengeLevel* level = nullptr;
};

}  // namespace parlour_testing
