/*
 * Reads and places the items of a 2D scene layer, and builds them from dictionaries by their
 * "type". The base class converts between world positions and positions inside the layer by the
 * parallax rule, and reads the scene clock through its layer. A billboard item wraps one
 * Billboard2D. An extra item draws a skeleton, a particle system, a cloth and an entity under one
 * shared rotation and scale, and starts its particles only once the scene clock passes a delay.
 * The factory picks the class, then calls its read.
 */
#include "sceneItems/Scene2DItem.h"

#include "animation/Skeleton.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "cloth/Cloth.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "scene/ComponentServices.h"
#include "sceneItems/Entity2D.h"
#include "sceneItems/Scene2D.h"
#include "sceneItems/Scene2DCharacter.h"
#include "texture/Texture.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace video {

// ---- the base ----------------------------------------------------------------------------------

void Scene2DItem::read(const bang::Dictionary& dictionary) {
    // Built once, on first use, and reused on every later call.
    static const Symbol layerPositionKey(u"layerPosition");
    bang::lookup(dictionary, layerPositionKey, bang::TYPE_ARRAY, m_layerPosition, u"video::Scene2DItem::read");
}

// parallax = 1 - speed. For example, speed 0.25, offset (100,0) and layer position (10,5) give (10
// + 0.75·100, 5) = (85,5). At speed 1 the layer offset does not shift the item.
math::Vector2D Scene2DItem::position() const {
    if (!m_layer) return m_layerPosition;
    const float parallax = 1.0f - m_layer->speed();
    return math::Vector2D(m_layerPosition.x + parallax * m_layer->offset().x,
                          m_layerPosition.y + parallax * m_layer->offset().y);
}

// This is the inverse of position(): with the same layer, (85,5) stores (10,5) again. A round trip
// holds only while the layer's speed and offset stay the same.
void Scene2DItem::setPosition(const math::Vector2D& world) {
    if (!m_layer) {
        m_layerPosition = world;
        return;
    }
    const float parallax = 1.0f - m_layer->speed();
    m_layerPosition.set(world.x - parallax * m_layer->offset().x, world.y - parallax * m_layer->offset().y);
}

// Returns 0 without a layer, or without a scene on the layer; particlesStarted depends on this.
float Scene2DItem::sceneTime() const {
    return m_layer && m_layer->scene() ? m_layer->scene()->time() : 0.0f;
}

// ---- billboards --------------------------------------------------------------------------------

Scene2DBillboard::~Scene2DBillboard() { delete m_billboard; }

Symbol Scene2DBillboard::typeName() const { return Symbol(u"billboard"); }

// Without a "billboard" key, any billboard already held stays as it is, or stays null. With the
// key, an existing billboard is re-read rather than replaced.
void Scene2DBillboard::read(const bang::Dictionary& dictionary) {
    static const Symbol billboardKey(u"billboard");
    Scene2DItem::read(dictionary);
    bang::Dictionary form;
    if (!bang::lookup(dictionary, billboardKey, bang::TYPE_DICT, form, u"video::Scene2DBillboard::read")) return;
    if (!m_billboard) m_billboard = new Billboard2D();
    m_billboard->read(db(), form);
}

void Scene2DBillboard::render(Canvas& canvas) {
    if (m_billboard) m_billboard->render(canvas);
}

// Creates the texture's device objects ahead of drawing; a billboard without a texture is skipped.
void Scene2DBillboard::preload() {
    if (m_billboard && m_billboard->texture()) m_billboard->texture()->createDeviceObjects();
}

bool Scene2DBillboard::bounds(math::Rectangle& out) const {
    if (!m_billboard) return false;
    out = m_billboard->bounds();
    return true;
}

// ---- extras ------------------------------------------------------------------------------------

Scene2DExtra::~Scene2DExtra() {
    // The particle system goes back through the particle services, not through delete. The cloth
    // and the entity are owned and deleted directly.
    if (m_particleSystem) game::particleSystemServices().destroy(m_particleSystem);
    delete m_cloth;
    delete m_entity;
}

Symbol Scene2DExtra::typeName() const { return Symbol(u"extra"); }

