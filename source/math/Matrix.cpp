/*
 * Row-major 4 x 4 matrix operations: builders that overwrite the elements, the product, point
 * transforms with a perspective divide, transpose, affine inversion, and the script-array and
 * binary forms. The rotation builders fill only the upper 3 x 3 and then reset the rest through
 * clearTranslationAndProjection, and the other builders start from setIdentity, so every builder
 * leaves all 16 elements defined; setCamera writes all 16 itself.
 */
#include "math/Matrix.h"

#include <cmath>
#include <utility>

#include "bang/Token.h"
#include "math/ArrayForm.h"
#include "math/BinaryRecord.h"
#include "math/Numeric.h"
#include "math/Quaternion.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace math {

namespace {

float radians(float degrees) { return static_cast<float>(degrees * DEGREES_TO_RADIANS); }

// Zero translation and the projective row (0, 0, 0, 1).
void clearTranslationAndProjection(float* m) {
    m[3] = m[7] = m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

}  // namespace

void Matrix::setIdentity() {
    // Indices 0, 5, 10 and 15 are the multiples of 5, the diagonal of a row-major 4 x 4.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

bool Matrix::operator==(const Matrix& other) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != other.m[i]) return false;
    return true;
}

void Matrix::setBasis(const Vector3D& a, const Vector3D& b, const Vector3D& c) {
    m[0] = c.x;
    m[4] = c.y;
    m[8] = c.z;
    m[1] = b.x;
    m[5] = b.y;
    m[9] = b.z;
    m[2] = a.x;
    m[6] = a.y;
    m[10] = a.z;
    clearTranslationAndProjection(m);
}

void Matrix::setLookAt(const Vector3D& direction, const Vector3D& up) {
    Vector3D zAxis = direction;
    zAxis.normalize();
    Vector3D xAxis = up.cross(zAxis);
    if (xAxis.dot(xAxis) == 0.0f) {
        setIdentity();
        return;
    }
    xAxis.normalize();
    Vector3D yAxis = zAxis.cross(xAxis);
    yAxis.normalize();
    // Passing z, y, x makes the columns x, y and z in that order.
    setBasis(zAxis, yAxis, xAxis);
}

void Matrix::setRotation(const Quaternion& q) {
    // The usual unit-quaternion rotation; q is used as given, so a quaternion not of unit length
    // gives a scaled rotation.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - z * w);
    m[2] = 2.0f * (x * z + y * w);
    m[4] = 2.0f * (x * y + z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z - x * w);
    m[8] = 2.0f * (x * z - y * w);
    m[9] = 2.0f * (y * z + x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    clearTranslationAndProjection(m);
}

void Matrix::setRotationEuler(float a, float b, float c) {
    const float cPhi = std::cos(radians(a)), sPhi = std::sin(radians(a));
    const float cTheta = std::cos(radians(b)), sTheta = std::sin(radians(b));
    const float cPsi = std::cos(radians(c)), sPsi = std::sin(radians(c));
    m[0] = cPsi * cTheta;
    m[1] = cTheta * sPsi;
    m[2] = -sTheta;
    m[4] = -sPsi * cPhi + sTheta * cPsi * sPhi;
    m[5] = cPsi * cPhi + sTheta * sPsi * sPhi;
    m[6] = cTheta * sPhi;
    m[8] = sPsi * sPhi + sTheta * cPsi * cPhi;
    m[9] = -cPsi * sPhi + sTheta * sPsi * cPhi;
    m[10] = cTheta * cPhi;
    clearTranslationAndProjection(m);
}

void Matrix::setTranslation(float x, float y, float z) {
    setIdentity();
    m[3] = x;
    m[7] = y;
    m[11] = z;
}

void Matrix::setTranslation(const Vector3D& v) { setTranslation(v.x, v.y, v.z); }

void Matrix::setScale(float x, float y, float z) {
    setIdentity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
}

void Matrix::setScale(const Vector3D& v) { setScale(v.x, v.y, v.z); }

void Matrix::setOrthographic(float width, float height, float nearPlane, float farPlane) {
    setIdentity();
    // x and y within plus or minus width/2 and height/2 map to -1..1 with no offset; depth is -(z
    // + near)/(far - near), so z = -near gives 0 and z = -far gives 1.
    m[0] = 2.0f / width;
    m[5] = 2.0f / height;
    m[10] = -1.0f / (farPlane - nearPlane);
    m[11] = -nearPlane / (farPlane - nearPlane);
}

void Matrix::setPerspective(float fovX, float fovY, float nearPlane, float farPlane) {
    setIdentity();
    const float halfX = radians(fovX) * 0.5f;
    const float halfY = radians(fovY) * 0.5f;
    // Cosine over sine of the half angle is its cotangent: a 90-degree field gives 1.
    m[0] = std::cos(halfX) / std::sin(halfX);
    m[5] = std::cos(halfY) / std::sin(halfY);
    // With w = -z from m[14]: z = -near gives (k near - near k)/near = 0 and z = -far gives k (far
    // - near)/far = 1.
    const float k = farPlane / (farPlane - nearPlane);
    m[10] = -k;
    m[11] = -nearPlane * k;
    m[14] = -1.0f;
    m[15] = 0.0f;
}

void Matrix::setCamera(const Vector3D& eye, const Vector3D& direction, const Vector3D& up) {
    Vector3D d = direction;
    d.normalize();
    // right = d x up and u = r x d; the rows r, u, -d with offsets -eye . axis move the eye to the
    // origin and the view direction onto -z.
    Vector3D r = d.cross(up);
    r.normalize();
    Vector3D u = r.cross(d);
    u.normalize();
    m[0] = r.x;
    m[1] = r.y;
    m[2] = r.z;
    m[3] = -eye.dot(r);
    m[4] = u.x;
    m[5] = u.y;
    m[6] = u.z;
    m[7] = -eye.dot(u);
    m[8] = -d.x;
    m[9] = -d.y;
    m[10] = -d.z;
    m[11] = eye.dot(d);
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

Matrix Matrix::operator*(const Matrix& other) const {
    // The result is built in a separate matrix, so a * a and c = c * m read unchanged operands.
    Matrix product;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[4 * r + k] * other.m[4 * k + c];
            product.m[4 * r + c] = sum;
        }
    }
    return product;
}

