// The canvas's drawing of meshes on the device: the definition's vertices in a
// vertex buffer filled once (or handed over on every draw when the definition
// draws without one), the render state the mesh asks for, and one indexed draw
// per index list of every part.

#include <cstdint>
#include <vector>

#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "misc/Log.h"
#include "platform/GraphicsDevice.h"
#include "video/DirectXCanvas.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace video {

namespace {

namespace g = platform::graphics;

constexpr const char* OPERATION = "video::DirectXCanvas::renderMesh";

// Two-dimensional positions widened to z = 0, kept for the life of the process.
std::vector<math::Vector3D>& widenedPositions() {
    // Reused on every 2D draw, so its capacity is kept; a pointer taken from it holds only until
    // the next 2D draw.
    static std::vector<math::Vector3D> positions;
    return positions;
}

// The interleaved vertices of a definition drawn without a vertex buffer.
std::vector<std::uint8_t>& handedOverVertices() {
    // Refilled by each draw of a definition without a vertex buffer; that draw hands its data to
    // drawIndexedPrimitive after filling it.
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

g::PrimitiveType primitiveOf(std::int32_t kind) {
    switch (kind) {
    case mesh::IndexList::LIST: return g::TRIANGLE_LIST;
    case mesh::IndexList::FAN: return g::TRIANGLE_FAN;
    // IndexList::STRIP, and any kind other than LIST and FAN, draws as a strip.
    default: return g::TRIANGLE_STRIP;
    }
}

// Writes every vertex of the definition in its layout; colours from `colors`
// (the definition's own or its tinted ones).
void writeVertices(const mesh::MeshDefinition& definition, const math::Vector3D* positions,
                   const std::uint32_t* colors, void* memory) {
    // Vertices whose kind has no normals or texture coordinates get zero ones; with colors null,
    // every colour is opaque white.
    const std::uint32_t count = definition.vertexCount();
    const math::Vector3D noNormal(0.0f, 0.0f, 0.0f);
    const math::Vector2D noTexCoord(0.0f, 0.0f);
    auto normal = [&](std::uint32_t i) -> const math::Vector3D& {
        return definition.hasNormals() ? definition.normal(i) : noNormal;
    };
    auto texCoord = [&](std::uint32_t i) -> const math::Vector2D& {
        return definition.hasTexCoords() ? definition.texCoord(i) : noTexCoord;
    };
    auto color = [&](std::uint32_t i) { return colors ? colors[i] : 0xFFFFFFFFu; };
    // The layout comes from the kind, so it matches the record made by createVertexBuffer and the
    // byte count in the handed-over path.
    switch (definition.vertexFormat()) {
    case FORMAT_TEXTURED: {
        auto* out = static_cast<TexturedVertex*>(memory);
        for (std::uint32_t i = 0; i < count; ++i) out[i] = TexturedVertex(positions[i], texCoord(i));
        break;
    }
    case FORMAT_COLORED_TEXTURED: {
        auto* out = static_cast<ColoredTexturedVertex*>(memory);
        for (std::uint32_t i = 0; i < count; ++i) out[i] = ColoredTexturedVertex(positions[i], color(i), texCoord(i));
        break;
    }
    case FORMAT_NORMAL_COLORED_TEXTURED: {
        auto* out = static_cast<NormalColoredTexturedVertex*>(memory);
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = NormalColoredTexturedVertex(positions[i], normal(i), color(i), texCoord(i));
        break;
    }
    default: {
        auto* out = static_cast<NormalTexturedVertex*>(memory);
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = NormalTexturedVertex(positions[i], normal(i), texCoord(i));
        break;
    }
    }
}

}  // namespace

void DirectXCanvas::drawMesh(mesh::Mesh& mesh) {
    mesh::MeshDefinition* definition = mesh.definition();
    // Nothing is drawn without a definition, vertices or parts.
    if (!definition || definition->vertexCount() == 0 || definition->partCount() == 0) return;
    const std::uint32_t count = definition->vertexCount();

    const math::Vector3D* positions = nullptr;
    // 2D positions are widened into the shared array, so writeVertices reads one Vector3D per
    // vertex in either case.
    if (definition->is2D()) {
        std::vector<math::Vector3D>& widened = widenedPositions();
        widened.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            const math::Vector2D& p = definition->position2D(i);
            widened.emplace_back(p.x, p.y, 0.0f);
        }
        positions = widened.data();
    } else {
        // vertexCount is above zero here, so the 3D array has an element 0.
        positions = &definition->position(0);
    }

    // Done before any of the render state below changes.
    flushBatch();

