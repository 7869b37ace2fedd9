#include "island/Island.h"

#include "animal/Animal.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "gui/FrameworkScripts.h"
#include "math/Circle.h"
#include "island/Area.h"
#include "island/GameServices.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Object.h"
#include "island/WorldPath.h"
#include "interaction/InteractionManager.h"
#include "item/Item.h"
#include "misc/Log.h"

namespace island {

namespace {

const Symbol& islandNameKey() {
    static const Symbol key(u"name");
    return key;
}

const Symbol& islandDefinitionKey() {
    static const Symbol key(u"definition");
    return key;
}

const Symbol& islandObjectsKey() {
    static const Symbol key(u"objects");
    return key;
}

}  // namespace

Island::Island() : m_interactionManager(std::make_unique<interaction::InteractionManager>(*this)) {
    m_camera.setClipFar(10000.0f);
}

Island::~Island() {
    while (Object* object = m_objects) {
        m_objects = object->next();
        object->unlink();
        delete object;
    }
}

void Island::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"island::Island::read";
    bang::lookup(dictionary, islandNameKey(), bang::TYPE_STRING, m_name, reader);
    Symbol definitionName;
    if (bang::lookup(dictionary, islandDefinitionKey(), bang::TYPE_SYMBOL, definitionName, reader)) {
        IslandDefinition* definition = Islands::instance().definition(definitionName);
        if (!definition) {
            logReportf(u"%s: there is no island definition \"%s\"", reader,
                       definitionName.text() ? definitionName.text() : u"");
            return;
        }
        m_definition = definition;
        m_area.reset(definition->createArea(this));
        m_pathNodes.assign(1, m_area.get());
        m_camera.setPosition(definition->cameraPosition());
        m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), definition->cameraPitch());
        m_camera.setFieldOfView(definition->cameraFieldOfView());
    }
    static const Symbol typeKey(u"type");
    static const Symbol itemType(u"item");
    bang::Array objects;
    if (bang::lookup(dictionary, islandObjectsKey(), bang::TYPE_ARRAY, objects, reader)) {
        for (unsigned i = 0; i < objects.size(); ++i) {
            const bang::Token& element = objects.get(i);
            if (element.type() != bang::TYPE_DICT) continue;
            Symbol type;
            if (!bang::lookup(element.dictionary(), typeKey, bang::TYPE_SYMBOL, type, reader) || type != itemType)
                continue;
            if (item::Item* item = item::Item::restore(element.dictionary())) insertObject(item);
        }
    }
}

void Island::write(bang::Dictionary& dictionary) const {
    dictionary.insert(islandNameKey(), bang::Token(m_name));
    dictionary.insert(islandDefinitionKey(), bang::Token(m_definition ? m_definition->name() : Symbol()));
    if (m_objects) {
        bang::Array objects;
        for (const Object* object = m_objects; object; object = object->next()) {
            if (!object->isSaved()) continue;
            bang::Dictionary saved;
            object->write(saved);
            objects.append(bang::Token(saved));
        }
        dictionary.insert(islandObjectsKey(), bang::Token(objects));
    }
}

void Island::addPathNode(WorldPathNode* node) {
    if (!node) return;
    for (WorldPathNode* other : m_pathNodes) {
        if (node->kind() == WorldPathNode::AREA && other->kind() == WorldPathNode::AREA) continue;
        connect(*node, *other);
        connect(*other, *node);
    }
    m_pathNodes.push_back(node);
}

void Island::removePathNode(WorldPathNode* node) {
    if (!node) return;
    for (WorldPathLink* link : node->links()) disconnect(*link->to, *node);
    clearLinks(*node);
    for (std::size_t i = 0; i < m_pathNodes.size(); ++i) {
        if (m_pathNodes[i] != node) continue;
        m_pathNodes[i] = m_pathNodes.back();
        m_pathNodes.pop_back();
        return;
    }
}

void Island::setState(std::uint32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state == INACTIVE) deactivate();
    if (state == TASK_COMPLETE) gameServices().setTaskState(TASK_COMPLETE);
}

void Island::deactivate() {}

void Island::prepareForSave() {
    if (m_state == TASK_CHEST || m_state == TASK_PLAY || m_state == TASK_COMPLETE)
        gameServices().resetTaskToPlayingStart();
}

float Island::depthOf(const Object& object) const {
    return (object.position() - m_camera.position()).dot(m_camera.forward());
}

void Island::sortObjects() {
    // Neighbours out of order swap until a pass moves nothing; equal depths
    // never swap. Each pass that moves something puts at least one pair in
    // order, so the passes end.
    bool moved = true;
    while (moved) {
        moved = false;
        Object* a = m_objects;
        while (a && a->next()) {
            Object* b = a->next();
            if (depthOf(*a) < depthOf(*b)) {
                if (a == m_objects) m_objects = b;
                a->unlink();
                a->insertAfter(b);
                moved = true;
            } else {
                a = b;
            }
        }
    }
}

void Island::insertObject(Object* object) {
    object->onAdd();
    const float depth = depthOf(*object);
    if (!m_objects) {
        m_objects = object;
    } else if (depthOf(*m_objects) < depth) {
        object->insertBefore(m_objects);
        m_objects = object;
    } else {
        Object* p = m_objects;
        while (p->next() && !(depthOf(*p->next()) < depth)) p = p->next();
        object->insertAfter(p);
    }
    object->onInsert();
}

void Island::removeObject(Object* object) {
    if (!object) return;
    if (animal::Animal* animal = object->asAnimal())
        if (WorldPathNode* node = animal->currentNode()) node->removeOccupant(animal);
    takeOut(object);
    delete object;
}

void Island::detachObjectFor(item::Item* item, animal::Animal* holder) {
    (void)holder;
    if (item) takeOut(item);
}

void Island::takeOut(Object* object) {
    object->onRemove();
    if (object == m_objects) m_objects = object->next();
    object->unlink();
}

math::Vector2D Island::perspectiveScale(const math::Vector3D& point) {
    float s = m_camera.projectSphere(point, 1.0f).m_radius;
    if (!(s >= 0.1f)) s = 0.1f;
    return math::Vector2D(s, s);
}

bool Island::runScriptAt(Symbol procedure, const math::Vector3D& point, bool runNow) {
    return runScriptAt(procedure, point, runNow, bang::Dictionary());
}

bool Island::runScriptAt(Symbol procedure, const math::Vector3D& point, bool runNow,
                         const bang::Dictionary& arguments) {
    static const Symbol worldPositionKey(u"worldPosition");
    static const Symbol screenPositionKey(u"screenPosition");
    bang::ScriptManager* manager = GUI::frameworkScriptManager(u"island::Island::runScriptAt");
    if (!manager) return false;
    bang::Interpreter* interpreter = manager->spawnByName(procedure);
    if (!interpreter) return false;
    bang::Dictionary pairs;
    pairs.insertAll(arguments);
    pairs.insert(worldPositionKey, point.toArray());
    pairs.insert(screenPositionKey, m_camera.project(point).toArray());
    interpreter->push(bang::Token(pairs));
    if (!runNow) return false;
    const bang::Token answer = manager->runToCompletion(interpreter);
    return answer.type() != bang::TYPE_ERROR && !answer.isFalse();
}

}  // namespace island
