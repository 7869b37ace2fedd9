/*
 * Keeps a scene's 3D items in a vector and owns them: removeItem, clear and the destructor delete
 * them. update moves the clock forward, then gives every item the new time and the step. The
 * render overloads pick items by tag and by each item's own visibility test, and insert them into
 * a depth-sorted list from the camera's position and forward direction. hitTestAmong depth-sorts
 * the candidates into a shared scratch list and returns the first item hit, testing from the end
 * of that list towards the front.
 */
#include "sceneItems/Scene3D.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "misc/Log.h"
#include "sceneItems/Scene3DCharacter.h"
#include "sceneItems/Scene3DCreatures.h"
#include "sceneItems/Scene3DEffects.h"
#include "sceneItems/Scene3DItem.h"
#include "video/Camera.h"

namespace video {

// clear deletes the items from the last to the first; deallocate then releases the vector's own
// storage.
Scene3D::~Scene3D() {
    clear();
    m_items.deallocate();
}

// Items are appended to those already held, never replacing them. Non-dictionary elements are
// logged and skipped, and a null from the factory is dropped by add. An absent "renderScale"
// leaves the scale unchanged.
void Scene3D::read(const bang::Dictionary& dictionary) {
    static const Symbol itemsKey(u"items");
    static const Symbol renderScaleKey(u"renderScale");
    static const char16_t* const reader = u"video::Scene3D::read";
    bang::Array items;
    if (bang::lookup(dictionary, itemsKey, bang::TYPE_ARRAY, items, reader)) {
        for (unsigned i = 0; i < items.size(); ++i) {
            const bang::Token& element = items.get(i);
            if (element.type() != bang::TYPE_DICT) {
                logReportf(u"%s: item %u is no dictionary; left out", reader, i);
                continue;
            }
            add(createScene3DItem(element.dictionary(), this));
        }
    }
    bang::lookup(dictionary, renderScaleKey, bang::TYPE_NUM, m_renderScale, reader);
}

void Scene3D::add(Scene3DItem* item) {
    if (item) m_items.put(item);
}

// setTime comes before advance, so each item's advance sees the time already moved forward by the
// step.
void Scene3D::update(float step) {
    m_time += step;
    for (Scene3DItem* item : m_items) {
        item->setTime(m_time);
        item->advance(step);
    }
}

void Scene3D::setTime(float time) {
    m_time = time;
    for (Scene3DItem* item : m_items) item->setTime(time);
}

// The visibility test runs only for items whose testsVisibility is true; the others always go into
// the list.
void Scene3D::render(Renderable3DList& list, Camera& camera, Symbol tag) {
    for (Scene3DItem* item : m_items) {
        if (item->tag() != tag) continue;
        if (item->testsVisibility() && !item->isVisible(camera)) continue;
        RenderList::insertByDepth(list, item, camera.position(), camera.forward());
    }
}

void Scene3D::render(Renderable3DList& list, Camera& camera) {
    for (Scene3DItem* item : m_items) {
        if (item->testsVisibility() && !item->isVisible(camera)) continue;
        RenderList::insertByDepth(list, item, camera.position(), camera.forward());
    }
}

// Unlike render, this neither sorts nor tests visibility; items draw in the order they are held.
void Scene3D::renderTagged(Canvas& canvas, Symbol tag, Symbol pass) {
    for (Scene3DItem* item : m_items)
        if (item->tag() == tag) item->render3D(canvas, pass);
}

void Scene3D::renderAll(Canvas& canvas, Symbol pass) {
    for (Scene3DItem* item : m_items) item->render3D(canvas, pass);
}

void Scene3D::preload() {
    for (Scene3DItem* item : m_items) item->preload();
}

void Scene3D::resetTimes() {
    for (Scene3DItem* item : m_items) item->resetTime();
}

// Unknown items are ignored. A found item is removed and deleted, so the caller's pointer dangles
// afterwards.
void Scene3D::removeItem(Scene3DItem* item) {
    const int index = m_items.indexOf(item);
    if (index < 0) return;
    m_items.removeAt(static_cast<unsigned>(index));
    delete item;
}

// The render scale is not reset.
void Scene3D::clear() {
    m_time = 0.0f;
    while (!m_items.isEmpty()) delete m_items.pop();
}

Scene3DItem* Scene3D::hitTest(Camera& camera, const math::Vector2D& point, Color& color, Symbol tag) {
    return hitTestAmong(camera, point, color, &tag);
}

Scene3DItem* Scene3D::hitTest(Camera& camera, const math::Vector2D& point, Color& color) {
    return hitTestAmong(camera, point, color, nullptr);
}

// A null `tag` means all items. No visibility test is made here. The static scratch list is
// created once and never freed; deallocating it before and after each test keeps no entries or
// storage between calls.
Scene3DItem* Scene3D::hitTestAmong(Camera& camera, const math::Vector2D& point, Color& color, const Symbol* tag) {
    // One scratch list for every scene, emptied of its storage around each
    // test so that nothing is held between calls.
    static Renderable3DList* const scratch = new Renderable3DList();
    scratch->deallocate();
    for (Scene3DItem* item : m_items)
        if (!tag || item->tag() == *tag)
            RenderList::insertByDepth(*scratch, item, camera.position(), camera.forward());
    Scene3DItem* found = nullptr;
    // Walks the list from the last entry to the first and stops at the first hit. Each point is
    // converted into the item's local coordinates first, and the item's hitTest fills `color`.
    for (unsigned i = scratch->size(); i > 0 && !found; --i) {
        auto* item = static_cast<Scene3DItem*>(scratch->get(i - 1));
        const math::Vector2D local = item->screenToLocal(camera, point);
        if (item->hitTest(local, nullptr, color)) found = item;
    }
    scratch->deallocate();
    return found;
}

// ---- the factory -------------------------------------------------------------------------------

Scene3DItem* createScene3DItem(const bang::Dictionary& dictionary, Scene3D* scene) {
    // A missing "type", or "billboard", gives a billboard. Each item receives the scene in its
    // constructor, and unknown types are logged and give null.
    static const Symbol typeKey(u"type");
    Symbol type;
    Scene3DItem* item = nullptr;
    if (!bang::lookup(dictionary, typeKey, bang::TYPE_SYMBOL, type, u"video::createScene3DItem") ||
        type == Symbol(u"billboard"))
        item = new Scene3DBillboard(scene);
    else if (type == Symbol(u"caustics"))
        item = new Scene3DCaustics(scene);
    else if (type == Symbol(u"character"))
        item = new Scene3DCharacter(scene);
    else if (type == Symbol(u"octopus"))
        item = new Scene3DOctopus(scene);
    else if (type == Symbol(u"snake"))
        item = new Scene3DSnake(scene);
    else if (type == Symbol(u"particleSystem"))
        item = new Scene3DParticleSystem(scene);
    else if (type == Symbol(u"school"))
        item = new Scene3DSchool(scene);
    else if (type == Symbol(u"skeleton"))
        item = new Scene3DSkeleton(scene);
    else if (type == Symbol(u"wind"))
        item = new Scene3DWind(scene);
    if (!item) {
        logReportf(u"video::createScene3DItem: there is no scene item of type '%s'; left out",
                   type.toString().text());
        return nullptr;
    }
    item->read(dictionary);
    return item;
}

}  // namespace video
