/*
 * Declares the key accessors that ParticleKeys.cpp defines with one macro. Each accessor returns
 * the same Symbol, spelled like its own name, on every call. The groups below follow the part of a
 * definition where each key is used.
 */
#pragma once
// The dictionary keys and type names of the particle-system definitions, their
// emitters, spouts and movers, each interned on first use.

#include "misc/Symbol.h"

namespace particle_keys {

// definitions
const Symbol& name();
// The returned references point at function-local statics, so they stay valid for the rest of the
// program and can be kept.
const Symbol& emitters();

// emitters
const Symbol& billboard();
const Symbol& spout();
const Symbol& mover();
const Symbol& lifespan();
const Symbol& particleLifespan();
const Symbol& align();
const Symbol& none();
const Symbol& toVelocity();
const Symbol& angleVariance();
const Symbol& angleIncrement();
const Symbol& scaleVariance();
const Symbol& velocityScalar();
const Symbol& initialVelocity();
const Symbol& randomInitialVelocity();
const Symbol& initialParticles();
const Symbol& maxParticles();
const Symbol& chargeThreshold();
const Symbol& particlesPerCharge();
const Symbol& initialColor();
const Symbol& initialScale();
const Symbol& initialRotation();
const Symbol& pointSpritesEnabled();
const Symbol& pointSpriteAttenuation();
const Symbol& pointSpritesIn2D();
const Symbol& channels();

// channel names
const Symbol& rotation();
const Symbol& scale();
const Symbol& scaleX();
const Symbol& scaleY();
const Symbol& colorR();
const Symbol& colorG();
const Symbol& colorB();
const Symbol& colorA();

// spouts and movers
const Symbol& type();
const Symbol& point();
const Symbol& circle();
const Symbol& sphere();
const Symbol& box();
const Symbol& radiusMin();
const Symbol& radiusMax();
const Symbol& extents();
const Symbol& centered();
const Symbol& linear();
const Symbol& angular();
const Symbol& drag();
const Symbol& acceleration();
const Symbol& expansion();

}  // namespace particle_keys
