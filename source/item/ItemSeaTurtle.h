#pragma once
// item::ItemSeaTurtle: the sea turtle of the shipwreck search. It swims in
// on the water from the right edge of the view to the middle along a smooth
// path, easing its speed from 5 up to 100 over the first 10 units and down to
// 5 over the last 10, waits there where its rider can reach it, and carries
// its rider away and down into the deep until the view no longer shows them. Its
// picture turns to the direction of travel and is flipped vertically while it
// heads left, so that its back stays up. The player cannot remove it and it is
// never saved: the quest places it again when needed.

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/SplinePath3D.h"

namespace item {

class ItemSeaTurtleDefinition : public ItemDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemSeaTurtleDefinition(); }
};

class ItemSeaTurtle : public Item {
public:
    enum State : std::int32_t { SWIMMING = 0, WAITING = 1, CARRYING = 2 };

    explicit ItemSeaTurtle(ItemSeaTurtleDefinition* definition);
    ~ItemSeaTurtle() override;

    // Swimming: along the path until its end, then waiting.
    void update(float dt) override;
    bool isSaved() const override { return false; }
    // The picture turned to the direction of travel, flipped vertically
    // between 90 and 270 degrees: idle while waiting, swimming otherwise.
    void draw2D(video::Canvas& canvas) override;
    // Where the picture is drawn, flipped or not.
    bool hitTest(const math::Vector2D& screenPoint) override;

    // Nothing when unchanged; else the state, with its time reset.
    void setState(std::int32_t state);
    // Where the camera ray through the screen point meets the sea's surface
    // (the current island's sea level); the zero vector, with a warning, when
    // it misses (only bad camera data does that).
    static math::Vector3D toSeaTurtlePlane(const math::Vector2D& screenPoint);
    // Comes in from the screen point (1000, 350) and swims to (500, 350).
    void enter();
    // The rider's ride begins: from the rider's place 100 left and 150 away,
    // then straight down until the view shows the turtle 200 pixels below its
    // lower edge (1000 down where there is no island to view it).
    void startRide(const island::Object& rider);
    static math::Vector3D diveEnd(const math::Vector3D& from);
    // One step along the path: the position becomes the path's point at the
    // distance travelled, the angle (degrees) the direction from the old
    // position to it. The rider's behaviour calls it with the rider's own.
    void step(float dt, math::Vector3D& position, float& angle);
    // The action the rider plays.
    Symbol riderAction() const;

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float distance() const { return m_distance; }
    float pathLength() const { return m_path->length(); }

private:
    // A new path from the current position (twice), distance 0.
    void resetPath();

    std::int32_t m_state = SWIMMING;
    float m_stateTime = 0.0f;
    std::unique_ptr<math::SplinePath3D> m_path;
    float m_distance = 0.0f;
};

}  // namespace item