// Every key is optional, and each absent key leaves its part unchanged. A new "particleSystem"
// destroys the old one before creating its replacement from the default database.
void Scene2DExtra::read(const bang::Dictionary& dictionary) {
    static const Symbol particleSystemKey(u"particleSystem");
    static const Symbol particleSystemDataKey(u"particleSystemData");
    static const Symbol startDelayKey(u"startDelay");
    static const Symbol skeletonKey(u"skeleton");
    static const Symbol animationOffsetKey(u"animationOffset");
    static const Symbol clothKey(u"cloth");
    static const Symbol entityKey(u"entity");
    static const Symbol scaleKey(u"scale");
    static const Symbol rotationKey(u"rotation");
    static const char16_t* const reader = u"video::Scene2DExtra::read";

    Scene2DItem::read(dictionary);
    Symbol name;
    if (bang::lookup(dictionary, particleSystemKey, bang::TYPE_SYMBOL, name, reader)) {
        game::ParticleSystemServices& particles = game::particleSystemServices();
        if (m_particleSystem) particles.destroy(m_particleSystem);
        m_particleSystem = particles.create(Database::defaultDatabase(), name);
    }
    bang::Dictionary data;
    if (bang::lookup(dictionary, particleSystemDataKey, bang::TYPE_DICT, data, reader))
        bang::lookup(data, startDelayKey, bang::TYPE_NUM, m_startDelay, reader);
    // `name` is reused here, so the skeleton symbol overwrites any particle system name read
    // above.
    if (bang::lookup(dictionary, skeletonKey, bang::TYPE_SYMBOL, name, reader))
        m_skeleton = game::skeletonServices().skeleton(Database::defaultDatabase(), name);
    // The offset also becomes the current animation time, so an item read without a later setTime
    // starts at the offset.
    if (bang::lookup(dictionary, animationOffsetKey, bang::TYPE_NUM, m_animationOffset, reader))
        m_animationTime = m_animationOffset;
    bang::Dictionary form;
    if (bang::lookup(dictionary, clothKey, bang::TYPE_DICT, form, reader)) {
        if (!m_cloth) m_cloth = new cloth::Cloth();
        m_cloth->read(form);
    }
    // `form` is reused from the cloth lookup. The old entity is deleted before createEntity2D
    // builds its replacement.
    if (bang::lookup(dictionary, entityKey, bang::TYPE_DICT, form, reader)) {
        delete m_entity;
        m_entity = createEntity2D(form);
    }
    bang::lookup(dictionary, scaleKey, bang::TYPE_ARRAY, m_scale, reader);
    bang::lookup(dictionary, rotationKey, bang::TYPE_NUM, m_rotation, reader);
}

// The comparison is strict: with a delay of 0, the particles start only once the scene time is
// above 0. An item with no layer reads a scene time of 0, so its particles never start unless the
// delay is negative.
bool Scene2DExtra::particlesStarted() const { return m_particleSystem && m_startDelay < sceneTime(); }

void Scene2DExtra::advance(float step) {
    if (particlesStarted()) game::particleSystemServices().update(*m_particleSystem, step);
    if (m_cloth) m_cloth->update(step);
    if (m_entity) m_entity->update(step);
}

void Scene2DExtra::setTime(float time) { m_animationTime = time + m_animationOffset; }

// The matrix is pushed and popped only when a rotation or scale applies. The skeleton, particles,
// cloth and entity are drawn in that order under the same transform.
void Scene2DExtra::render(Canvas& canvas) {
    const bool turned = m_rotation != 0.0f;
    const bool scaled = m_scale.x != 1.0f || m_scale.y != 1.0f;
    if (turned || scaled) canvas.pushMatrix();
    if (turned) canvas.rotate(m_rotation, 0.0f, 0.0f, -1.0f);
    if (scaled) canvas.scale(m_scale.x, m_scale.y, 1.0f);
    if (m_skeleton) game::skeletonServices().render(*m_skeleton, m_animationTime, canvas);
    if (particlesStarted()) game::particleSystemServices().render(*m_particleSystem, canvas);
    if (m_cloth) m_cloth->render(canvas);
    if (m_entity) m_entity->render(canvas);
    if (turned || scaled) canvas.popMatrix();
}

// setTime(0) already sets the animation time to the offset; the same value is set again after the
// restarts.
void Scene2DExtra::resetTime() {
    setTime(0.0f);
    if (m_particleSystem) m_particleSystem->restart();
    if (m_entity) m_entity->reset();
    m_animationTime = m_animationOffset;
}

void Scene2DExtra::preload() {
    if (m_skeleton) m_skeleton->preload(db());
    if (m_particleSystem && m_particleSystem->definition()) m_particleSystem->definition()->preload();
    if (m_cloth && m_cloth->texture()) m_cloth->texture()->createDeviceObjects();
}

// For example, scale (2,4), rotation 0 and point (6,8) give (3,2). A zero scale component returns
// the point unchanged.
math::Vector2D Scene2DExtra::toLocal(const math::Vector2D& point) const {
    if (m_scale.x == 0.0f || m_scale.y == 0.0f) return point;
    math::Vector2D local(point.x / m_scale.x, point.y / m_scale.y);
    local.rotate(-m_rotation);
    return local;
}

// ---- the factory -------------------------------------------------------------------------------

Scene2DItem* createScene2DItem(const bang::Dictionary& dictionary) {
    // A missing "type", or "billboard", gives a billboard. Any other unknown type is logged with
    // its name and gives null, with nothing read.
    static const Symbol typeKey(u"type");
    Symbol type;
    Scene2DItem* item = nullptr;
    if (!bang::lookup(dictionary, typeKey, bang::TYPE_SYMBOL, type, u"video::createScene2DItem") ||
        type == Symbol(u"billboard"))
        item = new Scene2DBillboard();
    else if (type == Symbol(u"extra"))
        item = new Scene2DExtra();
    else if (type == Symbol(u"character"))
        item = new Scene2DCharacter();
    if (!item) {
        logReportf(u"video::createScene2DItem: there is no scene item of type '%s'; left out",
                   type.toString().text());
        return nullptr;
    }
    // read runs after construction, so the derived class's read is the one called. It runs before
    // any layer is set, so sceneTime is 0 during read.
    item->read(dictionary);
    return item;
}

}  // namespace video
