#pragma once
// Sand castles: castle pieces (towers, walls and keeps) of two sides that
// fight by themselves. Towers and keeps fire ballistic shots at the nearest
// piece of the other side they can reach; a shot explodes where it lands or
// once it has passed its target and damages every enemy piece within its
// splash radius; a piece without health collapses and leaves the island. A
// keep with more than 2 towers and at least 1 wall of its side within 100
// (along the ground) flies its flag and fires its stronger shot faster.
//
// Piece keys: "piece" ("tower", "wall" or "keep"; others count as "tower"),
// "light" (bool, true: the side), "ammo", "ammoSuper" (the shots' kind
// names), "firingSpeed", "firingSpeedSuper" (numbers), "skeletonNormal",
// "skeletonHit", "skeletonCollapse", "skeletonFlag" (symbols). Shot keys:
// "explodeProximity" (kept, unused), "splashRadius", "damage". A piece saves
// its "health"; pieces without health and shots are not saved. A shot kind
// that is missing or no castle shot fires nothing (with a warning) and the
// piece reloads.

#include <cstdint>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

class ItemCastleDefinition : public ItemDefinition {
public:
    enum Piece : std::int32_t { TOWER = 0, WALL = 1, KEEP = 2 };

    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemCastleDefinition(); }

    std::int32_t piece() const { return m_piece; }
    bool isLight() const { return m_light; }
    Symbol ammo() const { return m_ammo; }
    Symbol ammoSuper() const { return m_ammoSuper; }
    float firingSpeed() const { return m_firingSpeed; }
    float firingSpeedSuper() const { return m_firingSpeedSuper; }
    Symbol skeletonNormal() const { return m_skeletonNormal; }
    Symbol skeletonHit() const { return m_skeletonHit; }
    Symbol skeletonCollapse() const { return m_skeletonCollapse; }
    Symbol skeletonFlag() const { return m_skeletonFlag; }

private:
    std::int32_t m_piece = TOWER;
    bool m_light = true;
    Symbol m_ammo = Symbol::empty();
    Symbol m_ammoSuper = Symbol::empty();
    float m_firingSpeed = 0.0f;
    float m_firingSpeedSuper = 0.0f;
    Symbol m_skeletonNormal = Symbol::empty();
    Symbol m_skeletonHit = Symbol::empty();
    Symbol m_skeletonCollapse = Symbol::empty();
    Symbol m_skeletonFlag = Symbol::empty();
};

class ItemCastle : public Item {
public:
    enum State : std::int32_t { STANDING = 0, COLLAPSING = 1, STATE_NONE = 2 };
    // Shots leave from, and aim at, this far above a piece.
    static constexpr float AIM_HEIGHT = 40.0f;

    explicit ItemCastle(ItemCastleDefinition* definition);

    // The item's update; standing: the flag test and the firing; collapsing:
    // "collapsed" at the node "dust" once the collapse has played, then removal.
    void update(float dt) override;
    // The item's keys and "health".
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // Only while health is left.
    bool isSaved() const override;
    // The flag behind a keep that flies it, then the item.
    void draw2D(video::Canvas& canvas) override;

    void setState(std::int32_t state);
    // Takes the damage: collapses without health left, else shows the hit from its start.
    void hit(float damage);

    const ItemCastleDefinition& castleDefinition() const { return *m_castleDefinition; }
    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    float health() const { return m_health; }
    float fireTimer() const { return m_fireTimer; }
    bool isFlagFlying() const { return m_flagFlying; }
    bool isLight() const { return m_castleDefinition->isLight(); }
    math::Vector3D aimPoint() const;
    // Gravity for shots: half the current island's.
    static float shotGravity();

private:
    void testFlag();
    ItemCastle* nearestReachableEnemy(float speed) const;
    void fireAt(const ItemCastle& target, float speed);

    ItemCastleDefinition* m_castleDefinition;
    std::int32_t m_state = STATE_NONE;
    float m_timeInState = 0.0f;
    float m_health = 100.0f;
    float m_fireTimer;
    bool m_flagFlying = false;
};

class ItemCastleAmmoDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemCastleAmmoDefinition(); }

    float explodeProximity() const { return m_explodeProximity; }
    float splashRadius() const { return m_splashRadius; }
    float damage() const { return m_damage; }

private:
    float m_explodeProximity = 0.0f;
    float m_splashRadius = 0.0f;
    float m_damage = 0.0f;
};

class ItemCastleAmmo : public Item {
public:
    explicit ItemCastleAmmo(ItemCastleAmmoDefinition* definition);

    // The item's update, then the flight: into deep water it vanishes; on the
    // ground, in shallow water or past its target it explodes.
    void update(float dt) override;
    void launch(const math::Vector3D& velocity) override { m_velocity = velocity; }
    bool isSaved() const override { return false; }

    bool isLight() const { return m_light; }
    void setLight(bool light) { m_light = light; }
    const math::Vector3D& velocity() const { return m_velocity; }
    const math::Vector3D& targetPoint() const { return m_targetPoint; }
    void setTargetPoint(const math::Vector3D& point) { m_targetPoint = point; }

private:
    void explode();

    ItemCastleAmmoDefinition* m_ammoDefinition;
    bool m_light = true;
    math::Vector3D m_velocity;
    math::Vector3D m_targetPoint;
};

}  // namespace item
