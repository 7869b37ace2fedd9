/*
 * Reads the dictionary that describes one kind of ship into a ShipDefinition and its optional
 * sub-records: cannons, spawning, ramming, dropping and particle systems. Each read method looks
 * up its own keys one by one with bang::lookup and passes its own reader name with each lookup. A
 * key that is absent leaves that member as it was, so defaults set in the header survive and a
 * second read only overrides what it names. Sub-records are allocated only when their key holds a
 * dictionary, so a null pointer means the data gave none. Behaviours live in a table of owned raw
 * pointers keyed by name and are freed in the destructor.
 */
#include "Pirates/source/ShipDefinition.h"

#include "Pirates/source/PiratesReading.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "video/Billboard2D.h"

namespace pirates {

namespace {

// Reader names, one per record type. Each is passed as the last argument of every lookup in the
// matching read method, and SHIP_DEFINITION_READER also starts the log line readBehaviors writes
// for a rejected behaviour.
const char16_t* const SHIP_DEFINITION_READER = u"pirates::ShipDefinition::read";
const char16_t* const SHIP_CANNON_READER = u"pirates::ShipCannonData::read";
const char16_t* const SHIP_SPAWN_READER = u"pirates::ShipSpawnData::read";
const char16_t* const SHIP_RAM_READER = u"pirates::ShipRamData::read";
const char16_t* const SHIP_DROP_READER = u"pirates::ShipDropData::read";
const char16_t* const SHIP_PARTICLE_READER = u"pirates::ShipParticleSystem::read";

// A new record in place of the old one when the key holds a dictionary.
template <class Record>
void readRecord(const bang::Dictionary& dictionary, Symbol key, std::unique_ptr<Record>& record) {
    // The lookup of the sub-record's key belongs to the ship's dictionary, so it uses the ship
    // reader's name. When the key is absent or is not a dictionary, the old record is kept,
    // whether it is null or a previous one.
    bang::Dictionary held;
    if (!bang::lookup(dictionary, key, bang::TYPE_DICT, held, SHIP_DEFINITION_READER)) return;
    // A fresh record replaces the old one rather than merging into it. If a first read gives
    // cannonData {ammoType: grape} and a second gives only {missWeight: 0.7}, the result has
    // ammoType back at its default "cannonball". The unique_ptr assignment frees the old record.
    record = std::make_unique<Record>();
    record->read(held);
}

// Unlike readRecord, this reads into the existing action in place, with no fresh object. An absent
// or non-dictionary key leaves the action untouched.
void readAction(const bang::Dictionary& dictionary, Symbol key, ShipAction& action) {
    bang::Dictionary held;
    if (bang::lookup(dictionary, key, bang::TYPE_DICT, held, SHIP_DEFINITION_READER)) action.read(held);
}

}  // namespace

void ShipCannonData::read(const bang::Dictionary& dictionary) {
    // Key symbols are function statics, built on the first call and reused by every later call.
    // The same holds in each read method below.
    static const Symbol ammoTypeKey(u"ammoType");
    static const Symbol cannonNodesKey(u"cannonNodes");
    static const Symbol controllerNodesKey(u"controllerNodes");
    static const Symbol controllerKey(u"controller");
    static const Symbol missWeightKey(u"missWeight");
    static const Symbol shotDelayKey(u"shotDelay");
    // The lookups are independent of each other, so their order does not matter. A missing key
    // keeps the default given in the header: "cannonball", an empty controller, a miss weight of
    // 0.5, and a shot delay of 0 to 1.
    bang::lookup(dictionary, ammoTypeKey, bang::TYPE_SYMBOL, m_ammoType, SHIP_CANNON_READER);
    readSymbolList(dictionary, cannonNodesKey, m_cannonNodes, SHIP_CANNON_READER);
    readSymbolList(dictionary, controllerNodesKey, m_controllerNodes, SHIP_CANNON_READER);
    bang::lookup(dictionary, controllerKey, bang::TYPE_SYMBOL, m_controller, SHIP_CANNON_READER);
    bang::lookup(dictionary, missWeightKey, bang::TYPE_NUM, m_missWeight, SHIP_CANNON_READER);
    bang::lookup(dictionary, shotDelayKey, bang::TYPE_ARRAY, m_shotDelay, SHIP_CANNON_READER);
}

void ShipSpawnData::read(const bang::Dictionary& dictionary) {
    static const Symbol spawnPositionKey(u"spawnPosition");
    static const Symbol spawnDelayKey(u"spawnDelay");
    static const Symbol setKey(u"set");
    static const Symbol setsPerSpawnKey(u"setsPerSpawn");
    // A missing spawnDelay keeps the fixed 4-to-4 range and a missing setsPerSpawn keeps 1.
    bang::lookup(dictionary, spawnPositionKey, bang::TYPE_ARRAY, m_spawnPosition, SHIP_SPAWN_READER);
    bang::lookup(dictionary, spawnDelayKey, bang::TYPE_ARRAY, m_spawnDelay, SHIP_SPAWN_READER);
    bang::lookup(dictionary, setKey, bang::TYPE_SYMBOL, m_set, SHIP_SPAWN_READER);
    bang::lookup(dictionary, setsPerSpawnKey, bang::TYPE_NUM, m_setsPerSpawn, SHIP_SPAWN_READER);
}

void ShipRamData::read(const bang::Dictionary& dictionary) {
    static const Symbol automaticKey(u"automatic");
    static const Symbol ramDelayKey(u"ramDelay");
    static const Symbol accelerationKey(u"acceleration");
    static const Symbol maxSpeedKey(u"maxSpeed");
    // The ram flag is looked up as a symbol while the member is a bool; that conversion happens
    // inside the lookup.
    bang::lookup(dictionary, automaticKey, bang::TYPE_SYMBOL, m_automatic, SHIP_RAM_READER);
    bang::lookup(dictionary, ramDelayKey, bang::TYPE_ARRAY, m_ramDelay, SHIP_RAM_READER);
    bang::lookup(dictionary, accelerationKey, bang::TYPE_NUM, m_acceleration, SHIP_RAM_READER);
    bang::lookup(dictionary, maxSpeedKey, bang::TYPE_NUM, m_maxSpeed, SHIP_RAM_READER);
}

void ShipDropData::read(const bang::Dictionary& dictionary) {
    static const Symbol collisionScaleKey(u"collisionScale");
    bang::lookup(dictionary, collisionScaleKey, bang::TYPE_NUM, m_collisionScale, SHIP_DROP_READER);
}

void ShipParticleSystem::read(const bang::Dictionary& dictionary) {
    static const Symbol particleSystemKey(u"particleSystem");
    static const Symbol nodeKey(u"node");
    bang::lookup(dictionary, particleSystemKey, bang::TYPE_SYMBOL, m_particleSystem, SHIP_PARTICLE_READER);
    bang::lookup(dictionary, nodeKey, bang::TYPE_SYMBOL, m_node, SHIP_PARTICLE_READER);
}

// The constructor and destructor are defined here, where Billboard2D is a complete type, because
// the unique_ptr member must be able to delete it.
ShipDefinition::ShipDefinition() = default;

// The behaviour table holds raw owning pointers, so they are freed here. The unique_ptr members
// are destroyed after this body runs.
ShipDefinition::~ShipDefinition() { m_behaviors.deleteAllValues(); }

const ShipBehavior* ShipDefinition::behavior(Symbol name) const {
    // A stored pointer is never null, because readBehaviors only inserts objects it has just made
    // with new. A null result therefore always means no entry exists under that name.
    if (const ShipBehavior* found = m_behaviors.find(name)) return found;
    error::warning(u"Pirates/source/ShipDefinition.cpp", __LINE__, "pirates::ShipDefinition::behavior",
                   m_name.toNonNullString() + u" failed to find behavior: " + name.toNonNullString(), false);
    return nullptr;
}

void ShipDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol nameKey(u"name");
    static const Symbol actionOnDeathKey(u"actionOnDeath");
    static const Symbol actionOnHitKey(u"actionOnHit");
    static const Symbol actionOnContactKey(u"actionOnContact");
    static const Symbol effectOnContactKey(u"effectOnContact");
    static const Symbol behaviorsKey(u"behaviors");
    static const Symbol referenceSkeletonKey(u"referenceSkeleton");
    static const Symbol reflectionColorKey(u"reflectionColor");
    static const Symbol barrelOnHitWeightKey(u"barrelOnHitWeight");
    static const Symbol barrelOnSinkWeightKey(u"barrelOnSinkWeight");
    static const Symbol collisionScaleStartKey(u"collisionScaleStart");
    static const Symbol collisionScaleEndKey(u"collisionScaleEnd");
    static const Symbol moveDelayKey(u"moveDelay");
    static const Symbol rangeNearKey(u"rangeNear");
    static const Symbol rangeFarKey(u"rangeFar");
    static const Symbol initialHealthKey(u"initialHealth");
    static const Symbol accelerationKey(u"acceleration");
    static const Symbol maxSpeedKey(u"maxSpeed");
    static const Symbol collisionSpheresKey(u"collisionSpheres");
    static const Symbol collisionCapsulesKey(u"collisionCapsules");
    static const Symbol widthKey(u"width");
    static const Symbol hitDurationKey(u"hitDuration");
    static const Symbol shadowKey(u"shadow");
    static const Symbol cannonDataKey(u"cannonData");
    static const Symbol spawnDataKey(u"spawnData");
    static const Symbol ramDataKey(u"ramData");
    static const Symbol dropDataKey(u"dropData");
    static const Symbol particleSystemsKey(u"particleSystems");
    static const Symbol healthDisplayPositionKey(u"healthDisplayPosition");
    static const Symbol valueKey(u"value");
    // Every lookup in this method shares the ship reader's name.
    const char16_t* const reader = SHIP_DEFINITION_READER;

    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, m_name, reader);
    readAction(dictionary, actionOnDeathKey, m_actionOnDeath);
    readAction(dictionary, actionOnHitKey, m_actionOnHit);
    readAction(dictionary, actionOnContactKey, m_actionOnContact);
    // The effect symbol is converted by contactEffect only when the key is present. Otherwise the
    // earlier effect stays, which is CONTACT_NONE on a first read.
    Symbol effect;
    if (bang::lookup(dictionary, effectOnContactKey, bang::TYPE_SYMBOL, effect, reader))
        m_effectOnContact = contactEffect(effect);
    bang::Dictionary behaviors;
    // Behaviours are merged by name: readBehaviors replaces entries that have the same names and
    // keeps any others from earlier reads.
    if (bang::lookup(dictionary, behaviorsKey, bang::TYPE_DICT, behaviors, reader)) readBehaviors(behaviors);
    bang::lookup(dictionary, referenceSkeletonKey, bang::TYPE_SYMBOL, m_referenceSkeleton, reader);
    bang::lookup(dictionary, reflectionColorKey, bang::TYPE_ARRAY, m_reflectionColor, reader);
    bang::lookup(dictionary, barrelOnHitWeightKey, bang::TYPE_NUM, m_barrelOnHitWeight, reader);
    bang::lookup(dictionary, barrelOnSinkWeightKey, bang::TYPE_NUM, m_barrelOnSinkWeight, reader);
    bang::lookup(dictionary, collisionScaleStartKey, bang::TYPE_NUM, m_collisionScaleStart, reader);
    bang::lookup(dictionary, collisionScaleEndKey, bang::TYPE_NUM, m_collisionScaleEnd, reader);
    bang::lookup(dictionary, moveDelayKey, bang::TYPE_ARRAY, m_moveDelay, reader);
    bang::lookup(dictionary, rangeNearKey, bang::TYPE_NUM, m_rangeNear, reader);
    bang::lookup(dictionary, rangeFarKey, bang::TYPE_NUM, m_rangeFar, reader);
    bang::lookup(dictionary, initialHealthKey, bang::TYPE_NUM, m_initialHealth, reader);
    bang::lookup(dictionary, accelerationKey, bang::TYPE_NUM, m_acceleration, reader);
    bang::lookup(dictionary, maxSpeedKey, bang::TYPE_NUM, m_maxSpeed, reader);

    // One array serves both volume lists. Each list is cleared only when its key is present, so a
    // later read without the key keeps the earlier volumes. With the key present, the list is
    // rebuilt in array order.
    bang::Array volumes;
    if (bang::lookup(dictionary, collisionSpheresKey, bang::TYPE_ARRAY, volumes, reader)) {
        m_collisionSpheres.clear();
        minigame::forEachDictionary(volumes, reader, u"'collisionSpheres'", [this](const bang::Dictionary& element) {
            // Each element is default-constructed in the vector and then read in place, so
            // elements that fail to read still keep their defaults.
            m_collisionSpheres.emplace_back();
            m_collisionSpheres.back().read(element);
        });
    }
    if (bang::lookup(dictionary, collisionCapsulesKey, bang::TYPE_ARRAY, volumes, reader)) {
        m_collisionCapsules.clear();
        minigame::forEachDictionary(volumes, reader, u"'collisionCapsules'", [this](const bang::Dictionary& element) {
            m_collisionCapsules.emplace_back();
            m_collisionCapsules.back().read(element);
        });
    }

    bang::lookup(dictionary, widthKey, bang::TYPE_NUM, m_width, reader);
    bang::lookup(dictionary, hitDurationKey, bang::TYPE_NUM, m_hitDuration, reader);

    bang::Dictionary shadow;
    // The shadow is a new billboard on each read that has the key; any earlier one is freed.
    if (bang::lookup(dictionary, shadowKey, bang::TYPE_DICT, shadow, reader)) {
        m_shadow = std::make_unique<Billboard2D>();
        m_shadow->read(db(), shadow);
    }

    // A sub-record key missing here leaves its has... accessor false. ShipDrawing depends on this
    // for cannon nodes, and so do the ram movers for ramming speed.
    readRecord(dictionary, cannonDataKey, m_cannonData);
    readRecord(dictionary, spawnDataKey, m_spawnData);
    readRecord(dictionary, ramDataKey, m_ramData);
    readRecord(dictionary, dropDataKey, m_dropData);

    bang::Array particleSystems;
    // Same pattern as the volumes: the list is cleared and refilled only when the key is present.
    if (bang::lookup(dictionary, particleSystemsKey, bang::TYPE_ARRAY, particleSystems, reader)) {
        m_particleSystems.clear();
        minigame::forEachDictionary(particleSystems, reader, u"'particleSystems'", [this](const bang::Dictionary& one) {
            m_particleSystems.emplace_back();
            m_particleSystems.back().read(one);
        });
    }

    bang::lookup(dictionary, healthDisplayPositionKey, bang::TYPE_ARRAY, m_healthDisplayPosition, reader);
    bang::lookup(dictionary, valueKey, bang::TYPE_NUM, m_value, reader);
}

// Walks the keys of the behaviours dictionary, where each key is a behaviour's name and each value
// its description.
void ShipDefinition::readBehaviors(const bang::Dictionary& behaviors) {
    for (Symbol key : behaviors.keyVector()) {
        const bang::Token* value = behaviors.lookup(key);
        // A value that is missing or is not a dictionary is logged with its actual type name,
        // using TYPE_ERROR for a missing value, and skipped. Any behaviour already stored under
        // that name stays.
        if (!value || value->type() != bang::TYPE_DICT) {
            logReportf(u"%s: behavior '%s' is type '%s', should be type 'dictionary'; left out",
                       SHIP_DEFINITION_READER, key.toNonNullString().text(),
                       bang::typeName(value ? value->type() : bang::TYPE_ERROR).text());
            continue;
        }
        // The new behaviour is fully read before it goes into the table.
        auto* behavior = new ShipBehavior();
        behavior->read(value->dictionary());
        // The old behaviour of the same name is freed before the new one is inserted under that
        // key. For a new name, find yields null and the delete does nothing.
        delete m_behaviors.find(key);
        m_behaviors.insert(key, behavior);
    }
}

}  // namespace pirates
