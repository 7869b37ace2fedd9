/*
 * Implements the terrain grid's script form, its scene hooks, ground queries, per-square flag
 * bytes and ownership of its layers, decorations and surf line. Reading takes the scalar keys
 * first, deletes the old parts, loads heights and flags from the files, computes vertices and face
 * normals, and only then reads the layers, decorations and surf line. Drawing happens in two
 * steps: prepareRender draws the terrain and queues the grid on the canvas's deferred list, and
 * renderDeferred later draws each decoration. The decoration's list index is passed as the flag
 * bit it tests.
 */
#include "terrain/Grid.h"

#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "physics/HeightMapGeometry.h"
#include "scene/ChildEntries.h"
#include "scene/World.h"
#include "terrain/Decoration.h"
#include "terrain/Layer.h"
#include "terrain/SurfLine.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace terrain {

namespace {

// The reader name given to every lookup and log line here, so reports say where they came from.
const char16_t* const GRID_READER = u"terrain::Grid::read";

struct GridKeys {
    Symbol className{u"terrain"};
    Symbol waterLevel{u"waterLevel"};
    Symbol shadowTexture{u"shadowTexture"};
    Symbol scale{u"scale"};
    Symbol layers{u"layers"};
    Symbol decorations{u"decorations"};
    Symbol surfLine{u"surfLine"};
};

// The symbols are built on the first call (a function-local static) and shared from then on.
const GridKeys& gridKeys() {
    static const GridKeys k;
    return k;
}

}  // namespace

// The physics geometry is built over m_heightMap, which is declared before m_geometry and so is
// constructed first. The map must also stay at this address for the geometry's whole life.
Grid::Grid(World* world)
    : game::Object3D(world),
      m_heightMap(math::Vector3D(1.0f, 1.0f, 1.0f)),
      m_geometry(new physics::HeightMapGeometry(m_heightMap)) {}

// Parts go first, then the physics height field.
Grid::~Grid() {
    clearParts();
    delete m_geometry;
}

// Sets the rebuild flag so that the canvas rebuilds its layer caches for whatever parts come next.
// The shadow texture and the water level are kept.
void Grid::clearParts() {
    m_layers.deleteAll();
    m_decorations.deleteAll();
    m_shadowPatches.deleteAll();
    delete m_surfLine;
    m_surfLine = nullptr;
    delete m_smoothedHeightMap;
    m_smoothedHeightMap = nullptr;
    m_rebuild = true;
}

// ---- the scene object -------------------------------------------------------------------------

void Grid::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    bang::lookup(dictionary, gridKeys().waterLevel, bang::TYPE_NUM, m_waterLevel, GRID_READER);

    Symbol textureName;
    if (bang::lookup(dictionary, gridKeys().shadowTexture, bang::TYPE_SYMBOL, textureName, GRID_READER)) {
        // With no database, no asset database or no texture manager, the shadow texture stays as
        // it was and one log line names the texture.
        KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
        if (TextureManager* textures = assets ? assets->textureManager() : nullptr)
            m_shadowTexture = textures->texture(textureName);
        else
            logReportf(u"%s: no texture manager for the shadow texture '%s'", GRID_READER,
                       textureName.text() ? textureName.text() : u"");
    }
    // Scale starts as the current scale, so it is the value carried into loadHeightField unless
    // the dictionary gives "scale".
    math::Vector3D scale = m_heightMap.scale();
    bang::lookup(dictionary, gridKeys().scale, bang::TYPE_ARRAY, scale, GRID_READER);

    // Everything below comes anew, also when the grid was read before. The
    // height field keeps its place (the physics geometry points at it).
    clearParts();
    // Order matters: heights and flags set the grid's size, vertices must exist before face
    // normals, and layers read afterwards see the loaded size.
    loadHeightField(scale);
    loadSquareFlags();
    m_heightMap.computeVertices();
    m_heightMap.computeFaceNormals(0, static_cast<int>(columns()), 0, static_cast<int>(rows()));
    readParts(database, dictionary);
}

