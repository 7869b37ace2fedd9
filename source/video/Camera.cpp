/*
 * Builds a camera's matrices and reads, writes and changes its settings. Every setter and read
 * clear the valid flag of the camera's CameraMatrices, and project, unproject and
 * Canvas::setCamera call update only when that flag is clear, so changes pile up cheaply and the
 * matrices are rebuilt at the next use. update takes the window's pixel size and viewport and the
 * shell's orientation at that moment. From them it builds the projection, turns it for the
 * orientation and shifts it by the pixel offset. It then derives the world-to-pixel matrix and the
 * two pixel-to-world matrices for the near and far planes.
 */
#include "video/Camera.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "framework/Input.h"
#include "framework/Shell.h"
#include "math/Quaternion.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

namespace {

// Degrees to radians; fields of view are kept in degrees and halved before tan.
constexpr float RADIANS_PER_DEGREE = 0.017453292519943295f;

// Fresh matrices with only a translation or only a scale set, so the chains in update can be
// written as products.
math::Matrix translation(float x, float y, float z) {
    math::Matrix m;
    m.setTranslation(x, y, z);
    return m;
}

math::Matrix scaling(float x, float y, float z) {
    math::Matrix m;
    m.setScale(x, y, z);
    return m;
}

// The name passed to every lookup in read.
constexpr char16_t CAMERA_READER[] = u"video::Camera::read";

// projectionNames and axisNames are indexed by the enum values, so the enum order must match the
// array order.
struct CameraKeys {
    Symbol projection{u"projection"};
    Symbol axisAlignment{u"axisAlignment"};
    Symbol controller{u"controller"};
    Symbol transform{u"transform"};
    Symbol position{u"position"};
    Symbol fovX{u"fovX"};
    Symbol fovY{u"fovY"};
    Symbol clipNear{u"clipNear"};
    Symbol clipFar{u"clipFar"};
    Symbol orthoSize{u"orthoSize"};
    // Projection kinds; OTHER_PROJECTION is written as "other" (any name but
    // the first two reads back as that kind).
    Symbol projectionNames[3] = {Symbol(u"perspective"), Symbol(u"orthographic"), Symbol(u"other")};
    Symbol axisNames[4] = {Symbol(u"axisX"), Symbol(u"axisY"), Symbol(u"axisZ"), Symbol(u"axisNone")};
};

// Built on the first call and shared after it, so each Symbol is made once.
const CameraKeys& cameraKeys() {
    static const CameraKeys k;
    return k;
}

}  // namespace

const math::Vector2D Camera::DEFAULT_FIELD_OF_VIEW(60.0f, 45.0f);
const math::Vector2D Camera::DEFAULT_ORTHO_SIZE(100.0f, 100.0f);

// Floats are compared exactly, so a matrix that differs only by rounding counts as different.
bool CameraMatrices::operator==(const CameraMatrices& other) const {
    return m_valid == other.m_valid && m_view == other.m_view && m_screenView == other.m_screenView &&
           m_projectionMatrix == other.m_projectionMatrix && m_viewport == other.m_viewport &&
           m_worldToScreen == other.m_worldToScreen && m_screenToNear == other.m_screenToNear &&
           m_screenToFar == other.m_screenToFar;
}

