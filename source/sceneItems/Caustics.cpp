/*
 * Draws an animated caustics pattern as two additive textured quads and reads its look from a
 * script dictionary. The picture is taken from a numbered texture series by pictureIndex(m_time),
 * and the slide moves the texture coordinates over time. The colours blend across near, mid and
 * far rows, each alpha scaled by m_alpha. preload creates the device objects of every picture
 * before drawing needs them.
 */
#include "sceneItems/Caustics.h"

#include <cmath>
#include <cstdio>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "billboard/Quad3D.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace video {

namespace {

// Null without a database. The name is formatted in ASCII as "caustics_" plus a three-digit,
// 1-based number (index 0 gives caustics_001), then widened character by character for the Symbol.
Texture* causticsPicture(int index) {
    KorveldDatabase* database = db();
    if (!database) return nullptr;
    char16_t name[24];
    char ascii[24];
    std::snprintf(ascii, sizeof(ascii), "caustics_%03d", index + 1);
    unsigned i = 0;
    // The copy stops at the end of the ASCII text or one slot short of the buffer, so the
    // terminator always fits.
    for (; ascii[i] && i + 1 < sizeof(name) / sizeof(name[0]); ++i) name[i] = static_cast<char16_t>(ascii[i]);
    name[i] = 0;
    return database->textureManager()->texture(Symbol(name));
}

}  // namespace

void Caustics::read(const bang::Dictionary& dictionary) {
    static const Symbol positionKey(u"position");
    static const Symbol speedKey(u"speed");
    static const Symbol tilesKey(u"tiles");
    static const Symbol scaleKey(u"scale");
    static const Symbol slideKey(u"slide");
    static const Symbol colorNearKey(u"colorNear");
    static const Symbol colorMidKey(u"colorMid");
    static const Symbol colorFarKey(u"colorFar");
    static const Symbol midPercentKey(u"midPercent");
    static const char16_t* const reader = u"video::Caustics::read";
    math::Vector3D position;
    // Position goes through setPosition rather than being stored directly, and it is applied only
    // when the key is found.
    if (bang::lookup(dictionary, positionKey, bang::TYPE_ARRAY, position, reader)) setPosition(position);
    bang::lookup(dictionary, speedKey, bang::TYPE_NUM, m_speed, reader);
    bang::lookup(dictionary, tilesKey, bang::TYPE_ARRAY, m_tiles, reader);
    bang::lookup(dictionary, scaleKey, bang::TYPE_ARRAY, m_scale, reader);
    bang::lookup(dictionary, slideKey, bang::TYPE_ARRAY, m_slide, reader);
    bang::lookup(dictionary, colorNearKey, bang::TYPE_ARRAY, m_colorNear, reader);
    bang::lookup(dictionary, colorMidKey, bang::TYPE_ARRAY, m_colorMid, reader);
    bang::lookup(dictionary, colorFarKey, bang::TYPE_ARRAY, m_colorFar, reader);
    bang::lookup(dictionary, midPercentKey, bang::TYPE_NUM, m_midPercent, reader);
}

int Caustics::pictureIndex(float time) {
    // The picture advances PICTURE_COUNT times per unit of time.
    const double scaled = static_cast<double>(time) * PICTURE_COUNT;
    // A NaN or infinite time shows the first picture.
    if (!std::isfinite(scaled)) return 0;
    // The nearest whole number, a fraction of exactly one half going down.
    const double nearest = std::ceil(scaled - 0.5);
    // With N pictures, 2.5 rounds to 2 and 2.6 to 3. A negative value such as −1 gives fmod −1,
    // which the next line turns into N − 1.
    const double wrapped = std::fmod(nearest, static_cast<double>(PICTURE_COUNT));
    const int index = static_cast<int>(wrapped);
    return index < 0 ? index + PICTURE_COUNT : index;
}

void Caustics::preload() {
    for (int i = 0; i < PICTURE_COUNT; ++i)
        if (Texture* picture = causticsPicture(i)) picture->createDeviceObjects();
}

void Caustics::render3D(Canvas& canvas, Symbol pass) {
    // Draws only in the default (empty-symbol) pass.
    if (pass != Symbol::empty()) return;
    Color colorNear = m_colorNear;
    Color colorMid = m_colorMid;
    Color colorFar = m_colorFar;
    colorNear.m_a *= m_alpha;
    colorMid.m_a *= m_alpha;
    colorFar.m_a *= m_alpha;
    // Nothing is drawn when all three colours have become fully transparent.
    if (colorNear.m_a == 0.0f && colorMid.m_a == 0.0f && colorFar.m_a == 0.0f) return;

    const float su = m_slide.x * m_time;
    const float sv = m_slide.y * m_time;
    const float uL = su;
    const float uR = su + m_tiles.x;
    const float vNear = sv;
    // Both quads use the same mid row, so the texture continues across their seam. With midPercent
    // 0.25 and tiles.y 4, vMid is sv + 1 and vFar is sv + 4.
    const float vMid = sv + m_tiles.y * m_midPercent;
    const float vFar = sv + m_tiles.y;
    const float mid = m_midPercent;

    Quad3D nearQuad;
    RenderSettings& settings = nearQuad.renderSettings();
    // The far quad copies these settings only after all of them are set, so both quads draw
    // identically: no culling, lighting or depth, and additive blending.
    settings.m_cull = false;
    settings.m_lit = false;
    settings.m_depthTest = false;
    settings.m_depthWrite = false;
    settings.m_texture = causticsPicture(pictureIndex(m_time));
    settings.m_blend = RenderState::BLEND_ADDITIVE;
    Quad3D farQuad;
    farQuad.renderSettings() = settings;

    struct Corner {
        math::Vector3D at;
        math::Vector2D uv;
        const Color* color;
    };
    // Both quads span x from −1 to 1. The near quad runs from z 0 to −mid and the far quad from
    // −mid to −1, so colour and texture blend near→mid→far before m_scale stretches the whole.
    const Corner nearCorners[4] = {{{-1.0f, 0.0f, -mid}, {uL, vMid}, &colorMid},
                                   {{-1.0f, 0.0f, 0.0f}, {uL, vNear}, &colorNear},
                                   {{1.0f, 0.0f, 0.0f}, {uR, vNear}, &colorNear},
                                   {{1.0f, 0.0f, -mid}, {uR, vMid}, &colorMid}};
    const Corner farCorners[4] = {{{-1.0f, 0.0f, -1.0f}, {uL, vFar}, &colorFar},
                                  {{-1.0f, 0.0f, -mid}, {uL, vMid}, &colorMid},
                                  {{1.0f, 0.0f, -mid}, {uR, vMid}, &colorMid},
                                  {{1.0f, 0.0f, -1.0f}, {uR, vFar}, &colorFar}};
    for (unsigned i = 0; i < 4; ++i) {
        nearQuad.vertex(i) = nearCorners[i].at;
        nearQuad.texCoord(i) = nearCorners[i].uv;
        nearQuad.color(i) = *nearCorners[i].color;
        farQuad.vertex(i) = farCorners[i].at;
        farQuad.texCoord(i) = farCorners[i].uv;
        farQuad.color(i) = *farCorners[i].color;
    }

    // The push and pop keep the translation and scale local to these two quads.
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    canvas.scaleVector3D(m_scale);
    nearQuad.render(canvas);
    farQuad.render(canvas);
    canvas.popMatrix();
}

}  // namespace video
