#pragma once
// GUI::Spline2DWidget: a 2D spline (a smooth curve through control points)
// drawn as a styled line, for example a route on a map, that can be revealed
// from its start to its end behind a soft leading edge. The reveal moves the
// line style's fade-out start and end, both measured along the spline from 0
// (start) to 1 (end): the curve is drawn up to the fade-out start, fades out
// to the fade-out end and is not drawn beyond it. Each update the start moves
// on by the reveal speed times the step, the end follows it at the reveal
// buffer's distance, and neither passes 1.
//
// Dictionary form: the widget's keys, then "spline" (a dictionary for the
// spline factory: "type" 'bSpline2D or 'catmullRom2D, "points"; a new spline
// replaces the old), "format" (the line style's dictionary), "effect" ('none
// or 'reveal), "revealSpeed" (spline per second), "revealBuffer" (spline) and
// "action" (a dictionary: "method" 'beginReveal, with the action's own
// "revealSpeed" and "revealBuffer", starts the reveal from the beginning;
// 'removeEffect shows the whole curve at once). It writes only the widget's
// keys.

#include <cstdint>

#include "gui/Widget.h"
#include "video/LineStyle.h"

namespace math {
class Spline2D;
}

namespace GUI {

class Spline2DWidget : public Widget {
public:
    enum Effect : std::int32_t { EFFECT_NONE = 0, EFFECT_REVEAL = 1 };

    Spline2DWidget();
    // Deletes the spline.
    ~Spline2DWidget() override;

    // The widget update, the line style's, then the reveal.
    void update(float seconds) override;
    // The bounds shape's rectangle, else the spline's; empty without a spline.
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    // Null without a spline (none read, or a kind the factory does not make).
    const math::Spline2D* spline() const { return m_spline; }
    const video::LineStyle& lineStyle() const { return m_lineStyle; }
    std::int32_t effect() const { return m_effect; }
    float revealSpeed() const { return m_revealSpeed; }
    float revealBuffer() const { return m_revealBuffer; }

private:
    void readAction(const bang::Dictionary& action);

    math::Spline2D* m_spline = nullptr;
    video::LineStyle m_lineStyle;
    std::int32_t m_effect = EFFECT_NONE;
    float m_revealSpeed = 1.0f;
    float m_revealBuffer = 0.0f;
};

}  // namespace GUI
