#pragma once
// What the targets that play one minigame level share: the set-up of a
// level's play (the scene canvas, an 800 by 600 window, every script the data
// gives ending soon), a player among the scratch files, a game of one stage
// built by hand, and the frames of play with pointer events at window points.
// Each target still reads its bytes in its own order.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>

#include "FuzzScene.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "math/Vector2D.h"
#include "minigame/GameData.h"
#include "platform/System.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/SizedWindow.h"

namespace fuzzing {

// The time a frame of play steps.
constexpr float FRAME_STEP = 0.033f;

// The scene canvas, an 800 by 600 window (made once), and every script the
// data gives ending soon.
inline video::DirectXCanvas& minigameCanvas() {
    video::DirectXCanvas& canvas = sceneCanvas();
    static const bool windowReady = (video_testing::SizedWindow::install(800, 600), true);
    (void)windowReady;
    bang::Interpreter::stepLimit = 20000;
    bang::Interpreter::procedureDepthLimit = 200;
    return canvas;
}

class MinigameFuzzApplication : public Framework {
public:
    String applicationName() override { return String(u"Marova2"); }
};

// Once per process: an application (unless one is made), its documents among
// the scratch files, `beforeThePlayer` run, and a loaded player "Fuzz".
inline user::Profile& scratchPlayer(void (*beforeThePlayer)() = nullptr) {
    static user::Profile* player = [beforeThePlayer] {
        answerMessageBoxes();
        const ScratchFile marker("documents");
        platform::setEnvironmentVariable(
            "XDG_DATA_HOME", (std::filesystem::path(marker.path().toUtf8()).parent_path() / "documents").string());
        if (!Framework::instance()) Framework::setInstance(new MinigameFuzzApplication());
        if (beforeThePlayer) beforeThePlayer();
        user::UserManager& users = user::UserManager::instance();
        users.addProfile(String(u"Fuzz"));
        users.loadProfile(String(u"Fuzz"));
        return user::UserManager::currentProfile();
    }();
    return *player;
}

// The game data of the game: one path "main" of one stage whose levels are
// the files, in order; the level at `challenge` (none when past the end) is
// of the type 'challenge'.
inline void defineOneStageGame(const char16_t* game, std::initializer_list<const char16_t*> files,
                               std::size_t challenge = static_cast<std::size_t>(-1)) {
    bang::Array levels;
    std::size_t index = 0;
    for (const char16_t* file : files) {
        bang::Dictionary level;
        level.insert(Symbol(u"file"), bang::Token(String(file)));
        if (index++ == challenge) level.insert(Symbol(u"type"), bang::Token(Symbol(u"challenge")));
        levels.append(bang::Token(level));
    }
    bang::Dictionary stage;
    stage.insert(Symbol(u"levels"), bang::Token(levels));
    bang::Array stages;
    stages.append(bang::Token(stage));
    bang::Dictionary path;
    path.insert(Symbol(u"name"), bang::Token(Symbol(u"main")));
    path.insert(Symbol(u"stages"), bang::Token(stages));
    bang::Array paths;
    paths.append(bang::Token(path));
    bang::Dictionary data;
    data.insert(Symbol(u"name"), bang::Token(Symbol(game)));
    data.insert(Symbol(u"paths"), bang::Token(paths));
    minigame::GameData::define(data);
}

// A window coordinate of any value: within 100 pixels of the window (0 to
// `high`); 0 for a value that is no number.
inline int windowPixel(float value, float high) {
    return value == value ? static_cast<int>(std::clamp(value, -100.0f, high + 100.0f)) : 0;
}
// The window point near a point on the screen, whatever a camera made of it.
inline math::Point windowPoint(const math::Vector2D& at) {
    return math::Point(windowPixel(at.x, 800.0f), windowPixel(at.y, 600.0f));
}

// The left button's press at the point, as the platform reports it.
inline framework::Event leftPress(const math::Point& point) {
    framework::Event press(framework::Event::MOUSE_BUTTON_DOWN, point, framework::MOUSE_BUTTON_LEFT);
    press.setButton(framework::MOUSE_BUTTON_LEFT);
    return press;
}

// The pointer moved to the point, and the left button pressed there when
// `press` says so.
template <class Level>
void pointAt(Level& level, const math::Point& point, bool press) {
    level.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, point, 0));
    if (press) level.handleEvent(leftPress(point));
}

// Plays `frames` frames of the level: each frame's events (`events(frame)`,
// which answers the seconds the frame steps), the level's update, what
// follows it (`after(frame)`), and every `drawEvery`-th frame drawn. The
// canvas is flushed at the end.
template <class Level, class Events, class After>
void playFrames(Level& level, video::DirectXCanvas& canvas, int frames, int drawEvery, Events&& events,
                After&& after) {
    for (int frame = 0; frame < frames; ++frame) {
        level.update(events(frame));
        after(frame);
        if (frame % drawEvery == drawEvery - 1) level.render(canvas);
    }
    canvas.flushBatch();
}
template <class Level, class Events>
void playFrames(Level& level, video::DirectXCanvas& canvas, int frames, int drawEvery, Events&& events) {
    playFrames(level, canvas, frames, drawEvery, events, [](int) {});
}

}  // namespace fuzzing
