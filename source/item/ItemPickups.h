#pragma once
// Pickups that come and go by themselves:
// - pollen ("pollen"): floats for 4 seconds from its start to its target
//   (easing in and out), then drops the plant it carries (if any) one unit
//   nearer the viewer than the target, passing on its special flag, and
//   fades out over the next 3 seconds before it goes. A save during the
//   flight drops the plant at once (the pollen's saved form has no room for
//   it) and the pollen flies on without it.
//   Only its particles are drawn, in its colour; it is never hit;
// - sand dollars ("sandDollars"): half a second after they appear (a time that
//   stands still while the item-discovered screen is up) they pay
//   "numSandDollars" (integer, 1) into the player's profile, run the island
//   procedure "islandSandDollarsEarned", open the page
//   "sandDollarDisplayAutoHide" and go, once.
// Neither saves anything beyond the item's own saved form.

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

// ---- pollen ------------------------------------------------------------------------------------------------

class ItemPollen : public Item {
public:
    // Carries the plant (owned until it lands; may be null).
    ItemPollen(ItemDefinition* definition, Item* plant);
    ~ItemPollen() override;
    void update(float dt) override;
    void draw2D(video::Canvas& canvas) override;
    bool hitTest(const math::Vector2D& screenPoint) override;
    void onSave(island::Island& island) override;

    // Where the flight starts and ends.
    void setFlight(const math::Vector3D& start, const math::Vector3D& target);
    const math::Vector3D& flightStart() const { return m_start; }
    const math::Vector3D& flightTarget() const { return m_target; }
    void setColor(const Color& color) { m_color = color; }
    const Color& color() const { return m_color; }
    Item* plant() const { return m_plant.get(); }
    float elapsed() const { return m_elapsed; }
    bool hasLanded() const { return m_landed; }

private:
    // The plant (if any) goes onto the island, one unit nearer the viewer
    // than the target, special when the pollen is.
    void dropPlant(island::Island* island);

    std::unique_ptr<Item> m_plant;
    float m_elapsed = 0.0f;
    math::Vector3D m_start;
    math::Vector3D m_target;
    Color m_color;
    bool m_landed = false;
};

class ItemPollenDefinition : public ItemDefinition {
public:
    Item* createItem() override { return new ItemPollen(this, nullptr); }
    // A pollen that carries the plant (it owns it until it drops it).
    ItemPollen* createPollen(Item* plant) { return new ItemPollen(this, plant); }
    static ItemDefinition* make() { return new ItemPollenDefinition(); }
};

// ---- sand dollars --------------------------------------------------------------------------------------------

class ItemSandDollarsDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemSandDollarsDefinition(); }

    std::int32_t numSandDollars() const { return m_numSandDollars; }

private:
    std::int32_t m_numSandDollars = 1;
};

class ItemSandDollars : public Item {
public:
    explicit ItemSandDollars(ItemSandDollarsDefinition* definition) : Item(definition), m_kind(definition) {}
    void update(float dt) override;
    float elapsed() const { return m_elapsed; }

private:
    ItemSandDollarsDefinition* m_kind;
    float m_elapsed = 0.0f;
};

}  // namespace item
