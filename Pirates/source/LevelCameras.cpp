/*
 * Builds the transforms of the build and dive cameras and copies them into a video::Camera through
 * one shared helper. Each camera keeps its own transform, which updateTransform() rebuilds
 * whenever the height, pitch or position changes. BuildCamera needs reset() before a phase and
 * then update() each frame with a fresh required height. DiveCamera needs start() before update().
 */
#include "Pirates/source/LevelCameras.h"

#include <algorithm>
#include <cmath>

#include "math/Interpolation.h"
#include "video/Camera.h"

namespace pirates {

namespace {

constexpr float CAMERA_DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;

const math::Vector3D CAMERA_PITCH_AXIS(-1.0f, 0.0f, 0.0f);

// The camera takes the transform's rotation (its up and forward follow) and
// its translation.
void applyCameraTransform(const math::Transform& transform, video::Camera& camera) {
    camera.setRotation(transform.axis(), transform.angle());
    camera.setPosition(transform.translation());
}

}  // namespace

// ---- BuildCamera ------------------------------------------------------------------------------------

float BuildCamera::requiredHeight(const math::Vector3D& extents, const math::Vector2D& fieldOfView) {
    // Example: fields of view (90, 60) and extents (100, 0, 50) give 100 / tan 45 = 100 and 50 /
    // tan 30 ≈ 86.6, so the height is 100.
    const float tanX = std::tan(fieldOfView.x * CAMERA_DEGREES_TO_RADIANS / 2.0f);
    const float tanY = std::tan(fieldOfView.y * CAMERA_DEGREES_TO_RADIANS / 2.0f);
    const float hx = tanX != 0.0f ? extents.x / tanX : 0.0f;
    const float hz = tanY != 0.0f ? extents.z / tanY : 0.0f;
    // A height that is not a number gives way to the others.
    float height = LEAST_HEIGHT;
    // Comparisons with NaN are false, so such a height is never picked.
    if (hx > height) height = hx;
    if (hz > height) height = hz;
    return height;
}

void BuildCamera::reset(float required) {
    // A blend of 1 means the ease is already done, so update() holds this height until a larger
    // one is needed.
    m_height = m_startHeight = m_targetHeight = required;
    m_blend = 1.0f;
    updateTransform();
}

void BuildCamera::update(float step, float required) {
    // A smaller requirement is ignored, so the camera never comes down. A climb restarts from the
    // current height, even in the middle of a climb.
    if (m_targetHeight < required) {
        m_startHeight = m_height;
        m_targetHeight = required;
        m_blend = 0.0f;
    }
    // The blend grows by the step, so a climb finishes in one second.
    m_blend = std::clamp(m_blend + step, 0.0f, 1.0f);
    m_height = math::interpolateEaseInOut(m_startHeight, m_targetHeight, m_blend);
    updateTransform();
}

void BuildCamera::updateTransform() {
    m_transform.setAxis(CAMERA_PITCH_AXIS);
    m_transform.setAngle(-90.0f);
    // The offset (0, 0, height) is turned by the -90 degree pitch, so the camera sits height units
    // from the origin along the turned axis.
    m_transform.setTranslation(m_transform.rotateDirection(math::Vector3D(0.0f, 0.0f, m_height)));
}

void BuildCamera::applyTo(video::Camera& camera) const { applyCameraTransform(m_transform, camera); }

// ---- DiveCamera -------------------------------------------------------------------------------------

void DiveCamera::start(const math::Vector3D& from, const math::Vector3D& to, float startPitch, float endPitch) {
    m_pitch = m_startPitch = startPitch;
    m_endPitch = endPitch;
    m_pitchBlend = 0.0f;
    m_position = m_from = from;
    m_to = to;
    m_moveBlend = 0.0f;
    updateTransform();
}

void DiveCamera::update(float step) {
    // Both blends grow at RATE, so pitch and position finish together after 1 / 0.3 ≈ 3.3 seconds.
    m_pitchBlend = std::clamp(m_pitchBlend + RATE * step, 0.0f, 1.0f);
    m_pitch = math::interpolateEaseInOut(m_startPitch, m_endPitch, m_pitchBlend);
    m_moveBlend = std::clamp(m_moveBlend + RATE * step, 0.0f, 1.0f);
    // Position eases with a cosine curve and pitch with interpolateEaseInOut; both reach their
    // ends at a blend of 1.
    m_position = m_from + math::scaled(m_to - m_from, math::easeInOutCosine(m_moveBlend));
    updateTransform();
}

void DiveCamera::updateTransform() {
    m_transform.setAxis(CAMERA_PITCH_AXIS);
    m_transform.setAngle(m_pitch);
    m_transform.setTranslation(m_position);
}

void DiveCamera::applyTo(video::Camera& camera) const { applyCameraTransform(m_transform, camera); }

}  // namespace pirates
