#include "scene/ObjectFactory.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "container/HashTable.h"
#include "misc/Log.h"
#include "scene/SceneKeys.h"
#include "scene/TreeObject.h"

namespace game {

namespace {

using MakerTable = container::HashTable<Symbol, ObjectFactory::Maker, bang::SymbolHash>;

template <class Kind>
Object3D* makeObject(Database*, World* world, const bang::Dictionary&) {
    return new Kind(world);
}

// The kinds of the scene library.
void registerSceneClasses(MakerTable& makers) { makers.insert(scene::keys::treeClass(), &makeObject<TreeObject>); }

MakerTable& makers() {
    static MakerTable* table = [] {
        auto* made = new MakerTable();
        registerSceneClasses(*made);
        return made;
    }();
    return *table;
}

ObjectFactory*& installed() {
    static ObjectFactory* factory = nullptr;
    return factory;
}

}  // namespace

ObjectFactory& ObjectFactory::instance() {
    ObjectFactory*& factory = installed();
    if (!factory) factory = new ObjectFactory();
    return *factory;
}

void ObjectFactory::releaseInstance() {
    delete installed();
    installed() = nullptr;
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
    if (!maker || !*maker) {
        logReportf(u"%s: no object class '%s'; skipped", reader, className.text());
        return nullptr;
    }
    Object3D* object = (*maker)(database, world, dictionary);
    if (!object) return nullptr;
    object->read(database, dictionary);
    return object;
}

}  // namespace game
