#pragma once
// item::Item: a live item on an island: the thing the player bought and
// placed, or that a quest, a dig or an animal brought into the world. An
// island object of one item kind (its definition, which it never owns) with
// the kind's collision shapes and attach lines placed where it stands, the
// kind's particle system and extra drawing layers, and a little state of its
// own: whether it is being revealed, whether an animal holds it, its fall,
// its home, whether it is special (quest items, task rewards and found
// treasure), how much it is faded for covering something, the animal that
// threw it last and the sand dollars it carries for a task.
//
// Every frame it runs its kind's update ("onUpdate"), finishes a reveal after
// 0.5 s, falls to or is lifted onto its rest height above the terrain, fades
// toward the opacity of its occlusion level (1: 0.2, 2: 0.1, more: 0) at 1.0
// per second, and, when special and kept in view, goes back home once off the
// screen or outside the island's animal area.
//
// Saved form: the object's keys, "definition" (the kind's name) and
// "taskSandDollars" unless 0. Every kind of item derives from it.

#include <cstdint>
#include <memory>
#include <vector>

#include "island/Object.h"

class ParticleSystem;

namespace animal {
class Animal;
}
namespace interaction {
class Interaction;
}
namespace island {
class IslandDefinition;
class WorldPathNode;
}
namespace math {
class Sphere;
}
namespace physics {
class WorldGeometry;
}

namespace item {

class AttachLine;
class GeometryDefinition;
class ItemDefinition;
class ItemHandle;

// One collision shape of an item: its definition's shape and a copy of it
// placed where the item stands.
struct ItemGeometry {
    const GeometryDefinition* definition = nullptr;
    std::unique_ptr<physics::WorldGeometry> shape;
};

class Item : public island::Object {
public:
    enum RevealState : std::int32_t { REVEALING = 0, SHOWN = 1 };

    // One of the definition's extra drawing layers, drawn in depth order
    // with the island's objects: at the item's position moved by the layer's
    // depth offset (times the kind's scale).
    class RenderLayerProxy : public video::Renderable3D {
    public:
        RenderLayerProxy(Item& item, unsigned layer) : m_item(item), m_layer(layer) {}
        RenderLayerProxy(const RenderLayerProxy&) = delete;
        RenderLayerProxy& operator=(const RenderLayerProxy&) = delete;
        ~RenderLayerProxy() override = default;
        // The main pass draws the layer (its skeleton at the item's age, else
        // its billboard) in the item's 2D frame, and with the kind's
        // "intersectWater", where the water has depth on an island above
        // water, once more in the island's water tint; named passes draw
        // nothing.
        void render3D(video::Canvas& canvas, Symbol pass) override;
        math::Vector3D position() const override;

    private:
        Item& m_item;
        unsigned m_layer;
    };

    explicit Item(ItemDefinition* definition);
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // ---- island object --------------------------------------------------------------------------
    // Deletes the particle system, the shapes, the attach lines and the layers.
    ~Item() override;
    // Named passes: the occupants of the lines behind, the object's pass,
    // those in front. The main pass: the occupants behind, the item (tinted
    // unless it gives light; standing in a water region with the kind's
    // "intersectWater", on an island above water, once more in the island's
    // water tint), the occupants in front, and with the game's
    // "showItemBounds" its screen rectangles.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    bool isItem() const override { return true; }
    Item* asItem() override { return this; }
    // The steps above.
    void update(float dt) override;
    // The kind's shadow on the ground or the water under the item, fading out
    // over 200 units of height (under the surface: over the picture's height).
    void renderShadow(video::Canvas& canvas) override;
    // The item, then each layer, by depth.
    void addToRenderList(video::Renderable3DList& list, const math::Vector3D& cameraPosition,
                         const math::Vector3D& viewDirection) override;
    // The object's keys, then "taskSandDollars" when present.
    void read(const bang::Dictionary& dictionary) override;
    // The object's keys, "definition" and "taskSandDollars" unless 0.
    void write(bang::Dictionary& dictionary) const override;
    Symbol typeName() const override;
    bool isGroundLayer() const override;
    // The object's setters; a change places the shapes and the lines again.
    void setPosition(const math::Vector3D& position) override;
    void setOrientation(std::int32_t orientation) override;
    void setRotation(float degrees) override;
    // Run the kind's "onInsert" / "onRemove".
    void onInsert() override;
    void onRemove() override;
    // The point in the item's 2D frame on its picture or one of its layers'
    // (their rectangles with the kind's "intersectBounds", else a texel that
    // is not transparent); never for a frame of scale 0.
    bool hitTest(const math::Vector2D& screenPoint) override;
    // Runs the kind's "onClick"; the click is not consumed.
    bool onClick(const math::Vector2D& screenPoint) override;
    bool hasScript(Symbol name) const override;
    bang::Array script(Symbol name) const override;
    // Pushes the sphere out of each collision shape in turn.
    void keepSphereOut(math::Sphere& sphere) override;
    // The picture's rectangle times the kind's scale, mirrored and turned.
    void localBounds(math::Rectangle& bounds) const override;
    bool makesRipples() const override;

