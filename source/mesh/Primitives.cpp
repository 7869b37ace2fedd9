/*
 * Builds mesh definitions for unit shapes in code. Each maker checks its counts, allocates a named
 * definition with 3D positions and texture coordinates, writes the vertices, and then adds parts
 * whose index lists are strips or fans into those vertices. The sphere family shares one ring
 * layout from setSphereVertices, with fans at the poles and strips between rings. The box and
 * wedge makers give every face vertices of its own, carrying the face normal. A refused count logs
 * one line and returns null; the caller owns any definition returned.
 */
#include "mesh/Primitives.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "math/Numeric.h"
#include "math/Vector2D.h"
#include "mesh/IndexList.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "misc/Log.h"

namespace mesh {

namespace {

using math::Vector2D;
using math::Vector3D;

// The most vertices 16-bit indices reach.
constexpr std::uint64_t MAX_PRIMITIVE_VERTICES = 65536;

float sinDegrees(double degrees) { return static_cast<float>(std::sin(degrees * math::DEGREES_TO_RADIANS)); }
float cosDegrees(double degrees) { return static_cast<float>(std::cos(degrees * math::DEGREES_TO_RADIANS)); }

// False, with one log line, when a count is below its least value or the
// vertices would be too many.
bool primitiveCountsFit(const char16_t* function, std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> counts,
                        std::uint64_t vertices) {
    // Counts are checked in order and the first one that is too small is reported; the vertex
    // total is checked only after every count passes.
    for (const auto& [count, least] : counts)
        if (count < least) {
            logReportf(u"mesh::%s: a count of %u is refused (at least %u); no mesh made", function, count, least);
            return false;
        }
    // 65536 vertices are numbered 0 to 65535, the largest value a 16-bit index holds.
    if (vertices > MAX_PRIMITIVE_VERTICES) {
        logReportf(u"mesh::%s: %llu vertices are refused (at most 65536); no mesh made", function,
                   static_cast<unsigned long long>(vertices));
        return false;
    }
    return true;
}

MeshDefinition* newPrimitive(const char16_t* name, std::int32_t kind, std::uint64_t vertices) {
    // Every primitive made here is 3D and has texture coordinates; the kind decides normals and
    // colours, and colours start opaque white from allocate.
    auto* definition = new MeshDefinition(Symbol(name), kind, false, true);
    definition->allocate(static_cast<std::uint32_t>(vertices));
    return definition;
}

// Vertex i's position, normal (when the kind has normals) and texture coordinate.
void setVertex(MeshDefinition& definition, std::uint32_t i, const Vector3D& position, const Vector3D& normal,
               const Vector2D& uv) {
    definition.position(i) = position;
    // Kinds without normals have no normal array, so the normal is dropped.
    if (definition.hasNormals()) definition.normal(i) = normal;
    definition.texCoord(i) = uv;
}

IndexList* indexList(std::int32_t kind, const std::vector<std::uint32_t>& indices) {
    auto* list = new IndexList(kind);
    list->allocate(static_cast<std::uint32_t>(indices.size()));
    // Indices are cut to 16 bits; the vertex limit checked by the makers keeps them in range.
    for (std::uint32_t at = 0; at < indices.size(); ++at) list->set(at, static_cast<std::uint16_t>(indices[at]));
    return list;
}

Part* partWith(std::int32_t id, std::initializer_list<IndexList*> lists,
               video::RenderState::ShadeModel shade = video::RenderState::SHADE_SMOOTH) {
    // The part is owned by the caller until it is added to a definition.
    auto* part = new Part(id);
    part->setShadeModel(shade);
    for (IndexList* list : lists) part->addIndexList(list);
    return part;
}

// The point (sin t sin p, cos t, sin t cos p): (0, 1, 0) turned by t about x,
// then by p about y.
Vector3D onUnitSphere(double theta, double phi) {
    // Example: theta 90 with phi 0 gives (0, 0, 1), and phi 90 then gives (1, 0, 0); theta 0 gives
    // the north pole (0, 1, 0).
    const float s = sinDegrees(theta);
    return Vector3D(s * sinDegrees(phi), cosDegrees(theta), s * cosDegrees(phi));
}

// The rings of a sphere or half sphere between its poles: vertex 0 the north
// pole, ring i (i from 0 to stacks - 2) at theta = (i + 1) * 180 / stacks with
// its vertex j at phi = start + j * step, the south pole last. Normals equal
// positions.
void setSphereVertices(MeshDefinition& definition, std::uint32_t slices, std::uint32_t stacks, double start,
                       double step) {
    const std::uint32_t count = definition.vertexCount();
    setVertex(definition, 0, Vector3D(0, 1, 0), Vector3D(0, 1, 0), Vector2D(0.5f, 0.0f));
    for (std::uint32_t i = 0; i + 1 < stacks; ++i) {
        // Each ring has slices + 1 vertices; for a full sphere the last one repeats the first's
        // position with u = 1. Example with slices 4 and stacks 3: ring 0 is vertices 1–5 at theta
        // 60, ring 1 is vertices 6–10 at theta 120, and the south pole is 11.
        const double theta = static_cast<double>(i + 1) * 180.0 / stacks;
        for (std::uint32_t j = 0; j <= slices; ++j) {
            const Vector3D p = onUnitSphere(theta, start + j * step);
            setVertex(definition, 1 + i * (slices + 1) + j, p, p,
                      Vector2D(static_cast<float>(j) / static_cast<float>(slices),
                               static_cast<float>(i + 1) / static_cast<float>(stacks)));
        }
    }
    // count - 1 follows the last ring only when the vertex count is (stacks - 1) * (slices + 1) +
    // 2, as the sphere makers allocate.
    setVertex(definition, count - 1, Vector3D(0, -1, 0), Vector3D(0, -1, 0), Vector2D(0.5f, 1.0f));
}

// 0, 1, ... slices + 1.
std::vector<std::uint32_t> northFan(std::uint32_t slices) {
    std::vector<std::uint32_t> fan;
    // The north pole followed by every vertex of the first ring, slices + 2 indices in all; it
    // also suits circles and top caps, whose ring follows vertex 0.
    for (std::uint32_t k = 0; k <= slices + 1; ++k) fan.push_back(k);
    return fan;
}

// One strip per band between neighbouring rings.
void addBandStrips(Part& part, std::uint32_t slices, std::uint32_t stacks) {
    // stacks - 1 rings give stacks - 2 bands; with stacks 2 there is no band.
    for (std::uint32_t b = 0; b + 2 < stacks; ++b) {
        std::vector<std::uint32_t> strip;
        for (std::uint32_t j = 0; j <= slices; ++j) {
            // t is vertex j of ring b, and t + slices + 1 is the same column in ring b + 1; with
            // slices 4, band 0 runs 1, 6, 2, 7, and so on to 5, 10.
            const std::uint32_t t = (slices + 1) * b + j + 1;
            strip.push_back(t);
            strip.push_back(t + slices + 1);
        }
        part.addIndexList(indexList(IndexList::STRIP, strip));
    }
}

// The south pole N - 1, then N - n - 1, N - 2, N - 3, ... N - n, and N - n - 1
// again.
std::vector<std::uint32_t> southFan(std::uint32_t count, std::uint32_t slices) {
    // Example with slices 4 and 12 vertices: 11, 7, 10, 9, 8, 7. The ring's first vertex, 6, is
    // left out because the last, 10, has the same position, and 7 repeats to close the fan, which
    // runs back round the ring.
    std::vector<std::uint32_t> fan{count - 1, count - slices - 1};
    for (std::uint32_t k = 2; k <= slices; ++k) fan.push_back(count - k);
    fan.push_back(count - slices - 1);
    return fan;
}

// ---- the box family --------------------------------------------------------------------------------

enum BoxFace { FRONT, RIGHT, BACK, LEFT, TOP, BOTTOM };

// The four corners of the face (signs of the half extents) and its normal.
struct BoxFaceCorners {
    // Multiplied component by component by the half extents; corners 0 to 3 are in strip order.
    float corners[4][3];
    float normal[3];
};

const BoxFaceCorners& boxFace(BoxFace face) {
    static const BoxFaceCorners FACES[6] = {
        {{{-1, 1, 1}, {-1, -1, 1}, {1, 1, 1}, {1, -1, 1}}, {0, 0, 1}},
        {{{1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {1, -1, -1}}, {1, 0, 0}},
        {{{1, 1, -1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}}, {0, 0, -1}},
        {{{-1, 1, -1}, {-1, -1, -1}, {-1, 1, 1}, {-1, -1, 1}}, {-1, 0, 0}},
        {{{-1, 1, -1}, {-1, 1, 1}, {1, 1, -1}, {1, 1, 1}}, {0, 1, 0}},
        {{{-1, -1, 1}, {-1, -1, -1}, {1, -1, 1}, {1, -1, -1}}, {0, -1, 0}},
    };
    return FACES[face];
}

MeshDefinition* makeBoxFaces(const char16_t* name, std::int32_t kind, const Vector3D& e,
                             std::initializer_list<BoxFace> faces, bool separateParts) {
    // For corner k, corners 0 and 1 are at u = 0 and corners 2 and 3 at u = 1, with the odd
    // corners at v = 1.
    static const Vector2D UVS[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // Four vertices per face, so each face carries its own flat normal; a full box has 24.
    MeshDefinition* definition = newPrimitive(name, kind, 4 * faces.size());
    // With separateParts, each face becomes a part whose id is its place in the list; otherwise
    // one part with id 0 holds one strip per face.
    Part* single = separateParts ? nullptr : partWith(0, {}, video::RenderState::SHADE_FLAT);
    std::uint32_t place = 0;
    for (BoxFace face : faces) {
        const BoxFaceCorners& corners = boxFace(face);
        const Vector3D normal(corners.normal[0], corners.normal[1], corners.normal[2]);
        for (std::uint32_t k = 0; k < 4; ++k) {
            const float* sign = corners.corners[k];
            setVertex(*definition, 4 * place + k, Vector3D(sign[0] * e.x, sign[1] * e.y, sign[2] * e.z), normal,
                      UVS[k]);
        }
        // Four indices in strip order make the face's two triangles.
        IndexList* strip = indexList(IndexList::STRIP, {4 * place, 4 * place + 1, 4 * place + 2, 4 * place + 3});
        if (single)
            single->addIndexList(strip);
        else
            definition->addPart(partWith(static_cast<std::int32_t>(place), {strip}, video::RenderState::SHADE_FLAT));
        ++place;
    }
    // The single part is added after the loop, once it holds every strip.
    if (single) definition->addPart(single);
    return definition;
}

MeshDefinition* makeWedgeFaces(const char16_t* name, std::int32_t kind, const Vector3D& e, bool bottom) {
    // 18 vertices with the bottom face and 14 without; only the first vertexCount entries of the
    // table below are written.
    MeshDefinition* definition = newPrimitive(name, kind, bottom ? 18 : 14);
    // Perpendicular, in the xy plane, to the slope from (-e.x, -e.y) up to (e.x, e.y); with e =
    // (1, 1, 1) it is about (-0.707, 0.707, 0).
    Vector3D slope(-e.y, e.x, 0.0f);
    slope.normalize();
    struct WedgeVertex {
        Vector3D position;
        Vector3D normal;
        Vector2D uv;
    };
    const Vector3D front(0, 0, 1), back(0, 0, -1), right(1, 0, 0), down(0, -1, 0);
    const WedgeVertex vertices[18] = {
        {{-e.x, -e.y, e.z}, front, {0, 1}},  {{e.x, -e.y, e.z}, front, {1, 1}},   {{e.x, e.y, e.z}, front, {1, 0}},
        {{e.x, e.y, -e.z}, back, {1, 0}},    {{e.x, -e.y, -e.z}, back, {1, 1}},   {{-e.x, -e.y, -e.z}, back, {0, 1}},
        {{e.x, e.y, e.z}, right, {0, 0}},    {{e.x, -e.y, e.z}, right, {0, 1}},   {{e.x, e.y, -e.z}, right, {1, 0}},
        {{e.x, -e.y, -e.z}, right, {1, 1}},  {{e.x, e.y, -e.z}, slope, {0, 0}},   {{-e.x, -e.y, -e.z}, slope, {0, 1}},
        {{e.x, e.y, e.z}, slope, {1, 0}},    {{-e.x, -e.y, e.z}, slope, {1, 1}},  {{-e.x, -e.y, e.z}, down, {0, 0}},
        {{-e.x, -e.y, -e.z}, down, {0, 1}},  {{e.x, -e.y, e.z}, down, {1, 0}},    {{e.x, -e.y, -e.z}, down, {1, 1}},
    };
    for (std::uint32_t i = 0; i < definition->vertexCount(); ++i)
        setVertex(*definition, i, vertices[i].position, vertices[i].normal, vertices[i].uv);
    // The two end triangles are three-index strips, each one triangle; the right face and the
    // slope are four-index strips.
    Part* part = partWith(0,
                          {indexList(IndexList::STRIP, {0, 1, 2}), indexList(IndexList::STRIP, {3, 4, 5}),
                           indexList(IndexList::STRIP, {6, 7, 8, 9}), indexList(IndexList::STRIP, {10, 11, 12, 13})},
                          video::RenderState::SHADE_FLAT);
    // Vertices 14–17 exist only when bottom is set, so this list is added only then.
    if (bottom) part->addIndexList(indexList(IndexList::STRIP, {14, 15, 16, 17}));
    definition->addPart(part);
    return definition;
}

}  // namespace

MeshDefinition* makeCylinder(std::int32_t kind, std::uint32_t segments, std::uint32_t rings, float uStart,
                             float uStep, float vStart, float vEnd, bool caps) {
    const std::uint32_t n = segments;
    const std::uint32_t r = rings;
    // The side has r + 1 rows of n + 1 vertices, the last column repeating the first at 360
    // degrees; the caps add a centre and n + 1 rim vertices each, 2n + 4 in all. Example with n 4
    // and r 1: side 10, total 18.
    const std::uint64_t side = (std::uint64_t(n) + 1) * (std::uint64_t(r) + 1);
    const std::uint64_t total = side + (caps ? 2 * std::uint64_t(n) + 4 : 0);
    if (!primitiveCountsFit(u"makeCylinder", {{n, 1}, {r, 1}}, total)) return nullptr;
    MeshDefinition* definition = newPrimitive(u"cylinder", kind, total);

    const double step = 360.0 / n;
    const float vSpan = vEnd - vStart;
    std::vector<std::uint32_t> strip;
    for (std::uint32_t k = 0; k < r; ++k) {
        // Row k is at y = 1 - k / r, from 1 down to 0; max keeps the bottom row from going below 0
        // through rounding.
        const float top = 1.0f - static_cast<float>(k) / static_cast<float>(r);
        const float bottom = std::max(0.0f, 1.0f - static_cast<float>(k + 1) / static_cast<float>(r));
        // v runs from vStart at the top row to vEnd at the bottom row.
        const float vTop = vStart + static_cast<float>(k) * vSpan / static_cast<float>(r);
        const float vBottom = vStart + static_cast<float>(k + 1) * vSpan / static_cast<float>(r);
        for (std::uint32_t i = 0; i <= n; ++i) {
            const float c = cosDegrees(i * step);
            const float s = sinDegrees(i * step);
            const Vector3D normal(c, 0.0f, s);
            const float u = uStart + static_cast<float>(i) * uStep;
            // Every row except the first and last is written twice with the same values, once as a
            // lower row and once as an upper row.
            const std::uint32_t upper = (n + 1) * k + i;
            const std::uint32_t lower = (n + 1) * (k + 1) + i;
            setVertex(*definition, upper, Vector3D(c, top, s), normal, Vector2D(u, vTop));
            setVertex(*definition, lower, Vector3D(c, bottom, s), normal, Vector2D(u, vBottom));
            // All rings go into one strip, lower vertex then upper vertex in each column.
            strip.push_back(lower);
            strip.push_back(upper);
        }
    }
    definition->addPart(partWith(0, {indexList(IndexList::STRIP, strip)}));

    if (caps) {
        // The cap vertices follow the side ones: the bottom centre at c, the bottom rim from c + 1
        // to c + n + 1, the top centre at c + n + 2, and the top rim from c + n + 3 to c + 2n + 3.
        const auto c = static_cast<std::uint32_t>(side);
        const Vector3D down(0, -1, 0), up(0, 1, 0);
        setVertex(*definition, c, Vector3D(0, 0, 0), down, Vector2D(0.5f, 0.5f));
        setVertex(*definition, c + n + 2, Vector3D(0, 1, 0), up, Vector2D(0.5f, 0.5f));
        std::vector<std::uint32_t> bottomFan{c}, topFan{c + n + 2};
        for (std::uint32_t i = 0; i <= n; ++i) {
            const float x = cosDegrees(i * step);
            const float z = sinDegrees(i * step);
            setVertex(*definition, c + 1 + i, Vector3D(x, 0, z), down, Vector2D((x + 1) / 2, (z + 1) / 2));
            // The top rim is mirrored in z, so its fan turns the opposite way from the bottom's.
            setVertex(*definition, c + n + 3 + i, Vector3D(x, 1, -z), up, Vector2D((x + 1) / 2, (-z + 1) / 2));
            bottomFan.push_back(c + 1 + i);
            topFan.push_back(c + n + 3 + i);
        }
        // The caps form a second part, with id 1, apart from the side.
        definition->addPart(partWith(1, {indexList(IndexList::FAN, bottomFan), indexList(IndexList::FAN, topFan)}));
    }
    return definition;
}

MeshDefinition* makeSphere(std::int32_t kind, std::uint32_t slices, std::uint32_t stacks) {
    // stacks - 1 rings of slices + 1 vertices plus two poles; slices 12 and stacks 6 give 5 * 13 +
    // 2 = 67.
    const std::uint64_t total = (std::uint64_t(stacks) - 1) * (std::uint64_t(slices) + 1) + 2;
    // A stacks value below 2 is refused by the count check.
    if (!primitiveCountsFit(u"makeSphere", {{slices, 1}, {stacks, 2}}, stacks < 2 ? 0 : total)) return nullptr;
    MeshDefinition* definition = newPrimitive(u"sphere", kind, total);
    // A step of 360 / slices makes a full turn.
    setSphereVertices(*definition, slices, stacks, 0.0, 360.0 / slices);
    auto* part = new Part(0);
    part->addIndexList(indexList(IndexList::FAN, northFan(slices)));
    addBandStrips(*part, slices, stacks);
    part->addIndexList(indexList(IndexList::FAN, southFan(definition->vertexCount(), slices)));
    definition->addPart(part);
    return definition;
}

MeshDefinition* makeHemisphere(std::int32_t kind, std::uint32_t slices, std::uint32_t stacks, float startAngle,
                               bool topFan, bool bottomFan) {
    const std::uint64_t total = (std::uint64_t(stacks) - 1) * (std::uint64_t(slices) + 1) + 2;
    if (!primitiveCountsFit(u"makeHemisphere", {{slices, 1}, {stacks, 2}}, stacks < 2 ? 0 : total)) return nullptr;
    MeshDefinition* definition = newPrimitive(u"hemisphere", kind, total);
    // A step of 180 / slices covers half a turn from startAngle, so the last vertex of a ring does
    // not repeat the first, and the south fan below uses every one.
    setSphereVertices(*definition, slices, stacks, startAngle, 180.0 / slices);
    auto* part = new Part(0);
    if (topFan) part->addIndexList(indexList(IndexList::FAN, northFan(slices)));
    addBandStrips(*part, slices, stacks);
    if (bottomFan) {
        // The south pole, then every vertex of the last ring in reverse.
        const std::uint32_t count = definition->vertexCount();
        std::vector<std::uint32_t> fan{count - 1};
        // Example with slices 4, stacks 3 and 12 vertices: 11, 10, 9, 8, 7, 6.
        for (std::uint32_t k = 2; k <= slices + 2; ++k) fan.push_back(count - k);
        part->addIndexList(indexList(IndexList::FAN, fan));
    }
    definition->addPart(part);
    return definition;
}

MeshDefinition* makeSphereCap(std::int32_t kind, std::uint32_t slices, std::uint32_t stacks, bool top) {
    // One ring of slices + 1 vertices plus a pole.
    const std::uint64_t total = std::uint64_t(slices) + 2;
    if (!primitiveCountsFit(u"makeSphereCap", {{slices, 1}, {stacks, 1}}, total)) return nullptr;
    MeshDefinition* definition = newPrimitive(u"sphereCap", kind, total);
    const std::uint32_t count = definition->vertexCount();
    // The ring sits one stack below the north pole, or one stack above the south pole.
    const double theta = top ? 180.0 / stacks : (stacks - 1) * 180.0 / stacks;
    const double phi = 360.0 / slices;
    // For a top cap the pole is vertex 0 and the ring is 1 to slices + 1, as northFan expects; for
    // a bottom cap the ring is 0 to slices and the pole is last, as southFan expects.
    const std::uint32_t first = top ? 1 : 0;
    for (std::uint32_t i = 0; i <= slices; ++i) {
        const Vector3D p = onUnitSphere(theta, i * phi);
        // Texture coordinates lie on a disc of radius 0.5 centred at (0.5, 0.5).
        setVertex(*definition, first + i, p, p,
                  Vector2D(0.5f - 0.5f * sinDegrees(i * phi), 0.5f - 0.5f * cosDegrees(i * phi)));
    }
    const Vector3D pole(0.0f, top ? 1.0f : -1.0f, 0.0f);
    setVertex(*definition, top ? 0 : count - 1, pole, pole, Vector2D(0.5f, 0.5f));
    definition->addPart(
        partWith(0, {indexList(IndexList::FAN, top ? northFan(slices) : southFan(count, slices))}));
    return definition;
}

MeshDefinition* makeCircle(std::int32_t kind, std::uint32_t segments) {
    const std::uint64_t total = std::uint64_t(segments) + 2;
    if (!primitiveCountsFit(u"makeCircle", {{segments, 1}}, total)) return nullptr;
    MeshDefinition* definition = newPrimitive(u"circle", kind, total);
    const Vector3D facing(0, 0, 1);
    setVertex(*definition, 0, Vector3D(0, 0, 0), facing, Vector2D(0.5f, 0.5f));
    const double phi = 360.0 / segments;
    for (std::uint32_t i = 0; i <= segments; ++i) {
        // Vertex 1 is at (0, 1, 0) and the ring turns towards negative x, reaching (-1, 0, 0) at
        // 90 degrees; vertex segments + 1 repeats vertex 1 to close the fan.
        const float x = -sinDegrees(i * phi);
        const float y = cosDegrees(i * phi);
        setVertex(*definition, i + 1, Vector3D(x, y, 0), facing, Vector2D((x + 1) / 2, (y + 1) / 2));
    }
    // northFan gives the centre and all segments + 1 rim vertices.
    definition->addPart(partWith(0, {indexList(IndexList::FAN, northFan(segments))}));
    return definition;
}

MeshDefinition* makeBox(std::int32_t kind, const Vector3D& halfExtents, bool separateParts) {
    // Six faces in this order; with separateParts, the part ids run 0 to 5.
    return makeBoxFaces(u"box", kind, halfExtents, {FRONT, RIGHT, BACK, LEFT, TOP, BOTTOM}, separateParts);
}

MeshDefinition* makeBottomlessBox(std::int32_t kind, const Vector3D& halfExtents) {
    return makeBoxFaces(u"bottomlessBox", kind, halfExtents, {FRONT, RIGHT, BACK, LEFT, TOP}, false);
}

MeshDefinition* makeThreeQuartersBox(std::int32_t kind, const Vector3D& halfExtents, bool separateParts) {
    // The back and bottom faces are left out, giving 16 vertices.
    return makeBoxFaces(u"threeQuartersBox", kind, halfExtents, {FRONT, RIGHT, LEFT, TOP}, separateParts);
}

MeshDefinition* makeWedge(std::int32_t kind, const Vector3D& halfExtents) {
    return makeWedgeFaces(u"wedge", kind, halfExtents, true);
}

MeshDefinition* makeBottomlessWedge(std::int32_t kind, const Vector3D& halfExtents) {
    return makeWedgeFaces(u"bottomlessWedge", kind, halfExtents, false);
}

MeshDefinition* makeStrip(std::int32_t kind, std::uint32_t count) {
    // count columns of two vertices each; at least 2, so count - 1 below is not zero.
    const std::uint64_t total = 2 * std::uint64_t(count);
    if (!primitiveCountsFit(u"makeStrip", {{count, 2}}, total)) return nullptr;
    MeshDefinition* definition = newPrimitive(u"strip", kind, total);
    std::vector<std::uint32_t> strip;
    for (std::uint32_t j = 0; j < count; ++j) {
        // c goes from 0 to 1 across the columns; count 3 gives 0, 0.5 and 1.
        const float c = static_cast<float>(j) / static_cast<float>(count - 1);
        // Even vertices lie on the top edge at y = 1 and odd ones at y = 0; normals are not set
        // and keep the zeros from allocate.
        definition->position(2 * j) = Vector3D(c, 1, 0);
        definition->texCoord(2 * j) = Vector2D(c, 1);
        definition->position(2 * j + 1) = Vector3D(c, 0, 0);
        definition->texCoord(2 * j + 1) = Vector2D(c, 0);
        strip.push_back(2 * j);
        strip.push_back(2 * j + 1);
    }
    definition->addPart(partWith(0, {indexList(IndexList::STRIP, strip)}));
    return definition;
}

}  // namespace mesh
