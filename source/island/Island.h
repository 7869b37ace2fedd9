#pragma once
// island::Island: one live island of the player's chain: its objects (animals,
// items, effects) kept far to near, its camera and view, its 3D scene items,
// its lighting and backdrop, its walking area and path graph, its item counts,
// its interaction manager with the current director, and what the player is
// doing with it (the state). Only the current island of the island set is
// updated, drawn and given input, once per frame each, by the island widget.
//
// States: 0 inactive, 1 shop (items are placed and moved; no animals), 2 play,
// 3 animals removed, 4 task chest, 5 task play (a task's director runs the
// animals), 6 task complete. The game's screens set them as they are entered;
// the animal database puts the animals on in 2, 4 and 5 and takes them off in
// 1 and 3.
//
// Saved as a dictionary inside the profile's "islands": "name", "definition",
// "objects" (the saved items), "lighting" and "background"; the island set
// adds "worldScale" (island/Islands.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "island/ViewController.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "sceneItems/Scene3D.h"
#include "string/XString.h"
#include "video/Camera.h"
#include "video/RenderList.h"

namespace animal {
class Animal;
}
namespace framework {
class Event;
}
namespace interaction {
class InteractionManager;
}
namespace item {
class AttachLine;
class Item;
}
namespace metagame {
class TaskChest;
}
namespace video {
class Canvas;
}

namespace island {

class Area;
class Background;
class IslandDefinition;
class Lighting;
class Object;
class WorldPathNode;
class WorldPathWalker;

// What lies under a screen point (Island::pickAt): the ground, the water
// surface (or the ground above it), the object, and where the ray meets the
// plane of a given animal. Distances are measured from the ray's near point.
struct PickResult {
    bool groundHit = false;
    math::Vector3D groundPoint;
    float groundDistance = 0.0f;
    bool surfaceHit = false;
    math::Vector3D surfacePoint;
    float surfaceDistance = 0.0f;
    Object* object = nullptr;
    math::Vector3D objectPoint;
    float objectDistance = 0.0f;
    bool planeHit = false;
    math::Vector3D planePoint;
    float planeParameter = 0.0f;
};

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

    // Lit white, with the empty backdrop, until it reads its definition.
    Island();
    // Deletes its objects without telling them.
    ~Island();
    Island(const Island&) = delete;
    Island& operator=(const Island&) = delete;

    // "name"; "definition" (looked up in the island set): the scene, a new
    // walking area, the camera, the backdrop and the lighting from it;
    // "objects": the saved items, each made by its item definition (other
    // objects are not saved and are skipped). An item of a kind that the data
    // does not define is kept as saved, with one log line, for write to give
    // back. "lighting" and "background" replace the definition's. The view's
    // bounds become the backdrop's.
    void read(const bang::Dictionary& dictionary);
    // "name", "definition", "objects" (when there are objects or kept items:
    // the saved form of each object that is saved, in list order, then the
    // kept items unchanged), "lighting", "background".
    void write(bang::Dictionary& dictionary) const;
    // How many saved items read kept without making them.
    unsigned keptItemCount() const { return static_cast<unsigned>(m_keptItems.size()); }

    // ---- accessors --------------------------------------------------------------------------
    const String& name() const { return m_name; }
    void setName(const String& name) { m_name = name; }
    IslandDefinition* definition() const { return m_definition; }
    video::Camera& camera() { return m_camera; }
    const video::Camera& camera() const { return m_camera; }
    interaction::InteractionManager& interactionManager() { return *m_interactionManager; }
    ViewController& viewController() { return m_viewController; }
    // The view's zoom as the last update applied it.
    float zoom() const { return m_zoom; }
    // The walking area; null until the island has read its definition.
    Area* area() const { return m_area.get(); }
    video::Scene3D& scene() { return m_scene; }
    Lighting& lighting() const { return *m_lighting; }
    Background& background() const { return *m_background; }
    // Where the mouse ray met the water surface (or the ground above it) and
    // the ground at the last update.
    const math::Vector3D& cursorSurfacePoint() const { return m_cursorSurfacePoint; }
    const math::Vector3D& cursorGroundPoint() const { return m_cursorGroundPoint; }
    metagame::TaskChest* taskChest() const { return m_taskChest; }

