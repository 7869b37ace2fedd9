/*
 * Draws a soft stroke as three textured quads: a start cap, a stretched middle and an end cap.
 * When the two points are too close horizontally, it draws one flat billboard instead.
 * drawSoftStroke works out the band's corners in the horizontal plane. drawStrokePiece then writes
 * each piece's corners and u range into one shared Quad3D whose render settings are set once.
 */
#include "sceneItems/SoftStroke.h"

#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "billboard/Quad3D.h"
#include "texture/TextureManager.h"

namespace video {

namespace {

// One piece of the stroke: corners 0, 1, 3, 2 at a, b, c, d, the texture's u
// running from uStart at a and b to uEnd at c and d.
void drawStrokePiece(Canvas& canvas, Quad3D& quad, const math::Vector3D& a, const math::Vector3D& b,
                     const math::Vector3D& c, const math::Vector3D& d, float uStart, float uEnd) {
    quad.vertex(0) = a;
    quad.vertex(1) = b;
    quad.vertex(3) = c;
    quad.vertex(2) = d;
    quad.texCoord(0) = math::Vector2D(uStart, 0.0f);
    quad.texCoord(1) = math::Vector2D(uStart, 1.0f);
    quad.texCoord(3) = math::Vector2D(uEnd, 0.0f);
    quad.texCoord(2) = math::Vector2D(uEnd, 1.0f);
    quad.render(canvas);
}

}  // namespace

void drawSoftStroke(Canvas& canvas, const char16_t* textureName, const math::Vector3D& from,
                    const math::Vector3D& to, float width, bool depthTest, bool depthWrite, const Color& color) {
    KorveldDatabase* database = db();
    // Without a database the texture is null, and the billboard or quads are drawn with no
    // texture.
    Texture* texture = database ? database->textureManager()->texture(Symbol(textureName)) : nullptr;

    math::Vector3D d = to - from;
    // Dropping the height makes the direction horizontal; the corner points still keep the heights
    // of from and to.
    d.y = 0.0f;
    // The test uses squared length, so it means a horizontal distance under one unit; for example,
    // 0.6 apart gives 0.36 and a billboard.
    if (d.lengthSquared() < 1.0f) {
        Billboard3D spot = texture ? Billboard3D(texture) : Billboard3D();
        spot.setAlignment(Billboard3D::ALIGN_XZ);
        spot.setPosition(from);
        spot.setSize(math::Vector2D(width, width));
        spot.setInitialColor(color);
        spot.setDepthTest(depthTest);
        spot.setDepthWrite(depthWrite);
        spot.render(canvas);
        return;
    }

    d.normalize();
    // Crossing with up gives a horizontal perpendicular; for example, d (1, 0, 0) gives side (0,
    // 0, 1) before scaling.
    math::Vector3D side = d.cross(math::Vector3D(0.0f, 1.0f, 0.0f));
    side *= width / 2;
    math::Vector3D along = d;
    along *= width / 2;
    // For example, from (0, 0, 0) to (10, 0, 0) with width 4 gives p1 (-2, 0, 2), p3 (0, 0, 2), p5
    // (10, 0, 2) and p7 (12, 0, 2).
    const math::Vector3D p1 = from - along + side, p2 = from - along - side;
    const math::Vector3D p3 = from + side, p4 = from - side;
    const math::Vector3D p5 = to + side, p6 = to - side;
    const math::Vector3D p7 = to + along + side, p8 = to + along - side;

    Quad3D quad;
    RenderSettings& settings = quad.renderSettings();
    settings.m_texture = texture;
    settings.m_color = color;
    settings.m_lit = false;
    settings.m_cull = false;
    settings.m_depthTest = depthTest;
    settings.m_depthWrite = depthWrite;
    drawStrokePiece(canvas, quad, p1, p2, p3, p4, 0.0f, 0.5f);
    // With u 0.5 at both ends, the middle piece stretches one texture column along the whole
    // stroke.
    drawStrokePiece(canvas, quad, p3, p4, p5, p6, 0.5f, 0.5f);
    drawStrokePiece(canvas, quad, p5, p6, p7, p8, 0.5f, 1.0f);
}

}  // namespace video