    // ---- the operations of items, in slot order ------------------------------------------------
    virtual String displayName() const;
    // Where the item draws a world point: its screen point; the perspective
    // scale there times the kind's scale (times the reveal, x negated when
    // facing left); the colour (white, alpha the reveal times the fade).
    virtual void screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint,
                                  math::Vector2D& scale, Color& color);
    // One rectangle per part of the picture (the nodes of its skeleton that
    // have a size, else its billboard), in the item's frame like localBounds.
    virtual void boundingRectangles(std::vector<math::Rectangle>& out) const;
    virtual bool isPickUpable() const;
    // Not special.
    virtual bool isOrdinary() const;
    // An animal got on or off one of the item's lines (null: a walker that is
    // no animal). Nothing here.
    virtual void onOccupantAdded(animal::Animal* animal);
    virtual void onOccupantRemoved(animal::Animal* animal);
    // The interaction the item offers an animal by default (not yet added to
    // the manager): waiting for the player, which only a commanded animal
    // that is free takes; null otherwise.
    virtual interaction::Interaction* interactionForAnimal(animal::Animal* animal);
    // Nothing here; thrown and kicked kinds fly off.
    virtual void launch(const math::Vector3D& velocity);
    virtual void onPickedUp(animal::Animal* animal);
    // No longer held; turned upright again when the kind says so.
    virtual void onDropped(animal::Animal* animal);
    virtual bool acceptsMallet() const;
    virtual bool canBeWatered() const;
    virtual void onHitWithMallet();
    virtual void onWatered();
    // A quarter of the cost, rounded up, at least 1.
    virtual std::int32_t sellPrice() const;
    // A free item falls to its rest height (the terrain plus the kind's rest
    // height) or is lifted onto it; a held one stays.
    virtual void updateRest(float dt);
    // The picture (the skeleton at the item's age, else the billboard) and the
    // particle system at the item's screen point.
    virtual void draw2D(video::Canvas& canvas);
    // The occupants of the lines drawn behind / in front of the item.
    virtual void drawOccupantsBehind(video::Canvas& canvas, Symbol pass);
    virtual void drawOccupantsInFront(video::Canvas& canvas, Symbol pass);
    // Drawn in the island's light; light-giving kinds answer false while lit.
    virtual bool isTinted() const;

    // ---- the rest -----------------------------------------------------------------------------------
    // A new item of the kind that the dictionary's "definition" names, read
    // from the whole dictionary; null (with a warning) when the kind is
    // missing or unknown.
    static Item* restore(const bang::Dictionary& dictionary);

    // Runs the kind's hook on the item at its position, or at the point, to
    // completion, with "guid", "worldPosition", "screenPosition" and the
    // arguments (which replace those of the same name). The hook must exist.
    void runScript(Symbol hook, const bang::Dictionary& arguments);
    void runScriptAt(Symbol hook, const math::Vector3D& worldPoint, const bang::Dictionary& arguments);

    ItemDefinition* definition() const { return m_definition; }
    Symbol definitionName() const;
    // The world position of the skeleton's node (posed at the item's age); the
    // item's position, with a warning, when the skeleton has no such node.
    math::Vector3D nodePosition(Symbol nodeName);
    // Runs "itemSplashDown" where the item's bottom went under the sea line in
    // a water region, "itemSplashUp" where its top came out; nothing for a
    // move under 1.
    void splash(const math::Vector3D& from, const math::Vector3D& to, float radius);
    // The item's picture rectangles on the screen.
    void screenRectangles(std::vector<math::Rectangle>& out);

