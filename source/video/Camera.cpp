#include "video/Camera.h"

#include <cmath>

#include "framework/Shell.h"
#include "math/Quaternion.h"
#include "video/Window.h"

namespace video {

namespace {

constexpr float RADIANS_PER_DEGREE = 0.017453292519943295f;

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

}  // namespace

bool CameraMatrices::operator==(const CameraMatrices& other) const {
    return m_valid == other.m_valid && m_view == other.m_view && m_screenView == other.m_screenView &&
           m_projectionMatrix == other.m_projectionMatrix && m_viewport == other.m_viewport &&
           m_worldToScreen == other.m_worldToScreen && m_screenToNear == other.m_screenToNear &&
           m_screenToFar == other.m_screenToFar;
}

void CameraMatrices::update(const Camera& camera) {
    const Window* window = Window::instance();
    const float width = window ? static_cast<float>(window->pixelSize().w) : 0.0f;
    const float height = window ? static_cast<float>(window->pixelSize().h) : 0.0f;
    const float n = camera.m_clipNear;
    const float f = camera.m_clipFar;

    // 1. The projection.
    if (camera.m_projection == Camera::PERSPECTIVE)
        m_projectionMatrix.setPerspective(camera.m_fieldOfView.x, camera.m_fieldOfView.y, n, f);
    else if (camera.m_projection == Camera::ORTHOGRAPHIC)
        m_projectionMatrix.setOrthographic(camera.m_orthoSize.x, camera.m_orthoSize.y, n, f);

    // 2. The display orientation.
    const int orientation = framework::Shell::exists() ? framework::Shell::instance()->orientation() : 0;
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
    if ((offset.x != 0.0f || offset.y != 0.0f) && width > 0.0f && height > 0.0f)
        m_projectionMatrix = translation(2.0f * offset.x / width, 2.0f * offset.y / height, 0.0f) * m_projectionMatrix;

    // 4. to 7. The view and the screen matrix.
    m_view.setCamera(camera.position(), camera.m_forward, camera.m_up);
    m_screenView = m_view;
    m_viewport = window ? window->viewport() : math::Rectangle();
    m_worldToScreen = translation(width / 2.0f, height / 2.0f, 0.0f) * scaling(width / 2.0f, height / 2.0f, 0.0f) *
                      m_projectionMatrix * m_screenView;

    // 8. The unprojection matrices.
    if (width <= 0.0f || height <= 0.0f) {
        m_screenToNear.setIdentity();
        m_screenToFar.setIdentity();
    } else {
        math::Vector2D nearHalf;
        math::Vector2D farHalf;
        if (camera.m_projection == Camera::PERSPECTIVE) {
            const float tx = std::tan(camera.m_fieldOfView.x * RADIANS_PER_DEGREE / 2.0f);
            const float ty = std::tan(camera.m_fieldOfView.y * RADIANS_PER_DEGREE / 2.0f);
            nearHalf = math::Vector2D(tx * n, ty * n);
            farHalf = math::Vector2D(tx * f, ty * f);
        } else {
            nearHalf = math::Vector2D(camera.m_orthoSize.x / 2.0f, camera.m_orthoSize.y / 2.0f);
            farHalf = nearHalf;
        }
        math::Matrix orientationMatrix;
        const math::Vector3D back(-camera.m_forward.x, -camera.m_forward.y, -camera.m_forward.z);
        orientationMatrix.setLookAt(back, camera.m_up);
        const math::Vector3D& eye = camera.position();
        const math::Matrix placed = translation(eye.x, eye.y, eye.z) * orientationMatrix;
        const math::Matrix fromPixel = translation(-1.0f, -1.0f, 0.0f) * scaling(2.0f / width, 2.0f / height, 1.0f) *
                                       translation(-offset.x, -offset.y, 0.0f);
        m_screenToNear = placed * translation(0.0f, 0.0f, -n) * scaling(nearHalf.x, nearHalf.y, 1.0f) * fromPixel;
        m_screenToFar = placed * translation(0.0f, 0.0f, -f) * scaling(farHalf.x, farHalf.y, 1.0f) * fromPixel;
    }

    // 9.
    m_valid = true;
}

math::Vector2D Camera::project(const math::Vector3D& point) {
    if (!m_matrices.m_valid) updateMatrices();
    const math::Vector3D projected = m_matrices.m_worldToScreen.transformPoint(point);
    return math::Vector2D(projected.x, projected.y);
}

math::Circle Camera::projectSphere(const math::Vector3D& center, float radius) {
    math::Vector3D along = m_side;
    along *= radius;
    const math::Vector2D a = project(center + along);
    const math::Vector2D b = project(center - along);
    return math::Circle(std::fabs(b.x - a.x) / 2.0f, math::Vector2D((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f));
}

}  // namespace video
