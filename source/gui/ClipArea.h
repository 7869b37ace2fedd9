#pragma once
// GUI::ClipArea: a container that confines its children to a rectangle of its
// local coordinates: their drawing is clipped to it (a viewport with its own
// 2D projection, pushed before the children and popped after them, so clip
// areas nest) and pointer events outside it reach neither the clip area nor
// its children. Key and character events pass whatever the cursor position.
//
// Dictionary form: the widget's keys, then "area" [x y w h]. It writes only
// the widget's keys.

#include "gui/Widget.h"

namespace GUI {

class ClipArea : public Widget {
public:
    ClipArea();

    // False outside the area; otherwise the widget's answer.
    bool contains(const math::Vector2D& screenPoint) const override;
    // The bounds shape's rectangle, else the area.
    math::Rectangle localBounds() const override;
    math::Rectangle screenBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;
    void renderAfterChildren(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;

    const math::Rectangle& area() const { return m_area; }

private:
    math::Rectangle m_area{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_pushed = false;
};

}  // namespace GUI
