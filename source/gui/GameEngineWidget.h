#pragma once
// GUI::GameEngineWidget: the window through which a page shows and drives the
// current game engine (framework::currentGameEngine, the null engine
// included): it updates the engine in place of its own update, draws it before
// its children, and offers it the page's input first. It always works on the
// engine current at the call, so replacing the engine needs no change here.
// Without bounds it covers the whole window.
//
// GUI::SoundscapeWidget: while updated, plays the soundscape named by the
// widget's "name" (audio::SoundscapeManager::play: every other one fades out
// over 3 s). A name that names no soundscape fades them all out.

#include "gui/Widget.h"

namespace GUI {

class GameEngineWidget : public Widget {
public:
    void update(float seconds) override;
    math::Rectangle localBounds() const override;
    void renderSelf(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;
};

class SoundscapeWidget : public Widget {
public:
    void update(float seconds) override;
    void read(const bang::Dictionary& dictionary) override;
    Symbol soundscapeName() const { return m_soundscapeName; }

private:
    Symbol m_soundscapeName = Symbol::empty();
};

}  // namespace GUI
