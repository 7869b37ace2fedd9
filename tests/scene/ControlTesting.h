#pragma once
// Helpers for the tests of the things that move with the keyboard and the
// mouse (actors, camera controllers): a window of a known size, the input with
// keys held by the test, and input events.

#include <initializer_list>

#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "math/Vector3D.h"
#include "scene/SceneTesting.h"
#include "video/SizedWindow.h"
#include "video/Window.h"

namespace scene_test {

// The scene fixture with an 801 by 601 window and the input (no devices).
class ControlTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        video_testing::SizedWindow::install(801, 601);
        input = framework::Input::instance();
    }
    void TearDown() override {
        SceneTest::TearDown();
        framework::Input::destroyInstance();
        video::Window::destroyInstance();
    }

    // Exactly these keys are down.
    void hold(std::initializer_list<int> keys) {
        for (int key = 1; key < framework::KEY_COUNT; ++key)
            if (input->isKeyDown(key)) input->keyReleased(key, 0);
        for (int key : keys) input->keyPressed(key, 0);
        input->clearEvents();
    }

    static framework::Event motion(int dx, int dy, int buttons) {
        framework::Event event(framework::Event::MOUSE_MOTION, math::Point(10, 10), buttons);
        event.setDelta(math::Point(dx, dy));
        return event;
    }
    static framework::Event button(int kind, int which) {
        const int held = kind == framework::Event::MOUSE_BUTTON_DOWN ? which : 0;
        framework::Event event(kind, math::Point(10, 10), held);
        event.setButton(which);
        return event;
    }

    framework::Input* input = nullptr;
};

inline constexpr int RIGHT = framework::MOUSE_BUTTON_RIGHT;
inline constexpr int LEFT = framework::MOUSE_BUTTON_LEFT;
inline constexpr int CTRL = framework::KEY_LEFT_CTRL;

// Componentwise within a small tolerance.
inline void expectNear(const math::Vector3D& actual, const math::Vector3D& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace scene_test
