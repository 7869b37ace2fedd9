/*
 * Turns the dictionaries of a lane's "distortions" array into distortion objects, and applies each
 * kind to the lane's points. Every kind computes the same time-driven sine wave and fades it by
 * the envelope along the lane. waveX and waveY add the wave to one coordinate. twist and sway turn
 * points about lines parallel to z.
 */
#include "CocoBowl/source/Distortion.h"

#include <cmath>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/Lane.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Quaternion.h"
#include "misc/Log.h"

namespace cocoBowl {

namespace {

const char16_t* const DISTORTION_READER = u"cocoBowl::Distortion::read";

// The turn by the degrees about (0, 0, -1).
math::Vector3D turnAboutLane(const math::Vector3D& v, float degrees) {
    math::Quaternion turn;
    turn.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f), degrees);
    return turn.rotate(v);
}

// With no current engine, time stays at 0, and each wave is still.
float engineTime() {
    const CocoBowl* engine = currentEngine();
    return engine ? engine->time() : 0.0f;
}

}  // namespace

void DistortionWave::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, Symbol(u"magnitude"), bang::TYPE_NUM, m_magnitude, DISTORTION_READER);
    bang::lookup(dictionary, Symbol(u"frequency"), bang::TYPE_NUM, m_frequency, DISTORTION_READER);
    bang::lookup(dictionary, Symbol(u"offset"), bang::TYPE_NUM, m_offset, DISTORTION_READER);
    bang::lookup(dictionary, Symbol(u"speed"), bang::TYPE_NUM, m_speed, DISTORTION_READER);
}

float DistortionWave::wave(float z) const { return waveAt(z, engineTime()); }

// Example: with magnitude 2, frequency 0.1, offset 0 and speed 0, z = -15.708 gives sin(-1.5708) =
// -1, so the wave is -2.
float DistortionWave::waveAt(float z, float time) const {
    return m_magnitude * std::sin(z * m_frequency + m_offset + time * m_speed);
}

float DistortionWave::envelope(const Lane& lane, float z) {
    const float length = lane.length();
    // u is the share of the lane down from its start. A lane of length 0 gives u = 0, and so an
    // envelope of 0.
    const float u = length != 0.0f ? -z / length : 0.0f;
    float e = 1.0f;
    // Example, length 800: z = -100 gives u = 0.125, so e = 0.5. z = -780 gives u = 0.975, so e =
    // 0.1.
    if (u < 0.25f)
        e = 4.0f * u;
    else if (u > 0.75f)
        e = 4.0f * (1.0f - u);
    // Past either end, 4u or 4(1 - u) is negative, and the clamp holds the envelope at 0.
    return e > 0.0f ? e : 0.0f;
}

Symbol DistortionWaveX::typeName() const {
    static const Symbol name(u"waveX");
    return name;
}

void DistortionWaveX::apply(const Lane& lane, container::Vector<math::Vector3D>& points) const {
    for (unsigned i = 0; i < points.size(); ++i) {
        math::Vector3D& p = *points.getRef(i);
        p.x += envelope(lane, p.z) * wave(p.z);
    }
}

Symbol DistortionWaveY::typeName() const {
    static const Symbol name(u"waveY");
    return name;
}

void DistortionWaveY::apply(const Lane& lane, container::Vector<math::Vector3D>& points) const {
    for (unsigned i = 0; i < points.size(); ++i) {
        math::Vector3D& p = *points.getRef(i);
        p.y += envelope(lane, p.z) * wave(p.z);
    }
}

Symbol DistortionTwist::typeName() const {
    static const Symbol name(u"twist");
    return name;
}

void DistortionTwist::apply(const Lane& lane, container::Vector<math::Vector3D>& points) const {
    // Stepping by two keeps each edge pair together; the loop bound leaves an odd last point
    // untouched.
    for (unsigned i = 0; i + 1 < points.size(); i += 2) {
        math::Vector3D& a = *points.getRef(i);
        math::Vector3D& b = *points.getRef(i + 1);
        const math::Vector3D m = math::scaled(a + b, 0.5f);
        const float degrees = wave(m.z) * envelope(lane, m.z);
        // Moving each point relative to the midpoint, turning it and moving it back keeps the
        // pair's centre where it was.
        a = turnAboutLane(a - m, degrees) + m;
        b = turnAboutLane(b - m, degrees) + m;
    }
}

Symbol DistortionSway::typeName() const {
    static const Symbol name(u"sway");
    return name;
}

void DistortionSway::apply(const Lane& lane, container::Vector<math::Vector3D>& points) const {
    // The swing is computed once per apply, so every point shares one angle at this moment; only
    // the envelope varies along z.
    const float swing = wave(0.0f);
    for (unsigned i = 0; i < points.size(); ++i) {
        math::Vector3D& p = *points.getRef(i);
        // The pivot lies on the lane's centreline at the point's own z, so each cross-section
        // turns about its centre.
        const math::Vector3D pivot(0.0f, 0.0f, p.z);
        p = turnAboutLane(p - pivot, swing * envelope(lane, p.z)) + pivot;
    }
}

std::unique_ptr<Distortion> createDistortion(const bang::Dictionary& dictionary) {
    Symbol type;
    // A missing or non-symbol "type" leaves the type empty, and no kind matches it.
    bang::lookup(dictionary, Symbol(u"type"), bang::TYPE_SYMBOL, type, u"cocoBowl::createDistortion");
    std::unique_ptr<Distortion> made;
    if (type == Symbol(u"waveX"))
        made = std::make_unique<DistortionWaveX>();
    else if (type == Symbol(u"waveY"))
        made = std::make_unique<DistortionWaveY>();
    else if (type == Symbol(u"twist"))
        made = std::make_unique<DistortionTwist>();
    else if (type == Symbol(u"sway"))
        made = std::make_unique<DistortionSway>();
    if (!made) {
        logReportf(u"cocoBowl::createDistortion: the distortion type '%s' is none of waveX, waveY, twist and sway; "
                   u"it is left out",
                   type.toNonNullString().text());
        return nullptr;
    }
    // Reading happens only for a matched kind, so each kind reads its own keys.
    made->read(dictionary);
    return made;
}

void readDistortions(DistortionList& list, const bang::Dictionary& dictionary) {
    bang::Array elements;
    if (!bang::lookup(dictionary, Symbol(u"distortions"), bang::TYPE_ARRAY, elements, u"cocoBowl::readDistortions"))
        return;
    // Clearing happens only once the array is found, so a dictionary without the key keeps the
    // current list.
    list.clear();
    for (unsigned i = 0; i < elements.size(); ++i) {
        if (elements.get(i).type() != bang::TYPE_DICT) {
            // The logged index is the element's place in the array, so skipped elements can be
            // found in the script.
            logReportf(u"cocoBowl::readDistortions: distortion %u is no dictionary; it is left out", i);
            continue;
        }
        if (std::unique_ptr<Distortion> made = createDistortion(elements.get(i).dictionary()))
            list.push_back(std::move(made));
    }
}

}  // namespace cocoBowl
