/*
 * Holds the process-wide factory pointer and turns a component dictionary into a new component.
 * The "class" symbol picks the kind, the kind is built for the given owner, and then it reads the
 * whole dictionary. A dictionary without a usable class is logged and gives null, so the caller
 * must handle a null result.
 */
#include "scene/ComponentFactory.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "misc/Log.h"
#include "scene/BillboardComponent.h"
#include "scene/MeshComponent.h"
#include "scene/ParticleSystemComponent.h"
#include "scene/SceneKeys.h"
#include "scene/SkeletonComponent.h"
#include "scene/WorldGeometryComponent.h"

namespace game {

namespace {

// A function-local static pointer, so releaseInstance can reset it and a later instance call makes
// a fresh factory.
ComponentFactory*& installedComponentFactory() {
    static ComponentFactory* factory = nullptr;
    return factory;
}

}  // namespace

ComponentFactory& ComponentFactory::instance() {
    ComponentFactory*& factory = installedComponentFactory();
    if (!factory) factory = new ComponentFactory();
    return *factory;
}

void ComponentFactory::releaseInstance() {
    delete installedComponentFactory();
    installedComponentFactory() = nullptr;
}

Component* ComponentFactory::create(Database* database, Object3D* owner, const bang::Dictionary& dictionary) {
    const char16_t* const reader = u"game::ComponentFactory::create";
    Symbol className;
    if (!bang::lookup(dictionary, scene::keys::className(), bang::TYPE_SYMBOL, className, reader)) {
        logReportf(u"%s: a component without a \"class\" symbol; skipped", reader);
        return nullptr;
    }
    Component* component = nullptr;
    // A fixed chain of exact symbol comparisons; any other class leaves the pointer null.
    if (className == scene::keys::meshClass())
        component = new MeshComponent(owner);
    else if (className == scene::keys::worldGeometryClass())
        component = new WorldGeometryComponent(owner);
    else if (className == scene::keys::billboardClass())
        component = new BillboardComponent(owner);
    else if (className == scene::keys::particleSystemClass())
        component = new ParticleSystemComponent(owner);
    else if (className == scene::keys::skeletonClass())
        component = new SkeletonComponent(owner);
    if (!component) {
        logReportf(u"%s: no component class '%s'; skipped", reader, className.text());
        return nullptr;
    }
    // Reading happens after construction, so the kind's own read override runs on the finished
    // object.
    component->read(database, dictionary);
    return component;
}

}  // namespace game
