#pragma once
// GUI::Box: a filled rectangle, in one colour or with a colour per corner,
// that can swallow the pointer events falling on it so that they do not reach
// what lies behind.
//
// The box rectangle is (-w/2, -h/2, w, h) when centred, else (0, 0, w, h).
// Event rules, after the widget's own handling (its slots and children):
// - a button-up is consumed when a press was taken inside the box or when it
//   falls on the box, whether or not the box consumes events;
// - a consuming box takes a button-down inside it (and remembers the press),
//   motion, held buttons and characters while pressed or over it, and never
//   key events.
//
// Dictionary form: the widget's keys, then "size" [w h], "centered",
// "consumeEvents" (truths), "blend" (a blend style name), "color" [r g b a]
// (turns the gradient off) and "gradient" (four colours: upper left, lower
// left, upper right, lower right; turns it on). It writes only the widget's keys.

#include "gui/Widget.h"
#include "math/Color.h"

namespace GUI {

class Box : public Widget {
public:
    Box();

    // The bounds shape's rectangle, else the box rectangle.
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;

    void setGradient(const Color& first, const Color& second, const Color& third, const Color& fourth);
    math::Rectangle boxRectangle() const;
    bool isPressed() const { return m_pressed; }
    bool consumesEvents() const { return m_consumeEvents; }
    bool isGradientOn() const { return m_gradientOn; }
    // Whether the fill is wholly transparent and blended normally, which
    // changes no pixel: the box then draws nothing.
    bool fillsNothing() const;

private:
    math::Vector2D m_size{0.0f, 0.0f};
    std::int32_t m_blendStyle = 1;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_gradient[4];
    bool m_gradientOn = false;
    bool m_centered = true;
    bool m_consumeEvents = false;
    bool m_pressed = false;
};

}  // namespace GUI
