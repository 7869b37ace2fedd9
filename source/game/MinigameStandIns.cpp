#include "game/MinigameStandIns.h"

#include <algorithm>

#include "audio/Player.h"
#include "bang/Database.h"
#include "misc/Log.h"
#include "video/Canvas.h"
#include "video/Renderable3D.h"
#include "video/Window.h"

namespace minigame {

namespace {

// The pan of a world position: its screen x, -1 at the window's left edge and
// 1 at its right; 0 without a window.
float minigameSoundPan(const math::Vector3D& position) {
    const video::Window* window = video::Window::instance();
    if (!window || window->size().x <= 0.0f) return 0.0f;
    const video::View2D* view = video::Canvas::engineView();
    const math::Vector2D world(position.x, position.y);
    const float x = view ? view->worldToScreen(world).x : world.x;
    return std::clamp(x / window->size().x * 2.0f - 1.0f, -1.0f, 1.0f);
}

}  // namespace

MinigameLevel::MinigameLevel() = default;
MinigameLevel::~MinigameLevel() = default;

Symbol MinigameLevel::defaultPage(Symbol key) const {
    static const Symbol COMPLETE(u"complete");
    static const Symbol FAILED(u"failed");
    static const Symbol HELP(u"help");
    if (key == COMPLETE) return Symbol(m_challenge ? u"challengeComplete" : u"levelComplete");
    if (key == FAILED) return Symbol(m_challenge ? u"challengeFailed" : u"levelFailed");
    if (key == HELP) return Symbol(m_challenge ? u"challengeHelp" : u"levelHelp");
    return Symbol();
}

void MinigameLevel::addToLayer(Symbol layer, video::Renderable3D* renderable) {
    m_layerItems.emplace_back(layer, std::unique_ptr<video::Renderable3D>(renderable));
}

void MinigameLevel::playSound(Symbol name, const math::Vector3D& position, float volume, float frequency) {
    audio::Player::instance()->playSound(Database::defaultDatabase(), name, false, volume,
                                         minigameSoundPan(position), frequency, 0);
}

void MinigameLevel::queueSound(Symbol name, const math::Vector3D& position, float volume, float frequency) {
    audio::Player::instance()->queueSound(Database::defaultDatabase(), name, false, volume,
                                          minigameSoundPan(position), frequency, 0);
}

MinigameEngine::MinigameEngine(Symbol name) : framework::GameEngine(name) {}
MinigameEngine::~MinigameEngine() = default;

String MinigameEngine::configPath() { return String(u"/config/minigames/") + String(name().text()); }

MinigameEngine* runningMinigameEngine() { return dynamic_cast<MinigameEngine*>(framework::currentGameEngine()); }

}  // namespace minigame

namespace microgame {

namespace {

MicrogameManager* g_microgameManager = nullptr;

}  // namespace

Microgame::~Microgame() = default;
void Microgame::update(float) {}
void Microgame::render(video::Canvas&) {}
bool Microgame::handleEvent(const framework::Event&) { return false; }
void Microgame::restartLevel() {}

void Microgame::callMethod(Symbol method, const bang::Dictionary&, bang::Token&) {
    static const Symbol LEVEL_RESTART(u"levelRestart");
    if (method == LEVEL_RESTART) {
        restartLevel();
        return;
    }
    logReportf(u"Microgame method not handled: %s", method.text() ? method.text() : u"");
}

MicrogameManager* MicrogameManager::instance() {
    if (!g_microgameManager) g_microgameManager = new MicrogameManager();
    return g_microgameManager;
}

void MicrogameManager::destroyInstance() {
    delete g_microgameManager;
    g_microgameManager = nullptr;
}

}  // namespace microgame
