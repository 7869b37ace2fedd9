/*
 * Builds a piece's floor tiles from one shape of a layout, shifts them so their centroid is the
 * origin, and derives the bounds and perimeter outline from the tile positions through refresh.
 * Every change to tile positions (construction, rotate) must be followed by refresh, or the bounds
 * and outline go stale. Update only drives the turn angle: a noise wobble while bobbing, otherwise
 * a decay toward zero that rotate restarts. renderOutline flattens the piece's placement onto the
 * water plane and hands the cached outline to renderOutlineBands, which draws each segment as a
 * textured band.
 */
#include "Pirates/source/Piece.h"

#include <cmath>

#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/TileFloor.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Quad3D.h"
#include "math/Noise.h"
#include "math/Random.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace pirates {

namespace {

const math::Vector3D PIECE_TURN_AXIS(0.0f, -1.0f, 0.0f);
// The distance between neighbouring tile centres on the grid, also used by buildOutline as the
// offset to a neighbour's cell.
constexpr float PIECE_TILE_SPACING = 10.0f;

// True when some tile other than `self` lies on the cell at `point` (within
// half a tile in x and z).
bool pieceHasTileAt(const std::vector<std::unique_ptr<TileFloor>>& tiles, const TileFloor* self,
                    const math::Vector3D& point) {
    // Only x and z are compared, so tile height never matters. The scan is linear, so
    // buildOutline's work grows with the square of the tile count.
    for (const auto& other : tiles) {
        if (other.get() == self) continue;
        const math::Vector3D at = other->SpatialNode3D::position();
        if (std::fabs(at.x - point.x) <= Tile::HALF_SIZE && std::fabs(at.z - point.z) <= Tile::HALF_SIZE) return true;
    }
    return false;
}

}  // namespace

const Color Piece::ACCEPTED_OUTLINE_COLOR(0.4f, 1.0f, 1.0f, 1.0f);

// A random phase per piece makes pieces sample different parts of the noise field, so they wobble
// out of step.
Piece::Piece(const PieceLayout* layout, unsigned shapeIndex)
    : m_layout(layout), m_shapeIndex(shapeIndex), m_bobPhase(math::randomFloat(0.0f, 1.0f)) {
    transform().setAxis(PIECE_TURN_AXIS);
    if (const PieceShape* cells = shape()) {
        // Column x goes to +x and row y to -z, so row 0, the front, lies at z = 0. For example, a
        // 2-by-1 shape with both cells set gives tiles at (0,0,0) and (10,0,0), centroid (5,0,0),
        // and after the shift tiles at (-5,0,0) and (5,0,0).
        for (int x = 0; x < cells->width(); ++x)
            for (int y = 0; y < cells->height(); ++y) {
                if (!cells->cell(x, y)) continue;
                auto* tile = new TileFloor();
                addTile(tile);
                tile->setPosition(math::Vector3D(PIECE_TILE_SPACING * static_cast<float>(x), 0.0f,
                                                 -PIECE_TILE_SPACING * static_cast<float>(y)));
            }
    }
    // Skipped when the shape is null or empty, which also avoids dividing by a tile count of zero.
    if (!m_tiles.empty()) {
        math::Vector3D centre;
        for (const auto& tile : m_tiles) centre += tile->SpatialNode3D::position();
        centre *= 1.0f / static_cast<float>(m_tiles.size());
        for (const auto& tile : m_tiles) tile->setPosition(tile->SpatialNode3D::position() - centre);
    }
    // Runs last because the bounds and the outline read the centred tile positions.
    refresh();
}

Piece::~Piece() = default;

const PieceShape* Piece::shape() const { return m_layout ? m_layout->shape(m_shapeIndex) : nullptr; }

void Piece::addTile(TileFloor* tile) {
    tile->setParent(this);
    m_tiles.emplace_back(tile);
}

TileFloor* Piece::takeTile(unsigned index) {
    // The tile is released before erase, so erasing the empty slot does not delete it.
    TileFloor* tile = m_tiles[index].release();
    m_tiles.erase(m_tiles.begin() + index);
    tile->setParent(nullptr);
    return tile;
}

void Piece::update(float step) {
    float angle;
    if (m_bobbing) {
        const Pirates* engine = currentEngine();
        // With no engine, t stays 0 and the wobble angle stays constant.
        const float t = (engine ? engine->time() : 0.0f) * 0.3f;
        angle = WOBBLE_DEGREES *
                math::noise3D(math::Vector3D((m_bobPhase + 1.234f) * t, m_bobPhase + 2.345f, m_bobPhase + 3.456f));
    } else {
        // The angle halves once per call, independent of step. Starting from TURN_START_DEGREES,
        // 70 becomes 35, then 17.5, then 8.75, then 4.375, which is under 5 and so snaps to 0 on
        // the fourth update.
        angle = transform().angle() * 0.5f;
        if (std::fabs(angle) < SETTLED_DEGREES) angle = 0.0f;
    }
    transform().setAngle(angle);
}

void Piece::rotate() {
    // A turn of -90 degrees about (0, -1, 0): (x, 0, z) goes to (z, 0, -x),
    // the grid offset (x, y) to (-y, x).
    for (const auto& tile : m_tiles) {
        const math::Vector3D at = tile->SpatialNode3D::position();
        tile->setPosition(math::Vector3D(at.z, at.y, -at.x));
    }
    // Tile positions have changed, so the bounds and outline are rebuilt before the settle angle
    // is set.
    refresh();
    transform().setAxis(PIECE_TURN_AXIS);
    transform().setAngle(TURN_START_DEGREES);
    const unsigned shapes = m_layout ? m_layout->shapeCount() : 0;
    // The index wraps: with 4 shapes, index 3 goes to 0. Without a layout or shapes, the index
    // stays as it is.
    if (shapes > 0) m_shapeIndex = (m_shapeIndex + 1) % shapes;
}

