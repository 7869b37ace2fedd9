/*
 * Runs a surf band's repeating cycle and its script form. read and write follow the decal's
 * pattern, plus an owned start spline, a travel vector and the cycle length. update moves
 * m_cycleTime on within (0, totalTime] and then the base settings' time. travelNow and colorNow
 * turn that time into the band's offset and opacity, and both give zero when hasCycle is false.
 */
#include "scene/WaterSurf.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/Interpolation.h"
#include "math/Spline2D.h"
#include "math/SplineFactory.h"
#include "misc/Log.h"

namespace water {

namespace {

const char16_t* const SURF_READER = u"water::Surf::read";

struct SurfKeys {
    Symbol renderPass{u"renderPass"};
    Symbol position{u"position"};
    Symbol rotation{u"rotation"};
    Symbol start{u"start"};
    Symbol travel{u"travel"};
    Symbol totalTime{u"totalTime"};
};

const SurfKeys& surfKeys() {
    static const SurfKeys k;
    return k;
}

// Must match the field's initial value in the header, because write leaves "totalTime" out when it
// equals this.
constexpr float DEFAULT_TOTAL_TIME = 1.0f;
// The band fades in over this share of the cycle, is out at its full travel by
// the end of the second, and fades out over the rest.
constexpr float FADE_IN = 0.1f;
// Serves both as the end of the outward travel and as the start of the fade-out. With a totalTime
// of 2, the fade-in ends at 0.2 s, and the travel is full and the fade-out begins at 1.4 s.
constexpr float TRAVEL_OUT = 0.7f;
// The band starts this far out along its travel.
constexpr float TRAVEL_START = 0.2f;

}  // namespace

Surf::~Surf() { delete m_start; }

void Surf::setStart(math::Spline2D* start) {
    // Passing in the line already held returns early; otherwise it would delete the very line it
    // goes on to keep.
    if (start == m_start) return;
    delete m_start;
    m_start = start;
}

void Surf::read(Database* database, const bang::Dictionary& dictionary) {
    bang::Dictionary renderPass;
    if (bang::lookup(dictionary, surfKeys().renderPass, bang::TYPE_DICT, renderPass, SURF_READER))
        video::RenderSettings::read(database, renderPass);
    bang::lookup(dictionary, surfKeys().position, bang::TYPE_ARRAY, m_position, SURF_READER);
    bang::lookup(dictionary, surfKeys().rotation, bang::TYPE_NUM, m_rotation, SURF_READER);
    bang::Dictionary start;
    if (bang::lookup(dictionary, surfKeys().start, bang::TYPE_DICT, start, SURF_READER)) {
        // When the spline cannot be built from the dictionary, the old line stays; a line that is
        // built replaces the old one, which is deleted.
        if (math::Spline2D* line = math::createSpline2D(start)) setStart(line);
    }
    bang::lookup(dictionary, surfKeys().travel, bang::TYPE_ARRAY, m_travel, SURF_READER);
    // The value is stored even when it is not positive, so the surf stops cycling. The log line
    // appears only when the key was actually read.
    if (bang::lookup(dictionary, surfKeys().totalTime, bang::TYPE_NUM, m_totalTime, SURF_READER) && !hasCycle())
        logReportf(u"%s: \"totalTime\" %f is not positive; the surf is not drawn", SURF_READER,
                   static_cast<double>(m_totalTime));
}

void Surf::write(bang::Dictionary& dictionary) const {
    bang::Dictionary renderPass;
    video::RenderSettings::write(renderPass);
    if (!renderPass.isEmpty()) dictionary.insert(surfKeys().renderPass, bang::Token(renderPass));
    if (m_position != math::Vector3D()) dictionary.insert(surfKeys().position, m_position.toArray());
    if (m_rotation != 0.0f) dictionary.insert(surfKeys().rotation, bang::Token(m_rotation));
    if (m_start) {
        bang::Dictionary start;
        m_start->write(start);
        if (!start.isEmpty()) dictionary.insert(surfKeys().start, bang::Token(start));
    }
    // Travel is two-dimensional, so it is compared component by component against zero.
    if (m_travel.x != 0.0f || m_travel.y != 0.0f) dictionary.insert(surfKeys().travel, m_travel.toArray());
    if (m_totalTime != DEFAULT_TOTAL_TIME) dictionary.insert(surfKeys().totalTime, bang::Token(m_totalTime));
}

void Surf::update(float step) {
    if (hasCycle()) {
        m_cycleTime += step;
        // Into (0, T]: the time past whole cycles.
        if (m_cycleTime > m_totalTime) {
            // Example with T = 1: a time of 0.9 plus a step of 0.3 gives 1.2, which wraps to 0.2.
            // A step longer than a cycle skips the whole cycles it covers.
            const float left = std::fmod(m_cycleTime, m_totalTime);
            // When fmod gives exactly 0 (for example a time of 2.0 with T = 1), the time becomes
            // T, so it stays inside (0, T] and the band ends the cycle faded out rather than
            // jumping to its start.
            m_cycleTime = left > 0.0f ? left : m_totalTime;
        }
    }
    advance(step);
}

math::Vector2D Surf::travelNow() const {
    if (!hasCycle()) return math::Vector2D(0.0f, 0.0f);
    const float out = TRAVEL_OUT * m_totalTime;
    if (m_cycleTime > out) return m_travel;
    math::Vector2D travel = m_travel;
    // The ease factor runs from 0.2 at time 0 up to 1 at `out`. Example with T = 1: out is 0.7; at
    // 0.35 the factor is 0.2 + 0.8 × 0.5 = 0.6, which is then eased.
    travel *= math::easeInOut(TRAVEL_START + (1.0f - TRAVEL_START) * m_cycleTime / out);
    return travel;
}

Color Surf::colorNow() const {
    // Zero alpha is what keeps a surf without a cycle from showing.
    if (!hasCycle()) return Color(1.0f, 1.0f, 1.0f, 0.0f);
    const float fadeIn = FADE_IN * m_totalTime;
    const float fadeOut = TRAVEL_OUT * m_totalTime;
    float alpha = 1.0f;
    // Example with T = 1: fadeIn is 0.1 and fadeOut is 0.7. At 0.05 the alpha is 0.5, at 0.85 it
    // is 1 − 0.15 / 0.3 = 0.5, and at T it is 0. Before the first update the time is 0, which also
    // gives an alpha of 0.
    if (m_cycleTime < fadeIn)
        alpha = m_cycleTime / fadeIn;
    else if (m_cycleTime > fadeOut)
        alpha = 1.0f - (m_cycleTime - fadeOut) / (m_totalTime - fadeOut);
    return Color(1.0f, 1.0f, 1.0f, alpha);
}

}  // namespace water