void CameraMatrices::update(const Camera& camera) {
    const Window* window = Window::instance();
    // With no window the size is 0 by 0; steps 3 and 8 then skip the pixel-based work, which
    // divides by width and height.
    const float width = window ? static_cast<float>(window->pixelSize().w) : 0.0f;
    const float height = window ? static_cast<float>(window->pixelSize().h) : 0.0f;
    // n and f feed both the projection and the unprojection below. For OTHER_PROJECTION neither
    // projection branch runs, and m_projectionMatrix keeps whatever it held before.
    const float n = camera.m_clipNear;
    const float f = camera.m_clipFar;

    // 1. The projection.
    if (camera.m_projection == Camera::PERSPECTIVE)
        m_projectionMatrix.setPerspective(camera.m_fieldOfView.x, camera.m_fieldOfView.y, n, f);
    else if (camera.m_projection == Camera::ORTHOGRAPHIC)
        m_projectionMatrix.setOrthographic(camera.m_orthoSize.x, camera.m_orthoSize.y, n, f);

    // 2. The display orientation.
    const int orientation = framework::Shell::exists() ? framework::Shell::instance()->orientation() : 0;
    // Orientation 1, 2 and 3 turn the projection by 90, -90 and 180 degrees about (0, 0, -1); 0,
    // any other value and no shell leave it as built. The turn multiplies from the left, so it
    // acts after the projection.
    if (orientation >= 1 && orientation <= 3) {
        const float angle = orientation == 1 ? 90.0f : orientation == 2 ? -90.0f : 180.0f;
        math::Quaternion q;
        q.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f), angle);
        math::Matrix turn;
        turn.setRotation(q);
        m_projectionMatrix = turn * m_projectionMatrix;
    }

    // 3. The projection offset.
    const math::Vector2D& offset = camera.m_projectionOffset;
    // Clip space spans 2 units over the window, so a shift of p pixels is 2 * p / size: 10 pixels
    // on an 800-pixel width is 0.025. Skipped when there is no size to divide by.
    if ((offset.x != 0.0f || offset.y != 0.0f) && width > 0.0f && height > 0.0f)
        m_projectionMatrix = translation(2.0f * offset.x / width, 2.0f * offset.y / height, 0.0f) * m_projectionMatrix;

    // 4. to 7. The view and the screen matrix.
    m_view.setCamera(camera.position(), camera.m_forward, camera.m_up);
    m_screenView = m_view;
    m_viewport = window ? window->viewport() : math::Rectangle();
    // Clip x and y in [-1, 1] are scaled by half the size and moved by half the size, so on an
    // 800-pixel width -1 becomes 0 and 1 becomes 800. The z scale of 0 flattens depth; project
    // reads only x and y.
    m_worldToScreen = translation(width / 2.0f, height / 2.0f, 0.0f) * scaling(width / 2.0f, height / 2.0f, 0.0f) *
                      m_projectionMatrix * m_screenView;

    // 8. The unprojection matrices.
    if (width <= 0.0f || height <= 0.0f) {
        // Identity when there is no size, since fromPixel divides by width and height.
        m_screenToNear.setIdentity();
        m_screenToFar.setIdentity();
    } else {
        math::Vector2D nearHalf;
        math::Vector2D farHalf;
        if (camera.m_projection == Camera::PERSPECTIVE) {
            // The half extent at distance d is tan(fov / 2) * d: with fovX 60, near 1 and far 100
            // that is about 0.577 and 57.7.
            const float tx = std::tan(camera.m_fieldOfView.x * RADIANS_PER_DEGREE / 2.0f);
            const float ty = std::tan(camera.m_fieldOfView.y * RADIANS_PER_DEGREE / 2.0f);
            nearHalf = math::Vector2D(tx * n, ty * n);
            farHalf = math::Vector2D(tx * f, ty * f);
        } else {
            // Orthographic and OTHER_PROJECTION both take half the ortho size at both planes, so
            // the near and far points under a pixel differ only in depth.
            nearHalf = math::Vector2D(camera.m_orthoSize.x / 2.0f, camera.m_orthoSize.y / 2.0f);
            farHalf = nearHalf;
        }
        math::Matrix orientationMatrix;
        // placed turns camera-space points by the frame built from back (the reverse of forward)
        // and up, then moves them to the eye.
        const math::Vector3D back(-camera.m_forward.x, -camera.m_forward.y, -camera.m_forward.z);
        orientationMatrix.setLookAt(back, camera.m_up);
        const math::Vector3D& eye = camera.position();
        const math::Matrix placed = translation(eye.x, eye.y, eye.z) * orientationMatrix;
        // fromPixel removes the projection offset, then maps 0..width to -1..1: on an 800-pixel
        // width with no offset, pixel 400 gives 0 and pixel 800 gives 1. The result is scaled to
        // the half extents and pushed to -n or -f, as the camera looks along -z.
        const math::Matrix fromPixel = translation(-1.0f, -1.0f, 0.0f) * scaling(2.0f / width, 2.0f / height, 1.0f) *
                                       translation(-offset.x, -offset.y, 0.0f);
        m_screenToNear = placed * translation(0.0f, 0.0f, -n) * scaling(nearHalf.x, nearHalf.y, 1.0f) * fromPixel;
        m_screenToFar = placed * translation(0.0f, 0.0f, -f) * scaling(farHalf.x, farHalf.y, 1.0f) * fromPixel;
    }

    // 9.
    m_valid = true;
}

// ---- data ---------------------------------------------------------------------------------

