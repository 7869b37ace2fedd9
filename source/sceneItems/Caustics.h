#pragma once
// video::Caustics: the shimmering light of sunlight through water on a flat
// floor. A horizontal rectangle (x from -1 to 1, z from 0 at the near edge to
// -1 at the far edge, scaled by `scale`) textured with one of 32 animated
// pictures "caustics_001" to "caustics_032", tiled and sliding, tinted from
// the near edge through a middle line to the far edge, and added onto what
// lies below. Its owner advances it or sets its time.
//
// Dictionary form: "position", "speed", "tiles", "scale", "slide",
// "colorNear", "colorMid", "colorFar", "midPercent", each only when present.

#include "math/Color.h"
#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Renderable3D.h"

namespace bang {
class Dictionary;
}

namespace video {

class Caustics : public Renderable3D, public math::Spatial3D {
public:
    static constexpr int PICTURE_COUNT = 32;

    Caustics() = default;

    void read(const bang::Dictionary& dictionary);
    // time += step x speed.
    void advance(float step) { m_time += step * m_speed; }
    // Loads all 32 pictures now.
    void preload();
    math::Vector3D position() const override { return m_position; }
    // The main pass only; nothing when all three colours are fully transparent
    // (after the alpha factor).
    void render3D(Canvas& canvas, Symbol pass) override;

    // The picture shown at the time: 0 to 31, 32 a second, a half going down.
    static int pictureIndex(float time);

    float time() const { return m_time; }
    void setTime(float time) { m_time = time; }
    // One factor on the alpha of all three colours (1 by default).
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha) { m_alpha = alpha; }
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    const math::Vector2D& tiles() const { return m_tiles; }
    void setTiles(const math::Vector2D& tiles) { m_tiles = tiles; }
    const math::Vector3D& scale() const { return m_scale; }
    void setScale(const math::Vector3D& scale) { m_scale = scale; }
    const Color& colorNear() const { return m_colorNear; }
    const Color& colorMid() const { return m_colorMid; }
    void setColorMid(const Color& color) { m_colorMid = color; }
    const Color& colorFar() const { return m_colorFar; }
    float midPercent() const { return m_midPercent; }
    void setMidPercent(float percent) { m_midPercent = percent; }
    const math::Vector2D& slide() const { return m_slide; }
    void setSlide(const math::Vector2D& slide) { m_slide = slide; }

private:
    float m_time = 0.0f;
    float m_speed = 1.0f;
    math::Vector2D m_tiles{1.0f, 1.0f};
    math::Vector3D m_scale{1.0f, 1.0f, 1.0f};
    Color m_colorNear{1.0f, 1.0f, 1.0f, 0.0f};
    Color m_colorMid{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_colorFar{1.0f, 1.0f, 1.0f, 0.0f};
    float m_midPercent = 0.5f;
    math::Vector2D m_slide{0.0f, 0.0f};
    float m_alpha = 1.0f;
};

}  // namespace video
