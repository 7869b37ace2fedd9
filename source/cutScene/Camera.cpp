/*
 * Reads and plays the camera key frames of one shot. Camera::read fills the FrameList with a Frame
 * built from each frame dictionary. Camera::update sets the list's time, lets it evaluate the
 * current frame into a scratch Frame, and moves the video camera to that frame's translation.
 * Frame adds a translation to the base key frame and interpolates it by the base blend of the
 * local time.
 */
#include "cutScene/Camera.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "cutScene/Dictionaries.h"

namespace cutScene {

namespace {

constexpr const char16_t* CAMERA_READER = u"cutScene::Camera::read";
constexpr const char16_t* FRAME_READER = u"cutScene::Camera::Frame::read";

}  // namespace

// ---- key frames ------------------------------------------------------------------------------

Symbol Camera::Frame::typeName() const {
    static const Symbol NAME(u"cameraFrame");
    return NAME;
}

void Camera::Frame::read(const bang::Dictionary& dictionary) {
    static const Symbol TRANSLATION(u"translation");
    animation::Frame::read(dictionary);
    // The base keys are read first, so the duration and tween come from the base reader and only
    // "translation" is added here.
    bang::lookup(dictionary, TRANSLATION, bang::TYPE_ARRAY, translation, FRAME_READER);
}

void Camera::Frame::reset() {
    animation::Frame::reset();
    translation.set(0.0f, 0.0f, 0.0f);
}

void Camera::Frame::evaluate(const animation::Frame* next, float localTime, animation::Frame& out) const {
    Frame& state = static_cast<Frame&>(out);
    const Frame* to = static_cast<const Frame*>(next);
    // The last frame has no successor, so the whole frame is copied and the position holds for the
    // rest of the shot.
    if (!to) {
        state = *this;
        return;
    }
    state.translation = lerpVector3D(blend(localTime), translation, to->translation);
}

// ---- the camera ------------------------------------------------------------------------------

Camera::Camera() {
    m_frames.add(new Frame());
    m_camera.setClipFar(FAR_CLIP);
}

void Camera::read(const bang::Dictionary& dictionary) {
    static const Symbol FRAMES(u"frames");
    bang::Array frames;
    // Without a "frames" array the earlier frames stay. An empty array clears them all, and update
    // then leaves the camera where it is.
    if (!bang::lookup(dictionary, FRAMES, bang::TYPE_ARRAY, frames, CAMERA_READER)) return;
    m_frames.clear();
    forEachDictionary(frames, CAMERA_READER, u"frame", [&](const bang::Dictionary& definition) {
        auto* frame = new Frame();
        frame->read(definition);
        m_frames.add(frame);
    });
}

void Camera::update(float time) {
    m_frames.setTime(time);
    // With no current frame, as after reading an empty array, there is nothing to evaluate.
    if (!m_frames.currentFrame()) return;
    Frame state;
    m_frames.evaluate(state);
    m_camera.setPosition(state.translation);
}

}  // namespace cutScene
