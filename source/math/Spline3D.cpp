/*
 * Implements the dictionary and binary forms of the space spline base. The point parsing comes
 * from the shared spline form helpers, and rebuild follows every change of the points so that a
 * derived kind's segment table matches them.
 */
#include "math/Spline3D.h"

#include <bit>

#include "error/XAssert.h"
#include "math/SplineForms.h"

namespace math {

// The block write casts the point array to floats, so it matches the little-endian binary form
// only on a little-endian host with Vector3D holding just its three floats.
static_assert(std::endian::native == std::endian::little, "the binary form is little-endian");
static_assert(sizeof(Vector3D) == 3 * sizeof(float), "the binary form writes the points as one block of floats");

Spline3D::~Spline3D() = default;

void Spline3D::read(const bang::Dictionary& dictionary) {
    if (spline_forms::readPoints(m_point, dictionary, u"math::Spline3D::read")) rebuild();
}

void Spline3D::write(bang::Dictionary& dictionary) const { spline_forms::writePoints(m_point, typeName(), dictionary); }

bool Spline3D::deserialize(file::BufferBinary& buffer) {
    const unsigned before = m_point.size();
    const bool complete = spline_forms::readPointsBinary(m_point, buffer, u"math::Spline3D::deserialize");
    // A failed read that still changed the points also rebuilds, so the table never outlives its
    // points.
    if (complete || m_point.size() != before) rebuild();
    return complete;
}

bool Spline3D::serialize(std::FILE* file) const {
    const bool counted = file::serializeUInt(m_point.size(), file);
    const std::size_t floats = static_cast<std::size_t>(m_point.size()) * 3;
    if (floats > 0 &&
        std::fwrite(reinterpret_cast<const float*>(m_point.dataConst()), sizeof(float), floats, file) != floats)
        error::reportFailedAssertion(
            u"fwrite( (const float*) m_point.dataConst(), sizeof( float ), m_point.size() * 3, file ) == "
            u"(m_point.size() * 3)",
            u"" __FILE__, __LINE__, "math::Spline3D::serialize", nullptr);
    return counted;
}

void Spline3D::rebuild() {}

Vector3D Spline3D::controlPoint(unsigned i) const { return i < m_point.size() ? *m_point.getRef(i) : Vector3D(); }

}  // namespace math
