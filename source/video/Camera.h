#pragma once
// video::Camera: how a 3D scene is seen: a perspective or orthographic
// projection, a position and orientation, clip distances and the name of the
// camera controller that moves it. It derives the matrices the canvas draws
// with (view and projection) and the matrices that map world points to window
// pixels (origin bottom-left, y up) and pixels back to world segments.
//
// Camera space is right-handed, looking along -z with y up; projections map
// depth to 0 at the near and 1 at the far plane. The matrices are stale after
// construction and after any change, and brought up to date before use.

#include "math/Circle.h"
#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "math/Transform.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace video {

class Camera;

class CameraMatrices {
public:
    // Brings every matrix up to date for the camera and the window's current size.
    void update(const Camera& camera);

    bool operator==(const CameraMatrices& other) const;

    bool m_valid = false;
    math::Matrix m_view;              // world to camera space
    math::Matrix m_screenView;        // the copy of the view the screen matrix is built from
    math::Matrix m_projectionMatrix;
    math::Rectangle m_viewport;       // the window's viewport at the last update
    math::Matrix m_worldToScreen;     // world point to window pixel (after the division by w)
    math::Matrix m_screenToNear;      // pixel (x, y, 0) to the near-plane point under it
    math::Matrix m_screenToFar;       // pixel (x, y, 0) to the far-plane point under it
};

class Camera {
public:
    enum Projection { PERSPECTIVE = 0, ORTHOGRAPHIC = 1, OTHER_PROJECTION = 2 };

    bool isPerspective() const { return m_projection == PERSPECTIVE; }
    const math::Vector3D& position() const { return m_transform.translation(); }

    // Brings a stale camera's matrices up to date.
    void updateMatrices() { m_matrices.update(*this); }
    const CameraMatrices& matrices() const { return m_matrices; }
    CameraMatrices& matrices() { return m_matrices; }

    // The window pixel the world point is drawn at.
    math::Vector2D project(const math::Vector3D& point);
    // The circle a sphere appears as: A and B are the projections of the centre
    // moved by the radius along the side vector each way; the centre (A + B) / 2
    // and the radius |B.x - A.x| / 2.
    math::Circle projectSphere(const math::Vector3D& center, float radius);

    int m_projection = PERSPECTIVE;
    int m_axisAlignment = 3;
    Symbol m_controller;
    math::Vector3D m_up{0.0f, 1.0f, 0.0f};
    math::Vector3D m_forward{0.0f, 0.0f, -1.0f};
    math::Vector3D m_side{-1.0f, 0.0f, 0.0f};
    math::Transform m_transform;
    math::Vector2D m_fieldOfView{60.0f, 45.0f};
    math::Vector2D m_orthoSize{100.0f, 100.0f};
    float m_clipNear = 1.0f;
    float m_clipFar = 100.0f;
    math::Vector2D m_projectionOffset{0.0f, 0.0f};
    CameraMatrices m_matrices;
};

}  // namespace video