void Camera::read(const bang::Dictionary& dictionary) {
    const CameraKeys& k = cameraKeys();
    Symbol name;
    if (bang::lookup(dictionary, k.projection, bang::TYPE_SYMBOL, name, CAMERA_READER)) {
        m_projection = name == k.projectionNames[PERSPECTIVE]    ? PERSPECTIVE
                       : name == k.projectionNames[ORTHOGRAPHIC] ? ORTHOGRAPHIC
                                                                 : OTHER_PROJECTION;
    }
    // The loop overwrites AXIS_NONE with the index of a matching name among the first three.
    if (bang::lookup(dictionary, k.axisAlignment, bang::TYPE_SYMBOL, name, CAMERA_READER)) {
        m_axisAlignment = AXIS_NONE;
        for (int i = AXIS_X; i < AXIS_NONE; ++i)
            if (name == k.axisNames[i]) m_axisAlignment = i;
    }
    bang::lookup(dictionary, k.controller, bang::TYPE_SYMBOL, m_controller, CAMERA_READER);
    // The transform is read before position, so when both keys are given the position replaces the
    // transform's translation.
    bang::Dictionary transform;
    if (bang::lookup(dictionary, k.transform, bang::TYPE_DICT, transform, CAMERA_READER)) m_transform.read(transform);
    math::Vector3D position;
    if (bang::lookup(dictionary, k.position, bang::TYPE_ARRAY, position, CAMERA_READER))
        m_transform.setTranslation(position);
    bang::lookup(dictionary, k.fovX, bang::TYPE_NUM, m_fieldOfView.x, CAMERA_READER);
    bang::lookup(dictionary, k.fovY, bang::TYPE_NUM, m_fieldOfView.y, CAMERA_READER);
    bang::lookup(dictionary, k.clipNear, bang::TYPE_NUM, m_clipNear, CAMERA_READER);
    bang::lookup(dictionary, k.clipFar, bang::TYPE_NUM, m_clipFar, CAMERA_READER);
    bang::lookup(dictionary, k.orthoSize, bang::TYPE_ARRAY, m_orthoSize, CAMERA_READER);

    // The vectors are rebuilt from the transform's rotation on every read, even when no transform
    // key was present, so values set earlier through setUp, setForward or setSide are replaced.
    m_up = m_transform.rotation().rotate(math::Vector3D(0.0f, 1.0f, 0.0f));
    m_forward = m_transform.rotation().rotate(math::Vector3D(0.0f, 0.0f, -1.0f));
    m_side = m_up.cross(m_forward);
    invalidate();
}

void Camera::write(bang::Dictionary& dictionary) const {
    const CameraKeys& k = cameraKeys();
    // PERSPECTIVE is the default and is not written; any value other than ORTHOGRAPHIC,
    // out-of-range ints included, is written as "other".
    if (m_projection != PERSPECTIVE) {
        const int kind = m_projection == ORTHOGRAPHIC ? ORTHOGRAPHIC : OTHER_PROJECTION;
        dictionary.insert(k.projection, bang::Token(k.projectionNames[kind]));
    }
    if (m_axisAlignment != AXIS_NONE) {
        // A value outside AXIS_X..AXIS_Z is written as "axisNone", keeping the index inside
        // axisNames.
        const int axis = m_axisAlignment >= AXIS_X && m_axisAlignment < AXIS_NONE ? m_axisAlignment : AXIS_NONE;
        dictionary.insert(k.axisAlignment, bang::Token(k.axisNames[axis]));
    }
    // Written only when the controller's text is non-null and not empty.
    if (m_controller.text() && m_controller.text()[0] != 0) dictionary.insert(k.controller, bang::Token(m_controller));
    dictionary.insert(k.position, position().toArray());
    // Values equal to their defaults are left out. read keeps the current value for a missing key,
    // so a round trip restores a default only into a camera that already holds it.
    if (m_fieldOfView.x != DEFAULT_FIELD_OF_VIEW.x) dictionary.insert(k.fovX, bang::Token(m_fieldOfView.x));
    if (m_fieldOfView.y != DEFAULT_FIELD_OF_VIEW.y) dictionary.insert(k.fovY, bang::Token(m_fieldOfView.y));
    if (m_orthoSize != DEFAULT_ORTHO_SIZE) dictionary.insert(k.orthoSize, m_orthoSize.toArray());
    if (m_clipNear != DEFAULT_CLIP_NEAR) dictionary.insert(k.clipNear, bang::Token(m_clipNear));
    if (m_clipFar != DEFAULT_CLIP_FAR) dictionary.insert(k.clipFar, bang::Token(m_clipFar));
}

// ---- setters ------------------------------------------------------------------------------

void Camera::setProjection(int kind) {
    m_projection = kind;
    invalidate();
}

void Camera::setFieldOfView(const math::Vector2D& degrees) {
    m_fieldOfView = degrees;
    invalidate();
}

void Camera::setOrthoSize(const math::Vector2D& size) {
    m_orthoSize = size;
    invalidate();
}

void Camera::setClipNear(float distance) {
    m_clipNear = distance;
    invalidate();
}

void Camera::setClipFar(float distance) {
    m_clipFar = distance;
    invalidate();
}

void Camera::setProjectionOffset(const math::Vector2D& pixels) {
    m_projectionOffset = pixels;
    invalidate();
}

