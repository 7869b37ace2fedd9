/*
 * Draws a window-covering scrim as five quads through one reused Quad3D: first the tinted,
 * textured cut-out, then four untextured bands of the scrim colour around it, all with the same
 * unlit, depth-free settings, and then a flush.
 */
#include "video/Scrim.h"

#include "bang/KorveldDatabase.h"
#include "billboard/Quad3D.h"
#include "math/Size.h"
#include "misc/Log.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

namespace {

// The quad's corners 0 to 3 at the rectangle's upper left, lower left, lower
// right and upper right.
void placeScrimQuad(Quad3D& quad, float x0, float y0, float x1, float y1) {
    quad.vertex(0) = math::Vector3D(x0, y1, 0.0f);
    quad.vertex(1) = math::Vector3D(x0, y0, 0.0f);
    quad.vertex(2) = math::Vector3D(x1, y0, 0.0f);
    quad.vertex(3) = math::Vector3D(x1, y1, 0.0f);
}

}  // namespace

void drawScrimWithCutout(Canvas& canvas, const Color& scrimColour, Symbol textureName, const math::Vector2D& centre,
                         const math::Vector2D& size, const Color& cutoutColour) {
    const Window* window = Window::instance();
    const Size2D windowSize = window ? window->pixelSize() : Size2D();
    const float w = static_cast<float>(windowSize.w);
    const float h = static_cast<float>(windowSize.h);
    // For example, centre (400, 300) and size (200, 100) give a cut-out from x 300 to 500 and y
    // 250 to 350; the bands then run from y 350 to h, x 0 to 300, x 500 to w, and y 0 to 250.
    const float x0 = centre.x - size.x / 2.0f;
    const float x1 = centre.x + size.x / 2.0f;
    const float y0 = centre.y - size.y / 2.0f;
    const float y1 = centre.y + size.y / 2.0f;

    Quad3D quad;
    RenderSettings& settings = quad.renderSettings();
    settings.m_lit = false;
    settings.m_cull = false;
    settings.m_depthTest = false;
    settings.m_depthWrite = false;

    KorveldDatabase* database = db();
    if (database)
        settings.m_texture = database->textureManager()->texture(textureName);
    else
        logReport(u"video::drawScrimWithCutout: no asset database for the cut-out's texture; drawn untextured");
    settings.m_color = cutoutColour;
    placeScrimQuad(quad, x0, y0, x1, y1);
    quad.render(canvas);

    // settings refers into the quad, so changing it restyles the same quad for the bands; the
    // texture is cleared so that the bands draw without it.
    settings.m_texture = nullptr;
    settings.m_color = scrimColour;
    placeScrimQuad(quad, 0.0f, y1, w, h);
    quad.render(canvas);
    placeScrimQuad(quad, 0.0f, y0, x0, y1);
    quad.render(canvas);
    placeScrimQuad(quad, x1, y0, w, y1);
    quad.render(canvas);
    placeScrimQuad(quad, 0.0f, 0.0f, w, y0);
    quad.render(canvas);

    canvas.flushBatch();
}

}  // namespace video