Vector3D Matrix::transformPoint(const Vector3D& p) const {
    Vector3D result(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                    m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
    const float w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
    // w is 1 for affine matrices; a near-zero w leaves the point undivided.
    if (std::fabs(w) > 0.0001f) result /= w;
    return result;
}

Vector2D Matrix::transformPoint(const Vector2D& p) const {
    // The z column is dropped because z is 0.
    Vector2D result(m[0] * p.x + m[1] * p.y + m[3], m[4] * p.x + m[5] * p.y + m[7]);
    const float w = m[12] * p.x + m[13] * p.y + m[15];
    if (std::fabs(w) > 0.0001f) result /= w;
    return result;
}

void Matrix::transpose() {
    // Swapping only where c > r touches each off-diagonal pair once; swapping both halves would
    // undo it.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) std::swap(m[4 * r + c], m[4 * c + r]);
}

bool Matrix::invertAffine() {
    if (std::fabs(m[15] - 1.0f) > 0.001f || std::fabs(m[3]) > 0.001f || std::fabs(m[7]) > 0.001f ||
        std::fabs(m[11]) > 0.001f)
        return false;
    // Determinant of the upper 3 x 3 by expansion along the first row.
    const float d = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                    m[2] * (m[4] * m[9] - m[5] * m[8]);
    const float i = 1.0f / d;
    float n[16];
    // The adjugate divided by d: diag(2, 2, 2) gives d = 8 and n[0] = 4 / 8 = 0.5.
    n[0] = (m[5] * m[10] - m[6] * m[9]) * i;
    n[1] = -(m[1] * m[10] - m[2] * m[9]) * i;
    n[2] = (m[1] * m[6] - m[2] * m[5]) * i;
    n[4] = -(m[4] * m[10] - m[6] * m[8]) * i;
    n[5] = (m[0] * m[10] - m[2] * m[8]) * i;
    n[6] = -(m[0] * m[6] - m[2] * m[4]) * i;
    n[8] = (m[4] * m[9] - m[5] * m[8]) * i;
    n[9] = -(m[0] * m[9] - m[1] * m[8]) * i;
    n[10] = (m[0] * m[5] - m[1] * m[4]) * i;
    // The translation row t in m[12..14] becomes -t times the inverse rotation, in row-vector
    // form.
    n[12] = -(m[12] * n[0] + m[13] * n[4] + m[14] * n[8]);
    n[13] = -(m[12] * n[1] + m[13] * n[5] + m[14] * n[9]);
    n[14] = -(m[12] * n[2] + m[13] * n[6] + m[14] * n[10]);
    n[3] = n[7] = n[11] = 0.0f;
    n[15] = 1.0f;
    // Built in n because every inverse element reads several of the original ones.
    for (int k = 0; k < 16; ++k) m[k] = n[k];
    return true;
}

bang::Token Matrix::toArray() const { return makeNumberArray(m, 16); }

bool Matrix::fromArray(const bang::Token& token) {
    if (!isNumberArray(token, 16, u"math::Matrix::fromArray")) return false;
    const bang::Array& array = token.array();
    for (unsigned i = 0; i < 16; ++i) m[i] = array.get(i).number();
    return true;
}

bool Matrix::serialize(std::FILE* file) const { return writeFloats(m, 16, file); }

bool Matrix::deserialize(file::BufferBinary& buffer) {
    RecordReader record;
    // 64 bytes are the 16 four-byte floats.
    if (!record.take(buffer, 64, u"math::Matrix::deserialize")) return false;
    for (float& element : m) element = record.nextFloat();
    return true;
}

}  // namespace math
