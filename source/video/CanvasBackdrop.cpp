// The backdrop of the 3D worlds: the sky box around the camera and the sea,
// layered planes that reach far beyond the camera's usual far plane, with the
// quads and ribbons lying on the water.

#include <algorithm>
#include <cstdint>

#include "math/BSpline2D.h"
#include "math/Spline2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/RenderSettings.h"
#include "video/VertexRenderer.h"
#include "video/WaterSurface.h"

namespace video {

namespace {

// The sky box's faces in drawing order, and each face's corners in strip
// order (as multiples of the half size), with the texture coordinates they
// take in that order.
constexpr int FACE_ORDER[6] = {2, 1, 3, 0, 4, 5};
constexpr float FACE_CORNERS[6][4][3] = {
    {{-1, 1, -1}, {-1, -1, -1}, {-1, 1, 1}, {-1, -1, 1}},   // x = -s
    {{1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {1, -1, -1}},       // x = +s
    {{-1, 1, 1}, {-1, -1, 1}, {1, 1, 1}, {1, -1, 1}},       // z = +s
    {{1, 1, -1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}},   // z = -s
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, -1}, {1, 1, 1}},       // y = +s
    {{-1, -1, -1}, {-1, -1, 1}, {1, -1, -1}, {1, -1, 1}},   // y = -s
};
constexpr float FACE_TEXTURE_COORDINATES[4][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};

// The sea is drawn with this far clip, and reaches half as far again.
constexpr float SEA_FAR_CLIP = 10000.0f;
constexpr float SEA_REACH = 1.5f;
// The sea grid's resolution comes from data: a bound on its vertices.
constexpr unsigned MAX_SEA_RESOLUTION = 1024;
// Points per spline segment along a ribbon.
constexpr int RIBBON_STEPS = 6;

// The point of spline segment k (2 to n - 2 of n control points) at local
// parameter t. Every kind of spline is a B-spline or derives from one; any
// other gives each segment an equal share of the curve's parameter.
math::Vector2D segmentPoint(const math::Spline2D& spline, std::int32_t k, float t) {
    if (const auto* bSpline = dynamic_cast<const math::BSpline2D*>(&spline)) return bSpline->evaluate(k, t);
    const float segments = static_cast<float>(spline.numPoints() - 3);
    return spline.pointAtParameter((static_cast<float>(k - 2) + t) / segments);
}

void ribbonPair(VertexRenderer& renderer, const math::Vector2D& point, const math::Vector2D& offset, float u) {
    renderer.texCoord(u, 0.0f);
    renderer.vertex(point.x, point.y, 0.0f);
    renderer.texCoord(u, 1.0f);
    renderer.vertex(point.x + offset.x, point.y + offset.y, 0.0f);
}

}  // namespace

void Canvas::renderSkyBox(Texture* const faces[6]) {
    Camera* camera = this->camera();
    if (!camera || camera->projection() == Camera::ORTHOGRAPHIC) return;

    flushBatch();
    RenderState& state = renderState();
    state.setLighting(false);
    state.setCulling(false);
    setDepthWrite(false);
    setDepthTest(false);
    setBlendStyle(RenderState::BLEND_NORMAL);
    state.setBlend(!isColorOpaque() || state.blendStyle() != RenderState::BLEND_NORMAL);

    pushMatrix();
    translateVector3D(camera->position());
    setColor(OPAQUE_WHITE);
    applyAllTransforms();

    const float s = (camera->clipNear() + camera->clipFar()) / 2.0f;
    VertexRenderer& renderer = vertexRenderer();
    for (const int face : FACE_ORDER) {
        if (!faces[face]) continue;
        state.setTexture(faces[face]);
        renderer.begin(VertexRenderer::COLORED, VertexRenderer::STRIP);
        for (int corner = 0; corner < 4; ++corner) {
            renderer.texCoord(FACE_TEXTURE_COORDINATES[corner][0], FACE_TEXTURE_COORDINATES[corner][1]);
            const float* at = FACE_CORNERS[face][corner];
            renderer.vertex(at[0] * s, at[1] * s, at[2] * s);
        }
        renderer.end();
    }
    popMatrix();
}