void Camera::setUp(const math::Vector3D& up) {
    m_up = up;
    invalidate();
}

void Camera::setForward(const math::Vector3D& forward) {
    m_forward = forward;
    invalidate();
}

void Camera::setSide(const math::Vector3D& side) {
    m_side = side;
    invalidate();
}

void Camera::setPosition(const math::Vector3D& position) {
    // An equal position returns before invalidate, so the matrices stay valid.
    if (position == m_transform.translation()) return;
    m_transform.setTranslation(position);
    invalidate();
}

void Camera::setRotation(const math::Vector3D& axis, float degrees) {
    // The transform keeps the axis and angle that applyRotation reads; the vectors come from the
    // same rotation built as a quaternion.
    m_transform.setAxis(axis);
    m_transform.setAngle(degrees);
    math::Quaternion q;
    q.setAxisAngle(axis, degrees);
    setRotationQuaternion(q);
}

void Camera::setEulerAngles(float a, float b, float c) {
    math::Quaternion qa, qb, qc;
    qa.setAxisAngle(math::Vector3D(-1.0f, 0.0f, 0.0f), a);
    qb.setAxisAngle(math::Vector3D(0.0f, -1.0f, 0.0f), b);
    qc.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f), c);
    const math::Quaternion q = qb * qa * qc;
    // The transform gets the same rotation as axis and angle, so applyRotation turns the canvas as
    // the vectors do.
    m_transform.setAxisAngleOf(q);
    setRotationQuaternion(q);
}

void Camera::setRotationQuaternion(const math::Quaternion& q) {
    // side = up x forward: with the default up (0, 1, 0) and forward (0, 0, -1) that is (-1, 0,
    // 0), the default side.
    m_up = q.rotate(math::Vector3D(0.0f, 1.0f, 0.0f));
    m_forward = q.rotate(math::Vector3D(0.0f, 0.0f, -1.0f));
    m_side = m_up.cross(m_forward);
    invalidate();
}

// ---- the canvas ---------------------------------------------------------------------------

void Camera::apply(Canvas& canvas) { canvas.setCamera(this); }

void Camera::unapply(Canvas& canvas) { canvas.clearCamera(); }

void Camera::applyRotation(Canvas& canvas) const {
    canvas.rotateAxis(m_transform.angle(), m_transform.axis());
}

// ---- mapping ------------------------------------------------------------------------------

math::Vector2D Camera::project(const math::Vector3D& point) {
    // Matrices are rebuilt lazily on first use after a change.
    if (!m_matrices.m_valid) updateMatrices();
    const math::Vector3D projected = m_matrices.m_worldToScreen.transformPoint(point);
    return math::Vector2D(projected.x, projected.y);
}

math::Circle Camera::projectSphere(const math::Vector3D& center, float radius) {
    math::Vector3D along = m_side;
    along *= radius;
    const math::Vector2D a = project(center + along);
    const math::Vector2D b = project(center - along);
    // Only the x distance sets the radius: A at (390, 300) and B at (410, 300) give radius 10 and
    // centre (400, 300).
    return math::Circle(std::fabs(b.x - a.x) / 2.0f, math::Vector2D((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f));
}

math::Segment Camera::unproject(const math::Vector2D& screenPoint) {
    // Pixel z is 0, which the near and far matrices place on their planes.
    if (!m_matrices.m_valid) updateMatrices();
    const math::Vector3D pixel(screenPoint.x, screenPoint.y, 0.0f);
    return math::Segment(m_matrices.m_screenToNear.transformPoint(pixel),
                         m_matrices.m_screenToFar.transformPoint(pixel));
}

void Camera::screenToSegment(const math::Vector2D& screenPoint, math::Vector3D& start, math::Vector3D& end) {
    const math::Segment segment = unproject(screenPoint);
    start = segment.start;
    end = segment.end;
}

math::Segment Camera::mouseSegment() { return unproject(framework::Input::instance()->cursorPosition()); }

void Camera::mouseToSegment(math::Vector3D& start, math::Vector3D& end) {
    screenToSegment(framework::Input::instance()->cursorPosition(), start, end);
}

math::Vector2D Camera::viewSizeAtDistance(const math::Vector3D& point) const {
    // A point in front of the camera has negative local z. 10 units ahead gives depth 10 and, with
    // fovX 60, a half width of about 5.77. The field of view is used whatever the projection kind.
    const float depth = -m_transform.toLocal(point).z;
    return math::Vector2D(std::tan(m_fieldOfView.x * RADIANS_PER_DEGREE / 2.0f) * depth,
                          std::tan(m_fieldOfView.y * RADIANS_PER_DEGREE / 2.0f) * depth);
}

}  // namespace video
