#include "item/AttachLine.h"

#include <algorithm>
#include <cmath>

#include "island/Area.h"
#include "math/Segment.h"

namespace item {

namespace {

// The part of the segment from start to end (of the length) at or above the
// water plane y = waterLevel: false when the whole segment lies under it.
bool findAboveWaterSegment(const math::Vector3D& start, const math::Vector3D& end, float length, float waterLevel,
                           math::Segment& part, float& partLength) {
    const bool startAbove = start.y >= waterLevel;
    const bool endAbove = end.y >= waterLevel;
    if (!startAbove && !endAbove) return false;
    if ((startAbove && endAbove) || length < 0.0001f) {
        if (!startAbove || !endAbove) return false;
        part = math::Segment(start, end);
        partLength = length;
        return true;
    }
    // The distance k along the segment at which it crosses the water.
    math::Vector3D direction = end - start;
    direction *= 1.0f / length;
    const float k = (waterLevel - start.y) / direction.y;
    math::Vector3D crossing = direction;
    crossing *= k;
    crossing += start;
    if (startAbove) {
        part = math::Segment(start, crossing);
        partLength = k;
    } else {
        part = math::Segment(crossing, end);
        partLength = length - k;
    }
    return true;
}

// The fraction along the segment from start of the point on it.
float fractionAlong(const math::Vector3D& start, float length, const math::Vector3D& point) {
    if (!(length > 0.0f)) return 0.0f;
    return std::clamp((point - start).length() / length, 0.0f, 1.0f);
}

}  // namespace

unsigned AttachLine::segmentCount() const {
    return m_worldPoints.size() < 2 ? 0u : static_cast<unsigned>(m_worldPoints.size() - 1);
}

LinePosition AttachLine::pointPosition(unsigned index) const {
    const unsigned segments = segmentCount();
    if (segments > 0 && index >= segments) return LinePosition{static_cast<std::int32_t>(segments - 1), 1.0f};
    return LinePosition{static_cast<std::int32_t>(index), 0.0f};
}

math::Vector3D AttachLine::pointAt(const LinePosition& position) const {
    if (m_worldPoints.empty()) return math::Vector3D();
    const unsigned segments = segmentCount();
    if (segments == 0) return m_worldPoints.front();
    const unsigned segment =
        position.segment < 0 ? 0u : std::min(static_cast<unsigned>(position.segment), segments - 1);
    const float t = std::clamp(position.fraction, 0.0f, 1.0f);
    const math::Vector3D& start = m_worldPoints[segment];
    math::Vector3D along = m_worldPoints[segment + 1] - start;
    along *= t;
    return start + along;
}

bool AttachLine::areaConnection(island::Area& area, float waterLevel, LinePosition& position,
                                island::AreaCell*& cell, math::Vector3D& point) const {
    bool found = false;
    float nearest = 0.0f;
    for (unsigned i = 0; i < m_worldPoints.size(); ++i) {
        const math::Vector3D& p = m_worldPoints[i];
        if (p.y < waterLevel) {
            position = pointPosition(i);
            cell = area.cellAt(p);
            point = p;
            return true;
        }
        island::AreaCell* free = area.nearestFreeCell(p);
        if (!free) continue;
        const float distance = (free->position - p).lengthSquared();
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            position = pointPosition(i);
            cell = free;
            point = free->position;
        }
    }
    return found;
}

bool AttachLine::closestPositionsAboveWater(const AttachLine& other, float waterLevel, LinePosition& mine,
                                            LinePosition& theirs) const {
    struct Part {
        unsigned segment;
        math::Segment above;
        float aboveLength;
        float length;
    };
    auto partsAbove = [waterLevel](const std::vector<math::Vector3D>& points) {
        std::vector<Part> parts;
        for (unsigned i = 0; i + 1 < points.size(); ++i) {
            Part part{i, {}, 0.0f, (points[i + 1] - points[i]).length()};
            if (findAboveWaterSegment(points[i], points[i + 1], part.length, waterLevel, part.above,
                                      part.aboveLength))
                parts.push_back(part);
        }
        return parts;
    };
    const std::vector<Part> mineAbove = partsAbove(m_worldPoints);
    const std::vector<Part> theirsAbove = partsAbove(other.m_worldPoints);
    bool found = false;
    float nearest = 0.0f;
    for (const Part& a : mineAbove) {
        for (const Part& b : theirsAbove) {
            math::Segment closest;
            float s = 0.0f, t = 0.0f;
            a.above.closestPoints(a.aboveLength, b.above, b.aboveLength, closest, s, t);
            const float distance = (closest.end - closest.start).lengthSquared();
            if (found && !(distance < nearest)) continue;
            found = true;
            nearest = distance;
            mine = LinePosition{static_cast<std::int32_t>(a.segment),
                                fractionAlong(m_worldPoints[a.segment], a.length, closest.start)};
            theirs = LinePosition{static_cast<std::int32_t>(b.segment),
                                  fractionAlong(other.m_worldPoints[b.segment], b.length, closest.end)};
        }
    }
    return found;
}

}  // namespace item