void Canvas::renderWater(const WaterSurface& water) {
    flushBatch();
    RenderState& state = renderState();
    state.setShadeModel(RenderState::SHADE_FLAT);

    // The projection reaches the sea's horizon while it is drawn.
    Camera* camera = this->camera();
    const float farClip = camera ? camera->clipFar() : 0.0f;
    if (camera) {
        camera->setClipFar(SEA_FAR_CLIP);
        setCamera(camera);
    }

    const unsigned n = std::min(water.resolution(), MAX_SEA_RESOLUTION);
    const float extent = SEA_REACH * SEA_FAR_CLIP;
    VertexRenderer& renderer = vertexRenderer();

    // The layers: one strip over the whole grid each, the rows stitched together.
    translate(-extent, 0.0f, -extent);
    applyAllTransforms();
    if (n > 0) {
        const float cell = 2.0f * extent / static_cast<float>(n);
        const float step = 1.0f / static_cast<float>(n);
        for (unsigned l = 0; l < water.layerCount(); ++l) {
            const RenderSettings& layer = water.layer(l);
            applyRenderSettings(layer);
            state.setShadeModel(RenderState::SHADE_FLAT);
            state.setCulling(false);
            setDepthTest(false);
            setDepthWrite(false);
            const bool textured = layer.m_texture != nullptr;
            auto vertex = [&](unsigned column, unsigned row) {
                if (textured) renderer.texCoord(static_cast<float>(column) * step, static_cast<float>(row) * step);
                renderer.vertex(static_cast<float>(column) * cell, 0.0f, static_cast<float>(row) * cell);
            };
            renderer.begin(VertexRenderer::COLORED, VertexRenderer::STRIP);
            for (unsigned j = 0; j < n; ++j) {
                for (unsigned k = 0; k <= n; ++k) {
                    vertex(j, k);
                    vertex(j + 1, k);
                }
                vertex(j + 1, n);
                vertex(j + 1, 0);
            }
            renderer.end();
            unapplyRenderSettings(layer);
        }
    }
    translate(extent, 0.0f, extent);

    // The quads lying on the water.
    for (unsigned q = 0; q < water.quadCount(); ++q) {
        const WaterQuad quad = water.quad(q);
        if (!quad.settings) continue;
        applyRenderSettings(*quad.settings);
        setDepthTest(false);
        setDepthWrite(false);
        pushMatrix();
        translateVector3D(quad.position);
        rotate(quad.angle, 0.0f, -1.0f, 0.0f);
        applyAllTransforms();
        const bool textured = quad.settings->m_texture != nullptr;
        const float corners[4][2] = {{-quad.halfX, quad.halfZ}, {quad.halfX, quad.halfZ},
                                     {-quad.halfX, -quad.halfZ}, {quad.halfX, -quad.halfZ}};
        const float textureCoordinates[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        renderer.begin(VertexRenderer::COLORED, VertexRenderer::STRIP);
        for (int corner = 0; corner < 4; ++corner) {
            if (textured) renderer.texCoord(textureCoordinates[corner][0], textureCoordinates[corner][1]);
            renderer.vertex(corners[corner][0], 0.0f, corners[corner][1]);
        }
        renderer.end();
        popMatrix();
        unapplyRenderSettings(*quad.settings);
    }

    // The ribbons: the spline's plane laid onto the water, a pair of vertices
    // (the line and the line moved by the offset) at the start of the first
    // segment and at each step along every segment.
    for (unsigned r = 0; r < water.ribbonCount(); ++r) {
        const WaterRibbon ribbon = water.ribbon(r);
        if (!ribbon.settings || !ribbon.spline || ribbon.spline->numPoints() < 4) continue;
        const math::Spline2D& spline = *ribbon.spline;
        const float length = spline.length();
        if (!(length > 0.0f)) continue;
        flushBatch();
        pushMatrix();
        translateVector3D(ribbon.position);
        rotate(ribbon.angle, 0.0f, -1.0f, 0.0f);
        rotate(90.0f, 1.0f, 0.0f, 0.0f);
        applyRenderSettings(*ribbon.settings);
        setColor(ribbon.color);
        state.setBlend(true);
        state.setDepthWrite(false);
        applyAllTransforms();
        renderer.begin(VertexRenderer::COLORED, VertexRenderer::STRIP);
        float u = 0.0f;
        math::Vector2D previous = segmentPoint(spline, 2, 0.0f);
        ribbonPair(renderer, previous, ribbon.offset, u);
        const std::int32_t segmentEnd = static_cast<std::int32_t>(spline.numPoints()) - 1;
        for (std::int32_t i = 2; i < segmentEnd; ++i) {
            for (int j = 1; j <= RIBBON_STEPS; ++j) {
                const math::Vector2D point =
                    segmentPoint(spline, i, static_cast<float>(j) / static_cast<float>(RIBBON_STEPS));
                u += (point - previous).length() / length;
                ribbonPair(renderer, point, ribbon.offset, u);
                previous = point;
            }
        }
        renderer.end();
        popMatrix();
        unapplyRenderSettings(*ribbon.settings);
    }

    if (camera) {
        camera->setClipFar(farClip);
        setCamera(camera);
    }
}

}  // namespace video
