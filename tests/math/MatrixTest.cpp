/*
 * Tests Matrix, a 4x4 float matrix stored row by row and applied to column vectors, so translation
 * sits in m[3], m[7] and m[11] and a product applies its right operand first. It covers
 * translation, scale, rotation, basis, look-at and camera forms, and perspective and orthographic
 * projections that map depth from 0 at the near plane to 1 at the far plane. It also covers the w
 * division in transformPoint, invertAffine, and the array and binary forms with their failure
 * paths. The near helper compares matrices and vectors approximately.
 */
#include "math/Matrix.h"

#include <gtest/gtest.h>

#include "math/GeometryTestSupport.h"
#include "math/Quaternion.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace {

using geometry_test::near;
using math::Matrix;
using math::Quaternion;
using math::Vector2D;
using math::Vector3D;

// A rotation of `degrees` about `axis`, built through a quaternion set from that axis and angle.
Matrix rotationAbout(const Vector3D& axis, float degrees) {
    Quaternion q;
    q.setAxisAngle(axis, degrees);
    Matrix m;
    m.setRotation(q);
    return m;
}

Matrix translation(float x, float y, float z) {
    Matrix m;
    m.setTranslation(x, y, z);
    return m;
}

TEST(MatrixTest, StorageIsRowByRowAppliedToColumnVectors) {
    Matrix m;
    EXPECT_EQ(m, Matrix());
    // The identity has ones at indices 0, 5, 10 and 15, the only indices in 0..15 divisible by 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

    m.setTranslation(Vector3D(1, 2, 3));
    EXPECT_EQ(m.m[3], 1.0f);
    EXPECT_EQ(m.m[7], 2.0f);
    EXPECT_EQ(m.m[11], 3.0f);
    EXPECT_EQ(m.transformPoint(Vector3D(10, 20, 30)), Vector3D(11, 22, 33));
    EXPECT_EQ(m.transformPoint(Vector2D(10, 20)), Vector2D(11, 22));

    m.setScale(2, 3, 4);
    EXPECT_EQ(m.transformPoint(Vector3D(1, 1, 1)), Vector3D(2, 3, 4));
    m.setScale(Vector3D(-1, 1, 1));
    EXPECT_EQ(m.transformPoint(Vector3D(5, 6, 7)), Vector3D(-5, 6, 7));

    // The product applies its right operand first: scale, then move.
    Matrix s;
    s.setScale(2, 2, 2);
    // Right operand first: (1, 1, 1) scales to (2, 2, 2), then moves to (3, 2, 2); in the other
    // order it moves to (2, 1, 1), then scales to (4, 2, 2).
    EXPECT_EQ((translation(1, 0, 0) * s).transformPoint(Vector3D(1, 1, 1)), Vector3D(3, 2, 2));
    EXPECT_EQ((s * translation(1, 0, 0)).transformPoint(Vector3D(1, 1, 1)), Vector3D(4, 2, 2));

    Matrix t = translation(1, 2, 3);
    // Transposing moves the translation into the bottom row, m[12..14], the layout that
    // invertAffine accepts below.
    t.transpose();
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.m[3], 0.0f);
    t.transpose();
    EXPECT_EQ(t, translation(1, 2, 3));
    EXPECT_FALSE(t == Matrix());
}

TEST(MatrixTest, TransformPointDividesByWOnlyWhenItIsNotNearZero) {
    Matrix m = translation(2, 4, 6);
    m.m[15] = 2.0f;
    // With w = 2 the origin maps to (2, 4, 6) and is divided to (1, 2, 3); the 2D point (2, 0)
    // maps to (4, 4) and is divided to (2, 2).
    EXPECT_EQ(m.transformPoint(Vector3D(0, 0, 0)), Vector3D(1, 2, 3));
    EXPECT_EQ(m.transformPoint(Vector2D(2, 0)), Vector2D(2, 2));

    m.m[15] = 0.00005f;   // |w| <= 0.0001: left undivided
    // (1, 1, 1) maps to (3, 5, 7), and for this tiny w the division is skipped.
    EXPECT_EQ(m.transformPoint(Vector3D(1, 1, 1)), Vector3D(3, 5, 7));
    EXPECT_EQ(m.transformPoint(Vector2D(1, 1)), Vector2D(3, 5));
}

