#pragma once
// Two small widgets of the minigame pages.
//
// GUI::LevelInfo: the panel that tells about the level chosen on a minigame's
// level map: over a strip of scrolling water, sand and foliage, the stage's
// label, a line "<levelText> <n>" (the level's place in its stage, from 1)
// when the stage has several levels, the level's picture (its billboard, else
// its skeleton, animated from the moment the level was chosen) shrunk into a
// frame with a shadow, and the level's description as animated rich text. The
// game and the level follow the running game engine and the current
// profile's chosen level for it.
//
// Dictionary form: the widget's keys, then "game" (symbol), "water"
// (dictionary, "scrollSpeed"), "levelText" (string) and
// "levelDescriptionLayout" (dictionary: the description's text animation).
//
// Without game data for the game, its chosen path or the level the panel
// draws the water, the foliage and the sand only.
//
// GUI::LevelSandDollarWidget: the sand dollars the running level has earned,
// beside a coin that spins for 0.8 seconds whenever the amount changes.

#include <memory>

#include "gui/Widget.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace text {
class RichText;
}
namespace video {
class SandDollar;
class ScrollingWater;
}

namespace GUI {

class LevelInfo : public Widget {
public:
    LevelInfo();
    ~LevelInfo() override;

    void update(float seconds) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    Symbol game() const { return m_game; }
    unsigned level() const { return m_level; }
    // Seconds since the game or the level last changed.
    float levelTime() const { return m_time; }
    // The description the panel last drew (empty until a level with text is drawn).
    const String& description() const;

private:
    // Follows the running engine and the profile's chosen level.
    void synchronise();

    String m_levelText;
    std::unique_ptr<text::RichText> m_description;
    std::unique_ptr<video::ScrollingWater> m_water;
    Symbol m_game;
    unsigned m_level = 0;
    float m_time = 0.0f;
};

class LevelSandDollarWidget : public Widget {
public:
    LevelSandDollarWidget();
    ~LevelSandDollarWidget() override;

    void update(float seconds) override;
    void renderSelf(video::Canvas& canvas) override;

    unsigned count() const { return m_count; }
    float spinTime() const { return m_spinTime; }
    const video::SandDollar& coin() const { return *m_coin; }

private:
    std::unique_ptr<video::SandDollar> m_coin;
    unsigned m_count = 0;
    float m_spinTime = 0.0f;
};

}  // namespace GUI
