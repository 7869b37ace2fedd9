#pragma once
// item::ItemRocket and item::ItemRocketLauncher. A rocket is a firework:
// clicked, it lights its fuse, takes off after half a second, flies with a
// smoke and colour trail and explodes high up. The launcher holds five
// rockets in a row, delivered in the wrong colour order; the player selects
// two neighbours, the monkey swaps them (the "swapRockets" interaction, asked
// of the island's director), and once all five stand in their places the
// launcher fires them one every 1.5 s.
//
// Rocket kind key: "rocketPS" (the trail's particle system). Nothing is saved:
// a launcher read back starts arranging again in the starting order.

#include <cstdint>
#include <memory>
#include <vector>

#include "item/Item.h"
#include "item/ItemDefinition.h"

class ParticleSystem;

namespace item {

class ItemRocketDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemRocketDefinition(); }

    Symbol trailSystem() const { return m_rocketPS; }

private:
    Symbol m_rocketPS;
};

class ItemRocket : public Item {
public:
    enum State : std::int32_t { UNLIT = 0, LIT_IN_LAUNCHER = 1, LIT = 2, FLYING = 3, EXPLODED = 4 };

    explicit ItemRocket(ItemRocketDefinition* definition);
    ~ItemRocket() override;

    void update(float dt) override;
    // Flying: moved by its velocity; exploded: nothing; else the item's rest.
    void updateRest(float dt) override;
    // The item's picture unless exploded; then smoke, fuse and trail.
    void draw2D(video::Canvas& canvas) override;
    // An unlit rocket is lit; the click is always consumed.
    bool onClick(const math::Vector2D& screenPoint) override;

    // Nothing when unchanged; else the state's hooks and particle systems.
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    void lightInLauncher() { setState(LIT_IN_LAUNCHER); }
    void extinguish() { setState(UNLIT); }
    // Takes off along its rotation with the acceleration, to explode after
    // the time or above the screen height.
    void launch(float acceleration, float timeLimit, float explosionHeight);
    const math::Vector3D& velocity() const { return m_velocity; }
    float flightTimeLimit() const { return m_flightTimeLimit; }
    float explosionHeight() const { return m_explosionHeight; }
    ParticleSystem* fuse() const { return m_fuse.get(); }
    ParticleSystem* trail() const { return m_trail.get(); }
    ParticleSystem* smoke() const { return m_smoke.get(); }

private:
    void runHookAt(const char16_t* hook, const char16_t* node);

    std::int32_t m_state = -1;
    float m_timeInState = 0.0f;
    math::Vector3D m_velocity;
    math::Vector3D m_acceleration;
    float m_flightTimeLimit = 0.0f;
    float m_explosionHeight = 0.0f;
    std::unique_ptr<ParticleSystem> m_fuse;
    std::unique_ptr<ParticleSystem> m_trail;
    std::unique_ptr<ParticleSystem> m_smoke;
};

class ItemRocketLauncherDefinition : public ItemDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemRocketLauncherDefinition(); }
};

class ItemRocketLauncher : public Item {
public:
    enum State : std::int32_t { ARRANGING = 0, LAUNCHING = 1, DONE = 2 };
    static constexpr std::int32_t SLOT_COUNT = 5;
    static constexpr float SWAP_SECONDS = 0.5f;
    static constexpr float LAUNCH_INTERVAL = 1.5f;

    explicit ItemRocketLauncher(ItemRocketLauncherDefinition* definition);
    ~ItemRocketLauncher() override;

    void update(float dt) override;
    // The item, its rockets, the highlights of the selected ones.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // Some rocket is hit.
    bool hitTest(const math::Vector2D& screenPoint) override;
    // Selects rockets while arranging; never consumed.
    bool onClick(const math::Vector2D& screenPoint) override;

    std::int32_t state() const { return m_state; }
    // The kind of rocket that belongs in the slot (0 to 4; any other gives slot 0's).
    static Symbol rocketName(std::int32_t slot);
    // The rocket in the slot (null for a slot left empty).
    ItemRocket* rocket(std::int32_t slot) const;
    std::int32_t rocketCount() const { return static_cast<std::int32_t>(m_rockets.size()); }
    // The world position of the slot's node "rocket0" to "rocket4".
    math::Vector3D slotPosition(std::int32_t slot);
    // The rocket stands in its right slot.
    bool isInRightSlot(std::int32_t slot) const;
    // A running swap moves the slot's rocket.
    bool isSwapping(std::int32_t slot) const;
    std::int32_t swapCount() const { return static_cast<std::int32_t>(m_swaps.size()); }
    // -1 when none.
    std::int32_t firstSelection() const { return m_hasFirst ? m_first : -1; }
    std::int32_t secondSelection() const { return m_hasSecond ? m_second : -1; }
    float launchTimer() const { return m_launchTimer; }
    // Where the monkey stands to swap the selected rockets.
    math::Vector3D swapPoint();
    // The swap interaction starts: the selected rockets change places.
    void startSwap();

private:
    struct Swap {
        std::int32_t left;
        float elapsed;
    };
    void setState(std::int32_t state);
    void requestSwap();
    void arrange(float dt);
    void launchNext(float dt);
    void drawHighlight(video::Canvas& canvas, std::int32_t slot);

    std::int32_t m_state = -1;
    float m_timeInState = 0.0f;
    float m_launchTimer = 0.0f;
    std::vector<std::unique_ptr<ItemRocket>> m_rockets;
    std::vector<std::unique_ptr<Swap>> m_swaps;
    bool m_hasFirst = false;
    std::int32_t m_first = 0;
    bool m_hasSecond = false;
    std::int32_t m_second = 0;
};

}  // namespace item