void Grid::readParts(Database* database, const bang::Dictionary& dictionary) {
    // The product is taken in 64 bits, so large grids cannot wrap. For example, 70,000 by 70,000
    // points gives 4.9e9, which is beyond 32 bits.
    const std::uint64_t points = static_cast<std::uint64_t>(columns()) * rows();
    bool refused = false;
    scene::readDictionaryList(dictionary, gridKeys().layers, GRID_READER, [&](const bang::Dictionary& element) {
        // Every layer entry is skipped on a too-large grid; `refused` keeps it to a single log
        // line. A 300 by 300 grid (90,000 points) takes no layers.
        if (points > MAX_LAYER_POINTS) {
            if (!refused)
                logReportf(u"%s: terrain '%s' has %u by %u points, more than a layer can draw (%u); no layers",
                           GRID_READER, name().text() ? name().text() : u"", columns(), rows(), MAX_LAYER_POINTS);
            refused = true;
            return;
        }
        auto* layer = new Layer(*this);
        layer->read(database, element);
        // Each layer's colour and coast data load straight after its dictionary, before it joins
        // the drawing order.
        layer->loadColor();
        layer->loadCoast();
        m_layers.put(layer);
    });
    scene::readDictionaryList(dictionary, gridKeys().decorations, GRID_READER, [&](const bang::Dictionary& element) {
        // The position in this list becomes the decoration's flag bit. testSquareFlag answers
        // false above bit 7, so a ninth or later decoration grows nowhere.
        auto* decoration = new Decoration(*this);
        decoration->read(database, element);
        m_decorations.put(decoration);
    });
    bang::Dictionary surf;
    if (bang::lookup(dictionary, gridKeys().surfLine, bang::TYPE_DICT, surf, GRID_READER)) {
        auto* surfLine = new SurfLine();
        surfLine->read(database, surf);
        // clearParts has already removed any earlier surf line, so nothing old is replaced here.
        setSurfLine(surfLine);
    }
}

void Grid::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    dictionary.insert(gridKeys().waterLevel, bang::Token(m_waterLevel));

    // "layers" is written also when there is none.
    if (m_layers.isEmpty())
        dictionary.insert(gridKeys().layers, bang::Token(bang::Array()));
    else
        scene::writeDictionaryList(m_layers, gridKeys().layers, dictionary);
    scene::writeDictionaryList(m_decorations, gridKeys().decorations, dictionary);
    if (m_shadowTexture) dictionary.insert(gridKeys().shadowTexture, bang::Token(m_shadowTexture->name()));
    bang::Token scale;
    bang::vector3DToToken(m_heightMap.scale(), scale);
    dictionary.insert(gridKeys().scale, scale);
    if (m_surfLine) {
        bang::Dictionary written;
        m_surfLine->write(written);
        dictionary.insert(gridKeys().surfLine, bang::Token(written));
    }
}

void Grid::connect() {
    // The flag keeps a repeated connect from adding the same geometry twice.
    if (World* owner = world(); owner && !m_geometryConnected) {
        owner->physics().addGeometry(m_geometry);
        m_geometryConnected = true;
    }
    game::Object3D::connect();
}

void Grid::disconnect() {
    // The flag is cleared even without a world, so a later connect adds the geometry again.
    if (World* owner = world(); owner && m_geometryConnected) owner->physics().removeGeometry(m_geometry);
    m_geometryConnected = false;
    game::Object3D::disconnect();
}

Symbol Grid::className() const { return gridKeys().className; }

void Grid::renderDeferred(video::Canvas& canvas) {
    // The index `i` is the bit each decoration tests in the square flags.
    for (unsigned i = 0; i < m_decorations.size(); ++i) canvas.renderDecoration(*m_decorations.get(i), i);
}

void Grid::prepareRender(video::Canvas& canvas) {
    game::Object3D::prepareRender(canvas);
    // `true` asks for the above-water pass; the canvas clears the rebuild flag after drawing.
    canvas.renderTerrainGrid(*this, true);
    canvas.addDeferred(this);
    if (m_surfLine) canvas.renderSurfLine(*this);
}

void Grid::update(float step) {
    // Each render pass advances by the frame step before the children update.
    for (Layer* layer : m_layers) layer->renderPass().advance(step);
    if (m_surfLine) m_surfLine->renderPass().advance(step);
    game::Object3D::update(step);
}

// ---- ground queries ------------------------------------------------------------------------------

float Grid::heightAt(const math::Vector3D& worldPoint) {
    const math::Transform transform = worldTransform();
    // The local height is lifted by the transform's vertical translation only.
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
    // Off the grid, project fails and the height is 0.
    return m_heightMap.project(localPoint, height) ? height : 0.0f;
}

Color Grid::localColorAt(const math::Vector3D& localPoint) const {
    std::uint32_t c = 0;
    std::uint32_t r = 0;
    // Gives white with no layers or off the grid. Otherwise it is the first layer's colour at grid
    // point (c, r), the square's low corner.
    if (m_layers.isEmpty() || !squareAt(localPoint, c, r)) return OPAQUE_WHITE;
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
    // One byte per square, all cleared. For example, 5 by 4 points gives 4 by 3 = 12 bytes; fewer
    // than 2 points on either side gives none.
    m_squareFlags.assign(static_cast<std::size_t>(squaresAlong(columns)) * squaresAlong(rows), 0);
    // The smoothed map no longer matches, so the next smoothedHeightMap call builds it again.
    delete m_smoothedHeightMap;
    m_smoothedHeightMap = nullptr;
    m_rebuild = true;
}

