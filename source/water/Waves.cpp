/*
 * Owns a water's waves, ripples and render passes (deleted in the destructor), reads and writes
 * its script form, and keeps its grid of points. project lays the grid out through the camera and
 * caches the camera's matrices in m_cameraMatrices, whose m_valid also marks that a lay-out has
 * happened; anything that changes the grid's shape clears it so the next project lays it out
 * again. update then gives the laid-out points their heights, and project ends by calling
 * update(0), so a new lay-out has heights at once. vertexBuffer keeps one buffer and makes it
 * again only when the vertex count changes.
 */
#include "water/Waves.h"

#include <algorithm>
#include <cmath>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/ArrayForm.h"
#include "misc/Log.h"
#include "scene/ChildEntries.h"
#include "texture/Texture.h"
#include "video/Canvas.h"
#include "video/RenderSettings.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"
#include "water/Ripple.h"
#include "water/Wave.h"

namespace water {

namespace {

const char16_t* const WAVES_READER = u"water::Waves::read";

struct WavesKeys {
    Symbol resolution{u"resolution"};
    Symbol screenBounds{u"screenBounds"};
    Symbol material{u"material"};
    Symbol waterLevel{u"waterLevel"};
    Symbol heightScale{u"heightScale"};
    Symbol textureScale{u"textureScale"};
    Symbol waves{u"waves"};
    Symbol renderPasses{u"renderPasses"};
    Symbol opacityNear{u"opacityNear"};
    Symbol opacityFar{u"opacityFar"};
    Symbol fresnelTransparency{u"fresnelTransparency"};
};

const WavesKeys& wavesKeys() {
    static const WavesKeys k;
    return k;
}

// A value equal to its default is left out, so reading it back keeps the member's default.
void insertNumberUnless(bang::Dictionary& dictionary, Symbol key, float value, float fallback) {
    if (value != fallback) dictionary.insert(key, bang::Token(value));
}

}  // namespace

Waves::~Waves() {
    m_waves.deleteAllValues();
    m_ripples.deleteAllValues();
    m_renderPasses.deleteAllValues();
    if (m_vertexBuffer) video::VertexBuffer::releaseBuffer(m_vertexBuffer);
}

// ---- script form ----------------------------------------------------------------------------------

void Waves::read(Database* database, const bang::Dictionary& dictionary) {
    const WavesKeys& keys = wavesKeys();
    Size2D resolution;
    if (bang::lookup(dictionary, keys.resolution, bang::TYPE_ARRAY, resolution, WAVES_READER)) {
        // The product is taken in 64 bits so it cannot wrap: 65536 by 65536 would wrap to 0 in 32
        // bits and pass the check. Too many points are reported and the current resolution is
        // kept.
        if (static_cast<std::uint64_t>(resolution.w) * resolution.h > MAX_POINTS)
            logReportf(u"%s: a resolution of %u by %u is more than %u points; the resolution stays %u by %u",
                       WAVES_READER, resolution.w, resolution.h, static_cast<unsigned>(MAX_POINTS), m_resolution.w,
                       m_resolution.h);
        else
            setResolution(resolution);
    }
    const bang::Token* bounds = bang::lookupValue(dictionary, keys.screenBounds, bang::TYPE_ARRAY, WAVES_READER);
    // The bounds change only when the value is accepted as an array of four numbers.
    if (bounds && math::isNumberArray(*bounds, 4, WAVES_READER)) {
        const bang::Array& numbers = bounds->array();
        setScreenBounds(math::Rectangle(numbers.get(0).number(), numbers.get(1).number(), numbers.get(2).number(),
                                        numbers.get(3).number()));
    }
    bang::Dictionary material;
    if (bang::lookup(dictionary, keys.material, bang::TYPE_DICT, material, WAVES_READER)) m_material.read(material);
    bang::lookup(dictionary, keys.waterLevel, bang::TYPE_NUM, m_waterLevel, WAVES_READER);
    bang::lookup(dictionary, keys.heightScale, bang::TYPE_NUM, m_heightScale, WAVES_READER);
    bang::lookup(dictionary, keys.textureScale, bang::TYPE_ARRAY, m_textureScale, WAVES_READER);
    // Waves read here are appended to those already present.
    scene::readDictionaryList(dictionary, keys.waves, WAVES_READER, [this](const bang::Dictionary& entry) {
        auto* wave = new Wave();
        wave->read(entry);
        m_waves.put(wave);
    });
    // Passes are gathered apart first, so the existing passes are deleted and replaced only when
    // the list is present; otherwise they are kept.
    container::Vector<video::RenderSettings*> passes;
    const bool passesPresent = scene::readDictionaryList(
        dictionary, keys.renderPasses, WAVES_READER, [&passes, database](const bang::Dictionary& entry) {
            auto* pass = new video::RenderSettings();
            pass->read(database, entry);
            passes.put(pass);
        });
    if (passesPresent) {
        m_renderPasses.deleteAll();
        for (video::RenderSettings* pass : passes) m_renderPasses.put(pass);
    }
    bang::lookup(dictionary, keys.opacityNear, bang::TYPE_NUM, m_opacityNear, WAVES_READER);
    bang::lookup(dictionary, keys.opacityFar, bang::TYPE_NUM, m_opacityFar, WAVES_READER);
    bang::lookup(dictionary, keys.fresnelTransparency, bang::TYPE_SYMBOL, m_fresnelTransparency, WAVES_READER);
    // The level, the scales and the opacities shape the grid: lay it out anew.
    m_cameraMatrices.m_valid = false;
}

void Waves::write(bang::Dictionary& dictionary) const {
    const WavesKeys& keys = wavesKeys();
    bang::Token token;
    bang::size2DToToken(m_resolution, token);
    dictionary.insert(keys.resolution, token);
    const float bounds[4] = {m_screenBounds.m_x, m_screenBounds.m_y, m_screenBounds.m_w, m_screenBounds.m_h};
    dictionary.insert(keys.screenBounds, math::makeNumberArray(bounds, 4));
    // The material is written only when it differs from a default-built one.
    if (!m_material.equals(video::Material())) {
        bang::Dictionary material;
        m_material.write(material);
        dictionary.insert(keys.material, bang::Token(material));
    }
    insertNumberUnless(dictionary, keys.waterLevel, m_waterLevel, 0.0f);
    insertNumberUnless(dictionary, keys.heightScale, m_heightScale, 1.0f);
    if (m_textureScale != math::Vector2D(1.0f, 1.0f)) {
        bang::vector2DToToken(m_textureScale, token);
        dictionary.insert(keys.textureScale, token);
    }
    scene::writeDictionaryList(m_waves, keys.waves, dictionary);
    scene::writeDictionaryList(m_renderPasses, keys.renderPasses, dictionary);
    insertNumberUnless(dictionary, keys.opacityNear, m_opacityNear, 1.0f);
    insertNumberUnless(dictionary, keys.opacityFar, m_opacityFar, 1.0f);
    // Fresnel transparency defaults to true, so only false is written.
    if (!m_fresnelTransparency) {
        bang::boolToToken(false, token);
        dictionary.insert(keys.fresnelTransparency, token);
    }
}

// ---- heights ----------------------------------------------------------------------------------------

void Waves::update(float step) {
    m_time += step;
    // Render passes advance even before the first lay-out.
    for (video::RenderSettings* pass : m_renderPasses) pass->advance(step);
    // Ripples are aged only in the loop below, so before the first lay-out they do not age.
    if (!isProjected()) return;
    // Heights are rebuilt from the level on every update, so they never pile up across calls.
    for (math::Vector3D& point : m_positions) point.y = m_waterLevel;
    for (const Wave* wave : m_waves)
        for (math::Vector3D& point : m_positions) point.y += wave->heightAt(point.x, point.z, m_time);
    // i moves on only when the ripple is kept; a removed slot holds the next ripple to handle.
    for (unsigned i = 0; i < m_ripples.size();) {
        Ripple* ripple = m_ripples.get(i);
        ripple->advance(step);
        if (ripple->hasEnded()) {
            // The last ripple takes its place and is handled next.
            delete m_ripples.removeAtUnordered(i);
            continue;
        }
        for (math::Vector3D& point : m_positions) point.y += ripple->heightAt(point.x, point.z);
        ++i;
    }
    // The level is scaled too: level 2, wave sum 0.5 and scale 2 give 5.
    for (math::Vector3D& point : m_positions) point.y *= m_heightScale;
}

float Waves::heightAt(const math::Vector3D& worldPoint) const {
    float height = m_waterLevel;
    for (const Wave* wave : m_waves) height += wave->heightAt(worldPoint.x, worldPoint.z, m_time);
    // Ripples that have ended but that update has not yet removed add nothing here.
    for (const Ripple* ripple : m_ripples)
        if (!ripple->hasEnded()) height += ripple->heightAt(worldPoint.x, worldPoint.z);
    return height * m_heightScale;
}

void Waves::restart() {
    m_time = 0.0f;
    // Waves take time as their phase, so resetting it restarts every wave train.
    m_ripples.deleteAll();
}

void Waves::preloadTextures() {
    for (video::RenderSettings* pass : m_renderPasses)
        if (pass->m_texture) pass->m_texture->createDeviceObjects();
}

void Waves::addWave(Wave* wave) {
    // A null wave is ignored; a non-null one becomes owned and is deleted with the water.
    if (wave) m_waves.put(wave);
}

void Waves::addRipple(Ripple* ripple) {
    if (ripple) m_ripples.put(ripple);
}

void Waves::render(video::Canvas& canvas) { canvas.renderWaves(*this); }

void Waves::setResolution(const Size2D& resolution) {
    m_resolution = resolution;
    const std::size_t count = static_cast<std::size_t>(resolution.w) * resolution.h;
    m_positions.assign(count, math::Vector3D(0.0f, 0.0f, 0.0f));
    m_texCoords.assign(count, math::Vector2D(0.0f, 0.0f));
    m_opacities.assign(count, 0.0f);
    m_cameraMatrices.m_valid = false;
}

void Waves::setScreenBounds(const math::Rectangle& bounds) {
    m_screenBounds = bounds;
    m_cameraMatrices.m_valid = false;
}

video::VertexBuffer* Waves::vertexBuffer(std::uint32_t count) {
    // A buffer of the same count is reused; any other count releases it and makes a new one.
    if (m_vertexBuffer && m_vertexBuffer->vertexCount() != count) {
        video::VertexBuffer::releaseBuffer(m_vertexBuffer);
        m_vertexBuffer = nullptr;
    }
    if (!m_vertexBuffer) m_vertexBuffer = video::VertexBuffer::createBuffer(count, video::FORMAT_COLORED_TEXTURED);
    return m_vertexBuffer;
}

void Waves::project(video::Camera& camera) {
    const std::uint32_t columns = m_resolution.w;
    const std::uint32_t rows = m_resolution.h;
    // The step sizes divide by columns - 1 and rows - 1, so at least two of each are needed.
    if (columns < 2 || rows < 2) return;
    if (!camera.matrices().m_valid) camera.updateMatrices();
    // Up-to-date matrices equal to those of the last lay-out mean the grid already fits this
    // camera.
    if (m_cameraMatrices.m_valid && camera.matrices() == m_cameraMatrices) return;
    m_cameraMatrices = camera.matrices();

    // The horizon: the water point straight ahead at the far clip distance.
    const math::Vector3D eye = camera.position();
    const float far = camera.clipFar();
    const float above = eye.y - m_waterLevel;
    math::Vector3D ahead = camera.forward();
    // Forward is flattened so the horizon point lies on the water plane whatever the camera's
    // pitch.
    ahead.y = 0.0f;
    ahead.normalize();
    // The horizontal reach is sqrt(far² + above²): far 300 and height above the water 400 give
    // 500.
    ahead *= std::sqrt(far * far + above * above);
    const float horizon = camera.project(math::Vector3D(eye.x, m_waterLevel, eye.z) + ahead).y;

    const math::Rectangle& bounds = m_screenBounds;
    float start = bounds.m_y;
    // Rows run from bounds.m_y towards the horizon, stopping at the bounds' far edge; from under
    // the water they run from that far edge back towards the horizon instead.
    float end = std::min(horizon, bounds.m_y + bounds.m_h);
    if (eye.y < m_waterLevel) {
        start = bounds.m_y + bounds.m_h;
        end = std::max(horizon, bounds.m_y);
    }
    // Example: width 800 and 5 columns give stepX 200, so columns sit at 0, 200, …, 800 past
    // bounds.m_x.
    const float stepX = bounds.m_w / static_cast<float>(columns - 1);
    const float stepY = (end - start) / static_cast<float>(rows - 1);

    // The far plane passes through eye + forward × far and faces back towards the eye.
    math::Vector3D farNormal = camera.forward();
    farNormal *= -1.0f;
    math::Vector3D farPoint = camera.forward();
    farPoint *= far;
    farPoint += eye;

    for (std::uint32_t i = 0; i < columns; ++i) {
        for (std::uint32_t j = 0; j < rows; ++j) {
            math::Vector3D near;
            math::Vector3D away;
            camera.screenToSegment(
                math::Vector2D(bounds.m_x + static_cast<float>(i) * stepX, start + static_cast<float>(j) * stepY), near,
                away);
            const math::Vector3D along = away - near;
            math::Vector3D point;
            bool onWater = false;
            if (along.y != 0.0f) {
                // t is the share of the near-to-away segment at which it reaches the water level:
                // near.y 10, along.y -20 and level 0 give t 0.5. Only 0 < t ≤ 1 meets the water
                // within the segment.
                const float t = (m_waterLevel - near.y) / along.y;
                if (t > 0.0f && t <= 1.0f) {
                    math::Vector3D reach = along;
                    reach *= t;
                    point = near + reach;
                    onWater = true;
                }
            }
            float opacity = 0.0f;
            if (onWater) {
                if (j + 1 == rows) {
                    opacity = 0.0f;
                } else if (m_fresnelTransparency) {
                    const float share = static_cast<float>(j) / static_cast<float>(rows - 1);
                    const float o = m_opacityNear + (m_opacityFar - m_opacityNear) * share;
                    math::Vector3D view = point - eye;
                    view.normalize();
                    // Seen from below (view.y > 0) the point keeps o; from above, (view.y + 1)
                    // scales it, so looking straight down gives 0 and a grazing view nearly o.
                    // Example: view.y -0.5 gives 0.5 × o.
                    opacity = view.y > 0.0f ? o : (view.y + 1.0f) * o;
                } else {
                    opacity = 1.0f;
                }
            } else {
                // Beyond the horizon: on the far plane.
                const float facing = farNormal.dot(along);
                point = away;
                // A segment parallel to the far plane cannot meet it and keeps its away point.
                if (facing != 0.0f) {
                    math::Vector3D reach = along;
                    reach *= farNormal.dot(farPoint - near) / facing;
                    point = near + reach;
                }
            }
            // Points are stored column by column: at(i, j) = i × rows + j, so with 4 rows point
            // (2, 1) is at 9.
            m_positions[at(i, j)] = point;
            m_opacities[at(i, j)] = opacity;
            // Texture coordinates come from world x and z, so the texture stays fixed to the world
            // as the grid moves with the camera.
            m_texCoords[at(i, j)] = math::Vector2D(point.x * m_textureScale.x, point.z * m_textureScale.y);
        }
    }
    // A zero step gives the new points their heights without moving the time on or ageing the
    // ripples.
    update(0.0f);
}

}  // namespace water
