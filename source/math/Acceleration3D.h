#pragma once
// physics::Acceleration3D: something that accelerates the atoms of a
// physics::Structure3D (gravity, buoyancy, wind). Each step the structure
// clears the atoms' accelerations, then lets every enabled acceleration update
// and add its share (apply); the kinds are in source/physics, owners elsewhere
// derive their own. A structure owns its accelerations.

namespace physics {

class Structure3D;

class Acceleration3D {
public:
    Acceleration3D() = default;
    Acceleration3D(const Acceleration3D&) = delete;
    Acceleration3D& operator=(const Acceleration3D&) = delete;
    virtual ~Acceleration3D();

    // Advances the acceleration's own state by the step (seconds); nothing in
    // the base.
    virtual void update(float step);
    // Adds to the atoms' accelerations.
    virtual void apply(Structure3D& structure) = 0;

    // update and apply, each only when enabled.
    void runUpdate(float step) {
        if (enabled) update(step);
    }
    void run(Structure3D& structure) {
        if (enabled) apply(structure);
    }

    bool enabled = true;
};

}  // namespace physics