bool Piece::containsPoint(const math::Vector3D& point) const {
    for (const auto& tile : m_tiles)
        if (tile->containsPoint(point)) return true;
    return false;
}

math::Sphere Piece::worldSphere() const {
    // m_bounds.center is kept in the piece's own frame (see computeBounds), so it follows the
    // piece as it moves.
    return math::Sphere(worldTransform().toWorld(m_bounds.center), m_boundingSphere.radius);
}

void Piece::setHighlighted(bool highlighted) {
    for (const auto& tile : m_tiles) tile->setHighlighted(highlighted);
}

void Piece::refresh() {
    computeBounds();
    buildOutline();
}

void Piece::computeBounds() {
    // With no tiles, the bounds stay a default Box.
    m_bounds = math::Box();
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        if (i == 0)
            m_bounds = m_tiles[i]->worldBox();
        else
            m_bounds.include(m_tiles[i]->worldBox());
    }
    // The union is taken from world boxes, but only the centre is converted to local; the radius
    // is the length of the extents.
    m_bounds.center = worldTransform().toLocal(m_bounds.center);
    m_boundingSphere = math::Sphere(m_bounds.center, m_bounds.extents.length());
}

void Piece::buildOutline() {
    m_outline.clear();
    const float h = Tile::HALF_SIZE;
    // The four sides in the order -x, +x, -z, +z: the neighbour's offset and
    // the side's ends (along x from -x to +x, along z from +z to -z).
    struct Side {
        math::Vector3D offset;
        math::Vector3D start;
        math::Vector3D end;
    };
    // Each side's ends are ordered so that x-running sides go from -h to +h and z-running sides
    // from +h to -h. renderOutlineBands depends on this order to make the band overhang both ends.
    const Side sides[] = {
        {math::Vector3D(-PIECE_TILE_SPACING, 0, 0), math::Vector3D(-h, 0, h), math::Vector3D(-h, 0, -h)},
        {math::Vector3D(PIECE_TILE_SPACING, 0, 0), math::Vector3D(h, 0, h), math::Vector3D(h, 0, -h)},
        {math::Vector3D(0, 0, -PIECE_TILE_SPACING), math::Vector3D(-h, 0, -h), math::Vector3D(h, 0, -h)},
        {math::Vector3D(0, 0, PIECE_TILE_SPACING), math::Vector3D(-h, 0, h), math::Vector3D(h, 0, h)},
    };
    for (const auto& tile : m_tiles) {
        const math::Vector3D at = tile->SpatialNode3D::position();
        for (const Side& side : sides) {
            // A side is kept only when no tile of the piece sits in the neighbouring cell. For the
            // two tiles at (-5,0,0) and (5,0,0), the shared sides drop out and 6 segments remain.
            if (pieceHasTileAt(m_tiles, tile.get(), at + side.offset)) continue;
            m_outline.emplace_back(at + side.start, at + side.end);
        }
    }
}

void Piece::render3D(video::Canvas& canvas, Symbol pass) {
    if (pass != Symbol::empty()) return;
    for (const auto& tile : m_tiles) tile->render3D(canvas, pass);
}

void Piece::renderOutline(video::Canvas& canvas, const Color& color, float halfWidth) const {
    math::Transform placement = worldTransform();
    math::Vector3D at = placement.translation();
    // Zeroing the height puts the outline on the water plane whatever the piece's height, while
    // the turn and x/z position are kept.
    at.y = 0.0f;
    placement.setTranslation(at);
    canvas.pushMatrix();
    canvas.applyTransform(placement);
    renderOutlineBands(canvas, m_outline, color, halfWidth);
    canvas.popMatrix();
}

void renderOutlineBands(video::Canvas& canvas, const std::vector<math::Segment>& outline, const Color& color,
                        float halfWidth) {
    Quad3D band;
    video::RenderSettings& settings = band.renderSettings();
    // Without a database the band is drawn with no "stroke" texture.
    if (KorveldDatabase* database = db()) settings.m_texture = database->textureManager()->texture(Symbol(u"stroke"));
    settings.m_lit = false;
    settings.m_cull = false;
    // With no culling and no depth test or write, the bands show over the water and tiles from any
    // side and hide nothing behind them.
    settings.m_depthTest = false;
    settings.m_depthWrite = false;
    for (unsigned i = 0; i < 4; ++i) band.color(i) = color;
    const float w = halfWidth;
    for (const math::Segment& segment : outline) {
        const math::Vector3D& s = segment.start;
        const math::Vector3D& e = segment.end;
        // Differing x means the segment runs along x. For example, with w = 4 a side from x -5 to
        // 5 at z -5 spans x -9 to 9 and z -9 to -1.
        if (s.x != e.x) {
            band.vertex(0) = math::Vector3D(s.x - w, 0.0f, s.z + w);
            band.vertex(1) = math::Vector3D(e.x + w, 0.0f, e.z + w);
            band.vertex(2) = math::Vector3D(e.x + w, 0.0f, e.z - w);
            band.vertex(3) = math::Vector3D(s.x - w, 0.0f, s.z - w);
        } else {
            // The segment runs along z from s.z (the larger value) down to e.z, so the band covers
            // s.z + w down to e.z - w.
            band.vertex(0) = math::Vector3D(s.x - w, 0.0f, s.z + w);
            band.vertex(1) = math::Vector3D(s.x - w, 0.0f, e.z - w);
            band.vertex(2) = math::Vector3D(s.x + w, 0.0f, e.z - w);
            band.vertex(3) = math::Vector3D(s.x + w, 0.0f, s.z + w);
        }
        band.render(canvas);
    }
}

}  // namespace pirates
