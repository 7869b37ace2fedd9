#pragma once
// pirates::ShipDefinition: one kind of ship (pirate ships, ducks, piranhas,
// sharks, dolphins, hats, meteors, tugs, the fire creature) as the
// "defineShips" data describe it: its look, collision volumes, health, score
// value and timing, its optional cannons, spawning, ramming and dropping, its
// actions on death, hit and contact, and its named behaviours. The engine's
// table owns the definitions from its initialisation to its shutdown; ships
// only point to them.

#include <cstdint>
#include <memory>
#include <vector>

#include "Pirates/source/ShipBehavior.h"
#include "container/HashTable.h"
#include "math/Capsule.h"
#include "math/Color.h"
#include "math/Range.h"
#include "math/Sphere.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

class Billboard2D;

namespace pirates {

// The cannons of a ship.
class ShipCannonData {
public:
    // "ammoType", "cannonNodes" (the list replaced), "controllerNodes" (the
    // same), "controller", "missWeight", "shotDelay"; each when present.
    void read(const bang::Dictionary& dictionary);

    Symbol ammoType() const { return m_ammoType; }
    const std::vector<Symbol>& cannonNodes() const { return m_cannonNodes; }
    const std::vector<Symbol>& controllerNodes() const { return m_controllerNodes; }
    // The animal kind manning each cannon; empty for none.
    Symbol controller() const { return m_controller; }
    float missWeight() const { return m_missWeight; }
    const math::FloatRange& shotDelay() const { return m_shotDelay; }

private:
    Symbol m_ammoType{u"cannonball"};
    std::vector<Symbol> m_cannonNodes;
    std::vector<Symbol> m_controllerNodes;
    Symbol m_controller = Symbol::empty();
    float m_missWeight = 0.5f;
    math::FloatRange m_shotDelay{0.0f, 1.0f};
};

// The ship sets a ship launches.
class ShipSpawnData {
public:
    // "spawnPosition", "spawnDelay", "set", "setsPerSpawn"; each when present.
    void read(const bang::Dictionary& dictionary);

    const math::Vector3D& spawnPosition() const { return m_spawnPosition; }
    const math::FloatRange& spawnDelay() const { return m_spawnDelay; }
    Symbol set() const { return m_set; }
    std::uint32_t setsPerSpawn() const { return m_setsPerSpawn; }

private:
    math::Vector3D m_spawnPosition;
    math::FloatRange m_spawnDelay{4.0f, 4.0f};
    Symbol m_set = Symbol::empty();
    std::uint32_t m_setsPerSpawn = 1;
};

// How a ship rams.
class ShipRamData {
public:
    // "automatic", "ramDelay", "acceleration", "maxSpeed"; each when present.
    void read(const bang::Dictionary& dictionary);

    bool isAutomatic() const { return m_automatic; }
    const math::FloatRange& ramDelay() const { return m_ramDelay; }
    float acceleration() const { return m_acceleration; }
    float maxSpeed() const { return m_maxSpeed; }

private:
    bool m_automatic = true;
    math::FloatRange m_ramDelay{0.0f, 1.0f};
    float m_acceleration = 0.0f;
    float m_maxSpeed = 0.0f;
};

// The collision scale of a dropping ship.
class ShipDropData {
public:
    // "collisionScale" when present.
    void read(const bang::Dictionary& dictionary);

    float collisionScale() const { return m_collisionScale; }

private:
    float m_collisionScale = 1.0f;
};

// A particle system that follows a skeleton node of the ship.
class ShipParticleSystem {
public:
    // "particleSystem" and "node", each when present.
    void read(const bang::Dictionary& dictionary);

    Symbol particleSystem() const { return m_particleSystem; }
    Symbol node() const { return m_node; }

private:
    Symbol m_particleSystem = Symbol::empty();
    Symbol m_node = Symbol::empty();
};

class ShipDefinition {
public:
    ShipDefinition();
    ~ShipDefinition();
    ShipDefinition(const ShipDefinition&) = delete;
    ShipDefinition& operator=(const ShipDefinition&) = delete;

    // Every key present, in the order of the data's description; a key of
    // another type is left out with one log line.
    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }

    bool hasBehavior(Symbol name) const { return m_behaviors.containsKey(name); }
    // The behaviour of the name; null with the warning "<name> failed to find
    // behavior: <asked>" when the definition has none of that name.
    const ShipBehavior* behavior(Symbol name) const;

