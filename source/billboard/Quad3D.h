#pragma once
// Quad3D: a free-form textured quadrilateral: four corners placed anywhere in
// 3D, each with its own colour, normal and texture coordinate, drawn with one
// set of render settings. Game objects build it for pictures a billboard
// cannot express (stretched ropes, lane decorations, caustic light, screen
// scrims with a cut-out); it can also be filled from a 2D billboard.
//
// Defaults: corners and normals (0, 0, 0), colours white, texture coordinates
// (0, 0), (0, 1), (1, 1), (1, 0), render settings at their defaults. Drawn as
// the triangles (0, 1, 3) and (3, 1, 2), each corner's colour times the
// settings' colour (and the canvas's colour-stack top).

#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Renderable.h"
#include "video/RenderSettings.h"

class Billboard2D;

class Quad3D : public video::Renderable {
public:
    Quad3D();

    // Queues the quad in the canvas's batch (Canvas::drawQuad3D).
    void render(video::Canvas& canvas) override;

    // Corner i, 0 to 3 (read and write).
    math::Vector3D& vertex(unsigned i) { return m_corners[i & 3]; }
    const math::Vector3D& vertex(unsigned i) const { return m_corners[i & 3]; }
    Color& color(unsigned i) { return m_colors[i & 3]; }
    const Color& color(unsigned i) const { return m_colors[i & 3]; }
    math::Vector2D& texCoord(unsigned i) { return m_texCoords[i & 3]; }
    const math::Vector2D& texCoord(unsigned i) const { return m_texCoords[i & 3]; }
    math::Vector3D& normal(unsigned i) { return m_normals[i & 3]; }
    const math::Vector3D& normal(unsigned i) const { return m_normals[i & 3]; }
    video::RenderSettings& renderSettings() { return m_renderSettings; }
    const video::RenderSettings& renderSettings() const { return m_renderSettings; }

    // The render settings call their texture and blend opaque and every corner
    // colour has alpha of at least 1.
    bool isOpaque() const;

    // Fills the quad from a 2D billboard at its position: unlit, not culled,
    // no depth test or write, the billboard's texture, blend style and colour,
    // its flipped texture coordinates, normals (0, 0, 1), and the corners of its
    // bounds turned by its rotation and moved to its position.
    void setFromBillboard(const Billboard2D& billboard);

private:
    math::Vector3D m_corners[4];
    Color m_colors[4];
    math::Vector3D m_normals[4];
    math::Vector2D m_texCoords[4];
    video::RenderSettings m_renderSettings;
};
