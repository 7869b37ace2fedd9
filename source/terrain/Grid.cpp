#include "terrain/Grid.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "physics/HeightMapGeometry.h"
#include "scene/World.h"
#include "terrain/Decoration.h"
#include "terrain/Layer.h"
#include "terrain/SurfLine.h"
#include "video/Canvas.h"

namespace terrain {

namespace {

const char16_t* const READER = u"terrain::Grid::read";

struct Keys {
    Symbol className{u"terrain"};
    Symbol waterLevel{u"waterLevel"};
};

const Keys& keys() {
    static const Keys k;
    return k;
}

const Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);

std::uint32_t squares(std::uint32_t points) { return points > 1 ? points - 1 : 0; }

}  // namespace

Grid::Grid(World* world)
    : game::Object3D(world),
      m_heightMap(math::Vector3D(1.0f, 1.0f, 1.0f)),
      m_geometry(new physics::HeightMapGeometry(m_heightMap)) {}

Grid::~Grid() {
    m_layers.deleteAllValues();
    m_decorations.deleteAllValues();
    m_shadowPatches.deleteAllValues();
    delete m_surfLine;
    delete m_geometry;
}

// ---- the scene object -------------------------------------------------------------------------

void Grid::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    bang::lookup(dictionary, keys().waterLevel, bang::TYPE_NUM, m_waterLevel, READER);
}

void Grid::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    dictionary.insert(keys().waterLevel, bang::Token(m_waterLevel));
}

void Grid::connect() {
    if (World* owner = world(); owner && !m_geometryConnected) {
        owner->physics().addGeometry(m_geometry);
        m_geometryConnected = true;
    }
    game::Object3D::connect();
}

void Grid::disconnect() {
    if (World* owner = world(); owner && m_geometryConnected) owner->physics().removeGeometry(m_geometry);
    m_geometryConnected = false;
    game::Object3D::disconnect();
}

Symbol Grid::className() const { return keys().className; }

void Grid::renderDeferred(video::Canvas& canvas) {
    for (unsigned i = 0; i < m_decorations.size(); ++i) canvas.renderDecoration(*m_decorations.get(i), i);
}

void Grid::prepareRender(video::Canvas& canvas) {
    game::Object3D::prepareRender(canvas);
    canvas.renderTerrainGrid(*this, true);
    canvas.addDeferred(this);
    if (m_surfLine) canvas.renderSurfLine(*this);
}

void Grid::update(float step) {
    for (Layer* layer : m_layers) layer->renderPass().advance(step);
    if (m_surfLine) m_surfLine->renderPass().advance(step);
    game::Object3D::update(step);
}

// ---- ground queries ------------------------------------------------------------------------------

float Grid::heightAt(const math::Vector3D& worldPoint) {
    const math::Transform transform = worldTransform();
    return localHeightAt(transform.toLocal(worldPoint)) + transform.translation().y;
}

bool Grid::intersectSegment(const math::Vector3D& start, const math::Vector3D& end, const math::Vector3D& direction,
                            math::Vector3D& hit) {
    const math::Transform transform = worldTransform();
    math::Vector3D local;
    if (!m_heightMap.intersectSegment(transform.toLocal(start), transform.toLocal(end), direction, local))
        return false;
    hit = transform.toWorld(local);
    return true;
}

Color Grid::colorAt(const math::Vector3D& worldPoint) const {
    return localColorAt(worldTransform().toLocal(worldPoint));
}

float Grid::localHeightAt(const math::Vector3D& localPoint) const {
    float height = 0.0f;
    return m_heightMap.project(localPoint, height) ? height : 0.0f;
}

Color Grid::localColorAt(const math::Vector3D& localPoint) const {
    std::uint32_t c = 0;
    std::uint32_t r = 0;
    if (m_layers.isEmpty() || !squareAt(localPoint, c, r)) return WHITE;
    return m_layers.get(0)->colorAt(c, r);
}

