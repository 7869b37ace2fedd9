#pragma once
// microgame::pirateScrolls::Scroll: one scroll of the pirate-scrolls
// microgame still to be found: where it lies, its size, turn and tint, drawn
// with the skeleton "pirateScroll" facing the camera. Its clock stays where it
// is unless advanced, so a scroll is drawn and hit in its skeleton's first
// pose.

#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace bang {
class Dictionary;
}
namespace video {
class Scene3DItem;
}

namespace microgame::pirateScrolls {

class Scroll : public video::Renderable3D {
public:
    // The skeleton every scroll shows.
    static Symbol skeletonName();

    // The item's translation, scale (times the scene's render scale), turn
    // and tint; the clock at 0.
    Scroll(const video::Scene3DItem& item, float renderScale);
    ~Scroll() override = default;

    // In the main pass only: at its place, facing the camera, turned and
    // scaled, tinted.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    // The clock moves on.
    void advance(float step) { m_clock += step; }
    // "translation", "rotation", "scale" and "color", each when present.
    void read(const bang::Dictionary& dictionary);

    const math::Vector2D& scale() const { return m_scale; }
    // Degrees about (0, 0, -1).
    float rotation() const { return m_rotation; }
    const Color& color() const { return m_color; }
    float clock() const { return m_clock; }

private:
    math::Vector3D m_position;
    math::Vector2D m_scale;
    float m_rotation = 0.0f;
    Color m_color;
    float m_clock = 0.0f;
};

}  // namespace microgame::pirateScrolls
