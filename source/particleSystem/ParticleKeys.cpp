/*
 * Defines one accessor per particle key. Each accessor returns a function-local static Symbol
 * whose text is spelled exactly like the accessor's own name. The symbol is built on the first
 * call and shared by every later call.
 */
#include "particleSystem/ParticleKeys.h"

namespace particle_keys {

// `u"" #name` joins an empty UTF-16 literal to the stringized argument, which gives a char16_t
// literal of the name. For example, `PARTICLE_KEY(name)` yields `u"name"`.
#define PARTICLE_KEY(name)                   \
    const Symbol& name() {                   \
        static const Symbol key(u"" #name); \
        return key;                          \
    }

// Each line defines one accessor. For example, `PARTICLE_KEY(maxParticles)` defines
// `maxParticles()`, which returns the symbol spelled "maxParticles". A name added here also needs
// its declaration in ParticleKeys.h.
PARTICLE_KEY(name)
PARTICLE_KEY(emitters)
PARTICLE_KEY(billboard)
PARTICLE_KEY(spout)
PARTICLE_KEY(mover)
PARTICLE_KEY(lifespan)
PARTICLE_KEY(particleLifespan)
PARTICLE_KEY(align)
PARTICLE_KEY(none)
PARTICLE_KEY(toVelocity)
PARTICLE_KEY(angleVariance)
PARTICLE_KEY(angleIncrement)
PARTICLE_KEY(scaleVariance)
PARTICLE_KEY(velocityScalar)
PARTICLE_KEY(initialVelocity)
PARTICLE_KEY(randomInitialVelocity)
PARTICLE_KEY(initialParticles)
PARTICLE_KEY(maxParticles)
PARTICLE_KEY(chargeThreshold)
PARTICLE_KEY(particlesPerCharge)
PARTICLE_KEY(initialColor)
PARTICLE_KEY(initialScale)
PARTICLE_KEY(initialRotation)
PARTICLE_KEY(pointSpritesEnabled)
PARTICLE_KEY(pointSpriteAttenuation)
PARTICLE_KEY(pointSpritesIn2D)
PARTICLE_KEY(channels)
PARTICLE_KEY(rotation)
PARTICLE_KEY(scale)
PARTICLE_KEY(scaleX)
PARTICLE_KEY(scaleY)
PARTICLE_KEY(colorR)
PARTICLE_KEY(colorG)
PARTICLE_KEY(colorB)
PARTICLE_KEY(colorA)
PARTICLE_KEY(type)
PARTICLE_KEY(point)
PARTICLE_KEY(circle)
PARTICLE_KEY(sphere)
PARTICLE_KEY(box)
PARTICLE_KEY(radiusMin)
PARTICLE_KEY(radiusMax)
PARTICLE_KEY(extents)
PARTICLE_KEY(centered)
PARTICLE_KEY(linear)
PARTICLE_KEY(angular)
PARTICLE_KEY(drag)
PARTICLE_KEY(acceleration)
PARTICLE_KEY(expansion)

#undef PARTICLE_KEY

}  // namespace particle_keys
