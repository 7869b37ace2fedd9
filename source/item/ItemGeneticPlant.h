#pragma once
// item::ItemGeneticPlant: a plant of the player's garden. It begins as a seed
// that an animal plants (or that sprouts by itself when left lying on the
// island for half an hour), turns into a sprout that dies unless it is watered
// within a day of its making, then grows into the plant its DNA describes
// (plant/Plant.h), blooms and, once mature, breeds every 5 to 10 seconds with
// another mature plant of the island: the crossed seed flies in a pollen item
// to a random spot above the sea that shows in the window.
//
// States: 0 seed, 1 sprout, 2 sproutDie, 3 grow, 4 mature; 5 none (before
// the first state, or read under a name other than these, after which the
// item neither grows nor changes).
//
// Saved form: the item's keys, then "state" (the state's name), "plant" (the
// plant's saved form) and "creationTime" (the wall-clock second of its making,
// as decimal text of the low 32 bits, read back as a signed 64-bit number).
// The breed timer, being held and the generation are not saved.
//
// item::ItemGeneticPlantDefinition, the kind "geneticPlant", reads after the
// common keys: "dna" (array of DNA dictionaries; replaces the list), "randomSeed"
// (integer, 0: each item draws its own), "startMature" (bool), and the display
// names "sproutDisplayName" (sprout, sproutDie, grow) and "matureDisplayName".

#include <cstdint>
#include <memory>
#include <vector>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace plant {
class DNA;
class Plant;
}

namespace item {

class ItemGeneticPlant;

class ItemGeneticPlantDefinition : public ItemDefinition {
public:
    ItemGeneticPlantDefinition();
    ~ItemGeneticPlantDefinition() override;

    static ItemDefinition* make() { return new ItemGeneticPlantDefinition(); }

    void read(const bang::Dictionary& dictionary) override;
    // A seed of a clone of one of the DNAs (drawn with the run-time generator,
    // after the plant's seed when "randomSeed" is 0), generation 0, grown at
    // once with "startMature". Null, with a warning, when there is no DNA.
    Item* createItem() override;

    unsigned dnaCount() const { return static_cast<unsigned>(m_dnas.size()); }
    const plant::DNA& dna(unsigned index) const { return *m_dnas[index]; }
    std::uint32_t randomSeed() const { return m_randomSeed; }
    bool startsMature() const { return m_startMature; }
    const String& sproutDisplayName() const { return m_sproutDisplayName; }
    const String& matureDisplayName() const { return m_matureDisplayName; }

private:
    std::vector<std::unique_ptr<plant::DNA>> m_dnas;
    std::uint32_t m_randomSeed = 0;
    bool m_startMature = false;
    String m_sproutDisplayName;
    String m_matureDisplayName;
};

class ItemGeneticPlant : public Item {
public:
    enum State : std::int32_t { SEED = 0, SPROUT = 1, SPROUT_DIE = 2, GROW = 3, MATURE = 4, NONE = 5 };

    // The most pictures a plant shows: the gem flower's many, others' few.
    static constexpr unsigned GEM_FLOWER_ELEMENT_LIMIT = 1000;
    static constexpr unsigned ELEMENT_LIMIT = 30;

    // Takes the DNA; a seed made now.
    ItemGeneticPlant(ItemGeneticPlantDefinition* definition, plant::DNA* dna, std::uint32_t seed,
                     unsigned generation);
    ~ItemGeneticPlant() override;

    // ---- own operations -------------------------------------------------------------------------
    // A new state starts its clock; a sprout stands upright.
    void setState(std::int32_t state);
    // Planted: a sprout.
    void plant();
    // Fully grown at once.
    void makeMature();
    // Sends a child of the named genetic plant kind to the target in pollen
    // from this plant and the partner; the child is special with the quest
    // flag. A child kind that is missing, of another class or without DNA
    // sends nothing (with a warning).
    void pollinate(ItemGeneticPlant& partner, const math::Vector3D& target, Symbol childDefinition, bool questFlag);
    // Where this plant's pollen starts: under a crown on the screen, on the
    // plane through the item.
    math::Vector3D pollenLaunchPoint();

    // ---- item operations -------------------------------------------------------------------------
    void update(float dt) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    String displayName() const override;
    bool isPickUpable() const override;
    void onPickedUp(animal::Animal* animal) override;
    // Free again; the state's clock starts over.
    void onDropped(animal::Animal* animal) override;
    bool canBeWatered() const override;
    // A sprout starts growing; a growing plant takes its water.
    void onWatered() override;
    bool hitTest(const math::Vector2D& screenPoint) override;
    void localBounds(math::Rectangle& bounds) const override;
    void boundingRectangles(std::vector<math::Rectangle>& out) const override;
    std::int32_t sellPrice() const override;
    void draw2D(video::Canvas& canvas) override;

    // ---- fields ----------------------------------------------------------------------------------
    ItemGeneticPlantDefinition* geneticDefinition() const { return m_geneticDefinition; }
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    const plant::Plant& grownPlant() const { return *m_plant; }
    plant::Plant& grownPlant() { return *m_plant; }
    float breedTimer() const { return m_breedTimer; }
    std::int64_t creationTime() const { return m_creationTime; }
    void setCreationTime(std::int64_t seconds) { m_creationTime = seconds; }
    unsigned generation() const { return m_generation; }

private:
    void breed();
    // Whether the island holds anything that keeps plants from breeding now.
    bool breedingBlocked(const std::vector<ItemGeneticPlant*>& others) const;
    void launchPollen(ItemGeneticPlant* child, const math::Vector3D& target, ItemGeneticPlant& partner);
    // The state's rectangles in the item's frame before scaling.
    void stateRectangles(std::vector<math::Rectangle>& out, bool unionOnly) const;

    ItemGeneticPlantDefinition* m_geneticDefinition;
    std::int32_t m_state = NONE;
    float m_stateTime = 0.0f;
    std::unique_ptr<plant::Plant> m_plant;
    float m_breedTimer = 0.0f;
    std::int64_t m_creationTime = 0;
    unsigned m_generation = 0;
};

}  // namespace item