    std::int32_t revealState() const { return m_revealState; }
    float revealTime() const { return m_revealTime; }
    // Revealing again from nothing (a dig or a dive found it).
    void setRevealing();
    bool isHeld() const { return m_held != 0; }
    void setHeld(bool held) { m_held = held ? 1 : 0; }
    float fallSpeed() const { return m_fallSpeed; }
    bool hasHomePosition() const { return m_hasHomePosition; }
    const math::Vector3D& homePosition() const { return m_homePosition; }
    void setHomePosition(const math::Vector3D& position);
    bool isSpecial() const { return m_special; }
    void setSpecial(bool special) { m_special = special; }
    bool keepsInView() const { return m_keepInView; }
    void setKeepInView(bool keep) { m_keepInView = keep; }
    std::int32_t occlusionIndex() const { return m_occlusionIndex; }
    void setOcclusionIndex(std::int32_t index) { m_occlusionIndex = index; }
    std::int32_t occlusionLevel() const { return m_occlusionLevel; }
    void setOcclusionLevel(std::int32_t level) { m_occlusionLevel = level; }
    float fade() const { return m_fade; }
    std::uint32_t throwerGuid() const { return m_throwerGuid; }
    void setThrowerGuid(std::uint32_t guid) { m_throwerGuid = guid; }
    std::uint32_t taskSandDollars() const { return m_taskSandDollars; }
    void setTaskSandDollars(std::uint32_t sandDollars) { m_taskSandDollars = sandDollars; }
    // Brought by the task chest in this run (not saved): the task's reset
    // takes such items away, and only those, for the chest to bring again.
    bool isTaskDelivery() const { return m_taskDelivery; }
    void setTaskDelivery(bool delivery) { m_taskDelivery = delivery; }

    ParticleSystem* particleSystem() const { return m_particleSystem.get(); }
    bool hasParticleSystem() const { return m_particleSystem != nullptr; }
    // The placed collision shapes.
    unsigned collisionShapeCount() const { return static_cast<unsigned>(m_geometries.size()); }
    physics::WorldGeometry* collisionShape(unsigned index) const;
    // Whether one of the collision shapes touches the world sphere.
    bool touchesSphere(const math::Sphere& sphere) const;
    unsigned attachLineCount() const { return static_cast<unsigned>(m_attachLines.size()); }
    AttachLine* attachLine(unsigned index) const { return m_attachLines[index].get(); }
    // The first line of the name; null when none.
    AttachLine* attachLineNamed(Symbol name) const;
    // Whether the path node is one of the item's lines.
    bool isOwnAttachLine(const island::WorldPathNode* node) const;
    // Every handle to the item lets go of it (the island does this when it
    // removes the item; deleting the item does it too).
    void clearHandles();
    unsigned renderLayerProxyCount() const { return static_cast<unsigned>(m_renderLayerProxies.size()); }
    RenderLayerProxy* renderLayerProxy(unsigned index) const { return m_renderLayerProxies[index].get(); }

protected:
    // The item's 2D frame: the screen projection of the point, turned by the
    // rotation unless asked not to, scaled, the projected colour pushed.
    void pushFrame(video::Canvas& canvas, const math::Vector3D& worldPoint, bool turned);
    // The same frame turned by the given angle (degrees) instead.
    void pushTurnedFrame(video::Canvas& canvas, const math::Vector3D& worldPoint, float degrees);
    void popFrame(video::Canvas& canvas);
    // The screen point in the item's 2D frame (turned back by the rotation,
    // divided by the projected scale); false for a frame of scale 0.
    bool toItemFrame(const math::Vector2D& screenPoint, math::Vector2D& local);

private:
    friend class ItemHandle;
    // The shapes and the lines where the item stands now.
    void placeParts();
    void drawOccupants(video::Canvas& canvas, Symbol pass, bool front);
    void drawScreenRectangles(video::Canvas& canvas);

    ItemDefinition* m_definition;
    std::int32_t m_revealState = SHOWN;
    float m_revealTime = 0.0f;
    std::int32_t m_held = 0;
    float m_fallSpeed = 0.0f;
    // The ground height updateRest last asked for, where and of which ground
    // (island::IslandDefinition::groundChangeCount): an item at rest asks the same.
    const island::IslandDefinition* m_restGround = nullptr;
    std::uint64_t m_restGroundChange = 0;
    math::Vector3D m_restGroundPoint;
    float m_restGroundHeight = 0.0f;
    std::unique_ptr<ParticleSystem> m_particleSystem;
    std::vector<ItemGeometry> m_geometries;
    std::vector<std::unique_ptr<AttachLine>> m_attachLines;
    std::vector<std::unique_ptr<RenderLayerProxy>> m_renderLayerProxies;
    bool m_hasHomePosition = false;
    math::Vector3D m_homePosition;
    bool m_special = false;
    bool m_keepInView = true;
    std::int32_t m_occlusionIndex = 0;
    std::int32_t m_occlusionLevel = 0;
    float m_fade = 1.0f;
    std::uint32_t m_throwerGuid = 0;
    std::uint32_t m_taskSandDollars = 0;
    bool m_taskDelivery = false;
    // The first of the handles to the item; they link on to each other.
    ItemHandle* m_firstHandle = nullptr;
};

}  // namespace item
