#pragma once
// The raft and cannon minigame's HUD: two widgets its pages make, the battle
// clock of a timed level (GUI::PiratesClock: its hand at the share of the
// time limit the battle has run, a full turn at most; at zero without a
// limit) and the counter of dolphins fed (GUI::DolphinCount: the count in
// "fontBig", popping to twice its size and back over half a second at each
// change), and the five builtins the pages and scripts see the level through:
// "winCondition", "dolphinGoal", "dolphinsFed", "piratesClock" and
// "dolphinCount". Without a level the value builtins push the empty symbol or
// 0, the clock stays at zero and the counter shows "0".

#include <cstdint>

#include "gui/Widget.h"
#include "sceneItems/Clock.h"

namespace bang {
class Dictionary;
class Interpreter;
}  // namespace bang

namespace GUI {

class DolphinCount : public Widget {
public:
    static constexpr float POP_TIME = 0.5f;

    void update(float seconds) override;
    void renderSelf(video::Canvas& canvas) override;

    std::int32_t count() const { return m_count; }
    float countTime() const { return m_countTime; }
    // The number's scale now: 1 at 0 dolphins, else 1 + easeOutSine(1 - t).
    float numberScale() const;

private:
    std::int32_t m_count = 0;
    float m_countTime = 0.0f;
};

class PiratesClock : public Widget {
public:
    void update(float seconds) override;
    // The base's keys, then "scale" (two numbers) for the clock's.
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    const video::Clock& clock() const { return m_clock; }

private:
    video::Clock m_clock;
};

}  // namespace GUI

namespace bang {

void builtin_winCondition(Interpreter& interpreter, std::int32_t& failed);
void builtin_dolphinGoal(Interpreter& interpreter, std::int32_t& failed);
void builtin_dolphinsFed(Interpreter& interpreter, std::int32_t& failed);
void builtin_piratesClock(Interpreter& interpreter, std::int32_t& failed);
void builtin_dolphinCount(Interpreter& interpreter, std::int32_t& failed);

}  // namespace bang

namespace pirates {

// Binds the five builtins in the dictionary (again when bound), or removes
// them (a name not bound is left alone).
void registerHudBuiltins(bang::Dictionary& builtins, bool remove);

}  // namespace pirates