TEST(MatrixTest, ProjectionsMapDepthFromZeroAtNearToOneAtFar) {
    Matrix p;
    p.setPerspective(90, 90, 1, 100);
    EXPECT_NEAR(p.m[0], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[5], 1.0f, 1e-6f);
    // With near 1 and far 100, m[10] is -far/(far - near) and m[11] is -far*near/(far - near),
    // here both -100/99; m[14] = -1 copies -z into w.
    EXPECT_FLOAT_EQ(p.m[10], -100.0f / 99.0f);
    EXPECT_FLOAT_EQ(p.m[11], -100.0f / 99.0f);
    EXPECT_EQ(p.m[14], -1.0f);
    EXPECT_EQ(p.m[15], 0.0f);
    // At z = -1, z' = 100/99 - 100/99 = 0 with w = 1; at z = -100, z' = (10000 - 100)/99 = 100
    // over w = 100, giving 1.
    EXPECT_NEAR(p.transformPoint(Vector3D(0, 0, -1)).z, 0.0f, 1e-6f);
    EXPECT_NEAR(p.transformPoint(Vector3D(0, 0, -100)).z, 1.0f, 1e-6f);
    // A point on the edge of the 90 degree view lands on the edge of the screen.
    EXPECT_TRUE(near(p.transformPoint(Vector3D(10, -10, -10)), Vector3D(1, -1, p.transformPoint(Vector3D(0, 0, -10)).z)));

    Matrix narrow;
    narrow.setPerspective(60, 40, 1, 10);
    // m[0] and m[5] are the cotangents of half of each view angle: cot 30 degrees is about
    // 1.7320508 and cot 20 degrees about 2.7474774.
    EXPECT_NEAR(narrow.m[0], 1.7320508f, 1e-5f);
    EXPECT_NEAR(narrow.m[5], 2.7474774f, 1e-5f);

    Matrix o;
    o.setOrthographic(800, 600, 2, 12);
    // The orthographic width and height map onto -1..1, so x scales by 2/800 and y by 2/600; depth
    // at distance 2 maps to 0 and at distance 12 to 1.
    EXPECT_FLOAT_EQ(o.m[0], 2.0f / 800);
    EXPECT_FLOAT_EQ(o.m[5], 2.0f / 600);
    EXPECT_TRUE(near(o.transformPoint(Vector3D(400, -300, -2)), Vector3D(1, -1, 0)));
    EXPECT_TRUE(near(o.transformPoint(Vector3D(0, 0, -12)), Vector3D(0, 0, 1)));
}