    // ---- state and frame -------------------------------------------------------------------
    // A new state restarts the state clock, ends the task chest and runs the
    // state's entry; the same state again changes nothing.
    void setState(std::uint32_t state);
    std::uint32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // The state clock from 0 again, the state kept (the screen saver's
    // travel, having gone nowhere, waits its time again).
    void restartStateClock() { m_stateTime = 0.0f; }
    // Nothing while the game is paused; else the soundscape (unless a modal
    // page is open), the state's work, the view, the cursor points, the
    // purge, the item scripts' step, the shop (state 1), the lighting and the
    // overlap of items.
    void update(float dt);
    // The backdrop, then the ground layer, then the other objects far to near
    // (shadows, main pass, foreground), then the shop, the chest or the
    // director as the state says.
    void render(video::Canvas& canvas);
    // State 1: the shop's; states 2 and 5: the director's, for mouse events.
    bool handleEvent(const framework::Event& event);
    // Stops what runs on the island: its interactions end and every animal
    // puts down what it carries.
    void deactivate();
    // Before a save: the shop's pending placement is declined (an item not
    // yet paid for is not saved), every object's onSave puts on the island
    // what its saved form would lose, every animal puts down what it carries
    // (so that it is saved with the island), then a task in progress goes
    // back to its playing start (taking back what it brought, carried or not).
    void prepareForSave();
    // Every object's onNewGame, in list order.
    void broadcastNewGame();
    // The music named after the definition, the other music fading out over 1 s.
    void playMusic();
    // The director of the current task in its task play on this island,
    // else "default".
    void chooseDirector();

    // ---- objects ------------------------------------------------------------------------------
    // Far to near; objects at equal depth keep their order.
    void sortObjects();
    // The island takes the object: onAdd, counted (items), linked in after
    // every object at least as deep, onInsert.
    void insertObject(Object* object);
    // Takes the object off the island and deletes it; every slot that holds
    // it is cleared.
    void removeObject(Object* object);
    // Takes the item off the island without deleting it (an animal takes it).
    void detachObject(item::Item* item);
    void detachObjectFor(item::Item* item, Object* holder);
    // Removes every object marked for removal.
    void purge();
    // The farthest object; the others follow through next().
    Object* firstObject() const { return m_objects; }
    Object* lastObject() const;
    animal::Animal* firstAnimal() const;
    animal::Animal* nextAnimal(const Object* object) const;
    // The first animal of the definition name; null when there is none or it
    // is marked for removal.
    animal::Animal* animalNamed(Symbol definitionName) const;
    item::Item* firstItem() const;
    item::Item* nextItem(const Object* object) const;
    item::Item* lastItem() const;
    item::Item* previousItem(const Object* object) const;
    // Items marked for removal are left out.
    item::Item* firstItemNamed(Symbol definitionName) const;
    void itemsNamed(Symbol definitionName, std::vector<item::Item*>& items) const;
    // dot(position - camera position, view direction): larger is farther.
    float depthOf(const Object& object) const;

    // How many items of the definition lie on the island.
    std::int32_t itemCount(Symbol definitionName) const;
    void incrementItemCount(Symbol definitionName);
    // Reported (and nothing changes) when there is no count above 0.
    void decrementItemCount(Symbol definitionName);

    // ---- the shop's slots ---------------------------------------------------------------------
    // The object the shop has put down and not yet confirmed: inserted.
    void placeObject(Object* object);
    void acceptPlacement();
    // The pending object goes.
    void declinePlacement();
    Object* pendingPlacement() const { return m_pendingPlacement; }
    void setDraggedObject(Object* object) { m_draggedObject = object; }
    void clearDraggedObject() { m_draggedObject = nullptr; }
    // The dragged object goes.
    void removeDraggedObject();
    Object* draggedObject() const { return m_draggedObject; }
    // The last object placed from the shop, until a director has reacted.
    void setNewlyPlaced(Object* object) { m_newlyPlaced = object; }
    bool hasNewlyPlaced() const { return m_newlyPlaced != nullptr; }
    Object* newlyPlaced() const { return m_newlyPlaced; }

    // ---- the path graph: the area first, then the attach lines of items -------------------
    unsigned pathNodeCount() const { return static_cast<unsigned>(m_pathNodes.size()); }
    WorldPathNode* pathNodeAt(unsigned index) const {
        return index < m_pathNodes.size() ? m_pathNodes[index] : nullptr;
    }
    // The graph anew: the area alone, its marks cleared, then every item's
    // lines and marks in list order.
    void rebuildPaths();
    void addItemPaths(item::Item& item);
    void removeItemPaths(item::Item& item);
    // Links the node both ways with every node already there (an area never
    // with an area), then appends it. The island does not own it.
    void addPathNode(WorldPathNode* node);
    // Unlinks the node from the graph both ways and takes it out (the last
    // node takes its place).
    void removePathNode(WorldPathNode* node);
    // An animal took a line that holds one only.
    void pathNodeChanged(item::AttachLine* line);