    VertexBuffer* buffer = nullptr;
    const void* handedOver = nullptr;
    if (definition->usesVertexBuffer()) {
        buffer = definition->vertexBuffer();
        // The buffer is filled when there is no record, when there is no device buffer (new,
        // invalidated or left unfilled), or when the count no longer matches after allocate;
        // otherwise it is drawn as it is.
        if (!buffer || !buffer->hasDeviceBuffer() || buffer->vertexCount() != count) {
            // A new record is made only when none exists or the count changed; an invalidated
            // record keeps its count and only gets a new device buffer.
            if (!buffer || buffer->vertexCount() != count) buffer = definition->createVertexBuffer();
            if (!buffer->hasDeviceBuffer()) buffer->create();
            if (void* memory = buffer->lock()) {
                // The buffer gets the definition's own colours; tinting applies only to the
                // handed-over path.
                writeVertices(*definition, positions, definition->hasColors() ? &definition->color(0) : nullptr,
                              memory);
                buffer->unlock();
                buffer->optimize();
            } else {
                // Not filled: made and filled again on the next draw.
                buffer->releaseDeviceBuffer();
            }
        }
    } else {
        setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        definition->tint(color());
        std::vector<std::uint8_t>& bytes = handedOverVertices();
        // The byte count is the vertex count times the size of one vertex in the layout.
        bytes.resize(static_cast<std::size_t>(count) * platform::vertexSize(definition->vertexFormat()));
        std::vector<std::uint32_t> tinted;
        if (definition->hasColors()) {
            tinted.resize(count);
            // Copied so writeVertices reads one contiguous array; without colours it stays empty
            // and null is passed.
            for (std::uint32_t i = 0; i < count; ++i) tinted[i] = definition->tintedColor(i);
        }
        writeVertices(*definition, positions, tinted.empty() ? nullptr : tinted.data(), bytes.data());
        handedOver = bytes.data();
    }

    RenderState& state = renderState();
    // Lighting is on only for kinds with normals.
    state.setLighting(definition->hasNormals());
    state.setCulling(mesh.m_cull);
    state.setAlphaTest(mesh.m_alphaTest);
    state.setAlphaFunction(mesh.m_alphaFunction, mesh.m_alphaReference);
    setBlendStyle(mesh.m_blendStyle);
    // Transparent definitions, and any blend style other than normal, draw blended.
    state.setBlend(definition->isTransparent() || state.blendStyle() != RenderState::BLEND_NORMAL);
    setTextureStyle(mesh.m_textureStyle);
    setDepthWrite(mesh.m_depthWrite);
    setDepthTest(mesh.m_depthTest);
    // Fixed at less-or-equal, whatever the mesh asks.
    setDepthFunction(RenderState::COMPARE_LESS_OR_EQUAL);
    applyAllTransforms();

    platform::GraphicsDevice* graphics = device();
    for (unsigned p = 0; p < definition->partCount(); ++p) {
        const mesh::Part& part = *definition->part(p);
        // Parts without lists are skipped before their texture, shade model and material are set.
        if (part.indexListCount() == 0) continue;
        state.setTexture(part.texture());
        state.setShadeModel(part.shadeModel());
        applyMaterial(part.material());
        for (unsigned l = 0; l < part.indexListCount(); ++l) {
            const mesh::IndexList& list = *part.indexList(l);
            // Empty lists are skipped, and so is every list when there is no device.
            if (!graphics || list.count() == 0) continue;
            bool fresh = false;
            // The check is cached in the list, so a bad list is logged once and then skipped
            // quietly until its indices or the count change; with 12 vertices, a list holding
            // index 12 is logged on the first draw only.
            if (!list.fitsVertexCount(count, &fresh)) {
                if (fresh)
                    logReportf(u"video::DirectXCanvas::renderMesh: index list %u of part %u of the mesh '%s' points "
                               u"past its %u vertices; it is not drawn",
                               l, p, definition->name().text(), count);
                continue;
            }
            const g::PrimitiveType primitive = primitiveOf(list.kind());
            if (buffer) {
                // The device buffer is missing when locking failed above; the list is skipped for
                // this draw.
                if (!buffer->hasDeviceBuffer()) continue;
                check(graphics->drawIndexedPrimitiveVB(primitive, *buffer->deviceBuffer(), 0, buffer->vertexCount(),
                                                       list.indices(), list.count()),
                      __LINE__, OPERATION);
            } else {
                check(graphics->drawIndexedPrimitive(primitive, definition->vertexFormat(), handedOver, count,
                                                     list.indices(), list.count()),
                      __LINE__, OPERATION);
            }
        }
    }
}

}  // namespace video
