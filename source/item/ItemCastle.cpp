/*
 * Makes sand castle pieces that fight on their own, plus the shots they fire. Each standing piece
 * runs testFlag on every update, and towers and keeps count down a reload timer. When it runs out,
 * they pick the nearest reachable enemy and create an ItemCastleAmmo flying along a ballistic arc.
 * A shot moves under half the island's gravity and either vanishes in deep water or explodes. An
 * explosion calls hit() on every enemy piece within its splash radius. A piece without health
 * switches to COLLAPSING, plays that look, runs "collapsed" and is removed.
 */
#include "item/ItemCastle.h"

#include "animation/Skeleton.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "item/ItemPicture.h"
#include "math/Ballistics.h"
#include "math/Random.h"

namespace item {

namespace {

// Kept squared so the ground distance test in testFlag needs no square root; the range is 100.
constexpr float CASTLE_FLAG_RANGE_SQUARED = 100.0f * 100.0f;
// A shot landing in water deeper than this vanishes without exploding.
constexpr float CASTLE_DEEP_WATER = 1.0f;

island::Island* castleIsland() { return island::Islands::instance().currentIsland(); }

float castleStartHealth(std::int32_t piece) {
    switch (piece) {
        // The start health depends on the piece: walls 150, keeps 250, towers and anything else
        // 100.
        case ItemCastleDefinition::WALL: return 150.0f;
        case ItemCastleDefinition::KEEP: return 250.0f;
        default: return 100.0f;
    }
}

float castleReload(std::int32_t piece) {
    // Reload times are random, from 5 to 12 for keeps and from 3 to 6 for the other pieces.
    return piece == ItemCastleDefinition::KEEP ? math::randomFloat(5.0f, 12.0f) : math::randomFloat(3.0f, 6.0f);
}

}  // namespace

// ---- the pieces ---------------------------------------------------------------------------------

void ItemCastleDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const CASTLE_READER = u"item::ItemCastleDefinition::read";
    ItemDefinition::read(dictionary);
    Symbol piece = Symbol::empty();
    if (bang::lookup(dictionary, Symbol(u"piece"), bang::TYPE_SYMBOL, piece, CASTLE_READER))
        m_piece = piece == Symbol(u"wall") ? WALL : piece == Symbol(u"keep") ? KEEP : TOWER;
    bang::lookup(dictionary, Symbol(u"light"), bang::TYPE_SYMBOL, m_light, CASTLE_READER);
    bang::lookup(dictionary, Symbol(u"ammo"), bang::TYPE_SYMBOL, m_ammo, CASTLE_READER);
    bang::lookup(dictionary, Symbol(u"ammoSuper"), bang::TYPE_SYMBOL, m_ammoSuper, CASTLE_READER);
    bang::lookup(dictionary, Symbol(u"firingSpeed"), bang::TYPE_NUM, m_firingSpeed, CASTLE_READER);
    bang::lookup(dictionary, Symbol(u"firingSpeedSuper"), bang::TYPE_NUM, m_firingSpeedSuper, CASTLE_READER);
    bang::lookup(dictionary, Symbol(u"skeletonNormal"), bang::TYPE_SYMBOL, m_skeletonNormal, CASTLE_READER);
    bang::lookup(dictionary, Symbol(u"skeletonHit"), bang::TYPE_SYMBOL, m_skeletonHit, CASTLE_READER);
    bang::lookup(dictionary, Symbol(u"skeletonCollapse"), bang::TYPE_SYMBOL, m_skeletonCollapse, CASTLE_READER);
    bang::lookup(dictionary, Symbol(u"skeletonFlag"), bang::TYPE_SYMBOL, m_skeletonFlag, CASTLE_READER);
}

Item* ItemCastleDefinition::createItem() { return new ItemCastle(this); }

ItemCastle::ItemCastle(ItemCastleDefinition* definition)
    : Item(definition), m_castleDefinition(definition), m_fireTimer(math::randomFloat(2.0f, 4.0f)) {
    setOrientation(math::randomBool() ? LEFT : RIGHT);
    // m_state starts as STATE_NONE, so this is not skipped by the equality check and the normal
    // skeleton gets set.
    setState(STANDING);
    // This replaces the field's default of 100; read() may later overwrite it with a saved health.
    m_health = castleStartHealth(definition->piece());
}

math::Vector3D ItemCastle::aimPoint() const { return position() + math::Vector3D(0.0f, AIM_HEIGHT, 0.0f); }

float ItemCastle::shotGravity() {
    island::Island* island = castleIsland();
    return island && island->definition() ? 0.5f * island->definition()->gravity() : 0.0f;
}

void ItemCastle::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    if (state == STANDING) {
        setSkeleton(m_castleDefinition->skeletonNormal());
    } else if (state == COLLAPSING) {
        // A collapsing piece stops flying its flag.
        m_flagFlying = false;
        setSkeleton(m_castleDefinition->skeletonCollapse());
    }
}

