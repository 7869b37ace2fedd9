/*
 * Keeps a process-wide table from class symbol to maker function and turns a scene dictionary into
 * an object. create reads the "class" symbol, finds the maker, calls it with the database, world
 * and dictionary, then has the new object read the whole dictionary. The table is built on first
 * use by makers(), which fills it with this library's kinds, and registerClass and unregisterClass
 * change that same table later. The factory instance is kept apart from the table, so
 * releaseInstance deletes only the instance and the registered makers stay.
 */
#include "scene/ObjectFactory.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "container/HashTable.h"
#include "misc/Log.h"
#include "scene/SceneKeys.h"
#include "scene/TreeObject.h"
// Lights, fog, sky boxes, clip planes and water.
#include "scene/ClipPlane.h"
#include "scene/Fog.h"
#include "scene/LightObject.h"
#include "scene/SkyBoxObject.h"
#include "scene/Water.h"
// Obstacles, actors, paths, grids and camera controllers.
#include "scene/Actor.h"
#include "scene/FreeCameraController.h"
#include "scene/Grid.h"
#include "scene/HeliCameraController.h"
#include "scene/ObstacleFactory.h"
#include "scene/Path.h"
#include "scene/TrackingCameraController.h"

namespace game {

namespace {

using MakerTable = container::HashTable<Symbol, ObjectFactory::Maker, bang::SymbolHash>;

// The maker for kinds built from the world alone: database and dictionary are ignored here because
// the object reads the dictionary later, in create.
template <class Kind>
Object3D* makeObject(Database*, World* world, const bang::Dictionary&) {
    return new Kind(world);
}

// The kinds of the scene library.
void registerSceneClasses(MakerTable& makers) {
    makers.insert(scene::keys::treeClass(), &makeObject<TreeObject>);

    // Lights, fog, sky boxes, clip planes and water.
    makers.insert(Symbol(u"light"), &makeObject<LightObject>);
    makers.insert(Symbol(u"fog"), &makeObject<Fog>);
    makers.insert(Symbol(u"skyBox"), &makeObject<SkyBoxObject>);
    makers.insert(Symbol(u"clipPlane"), &makeObject<scene::ClipPlane>);
    makers.insert(scene::keys::waterClass(), &makeObject<water::Water>);

    // Obstacles, actors, paths, grids and camera controllers.
    makers.insert(Symbol(u"freeCameraController"), &makeObject<FreeCameraController>);
    makers.insert(Symbol(u"trackingCameraController"), &makeObject<TrackingCameraController>);
    makers.insert(Symbol(u"heliCameraController"), &makeObject<video::HeliCameraController>);
    makers.insert(Symbol(u"grid"), &makeObject<scene::Grid>);
    makers.insert(Symbol(u"actor"), &makeObject<Actor>);
    // Obstacles need the entry's "definition" before they can be built, so they use their own
    // maker instead of makeObject.
    makers.insert(Symbol(u"obstacle"), &ObstacleFactory::makeFromSceneEntry);
    makers.insert(Symbol(u"path"), &makeObject<scene::Path>);
}

MakerTable& makers() {
    // Allocated and filled on the first call and never deleted. A registration from any point,
    // including another static initializer, finds the library's kinds already present, and the
    // table stays valid after releaseInstance.
    static MakerTable* table = [] {
        auto* made = new MakerTable();
        registerSceneClasses(*made);
        return made;
    }();
    return *table;
}

// Returns a reference to the pointer so that instance and releaseInstance share one slot.
ObjectFactory*& installedObjectFactory() {
    static ObjectFactory* factory = nullptr;
    return factory;
}

}  // namespace

ObjectFactory& ObjectFactory::instance() {
    ObjectFactory*& factory = installedObjectFactory();
    if (!factory) factory = new ObjectFactory();
    return *factory;
}

void ObjectFactory::releaseInstance() {
    delete installedObjectFactory();
    // Clearing the slot lets a later instance() make a fresh factory instead of returning a
    // deleted one.
    installedObjectFactory() = nullptr;
}

void ObjectFactory::registerClass(Symbol className, Maker maker) { makers().insert(className, maker); }

void ObjectFactory::unregisterClass(Symbol className) { makers().remove(className); }

bool ObjectFactory::isRegistered(Symbol className) { return makers().containsKey(className); }

Object3D* ObjectFactory::create(Database* database, World* world, const bang::Dictionary& dictionary) {
    const char16_t* const reader = u"game::ObjectFactory::create";
    Symbol className;
    if (!bang::lookup(dictionary, scene::keys::className(), bang::TYPE_SYMBOL, className, reader)) {
        logReportf(u"%s: an object without a \"class\" symbol; skipped", reader);
        return nullptr;
    }
    const Maker* maker = makers().findValue(className);
    // A name registered with a null maker counts as unknown, just like an absent name.
    if (!maker || !*maker) {
        logReportf(u"%s: no object class '%s'; skipped", reader, className.text());
        return nullptr;
    }
    Object3D* object = (*maker)(database, world, dictionary);
    // A maker that cannot build its object returns null, and create passes that on without a log
    // line of its own.
    if (!object) return nullptr;
    // read runs after the maker, so the entry's keys (name, transform, children) are applied on
    // top of whatever the maker set up.
    object->read(database, dictionary);
    return object;
}

}  // namespace game