    // ---- picking (IslandServices.cpp) ------------------------------------------------------
    // Where the camera ray through the screen point meets the water surface
    // (or the ground above it) / the ground.
    math::Vector3D surfaceAt(const math::Vector2D& screenPoint);
    math::Vector3D groundAt(const math::Vector2D& screenPoint);
    // The object under the screen point, nearest first: special items first
    // (when asked and items are included), then the objects outside the ground
    // layer, then those in it.
    Object* objectAtScreen(const math::Vector2D& screenPoint, bool includeItems, bool includeAnimals,
                           bool baseItemsFirst);
    // The item under the screen point, special ones first; animals are passed over.
    item::Item* itemAt(const math::Vector2D& screenPoint);
    // The object, the ground, the surface and the plane of the animal (when
    // given) under the screen point.
    PickResult pickAt(const math::Vector2D& screenPoint, Object* animal);

    // ---- services to objects ---------------------------------------------------------------
    // The screen radius (in both factors) of a sphere of radius 1 at the
    // point, at least 0.1: objects scale their 2D drawings by it.
    math::Vector2D perspectiveScale(const math::Vector3D& point);
    // The colour of what lies under the point on the screen: the scene's
    // items ("default", then "ground"), else the backdrop; white at zoom 0.
    Color colorAt(const math::Vector3D& point);
    // Starts the framework script's procedure with a dictionary of the
    // arguments' pairs, "worldPosition" (the point) and "screenPosition" (its
    // projection). With runNow it runs to completion here and its answer (the
    // value it leaves, true unless false or missing) is returned; otherwise it
    // runs later with the script manager, and false is returned.
    bool runScriptAt(Symbol procedure, const math::Vector3D& point, bool runNow);
    bool runScriptAt(Symbol procedure, const math::Vector3D& point, bool runNow, const bang::Dictionary& arguments);
    // Around the second drawing of what stands in water: drawing is limited to
    // the window below the water line at the point and coloured with the water
    // colour at the point's depth.
    void beginWaterTint(video::Canvas& canvas, const math::Vector3D& point);
    void endWaterTint(video::Canvas& canvas);
    // Pans the view to the window's right edge when the point lies right of
    // the animal area's centre, else to its left edge, at zoom 1.
    void panToSide(const math::Vector3D& point, float duration);
    // Shows a found item: the view zooms in on the point (moved on the screen
    // by the offset) and the screen "itemDiscovered" is told the text, the
    // item's display name, where the item shows and the view to go back to
    // (the window centre at zoom 1 with keepView), then switched to.
    void presentDiscovery(const math::Vector3D& point, const math::Vector2D& offset, const String& text,
                          Symbol itemName, bool keepView);

private:
    // Whether the object is drawn: animals are not in the shop or while on
    // an attach line.
    bool isDrawn(Object& object) const;
    // Unlinks the object (the head and the slots follow).
    void takeOut(Object* object);
    // Every animal drops what it carries onto the island.
    void dropAllAccessories();
    void screensaverTravel();
    void applyLighting();
    // Which items cover special items or the director's hint regions.
    void updateOverlaps();

    String m_name;
    IslandDefinition* m_definition = nullptr;
    std::uint32_t m_state = INACTIVE;
    float m_stateTime = 0.0f;
    video::Camera m_camera;
    ViewController m_viewController;
    float m_zoom = 1.0f;
    Object* m_objects = nullptr;
    // The animals among the objects, in no order: animalNamed looks here first.
    std::vector<animal::Animal*> m_animals;
    std::vector<WorldPathNode*> m_pathNodes;
    std::unique_ptr<Area> m_area;
    Object* m_pendingPlacement = nullptr;
    Object* m_draggedObject = nullptr;
    Object* m_newlyPlaced = nullptr;
    video::Scene3D m_scene;
    math::Vector3D m_cursorSurfacePoint;
    math::Vector3D m_cursorGroundPoint;
    std::unique_ptr<interaction::InteractionManager> m_interactionManager;
    container::HashTable<Symbol, std::int32_t, container::Hash<Symbol>> m_itemCounts;
    std::unique_ptr<Lighting> m_lighting;
    std::unique_ptr<Background> m_background;
    metagame::TaskChest* m_taskChest = nullptr;
    // Reused every frame.
    video::Renderable3DList m_renderList;
    std::vector<math::Rectangle> m_hintRegions;
    // Saved items of kinds the data does not define, as they were read.
    std::vector<bang::Dictionary> m_keptItems;
};

}  // namespace island
