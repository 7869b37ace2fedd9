#pragma once
// item::ItemPet: a small animal sold as an item. It is bought as an egg,
// hatches after five minutes on the island (or on a click), and then lives on
// the island's sand by itself: it idles, wanders, runs in a flock with pets of
// its kind, seeks its favourite food and eats it, seeks a comfortable item and
// sleeps, and plays. Three needs (eat, sleep, play) are counted as points;
// when all three reach the goals of its level it grows to the next level,
// which may change its look, speeds, size and name. The player can click it,
// pick it up and drop it; a quest can send it to a base; a gull can pluck it.
//
// item::ItemPetDefinition reads, after the common keys of item definitions:
//   "skeletons" (dictionary of skeleton tables by name; reading it drops the
//   tables and the levels held before), "levels" (array of level
//   dictionaries, level 0 first; reading it drops the levels held before),
//   "favoriteFood" (symbol: the food kind the pet eats).
// A level: "eatGoal", "sleepGoal", "playGoal" (0), "walkSpeed" (50),
// "runSpeed" (100), "skeletonTable" (symbol), "scale" (1), "biteTime" (0),
// "idleBehaviors", "playBehaviors" (arrays of ( skeleton: action
// durationRange: [ min max ] ); without a range a behaviour lasts as long as
// its skeleton) and "displayName" (string).
// A kind without levels gets one level of these defaults, with a warning; a
// level whose table is missing plays nothing, with one warning at reading.
//
// Saved form: the item's keys, then "state" (one of the sixteen state names),
// "level", "eatPoints", "sleepPoints", "playPoints". A "state" that names no
// state is ignored with a warning; a level beyond the last reads as the last.

#include <cstdint>
#include <vector>

#include "animation/SkeletonTable.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace item {

class ItemPetFood;

class ItemPetDefinition : public ItemDefinition {
public:
    // What a pet plays while idle or playing: an action of the level's table
    // and, when `ranged`, a random duration in [minimum, maximum].
    struct Behavior {
        Symbol action = Symbol::empty();
        bool ranged = false;
        float minimum = 0.0f;
        float maximum = 0.0f;
    };
    struct Level {
        // Indexed by need: 0 eat, 1 sleep, 2 play.
        float goals[3] = {0.0f, 0.0f, 0.0f};
        float walkSpeed = 50.0f;
        float runSpeed = 100.0f;
        Symbol skeletonTable = Symbol::empty();
        float scale = 1.0f;
        float biteTime = 0.0f;
        std::vector<Behavior> idleBehaviors;
        std::vector<Behavior> playBehaviors;
        String displayName;
    };

    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;

    // Never 0 once the kind was read.
    unsigned levelCount() const { return static_cast<unsigned>(m_levels.size()); }
    // The level of the index, the last one for an index past it (the defaults
    // while there is none).
    const Level& level(unsigned index) const;
    // The skeleton of the action in the table the level names; the empty name
    // when the level names no table of the kind.
    Symbol skeletonFor(unsigned levelIndex, Symbol action) const;
    Symbol favoriteFood() const { return m_favoriteFood; }

private:
    struct NamedTable {
        Symbol name;
        animation::SkeletonTable table;
    };
    void readLevels(const bang::Array& levels);

    std::vector<NamedTable> m_skeletonTables;
    std::vector<Level> m_levels;
    Symbol m_favoriteFood = Symbol::empty();
};

class ItemPet : public Item {
public:
    enum State : std::int32_t {
        IN_EGG = 0,
        HATCHING,
        IDLE,
        WANDER,
        SEEK_FOOD,
        EAT,
        SEEK_SLEEP,
        SLEEP,
        WAKE,
        PLAY,
        FLOCK,
        GROW,
        HELD,
        PLUCKED,
        MOVE_TO_BASE,
        AT_BASE,
        NO_STATE,
    };
    enum Need : std::int32_t { NEED_EAT = 0, NEED_SLEEP = 1, NEED_PLAY = 2 };
    static constexpr std::int32_t STATE_COUNT = NO_STATE;

    explicit ItemPet(ItemPetDefinition* definition);

