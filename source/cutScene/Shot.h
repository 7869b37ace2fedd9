#pragma once
// cutScene::Shot: one shot of a cut scene: a 3D scene (video::Scene3D) seen
// through the shot's own moving camera for a set time. The shot keeps its own
// clock: a shot that becomes current goes on from where its clock stands (0
// for a shot that has not played since it was read).
//
// Dictionary form: "scene" (the scene's dictionary: "items", "renderScale"),
// "duration" (seconds, 1 when absent) and "camera" (cutScene/Camera.h).

#include "cutScene/Camera.h"
#include "sceneItems/Scene3D.h"
#include "video/RenderList.h"

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace cutScene {

class Shot {
public:
    Shot() = default;
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    // "scene", then "duration", then "camera".
    void read(const bang::Dictionary& dictionary);
    // The clock moves on by `step`; the camera goes where the new time puts it
    // and the scene is updated by the step.
    void advance(float step);
    // The clock, the camera and the scene all set to `time`.
    void setTime(float time);
    // The scene's items start again.
    void restartScene();
    // Draws through the shot's camera, which becomes the canvas's camera: the
    // items the camera sees (and those always drawn), farthest first, for the
    // pass "shadow" and then for the main pass. The camera stays on the canvas.
    void render(video::Canvas& canvas);

    float localTime() const { return m_localTime; }
    float duration() const { return m_duration; }
    video::Scene3D& scene() { return m_scene; }
    Camera& camera() { return m_camera; }

private:
    float m_localTime = 0.0f;
    float m_duration = 1.0f;
    video::Scene3D m_scene;
    // Filled and emptied every frame; its storage stays for the next one.
    video::Renderable3DList m_renderList;
    Camera m_camera;
};

}  // namespace cutScene
