/*
 * Puts assets of a named asset database on a page through three widgets. Scene and ShapeWidget
 * look their database up by name on every use, while ParticleSystemWidget looks it up only while
 * reading. Scene fetches the world manager's current world at each render and each event. It nests
 * the viewport, the controller attachment and the camera transform around the world's render and
 * undoes them in reverse, and it routes mouse input through its page's capture.
 * ParticleSystemWidget owns the system it builds in read and deletes it on the next
 * 'particleSystem' read or in its destructor.
 */
#include "gui/SceneWidgets.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/WidgetSupport.h"
#include "math/Bounds2D.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "scene/CameraAttachment.h"
#include "scene/CameraController.h"
#include "scene/World.h"
#include "scene/WorldManager.h"
#include "shape/Shape.h"
#include "shape/ShapeManager.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace GUI {

namespace {

// Caller names handed to every bang::lookup of the matching read.
constexpr const char16_t* SCENE_READER = u"GUI::Scene::read";
constexpr const char16_t* PARTICLE_SYSTEM_READER = u"GUI::ParticleSystemWidget::read";
constexpr const char16_t* SHAPE_READER = u"GUI::ShapeWidget::read";

// Function-local static, built on first use and shared by all three reads as the key of the
// database name.
const Symbol& databaseKey() {
    static const Symbol DATABASE(u"database");
    return DATABASE;
}

}  // namespace

// ---- scene --------------------------------------------------------------------------------------------

Scene::Scene() = default;

Scene::~Scene() = default;

Symbol Scene::typeName() const {
    static const Symbol NAME(u"scene");
    return NAME;
}

math::Rectangle Scene::localBounds() const {
    // A set bounds shape wins over the viewport, so the hit bounds can differ from where the world
    // is drawn.
    if (bounds()) return Widget::localBounds();
    return m_viewport;
}

World* Scene::currentWorld() const {
    // Looked up on each call, so a new current world in the world manager shows on the next render
    // without reading the widget again.
    KorveldDatabase* assets = assetDatabase(m_database);
    return assets ? assets->worldManager()->currentWorld() : nullptr;
}

void Scene::read(const bang::Dictionary& dictionary) {
    static const Symbol VIEWPORT(u"viewport");
    static const Symbol CAMERA(u"camera");
    Widget::read(dictionary);
    bang::lookup(dictionary, databaseKey(), bang::TYPE_SYMBOL, m_database, SCENE_READER);
    readRectangle(dictionary, VIEWPORT, m_viewport, SCENE_READER);
    bang::Dictionary camera;
    if (bang::lookup(dictionary, CAMERA, bang::TYPE_DICT, camera, SCENE_READER)) m_camera.read(camera);
}

void Scene::renderSelf(video::Canvas& canvas) {
    World* world = currentWorld();
    if (!world) return;
    const SavedMatrices saved(canvas);
    video::Window* window = video::Window::instance();
    // Each step below is undone in reverse order, so the viewport, controller and camera are in
    // effect only while the world renders.
    if (window) window->pushViewport(m_viewport);
    scene::attachController(m_camera, world);
    m_camera.apply(canvas);
    world->render(canvas);
    m_camera.unapply(canvas);
    scene::detachController(m_camera, world);
    if (window) window->popViewport();
    saved.restore(canvas);
}

bool Scene::holdsCapture() const {
    const Page* owner = page();
    return owner && owner->mouseCapture() == this;
}

bool Scene::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    // The widget's own slot and its children get the event first; an event they consume never
    // reaches the capture logic or the controller.
    if (handleOwnSlot(event) || offerToChildren(event)) return true;
    Page* owner = page();
    if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN) {
        if (m_viewport.contains(event.position())) {
            owner->setMouseCapture(this);
        } else if (holdsCapture()) {
            owner->releaseMouseCapture(this);
        }
    } else if (event.kind() == framework::Event::MOUSE_BUTTON_UP && holdsCapture()) {
        owner->releaseMouseCapture(this);
    }
    // Checked after the capture changes: a press inside the viewport takes the capture and goes on
    // to the controller in the same call, while a release drops the capture first, so the release
    // itself returns false.
    if (!holdsCapture()) return false;
    const Symbol controllerName = m_camera.controller();
    // A null or empty controller name leaves nothing to forward to.
    if (!controllerName.text() || !controllerName.text()[0]) return false;
    World* world = currentWorld();
    CameraController* controller = world ? world->findCameraController(controllerName) : nullptr;
    return controller && controller->handleEvent(event, m_camera);
}

// ---- particle system ----------------------------------------------------------------------------------

ParticleSystemWidget::ParticleSystemWidget() = default;

