#pragma once
// Three display widgets that draw one thing each and take no input of their own.
//
// GUI::Image shows a 2D billboard centred on its origin, tinted with its
// colour, optionally with the translation snapped to whole pixels.
//   Keys: "billboard" (dictionary: a new billboard replaces the old one),
//   "snapTranslation" (truth), "color" [r g b a].
//   Binary state: the widget's, the billboard's record, a flags byte (bit 0
//   snapTranslation, bit 1 a colour other than opaque white follows as four floats).
// GUI::Line draws a line from start to end ("start", "end" [x y], "color",
// "width"); its bounds hold both ends, grown by the width.
// GUI::ScrimWidget fills the window with its colour, or, with a
// "cutoutTexture", leaves a cut-out of "cutoutSize" centred on
// "cutoutPosition" that shows the texture tinted with "cutoutColor".
// None writes more than the widget's keys.

#include "gui/Widget.h"
#include "math/Color.h"

class Billboard2D;

namespace GUI {

class Image : public Widget {
public:
    Image();
    ~Image() override;

    void preload() override;
    // The bounds shape's rectangle, else the billboard's size centred on the
    // origin; empty without a billboard.
    math::Rectangle localBounds() const override;
    bool serialize(std::FILE* file) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    Billboard2D* billboard() const { return m_billboard; }
    const Color& color() const { return m_color; }
    bool snapsTranslation() const { return m_snapTranslation; }

private:
    Billboard2D* m_billboard = nullptr;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_snapTranslation = false;
};

class Line : public Widget {
public:
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

private:
    math::Vector2D m_start{0.0f, 0.0f};
    math::Vector2D m_end{0.0f, 0.0f};
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_width = 1.0f;
};

class ScrimWidget : public Widget {
public:
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

private:
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Symbol m_cutoutTexture = Symbol::empty();
    math::Vector2D m_cutoutPosition{0.0f, 0.0f};
    math::Vector2D m_cutoutSize{0.0f, 0.0f};
    Color m_cutoutColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace GUI