    // ---- item operations -------------------------------------------------------------------------
    // Counts the state's time; an egg hatches once more than 300 s have
    // passed, a hatching pet idles when its skeleton has played; the other
    // states run their update; then the item's update.
    void update(float dt) override;
    // Also the sleeping Zs over a sleeping pet.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    void onPlayMode() override;
    // An egg hatches (consumed); a pet that is up and about runs for food,
    // flocks or plays; a sleeper wakes; other states ignore the click. The
    // click goes on (not consumed) only where the director lets pets be carried.
    bool onClick(const math::Vector2D& screenPoint) override;
    // The level's name once out of the egg.
    String displayName() const override;
    // The item's, scaled by the level's "scale".
    void screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint, math::Vector2D& scale,
                          Color& color) override;
    // Only out of the egg and only where the director lets pets be carried.
    bool isPickUpable() const override;
    void onPickedUp(animal::Animal* animal) override;
    void onDropped(animal::Animal* animal) override;
    // At level 0 the item's; above it the cost plus, per level, a number in
    // [100, 200] drawn from a generator seeded by the pet's guid: the same
    // every time for one pet.
    std::int32_t sellPrice() const override;

    // ---- the pet's operations, in slot order -------------------------------------------------------
    // Nothing for the current state; otherwise the state, its clock at 0 and
    // its entry action.
    virtual void setState(std::int32_t state);
    // A base first, then growing, then a draw weighted by the neediest need.
    virtual void chooseNextState();
    virtual void playIdleBehavior();
    virtual void playPlayBehavior();
    virtual void pickRandomHeading();
    // Moves along the heading by speed × dt on the terrain, held on the sand
    // (but while moving to its base), pushing other pets apart when asked; the
    // heading follows the step actually taken.
    virtual void move(float dt, float speed, bool separate);
    virtual void updateIdle(float dt);
    virtual void updateWander(float dt);
    virtual void updateSeekFood(float dt);
    virtual void updateEat(float dt);
    virtual void updateSeekSleep(float dt);
    virtual void updateSleep(float dt);
    virtual void updateWake(float dt);
    virtual void updatePlay(float dt);
    virtual void updateFlock(float dt);
    virtual void updateGrow(float dt);
    virtual void updateHeld(float dt);
    virtual void updatePlucked(float dt);
    virtual void updateMoveToBase(float dt);
    virtual void updateAtBase(float dt);

    // ---- called from outside -------------------------------------------------------------------------
    // The box (centre, half-size) the pet goes to once it idled for the delay.
    void sendToBase(const math::Vector3D& center, const math::Vector3D& halfSize, float delay);
    void startHatching() { setState(HATCHING); }
    // A gull takes the pet ("pluckedFromEgg" runs when it was hatching).
    void pluckFromEgg();
    void resumeIdle() { setState(IDLE); }
    unsigned level() const { return m_level; }

    // ---- what the pet knows -------------------------------------------------------------------------
    ItemPetDefinition* petDefinition() const { return m_petDefinition; }
    const ItemPetDefinition::Level& currentLevel() const { return m_petDefinition->level(m_level); }
    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    float stateDuration() const { return m_stateDuration; }
    float points(Need need) const { return m_points[need]; }
    const math::Vector3D& heading() const { return m_heading; }
    void setHeading(const math::Vector3D& heading) { m_heading = heading; }
    bool bitten() const { return m_bitten; }
    bool hasBase() const { return m_hasBase; }
    float baseDelay() const { return m_baseDelay; }
    // The saved name of the state; the empty name for none.
    static Symbol stateName(std::int32_t state);
    // The state of the name; NO_STATE for none.
    static std::int32_t stateNamed(Symbol name);

    // Whether a next level exists and every need reached its goal.
    bool canGrow() const;
    // The need of the smallest fraction of its goal below 1 (earlier needs win
    // ties; a goal of 0 or less counts as met); false when all are met.
    bool neediestNeed(Need& need) const;
    // 1 + 0.5 × the noise along the pet's own line through the noise field.
    float speedFactor() const;
    // The sphere the pet keeps others out of: 5 × level + 15.
    float separationRadius() const;
    // Pushes the pets around apart by weight, and the pet out of other objects.
    void separateFromPets();
    // The nearest food of the favourite kind with food left; null when none.
    ItemPetFood* nearestPetFood() const;
    // The nearest item comfortable for pets; null when none.
    Item* nearestComfortableItem() const;
    // The point of the base box nearest to the pet, on the terrain.
    math::Vector3D baseTarget() const;

protected:
    // Plays the action of the level's table.
    void playAction(Symbol action);
    // How long the action's skeleton lasts; 0 without one.
    float actionDuration(Symbol action) const;

private:
    // Plays one of the behaviours drawn with equal weights and takes its
    // duration; nothing and a duration of 0 for an empty list.
    void playBehavior(const std::vector<ItemPetDefinition::Behavior>& behaviors);
    void enterState();
    // True, without moving, once within the reach of the point; otherwise a
    // run towards it.
    bool runToward(const math::Vector3D& point, float reach, float dt);
    void addPoints(Need need, float amount) { m_points[need] += amount; }

    ItemPetDefinition* m_petDefinition;
    std::int32_t m_state = NO_STATE;
    float m_timeInState = 0.0f;
    float m_stateDuration = 0.0f;
    math::Vector3D m_heading{1.0f, 0.0f, 0.0f};
    math::Vector3D m_noiseOrigin;
    math::Vector3D m_noiseDirection;
    float m_noiseFrequency = 0.1f;
    unsigned m_level = 0;
    float m_points[3] = {0.0f, 0.0f, 0.0f};
    bool m_bitten = false;
    math::Vector3D m_baseCenter;
    math::Vector3D m_baseHalfSize;
    float m_baseDelay = 0.0f;
    bool m_hasBase = false;
};

}  // namespace item