void ItemCastle::hit(float damage) {
    // Health may go below zero. Example: a wall at 150 hit three times for 60 goes to 90, then 30,
    // then -30 and collapses. A piece that is already collapsing only loses more health, because
    // setState returns early.
    m_health -= damage;
    if (m_health <= 0.0f) {
        setState(COLLAPSING);
        return;
    }
    // From its start even when it shows already.
    setSkeleton(Symbol::empty());
    setSkeleton(m_castleDefinition->skeletonHit());
}

void ItemCastle::testFlag() {
    // The flag is cleared on every call, so any piece that is not a keep, or any call without an
    // island, leaves it down.
    m_flagFlying = false;
    island::Island* island = castleIsland();
    if (m_castleDefinition->piece() != ItemCastleDefinition::KEEP || !island) return;
    int towers = 0;
    int walls = 0;
    for (Item* item = island->firstItem(); item; item = island->nextItem(item)) {
        // The distance first: it rules out most items for less than the cast.
        const float dx = item->position().x - position().x;
        const float dz = item->position().z - position().z;
        if (dx * dx + dz * dz >= CASTLE_FLAG_RANGE_SQUARED) continue;
        auto* other = dynamic_cast<ItemCastle*>(item);
        // Only standing pieces of the keep's own side count, other than itself; other keeps add to
        // neither count.
        if (!other || other == this || other->isLight() != isLight() || other->state() == COLLAPSING) continue;
        const std::int32_t piece = other->castleDefinition().piece();
        if (piece == ItemCastleDefinition::TOWER) ++towers;
        if (piece == ItemCastleDefinition::WALL) ++walls;
        // The search stops as soon as the rule holds, for example at the third tower once a wall
        // has been seen.
        if (towers > 2 && walls >= 1) {
            m_flagFlying = true;
            return;
        }
    }
}

