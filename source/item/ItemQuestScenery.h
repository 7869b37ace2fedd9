#pragma once
// Quest scenery: five kinds that dress the quest islands and follow the
// player's progress through the task list. A task is passed when its index in
// the task list lies below the current task's, and lies ahead when the
// current task's index lies below its own (a name missing from the list has
// index 0).
// - the cave waterfall runs its water and its mist ("caveWaterfallMist") only
//   once "startWaterfall" is passed, and is already flowing when play begins;
// - the crystal always glows at full brightness (never tinted);
// - the crystal boulder is cracked, then broken open with a mallet ("hit",
//   "reveal"), revealing a glowing crystal; it saves its "state" by name;
// - the door elements draw the door's ornaments at the screen's centre, each
//   quest still ahead hiding its gem and showing a sad face;
// - the door foliage covers the door until "clearSpiders" is passed.
// Every kind but the crystal stands at its kind's "fixedPosition" (three
// numbers) whenever it is added to an island. The boulder's kind adds the
// skeletons "skeletonEncased", "skeletonFadeIn", "skeletonExplode" and
// "skeletonGlow".

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Vector3D.h"

class ParticleSystem;

namespace item {

// The kinds that stand at a fixed position.
class ItemFixedSceneryDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    const math::Vector3D& fixedPosition() const { return m_fixedPosition; }

private:
    math::Vector3D m_fixedPosition;
};

// Whether the task of the name is passed / lies ahead in the current progression.
bool isQuestTaskPassed(Symbol task);
bool isQuestTaskAhead(Symbol task);

// ---- the cave waterfall ---------------------------------------------------------------------------

class ItemCaveWaterfallDefinition : public ItemFixedSceneryDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemCaveWaterfallDefinition(); }
};

class ItemCaveWaterfall : public Item {
public:
    explicit ItemCaveWaterfall(ItemCaveWaterfallDefinition* definition);
    ~ItemCaveWaterfall() override;

    // Water and mist on only once started; the mist advances; the item's update.
    void update(float dt) override;
    // The main pass only: the item's picture, then the mist below it.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void onAdd() override;
    // Once started, the water runs for 2.5 s (steps of 1/30 s) before play begins.
    void onPlayMode() override;

    // "startWaterfall" is passed.
    static bool isStarted();
    ParticleSystem* mist() const { return m_mist.get(); }

private:
    ItemCaveWaterfallDefinition* m_waterfallDefinition;
    std::unique_ptr<ParticleSystem> m_mist;
};

// ---- the crystal ----------------------------------------------------------------------------------

class ItemCrystalDefinition : public ItemDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemCrystalDefinition(); }
};

class ItemCrystal : public Item {
public:
    explicit ItemCrystal(ItemCrystalDefinition* definition) : Item(definition) {}
    bool isTinted() const override { return false; }
};

// ---- the crystal boulder ----------------------------------------------------------------------------

class ItemCrystalBoulderDefinition : public ItemFixedSceneryDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemCrystalBoulderDefinition(); }

    Symbol skeletonEncased() const { return m_skeletonEncased; }
    Symbol skeletonFadeIn() const { return m_skeletonFadeIn; }
    Symbol skeletonExplode() const { return m_skeletonExplode; }
    Symbol skeletonGlow() const { return m_skeletonGlow; }

private:
    Symbol m_skeletonEncased = Symbol::empty();
    Symbol m_skeletonFadeIn = Symbol::empty();
    Symbol m_skeletonExplode = Symbol::empty();
    Symbol m_skeletonGlow = Symbol::empty();
};

class ItemCrystalBoulder : public Item {
public:
    enum State : std::int32_t { ENCASED = 0, CRACKED = 1, CRYSTAL_REVEALING = 2, CRYSTAL_REVEALED = 3, STATE_NONE = 4 };

    explicit ItemCrystalBoulder(ItemCrystalBoulderDefinition* definition);

    // Time in the state, the end of the reveal, the item's update.
    void update(float dt) override;
    // The item's keys and "state" (the state's name).
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    void onAdd() override;
    // While encased or cracked.
    bool acceptsMallet() const override;
    // Encased: "hit" and cracked; cracked: "reveal" and revealing.
    void onHitWithMallet() override;
    // Revealing or revealed: the glow under and over the boulder; revealing:
    // the burst over it all.
    void draw2D(video::Canvas& canvas) override;

    void setState(std::int32_t state);
    // Encased again.
    void reset() { setState(ENCASED); }
    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }

private:
    ItemCrystalBoulderDefinition* m_boulderDefinition;
    std::int32_t m_state = STATE_NONE;
    float m_timeInState = 0.0f;
};

// ---- the door ---------------------------------------------------------------------------------------

class ItemDoorElementsDefinition : public ItemFixedSceneryDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemDoorElementsDefinition(); }
};

class ItemDoorElements : public Item {
public:
    explicit ItemDoorElements(ItemDoorElementsDefinition* definition) : Item(definition) {}
    // The main pass only: the ornaments at the screen's centre.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void onAdd() override;
};

class ItemDoorFoliageDefinition : public ItemFixedSceneryDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemDoorFoliageDefinition(); }
};

class ItemDoorFoliage : public Item {
public:
    explicit ItemDoorFoliage(ItemDoorFoliageDefinition* definition) : Item(definition) {}
    // The item's, until "clearSpiders" is passed.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void onAdd() override;
};

}  // namespace item
