#pragma once
// GUI::DialogWidget: a speech balloon (sceneItems/DialogBalloon.h) centred on
// the widget's origin, drawn behind the widget's children (typically the text
// of a character's line).
//
// Dictionary form: the widget's keys, then "color" [r g b a] (opaque white at
// first), "size" [w h] (the balloon is at least 64 x 64; (0, 0) at first),
// "tailSide" ('left 'right 'bottom 'top 'none: the tail's side; 'none at
// first; any other name draws the tail unrotated at the balloon's centre) and
// "tailPercent" (where the tail sits along its side, 0 to 1; 0 at first).

#include <cstdint>

#include "gui/Widget.h"
#include "math/Color.h"
#include "math/Vector2D.h"

namespace GUI {

class DialogWidget : public Widget {
public:
    DialogWidget();
    ~DialogWidget() override;

    void read(const bang::Dictionary& dictionary) override;
    // The balloon reaches beyond the widget's bounds: never skipped as off screen.
    bool isCullable() const override;
    void renderSelf(video::Canvas& canvas) override;

    const Color& color() const { return m_color; }
    const math::Vector2D& size() const { return m_size; }
    std::int32_t tailSide() const { return m_tailSide; }
    float tailPosition() const { return m_tailPosition; }

private:
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vector2D m_size{0.0f, 0.0f};
    std::int32_t m_tailSide;
    float m_tailPosition = 0.0f;
};

}  // namespace GUI