TEST(MatrixTest, BasisLookAtAndCamera) {
    Matrix basis;
    basis.setBasis(Vector3D(1, 2, 3), Vector3D(4, 5, 6), Vector3D(7, 8, 9));
    // Columns c, b, a in that order.
    EXPECT_EQ(basis.transformPoint(Vector3D(1, 0, 0)), Vector3D(7, 8, 9));
    EXPECT_EQ(basis.transformPoint(Vector3D(0, 1, 0)), Vector3D(4, 5, 6));
    EXPECT_EQ(basis.transformPoint(Vector3D(0, 0, 1)), Vector3D(1, 2, 3));
    EXPECT_EQ(basis.m[15], 1.0f);

    // With a direction parallel to up, pointing either way, setLookAt leaves the identity and
    // drops the earlier translation.
    for (const Vector3D& parallel : {Vector3D(0, 3, 0), Vector3D(0, -1, 0)}) {
        Matrix m = translation(5, 5, 5);
        m.setLookAt(parallel, Vector3D(0, 1, 0));
        EXPECT_EQ(m, Matrix());
    }

    Matrix look;
    look.setLookAt(Vector3D(2, 0, 0), Vector3D(0, 1, 0));
    // Looking along +x with y up, local +z maps to the direction, y stays up, and local +x maps to
    // -z.
    EXPECT_TRUE(near(look.transformPoint(Vector3D(0, 0, 1)), Vector3D(1, 0, 0)));
    EXPECT_TRUE(near(look.transformPoint(Vector3D(0, 1, 0)), Vector3D(0, 1, 0)));
    EXPECT_TRUE(near(look.transformPoint(Vector3D(1, 0, 0)), Vector3D(0, 0, -1)));

    // An eye at (0, 0, 5) looking down -z: the scene moves by -5 along z.
    Matrix camera;
    camera.setCamera(Vector3D(0, 0, 5), Vector3D(0, 0, -3), Vector3D(0, 1, 0));
    EXPECT_TRUE(near(camera, translation(0, 0, -5)));
    // Looking along +x from (1, 2, 3): a point ahead lands on the -z axis.
    camera.setCamera(Vector3D(1, 2, 3), Vector3D(1, 0, 0), Vector3D(0, 1, 0));
    EXPECT_TRUE(near(camera.transformPoint(Vector3D(1, 2, 3)), Vector3D(0, 0, 0)));
    // With the eye at (1, 2, 3) facing +x, a point 4 ahead maps to z = -4, world up stays +y and
    // world +z maps to view +x.
    EXPECT_TRUE(near(camera.transformPoint(Vector3D(5, 2, 3)), Vector3D(0, 0, -4)));
    EXPECT_TRUE(near(camera.transformPoint(Vector3D(1, 3, 3)), Vector3D(0, 1, 0)));
    EXPECT_TRUE(near(camera.transformPoint(Vector3D(1, 2, 4)), Vector3D(1, 0, 0)));
}

TEST(MatrixTest, RotationsFollowTheRightHandRule) {
    EXPECT_TRUE(near(rotationAbout(Vector3D(0, 0, 1), 90).transformPoint(Vector3D(1, 0, 0)), Vector3D(0, 1, 0)));
    EXPECT_TRUE(near(rotationAbout(Vector3D(1, 0, 0), 90).transformPoint(Vector3D(0, 1, 0)), Vector3D(0, 0, 1)));
    EXPECT_TRUE(near(rotationAbout(Vector3D(0, 1, 0), 90).transformPoint(Vector3D(0, 0, 1)), Vector3D(1, 0, 0)));

    // Euler angles: the z turn acts first, each by the negated angle; the same
    // rotation as the quaternion form.
    const float angles[][3] = {{0, 0, 90}, {90, 0, 0}, {0, 90, 0}, {30, -45, 60}, {170, 20, -100}};
    for (const auto& a : angles) {
        Matrix euler;
        euler.setRotationEuler(a[0], a[1], a[2]);
        // Right operand first, so Rz(-a[2]) acts first, then y, then x; setEuler on a quaternion
        // must give the same matrix.
        const Matrix product = rotationAbout(Vector3D(1, 0, 0), -a[0]) * rotationAbout(Vector3D(0, 1, 0), -a[1]) *
                               rotationAbout(Vector3D(0, 0, 1), -a[2]);
        EXPECT_TRUE(near(euler, product)) << a[0] << " " << a[1] << " " << a[2];
        Quaternion q;
        q.setEuler(a[0], a[1], a[2]);
        Matrix fromQuaternion;
        fromQuaternion.setRotation(q);
        EXPECT_TRUE(near(euler, fromQuaternion)) << a[0] << " " << a[1] << " " << a[2];
    }
}

