#pragma once
// video::Clock: the circular countdown of the timed minigames. A pie wedge
// sweeps clockwise from twelve o'clock over the open face, uncovering the
// closed face ("clockClosed") beneath, with a hand at the wedge's edge; once
// the whole period has passed the hand goes and the closed sign shows. The
// owner sets the fraction each frame; the clock keeps no time of its own. The
// pictures are drawn for a face 128 units across, times the scale.

#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace video {

class Clock : public Renderable, public math::Spatial2D {
public:
    // The face the pictures are drawn for, in units.
    static constexpr float FACE_SIZE = 128.0f;

    Clock();

    // The swept angle: the fraction, clamped to 0..1, of a whole turn.
    void setFraction(float fraction);
    void setScale(const math::Vector2D& scale) { m_scale = scale; }
    // The scale that draws the face `size` units across.
    void setSize(float size);
    void setClosedSign(Symbol name) { m_closedSign = name; }
    // The whole turn has been swept.
    bool isClosed() const;
    float angle() const { return m_angle; }
    const math::Vector2D& scale() const { return m_scale; }

    void update(float) override {}
    // The open face and hand while time remains, the wedge of the closed face,
    // the frame, and the closed sign once closed.
    void render(Canvas& canvas) override;

private:
    void renderWedge(Canvas& canvas) const;

    float m_angle = 0.0f;
    math::Vector2D m_scale{1.0f, 1.0f};
    Symbol m_closedSign;
};

}  // namespace video
