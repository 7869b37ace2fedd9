#pragma once
// game::MeshComponent ("mesh"): draws a mesh made on a named mesh definition of
// the asset database (through game::MeshServices).
//
// Keys: "meshName" (symbol: the current mesh is replaced by a new one on that
// definition), "cull" (symbol read as a boolean), "depthTest" (boolean),
// "blend" (blend-style name). The three settings need a mesh; without one they
// are skipped. Writing: "class" mesh, "meshName", "cull" and "depthTest" only
// when off, "blend" only when not "normal" (an executable symbol).

#include "scene/Component.h"

namespace mesh {
class Mesh;
}

namespace game {

class MeshComponent : public Component {
public:
    explicit MeshComponent(Object3D* owner);
    // Deletes the mesh.
    ~MeshComponent() override;

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // The local transform, the mesh, the children, the inverse transform.
    void render(video::Canvas& canvas) override;
    // The mesh's vertex radius (0 without a mesh).
    float boundingRadius() const override;
    // A copy of the mesh (same definition and flags).
    Component* clone(Object3D* owner) const override;

    mesh::Mesh* mesh() const { return m_mesh; }
    // Takes ownership; the current mesh is deleted.
    void setMesh(mesh::Mesh* mesh);

private:
    mesh::Mesh* m_mesh = nullptr;
};

}  // namespace game
