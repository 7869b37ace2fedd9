#pragma once
// fishSwap::BorderPiece: one picture of the frame around the swap level's
// grid: a 2D billboard drawn upright at a world position.

#include "math/Vector3D.h"
#include "video/Billboard2D.h"

namespace fishSwap {

class BorderPiece : public Billboard2D {
public:
    BorderPiece() = default;

    // The billboard drawn at the world position.
    void render(video::Canvas& canvas) override;

    const math::Vector3D& worldPosition() const { return m_worldPosition; }
    void setWorldPosition(const math::Vector3D& position) { m_worldPosition = position; }

private:
    math::Vector3D m_worldPosition;
};

}  // namespace fishSwap
