#pragma once
// game::ComponentFactory: makes components from their dictionaries by the
// "class" symbol ("mesh", "worldGeometry", "billboard", "particleSystem",
// "skeleton"), for an owner object, and has them read the dictionary. A
// missing or unknown class gives no component and one log line.

class Database;

namespace bang {
class Dictionary;
}

namespace game {

class Component;
class Object3D;

class ComponentFactory {
public:
    // The process-wide factory, made on first use; releaseInstance deletes it.
    static ComponentFactory& instance();
    static void releaseInstance();

    ComponentFactory() = default;
    ComponentFactory(const ComponentFactory&) = delete;
    ComponentFactory& operator=(const ComponentFactory&) = delete;

    // ---- virtual operations, in slot order ------------------------------------------------
    virtual ~ComponentFactory() = default;
    // The component of the dictionary's "class" for the owner, after it has
    // read the dictionary; null for a missing or unknown class.
    virtual Component* create(Database* database, Object3D* owner, const bang::Dictionary& dictionary);
};

}  // namespace game
