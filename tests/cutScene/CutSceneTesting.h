#pragma once
// What the cut-scene tests share: the text fixture (the framework, a data
// folder of the test's own, pages, fonts, the recording canvas and the note
// builtin) with an 800 by 600 window, cut-scene files written into the data
// folder, and a scene item that notes each drawing with its render pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "audio/Player.h"
#include "audio/Soundscape.h"
#include "cutScene/CutScene.h"
#include "framework/BetaLog.h"
#include "gui/Page.h"
#include "math/Rectangle.h"
#include "metagame/Progression.h"
#include "platform/MessageBox.h"
#include "sceneItems/Scene3DItem.h"
#include "support/TestSupport.h"
#include "text/TextTesting.h"
#include "video/SizedWindow.h"
#include "video/Window.h"

namespace cutscene_testing {

// A scene item at a point that notes "<name> <pass>" (the main pass as "main")
// whenever it is drawn.
class NotingItem : public video::Scene3DItem {
public:
    NotingItem(const std::string& name, const math::Vector3D& at, std::vector<std::string>& log)
        : video::Scene3DItem(nullptr), m_name(name), m_log(log) {
        setPosition(at);
    }
    Symbol typeName() const override { return Symbol(u"noting"); }
    math::Rectangle localBounds() const override { return math::Rectangle(-1, -1, 2, 2); }
    void render3D(video::Canvas&, Symbol pass) override {
        const char16_t* text = pass.text();
        m_log.push_back(m_name + " " + (text && text[0] ? pass.toString().toUtf8() : std::string("main")));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// The smallest rectangle around some points (anything with x and y).
template <class Points>
math::Rectangle extentOf(const Points& points) {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return math::Rectangle(left, bottom, right - left, top - bottom);
}

class CutSceneFixture : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
        // A script without its ".bin" form asks for one in a message box.
        platform::setMessageBoxSink(
            [](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) { return platform::MESSAGE_BOX_OK; });
    }
    void TearDown() override {
        metagame::Progression::instance()->setIntroFinishedListener({});
        audio::SoundscapeManager::destroyInstance();
        audio::MusicManager::destroyInstance();
        audio::Player::destroyInstance();
        BetaLog::destroyInstance();
        platform::setMessageBoxSink({});
        video::Window::destroyInstance();
        TextFixture::TearDown();
    }

    // Writes the script into the data folder and answers its full path.
    String writeScript(const std::string& name, const std::string& source) {
        writeDataFile(name, source);
        return string::fromUtf8(dir.file(name));
    }

    // A cut scene read from the dictionary the source leaves, and rewound.
    void readInto(cutScene::CutScene& scene, const char16_t* source) {
        scene.read(gui_testing::dictionary(source));
        scene.rewind();
    }

    // Runs the updates, `step` seconds each, until `seconds` have passed.
    static void play(video::Renderable& played, float seconds, float step = 0.25f) {
        for (float t = 0.0f; t < seconds; t += step) played.update(step);
    }

    // What the log got while `run` ran.
    template <class Run>
    static std::string logOf(Run run) {
        testing_support::CaptureStream capture;
        run();
        return capture.text();
    }
    static int lineCount(const std::string& text) {
        int lines = 0;
        for (char c : text) lines += c == '\n';
        return lines;
    }
};

}  // namespace cutscene_testing
