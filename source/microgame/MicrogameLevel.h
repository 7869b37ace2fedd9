#pragma once
// microgame::MicrogameLevel: the base of a microgame's level: a camera, a 3D
// scene, named lists of 3D effects and the page names of the level data. The
// microgame makes it (createLevel), reads it from the level data, begins it,
// and each frame updates it, draws it and offers it input.
//
// The camera stands at (0, 15, 40) looking along -z with +y up, its far clip
// at 3000. Drawing: the camera's view of the scene (renderScene: the items
// tagged "ground", then the effects of the list "default" and the items
// tagged "default", their shadows first), then the 2D pass (render2D) in
// window pixels.
//
// Level data keys read here: "scene3D" (a scene dictionary; replaces the
// scene) and "pages" (page names by key).

#include "bang/Dictionary.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "sceneItems/Scene3D.h"
#include "video/Camera.h"
#include "video/Effect3DLists.h"
#include "video/RenderList.h"

namespace framework {
class Event;
}
namespace video {
class Canvas;
class Effect3D;
}  // namespace video

namespace microgame {

class Microgame;

class MicrogameLevel {
public:
    explicit MicrogameLevel(Microgame& owner);
    // Deletes the scene's items and the effects. (The owning microgame
    // deletes its level through the derived type.)
    virtual ~MicrogameLevel();
    MicrogameLevel(const MicrogameLevel&) = delete;
    MicrogameLevel& operator=(const MicrogameLevel&) = delete;

    // ---- virtual operations -------------------------------------------------------------------
    // The scene's clock, then updateEffects.
    virtual void update(float step);
    // The camera's view (renderScene), then the 2D pass in window pixels (render2D).
    virtual void render(video::Canvas& canvas);
    // Not consumed here.
    virtual bool handleEvent(const framework::Event& event);
    // "scene3D" replaces the scene; "pages" becomes the pages.
    virtual void read(const bang::Dictionary& levelData);
    // The scene's items start again; so do the text animations of the pages
    // the level names.
    virtual void begin();
    // A new effect of the particle system of the name at the position and
    // scale, lasting until its system is done, into the list of the name.
    virtual void addEffect(Symbol name, const math::Vector3D& position, float scale, Symbol listName);
    // Appends the effect to the list of the name, which owns it from then on
    // (a list the level lacks: one log line, the effect deleted).
    virtual void addToLayer(video::Effect3D* effect, Symbol listName);
    virtual bool isComplete() = 0;
    virtual bool isFailed() = 0;
    // Called once after the complete (failed) page opened; nothing here.
    virtual void onComplete() {}
    virtual void onFailed() {}
    // "complete" gives "levelComplete", "failed" "levelFailed"; any other key
    // the empty symbol.
    virtual Symbol defaultPage(Symbol key);
    // The 2D pass; nothing here.
    virtual void render2D(video::Canvas& canvas) {}
    // The scene and the effects in the camera's view.
    virtual void renderScene(video::Canvas& canvas);

    // ---- the rest ------------------------------------------------------------------------------
    // The page name of the key: the level data's "pages" entry when it has
    // one, otherwise defaultPage.
    Symbol page(Symbol key);
    // Every list's effects age; those that are done go.
    void updateEffects(float step);

    Microgame& owner() const { return m_owner; }
    video::Camera& camera() { return m_camera; }
    video::Scene3D& scene() { return m_scene; }
    video::Renderable3DList& renderList() { return m_renderList; }
    video::Effect3DLists& effectLists() { return m_effectLists; }
    const bang::Dictionary& pages() const { return m_pages; }

private:
    Microgame& m_owner;
    video::Camera m_camera;
    video::Scene3D m_scene;
    video::Renderable3DList m_renderList;
    video::Effect3DLists m_effectLists;
    bang::Dictionary m_pages;
};

}  // namespace microgame
