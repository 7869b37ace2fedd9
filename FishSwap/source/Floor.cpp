/*
 * Reads a floor's definition and draws it as one textured quad. read fills the fields, keeping
 * defaults for missing keys and refusing tile sizes that are not positive numbers. band rebuilds
 * the quad from the current camera on every call, and render draws it only when band succeeds, so
 * nothing is cached between frames.
 */
#include "FishSwap/source/Floor.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "billboard/Quad3D.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace fishSwap {

namespace {

const char16_t* const FLOOR_READER = u"fishSwap::Floor::read";

}  // namespace

Floor::Floor() : m_texture(Symbol::empty()) {}

void Floor::read(const bang::Dictionary& dictionary) {
    static const Symbol HEIGHT(u"height");
    static const Symbol DEPTH(u"depth");
    static const Symbol TEXTURE(u"texture");
    static const Symbol TEXTURE_TILE_SIZE(u"textureTileSize");
    static const Symbol OPACITY_NEAR(u"opacityNear");
    static const Symbol OPACITY_FAR(u"opacityFar");
    bang::lookup(dictionary, HEIGHT, bang::TYPE_NUM, m_height, FLOOR_READER);
    bang::lookup(dictionary, DEPTH, bang::TYPE_NUM, m_depth, FLOOR_READER);
    bang::lookup(dictionary, TEXTURE, bang::TYPE_SYMBOL, m_texture, FLOOR_READER);
    math::Vector2D tile;
    if (bang::lookup(dictionary, TEXTURE_TILE_SIZE, bang::TYPE_ARRAY, tile, FLOOR_READER)) {
        // The band divides by both components.
        const auto usable = [](float size) { return std::isfinite(size) && size > 0.0f; };
        // isfinite rejects NaN and infinity, and the > 0 test rejects zero and negatives, so [ 0
        // 32 ] is logged and the previous size stays.
        if (usable(tile.x) && usable(tile.y))
            m_textureTileSize = tile;
        else
            logReport(String(FLOOR_READER) + u": textureTileSize [ " + string::fromFloat(tile.x) + u" " +
                      string::fromFloat(tile.y) + u" ] is no size; the floor keeps [ " +
                      string::fromFloat(m_textureTileSize.x) + u" " + string::fromFloat(m_textureTileSize.y) + u" ]");
    }
    bang::lookup(dictionary, OPACITY_NEAR, bang::TYPE_NUM, m_opacityNear, FLOOR_READER);
    bang::lookup(dictionary, OPACITY_FAR, bang::TYPE_NUM, m_opacityFar, FLOOR_READER);
}

bool Floor::band(video::Canvas& canvas, Quad3D& quad) const {
    video::Camera* camera = canvas.camera();
    video::Window* window = video::Window::instance();
    if (!camera || !window) return false;
    const float cameraX = camera->position().x;
    // Half the view's width at the band's far edge, centred on the camera's x, so the band spans
    // the view there.
    const float halfWidth = camera->viewSizeAtDistance(math::Vector3D(cameraX, m_height, -m_depth)).x;

    // The ray through the bottom centre of the view.
    math::Vector3D start, end;
    // The band's near edge is where this ray reaches the floor plane.
    camera->screenToSegment(math::Vector2D(window->size().x / 2.0f, 0.0f), start, end);
    const float rise = end.y - start.y;
    // A horizontal ray never reaches y = height, and dividing by a zero rise would give infinity.
    if (rise == 0.0f) return false;
    // The ray's parameter at the floor, 0 at start and 1 at end. Example: start.y 100, end.y -300
    // and height 0 give rise -400 and along 0.25.
    const float along = (m_height - start.y) / rise;
    // Written as a negated test so NaN is rejected too; a floor at or behind the ray's start gives
    // no band.
    if (!(along > 0.0f)) return false;
    const float nearZ = start.z + (end.z - start.z) * along;

    // Texture coordinates are world distances divided by the tile size: a half-width of 500 with
    // tile x 250 gives du 4, four repeats across.
    const float du = 2.0f * halfWidth / m_textureTileSize.x;
    const float dv = (nearZ + m_depth) / m_textureTileSize.y;
    // Centring u on cameraX / tile.x keeps the texture fixed to the world: moving the camera by
    // one tile shifts both u edges by exactly 1.
    const float u0 = cameraX / m_textureTileSize.x;
    const float left = cameraX - halfWidth;
    const float right = cameraX + halfWidth;
    quad.vertex(0).set(left, m_height, -m_depth);
    quad.vertex(1).set(left, m_height, nearZ);
    quad.vertex(2).set(right, m_height, nearZ);
    quad.vertex(3).set(right, m_height, -m_depth);
    // Vertices 0 and 3 lie on the far edge and 1 and 2 on the near one, so opacity blends from
    // near to far across the band.
    const Color nearColor(1.0f, 1.0f, 1.0f, m_opacityNear);
    const Color farColor(1.0f, 1.0f, 1.0f, m_opacityFar);
    quad.color(0) = farColor;
    quad.color(1) = nearColor;
    quad.color(2) = nearColor;
    quad.color(3) = farColor;
    quad.texCoord(0).set(u0 - du / 2.0f, 0.0f);
    quad.texCoord(1).set(u0 - du / 2.0f, dv);
    quad.texCoord(2).set(u0 + du / 2.0f, dv);
    quad.texCoord(3).set(u0 + du / 2.0f, 0.0f);

    video::RenderSettings& settings = quad.renderSettings();
    // Unlit, double-sided and ignoring depth both ways, so whatever is drawn after the floor
    // covers it.
    settings.m_lit = false;
    settings.m_cull = false;
    settings.m_depthTest = false;
    settings.m_depthWrite = false;
    // Without a database the texture is left unset.
    if (KorveldDatabase* database = db()) settings.m_texture = database->textureManager()->texture(m_texture);
    return true;
}

void Floor::render(video::Canvas& canvas) {
    Quad3D quad;
    if (band(canvas, quad)) quad.render(canvas);
}

}  // namespace fishSwap
