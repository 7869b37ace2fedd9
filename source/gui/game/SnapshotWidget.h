#pragma once
// GUI::SnapshotWidget: the island snapshot the player has just taken, as a
// framed picture of 512 by 384 on a page. It flies in from its initial
// position, growing from its initial scale and turning to its angle (and
// fading in, unless told not to), and can be flipped over to its back, the
// frame alone. It draws the texture "snapshot" that the camera screen fills.
//
// Dictionary form: the widget's keys, then "enterDuration" (seconds),
// "fadeIn" (a symbol: on unless it is false), "borderWidth", "borderColor"
// [r g b a], "scale", "initialScale", "angle" (degrees, clockwise),
// "initialPosition" [x y] (in the coordinates of the widget's position), and
// "command": 'reset' enters again, 'flip' turns it over (from the front, also
// while it is turning), 'back' shows the back at once.

#include <cstdint>

#include "gui/Widget.h"
#include "math/Color.h"
#include "math/Vector2D.h"

namespace GUI {

class SnapshotWidget : public Widget {
public:
    enum State : std::int32_t { ENTERING = 0, SHOWN = 1, FLIPPING = 2, BACK = 3 };

    // The picture's size.
    static constexpr float SNAPSHOT_WIDTH = 512.0f;
    static constexpr float SNAPSHOT_HEIGHT = SNAPSHOT_WIDTH * 0.75f;

    SnapshotWidget() = default;
    ~SnapshotWidget() override = default;

    void update(float seconds) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    std::int32_t state() const { return m_state; }
    float time() const { return m_time; }

private:
    void setState(std::int32_t state);
    // The frame, then the picture at the opacity.
    void drawFront(video::Canvas& canvas, float opacity) const;
    // The frame alone.
    void drawBack(video::Canvas& canvas) const;

    std::int32_t m_state = ENTERING;
    float m_time = 0.0f;
    float m_enterDuration = 1.0f;
    bool m_fadeIn = true;
    float m_borderWidth = 0.0f;
    Color m_borderColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_scale = 1.0f;
    float m_initialScale = 1.0f;
    float m_angle = 0.0f;
    math::Vector2D m_initialPosition{0.0f, 0.0f};
};

}  // namespace GUI
