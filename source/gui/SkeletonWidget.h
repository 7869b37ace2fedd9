#pragma once
// GUI::SkeletonWidget: shows one animated skeleton (animation/Skeleton.h) of
// the game's asset database, fetched by name each time it is needed and posed
// at the widget's own time: the animation time (which advances while the
// widget is visible and animating) plus a constant offset. The skeleton is
// drawn rotated (degrees, clockwise), scaled and tinted; hit tests answer
// whether the point falls on one of the skeleton's drawn billboards, in the
// same rotation and scale, posed at the offset alone unless the widget
// animates.
//
// Dictionary form: the widget's keys, then "skeleton" (symbol), "animate"
// (truth), "animationTime", "animationOffset" (seconds), "scale" [x y],
// "rotation" (degrees), "color" [r g b a] and "action" (a dictionary whose
// "method" 'selectRandomAnimationTime starts the animation at a random point
// of the skeleton's duration). It writes only the widget's keys.
//
// Binary state: the widget's, the skeleton's name (Symbol form), a flags byte
// and the values its bits announce, in bit order: bit 0 animate (no value),
// 1 the time, 2 the offset, 3 the scale (two floats), 4 the rotation, 5 the
// colour (four floats). An absent value is its default.

#include "gui/Widget.h"
#include "math/Color.h"
#include "math/Vector2D.h"

namespace animation {
class Skeleton;
}

namespace GUI {

class SkeletonWidget : public Widget {
public:
    SkeletonWidget();

    // The widget update; then, when visible and animating, the time advances.
    void update(float seconds) override;
    // The skeleton's textures and nested skeletons, then the children.
    void preload() override;
    // The bounds shape's answer, else a hit on the skeleton's billboards.
    bool contains(const math::Vector2D& screenPoint) const override;
    // The bounds shape's rectangle, else the skeleton's bounds (unscaled,
    // unrotated); empty without a skeleton.
    math::Rectangle localBounds() const override;
    bool serialize(std::FILE* file) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    // Null without a skeleton name.
    animation::Skeleton* skeleton() const;
    // A new name starts at time 0; the current name changes nothing.
    void setSkeleton(Symbol name);
    // A random time between 0 and the skeleton's duration.
    void randomizeTime();

    Symbol skeletonName() const { return m_skeletonName; }
    bool animates() const { return m_animate; }
    float animationTime() const { return m_animationTime; }
    float animationOffset() const { return m_animationOffset; }
    const math::Vector2D& scale() const { return m_scale; }
    // (-1, 1) mirrors the skeleton left to right.
    void setScale(const math::Vector2D& scale) { m_scale = scale; }
    float rotation() const { return m_rotation; }
    const Color& color() const { return m_color; }

private:
    Symbol m_skeletonName = Symbol::empty();
    bool m_animate = false;
    float m_animationTime = 0.0f;
    float m_animationOffset = 0.0f;
    math::Vector2D m_scale{1.0f, 1.0f};
    float m_rotation = 0.0f;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace GUI
