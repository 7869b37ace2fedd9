/*
 * Drives one gust through a small state machine and draws it as a textured curve. read takes the
 * settings and builds a random curve. setTime maps absolute time, wrapped by the full cycle when
 * looping, onto WAITING, BLOWING or ENDED and the time within that state. update only advances
 * time and moves WAITING to BLOWING. Each change into BLOWING through setState draws a new random
 * curve. render copies the 2D control points into a flat 3D spline and draws it with a line style
 * whose alpha and texture offset follow the elapsed fraction of travel time.
 */
#include "sceneItems/Wind.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/LookupTruth.h"
#include "math/CatmullRomSpline3D.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"
#include "video/LineStyle.h"

namespace video {

namespace {

Texture* windTexture(Symbol name) {
    KorveldDatabase* database = db();
    // Gives null when there is no database or the name has no text, so render and preload skip the
    // texture.
    if (!database || !name.text() || !name.text()[0]) return nullptr;
    return database->textureManager()->texture(name);
}

}  // namespace

void Wind::read(const bang::Dictionary& dictionary) {
    static const Symbol textureKey(u"texture");
    static const Symbol lineWidthKey(u"lineWidth");
    static const Symbol numPointsKey(u"numPoints");
    static const Symbol lengthKey(u"length");
    static const Symbol heightKey(u"height");
    static const Symbol windLengthKey(u"windLength");
    static const Symbol startDelayKey(u"startDelay");
    static const Symbol travelTimeKey(u"travelTime");
    static const Symbol endDelayKey(u"endDelay");
    static const Symbol loopKey(u"loop");
    static const char16_t* const reader = u"video::Wind::read";
    bang::lookup(dictionary, textureKey, bang::TYPE_SYMBOL, m_texture, reader);
    bang::lookup(dictionary, lineWidthKey, bang::TYPE_NUM, m_lineWidth, reader);
    float points = 0.0f;
    if (bang::lookup(dictionary, numPointsKey, bang::TYPE_NUM, points, reader)) {
        // The negated test also clamps NaN to MAX_POINTS. Below, values under 4 become 4 and
        // fractions are truncated.
        if (!(points <= static_cast<float>(MAX_POINTS))) {
            logReportf(u"%s: %g points are too many; %u used", reader, static_cast<double>(points), MAX_POINTS);
            points = static_cast<float>(MAX_POINTS);
        }
        m_numPoints = points < 4.0f ? 4u : static_cast<std::uint32_t>(points);
    }
    bang::lookup(dictionary, lengthKey, bang::TYPE_NUM, m_length, reader);
    bang::lookup(dictionary, heightKey, bang::TYPE_NUM, m_height, reader);
    bang::lookup(dictionary, windLengthKey, bang::TYPE_NUM, m_windLength, reader);
    bang::lookup(dictionary, startDelayKey, bang::TYPE_NUM, m_startDelay, reader);
    bang::lookup(dictionary, travelTimeKey, bang::TYPE_NUM, m_travelTime, reader);
    bang::lookup(dictionary, endDelayKey, bang::TYPE_NUM, m_endDelay, reader);
    bang::lookupTruth(dictionary, loopKey, m_loop);
    if (m_numPoints < 4) m_numPoints = 4;
    rebuildCurve();
}

void Wind::setState(std::int32_t state) {
    // Setting the same state does nothing, so the time and curve are kept. Any change restarts the
    // state's time at 0.
    if (state == m_state) return;
    m_state = state;
    m_time = 0.0f;
    if (state == BLOWING) rebuildCurve();
}

void Wind::rebuildCurve() {
    m_curve.m_point.clear();
    if (m_numPoints >= 4) {
        // Points are spaced evenly over m_length, centred on 0, with y random within plus or minus
        // half the height. Length 30 with 4 points gives x at -15, -5, 5 and 15.
        const float step = m_length / static_cast<float>(m_numPoints - 1);
        float x = -m_length / 2.0f;
        for (std::uint32_t i = 0; i < m_numPoints; ++i, x += step)
            m_curve.m_point.put(math::Vector2D(x, math::randomFloat(-0.5f, 0.5f) * m_height));
    }
    m_curve.rebuild();
}

void Wind::setTime(float time) {
    // Looping wraps time into one cycle. With start delay 1, travel 3 and end delay 2, the cycle
    // is 6, so time 8 becomes 2: blowing, at 1 second in.
    if (m_loop) time = std::fmod(time, m_startDelay + m_travelTime + m_endDelay);
    if (time < m_startDelay) {
        setState(WAITING);
        // m_time is set after setState because setState resets it to 0 on a change.
        m_time = time;
    } else if (time < m_startDelay + m_travelTime) {
        setState(BLOWING);
        m_time = time - m_startDelay;
    } else {
        // A time that is not a number (a loop of no length) ends up here too.
        setState(ENDED);
        m_time = time - (m_startDelay + m_travelTime);
    }
}

void Wind::update(float step) {
    m_time += step;
    // Only the WAITING to BLOWING change is made here, and setState zeroes m_time, so the
    // overshoot past the delay is dropped. Only setTime moves a gust to ENDED.
    if (m_state == WAITING && m_time >= m_startDelay) setState(BLOWING);
}

void Wind::render(Canvas& canvas) {
    if (m_state != BLOWING) return;
    const float total = m_curve.length();
    // A zero wind length, curve length or travel time would divide by zero below.
    if (m_windLength == 0.0f || total == 0.0f || m_travelTime == 0.0f) return;
    const float f = m_time / m_travelTime;

    LineStyle style;
    if (Texture* texture = windTexture(m_texture)) {
        style.m_texture = texture;
        const float width = static_cast<float>(texture->simpleTexture()->size());
        // One texture width is stretched over windLength. The offset slides from 0 at f 0 to
        // -(total / windLength - 1) at f 1: a curve of 300 with windLength 100 slides from 0 to
        // -2.
        style.m_tScale = width / m_windLength;
        style.m_tOffset = -f * (total / m_windLength - 1.0f);
    }
    // Alpha is sin(pi f): 0 at the start and end, and 1 halfway.
    style.m_color = Color(1.0f, 1.0f, 1.0f, static_cast<float>(std::sin(3.141592653589793 * f)));
    style.m_cull = false;
    style.m_depthTest = false;
    style.m_depthWrite = false;
    style.m_steps = 8;
    style.m_lineWidthStart = m_lineWidth;
    style.m_lineWidthEnd = m_lineWidth;
    style.m_alignment = LineStyle::ALIGN_XY;
    style.setTime(m_time);

    // The canvas draws 3D curves: the same control points in the plane z = 0.
    math::CatmullRomSpline3D flat;
    for (unsigned i = 0; i < m_curve.numPoints(); ++i) {
        const math::Vector2D p = m_curve.controlPoint(i);
        flat.m_point.put(math::Vector3D(p.x, p.y, 0.0f));
    }
    flat.rebuild();
    canvas.drawCurve(flat, style);
}

void Wind::preload() {
    if (Texture* texture = windTexture(m_texture)) texture->createDeviceObjects();
}

}  // namespace video