TEST(MatrixTest, InvertAffineWorksOnTheTransposedLayoutOnly) {
    // A plain translation keeps its translation in m[3], m[7], m[11]: refused.
    Matrix plain = translation(1, 2, 3);
    // A translation in the row-by-row layout is refused and the matrix left unchanged; a matrix
    // with m[15] = 2 is refused and keeps that value.
    EXPECT_FALSE(plain.invertAffine());
    EXPECT_EQ(plain, translation(1, 2, 3));
    Matrix projective;
    projective.m[15] = 2.0f;
    EXPECT_FALSE(projective.invertAffine());
    EXPECT_EQ(projective.m[15], 2.0f);

    // A pure rotation inverts to its transpose.
    const Matrix rotation = rotationAbout(Vector3D(0.6f, 0.0f, 0.8f), 70);
    Matrix inverse = rotation;
    EXPECT_TRUE(inverse.invertAffine());
    Matrix transposed = rotation;
    transposed.transpose();
    EXPECT_TRUE(near(inverse, transposed));

    // Scale, rotation and a translation in m[12..14].
    Matrix scale;
    scale.setScale(2, 3, 0.5f);
    // Scale, then rotate, then move; transposing puts the translation in m[12..14] so that
    // invertAffine accepts it, and the product in either order must be near the identity.
    Matrix affine = translation(4, -5, 6) * rotationAbout(Vector3D(0, 1, 0), 30) * scale;
    affine.transpose();
    Matrix affineInverse = affine;
    EXPECT_TRUE(affineInverse.invertAffine());
    EXPECT_TRUE(near(affine * affineInverse, Matrix()));
    EXPECT_TRUE(near(affineInverse * affine, Matrix()));
}

TEST(MatrixTest, ScriptAndBinaryForms) {
    Matrix m = translation(1, 2, 3);
    m.m[12] = -0.5f;
    // toArray lists all 16 values in storage order, row by row; the -0.5 in m[12] shows the bottom
    // row is kept too.
    EXPECT_EQ(math_test::numbersText(m.toArray()), "[1 0 0 1 0 1 0 2 0 0 1 3 -0.5 0 0 1]");
    Matrix read;
    EXPECT_TRUE(read.fromArray(m.toArray()));
    EXPECT_EQ(read, m);

    // A three-number array is refused with one log line naming Matrix::fromArray, and read keeps
    // its earlier values.
    const std::string log = math_test::logOf([&] { EXPECT_FALSE(read.fromArray(math_test::numbers({1, 2, 3}))); });
    EXPECT_EQ(math_test::countLines(log), 1) << log;
    EXPECT_NE(log.find("Matrix::fromArray"), std::string::npos) << log;
    EXPECT_EQ(read, m);

    const std::string bytes = geometry_test::bytesWritten([&](std::FILE* f) { return m.serialize(f); });
    // serialize writes the 16 floats in storage order, 64 bytes, and deserialize reads them back
    // exactly, up to the end of the buffer.
    EXPECT_EQ(bytes, geometry_test::floatBytes({1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, -0.5f, 0, 0, 1}));
    geometry_test::BytesBuffer whole(bytes);
    Matrix back;
    EXPECT_TRUE(back.deserialize(whole.buffer()));
    EXPECT_EQ(back, m);
    EXPECT_TRUE(whole.buffer().atEnd());

    // One byte short of 64: deserialize fails with one log line, leaves the matrix at identity and
    // does not move the buffer position, so peeking still sees the first byte written.
    geometry_test::BytesBuffer shortBuffer(bytes.substr(0, 63));
    Matrix untouched;
    const std::string shortLog =
        math_test::logOf([&] { EXPECT_FALSE(untouched.deserialize(shortBuffer.buffer())); });
    EXPECT_EQ(untouched, Matrix());
    EXPECT_EQ(math_test::countLines(shortLog), 1) << shortLog;
    EXPECT_NE(shortLog.find("math::Matrix::deserialize"), std::string::npos) << shortLog;
    unsigned char first = 0;
    EXPECT_TRUE(shortBuffer.buffer().peekByte(first));   // the position did not move
    EXPECT_EQ(first, 0u);
}

}  // namespace
