#pragma once
// math::MatrixStack: nested transforms while drawing and in scripts. The last
// matrix is the current one. translate, rotate, scale and multiply act on the
// right (in the current local frame); the pre- forms act on the left.
//
// An empty stack is safe to use: top gives the identity, pop does nothing, and
// every operation that changes the current matrix first pushes an identity.

#include "container/Vector.h"
#include "math/Matrix.h"

namespace math {

class Vector2D;
class Vector3D;

class MatrixStack {
public:
    // Appends a copy of the current matrix, or the identity when empty.
    void push();
    // Removes the current matrix; nothing when empty.
    void pop();
    // Removes every matrix; the storage is kept.
    void clear() { m_matrices.clear(); }
    unsigned size() const { return m_matrices.size(); }
    bool isEmpty() const { return m_matrices.isEmpty(); }

    // The current matrix. On an empty stack: an identity that belongs to no
    // level (changing it changes nothing).
    Matrix& top();
    const Matrix& top() const;

    void loadIdentity();
    void load(const Matrix& m);
    // current = current * m, or m * current.
    void multiply(const Matrix& m);
    void preMultiply(const Matrix& m);

    void translate(float x, float y, float z);
    void translate(const Vector2D& v);
    void translate(const Vector3D& v);
    void preTranslate(float x, float y, float z);
    void preTranslate(const Vector2D& v);
    void preTranslate(const Vector3D& v);
    // An angle of exactly 0 does nothing. The axis is used as given.
    void rotate(const Vector3D& axis, float degrees);
    void preRotate(const Vector3D& axis, float degrees);
    void scale(float x, float y, float z);
    void preScale(float x, float y, float z);

private:
    // The current matrix, pushing an identity first when the stack is empty.
    Matrix& current();

    container::Vector<Matrix> m_matrices;
    Matrix m_emptyTop;
};

}  // namespace math
