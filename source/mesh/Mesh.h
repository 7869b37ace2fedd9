#pragma once
// mesh::Mesh: a drawn instance of a mesh definition with its own drawing flags
// (culling, alpha test, depth test and writes, blend and texture styles). The
// definition is not owned: its owner keeps it alive as long as the mesh.
// Drawing hands the mesh to the canvas's renderMesh.

#include "video/RenderState.h"
#include "video/Renderable.h"

namespace mesh {

class MeshDefinition;

class Mesh : public video::Renderable {
public:
    // A new mesh on the definition (which may be null) with the default flags.
    static Mesh* create(MeshDefinition* definition) { return new Mesh(definition); }

    explicit Mesh(MeshDefinition* definition) : m_definition(definition) {}
    // The same definition and flags.
    Mesh(const Mesh& other) = default;
    Mesh& operator=(const Mesh& other) = default;
    ~Mesh() override = default;

    // The canvas's renderMesh.
    void render(video::Canvas& canvas) override;

    MeshDefinition* definition() const { return m_definition; }
    void setDefinition(MeshDefinition* definition) { m_definition = definition; }

    bool m_cull = true;
    bool m_alphaTest = false;
    video::RenderState::CompareFunction m_alphaFunction = video::RenderState::COMPARE_ALWAYS;
    float m_alphaReference = 0.0f;
    bool m_depthTest = true;
    bool m_depthWrite = true;
    video::RenderState::BlendStyle m_blendStyle = video::RenderState::BLEND_NORMAL;
    video::RenderState::TextureStyle m_textureStyle = video::RenderState::TEXTURE_STYLE_NORMAL;

private:
    MeshDefinition* m_definition;
};

}  // namespace mesh
