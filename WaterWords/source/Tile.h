#pragma once
// waterWords::Tile: one letter bubble of the word level's grid. Its position
// is a 2D world point of the engine's view. States: 4 undealt (made by the
// level's read), 0 rising from below the window to its cell, 1 ready (only a
// ready tile can be chosen), 2 falling away (the level's goal was reached),
// 3 gone (it left the window at the top).
//
// A rise lasts a random 1.125 to 1.875 s from the world height of the window
// pixel y = 50 below the cell, easing in (1 - cos(t pi / 2)); at its end the
// engine's "tileEntered" runs at once at the tile's window pixel. A falling
// tile drifts up with a random velocity that gains 10 units/s each second,
// until its window y passes the window's height + 100.
//
// The level marks it hovered and selected, the swaptopus swap-marked, the
// path searches visited (LetterGrid.h), a challenge level key.

#include <cstdint>

#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "video/Renderable.h"

namespace waterWords {

class Tile : public math::Spatial2D, public video::Renderable {
public:
    enum State : std::int32_t { RISING = 0, READY = 1, FALLING = 2, GONE = 3, UNDEALT = 4 };

    Tile() = default;
    ~Tile() override = default;

    // ---- video::Renderable ------------------------------------------------------------------------
    void update(float step) override;
    // The bubble and its letter by state (WaterWordsDrawing.cpp).
    void render(video::Canvas& canvas) override;
    // The two halves of render: the bubble (or the rising or falling
    // skeleton), then what lies on it (the letter and the swap cursors). The
    // letter keeps well inside its bubble, so that the plain tiles can draw
    // all their bubbles and then all their letters: two runs of one picture
    // each instead of a change of picture per tile.
    void renderBubble(video::Canvas& canvas);
    void renderFace(video::Canvas& canvas);

    // ---- motion ---------------------------------------------------------------------------------------
    void rise(const math::Vector2D& target);
    void fallAway();
    // Runs "bubblePopped" at the tile's position to its end.
    void pop();

    // ---- state and marks --------------------------------------------------------------------------------
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // Nothing for the current state; otherwise the state's clock restarts.
    void setState(std::int32_t state);
    char16_t letter() const { return m_letter; }
    void setLetter(char16_t letter) { m_letter = letter; }
    bool isKey() const { return m_key; }
    void setKey(bool key) { m_key = key; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered) { m_hovered = hovered; }
    bool isSwapMarked() const { return m_swapMarked; }
    void setSwapMarked(bool marked) { m_swapMarked = marked; }
    bool isVisited() const { return m_visited; }
    void setVisited(bool visited) { m_visited = visited; }

    const math::Vector2D& riseStart() const { return m_riseStart; }
    const math::Vector2D& riseEnd() const { return m_riseEnd; }
    float riseDuration() const { return m_riseDuration; }
    void setRiseDuration(float seconds) { m_riseDuration = seconds; }
    const math::Vector2D& velocity() const { return m_velocity; }

private:
    std::int32_t m_state = UNDEALT;
    float m_stateTime = 0.0f;
    char16_t m_letter = u'a';
    bool m_hovered = false;
    bool m_selected = false;
    bool m_swapMarked = false;
    bool m_visited = false;
    bool m_key = false;
    math::Vector2D m_riseStart;
    math::Vector2D m_riseEnd;
    float m_riseDuration = 0.0f;
    math::Vector2D m_velocity;
};

}  // namespace waterWords
