#pragma once
// island::Island: one live island of the player's profile: its name, its
// definition, the camera that shows it and what the player is doing with it
// (the state). Saved as a dictionary inside the profile's "islands".

#include <cstdint>
#include <memory>
#include <vector>

#include "island/ViewController.h"
#include "misc/Symbol.h"
#include "string/XString.h"
#include "video/Camera.h"

namespace animal {
class Animal;
}
namespace bang {
class Dictionary;
}
namespace item {
class Item;
}
namespace interaction {
class InteractionManager;
}

namespace island {

class Area;
class IslandDefinition;
class Object;
class WorldPathNode;

class Island {
public:
    enum State : std::uint32_t {
        INACTIVE = 0,
        SHOP = 1,
        PLAY = 2,
        ANIMALS_REMOVED = 3,
        TASK_CHEST = 4,
        TASK_PLAY = 5,
        TASK_COMPLETE = 6,
    };

    Island();
    ~Island();
    Island(const Island&) = delete;
    Island& operator=(const Island&) = delete;

    // "name" when present; "definition" (looked up in the island set) sets the
    // definition, a new walking area and the camera from it; "objects": the
    // saved items, each made by its item definition (other objects are not
    // saved and are skipped).
    void read(const bang::Dictionary& dictionary);
    // "name", "definition" and, when there are objects, "objects": the saved
    // form of each object that is saved, in list order.
    void write(bang::Dictionary& dictionary) const;

    const String& name() const { return m_name; }
    IslandDefinition* definition() const { return m_definition; }
    video::Camera& camera() { return m_camera; }
    const video::Camera& camera() const { return m_camera; }
    interaction::InteractionManager& interactionManager() { return *m_interactionManager; }
    ViewController& viewController() { return m_viewController; }
    // The walking area; null until the island has read its definition.
    Area* area() const { return m_area.get(); }

    // ---- the path graph: the area first, then the attach lines of items --------------------
    unsigned pathNodeCount() const { return static_cast<unsigned>(m_pathNodes.size()); }
    WorldPathNode* pathNodeAt(unsigned index) const {
        return index < m_pathNodes.size() ? m_pathNodes[index] : nullptr;
    }
    // Links the node both ways with every node already there (an area never
    // with an area), then appends it. The island does not own it.
    void addPathNode(WorldPathNode* node);
    // Unlinks the node from the graph both ways and takes it out (the last
    // node takes its place).
    void removePathNode(WorldPathNode* node);

    // A new state restarts the state clock; state 0 deactivates the island.
    // The same state again changes nothing.
    void setState(std::uint32_t state);
    std::uint32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }

    // Stops what runs on the island.
    void deactivate();
    // Before a save: a task in progress goes back to its playing start.
    void prepareForSave();
    // Far to near; objects at equal depth keep their order.
    void sortObjects();
    // The island takes the object: onAdd, linked in after every object at
    // least as deep, onInsert.
    void insertObject(Object* object);
    // Takes the object off the island and deletes it: an animal leaves the
    // path node it is on; onRemove.
    void removeObject(Object* object);
    // Takes the item off the island without deleting it, for the animal that
    // takes it: onRemove.
    void detachObjectFor(item::Item* item, animal::Animal* holder);
    // The farthest object; the others follow through next().
    Object* firstObject() const { return m_objects; }
    // dot(position - camera position, view direction): larger is farther.
    float depthOf(const Object& object) const;

    // The screen radius (in both factors) of a sphere of radius 1 at the
    // point, at least 0.1: objects scale their 2D drawings by it.
    math::Vector2D perspectiveScale(const math::Vector3D& point);
    // Starts the framework script's procedure with a dictionary of the
    // arguments' pairs, "worldPosition" (the point) and "screenPosition" (its
    // projection). With runNow it runs to completion here and its answer (the
    // value it leaves, true unless false or missing) is returned; otherwise it
    // runs later with the script manager, and false is returned.
    bool runScriptAt(Symbol procedure, const math::Vector3D& point, bool runNow);
    bool runScriptAt(Symbol procedure, const math::Vector3D& point, bool runNow, const bang::Dictionary& arguments);

private:
    // onRemove, then out of the list.
    void takeOut(Object* object);

    String m_name;
    IslandDefinition* m_definition = nullptr;
    std::uint32_t m_state = INACTIVE;
    float m_stateTime = 0.0f;
    video::Camera m_camera;
    Object* m_objects = nullptr;
    std::unique_ptr<interaction::InteractionManager> m_interactionManager;
    ViewController m_viewController;
    std::unique_ptr<Area> m_area;
    std::vector<WorldPathNode*> m_pathNodes;
};

}  // namespace island
