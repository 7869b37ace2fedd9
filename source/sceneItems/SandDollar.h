#pragma once
// video::SandDollar: the golden sand-dollar coin spinning about its vertical
// axis, drawn as one of 25 pictures "sandDollarGold00" to "sandDollarGold24"
// of the current asset database, each 14.4 degrees of turn apart. The pictures
// are drawn for a coin 48 units across. Docks, statistics, widgets and pickups
// build one (often on the stack), set it up and draw it.

#include "math/Color.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "video/Renderable.h"

namespace video {

class SandDollar : public Renderable, public math::Spatial2D {
public:
    // The number of pictures of a whole turn.
    static constexpr int FRAME_COUNT = 25;

    SandDollar() = default;

    // turn += step: one whole turn per second at 360 degrees per turn.
    void update(float step) override;
    // The picture of the current turn at the position, scaled and tinted.
    void render(Canvas& canvas) override;

    // The turn; values not above 0 give 0.
    void setTurn(float turn);
    float turn() const { return m_turn; }
    void setDegreesPerTurn(float degrees) { m_degreesPerTurn = degrees; }
    float degreesPerTurn() const { return m_degreesPerTurn; }
    void setScale(const math::Vector2D& scale) { m_scale = scale; }
    const math::Vector2D& scale() const { return m_scale; }
    // The scale that draws the coin `size` units across.
    void setSize(float size);
    const Color& color() const { return m_color; }

    // The picture drawn now, 0 to 24.
    int frame() const;

private:
    float m_turn = 0.0f;
    float m_degreesPerTurn = 360.0f;
    math::Vector2D m_scale{1.0f, 1.0f};
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace video
