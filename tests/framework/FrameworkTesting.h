#pragma once
// A small application for the framework's tests: it records what the framework
// asks of it, and a fixture that installs it (with a manual clock and a shell)
// and removes everything again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/DeviceStandIns.h"
#include "framework/DirectXShell.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "platform/Clock.h"
#include "platform/Window.h"

namespace framework_testing {

class TestApplication : public Framework {
public:
    String applicationName() override { return String(u"FrameworkTest"); }

    void update(float step) override {
        Framework::update(step);
        steps.push_back(step);
        stepsSeenDuringUpdate.push_back(frameStep());
        log.push_back("update");
        if (onUpdate) onUpdate();
        if (quitAfterFrames > 0 && steps.size() >= quitAfterFrames) requestQuit();
    }
    void render() override {
        log.push_back("render");
        if (onRender) onRender();
        Framework::render();
    }
    bool confirmQuit() override {
        log.push_back("confirmQuit");
        return allowQuit;
    }
    void activate(bool active) override { log.push_back(active ? "activate 1" : "activate 0"); }
    void windowResized() override { log.push_back("windowResized"); }
    bool keepRunningWhenInactive() override { return keepRunning; }

    unsigned quitAfterFrames = 0;   // 0: never
    bool allowQuit = true;
    bool keepRunning = false;
    std::function<void()> onUpdate;
    std::function<void()> onRender;
    std::vector<float> steps;
    std::vector<float> stepsSeenDuringUpdate;
    std::vector<std::string> log;
};

// Installs a manual clock, the application and a shell; a window object stands
// in for an open window unless a test opens a real one.
class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::clearPostedWindowEvents();
        clock = new platform::ManualClock(1000);
        app = new TestApplication();
        Framework::setInstance(app);
        shell = new framework::DirectXShell();
        framework::Shell::setInstance(shell);
    }
    void TearDown() override {
        framework::Input::destroyInstance();
        framework::Shell::destroyInstance();
        framework::standin::WindowObject::destroy();
        Framework::destroyInstance();
        delete clock;
        platform::clearPostedWindowEvents();
    }

    // A window object without a platform window: the loop polls and runs frames.
    void standInWindow(int width = 800, int height = 600, bool fullScreen = false) {
        framework::standin::WindowObject::create(nullptr, width, height, fullScreen);
    }
    framework::standin::WindowObject& window() { return *framework::standin::WindowObject::instance(); }

    static void post(platform::WindowEvent::Kind kind, int x = 0, int y = 0) {
        platform::WindowEvent event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        platform::postWindowEvent(event);
    }
    static void handle(platform::WindowEvent::Kind kind, int x = 0, int y = 0) {
        platform::WindowEvent event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        framework::DirectXShell::windowProcedure(event);
    }

    platform::ManualClock* clock = nullptr;
    TestApplication* app = nullptr;
    framework::DirectXShell* shell = nullptr;
};

}  // namespace framework_testing