bool Grid::diagonal(std::uint32_t c, std::uint32_t r) const {
    // Out-of-range squares answer false instead of reaching the height map.
    if (c >= squaresAlong(columns()) || r >= squaresAlong(rows())) return false;
    return m_heightMap.diagonal(static_cast<int>(c), static_cast<int>(r));
}

bool Grid::testSquareFlag(unsigned bit, std::uint32_t c, std::uint32_t r) const {
    if (bit > 7 || c >= squaresAlong(columns()) || r >= squaresAlong(rows())) return false;
    // Flags are stored column by column. With 4 rows of points, square (2, 1) is byte 2 * 3 + 1 =
    // 7. Bits above 7 read as false.
    return (m_squareFlags[c * static_cast<std::size_t>(squaresAlong(rows())) + r] >> bit) & 1;
}

void Grid::setSquareFlag(unsigned bit, std::uint32_t c, std::uint32_t r, bool on) {
    if (bit > 7 || c >= squaresAlong(columns()) || r >= squaresAlong(rows())) return;
    std::uint8_t& flags = m_squareFlags[c * static_cast<std::size_t>(squaresAlong(rows())) + r];
    // For example, bit 3 gives mask 0x08: `on` ORs it in, off ANDs with its complement.
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    flags = static_cast<std::uint8_t>(on ? flags | mask : flags & ~mask);
}

void Grid::classifySquares() {
    const std::uint32_t columnSquares = squaresAlong(columns());
    const std::uint32_t rowSquares = squaresAlong(rows());
    for (std::uint32_t c = 0; c < columnSquares; ++c) {
        for (std::uint32_t r = 0; r < rowSquares; ++r) {
            float heights[4];
            for (int k = 0; k < 4; ++k)
                heights[k] = m_heightMap.vertex(static_cast<int>(c) + (k & 1), static_cast<int>(r) + (k >> 1)).y;
            bool allBelow = true;
            bool allAbove = true;
            for (const float height : heights) {
                // A corner exactly at the water level counts as both below and above, so a flat
                // square at that level is underwater and dry at once.
                allBelow = allBelow && height <= m_waterLevel;
                allAbove = allAbove && height >= m_waterLevel;
            }
            bool covered = false;
            // Walks from the last layer down to the first. Once a layer with four fully opaque
            // corners and an opaque pass is met, every earlier layer is marked hidden on this
            // square. The covering layer itself is set before `covered` changes, so it is not
            // hidden.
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

void Grid::addLayer(Layer* layer) { insertLayer(layer, m_layers.size()); }

void Grid::insertLayer(Layer* layer, unsigned index) {
    if (!layer) return;
    // Indices past the end append.
    m_layers.insertAt(index < m_layers.size() ? index : m_layers.size(), layer);
    m_rebuild = true;
}

void Grid::removeLayer(Layer* layer) {
    const int index = layer ? m_layers.indexOf(layer) : -1;
    if (index < 0) return;
    // removeAt hands back the pointer, and the grid deletes it.
    delete m_layers.removeAt(static_cast<unsigned>(index));
    m_rebuild = true;
}

void Grid::addDecoration(Decoration* decoration) { insertDecoration(decoration, m_decorations.size()); }

void Grid::insertDecoration(Decoration* decoration, unsigned index) {
    if (!decoration) return;
    // Inserting shifts the later decorations' indices and with them the flag bits they test. No
    // rebuild is requested.
    m_decorations.insertAt(index < m_decorations.size() ? index : m_decorations.size(), decoration);
}

void Grid::removeDecoration(Decoration* decoration) {
    const int index = decoration ? m_decorations.indexOf(decoration) : -1;
    if (index >= 0) delete m_decorations.removeAt(static_cast<unsigned>(index));
}

void Grid::setSurfLine(SurfLine* surfLine) {
    // Passing the current surf line returns early, so it is not deleted while still held.
    if (surfLine == m_surfLine) return;
    delete m_surfLine;
    m_surfLine = surfLine;
    m_rebuild = true;
}

// Only the patches go; the rebuild flag is left as it is.
void Grid::clearShadowPatches() { m_shadowPatches.deleteAll(); }

}  // namespace terrain
