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
// The heights: the water level plus the sum of the waves (water::Wave) and of
// the ripples that have not ended (water::Ripple), all times the height scale
// (the level is scaled too).
//
// Drawing hands the water to the canvas's renderWaves, which projects the grid
// and draws it as one triangle strip per render pass from the water's vertex
// buffer.
//
// Script form, read in this order: "resolution" (two numbers: columns, rows;
// at most MAX_POINTS points), "screenBounds" (four numbers: x, y, width,
// height), "material" (the material's dictionary), "waterLevel",
// "heightScale", "textureScale" (two numbers), "waves" (wave dictionaries,
// appended), "renderPasses" (render settings' dictionaries, replacing the
// passes), "opacityNear", "opacityFar", "fresnelTransparency". Writing gives
// "resolution" and "screenBounds" always and the others when they differ from
// their defaults (level 0, scales 1, opacities 1, fresnel on) or are not empty.

#include <cstdint>
#include <vector>

#include "container/Vector.h"
#include "math/Rectangle.h"
#include "math/Size.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Camera.h"
#include "video/Material.h"
#include "video/Renderable.h"

class Database;

namespace bang {
class Dictionary;
}
namespace video {
class RenderSettings;
class VertexBuffer;
}  // namespace video

namespace water {

class Ripple;
class Wave;

class Waves : public video::Renderable {
public:
    // The most grid points a water takes.
    static constexpr std::uint64_t MAX_POINTS = 262144;

    Waves() = default;
    // Deletes the waves, ripples and render passes and releases the vertex buffer.
    ~Waves() override;
    Waves(const Waves&) = delete;
    Waves& operator=(const Waves&) = delete;

    // Absent keys keep their values. The grid is laid out again at the next
    // drawing.
    void read(Database* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // The time and the render passes move on; once the grid has been laid out
    // its points take the heights of the waves and the ripples (which age, and
    // go once they have ended).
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

    // The water's height at the world point's (x, z) now.
    float heightAt(const math::Vector3D& worldPoint) const;
    // The wave trains start over: the time goes back to 0 and the ripples go
    // (the grid takes the new heights at the next update).
    void restart();
    // Makes the device textures of the render passes' textures.
    void preloadTextures();

    // ---- waves and ripples (each add takes ownership) -------------------------------------
    void addWave(Wave* wave);
    unsigned waveCount() const { return m_waves.size(); }
    const Wave* wave(unsigned index) const { return m_waves.get(index); }
    void addRipple(Ripple* ripple);
    unsigned rippleCount() const { return m_ripples.size(); }
    const Ripple* ripple(unsigned index) const { return m_ripples.get(index); }

    // ---- settings -----------------------------------------------------------------------------
    // Kept and written back; the drawing does not use it.
    video::Material m_material;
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
    container::Vector<Wave*> m_waves;
    container::Vector<Ripple*> m_ripples;
    container::Vector<video::RenderSettings*> m_renderPasses;
    video::CameraMatrices m_cameraMatrices;
};

}  // namespace water