    bool hasCannonData() const { return m_cannonData != nullptr; }
    const ShipCannonData* cannonData() const { return m_cannonData.get(); }
    bool hasSpawnData() const { return m_spawnData != nullptr; }
    const ShipSpawnData* spawnData() const { return m_spawnData.get(); }
    bool hasRamData() const { return m_ramData != nullptr; }
    const ShipRamData* ramData() const { return m_ramData.get(); }
    const ShipDropData* dropData() const { return m_dropData.get(); }
    bool hasShadow() const { return m_shadow != nullptr; }
    Billboard2D* shadow() const { return m_shadow.get(); }

    unsigned sphereCount() const { return static_cast<unsigned>(m_collisionSpheres.size()); }
    const math::Sphere& sphere(unsigned index) const { return m_collisionSpheres[index]; }
    unsigned capsuleCount() const { return static_cast<unsigned>(m_collisionCapsules.size()); }
    const math::Capsule& capsule(unsigned index) const { return m_collisionCapsules[index]; }
    unsigned particleSystemCount() const { return static_cast<unsigned>(m_particleSystems.size()); }
    const ShipParticleSystem& particleSystem(unsigned index) const { return m_particleSystems[index]; }

    const ShipAction& actionOnDeath() const { return m_actionOnDeath; }
    const ShipAction& actionOnHit() const { return m_actionOnHit; }
    const ShipAction& actionOnContact() const { return m_actionOnContact; }
    ContactEffect effectOnContact() const { return m_effectOnContact; }
    float barrelOnHitWeight() const { return m_barrelOnHitWeight; }
    float barrelOnSinkWeight() const { return m_barrelOnSinkWeight; }
    float collisionScaleStart() const { return m_collisionScaleStart; }
    float collisionScaleEnd() const { return m_collisionScaleEnd; }
    const math::FloatRange& moveDelay() const { return m_moveDelay; }
    float rangeNear() const { return m_rangeNear; }
    float rangeFar() const { return m_rangeFar; }
    std::uint32_t initialHealth() const { return m_initialHealth; }
    float acceleration() const { return m_acceleration; }
    float maxSpeed() const { return m_maxSpeed; }
    float width() const { return m_width; }
    float hitDuration() const { return m_hitDuration; }
    Symbol referenceSkeleton() const { return m_referenceSkeleton; }
    const Color& reflectionColor() const { return m_reflectionColor; }
    const math::Vector2D& healthDisplayPosition() const { return m_healthDisplayPosition; }
    std::uint32_t value() const { return m_value; }

private:
    void readBehaviors(const bang::Dictionary& behaviors);

    Symbol m_name = Symbol::empty();
    ShipAction m_actionOnDeath;
    ShipAction m_actionOnHit;
    ShipAction m_actionOnContact;
    ContactEffect m_effectOnContact = CONTACT_NONE;
    float m_barrelOnHitWeight = 0.0f;
    float m_barrelOnSinkWeight = 0.0f;
    float m_collisionScaleStart = 1.0f;
    float m_collisionScaleEnd = 1.0f;
    math::FloatRange m_moveDelay{0.0f, 1.0f};
    float m_rangeNear = 0.0f;
    float m_rangeFar = 1.0f;
    std::uint32_t m_initialHealth = 1;
    float m_acceleration = 0.0f;
    float m_maxSpeed = 0.0f;
    std::vector<math::Sphere> m_collisionSpheres;
    std::vector<math::Capsule> m_collisionCapsules;
    float m_width = 100.0f;
    float m_hitDuration = 1.0f;
    Symbol m_referenceSkeleton = Symbol::empty();
    Color m_reflectionColor{1.0f, 1.0f, 1.0f, 0.3f};
    container::HashTable<Symbol, ShipBehavior*> m_behaviors;
    std::unique_ptr<Billboard2D> m_shadow;
    std::unique_ptr<ShipCannonData> m_cannonData;
    std::unique_ptr<ShipSpawnData> m_spawnData;
    std::unique_ptr<ShipRamData> m_ramData;
    std::unique_ptr<ShipDropData> m_dropData;
    math::Vector2D m_healthDisplayPosition;
    std::vector<ShipParticleSystem> m_particleSystems;
    std::uint32_t m_value = 1;
};

}  // namespace pirates
