#pragma once
// The ball ("ball"): one physics atom that rolls, bounces off the island and
// off animals, floats and is washed ashore, squashes when it lands, is kicked
// by a click, thrown by animals, and may burst.
//
// Definition keys after the item's, in this order: "radius" (24), "bounce"
// (1), "slide" (1), "density" (1), "squishResting" (0.1), "squishMin" (0.2),
// "squishMax" (0.35), "canPop" (bool, false), "popThreshold" (0),
// "constrainToLand" (bool, true), and the billboards "gradient", "pattern"
// (turns as the ball rolls) and "highlight" (dictionaries; a new one replaces
// the old).
//
// A bounce with an animal's body asks for the animal's "hitByItem"; with
// "canPop", one at the pop threshold or harder runs "pop" and removes the
// ball; one turned by more than 45 degrees at a speed above 5 runs
// "onBounce" ("contactWorldPosition", "contactScreenPosition", "underwater",
// "hitAnimal") and squashes the ball by the speed. Hooks the kind lacks are
// not run. The animal that threw the ball is passed through until the ball
// slows below 5 per step.

#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/BounceListener.h"
#include "math/Structure3D.h"
#include "physics/Capsule.h"

class Billboard2D;

namespace item {

class ItemBallDefinition : public ItemDefinition {
public:
    ItemBallDefinition();
    ~ItemBallDefinition() override;
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemBallDefinition(); }

    float radius() const { return m_radius; }
    float bounce() const { return m_bounce; }
    float slide() const { return m_slide; }
    float density() const { return m_density; }
    float squishResting() const { return m_squishResting; }
    float squishMin() const { return m_squishMin; }
    float squishMax() const { return m_squishMax; }
    bool canPop() const { return m_canPop; }
    float popThreshold() const { return m_popThreshold; }
    bool constrainToLand() const { return m_constrainToLand; }
    Billboard2D* gradient() const { return m_gradient.get(); }
    Billboard2D* pattern() const { return m_pattern.get(); }
    Billboard2D* highlight() const { return m_highlight.get(); }

private:
    float m_radius = 24.0f;
    float m_bounce = 1.0f;
    float m_slide = 1.0f;
    float m_density = 1.0f;
    float m_squishResting = 0.1f;
    float m_squishMin = 0.2f;
    float m_squishMax = 0.35f;
    bool m_canPop = false;
    float m_popThreshold = 0.0f;
    bool m_constrainToLand = true;
    std::unique_ptr<Billboard2D> m_gradient;
    std::unique_ptr<Billboard2D> m_pattern;
    std::unique_ptr<Billboard2D> m_highlight;
};

class ItemBall : public Item, public physics::BounceListener {
public:
    explicit ItemBall(ItemBallDefinition* definition);
    ~ItemBall() override;

    // The item's update (which simulates the ball), then the animals' bodies
    // (but the holder's and the thrower's), then the squash's clock.
    void update(float dt) override;
    // Nothing while held; else one step of the structure, the item following
    // the atom, rolling by the x it moved, splashing where it crosses the sea.
    void updateRest(float dt) override;
    // The item's projection, squashed, and scaled so that the gradient (else
    // the pattern) is 2 x "radius" wide.
    void screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint, math::Vector2D& scale,
                          Color& color) override;
    // The gradient, the pattern turned by the rotation, the highlight.
    void draw2D(video::Canvas& canvas) override;
    // A texel of the gradient (else pattern, else highlight) that is not transparent.
    bool hitTest(const math::Vector2D& screenPoint) override;
    // While held the atom follows, at rest.
    void setPosition(const math::Vector3D& position) override;
    void onInsert() override;
    // On the ground or afloat where it stands.
    void onPlayMode() override;
    // The shop stops the island: a ball in flight comes down where it is, so
    // that it is not left hanging out of sight (and lost when play resumes).
    void onShopMode() override;
    // The kick (away from the click, 16.5 per step), then the item's click.
    bool onClick(const math::Vector2D& screenPoint) override;
    // Moves off by the velocity per step.
    void launch(const math::Vector3D& velocity) override;
    void onPickedUp(animal::Animal* animal) override;
    void onDropped(animal::Animal* animal) override;
    // physics::BounceListener.
    void bounced(physics::Bounce& bounce) override;

    // At the point, at rest, inside the constraints.
    void resetTo(const math::Vector3D& point);
    // At rest on the island's surface where it is.
    void settle();
    void startSquish(float amount);
    float squish() const;

    physics::Structure3D& structure() { return m_structure; }
    float squishAmount() const { return m_squishAmount; }
    float squishTime() const { return m_squishTime; }

private:
    void collideWithAnimals();

    ItemBallDefinition* m_kind;
    physics::Structure3D m_structure;
    // The body of each animal in turn, made again in place every frame.
    physics::Capsule m_body;
    float m_squishAmount = 0.0f;
    float m_squishFrequency = 0.0f;
    float m_squishTime = 0.0f;
};

}  // namespace item
