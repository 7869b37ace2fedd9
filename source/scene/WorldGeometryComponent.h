#pragma once
// game::WorldGeometryComponent ("worldGeometry"): a collision shape that is
// part of the owner's world physics from connect to disconnect and follows the
// component's world transform before every physics step.
//
// Keys: "type" (symbol: "sphere", "capsule", "plane", "box" or "wedge"), used
// only while the component has no shape yet; then the shape reads the same
// dictionary (its own keys). Writing: "class" worldGeometry, then the shape's
// own keys ("type" among them).

#include "scene/Component.h"

namespace physics {
class WorldGeometry;
}

namespace game {

class WorldGeometryComponent : public Component {
public:
    explicit WorldGeometryComponent(Object3D* owner);
    // Deletes the shape (see setShape).
    ~WorldGeometryComponent() override;

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // The shape joins the owner's world physics and takes the component's world
    // transform; then the children connect.
    void connect() override;
    // The shape leaves the world physics (the children are not told).
    void disconnect() override;
    // The shape takes the component's world transform (the children are not told).
    void beforePhysics() override;
    // The shape's extent.
    float boundingRadius() const override;
    // The shape's clone.
    Component* clone(Object3D* owner) const override;

    physics::WorldGeometry* shape() const { return m_shape; }
    // Takes ownership; the current shape is deleted, after leaving the owner's
    // world physics when it is still there.
    void setShape(physics::WorldGeometry* shape);

private:
    physics::WorldGeometry* m_shape = nullptr;
};

}  // namespace game