bool Grid::squareAt(const math::Vector3D& localPoint, std::uint32_t& c, std::uint32_t& r) const {
    int column = 0;
    int row = 0;
    if (!m_heightMap.cellAt(localPoint, column, row)) return false;
    c = static_cast<std::uint32_t>(column);
    r = static_cast<std::uint32_t>(row);
    return true;
}

// ---- the grid -----------------------------------------------------------------------------------------

void Grid::resize(std::uint32_t columns, std::uint32_t rows, const math::Vector3D& scale) {
    m_heightMap.resize(Size2D(columns, rows));
    m_heightMap.setScale(scale);
    m_squareFlags.assign(static_cast<std::size_t>(squares(columns)) * squares(rows), 0);
    m_rebuild = true;
}

bool Grid::diagonal(std::uint32_t c, std::uint32_t r) const {
    if (c >= squares(columns()) || r >= squares(rows())) return false;
    return m_heightMap.diagonal(static_cast<int>(c), static_cast<int>(r));
}

bool Grid::testSquareFlag(unsigned bit, std::uint32_t c, std::uint32_t r) const {
    if (bit > 7 || c >= squares(columns()) || r >= squares(rows())) return false;
    return (m_squareFlags[c * static_cast<std::size_t>(squares(rows())) + r] >> bit) & 1;
}

void Grid::setSquareFlag(unsigned bit, std::uint32_t c, std::uint32_t r, bool on) {
    if (bit > 7 || c >= squares(columns()) || r >= squares(rows())) return;
    std::uint8_t& flags = m_squareFlags[c * static_cast<std::size_t>(squares(rows())) + r];
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    flags = static_cast<std::uint8_t>(on ? flags | mask : flags & ~mask);
}

void Grid::classifySquares() {
    const std::uint32_t columnSquares = squares(columns());
    const std::uint32_t rowSquares = squares(rows());
    for (std::uint32_t c = 0; c < columnSquares; ++c) {
        for (std::uint32_t r = 0; r < rowSquares; ++r) {
            float heights[4];
            for (int k = 0; k < 4; ++k)
                heights[k] = m_heightMap.vertex(static_cast<int>(c) + (k & 1), static_cast<int>(r) + (k >> 1)).y;
            bool allBelow = true;
            bool allAbove = true;
            for (const float height : heights) {
                allBelow = allBelow && height <= m_waterLevel;
                allAbove = allAbove && height >= m_waterLevel;
            }
            bool covered = false;
            for (unsigned i = m_layers.size(); i-- > 0;) {
                Layer& layer = *m_layers.get(i);
                bool opaqueCorners = true;
                bool clearCorners = true;
                for (int k = 0; k < 4; ++k) {
                    const float alpha = layer.colorAt(c + (k & 1), r + (k >> 1)).m_a;
                    opaqueCorners = opaqueCorners && alpha >= 1.0f;
                    clearCorners = clearCorners && alpha == 0.0f;
                }
                layer.setSquareState(c, r, Layer::SQUARE_HIDDEN, covered);
                layer.setSquareState(c, r, Layer::SQUARE_UNDERWATER, allBelow);
                layer.setSquareState(c, r, Layer::SQUARE_DRY, allAbove);
                layer.setSquareState(c, r, Layer::SQUARE_INVISIBLE, clearCorners);
                if (opaqueCorners && layer.renderPass().isOpaque()) covered = true;
            }
        }
    }
}

// ---- layers, decorations, surf line, shadow patches ------------------------------------------------------------

void Grid::addLayer(Layer* layer) {
    m_layers.put(layer);
    m_rebuild = true;
}

void Grid::addDecoration(Decoration* decoration) { m_decorations.put(decoration); }

void Grid::setSurfLine(SurfLine* surfLine) {
    if (surfLine == m_surfLine) return;
    delete m_surfLine;
    m_surfLine = surfLine;
    m_rebuild = true;
}

void Grid::clearShadowPatches() { m_shadowPatches.deleteAll(); }

}  // namespace terrain
