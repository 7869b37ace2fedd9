#pragma once
// video::Camera: how a 3D scene is seen: a perspective or orthographic
// projection, a position and orientation, clip distances and the name of the
// camera controller that moves it. It derives the matrices the canvas draws
// with (view and projection) and the matrices that map world points to window
// pixels (origin bottom-left, y up) and pixels back to world segments.
//
// Camera space is right-handed, looking along -z with y up; projections map
// depth to 0 at the near and 1 at the far plane. The matrices are stale after
// construction, after reading and after any setter, and are brought up to date
// before use (by the canvas, project and unproject). Nothing follows the window
// when it changes size: a camera that must follow it calls a setter or
// updateMatrices itself.
//
// Script form (read): "projection" ("perspective", "orthographic", any other
// name gives OTHER_PROJECTION, for which no projection is computed),
// "axisAlignment" ("axisX", "axisY", "axisZ", anything else AXIS_NONE; kept for
// the camera's users), "controller", "transform" (math::Transform's form),
// "position" (replaces the transform's translation), "fovX", "fovY",
// "clipNear", "clipFar", "orthoSize". Absent keys keep the current values.
// Writing gives "position" always and every other key only when it differs from
// its default; the rotation is not written.

#include "math/Circle.h"
#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "math/Segment.h"
#include "math/Transform.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace video {

class Camera;
class Canvas;

class CameraMatrices {
public:
    // Brings every matrix up to date for the camera and the window's current size
    // and viewport (with no window: a size of 0 by 0, identity unprojection).
    void update(const Camera& camera);

    // Every field: the flag, the matrices and the viewport.
    bool operator==(const CameraMatrices& other) const;
    bool operator!=(const CameraMatrices& other) const { return !(*this == other); }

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
    enum AxisAlignment { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2, AXIS_NONE = 3 };

    // The defaults write compares against.
    static const math::Vector2D DEFAULT_FIELD_OF_VIEW;   // (60, 45)
    static const math::Vector2D DEFAULT_ORTHO_SIZE;      // (100, 100)
    static constexpr float DEFAULT_CLIP_NEAR = 1.0f;
    static constexpr float DEFAULT_CLIP_FAR = 100.0f;

    // ---- data ---------------------------------------------------------------------------
    // Reads the keys present, then takes up and forward from the transform's
    // rotation (side = up x forward); the matrices become stale.
    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // ---- setters: each stores and makes the matrices stale --------------------------------
    void setProjection(int kind);
    void setFieldOfView(const math::Vector2D& degrees);
    void setOrthoSize(const math::Vector2D& size);
    void setClipNear(float distance);
    void setClipFar(float distance);
    // A shift of the projected image in pixels.
    void setProjectionOffset(const math::Vector2D& pixels);
    // These three change no other vector and not the transform.
    void setUp(const math::Vector3D& up);
    void setForward(const math::Vector3D& forward);
    void setSide(const math::Vector3D& side);
    // Nothing at all when the position is the current one.
    void setPosition(const math::Vector3D& position);
    // The transform's axis and angle; up, forward and side follow the rotation.
    void setRotation(const math::Vector3D& axis, float degrees);
    // The rotation Qb x Qa x Qc: Qa turns by a about (-1, 0, 0), Qb by b about
    // (0, -1, 0), Qc by c about (0, 0, -1); up, forward and side follow it.
    void setEulerAngles(float a, float b, float c);

    // ---- queries --------------------------------------------------------------------------
    bool isPerspective() const { return m_projection == PERSPECTIVE; }
    int projection() const { return m_projection; }
    int axisAlignment() const { return m_axisAlignment; }
    Symbol controller() const { return m_controller; }
    const math::Vector3D& position() const { return m_transform.translation(); }
    const math::Transform& transform() const { return m_transform; }
    const math::Vector3D& up() const { return m_up; }
    const math::Vector3D& forward() const { return m_forward; }
    const math::Vector3D& side() const { return m_side; }
    const math::Vector2D& fieldOfView() const { return m_fieldOfView; }
    const math::Vector2D& orthoSize() const { return m_orthoSize; }
    float clipNear() const { return m_clipNear; }
    float clipFar() const { return m_clipFar; }
    const math::Vector2D& projectionOffset() const { return m_projectionOffset; }

    // ---- the canvas ------------------------------------------------------------------------
    // Makes this the canvas's camera (which brings stale matrices up to date and
    // loads the projection and the view).
    void apply(Canvas& canvas);
    // The canvas forgets its camera.
    void unapply(Canvas& canvas);
    // Multiplies the canvas's current matrix by the transform's rotation.
    void applyRotation(Canvas& canvas) const;

    // ---- matrices and mapping ---------------------------------------------------------------
    void updateMatrices() { m_matrices.update(*this); }
    const CameraMatrices& matrices() const { return m_matrices; }
    CameraMatrices& matrices() { return m_matrices; }

    // The window pixel the world point is drawn at.
    math::Vector2D project(const math::Vector3D& point);
    // The points of the near and the far clip plane under the pixel.
    math::Segment unproject(const math::Vector2D& screenPoint);
    void screenToSegment(const math::Vector2D& screenPoint, math::Vector3D& start, math::Vector3D& end);
    // The same for the mouse cursor.
    math::Segment mouseSegment();
    void mouseToSegment(math::Vector3D& start, math::Vector3D& end);
    // The circle a sphere appears as: A and B are the projections of the centre
    // moved by the radius along the side vector each way; the centre (A + B) / 2
    // and the radius |B.x - A.x| / 2.
    math::Circle projectSphere(const math::Vector3D& center, float radius);
    // The half width and half height of the perspective view at the depth of the
    // point (measured in the camera's own frame).
    math::Vector2D viewSizeAtDistance(const math::Vector3D& point) const;

    // ---- fields (in this order) ---------------------------------------------------------------
    int m_projection = PERSPECTIVE;
    int m_axisAlignment = AXIS_NONE;
    Symbol m_controller;
    math::Vector3D m_up{0.0f, 1.0f, 0.0f};
    math::Vector3D m_forward{0.0f, 0.0f, -1.0f};
    math::Vector3D m_side{-1.0f, 0.0f, 0.0f};
    math::Transform m_transform;
    math::Vector2D m_fieldOfView{60.0f, 45.0f};
    math::Vector2D m_orthoSize{100.0f, 100.0f};
    float m_clipNear = DEFAULT_CLIP_NEAR;
    float m_clipFar = DEFAULT_CLIP_FAR;
    math::Vector2D m_projectionOffset{0.0f, 0.0f};
    CameraMatrices m_matrices;

private:
    void setRotationQuaternion(const math::Quaternion& q);
    void invalidate() { m_matrices.m_valid = false; }
};

}  // namespace video
