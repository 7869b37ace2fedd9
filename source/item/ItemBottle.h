#pragma once
// item::ItemBottle: a physical toy, a rigid stick of two atoms (the bottom
// and the neck) that tumbles on the island, floats and drifts on the sea, is
// washed towards the sand by the shore waves, splashes when it enters or
// leaves the water and jumps away when clicked. It is drawn as a turntable
// sprite between its two atoms (37 views named by "impostorFormat"), and hard
// bounces (faster than 5 and turned by more than 45 degrees) run its hook
// "onBounce" with "contactWorldPosition" and "contactScreenPosition".
//
// Kind keys, in this order: "radius" (12), "height" (24), "bounce" (1),
// "slide" (1), "density" (1: the bottom's; the neck has 0.8 times it),
// "impostorFormat" (string, one integer conversion for the view number; a
// format with any other conversion, or with none or several, is reported
// once and left empty). Without a format the bottle draws nothing and is
// never hit. Nothing of its own is saved: read back, it rests again when play begins.

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/BounceListener.h"
#include "math/Structure3D.h"
#include "string/XString.h"

namespace item {

class ItemBottleDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemBottleDefinition(); }

    float radius() const { return m_radius; }
    float height() const { return m_height; }
    float bounce() const { return m_bounce; }
    float slide() const { return m_slide; }
    float density() const { return m_density; }
    // Empty when the data gave none or an unusable one.
    const String& impostorFormat() const { return m_impostorFormat; }

private:
    float m_radius = 12.0f;
    float m_height = 24.0f;
    float m_bounce = 1.0f;
    float m_slide = 1.0f;
    float m_density = 1.0f;
    String m_impostorFormat;
};

class ItemBottle : public Item, public physics::BounceListener {
public:
    // The views of the turntable sprite.
    static constexpr int VIEWS = 37;

    explicit ItemBottle(ItemBottleDefinition* definition);
    ~ItemBottle() override;

    // The item's setter; a held bottle hangs upright from the point.
    void setPosition(const math::Vector3D& position) override;
    // The item's, then at rest where it stands.
    void onInsert() override;
    // At rest on the ground or afloat under where it stands.
    void onPlayMode() override;
    // The turntable sprite's texel under the point is not transparent.
    bool hitTest(const math::Vector2D& screenPoint) override;
    // Kicks the bottle away from the point (and randomly along z); not consumed.
    bool onClick(const math::Vector2D& screenPoint) override;
    // Every atom takes the velocity.
    void launch(const math::Vector3D& velocity) override;
    // Nothing while held; else one step of the body, splashing where it
    // crossed the sea line.
    void updateRest(float dt) override;
    void draw2D(video::Canvas& canvas) override;
    void bounced(physics::Bounce& bounce) override;

    const physics::Structure3D& body() const { return m_body; }
    // The atoms' radius with the kind's scale.
    float atomRadius() const;

private:
    // Atom 0 at the item's position, the others straight above it.
    void layOutUpright();
    // The item and its body at rest at the point.
    void placeAt(const math::Vector3D& point);
    // The appear factor of a bottle being revealed (1 once shown).
    float appearFactor() const;

    ItemBottleDefinition* m_bottleDefinition;
    physics::Structure3D m_body;
};

}  // namespace item
