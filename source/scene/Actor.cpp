/*
 * Gives an actor at most one controller, chosen by its scene entry, and passes the actor's
 * lifecycle on to it. read replaces the controller, connect attaches it before the tree object
 * connects, and disconnect detaches it before the tree disconnects. update hands each frame to the
 * controller alone.
 */
#include "scene/Actor.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "scene/ActorController.h"
#include "scene/AvatarController.h"
#include "scene/SceneKeys.h"

namespace {

// Each symbol is a function-local static, built on the first call and then shared by every caller.
const Symbol& actorClass() {
    static const Symbol NAME(u"actor");
    return NAME;
}

const Symbol& controllerKey() {
    static const Symbol NAME(u"controller");
    return NAME;
}

const Symbol& avatarClass() {
    static const Symbol NAME(u"avatar");
    return NAME;
}

}  // namespace

Actor::Actor(World* world) : game::TreeObject(world) {}

Actor::~Actor() {
    delete m_controller;
    m_controller = nullptr;
}

Symbol Actor::className() const { return actorClass(); }

void Actor::read(Database* database, const bang::Dictionary& dictionary) {
    const char16_t* const reader = u"Actor::read";
    game::Object3D::read(database, dictionary);
    bang::Dictionary controller;
    // Without a "controller" dictionary the read stops here, and the current controller stays as
    // it is.
    if (!bang::lookup(dictionary, controllerKey(), bang::TYPE_DICT, controller, reader)) return;
    // The controller being replaced may still be registered with the scene
    // graph: it leaves before it is deleted, so no event reaches it afterwards.
    if (m_controller) {
        m_controller->detach();
        delete m_controller;
        m_controller = nullptr;
    }
    Symbol kind;
    // The lookup's result is not checked, so kind keeps its default value when "class" is missing.
    // Only an "avatar" match below makes a controller, so any other outcome leaves m_controller
    // null.
    bang::lookup(controller, scene::keys::className(), bang::TYPE_SYMBOL, kind, reader);
    // The new controller is not attached here; only connect attaches it.
    if (kind == avatarClass()) m_controller = new AvatarController(this);
}

void Actor::connect() {
    if (m_controller) m_controller->attach();
    game::TreeObject::connect();
}

void Actor::disconnect() {
    if (m_controller) m_controller->detach();
    game::TreeObject::disconnect();
}

// The step is ignored: the controller moves by a fixed amount per frame.
void Actor::update(float) {
    if (m_controller) m_controller->update();
}

void Actor::beforePhysics() {}

void Actor::afterPhysics() {}
