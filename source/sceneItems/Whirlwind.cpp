/*
 * Keeps one cylinder mesh shared by all whirlwinds and reshapes it in place before each one is
 * drawn. whirlwindMesh builds the mesh on first use, saves its rest positions and texture
 * coordinates, and sets each vertex's alpha by ring. shapeMesh rewrites every position and texture
 * coordinate from those saved copies using this whirlwind's time, so each whirlwind must be drawn
 * before the next one calls shapeMesh. Whirlwind3D::render3D wraps this in a scale and alpha fade
 * and binds the texture for its own draw only.
 */
#include "sceneItems/Whirlwind.h"

#include <cmath>
#include <memory>
#include <vector>

#include "bang/KorveldDatabase.h"
#include "math/Interpolation.h"
#include "math/Quaternion.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Primitives.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace video {

namespace {

// Vertex i belongs to ring i / WHIRLWIND_RING_SIZE: with 8 segments, vertices 0 to 8 form ring 0
// and vertices 9 to 17 form ring 1.
constexpr unsigned WHIRLWIND_RING_SIZE = Whirlwind::SEGMENTS + 1;

struct WhirlwindMesh {
    std::unique_ptr<mesh::MeshDefinition> definition;
    std::unique_ptr<mesh::Mesh> mesh;
    std::vector<math::Vector3D> positions;
    std::vector<math::Vector2D> texCoords;
};

std::unique_ptr<WhirlwindMesh>& whirlwindMeshSlot() {
    // A function-local static, so whirlwindMesh can fill the slot and releaseSharedMesh can empty
    // it; after emptying, the next use builds it again.
    static std::unique_ptr<WhirlwindMesh> slot;
    return slot;
}

WhirlwindMesh& whirlwindMesh() {
    std::unique_ptr<WhirlwindMesh>& slot = whirlwindMeshSlot();
    if (slot) return *slot;
    slot = std::make_unique<WhirlwindMesh>();
    slot->definition.reset(mesh::makeCylinder(mesh::MeshDefinition::KIND_COLORS, Whirlwind::SEGMENTS, Whirlwind::RINGS,
                                              0.0f, 0.25f, 0.0f, 4.0f, false));
    mesh::MeshDefinition& definition = *slot->definition;
    definition.setUseVertexBuffer(false);
    definition.setTransparent(true);
    slot->mesh = std::make_unique<mesh::Mesh>(&definition);
    slot->mesh->m_cull = false;
    slot->mesh->m_depthTest = false;
    // Rest positions and texture coordinates are copied once here. shapeMesh always starts from
    // these copies, so reshaping never compounds.
    const std::uint32_t count = definition.vertexCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        slot->positions.push_back(definition.position(i));
        slot->texCoords.push_back(definition.texCoord(i));
        const int alpha = Whirlwind::ringAlpha(i / WHIRLWIND_RING_SIZE);
        // The colour is white with the ring's alpha in the top byte: ring 2 gives alpha 127, so
        // the colour is 0x7FFFFFFF.
        definition.color(i) = (static_cast<std::uint32_t>(alpha) << 24) | 0x00FFFFFFu;
    }
    return *slot;
}

}  // namespace

// Alpha ramps up over rings 0 to 4 and down over rings 12 to 16. Ring 1 gives 63, ring 4 gives
// 255, ring 12 gives 204, ring 14 gives 102 and ring 16 gives 0.
int Whirlwind::ringAlpha(unsigned ring) {
    if (ring <= 4) return static_cast<int>(static_cast<float>(ring) / 4.0f * 255.0f);
    if (ring >= 12) return static_cast<int>(static_cast<float>(16 - ring) / 5.0f * 255.0f);
    return 255;
}

mesh::Mesh& Whirlwind::sharedMesh() { return *whirlwindMesh().mesh; }

void Whirlwind::releaseSharedMesh() { whirlwindMeshSlot().reset(); }

mesh::Mesh& Whirlwind::shapeMesh() const {
    WhirlwindMesh& shared = whirlwindMesh();
    mesh::MeshDefinition& definition = *shared.definition;
    const float t = time;
    math::Quaternion spin;
    // The spin angle grows linearly with time about the -y axis.
    spin.setAxisAngle(math::Vector3D(0.0f, -1.0f, 0.0f), spinRate * t);
    // c runs from 1 at ring 0 to 0 at ring RINGS. Each ring's centre is shifted by a point on a
    // circle of radius 0.5 at angle 6c radians, turned by the spin, which bends the stack into a
    // spiral. The ring's radius comes from interpolateEaseIn between radiusBottom and radiusTop at
    // c.
    for (unsigned ring = 0; ring <= RINGS; ++ring) {
        const float c = 1.0f - static_cast<float>(ring) / static_cast<float>(RINGS);
        const math::Vector3D offset =
            spin.rotate(math::Vector3D(0.5f * std::cos(6.0f * c), 0.0f, 0.5f * std::sin(6.0f * c)));
        const float r = math::interpolateEaseIn(radiusBottom, radiusTop, std::fmax(c, 0.0f));
        for (unsigned k = 0; k < WHIRLWIND_RING_SIZE; ++k) {
            const std::uint32_t i = ring * WHIRLWIND_RING_SIZE + k;
            if (i >= definition.vertexCount()) break;
            const math::Vector3D& p = shared.positions[i];
            // The offset is added before scaling, so it is scaled too: x and z by the ring radius,
            // y by the height.
            definition.position(i) = math::Vector3D((p.x + offset.x) * r, (p.y + offset.y) * height, (p.z + offset.z) * r);
        }
    }
    // Texture coordinates scroll linearly from their rest values: at t 0.5 with scroll (3, 1), u
    // moves by 1.5 and v by 0.5.
    for (std::uint32_t i = 0; i < definition.vertexCount(); ++i)
        definition.texCoord(i) =
            math::Vector2D(shared.texCoords[i].x + textureScroll.x * t, shared.texCoords[i].y + textureScroll.y * t);
    return *shared.mesh;
}

// Below t 0.5, scale and alpha both ease from 0 to 1, since 2t maps 0 to 0.5 onto 0 to 1. After
// that, scale stays 1 and alpha eases down over the last second of lifetime. For example, lifetime
// 3 and t 2.5 leave 0.5, and past lifetime the remaining time is clamped to 0.
void Whirlwind3D::fade(float& scale, float& alpha) const {
    const float t = time;
    if (t < 0.5f) {
        scale = alpha = math::interpolateEaseInOut(0.0f, 1.0f, 2.0f * t);
        return;
    }
    scale = 1.0f;
    const float left = lifetime - t;
    alpha = left < 1.0f ? math::interpolateEaseInOut(0.0f, 1.0f, std::fmax(left, 0.0f)) : 1.0f;
}

void Whirlwind3D::render3D(Canvas& canvas, Symbol pass) {
    // Draws only in the pass equal to Symbol::empty().
    if (pass != Symbol::empty()) return;
    float scale = 1.0f;
    float alpha = 1.0f;
    fade(scale, alpha);
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    canvas.scale(scale, scale, scale);
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha));
    mesh::Mesh& shaped = shapeMesh();
    // The texture is looked up at each draw: the asset database may have
    // changed since the shared mesh was made.
    if (KorveldDatabase* database = db())
        shaped.definition()->applyTexture(database->textureManager()->texture(Symbol(u"whirlwind")));
    shaped.render(canvas);
    // Clearing the texture after the draw keeps this draw's texture off the shared definition.
    shaped.definition()->applyTexture(nullptr);
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace video
