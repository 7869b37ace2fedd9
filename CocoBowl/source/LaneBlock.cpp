/*
 * Builds and draws one box of a lane's alley and keeps its collision box in the level's structure
 * world. The constructor adds the box to the world and the destructor takes it out. Each of the
 * three transform setters copies the whole transform into the box, so collision follows whatever
 * moved the block. The mesh is made lazily by buildMesh, from the static face table filtered by
 * the face mask, on the first render or meshData call; the mask therefore has to be set before
 * then.
 */
#include "CocoBowl/source/LaneBlock.h"

#include "CocoBowl/source/ChunkDefinition.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "physics/Box.h"
#include "physics/StructureWorld.h"
#include "video/Canvas.h"

namespace cocoBowl {

namespace {

// One face of the block: its bit, which texture it takes and its four
// corners, each a position in half extents (-1 or 1 per axis) and a texture
// coordinate in repeats (0 or 1 times the repeat along the named axis).
struct BlockCorner {
    // A corner position, in half extents per axis, and its texture coordinate, as 0 or 1 times the
    // repeat.
    float x, y, z;
    float u, v;
};
struct BlockFace {
    std::int32_t bit;
    int texture;      // 0 front, 1 top, 2 side
    int uAxis, vAxis; // 0 x, 1 y, 2 z: the repeats u and v are scaled by
    BlockCorner corners[4];
};

// Each face lists its corners in triangle-strip order (two along one edge, then two along the
// opposite edge), giving two triangles per face.
const BlockFace BLOCK_FACES[6] = {
    {LaneBlock::FACE_POSITIVE_X, 2, 2, 1, {{1, 1, 1, 0, 0}, {1, -1, 1, 0, 1}, {1, 1, -1, 1, 0}, {1, -1, -1, 1, 1}}},
    {LaneBlock::FACE_NEGATIVE_X, 2, 2, 1, {{-1, 1, -1, 0, 0}, {-1, -1, -1, 0, 1}, {-1, 1, 1, 1, 0}, {-1, -1, 1, 1, 1}}},
    {LaneBlock::FACE_TOP, 1, 0, 2, {{-1, 1, -1, 0, 0}, {-1, 1, 1, 0, 1}, {1, 1, -1, 1, 0}, {1, 1, 1, 1, 1}}},
    {LaneBlock::FACE_BOTTOM, 1, 0, 2, {{-1, -1, 1, 0, 0}, {-1, -1, -1, 0, 1}, {1, -1, 1, 1, 0}, {1, -1, -1, 1, 1}}},
    {LaneBlock::FACE_POSITIVE_Z, 0, 0, 1, {{-1, 1, 1, 0, 0}, {-1, -1, 1, 0, 1}, {1, 1, 1, 1, 0}, {1, -1, 1, 1, 1}}},
    {LaneBlock::FACE_NEGATIVE_Z, 0, 0, 1, {{1, 1, -1, 0, 0}, {1, -1, -1, 0, 1}, {-1, 1, -1, 1, 0}, {-1, -1, -1, 1, 1}}},
};

float axisOf(const math::Vector3D& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

Texture* faceTexture(const ChunkDefinition* definition, int which) {
    if (!definition) return nullptr;
    return which == 0 ? definition->front() : which == 1 ? definition->top() : definition->side();
}

}  // namespace

LaneBlock::LaneBlock(physics::StructureWorld& world, const ChunkDefinition* definition,
                     const math::Vector3D& halfExtents, const math::Vector3D& textureRepeat)
    : m_world(world),
      m_definition(definition),
      m_halfExtents(halfExtents),
      m_textureRepeat(textureRepeat),
      m_box(std::make_unique<physics::Box>(math::Vector3D(), halfExtents)) {
    // The box joins the world at the origin; it moves only when a setter copies the transform into
    // it.
    m_world.addGeometry(m_box.get());
}

LaneBlock::~LaneBlock() {
    // Out of the world before the box member is freed, so the world is never left holding a dead
    // box; the mesh, made from the mesh data, is released before that data.
    m_world.removeGeometry(m_box.get());
    m_mesh.reset();
    m_meshData.reset();
}

void LaneBlock::setPosition(const math::Vector3D& position) {
    m_transform.setTranslation(position);
    // The box's transform is kept equal to the block's after every change.
    m_box->transform = m_transform;
}

void LaneBlock::setAxis(const math::Vector3D& axis) {
    m_transform.setAxis(axis);
    m_box->transform = m_transform;
}

void LaneBlock::setAngle(float degrees) {
    m_transform.setAngle(degrees);
    m_box->transform = m_transform;
}

mesh::MeshDefinition& LaneBlock::meshData() {
    // Building here also creates the drawable mesh, so a later render does not rebuild it.
    if (!m_meshData) buildMesh();
    return *m_meshData;
}

void LaneBlock::buildMesh() {
    m_meshData = std::make_unique<mesh::MeshDefinition>(Symbol(u"laneBlock"), mesh::MeshDefinition::KIND_PLAIN, false,
                                                        true);
    m_meshData->setTransparent(true);
    // The default mask of -1 has every bit set, giving all six faces and 24 vertices; a mask of 4
    // gives only the top, with 4 vertices.
    unsigned faces = 0;
    for (const BlockFace& face : BLOCK_FACES)
        if (m_faceMask & face.bit) ++faces;
    m_meshData->allocate(faces * 4);
    std::uint32_t vertex = 0;
    for (const BlockFace& face : BLOCK_FACES) {
        if (!(m_faceMask & face.bit)) continue;
        auto* part = new mesh::Part(0);
        part->setTexture(faceTexture(m_definition, face.texture));
        auto* strip = new mesh::IndexList(mesh::IndexList::STRIP);
        strip->allocate(4);
        const float uRepeat = axisOf(m_textureRepeat, face.uAxis);
        const float vRepeat = axisOf(m_textureRepeat, face.vAxis);
        // Vertices are numbered on across faces, so the second face kept uses vertices 4 to 7; 24
        // at most, which fits the 16-bit strip index.
        for (std::uint32_t k = 0; k < 4; ++k, ++vertex) {
            const BlockCorner& corner = face.corners[k];
            m_meshData->position(vertex) = math::Vector3D(corner.x * m_halfExtents.x, corner.y * m_halfExtents.y,
                                                          corner.z * m_halfExtents.z);
            // For the top face (u along x, v along z) with repeats (3, 1, 40), the far corner gets
            // (3, 40).
            m_meshData->texCoord(vertex) = math::Vector2D(corner.u * uRepeat, corner.v * vRepeat);
            strip->set(k, static_cast<std::uint16_t>(vertex));
        }
        part->addIndexList(strip);
        m_meshData->addPart(part);
    }
    m_mesh.reset(mesh::Mesh::create(m_meshData.get()));
}

void LaneBlock::render(video::Canvas& canvas) {
    if (!m_visible) return;
    if (!m_mesh) buildMesh();
    // The inverse transform afterwards restores the canvas for whatever is drawn next.
    canvas.applyTransform(m_transform);
    m_mesh->render(canvas);
    canvas.applyInverseTransform(m_transform);
}

}  // namespace cocoBowl
