#pragma once
// item::ItemFishingPole: the pole an animal holds to fish. Its line is a
// rope of ten atoms hanging from the skeleton's node "lineAttach"; the last
// atom is the lure, drawn as a bobber or, on a big pole, as a spinner. The
// fishing interaction and the animal's casting and reeling drive it through
// its states; it hooks a fish on the lure (the pole owns a hooked fish, which
// is on no island), loses it, or reels it in and lands it on the island.
// Dropping the pole lets a hooked fish go (it is deleted). Nothing of its own
// is saved.
//
// Definition key after the common ones: "big" (bool, false: the big pole's
// skeletons and a spinner in place of the bobber).

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace physics {
class Constraint3DPin;
class Constraint3DRope;
class Structure3D;
}

namespace item {

class ItemFish;

class ItemFishingPoleDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemFishingPoleDefinition(); }

    bool isBig() const { return m_big; }

private:
    bool m_big = false;
};

class ItemFishingPole : public Item {
public:
    enum State : std::int32_t {
        ON_ISLAND = 0,
        READY = 1,
        CASTING = 2,
        IN_WATER = 3,
        NIBBLING = 4,
        BITING = 5,
        REELING = 6,
        REELED_IN = 7,
        NO_STATE = 8
    };
    static constexpr unsigned LINE_ATOMS = 10;

    explicit ItemFishingPole(ItemFishingPoleDefinition* definition);
    // Deletes a hooked fish and the line.
    ~ItemFishingPole() override;

    void render3D(video::Canvas& canvas, Symbol pass) override;
    void update(float dt) override;
    // Lays the line straight down from the pole's tip.
    void onInsert() override;
    void draw2D(video::Canvas& canvas) override;
    void onPickedUp(animal::Animal* animal) override;
    // Back on the island; a hooked fish gets away (it is deleted).
    void onDropped(animal::Animal* animal) override;

    // Nothing when unchanged; else the state's skeleton, the lure's pin, and
    // on reeling in and on being reeled in, what happens to a hooked fish.
    void setState(std::int32_t state);
    void ready() { setState(READY); }
    void cast() { setState(CASTING); }
    // Hooks a new fish of the kind on the lure (special when the pole is) and
    // starts it nibbling. A name that is empty or names no fish hooks nothing:
    // the bite is missed and the lure stays in the water (false).
    bool hookFish(Symbol definitionName);
    // The hooked fish swims away on the island.
    void loseFish();
    // Reels the lure in to the point (a hooked fish will fly back to where it
    // is now when it is thrown back).
    void reelIn(const math::Vector3D& point);
    ItemFish* fish() const { return m_fish; }

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float spinnerTime() const { return m_spinnerTime; }
    math::Vector3D lurePosition() const;
    math::Vector3D lineAtom(unsigned index) const;
    // The line's length in the current state.
    float lineLength();

private:
    const ItemFishingPoleDefinition& poleDefinition() const;
    math::Vector3D lineAttachPosition() { return nodePosition(Symbol(u"lineAttach")); }
    void reelStep();

    std::int32_t m_state = NO_STATE;
    float m_stateTime = 0.0f;
    ItemFish* m_fish = nullptr;
    float m_spinnerTime = 0.0f;
    math::Vector3D m_reelStart;
    math::Vector3D m_reelEnd;
    std::unique_ptr<physics::Structure3D> m_line;
    physics::Constraint3DPin* m_tipPin = nullptr;
    physics::Constraint3DPin* m_lurePin = nullptr;
    physics::Constraint3DRope* m_rope = nullptr;
    float m_previousStep = 0.0f;
};

}  // namespace item
