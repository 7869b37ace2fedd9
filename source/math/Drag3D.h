#pragma once
// physics::Drag3D: sets the drag factor (physics::Atom3D::drag) of every atom
// of a physics::Structure3D before the integration; the sea drag is in
// source/physics. A structure owns its drag object.

namespace physics {

class Structure3D;

class Drag3D {
public:
    Drag3D() = default;
    Drag3D(const Drag3D&) = delete;
    Drag3D& operator=(const Drag3D&) = delete;
    virtual ~Drag3D();

    virtual void apply(Structure3D& structure) = 0;

    // apply, only when enabled.
    void run(Structure3D& structure) {
        if (enabled) apply(structure);
    }

    bool enabled = true;
};

}  // namespace physics
