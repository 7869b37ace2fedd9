/*
 * Builds the default texture coordinates, hands the quad to the canvas for drawing, judges opacity
 * from both the render settings and the corner alphas, and turns a 2D billboard into a flat quad
 * at z 0 with the same texture, colour, rotation and position.
 */
#include "billboard/Quad3D.h"

#include "math/MatrixStack.h"
#include "math/Rectangle.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

Quad3D::Quad3D() {
    m_texCoords[0].set(0.0f, 0.0f);
    m_texCoords[1].set(0.0f, 1.0f);
    m_texCoords[2].set(1.0f, 1.0f);
    m_texCoords[3].set(1.0f, 0.0f);
}

void Quad3D::render(video::Canvas& canvas) { canvas.drawQuad3D(*this); }

bool Quad3D::isOpaque() const {
    if (!m_renderSettings.isOpaque()) return false;
    // A single corner with alpha below 1 makes the whole quad non-opaque, even when the settings
    // are opaque.
    for (const Color& color : m_colors)
        if (color.m_a < 1.0f) return false;
    return true;
}

void Quad3D::setFromBillboard(const Billboard2D& billboard) {
    m_renderSettings.m_lit = false;
    m_renderSettings.m_cull = false;
    m_renderSettings.m_texture = billboard.texture();
    m_renderSettings.m_blend = billboard.blendStyle();
    m_renderSettings.m_color = billboard.initialColor();

    billboard.flippedTexCoords(m_texCoords);
    for (math::Vector3D& normal : m_normals) normal.set(0.0f, 0.0f, 1.0f);

    // The unrotated rectangle of the billboard around its drawing position.
    const math::Rectangle r = billboard.Billboard::bounds();
    // Corners go (x, y+h), (x, y), (x+w, y), (x+w, y+h); for example, bounds at (10, 20) of size
    // 4×2 give (10, 22), (10, 20), (14, 20), (14, 22).
    m_corners[0].set(r.m_x, r.m_y + r.m_h, 0.0f);
    m_corners[1].set(r.m_x, r.m_y, 0.0f);
    m_corners[2].set(r.m_x + r.m_w, r.m_y, 0.0f);
    m_corners[3].set(r.m_x + r.m_w, r.m_y + r.m_h, 0.0f);
    // The rotation, about -z and skipped when it is zero, happens before the position is added, so
    // the quad turns about the billboard's drawing position.
    if (billboard.initialRotation() != 0.0f) {
        math::MatrixStack turn;
        turn.push();
        turn.rotate(math::Vector3D(0.0f, 0.0f, -1.0f), billboard.initialRotation());
        for (math::Vector3D& corner : m_corners) corner = turn.top().transformPoint(corner);
    }

    const math::Vector3D position(billboard.position().x, billboard.position().y, 0.0f);
    for (math::Vector3D& corner : m_corners) corner += position;
    // Depth test and write are both switched off here, whatever the settings held before.
    m_renderSettings.m_depthTest = false;
    m_renderSettings.m_depthWrite = false;
}
