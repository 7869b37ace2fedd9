#pragma once
// cocoBowl::LaneBlock: one box of a lane's alley, drawn with the textures of
// a chunk definition and solid in the level's physics. Its collision box
// (centre 0, the half extents) follows the block's transform and stays in the
// level's collision list from construction to destruction.
//
// Face bits, for the mesh's faces and the box's: 1 +x side, 2 -x side, 4 top,
// 8 bottom, 16 +z end (towards the bowler), 32 -z end. The mesh is built on
// the first draw with one quad per face in its mask, in that order; the sides
// take the side texture, top and bottom the top texture, the ends the front
// texture, repeated by the texture repeats (x, y, z).

#include <cstdint>
#include <memory>

#include "math/Transform.h"
#include "math/Vector3D.h"

namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh
namespace physics {
class Box;
class StructureWorld;
}  // namespace physics
namespace video {
class Canvas;
}

namespace cocoBowl {

class ChunkDefinition;

class LaneBlock {
public:
    enum Face : std::int32_t {
        FACE_POSITIVE_X = 1,
        FACE_NEGATIVE_X = 2,
        FACE_TOP = 4,
        FACE_BOTTOM = 8,
        FACE_POSITIVE_Z = 16,
        FACE_NEGATIVE_Z = 32,
    };

    // The definition may be null (no textures).
    LaneBlock(physics::StructureWorld& world, const ChunkDefinition* definition, const math::Vector3D& halfExtents,
              const math::Vector3D& textureRepeat);
    // Takes the box out of the collision list.
    ~LaneBlock();
    LaneBlock(const LaneBlock&) = delete;
    LaneBlock& operator=(const LaneBlock&) = delete;

    void setPosition(const math::Vector3D& position);
    void setAxis(const math::Vector3D& axis);
    void setAngle(float degrees);
    const math::Vector3D& position() const { return m_transform.translation(); }
    const math::Vector3D& halfExtents() const { return m_halfExtents; }
    const math::Transform& transform() const { return m_transform; }
    physics::Box& box() { return *m_box; }
    // The faces the mesh has; set it before the first draw.
    void setFaceMask(std::int32_t mask) { m_faceMask = mask; }
    std::int32_t faceMask() const { return m_faceMask; }
    const ChunkDefinition* definition() const { return m_definition; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Nothing when hidden; otherwise the mesh in the block's transform.
    void render(video::Canvas& canvas);
    // The mesh data, built on the first call.
    mesh::MeshDefinition& meshData();

private:
    void buildMesh();

    physics::StructureWorld& m_world;
    const ChunkDefinition* m_definition;
    math::Vector3D m_halfExtents;
    math::Vector3D m_textureRepeat;
    math::Transform m_transform;
    std::unique_ptr<physics::Box> m_box;
    std::unique_ptr<mesh::MeshDefinition> m_meshData;
    std::unique_ptr<mesh::Mesh> m_mesh;
    bool m_visible = true;
    std::int32_t m_faceMask = -1;
};

}  // namespace cocoBowl
