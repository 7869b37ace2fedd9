#pragma once
// video::ScrollingWater: a horizontal band of water drifting sideways, the 2D
// billboard "mapWaterTile" stretched over an 800 x 156 strip with its texture
// repeated 6.25 times and scrolled. It is drawn twice, a faint dark copy moved
// by (0, 1) and then the lit copy with its texture shifted by 3/64, so that
// the two layers shimmer against each other. The level-information widget owns
// one.
//
// Script form: "scrollSpeed" (number; change of the texture offset per second).

#include "math/Spatial2D.h"
#include "video/Renderable.h"

namespace bang {
class Dictionary;
}

namespace video {

class ScrollingWater : public Renderable, public math::Spatial2D {
public:
    // The offset's range: one texture width in the units it scrolls by.
    static constexpr float OFFSET_RANGE = 128.0f;

    ScrollingWater() = default;

    void read(const bang::Dictionary& dictionary);

    // offset += scrollSpeed x step, kept in 0 (inclusive) to 128 (exclusive);
    // a step that makes it no number starts it again from 0.
    void update(float step) override;
    void render(Canvas& canvas) override;

    float offset() const { return m_offset; }
    float scrollSpeed() const { return m_scrollSpeed; }
    void setScrollSpeed(float speed) { m_scrollSpeed = speed; }

private:
    float m_offset = 0.0f;
    float m_scrollSpeed = -50.0f;
};

}  // namespace video
