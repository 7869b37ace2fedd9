#pragma once
// Particle: one slot of a running emitter's ring of particles. The velocity is
// implicit: (position - previous) per frame step, so movers integrate by
// position (Verlet).
//
// Spouts place a new particle and movers move live ones; both see the running
// system only as its place in space (math::Spatial3D, a base of the running
// particle system).

#include "math/Vector2D.h"
#include "math/Vector3D.h"

class Emitter;

class Particle {
public:
    math::Vector3D position;   // where it is now
    math::Vector3D previous;   // where it was one step ago
    math::Vector3D origin;     // the system's position when it was born
    float age = 0.0f;          // seconds since birth
    float angle = 0.0f;        // degrees
    math::Vector2D scale{1.0f, 1.0f};
    bool alive = false;
    Emitter* emitter = nullptr;   // the owning emitter, set once when its ring is built
};