// Only standing pieces of the other side count, and only those that isTargetReachable accepts for
// this speed and the shot gravity. The nearest is chosen by squared distance between aim points.
ItemCastle* ItemCastle::nearestReachableEnemy(float speed) const {
    island::Island* island = castleIsland();
    if (!island) return nullptr;
    const float gravity = shotGravity();
    const math::Vector3D from = aimPoint();
    ItemCastle* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (Item* item = island->firstItem(); item; item = island->nextItem(item)) {
        auto* other = dynamic_cast<ItemCastle*>(item);
        if (!other || other->isLight() == isLight() || other->state() == COLLAPSING) continue;
        if (!math::isTargetReachable(from, other->aimPoint(), gravity, speed)) continue;
        const float distance = (other->aimPoint() - from).lengthSquared();
        if (!nearest || distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void ItemCastle::fireAt(const ItemCastle& target, float speed) {
    const math::Vector3D from = aimPoint();
    const math::Vector3D to = target.aimPoint();
    float angle = 45.0f;
    float flat = 0.0f;
    float lob = 0.0f;
    // When launchAnglesTo returns more than zero, the flat solution is used; otherwise the shot
    // leaves at 45 degrees.
    if (math::launchAnglesTo(from, to, speed, shotGravity(), flat, lob) > 0) angle = flat;
    math::Vector3D velocity;
    math::tiltedDirection(velocity, from, to, angle);
    // The tilted direction toward the target is scaled by the firing speed.
    velocity *= speed;

    // While the flag flies, the keep fires its super shot.
    const Symbol ammoName = m_flagFlying ? m_castleDefinition->ammoSuper() : m_castleDefinition->ammo();
    auto* ammoKind = dynamic_cast<ItemCastleAmmoDefinition*>(ItemDatabase::instance().definition(ammoName));
    island::Island* island = castleIsland();
    if (ammoKind && island) {
        // The kind is an ItemCastleAmmoDefinition, whose createItem shown above returns an
        // ItemCastleAmmo.
        auto* shot = static_cast<ItemCastleAmmo*>(ammoKind->createItem());
        shot->launch(velocity);
        shot->setTargetPoint(to);
        shot->setPosition(from);
        // The shot carries the shooter's side, so its explosion spares that side.
        shot->setLight(isLight());
        island->insertObject(shot);
    } else if (!ammoKind) {
        error::warning(u"source/item/ItemCastle.cpp", __LINE__, "item::ItemCastle::fireAt",
                       u"Castle piece '" + definitionName().toNonNullString() + u"' fires '" +
                           ammoName.toNonNullString() + u"', which is no castle shot",
                       false);
    }
    // The timer restarts whether or not a shot was created.
    m_fireTimer = castleReload(m_castleDefinition->piece());
}

void ItemCastle::update(float dt) {
    Item::update(dt);
    m_timeInState += dt;
    if (m_state == STANDING) {
        testFlag();
        // Walls never fire, though they still run testFlag.
        if (m_castleDefinition->piece() == ItemCastleDefinition::WALL) return;
        if (m_fireTimer > 0.0f) m_fireTimer -= dt;
        // Once the timer is at or below zero it stays there until a shot is fired, so a piece with
        // no reachable target tries again on each update.
        if (m_fireTimer > 0.0f) return;
        const float speed = m_flagFlying ? m_castleDefinition->firingSpeedSuper() : m_castleDefinition->firingSpeed();
        if (const ItemCastle* target = nearestReachableEnemy(speed)) fireAt(*target, speed);
    } else if (m_state == COLLAPSING && !isMarkedForRemoval()) {
        const animation::Skeleton* look = skeleton();
        // A missing skeleton counts as zero long, so the piece is removed on the next update.
        if ((look ? look->duration() : 0.0f) < m_timeInState) {
            runScriptAt(Symbol(u"collapsed"), nodePosition(Symbol(u"dust")), bang::Dictionary());
            markForRemoval();
        }
    }
}

void ItemCastle::read(const bang::Dictionary& dictionary) {
    Item::read(dictionary);
    // A saved health replaces the start health set in the constructor.
    bang::lookup(dictionary, Symbol(u"health"), bang::TYPE_NUM, m_health, u"item::ItemCastle::read");
}

void ItemCastle::write(bang::Dictionary& dictionary) const {
    Item::write(dictionary);
    dictionary.insert(Symbol(u"health"), bang::Token(m_health));
}

// A piece with zero or less health is not saved, even while its collapse still plays.
bool ItemCastle::isSaved() const { return m_health > 0.0f && Item::isSaved(); }

void ItemCastle::draw2D(video::Canvas& canvas) {
    // The flag is drawn before the item, so it appears behind it.
    if (m_flagFlying) {
        pushTurnedFrame(canvas, position(), rotation());
        ItemPicture(m_castleDefinition->skeletonFlag(), nullptr, animationTime()).draw(canvas);
        popFrame(canvas);
    }
    Item::draw2D(canvas);
}

// ---- the shots ----------------------------------------------------------------------------------

void ItemCastleAmmoDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const CASTLE_AMMO_READER = u"item::ItemCastleAmmoDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"explodeProximity"), bang::TYPE_NUM, m_explodeProximity, CASTLE_AMMO_READER);
    bang::lookup(dictionary, Symbol(u"splashRadius"), bang::TYPE_NUM, m_splashRadius, CASTLE_AMMO_READER);
    bang::lookup(dictionary, Symbol(u"damage"), bang::TYPE_NUM, m_damage, CASTLE_AMMO_READER);
}

Item* ItemCastleAmmoDefinition::createItem() { return new ItemCastleAmmo(this); }

ItemCastleAmmo::ItemCastleAmmo(ItemCastleAmmoDefinition* definition)
    : Item(definition), m_ammoDefinition(definition) {}

void ItemCastleAmmo::update(float dt) {
    // A shot already marked for removal does nothing, which keeps it from exploding twice.
    if (isMarkedForRemoval()) return;
    Item::update(dt);
    // Gravity changes the velocity before the step is taken. Example: with shot gravity 5 and a dt
    // of 0.1, the vertical speed drops by 0.5.
    m_velocity.y -= ItemCastle::shotGravity() * dt;
    math::Vector3D next = position();
    next += math::Vector3D(m_velocity.x * dt, m_velocity.y * dt, m_velocity.z * dt);
    bool explodes = false;
    island::Island* island = castleIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    if (ground) {
        const float surface = ground->surfaceHeight(next);
        // At or below the ground, the shot is set onto the surface; it then either vanishes in
        // deep water or explodes.
        if (surface >= next.y) {
            next.y = surface;
            if (ground->waterDepth(next) > CASTLE_DEEP_WATER) {
                markForRemoval();
                return;
            }
            explodes = true;
        }
    }
    setPosition(next);
    // Once the shot has passed its target, the vector to the target points against the velocity
    // and the dot product turns negative.
    if ((m_targetPoint - position()).dot(m_velocity) < 0.0f) explodes = true;
    if (explodes) explode();
}

void ItemCastleAmmo::explode() {
    runScript(Symbol(u"explode"), bang::Dictionary());
    const float radius = m_ammoDefinition->splashRadius();
    if (island::Island* island = castleIsland()) {
        for (Item* item = island->firstItem(); item; item = island->nextItem(item)) {
            auto* piece = dynamic_cast<ItemCastle*>(item);
            // The comparison is against the squared radius and uses each piece's aim point, not
            // its base position.
            if (piece && piece->isLight() != m_light && (piece->aimPoint() - position()).lengthSquared() <= radius * radius)
                piece->hit(m_ammoDefinition->damage());
        }
    }
    markForRemoval();
}

}  // namespace item
