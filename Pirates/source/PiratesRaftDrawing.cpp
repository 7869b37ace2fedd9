// How the raft is drawn: its floor's three meshes built from runs of tiles,
// the build view, the depth-sorted blocks, cannons and fires, the outline.

#include <algorithm>

#include "Pirates/source/Block.h"
#include "Pirates/source/LevelDefinition.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/TileFloor.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/RenderList.h"

namespace pirates {

namespace {

// Half a tile's width and depth, and half its height.
constexpr float FLOOR_HALF = 5.0f;
constexpr float FLOOR_HALF_HEIGHT = 2.5f;
// Four vertices a run, indexed in 16 bits.
constexpr std::size_t MOST_FLOOR_RUNS = 0x10000 / 4;
// The front faces are drawn darker than the deck.
constexpr std::uint32_t FLOOR_WHITE = 0xFFFFFFFFu;
// Vertex colour of every front face; the deck and the side faces use FLOOR_WHITE.
constexpr std::uint32_t FLOOR_FRONT_GREY = 0xFF808080u;
// The rope lashing between rows is this much wider than a tile.
constexpr float LASHING_WIDTH = Raft::TILE_SIZE * 1.2f;

// The mesh and texture names of the floor. `front` holds the same symbol as `end` and is the
// texture of the front faces' breakable part.
struct FloorMeshNames {
    Symbol top{u"raftFloorTop"};
    Symbol end{u"raftFloorEnd"};
    Symbol side{u"raftFloorSide"};
    Symbol floor{u"raftFloor"};
    Symbol strong{u"raftFloorStrong"};
    Symbol front{u"raftFloorEnd"};
};

// Built once, on the first call, and shared by every raft.
const FloorMeshNames& floorMeshNames() {
    static const FloorMeshNames names;
    return names;
}

// Null when there is no database.
Texture* floorTexture(Symbol name) {
    KorveldDatabase* database = db();
    return database ? database->textureManager()->texture(name) : nullptr;
}

// A definition of the name without vertices, its two parts on the textures
// (breakable tiles, strong tiles); the textures are looked up only when asked.
mesh::MeshDefinition* newFloorData(Symbol name, Symbol breakableTexture, bool textured) {
    // Part ids 0 and 1 match the part fillFloorMesh picks for a run: 0 for breakable tiles, 1 for
    // strong ones.
    auto* data = new mesh::MeshDefinition(name, mesh::MeshDefinition::KIND_COLORS, false, true);
    for (std::int32_t id = 0; id < 2; ++id) {
        auto* part = new mesh::Part(id);
        if (textured) part->setTexture(floorTexture(id == 0 ? breakableTexture : floorMeshNames().strong));
        data->addPart(part);
    }
    return data;
}

// Adds the tile to the open run when it continues it (a tile of the same
// kind whose face shows); a tile whose face shows starts a run otherwise;
// anything else closes the open run.
void extendFloorRun(std::vector<Raft::FloorRun>& runs, int& open, const TileFloor* tile, bool shows,
                    const math::GridAddress& at, bool left) {
    // The caller feeds the cells of one scan line in order and starts each line with `open` at -1,
    // so a continued run is always made of adjacent cells. Example, a column holding breakable,
    // breakable, strong, empty, breakable gives three runs: from y 0 of length 2, from y 2 of
    // length 1, from y 4 of length 1.
    if (!tile || !shows) {
        open = -1;
        return;
    }
    // `left` is not compared; the side faces keep a separate open index for each direction
    // instead.
    if (open >= 0 && runs[static_cast<std::size_t>(open)].breakable == tile->isBreakable()) {
        ++runs[static_cast<std::size_t>(open)].length;
        return;
    }
    // MOST_FLOOR_RUNS caps runs at 16384, so vertex r * 4 + 3 stays within 65535 and fits the
    // 16-bit indices. Past the cap a showing tile starts no run, so its face is not drawn.
    if (runs.size() >= MOST_FLOOR_RUNS) {
        open = -1;
        return;
    }
    runs.push_back({at, 1, tile->isBreakable(), left});
    open = static_cast<int>(runs.size()) - 1;
}

}  // namespace

// ---- the floor meshes ----------------------------------------------------------------------------------

void Raft::createFloorMeshes() {
    // The first definitions carry no textures; fillFloorMesh replaces them with textured ones at
    // each rebuild.
    const FloorMeshNames& names = floorMeshNames();
    m_topData.reset(newFloorData(names.top, names.floor, false));
    m_endData.reset(newFloorData(names.end, names.front, false));
    m_sideData.reset(newFloorData(names.side, names.floor, false));
    // Each mesh is given the raw pointer of the definition its m_*Data member owns, so the mesh
    // must be pointed at the new one whenever that member is reset.
    m_topMesh = std::make_unique<mesh::Mesh>(m_topData.get());
    m_endMesh = std::make_unique<mesh::Mesh>(m_endData.get());
    m_sideMesh = std::make_unique<mesh::Mesh>(m_sideData.get());
    // The deck's quads wind the other way round from the fronts' (the order of
    // their corners is the floor's fixed layout): neither is culled, or the
    // deck would vanish seen from above and only the fronts would show.
    for (mesh::Mesh* floor : {m_topMesh.get(), m_endMesh.get(), m_sideMesh.get()}) {
        // With depth writes off, the order of drawing decides what covers what; renderFloor draws
        // the deck last.
        floor->m_depthWrite = false;
        floor->m_cull = false;
    }
}

// The three builders share m_runs as scratch space; each clears it first, so their order does not
// matter.
void Raft::rebuildFloor() {
    buildTopFaces();
    buildEndFaces();
    buildSideFaces();
}

// The name is read from the old definition as the argument, before reset deletes it; setDefinition
// follows at once so the mesh never draws the deleted one.
void Raft::fillFloorMesh(std::unique_ptr<mesh::MeshDefinition>& data, mesh::Mesh& drawn, Symbol breakableTexture,
                         const std::vector<FloorRun>& runs,
                         void (Raft::*corners)(const FloorRun& run, math::Vector3D* at, math::Vector2D* uv) const,
                         std::uint32_t color) {
    // The parts' index lists go with the old definition.
    data.reset(newFloorData(data->name(), breakableTexture, true));
    drawn.setDefinition(data.get());
    // Four vertices per run: with three runs, 12 vertices, run 2 using vertices 8 to 11.
    data->allocate(static_cast<std::uint32_t>(runs.size() * 4));
    for (std::size_t r = 0; r < runs.size(); ++r) {
        math::Vector3D at[4];
        math::Vector2D uv[4];
        (this->*corners)(runs[r], at, uv);
        // A strip of the corners 0, 1, 2, 3 makes two triangles: corners 0 and 1 form one edge of
        // the quad, 2 and 3 the opposite one.
        auto* indices = new mesh::IndexList(mesh::IndexList::STRIP);
        indices->allocate(4);
        for (std::uint32_t k = 0; k < 4; ++k) {
            const std::uint32_t vertex = static_cast<std::uint32_t>(r * 4 + k);
            data->position(vertex) = at[k];
            data->texCoord(vertex) = uv[k];
            data->color(vertex) = color;
            indices->set(k, static_cast<std::uint16_t>(vertex));
        }
        // The run's kind picks the part, and with it the texture.
        data->part(runs[r].breakable ? 0 : 1)->addIndexList(indices);
    }
}

// Runs follow each column along y (towards -z); every tile's deck shows.
void Raft::buildTopFaces() {
    m_runs.clear();
    for (std::uint32_t x = 0; x < m_gridSize.x; ++x) {
        int open = -1;
        for (std::uint32_t y = 0; y < m_gridSize.y; ++y)
            extendFloorRun(m_runs, open, tile(x, y), true, math::GridAddress(x, y), false);
    }
    fillFloorMesh(m_topData, *m_topMesh, floorMeshNames().floor, m_runs, &Raft::topCorners, FLOOR_WHITE);
}

// Runs follow each row along x; a front face shows where row y - 1 has no tile in that column or
// the row is the first, that is on the +z side, where endCorners puts the face.
void Raft::buildEndFaces() {
    m_runs.clear();
    for (std::uint32_t y = 0; y < m_gridSize.y; ++y) {
        int open = -1;
        for (std::uint32_t x = 0; x < m_gridSize.x; ++x)
            extendFloorRun(m_runs, open, tile(x, y), y == 0 || !hasTile(x, y - 1), math::GridAddress(x, y), false);
    }
    fillFloorMesh(m_endData, *m_endMesh, floorMeshNames().front, m_runs, &Raft::endCorners, FLOOR_FRONT_GREY);
}

// Two open indices per column, since left-facing and right-facing runs interleave in m_runs.
void Raft::buildSideFaces() {
    m_runs.clear();
    for (std::uint32_t x = 0; x < m_gridSize.x; ++x) {
        int left = -1;
        int right = -1;
        for (std::uint32_t y = 0; y < m_gridSize.y; ++y) {
            const TileFloor* held = tile(x, y);
            const float centre = cellPosition(x, y).x;
            // Only sides turned towards x = 0 show: a tile centred at x 15 shows its left side
            // (edge at 10) when cell x - 1 is empty; a tile centred at 0 shows neither side.
            const bool leftShows = centre - FLOOR_HALF > 0.0f && (x == 0 || !hasTile(x - 1, y));
            const bool rightShows = centre + FLOOR_HALF < 0.0f && (x + 1 == m_gridSize.x || !hasTile(x + 1, y));
            extendFloorRun(m_runs, left, held, leftShows, math::GridAddress(x, y), true);
            extendFloorRun(m_runs, right, held, rightShows, math::GridAddress(x, y), false);
        }
    }
    fillFloorMesh(m_sideData, *m_sideMesh, floorMeshNames().floor, m_runs, &Raft::sideCorners, FLOOR_WHITE);
}

// a is the run's first cell and b its last, which lies further towards -z, so corners 0 and 2 lie
// on a's +z edge and 1 and 3 on b's -z edge. v runs from 0 to the length: a run of 3 repeats the
// texture three times.
void Raft::topCorners(const FloorRun& run, math::Vector3D* at, math::Vector2D* uv) const {
    const math::Vector3D a = cellPosition(run.start.x, run.start.y);
    const math::Vector3D b = cellPosition(run.start.x, run.start.y + run.length - 1);
    const float n = static_cast<float>(run.length);
    at[0] = a + math::Vector3D(-FLOOR_HALF, FLOOR_HALF_HEIGHT, FLOOR_HALF);
    at[1] = b + math::Vector3D(-FLOOR_HALF, FLOOR_HALF_HEIGHT, -FLOOR_HALF);
    at[2] = a + math::Vector3D(FLOOR_HALF, FLOOR_HALF_HEIGHT, FLOOR_HALF);
    at[3] = b + math::Vector3D(FLOOR_HALF, FLOOR_HALF_HEIGHT, -FLOOR_HALF);
    uv[0] = math::Vector2D(0.0f, 0.0f);
    uv[1] = math::Vector2D(0.0f, n);
    uv[2] = math::Vector2D(1.0f, 0.0f);
    uv[3] = math::Vector2D(1.0f, n);
}

// The quad stands in the plane z + 5 of the row, from 2.5 above the tile centre to 2.5 below,
// stretching from a's -x edge to b's +x edge; u repeats the texture once per tile.
void Raft::endCorners(const FloorRun& run, math::Vector3D* at, math::Vector2D* uv) const {
    const math::Vector3D a = cellPosition(run.start.x, run.start.y);
    const math::Vector3D b = cellPosition(run.start.x + run.length - 1, run.start.y);
    const float n = static_cast<float>(run.length);
    at[0] = a + math::Vector3D(-FLOOR_HALF, FLOOR_HALF_HEIGHT, FLOOR_HALF);
    at[1] = a + math::Vector3D(-FLOOR_HALF, -FLOOR_HALF_HEIGHT, FLOOR_HALF);
    at[2] = b + math::Vector3D(FLOOR_HALF, FLOOR_HALF_HEIGHT, FLOOR_HALF);
    at[3] = b + math::Vector3D(FLOOR_HALF, -FLOOR_HALF_HEIGHT, FLOOR_HALF);
    uv[0] = math::Vector2D(0.0f, 0.0f);
    uv[1] = math::Vector2D(0.0f, 1.0f);
    uv[2] = math::Vector2D(n, 0.0f);
    uv[3] = math::Vector2D(n, 1.0f);
}

void Raft::sideCorners(const FloorRun& run, math::Vector3D* at, math::Vector2D* uv) const {
    const math::Vector3D a = cellPosition(run.start.x, run.start.y);
    const math::Vector3D b = cellPosition(run.start.x, run.start.y + run.length - 1);
    // A left run faces -x, so its quad lies on the tiles' -x edge; otherwise on the +x edge.
    const float s = run.left ? -FLOOR_HALF : FLOOR_HALF;
    const float n = static_cast<float>(run.length);
    at[0] = a + math::Vector3D(s, FLOOR_HALF_HEIGHT, FLOOR_HALF);
    at[1] = a + math::Vector3D(s, -FLOOR_HALF_HEIGHT, FLOOR_HALF);
    at[2] = b + math::Vector3D(s, FLOOR_HALF_HEIGHT, -FLOOR_HALF);
    at[3] = b + math::Vector3D(s, -FLOOR_HALF_HEIGHT, -FLOOR_HALF);
    uv[0] = math::Vector2D(0.0f, 0.0f);
    uv[1] = math::Vector2D(0.0f, 1.0f);
    uv[2] = math::Vector2D(n, 0.0f);
    uv[3] = math::Vector2D(n, 1.0f);
}

// The meshes hold raft coordinates, so the world transform (floating and rocking included) is
// applied around them.
void Raft::renderFloor(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.applyTransform(worldTransform());
    m_sideMesh->render(canvas);
    m_endMesh->render(canvas);
    m_topMesh->render(canvas);
    canvas.popMatrix();
}

// ---- depth-sorted parts ---------------------------------------------------------------------------------

void Raft::addBlocksToRenderList() {
    // Without a level the blocks are not drawn.
    Level* level = currentLevel();
    if (!level) return;
    for (const auto& block : m_blocks) level->addToRenderList(block.get());
}

// Cannons, the fires of burning tiles and the loose fires go into one list sorted by depth, so
// they overlap one another correctly.
void Raft::renderCannonsAndFires(video::Canvas& canvas) {
    video::Renderable3DList sorted;
    const video::Camera* camera = canvas.camera();
    const math::Vector3D eye = camera ? camera->position() : math::Vector3D();
    // Without a camera, depth is measured from the origin looking along -z.
    const math::Vector3D view = camera ? camera->forward() : math::Vector3D(0.0f, 0.0f, -1.0f);
    for (const auto& held : m_cannons) video::RenderList::insertByDepth(sorted, held.get(), eye, view);
    for (const auto& held : m_tiles)
        if (held && held->fire()) video::RenderList::insertByDepth(sorted, held->fire(), eye, view);
    for (const auto& fire : m_fires) video::RenderList::insertByDepth(sorted, fire.get(), eye, view);
    video::RenderList::renderAllAndClear(sorted, canvas, Symbol::empty());
}

// ---- the build view ----------------------------------------------------------------------------------------

void Raft::renderBuildView(video::Canvas& canvas) {
    // The tiles draw in grid order, unsorted; the symbol is made once.
    static const Symbol raftRopeLashing(u"raftRopeLashing");
    for (const auto& held : m_tiles)
        if (held) held->render3D(canvas, Symbol::empty());

    KorveldDatabase* database = db();
    Level* level = currentLevel();
    if (database && level) {
        Billboard3D lashing(database, raftRopeLashing);
        lashing.setAlignment(Billboard3D::ALIGN_XZ);
        lashing.setDepthTest(false);
        lashing.setDepthWrite(false);
        // The billboard is scaled to 1.2 tile widths: a texture 24 wide gives a scale of 0.5. A
        // zero width keeps scale 1 and avoids dividing by zero.
        const float width = lashing.size().x;
        const float scale = width > 0.0f ? LASHING_WIDTH / width : 1.0f;
        lashing.setInitialScale(math::Vector2D(scale, scale));
        const LevelDefinition& definition = level->levelDefinition();
        const std::uint32_t centreRow = definition.gridCenter().y;
        for (std::uint32_t x = 0; x < m_gridSize.x; ++x)
            for (std::uint32_t y = 0; y < m_gridSize.y; ++y) {
                if (!hasTile(x, y)) continue;
                // The definition's cell position, not the raft's transform, moved to the cell's +z
                // edge.
                math::Vector3D q = definition.positionOf(x, y);
                q.z += FLOOR_HALF;
                canvas.pushMatrix();
                canvas.translateVector3D(q);
                // Rows of the other parity than the centre row draw a lashing on their +z edge;
                // rows of the same parity draw one on their -z edge only when row y + 1 holds no
                // tile there. With the centre row 4, row 5 lashes its +z edge, the seam between
                // rows 4 and 5, and row 4 lashes its -z edge only when row 5 is empty.
                if (y % 2 != centreRow % 2) {
                    lashing.render(canvas);
                } else if (y + 1 == m_gridSize.y || !hasTile(x, y + 1)) {
                    // One tile towards -z, from the +z edge to the -z edge.
                    canvas.translate(0.0f, 0.0f, -TILE_SIZE);
                    lashing.render(canvas);
                }
                canvas.popMatrix();
            }
    }

    video::Renderable3DList sorted;
    // The blocks are sorted for the build camera; without a level, depth is measured from the
    // origin looking along +y.
    const video::Camera* camera = level ? &level->buildCamera() : nullptr;
    const math::Vector3D eye = camera ? camera->position() : math::Vector3D();
    const math::Vector3D view = camera ? camera->forward() : math::Vector3D(0.0f, 1.0f, 0.0f);
    for (const auto& block : m_blocks) video::RenderList::insertByDepth(sorted, block.get(), eye, view);
    video::RenderList::renderAllAndClear(sorted, canvas, Symbol::empty());
}

// ---- the outline -------------------------------------------------------------------------------------------

void Raft::buildOutline() {
    m_outline.clear();
    const float h = Tile::HALF_SIZE;
    // The side towards each direction of `neighbour`.
    const math::Vector3D starts[DIRECTION_COUNT] = {math::Vector3D(-h, 0, h), math::Vector3D(h, 0, h),
                                                    math::Vector3D(-h, 0, -h), math::Vector3D(-h, 0, h)};
    // Indexed by `neighbour`'s direction: 0 (y - 1) is the +z side, 1 (x + 1) the +x side, 2 (y +
    // 1) the -z side, 3 (x - 1) the -x side.
    const math::Vector3D ends[DIRECTION_COUNT] = {math::Vector3D(h, 0, h), math::Vector3D(h, 0, -h),
                                                  math::Vector3D(h, 0, -h), math::Vector3D(-h, 0, -h)};
    for (std::uint32_t x = 0; x < m_gridSize.x; ++x)
        for (std::uint32_t y = 0; y < m_gridSize.y; ++y) {
            const TileFloor* held = tile(x, y);
            if (!held) continue;
            // Flattened to height 0, so every segment lies in one plane.
            math::Vector3D at = held->SpatialNode3D::position();
            at.y = 0.0f;
            for (unsigned direction = 0; direction < DIRECTION_COUNT; ++direction) {
                math::GridAddress next;
                // A side shared by two tiles is skipped by both; a side on the grid's edge, where
                // `neighbour` fails, or next to an empty cell goes into the outline.
                if (neighbour(math::GridAddress(x, y), direction, next) && hasTile(next.x, next.y)) continue;
                m_outline.emplace_back(at + starts[direction], at + ends[direction]);
            }
        }
}

void Raft::renderOutline(video::Canvas& canvas, const Color& color, float halfWidth) const {
    // Only the position is applied, at height 0, so the outline follows neither the raft's height
    // nor its rocking.
    math::Vector3D at = worldPosition();
    at.y = 0.0f;
    canvas.pushMatrix();
    canvas.translateVector3D(at);
    renderOutlineBands(canvas, m_outline, color, halfWidth);
    canvas.popMatrix();
}

}  // namespace pirates
