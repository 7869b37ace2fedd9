/*
 * Gives the geometry tests gtest printers for quaternions and matrices, tolerance comparisons that
 * return assertion results printing both values, and small builders for rotations, unit vectors,
 * dictionary lookups and raw file bytes. The near overloads compare component by component against
 * an absolute tolerance that defaults to 1e-5, and sameRotation builds on the quaternion one. The
 * byte helpers work in pairs. floatBytes builds expected file contents, and bytesWritten captures
 * what a writer produces. BytesBuffer writes given bytes to a temporary file and opens a binary
 * buffer over it for reading.
 */
#pragma once
// Helpers for the matrix, quaternion, transform and shape tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <functional>
#include <ostream>
#include <string>

#include "bang/Dictionary.h"
#include "file/BufferBinary.h"
#include "math/MathTestSupport.h"
#include "math/Matrix.h"
#include "math/Quaternion.h"
#include "math/Vector2D.h"
#include "string/XString.h"
#include "support/TestSupport.h"

namespace math {
// Defined in namespace math so that gtest's printer finds these overloads by argument-dependent
// lookup and shows a quaternion as (x, y, z, w) in failure messages.
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Matrix& matrix, std::ostream* os) {
    *os << "[";
    // Elements print in storage order, with a bar before indices 4, 8 and 12 and a space before
    // the others, so the 16 values read as four groups of four.
    for (int i = 0; i < 16; ++i) *os << (i ? (i % 4 ? " " : " | ") : "") << matrix.m[i];
    *os << "]";
}
}  // namespace math

namespace geometry_test {

inline ::testing::AssertionResult near(const math::Vector2D& actual, const math::Vector2D& expected,
                                       float tolerance = 1e-5f) {
    // The tolerance is absolute and inclusive: a difference equal to the tolerance in each
    // component still passes.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(actual) << " is not near "
                                         << testing::PrintToString(expected);
}

inline ::testing::AssertionResult near(const math::Vector3D& actual, const math::Vector3D& expected,
                                       float tolerance = 1e-5f) {
    const math::Vector3D d = actual - expected;
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(actual) << " is not near "
                                         << testing::PrintToString(expected);
}

inline ::testing::AssertionResult near(const math::Quaternion& actual, const math::Quaternion& expected,
                                       float tolerance = 1e-5f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance && std::abs(actual.w - expected.w) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(actual) << " is not near "
                                         << testing::PrintToString(expected);
}

inline ::testing::AssertionResult near(const math::Matrix& actual, const math::Matrix& expected,
                                       float tolerance = 1e-5f) {
    // Written as a negated <= so that a NaN element, for which every comparison is false, also
    // fails; the message names the first element out of tolerance.
    for (int i = 0; i < 16; ++i)
        if (!(std::abs(actual.m[i] - expected.m[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << ": " << testing::PrintToString(actual)
                                                 << " is not near " << testing::PrintToString(expected);
    return ::testing::AssertionSuccess();
}

inline const math::Vector3D ORIGIN(0, 0, 0);

// v scaled to length 1.
inline math::Vector3D unit(math::Vector3D v) {
    v.normalize();
    return v;
}

// The rotation by `degrees` about `axis`.
inline math::Quaternion axisAngle(const math::Vector3D& axis, float degrees) {
    math::Quaternion q;
    q.setAxisAngle(axis, degrees);
    return q;
}

// The value stored under `key`; null when there is none.
inline const bang::Token* valueOf(const bang::Dictionary& dictionary, const char16_t* key) {
    return dictionary.lookup(Symbol(key));
}

// q or -q.
inline ::testing::AssertionResult sameRotation(const math::Quaternion& actual, const math::Quaternion& expected,
                                               float tolerance = 1e-5f) {
    if (near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    // A quaternion and its negation give the same rotation, so a miss is retried against
    // -expected; if both miss, the failure message shows the negated value.
    return near(actual, math::Quaternion(-expected.x, -expected.y, -expected.z, -expected.w), tolerance);
}

// The bytes a binary writer puts into a file.
inline std::string bytesWritten(const std::function<bool(std::FILE*)>& write) {
    testing_support::TempDir dir;
    // dir is a local, so the temporary folder lasts only for this call; the returned string
    // carries the bytes out after the folder is gone.
    return testing_support::writtenBytes(write, dir.file("record.bin"));
}

// A buffer holding the given bytes. Keeps its temporary folder alive.
class BytesBuffer {
public:
    explicit BytesBuffer(const std::string& bytes) {
        const std::string path = m_dir.file("record.bin");
        // Non-fatal checks: a failed write or open is recorded against the running test, and
        // construction still completes.
        EXPECT_TRUE(testing_support::writeFile(path, bytes));
        EXPECT_TRUE(m_buffer.open(string::fromUtf8(path)));
    }
    file::BufferBinary& buffer() { return m_buffer; }

private:
    // Declared before m_buffer, so the folder exists before the buffer is built and is destroyed
    // only after the buffer.
    testing_support::TempDir m_dir;
    file::BufferBinary m_buffer;
};

// The little-endian bytes of floats.
inline std::string floatBytes(std::initializer_list<float> values) {
    std::string bytes;
    for (float value : values) {
        unsigned bits;
        // The float's bit pattern is copied into an integer and emitted lowest byte first, so
        // 1.0f, bits 0x3F800000, gives the bytes 00 00 80 3F.
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    return bytes;
}

}  // namespace geometry_test
