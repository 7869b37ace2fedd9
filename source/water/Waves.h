#pragma once
// water::Waves: animated open water drawn as a grid of points laid out in
// screen space (w columns and h rows across a rectangle of the screen) and
// projected onto the horizontal water plane through the camera, so that its
// resolution stays even across the screen up to the horizon. The grid is laid
// out again only when the camera's matrices change (project). Each point has
// an opacity: 0 in the last row and beyond the horizon, and, with the fresnel
// transparency, fading from opacityNear towards opacityFar along the rows and
// with the angle under which the eye sees it.
//
// Drawing hands the water to the canvas's renderWaves, which projects the grid
// and draws it as one triangle strip per render pass from the water's vertex
// buffer.

#include <cstdint>
#include <vector>

#include "container/Vector.h"
#include "math/Rectangle.h"
#include "math/Size.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Camera.h"
#include "video/Renderable.h"

namespace video {
class RenderSettings;
class VertexBuffer;
}  // namespace video

namespace water {

class Waves : public video::Renderable {
public:
    Waves() = default;
    // Deletes the render passes and releases the vertex buffer.
    ~Waves() override;
    Waves(const Waves&) = delete;
    Waves& operator=(const Waves&) = delete;

    // The time and the render passes move on; once the grid has been laid out
    // its points are set to the water level, scaled by the height scale.
    void update(float step) override;
    // The canvas's renderWaves.
    void render(video::Canvas& canvas) override;

    // Lays the grid out for the camera unless its matrices are those of the
    // last lay-out. A grid of fewer than two columns or rows is not laid out.
    void project(video::Camera& camera);

    // ---- the grid -------------------------------------------------------------------------
    // w columns by h rows of points, all zero, and a new lay-out on the next project.
    void setResolution(const Size2D& resolution);
    const Size2D& resolution() const { return m_resolution; }
    // The screen rectangle the grid spans (camera screen coordinates); a new
    // lay-out on the next project.
    void setScreenBounds(const math::Rectangle& bounds);
    const math::Rectangle& screenBounds() const { return m_screenBounds; }
    // Point (i, j): column i, row j.
    math::Vector3D& position(std::uint32_t i, std::uint32_t j) { return m_positions[at(i, j)]; }
    const math::Vector3D& position(std::uint32_t i, std::uint32_t j) const { return m_positions[at(i, j)]; }
    math::Vector2D& texCoord(std::uint32_t i, std::uint32_t j) { return m_texCoords[at(i, j)]; }
    const math::Vector2D& texCoord(std::uint32_t i, std::uint32_t j) const { return m_texCoords[at(i, j)]; }
    float& opacity(std::uint32_t i, std::uint32_t j) { return m_opacities[at(i, j)]; }
    float opacity(std::uint32_t i, std::uint32_t j) const { return m_opacities[at(i, j)]; }
    // Whether a lay-out has happened.
    bool isProjected() const { return m_cameraMatrices.m_valid; }

    // ---- settings -----------------------------------------------------------------------------
    float m_waterLevel = 0.0f;
    float m_heightScale = 1.0f;
    math::Vector2D m_textureScale{1.0f, 1.0f};
    float m_opacityNear = 1.0f;
    float m_opacityFar = 1.0f;
    bool m_fresnelTransparency = true;
    float time() const { return m_time; }

    // ---- render passes and the vertex buffer --------------------------------------------------
    // Takes ownership and appends.
    void addRenderPass(video::RenderSettings* pass) { m_renderPasses.put(pass); }
    unsigned renderPassCount() const { return m_renderPasses.size(); }
    video::RenderSettings* renderPass(unsigned index) const { return m_renderPasses.get(index); }
    // The vertex buffer of `count` vertices (position, packed colour, texture
    // coordinate), made or made again when its count differs.
    video::VertexBuffer* vertexBuffer(std::uint32_t count);
    video::VertexBuffer* vertexBuffer() const { return m_vertexBuffer; }

private:
    std::size_t at(std::uint32_t i, std::uint32_t j) const { return static_cast<std::size_t>(i) * m_resolution.h + j; }

    video::VertexBuffer* m_vertexBuffer = nullptr;
    float m_time = 0.0f;
    Size2D m_resolution;
    math::Rectangle m_screenBounds;
    std::vector<math::Vector3D> m_positions;
    std::vector<math::Vector2D> m_texCoords;
    std::vector<float> m_opacities;
    container::Vector<video::RenderSettings*> m_renderPasses;
    video::CameraMatrices m_cameraMatrices;
};

}  // namespace water
