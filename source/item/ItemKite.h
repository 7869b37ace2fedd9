#pragma once
// item::ItemKite: a kite that an animal can hold. Its handle lies or is held
// at the item's position; a thread of point masses runs from the handle to the
// kite, and a ribbon of point masses hangs from the kite. While held the wind
// lifts the kite (rising to its full strength, twice the island's gravity,
// within a second) and the kite sways by a noise-driven angle; put down, the
// wind fades to nothing within a second and the kite sinks until it lies on
// the ground (no atom goes below the island's surface).
// The thread and the ribbon are drawn as lines, the kite as a skeleton, the
// ribbon decorated with billboards in turn, the handle as the billboard
// "kiteHandle".
//
// Kind keys: "threadLength" (500), "numThreadAtoms" (10, at least 2),
// "threadColor" (opaque white), "ribbonLength" (100), "numRibbonAtoms" (10, at
// least 2), "ribbonColor" (opaque white), "ribbonBillboards" (array of
// billboard descriptions; none: the ribbon shows its lines alone),
// "ribbonDistance" (0), "kiteSkeleton" (symbol), "angleNoiseSpeed" (1),
// "angleNoiseRange" (30 degrees). Atom counts above 256 count as 256.
// Nothing of its own is saved.

#include <memory>
#include <vector>

#include "item/Acceleration3DKiteWind.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Color.h"
#include "math/ContactListener.h"
#include "math/Noise.h"
#include "math/Structure3D.h"

class Billboard2D;

namespace physics {
class Constraint3DPin;
}

namespace item {

class ItemKiteDefinition : public ItemDefinition {
public:
    // The fewest and the most atoms of the thread or the ribbon.
    static constexpr unsigned FEWEST_ATOMS = 2;
    static constexpr unsigned MOST_ATOMS = 256;

    ItemKiteDefinition();
    ~ItemKiteDefinition() override;
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemKiteDefinition(); }

    float threadLength() const { return m_threadLength; }
    unsigned numThreadAtoms() const { return m_numThreadAtoms; }
    const Color& threadColor() const { return m_threadColor; }
    float ribbonLength() const { return m_ribbonLength; }
    unsigned numRibbonAtoms() const { return m_numRibbonAtoms; }
    const Color& ribbonColor() const { return m_ribbonColor; }
    unsigned ribbonBillboardCount() const { return static_cast<unsigned>(m_ribbonBillboards.size()); }
    Billboard2D* ribbonBillboard(unsigned index) const { return m_ribbonBillboards[index].get(); }
    float ribbonDistance() const { return m_ribbonDistance; }
    Symbol kiteSkeleton() const { return m_kiteSkeleton; }
    float angleNoiseSpeed() const { return m_angleNoiseSpeed; }
    float angleNoiseRange() const { return m_angleNoiseRange; }

private:
    float m_threadLength = 500.0f;
    unsigned m_numThreadAtoms = 10;
    Color m_threadColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_ribbonLength = 100.0f;
    unsigned m_numRibbonAtoms = 10;
    Color m_ribbonColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<Billboard2D>> m_ribbonBillboards;
    float m_ribbonDistance = 0.0f;
    Symbol m_kiteSkeleton = Symbol::empty();
    float m_angleNoiseSpeed = 1.0f;
    float m_angleNoiseRange = 30.0f;
};

class ItemKite : public Item, public physics::ContactListener, public WindBlownKite {
public:
    explicit ItemKite(ItemKiteDefinition* definition);
    ~ItemKite() override;

    // The item's update, the wind's ramp, the sway, one step of the body with
    // the handle at the item and the ribbon hanging from the kite.
    void update(float dt) override;
    // The item's setter; the handle's pin and atom follow.
    void setPosition(const math::Vector3D& position) override;
    // The handle's picture or the kite's skeleton lies under the point.
    bool hitTest(const math::Vector2D& screenPoint) override;
    // Held: flying in gusty wind; put down: lying in a calmer one.
    void onPickedUp(animal::Animal* animal) override;
    void onDropped(animal::Animal* animal) override;
    // The kite, the ribbon's lines and billboards, the thread, the handle.
    void draw2D(video::Canvas& canvas) override;

    unsigned windBodyAtom() const override { return bodyAtom(); }
    float windAngle() const override { return m_angle; }

    // The kite's own atom: the thread's last.
    unsigned bodyAtom() const { return m_threadAtoms - 1; }
    unsigned threadAtoms() const { return m_threadAtoms; }
    unsigned ribbonAtoms() const { return m_ribbonAtoms; }
    const physics::Structure3D& body() const { return m_body; }
    float angle() const { return m_angle; }
    bool isFlying() const { return m_flying; }
    float windRamp() const { return m_windRamp; }
    const Acceleration3DKiteWind* wind() const { return m_wind; }

private:
    void buildBody();
    // Every atom below the island's surface is put on it, at rest.
    void keepAboveGround();
    // Where the ribbon's first atom hangs from the kite at the current sway.
    math::Vector3D ribbonPoint() const;

    ItemKiteDefinition* m_kiteDefinition;
    unsigned m_threadAtoms;
    unsigned m_ribbonAtoms;
    physics::Structure3D m_body;
    physics::Constraint3DPin* m_anchor = nullptr;
    Acceleration3DKiteWind* m_wind = nullptr;
    float m_angle = 0.0f;
    math::NoiseField m_swayNoise;
    bool m_flying = false;
    float m_windRamp = 0.0f;
    float m_windStrength = 0.0f;
};

}  // namespace item
