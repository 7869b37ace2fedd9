#pragma once
// pirates::Piece: one raft piece the player drags in the build phase, a few
// floor tiles in the shape of one orientation of a layout. Its origin is the
// centroid of its tiles; its transform turns about (0, -1, 0) only, the angle
// being the wobble while it lies in the tray or what is left of a quarter
// turn. The raft takes its tiles when it is placed.

#include <memory>
#include <vector>

#include "math/Box.h"
#include "math/Color.h"
#include "math/Segment.h"
#include "math/SpatialNode3D.h"
#include "math/Sphere.h"
#include "video/Renderable3D.h"

namespace pirates {

class PieceLayout;
class PieceShape;
class TileFloor;

class Piece : public video::Renderable3D, public game::SpatialNode3D {
public:
    // How much the wobble turns the piece at most, in degrees.
    static constexpr float WOBBLE_DEGREES = 15.0f;
    // The angle a quarter turn starts settling from, and below which the
    // settling angle is 0.
    static constexpr float TURN_START_DEGREES = 70.0f;
    static constexpr float SETTLED_DEGREES = 5.0f;
    // The colour and half-width of the outline while the raft accepts the piece.
    static const Color ACCEPTED_OUTLINE_COLOR;
    static constexpr float ACCEPTED_OUTLINE_HALF_WIDTH = 4.0f;

    // The tiles of the layout's shape at the index (none when the layout has
    // no such shape), centred on the piece's origin.
    Piece(const PieceLayout* layout, unsigned shapeIndex);
    // Deletes the tiles the piece still owns.
    ~Piece() override;
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    // ---- drawing -------------------------------------------------------------------
    // Every tile, in the default pass only.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return worldPosition(); }
    // The perimeter as bands 2 x halfWidth wide of the picture "stroke",
    // lying on the water plane under the piece.
    void renderOutline(video::Canvas& canvas, const Color& color, float halfWidth) const;

    // ---- shape and tiles ------------------------------------------------------------
    const PieceLayout* layout() const { return m_layout; }
    unsigned shapeIndex() const { return m_shapeIndex; }
    // Null when the layout has no shape at the index.
    const PieceShape* shape() const;
    unsigned tileCount() const { return static_cast<unsigned>(m_tiles.size()); }
    TileFloor* tile(unsigned index) const { return m_tiles[index].get(); }
    // Takes ownership and becomes the tile's parent.
    void addTile(TileFloor* tile);
    // Hands tile i to the caller (later tiles move down), without a parent.
    TileFloor* takeTile(unsigned index);

    // ---- motion ----------------------------------------------------------------------
    // The wobble while bobbing; otherwise the angle halves once per update and
    // settles to 0 below 5 degrees.
    void update(float step);
    // A quarter turn: the tiles turn in place about the origin, the piece
    // shows the turn settling from 70 degrees, and steps to the layout's next
    // orientation.
    void rotate();
    bool isBobbing() const { return m_bobbing; }
    void setBobbing(bool bobbing) { m_bobbing = bobbing; }
    float bobPhase() const { return m_bobPhase; }

    // ---- queries -------------------------------------------------------------------
    // Some tile holds the point (Tile::containsPoint).
    bool containsPoint(const math::Vector3D& point) const;
    // The bounding sphere's centre in the world, its radius.
    math::Sphere worldSphere() const;
    const math::Box& bounds() const { return m_bounds; }
    const math::Sphere& boundingSphere() const { return m_boundingSphere; }
    // The perimeter in the piece's frame: the sides of tiles without a
    // neighbouring tile of the piece.
    const std::vector<math::Segment>& outline() const { return m_outline; }
    void setHighlighted(bool highlighted);

    // Rebuilds the bounds and the outline.
    void refresh();

private:
    void computeBounds();
    void buildOutline();

    const PieceLayout* m_layout;
    unsigned m_shapeIndex;
    std::vector<std::unique_ptr<TileFloor>> m_tiles;
    math::Box m_bounds;
    math::Sphere m_boundingSphere;
    std::vector<math::Segment> m_outline;
    bool m_bobbing = true;
    float m_bobPhase;
};

// Draws outline segments (in the current frame) as bands of the picture
// "stroke": each band 2 x halfWidth wide, overhanging both ends by halfWidth.
// The raft draws its own outline the same way.
void renderOutlineBands(video::Canvas& canvas, const std::vector<math::Segment>& outline, const Color& color,
                        float halfWidth);

}  // namespace pirates
