/*
 * Reads a shot from its dictionary and plays it. advance and setTime both move the shot's clock
 * and place the camera at the resulting time, but advance updates the scene by the step while
 * setTime sets the scene's time outright. render applies the camera to the canvas and draws the
 * scene through one reused render list.
 */
#include "cutScene/Shot.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace cutScene {

namespace {

constexpr const char16_t* SHOT_READER = u"cutScene::Shot::read";

}  // namespace

void Shot::read(const bang::Dictionary& dictionary) {
    static const Symbol SCENE(u"scene");
    static const Symbol DURATION(u"duration");
    static const Symbol CAMERA(u"camera");
    bang::Dictionary part;
    // One `part` serves both sub-dictionaries; when the scene or camera lookup fails, the matching
    // member is not read at all.
    if (bang::lookup(dictionary, SCENE, bang::TYPE_DICT, part, SHOT_READER)) m_scene.read(part);
    bang::lookup(dictionary, DURATION, bang::TYPE_NUM, m_duration, SHOT_READER);
    if (bang::lookup(dictionary, CAMERA, bang::TYPE_DICT, part, SHOT_READER)) m_camera.read(part);
}

void Shot::advance(float step) {
    m_localTime += step;
    m_camera.update(m_localTime);
    m_scene.update(step);
}

void Shot::setTime(float time) {
    m_localTime = time;
    m_camera.update(time);
    m_scene.setTime(time);
}

void Shot::restartScene() { m_scene.resetTimes(); }

void Shot::render(video::Canvas& canvas) {
    static const Symbol SHADOW(u"shadow");
    video::Camera& camera = m_camera.camera();
    camera.apply(canvas);
    m_scene.render(m_renderList, camera);
    // The shadow pass only draws and keeps the list, so the main pass can draw the same items and
    // then empty the list for the next frame.
    video::RenderList::renderAll(m_renderList, canvas, SHADOW);
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());
}

}  // namespace cutScene
