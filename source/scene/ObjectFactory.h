#pragma once
// game::ObjectFactory: makes scene objects from their dictionaries by the
// "class" symbol: the object of the registered kind is made with the world and
// then reads the whole dictionary (its own keys included).
//
// The kinds register a maker under their class name. The kinds of this library
// are registered when the registry is first used; kinds defined in libraries
// above this one (the terrain grid, for instance) register themselves at
// start-up with registerClass. The registry lives for the process and outlives
// releaseInstance.
//
// A dictionary without a "class" symbol, or with a class nobody registered,
// gives no object and one log line.

#include "misc/Symbol.h"

class Database;
class World;

namespace bang {
class Dictionary;
}

namespace game {

class Object3D;

class ObjectFactory {
public:
    // A new object of the kind for the world, not yet read; null when it cannot
    // be made (the factory then skips the entry). The dictionary is the entry
    // being read (the obstacle kind takes its definition's name from it).
    using Maker = Object3D* (*)(Database* database, World* world, const bang::Dictionary& dictionary);

    // The process-wide factory, made on first use; releaseInstance deletes it.
    static ObjectFactory& instance();
    static void releaseInstance();

    // Registers the maker under the class name, replacing an earlier one.
    static void registerClass(Symbol className, Maker maker);
    // Forgets the class name; nothing when it is not registered.
    static void unregisterClass(Symbol className);
    static bool isRegistered(Symbol className);

    ObjectFactory() = default;
    ObjectFactory(const ObjectFactory&) = delete;
    ObjectFactory& operator=(const ObjectFactory&) = delete;

    // ---- virtual operations, in slot order ------------------------------------------------
    virtual ~ObjectFactory() = default;
    // The object of the dictionary's "class", made with the world, after it has
    // read the dictionary (database, dictionary); null, with one log line, for
    // a missing or unknown class.
    virtual Object3D* create(Database* database, World* world, const bang::Dictionary& dictionary);
};

}  // namespace game
