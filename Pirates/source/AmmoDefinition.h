#pragma once
// pirates::AmmoDefinition: one kind of ammunition that the raft and the ships
// fire, as the "defineAmmo" data describe it. Each field is read from the key
// of its own name; a key that is absent, or of another type (one log line),
// leaves the default.

#include <cstdint>

#include "bang/Array.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}

namespace pirates {

class AmmoDefinition {
public:
    // The most projectiles one shot launches, and shots one packet fires:
    // larger values are cut to these with one log line.
    static constexpr std::uint32_t MAX_PROJECTILES_PER_SHOT = 16;
    static constexpr std::uint32_t MAX_SHOTS_PER_PACKET = 32;

    void read(const bang::Dictionary& dictionary);

    Symbol name = Symbol::empty();       // the kind's name, its key in the engine's table
    String text;                         // filled by no key; handed to "ammoBarrelGrabbed"
    float radius = 1.0f;                 // collision radius of one projectile
    float firingDelay = 0.7f;            // the raft's reload time after a packet, seconds
    float firingSpeed = 100.0f;          // muzzle speed
    bool autoFire = true;                // a held button fires again once reloaded
    float maxCannonAngle = 90.0f;        // highest elevation of the cannon, degrees
    Symbol icon = Symbol::empty();       // 2D billboard in the display and on barrels
    float artScale = 1.0f;               // drawn width as a multiple of the diameter
    Symbol skeleton = Symbol::empty();   // drawn for a projectile
    Symbol tailTexture = Symbol::empty();
    float tailDuration = 1.0f;           // how long a point of the tail lives, seconds
    float tailWidthStart = 10.0f;
    float tailWidthEnd = 5.0f;
    Symbol reticle{u"reticle"};          // skeleton of the aiming reticle
    Symbol reticleDim{u"reticleDim"};    // skeleton of the dimmed reticle
    bool expiresOnContact = true;        // a hit ends the projectile
    bool expiresInWater = true;          // sinking below the surface ends it
    std::uint32_t damage = 1;            // what a hit takes off a ship
    std::uint32_t packetsPerBarrel = 10; // packets a grabbed barrel gives
    std::uint32_t projectilesPerShot = 1;
    std::uint32_t shotsPerPacket = 1;
    float shotDelay = 0.0f;              // between the shots of a packet, seconds
    bang::Array fireScript;              // run at a cannon's launch
    bang::Array splatScript;             // run at each hit
    bang::Array splashScript;            // run when the projectile reaches the water
    bang::Array flightScript;            // run again and again in flight
    float flightScriptDelay = 1.0f;      // between two runs of the flight script, seconds
};

}  // namespace pirates
