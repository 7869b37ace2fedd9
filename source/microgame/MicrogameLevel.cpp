/*
 * Holds one microgame level: a 3D scene, its effect lists, a fixed camera and the table of page
 * names read from the level data. update advances the scene and every effect list. render draws
 * the scene through the camera in a ground pass, then a depth-sorted pass with effects and
 * shadows, then switches to a 2D projection for render2D. read takes the "scene3D" and "pages"
 * entries, and begin resets the scene's times and restarts the text animations of the named pages.
 * page resolves a key through that table and falls back to fixed defaults.
 */
#include "microgame/MicrogameLevel.h"

#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Size.h"
#include "microgame/Microgame.h"
#include "misc/Log.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/TextAnimation.h"
#include "video/Window.h"

namespace microgame {

namespace {

// Passed to each lookup as the context name for its reports.
const char16_t* const MICROGAME_LEVEL_READER = u"microgame::MicrogameLevel::read";

// The labels of the widget's tree start their text animations again.
void restartTextAnimations(GUI::Widget& widget) {
    // Only labels whose text style has an animation are restarted; the walk then visits every
    // non-null child, depth first.
    if (auto* label = dynamic_cast<GUI::Label*>(&widget)) {
        if (text::TextAnimation* animation = label->text().style().animation()) {
            animation->animate = true;
            animation->animationTime = 0.0f;
        }
    }
    for (GUI::Widget* child : widget.children())
        if (child) restartTextAnimations(*child);
}

}  // namespace

MicrogameLevel::MicrogameLevel(Microgame& owner) : m_owner(owner) {
    // The camera sits at (0, 15, 40) with a far clip of 3000.
    static const math::Vector3D CAMERA_POSITION(0.0f, 15.0f, 40.0f);
    m_camera.setPosition(CAMERA_POSITION);
    m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), 0.0f);
    m_camera.setClipFar(3000.0f);
    // Only the "default" list exists here, so addToLayer with any other list name deletes the
    // effect.
    m_effectLists.addList(Symbol(u"default"));
}

MicrogameLevel::~MicrogameLevel() = default;

void MicrogameLevel::update(float step) {
    m_scene.update(step);
    updateEffects(step);
}

void MicrogameLevel::updateEffects(float step) {
    for (unsigned i = 0; i < m_effectLists.count(); ++i) m_effectLists.listAt(i)->update(step);
}

void MicrogameLevel::render(video::Canvas& canvas) {
    m_camera.apply(canvas);
    renderScene(canvas);
    m_camera.unapply(canvas);
    // After the scene, the matrices are reset and a 2D projection sized to the window's pixels is
    // set; without a window the size is zero.
    canvas.resetMatrices();
    const video::Window* window = video::Window::instance();
    const Size2D size = window ? window->pixelSize() : Size2D();
    canvas.setupProjection2D(static_cast<std::int32_t>(size.w), static_cast<std::int32_t>(size.h));
    render2D(canvas);
}

void MicrogameLevel::renderScene(video::Canvas& canvas) {
    static const Symbol GROUND(u"ground");
    static const Symbol DEFAULT(u"default");
    static const Symbol SHADOW(u"shadow");
    const math::Vector3D eye = m_camera.position();
    const math::Vector3D view = m_camera.forward();
    // The ground pass is drawn and cleared first, so ground objects lie under everything sorted
    // after them.
    m_scene.render(m_renderList, m_camera, GROUND);
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());
    if (video::Effect3DList* effects = m_effectLists.list(DEFAULT))
        for (unsigned i = 0; i < effects->count(); ++i)
            video::RenderList::insertByDepth(m_renderList, effects->at(i), eye, view);
    m_scene.render(m_renderList, m_camera, DEFAULT);
    // The shared list is drawn twice, first in the shadow pass without clearing, then in the empty
    // pass, which clears it.
    video::RenderList::renderAll(m_renderList, canvas, SHADOW);
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());
}

bool MicrogameLevel::handleEvent(const framework::Event&) { return false; }

void MicrogameLevel::read(const bang::Dictionary& levelData) {
    static const Symbol SCENE(u"scene3D");
    static const Symbol PAGES(u"pages");
    bang::Dictionary scene;
    // The scene is cleared only when "scene3D" is a dictionary; otherwise the previous scene
    // stays.
    if (bang::lookup(levelData, SCENE, bang::TYPE_DICT, scene, MICROGAME_LEVEL_READER)) {
        m_scene.clear();
        m_scene.read(scene);
    }
    bang::lookup(levelData, PAGES, bang::TYPE_DICT, m_pages, MICROGAME_LEVEL_READER);
}

void MicrogameLevel::begin() {
    m_scene.resetTimes();
    for (const auto& entry : m_pages) {
        const bang::Token& value = entry.m_value;
        // Only non-empty symbol values name pages; other entries are skipped.
        if (value.type() != bang::TYPE_SYMBOL) continue;
        const Symbol name = value.symbol();
        if (!name.text() || !*name.text()) continue;
        if (GUI::Page* named = GUI::findPage(name)) restartTextAnimations(*named);
    }
}

void MicrogameLevel::addEffect(Symbol name, const math::Vector3D& position, float scale, Symbol listName) {
    auto* effect = new video::Effect3D(name, -1.0f);
    effect->setPosition(position);
    effect->setScale(scale);
    addToLayer(effect, listName);
}

void MicrogameLevel::addToLayer(video::Effect3D* effect, Symbol listName) {
    video::Effect3DList* list = m_effectLists.list(listName);
    if (!list) {
        logReportf(u"microgame::MicrogameLevel::addToLayer: the level has no effect list '%s'; the effect goes",
                   listName.toNonNullString().text());
        delete effect;
        return;
    }
    list->add(effect);
}

Symbol MicrogameLevel::defaultPage(Symbol key) {
    static const Symbol COMPLETE(u"complete");
    static const Symbol FAILED(u"failed");
    // The defaults are "levelComplete" for "complete" and "levelFailed" for "failed"; any other
    // key, "intro" and "background" among them, gets the empty symbol.
    if (key == COMPLETE) return Symbol(u"levelComplete");
    if (key == FAILED) return Symbol(u"levelFailed");
    return Symbol::empty();
}

Symbol MicrogameLevel::page(Symbol key) {
    Symbol named;
    // A symbol stored under the key wins; a missing key or a non-symbol value falls back to the
    // default.
    if (bang::lookup(m_pages, key, bang::TYPE_SYMBOL, named, u"microgame::MicrogameLevel::page")) return named;
    return defaultPage(key);
}

}  // namespace microgame
