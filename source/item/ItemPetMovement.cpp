// item::ItemPet: moving on the sand, pushing pets apart, finding food, a
// comfortable item and the base, and the per-frame work of the states that
// move or look for something. Every flocking pet scans the pets of its kind
// and every move with separation scans the whole island: the cost grows with
// the square of the objects on the island.

#include <algorithm>
#include <cmath>
#include <vector>

#include "error/ErrorReport.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/ItemDefinition.h"
#include "item/ItemPet.h"
#include "item/ItemPetFood.h"
#include "math/Noise.h"
#include "math/Random.h"
#include "math/Sphere.h"

namespace item {

namespace {

// Every helper and method below works on the current island, and each one treats a null island as
// nothing to do.
island::Island* petIsland() { return island::Islands::instance().currentIsland(); }

const Symbol& petSandRegionName() {
    // A function-local static builds the symbol once, on first use, so the order of static
    // initialisation does not matter.
    static const Symbol name(u"sand");
    return name;
}

// The island's sand; null, with the warning, when it has none.
const island::Region* petSand(const island::Island& island, const char* function) {
    const island::IslandDefinition* ground = island.definition();
    if (ground && ground->hasRegion(petSandRegionName())) return ground->region(petSandRegionName());
    // This warns on every call that finds no sand, so move and updateFlock warn every frame on
    // such an island.
    error::warning(u"source/item/ItemPet.cpp", __LINE__, function, u"ItemPet expects to find 'sand' region", false);
    return nullptr;
}

float petTerrainHeight(const island::Island& island, const math::Vector3D& point) {
    // Without an island definition, the point keeps its own height.
    return island.definition() ? island.definition()->height(point) : point.y;
}

math::Vector3D flattened(math::Vector3D v) {
    v.y = 0.0f;
    return v;
}

// The direction of v, or v itself (zero) when it has no length.
math::Vector3D petDirection(math::Vector3D v) {
    v.normalize();
    return v;
}

ItemPet* asPet(island::Object* object) {
    // Objects that are not items, and items of other classes, both give null, so any island object
    // can be tested with this one call.
    return object && object->isItem() ? dynamic_cast<ItemPet*>(object->asItem()) : nullptr;
}

}  // namespace

void ItemPet::pickRandomHeading() {
    // Only whole degrees are drawn, giving one of 360 flat headings. Whether the pet faces right
    // or left depends only on the sign of x.
    const float degrees = static_cast<float>(math::random() % 360);
    const float radians = degrees * 0.017453292519943295f;
    m_heading = math::Vector3D(std::cos(radians), 0.0f, std::sin(radians));
    setOrientation(m_heading.x > 0.0f ? RIGHT : LEFT);
}

float ItemPet::speedFactor() const {
    // The noise is sampled along m_noiseDirection from m_noiseOrigin, at m_noiseFrequency per
    // second of the state. The speed therefore varies smoothly within a state and starts again
    // from the same sample whenever the state clock returns to 0.
    math::Vector3D p = m_noiseDirection;
    p *= m_noiseFrequency * m_timeInState;
    p += m_noiseOrigin;
    return 1.0f + 0.5f * math::noise3D(p);
}

// Example: a level-0 pet keeps 15 and a level-2 pet keeps 25. Two pets overlap when their centres
// are closer than the sum of their radii.
float ItemPet::separationRadius() const { return 5.0f * static_cast<float>(m_level) + 15.0f; }

void ItemPet::move(float dt, float speed, bool separate) {
    island::Island* island = petIsland();
    if (!island) return;
    math::Vector3D p = m_heading;
    p *= dt * speed;
    p += position();
    // The step is taken in the plane and only then put on the terrain height, so slopes do not
    // shorten it.
    p.y = petTerrainHeight(*island, p);
    // A point off the sand is pulled to the closest point of the sand's line mask. A pet moving to
    // its base is free to leave the sand.
    if (m_state != MOVE_TO_BASE)
        if (const island::Region* sand = petSand(*island, "item::ItemPet::move"))
            if (!sand->lineMask.contains(p)) p = sand->lineMask.closestPoint(p);
    const math::Vector3D old = position();
    setPosition(p);
    if (separate) separateFromPets();
    // The heading comes from where the pet actually ended up after clamping and separation, so a
    // pet sliding along the sand edge turns with it. A zero step keeps the old heading.
    const math::Vector3D step = petDirection(flattened(position() - old));
    if (step.lengthSquared() > 0.0f) m_heading = step;
    setOrientation(m_heading.x > 0.0f ? RIGHT : LEFT);
}

void ItemPet::separateFromPets() {
    island::Island* island = petIsland();
    if (!island) return;
    // This pet's own shifts build up in the sphere's centre through the loop and are written back
    // once at the end, while each other pet is moved at once. Later pets are therefore measured
    // against the already shifted centre.
    math::Sphere own(position(), separationRadius());
    const float ownWeight = static_cast<float>(m_level) + 1.0f;
    for (island::Object* object = island->firstObject(); object; object = object->next()) {
        if (object == this) continue;
        ItemPet* other = asPet(object);
        if (!other) {
            // Every object that is not a pet is asked to keep out of this pet's sphere.
            object->keepSphereOut(own);
            continue;
        }
        const float reach = own.radius + other->separationRadius();
        math::Vector3D d = other->position() - own.center;
        const float squared = d.lengthSquared();
        // The negated test also skips a NaN distance.
        if (!(squared < reach * reach)) continue;
        if (squared != 0.0f) {
            const float distance = std::sqrt(squared);
            // d becomes the overlap, pointing from this pet towards the other. Example: radii 15
            // and 20 at a distance of 25 give an overlap of 10.
            d *= (reach - distance) / distance;
        } else {
            // Two pets at the same point are split along x: this pet moves towards +x and the
            // other towards −x.
            d = math::Vector3D(-reach, 0.0f, 0.0f);
        }
        const float otherWeight = static_cast<float>(other->m_level) + 1.0f;
        const float sum = ownWeight + otherWeight;
        // The lower-level pet moves more. Example: levels 0 and 1 give weights 1 and 2, so w is
        // 1/3; this pet then takes 2/3 of the overlap and the other pet 1/3.
        const float w = sum != 0.0f ? ownWeight / sum : 0.5f;
        math::Vector3D ownShift = d;
        ownShift *= 1.0f - w;
        own.center -= ownShift;
        math::Vector3D otherCenter = d;
        otherCenter *= w;
        otherCenter += other->position();
        // The pushed pet is put on the terrain but is not clamped to the sand.
        otherCenter.y = petTerrainHeight(*island, otherCenter);
        other->setPosition(otherCenter);
    }
    math::Vector3D center = own.center;
    center.y = petTerrainHeight(*island, center);
    setPosition(center);
}

ItemPetFood* ItemPet::nearestPetFood() const {
    island::Island* island = petIsland();
    if (!island) return nullptr;
    std::vector<Item*> foods;
    // Only items named after the favourite food are gathered. Among them, an item that is not
    // food, or a food with nothing left, is skipped.
    island->itemsNamed(m_petDefinition->favoriteFood(), foods);
    ItemPetFood* nearest = nullptr;
    float best = 0.0f;
    for (Item* item : foods) {
        auto* food = dynamic_cast<ItemPetFood*>(item);
        if (!food || food->foodLeft() == 0.0f) continue;
        const float squared = (food->position() - position()).lengthSquared();
        // The first candidate sets the best distance. A later one wins only when it is strictly
        // nearer, so on a tie the earlier item in island order stays.
        if (!nearest || squared < best) {
            nearest = food;
            best = squared;
        }
    }
    return nearest;
}

Item* ItemPet::nearestComfortableItem() const {
    island::Island* island = petIsland();
    if (!island) return nullptr;
    Item* nearest = nullptr;
    float best = 0.0f;
    for (Item* item = island->firstItem(); item; item = island->nextItem(item)) {
        if (!item->definition() || !item->definition()->isComfortableForPet()) continue;
        const float squared = (item->position() - position()).lengthSquared();
        // Distances are compared squared. On a tie, the earlier item in island order stays.
        if (!nearest || squared < best) {
            nearest = item;
            best = squared;
        }
    }
    return nearest;
}

math::Vector3D ItemPet::baseTarget() const {
    // Clamping the offset to the half-size on each axis gives the box point nearest the pet. A pet
    // already inside the box gets its own position back, then set on the terrain.
    math::Vector3D q = position() - m_baseCenter;
    q.x = std::clamp(q.x, -m_baseHalfSize.x, m_baseHalfSize.x);
    q.y = std::clamp(q.y, -m_baseHalfSize.y, m_baseHalfSize.y);
    q.z = std::clamp(q.z, -m_baseHalfSize.z, m_baseHalfSize.z);
    q += m_baseCenter;
    if (island::Island* island = petIsland()) q.y = petTerrainHeight(*island, q);
    return q;
}

bool ItemPet::runToward(const math::Vector3D& point, float reach, float dt) {
    const math::Vector3D toward = point - position();
    // The reach is compared squared. The run uses run speed with separation, so pets crowding the
    // same target push each other apart.
    if (toward.lengthSquared() < reach * reach) return true;
    m_heading = petDirection(toward);
    playAction(Symbol(u"run"));
    move(dt, currentLevel().runSpeed, true);
    return false;
}

// ---- the moving states ----------------------------------------------------------------------------------

void ItemPet::updateIdle(float dt) {
    // The base delay counts down only in this state, so time spent in other states does not bring
    // the move to the base closer.
    if (m_hasBase) m_baseDelay -= dt;
    // Each state here resets the rotation to 0 on every frame.
    setRotation(0.0f);
    if (m_timeInState > m_stateDuration) chooseNextState();
}

void ItemPet::updateWander(float dt) {
    setRotation(0.0f);
    // The walk speed is scaled by the noise factor. The heading only changes where the sand edge
    // or other pets turn the pet.
    move(dt, currentLevel().walkSpeed * speedFactor(), true);
    if (m_timeInState > m_stateDuration) chooseNextState();
}

void ItemPet::updateSeekFood(float dt) {
    setRotation(0.0f);
    // The state's duration bounds the search, so a far food cannot hold the pet in this state
    // forever.
    if (m_timeInState > m_stateDuration) {
        chooseNextState();
        return;
    }
    // The nearest food is looked up again each frame, so the pet switches target when a nearer
    // food appears or its target runs out.
    ItemPetFood* food = nearestPetFood();
    if (!food) {
        chooseNextState();
        return;
    }
    if (runToward(food->position(), 20.0f, dt)) setState(EAT);
}

void ItemPet::updateEat(float dt) {
    (void)dt;
    setRotation(0.0f);
    ItemPetFood* food = nearestPetFood();
    // Eating lasts only while some favourite food that still has food left stays within 20 units.
    if (!food || !((food->position() - position()).lengthSquared() < 20.0f * 20.0f)) {
        chooseNextState();
        return;
    }
    playAction(Symbol(u"eat"));
    // m_bitten allows only one bite while the pet stays here, however long the eat action keeps
    // playing after biteTime.
    if (animationTime() > currentLevel().biteTime && !m_bitten) {
        m_bitten = true;
        // Only what is left can be eaten.
        const float bite = std::min(static_cast<float>(m_level) + 1.0f, food->foodLeft());
        // Example: a level-2 pet bites 3, but from a food with only 1.5 left it takes 1.5; the
        // points it gains always equal what the food loses.
        addPoints(NEED_EAT, bite);
        food->consume(bite);
    }
    // Going through IDLE, rather than choosing a state directly, lets the idle duration pass
    // before the next choice.
    if (m_timeInState > m_stateDuration) setState(IDLE);
}

void ItemPet::updateSeekSleep(float dt) {
    setRotation(0.0f);
    // Every way out of this state leads to SLEEP: running out of time, finding no comfortable
    // item, or arriving within 30 units of one.
    if (m_timeInState > m_stateDuration) {
        setState(SLEEP);
        return;
    }
    Item* bed = nearestComfortableItem();
    if (!bed) {
        setState(SLEEP);
        return;
    }
    if (runToward(bed->position(), 30.0f, dt)) setState(SLEEP);
}

void ItemPet::updateSleep(float dt) {
    setRotation(0.0f);
    const Item* bed = nearestComfortableItem();
    // Sleeping within 60 units of the nearest comfortable item earns points twice as fast.
    // Example: 4 s asleep near one gives 8 points plus 3 on waking; elsewhere it gives 7.
    const bool comfortable = bed && (bed->position() - position()).lengthSquared() < 60.0f * 60.0f;
    addPoints(NEED_SLEEP, dt * (comfortable ? 2.0f : 1.0f));
    if (m_timeInState > m_stateDuration) {
        addPoints(NEED_SLEEP, 3.0f);
        setState(WAKE);
    }
}

void ItemPet::updateFlock(float dt) {
    setRotation(0.0f);
    if (m_timeInState > m_stateDuration) {
        chooseNextState();
        return;
    }
    island::Island* island = petIsland();
    std::vector<Item*> kin;
    // Kin are the items carrying this pet's own kind name. A kin pet steers this one only while it
    // is flocking and less than 150 units away.
    if (island) island->itemsNamed(definitionName(), kin);
    if (kin.empty()) {
        chooseNextState();
        return;
    }
    math::Vector3D separation, alignment, cohesion;
    unsigned neighbours = 0;
    for (Item* item : kin) {
        ItemPet* other = asPet(item);
        if (!other || other == this || other->m_state != FLOCK) continue;
        if (!((other->position() - position()).lengthSquared() < 150.0f * 150.0f)) continue;
        // Separation adds unit vectors pointing away from each neighbour, and alignment adds their
        // headings. Cohesion adds their positions and, after averaging, becomes a unit vector
        // towards their centre.
        separation += petDirection(position() - other->position());
        alignment += other->m_heading;
        cohesion += other->position();
        ++neighbours;
    }
    if (neighbours > 0) {
        const float share = 1.0f / static_cast<float>(neighbours);
        separation *= share;
        alignment *= share;
        cohesion *= share;
        cohesion = petDirection(cohesion - position());
        // The four pulls are added with equal weight and then flattened. If they cancel out to
        // zero, the old heading stays.
        const math::Vector3D steered = petDirection(flattened(m_heading + separation + alignment + cohesion));
        if (steered.lengthSquared() > 0.0f) m_heading = steered;
    }
    // island is not null here, because a null island leaves kin empty and the state has already
    // returned above.
    if (const island::Region* sand = petSand(*island, "item::ItemPet::updateFlock")) {
        math::Vector3D ahead = m_heading;
        ahead *= 100.0f;
        ahead += position();
        // If a point 100 units ahead lies off the sand, the pet turns towards the closest sand
        // point. When that point is within 0.1 units of where the pet stands, it reverses instead.
        if (!sand->lineMask.contains(ahead)) {
            const math::Vector3D old = m_heading;
            const math::Vector3D back = flattened(sand->lineMask.closestPoint(ahead) - position());
            if (back.lengthSquared() < 0.01f)
                m_heading = math::Vector3D(-old.x, -old.y, -old.z);
            else
                m_heading = petDirection(back);
        }
    }
    playAction(Symbol(u"run"));
    move(dt, currentLevel().runSpeed * speedFactor(), true);
    // Play points grow by the seconds spent flocking, whether or not any neighbour was found.
    addPoints(NEED_PLAY, dt);
}

void ItemPet::updateMoveToBase(float dt) {
    setRotation(0.0f);
    const math::Vector3D v = flattened(baseTarget() - position());
    const float step = currentLevel().runSpeed * dt;
    // The pet arrives when the flattened distance to the box is less than one frame's run step, so
    // it stops instead of overshooting.
    if (v.lengthSquared() < step * step) {
        setState(AT_BASE);
        return;
    }
    m_heading = petDirection(v);
    // There is no separation here, and move skips the sand clamp in this state, so neither other
    // pets nor the sand edge can hold the pet back from its base.
    move(dt, currentLevel().runSpeed, false);
}

}  // namespace item
