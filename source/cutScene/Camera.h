#pragma once
// cutScene::Camera: the camera of one shot of a cut scene. A run of key frames
// (animation::FrameList of Camera::Frame) carries a video::Camera through the
// shot: each frame gives a position and how long it lasts, and its tween says
// how the position moves from there towards the next frame's; the last frame
// holds its position for as long as the shot goes on. Only the position
// moves: the camera keeps looking along (0, 0, -1) with y up, through the
// camera's default perspective projection, clipped from 1 to 10000.
//
// Dictionary form: "frames", an array of frame dictionaries with "duration"
// (seconds, 1 when absent), "tween" ("immediate" stays at this frame's
// position for the whole frame, then jumps; "linear", "easeInOut", "easeIn",
// "easeOut"; any other name or none is linear) and "translation" [x y z]
// ((0, 0, 0) when absent). The frames read replace every frame held before.
// A camera is made with one default frame at (0, 0, 0).

#include "animation/Frame.h"
#include "animation/FrameList.h"
#include "math/Vector3D.h"
#include "video/Camera.h"

namespace bang {
class Dictionary;
}

namespace cutScene {

class Camera {
public:
    class Frame : public animation::Frame {
    public:
        Frame() = default;
        // "cameraFrame".
        Symbol typeName() const override;
        // The duration and the tween, then "translation". Writing gives the
        // base keys only: the position is not written.
        void read(const bang::Dictionary& dictionary) override;
        // Duration 1 and the translation (0, 0, 0).
        void reset() override;
        // The position `localTime` into this frame, moved towards the next
        // frame's by the tween; without a next frame a copy of this one.
        void evaluate(const animation::Frame* next, float localTime, animation::Frame& out) const override;

        math::Vector3D translation{0.0f, 0.0f, 0.0f};
    };

    // One default frame; the far clip at 10000.
    Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void read(const bang::Dictionary& dictionary);
    // Puts the camera where the key frames say it stands `time` seconds into
    // the shot. Without frames it stays where it is.
    void update(float time);

    video::Camera& camera() { return m_camera; }
    const video::Camera& camera() const { return m_camera; }
    const animation::FrameList& frames() const { return m_frames; }

    static constexpr float FAR_CLIP = 10000.0f;

private:
    animation::FrameList m_frames;
    video::Camera m_camera;
};

}  // namespace cutScene
