#pragma once
// cocoBowl::ThrowHints: the hints of a player's first bowling game, shown as
// tutorial displays: "windUp" when play begins, "launch" at the first wind-up
// and "spin" when the coconut is positioned after the sixth. They show
// nothing until the engine enables them (a player's first level).

#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace cocoBowl {

// Where the hints go: the engine's tutorial displays (the level passes them on).
class HintDisplays {
public:
    virtual ~HintDisplays() = default;
    virtual void showTutorialDisplay(Symbol name, const math::Vector2D& focus, const math::Vector2D& position) = 0;
    virtual void hideTutorialDisplay() = 0;
};

class ThrowHints {
public:
    explicit ThrowHints(HintDisplays& displays) : m_displays(displays) {}

    void enable() { m_enabled = true; }
    bool isEnabled() const { return m_enabled; }
    int windups() const { return m_windups; }

    // "windUp" at (400, 50), its focus (400, 300).
    void showWindUp();
    // "spin" at (400, 250) after the sixth wind-up only.
    void showSpin();
    // One more wind-up; the first shows "launch" at (400, 500).
    void countWindup();
    void hide();

private:
    HintDisplays& m_displays;
    bool m_enabled = false;
    int m_windups = 0;
};

}  // namespace cocoBowl
