/*
 * A stack of matrices in m_matrices. push copies the top, or adds an identity when empty.
 * current() adds an identity entry to an empty stack, so every mutator also works on an empty
 * stack. top() on an empty stack hands out an identity without adding one; the non-const
 * m_emptyTop is reset on each call, so writes to it never reach the stack. multiply applies its
 * matrix to points first, preMultiply last.
 */
#include "math/MatrixStack.h"

#include "math/Quaternion.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace math {

namespace {

Matrix translation(float x, float y, float z) {
    Matrix m;
    m.setTranslation(x, y, z);
    return m;
}

// Rotation about the axis by way of a quaternion from setAxisAngle, converted with
// Matrix::setRotation.
Matrix rotation(const Vector3D& axis, float degrees) {
    Quaternion q;
    q.setAxisAngle(axis, degrees);
    Matrix m;
    m.setRotation(q);
    return m;
}

Matrix scaling(float x, float y, float z) {
    Matrix m;
    m.setScale(x, y, z);
    return m;
}

}  // namespace

void MatrixStack::push() {
    if (m_matrices.isEmpty()) {
        m_matrices.put(Matrix());
        return;
    }
    m_matrices.put(m_matrices.back());
}

void MatrixStack::pop() {
    // Popping an empty stack does nothing.
    if (!m_matrices.isEmpty()) m_matrices.setCount(m_matrices.size() - 1);
}

Matrix& MatrixStack::top() {
    if (m_matrices.isEmpty()) {
        m_emptyTop.setIdentity();
        return m_emptyTop;
    }
    return m_matrices.back();
}

const Matrix& MatrixStack::top() const {
    static const Matrix identity;
    if (m_matrices.isEmpty()) return identity;
    return m_matrices.back();
}

Matrix& MatrixStack::current() {
    if (m_matrices.isEmpty()) m_matrices.put(Matrix());
    return m_matrices.back();
}

void MatrixStack::loadIdentity() { current().setIdentity(); }

void MatrixStack::load(const Matrix& m) { current() = m; }

void MatrixStack::multiply(const Matrix& m) {
    Matrix& c = current();
    c = c * m;
}

void MatrixStack::preMultiply(const Matrix& m) {
    Matrix& c = current();
    c = m * c;
}

void MatrixStack::translate(float x, float y, float z) { multiply(translation(x, y, z)); }
void MatrixStack::translate(const Vector2D& v) { translate(v.x, v.y, 0.0f); }
void MatrixStack::translate(const Vector3D& v) { translate(v.x, v.y, v.z); }
void MatrixStack::preTranslate(float x, float y, float z) { preMultiply(translation(x, y, z)); }
void MatrixStack::preTranslate(const Vector2D& v) { preTranslate(v.x, v.y, 0.0f); }
void MatrixStack::preTranslate(const Vector3D& v) { preTranslate(v.x, v.y, v.z); }

void MatrixStack::rotate(const Vector3D& axis, float degrees) {
    // A zero angle skips the product but still calls current(), so an empty stack gains its
    // identity entry as on the nonzero path.
    if (degrees == 0.0f) {
        current();
        return;
    }
    multiply(rotation(axis, degrees));
}

void MatrixStack::preRotate(const Vector3D& axis, float degrees) {
    if (degrees == 0.0f) {
        current();
        return;
    }
    preMultiply(rotation(axis, degrees));
}

void MatrixStack::scale(float x, float y, float z) { multiply(scaling(x, y, z)); }
void MatrixStack::preScale(float x, float y, float z) { preMultiply(scaling(x, y, z)); }

}  // namespace math
