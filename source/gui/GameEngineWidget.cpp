/*
 * Passes update, drawing and input to whichever engine framework::currentGameEngine returns at
 * that moment, each call made while a GameEngineCall object is alive. With no engine each step
 * does nothing. SoundscapeWidget asks the soundscape manager for its soundscape on every update.
 */
#include "gui/GameEngineWidget.h"

#include "audio/Soundscape.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/GameEngine.h"
#include "math/Bounds2D.h"
#include "video/Window.h"

namespace GUI {

void GameEngineWidget::update(float seconds) {
    const framework::GameEngineCall call;
    // Only the engine is updated here; Widget::update is not called.
    if (framework::GameEngine* engine = framework::currentGameEngine()) engine->update(seconds);
}

math::Rectangle GameEngineWidget::localBounds() const {
    if (bounds()) return Widget::localBounds();
    const video::Window* window = video::Window::instance();
    // With no bounds and no window the rectangle is empty; with a window it spans the window from
    // the origin.
    if (!window) return math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    const math::Vector2D size = window->size();
    return math::Rectangle(0.0f, 0.0f, size.x, size.y);
}

void GameEngineWidget::renderSelf(video::Canvas& canvas) {
    const framework::GameEngineCall call;
    if (framework::GameEngine* engine = framework::currentGameEngine()) engine->render(&canvas);
}

bool GameEngineWidget::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    bool taken = false;
    {
        const framework::GameEngineCall call;
        framework::GameEngine* engine = framework::currentGameEngine();
        taken = engine && engine->handleEvent(event);
    }
    // The engine sees the event first; the base widget gets it only when the engine declines it or
    // there is no engine.
    return taken || Widget::handleEvent(event);
}

void SoundscapeWidget::update(float seconds) {
    Widget::update(seconds);
    // Play is requested on every update rather than once at read.
    audio::SoundscapeManager::instance()->play(m_soundscapeName);
}

void SoundscapeWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    Widget::read(dictionary);
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_soundscapeName, u"GUI::SoundscapeWidget::read");
}

}  // namespace GUI