ParticleSystemWidget::~ParticleSystemWidget() { delete m_system; }

void ParticleSystemWidget::update(float seconds) {
    if (m_animate && m_system) m_system->update(seconds);
}

void ParticleSystemWidget::preload() {
    if (m_system) m_system->preload();
    Widget::preload();
}

bool ParticleSystemWidget::isCullable() const { return false; }

void ParticleSystemWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol PARTICLE_SYSTEM(u"particleSystem");
    static const Symbol ANIMATE(u"animate");
    static const Symbol SCALE(u"scale");
    Widget::read(dictionary);
    // Reset on every read, so a database named in an earlier dictionary is never reused; it
    // applies only to a 'particleSystem' in this one.
    Symbol database = Symbol::empty();
    bang::lookup(dictionary, databaseKey(), bang::TYPE_SYMBOL, database, PARTICLE_SYSTEM_READER);
    Symbol definition;
    if (bang::lookup(dictionary, PARTICLE_SYSTEM, bang::TYPE_SYMBOL, definition, PARTICLE_SYSTEM_READER)) {
        // The old system goes even when the database cannot be found, leaving no system rather
        // than the previous one.
        delete m_system;
        m_system = nullptr;
        if (KorveldDatabase* assets = assetDatabase(database)) m_system = createParticleSystem(assets, definition);
    }
    bang::lookup(dictionary, ANIMATE, bang::TYPE_SYMBOL, m_animate, PARTICLE_SYSTEM_READER);
    bang::lookup(dictionary, SCALE, bang::TYPE_ARRAY, m_scale, PARTICLE_SYSTEM_READER);
}

void ParticleSystemWidget::renderSelf(video::Canvas& canvas) {
    if (!m_system) return;
    // The scale holds only between this push and pop, so siblings draw unscaled.
    canvas.pushMatrix();
    canvas.scale(m_scale.x, m_scale.y, 1.0f);
    m_system->render(canvas);
    canvas.popMatrix();
}

// ---- shape --------------------------------------------------------------------------------------------

ShapeWidget::ShapeWidget() = default;

shape::Shape* ShapeWidget::shape() const {
    if (!m_shapeName.text() || !m_shapeName.text()[0]) return nullptr;
    KorveldDatabase* assets = assetDatabase(m_database);
    return assets ? assets->shapeManager()->shape(m_shapeName) : nullptr;
}

void ShapeWidget::update(float seconds) {
    Widget::update(seconds);
    // A zero step skips the shape lookup on every frame.
    if (m_scrollTexture == math::Vector2D(0.0f, 0.0f)) return;
    // The step goes to the shared shape, so each widget showing the same shape adds its own step
    // on every update.
    if (shape::Shape* shown = shape()) shown->scrollTexCoords(m_scrollTexture);
}

math::Rectangle ShapeWidget::localBounds() const {
    if (bounds()) return Widget::localBounds();
    const shape::Shape* shown = shape();
    return shown ? shown->bounds() : math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
}

void ShapeWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol SHAPE(u"shape");
    static const Symbol COLOR(u"color");
    static const Symbol SCALE(u"scale");
    static const Symbol SCROLL_TEXTURE(u"scrollTexture");
    Widget::read(dictionary);
    Symbol database = Symbol::empty();
    bang::lookup(dictionary, databaseKey(), bang::TYPE_SYMBOL, database, SHAPE_READER);
    // The database name is stored only together with a shape name; a dictionary with only
    // 'database' keeps the earlier pair.
    if (bang::lookup(dictionary, SHAPE, bang::TYPE_SYMBOL, m_shapeName, SHAPE_READER)) m_database = database;
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, SHAPE_READER);
    bang::lookup(dictionary, SCALE, bang::TYPE_ARRAY, m_scale, SHAPE_READER);
    bang::lookup(dictionary, SCROLL_TEXTURE, bang::TYPE_ARRAY, m_scrollTexture, SHAPE_READER);
}

void ShapeWidget::renderSelf(video::Canvas& canvas) {
    shape::Shape* shown = shape();
    if (!shown) return;
    // Push and pop happen only when the scale or color differs from the identity, and each pop is
    // guarded by the same flag as its push.
    const bool scaled = m_scale != math::Vector2D(1.0f, 1.0f);
    const bool tinted = !isOpaqueWhite(m_color);
    if (scaled) {
        canvas.pushMatrix();
        canvas.scale(m_scale.x, m_scale.y, 1.0f);
    }
    if (tinted) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
    }
    shown->render(canvas);
    if (scaled) canvas.popMatrix();
    if (tinted) canvas.popColor();
}

}  // namespace GUI
