#pragma once
// item::ItemFirefly: a small glowing item of the glow-worm cave. It rests
// (lazy), follows the mouse pointer, flies about by itself, heads for a
// target the cave's director gives it, and finally fades away. It moves in the
// firefly plane (through (0, 0, -150), facing the camera), leaves a short
// glowing trail and, while flying, blinks its glow at random. The director
// owns the choreography; the firefly gives its own motion and the operations
// the director calls.
//
// Kind key: "glowColor" (four numbers; opaque white by default). A firefly
// read from a dictionary takes its "state" ("lazy", "followingMouse",
// "flying", "controlled") without the state's entry action. Fireflies are
// never saved.

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Color.h"

namespace math {
class SplinePath3D;
}
namespace video {
class FadingTrail;
}

namespace item {

class ItemFireflyDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemFireflyDefinition(); }

    const Color& glowColor() const { return m_glowColor; }

private:
    Color m_glowColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class ItemFirefly : public Item {
public:
    enum State : std::int32_t {
        LAZY = 0,
        FOLLOWING_MOUSE = 1,
        FLYING = 2,
        CONTROLLED = 3,
        DYING = 4,
        NO_STATE = 5
    };

    explicit ItemFirefly(ItemFireflyDefinition* definition);
    ~ItemFirefly() override;

    // The item's update, the trail, the state's motion, the facing.
    void update(float dt) override;
    // The item's read, then "state" without entry actions.
    void read(const bang::Dictionary& dictionary) override;
    // Unless lazy the trail; the body in states 0 and 1; the flying glow.
    void draw2D(video::Canvas& canvas) override;
    bool isSaved() const override { return false; }

    // The point of the firefly plane under the screen point; the zero vector,
    // with a warning, when the camera ray misses the plane (bad camera data).
    static math::Vector3D toFireflyPlane(const math::Vector2D& screenPoint);

    // Nothing when unchanged; else the time in the state starts again and the
    // state's entry action runs (0 and 4: glow off; 1: ordinary, a denser and
    // shorter trail, glow on; 2 and 3: glow on).
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    void setTarget(const math::Vector3D& point) { m_target = point; }
    const math::Vector3D& target() const { return m_target; }
    bool isGlowing() const { return m_glowing; }
    float age() const { return m_age; }
    float lifetime() const { return m_lifetime; }
    const video::FadingTrail& trail() const { return *m_trail; }
    // "fireflyGlowLazy" in the item's frame, tinted by the glow colour.
    void drawLazyGlow(video::Canvas& canvas);

    // The speed along the path of a firefly following a pointer this far away.
    static float followingSpeed(float distance);

private:
    math::SplinePath3D& path();
    // Adds the point raised to the surface plus the kind's visual height;
    // whether the path grew longer.
    bool addPathPoint(math::Vector3D point);
    // The path is shorter than the distance along it, or too short to be a curve.
    bool needsPathPoint();
    // Trims the path to the distance along it and returns the point there.
    math::Vector3D pathStep();
    // Moves towards the point by at most the step.
    void moveTowards(const math::Vector3D& point, float step);
    void followMouse(float dt);
    void fly(float dt);
    // The skeleton posed at the firefly's clock, in the item's frame, tinted.
    void drawSkeleton(video::Canvas& canvas, const char16_t* name, bool tinted);
    void makeTrail(float pointLifetime, int stride);

    ItemFireflyDefinition* m_fireflyDefinition;
    std::int32_t m_state = LAZY;
    float m_timeInState = 0.0f;
    float m_phase;
    float m_age = 0.0f;
    float m_lifetime;
    std::unique_ptr<math::SplinePath3D> m_path;
    float m_pathDistance = 0.0f;
    math::Vector3D m_previousPosition;
    math::Vector3D m_target;
    bool m_glowing = true;
    float m_glowTimer;
    std::unique_ptr<video::FadingTrail> m_trail;
};

}  // namespace item
