#pragma once
// item::ItemFirework: lit once by a click. Its fuse (the particle system
// "fireworkFuse") burns for 2 seconds at the skeleton node "particleSystems",
// then the firework fires its own particle system and, once that has burnt
// out, explodes and leaves the island. The hooks "light", "fire" (both at the
// node "particleSystems") and "explode" (at the item) mark the steps. A kind
// without a particle system explodes as it fires. Nothing of its own is saved:
// one read back is idle.

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"

class ParticleSystem;

namespace item {

class ItemFireworkDefinition : public ItemDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemFireworkDefinition(); }
};

class ItemFirework : public Item {
public:
    enum State : std::int32_t { IDLE = 0, BURNING_FUSE = 1, FIRED = 2, STATE_NONE = 3 };
    // How long the fuse burns, in seconds.
    static constexpr float FUSE_SECONDS = 2.0f;

    explicit ItemFirework(ItemFireworkDefinition* definition);
    ~ItemFirework() override;

    // The item's update, then the fuse, the firing and the explosion.
    void update(float dt) override;
    // Lights an idle firework; always consumed.
    bool onClick(const math::Vector2D& screenPoint) override;
    // The item, then the fuse in the item's colour.
    void draw2D(video::Canvas& canvas) override;

    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    ParticleSystem* fuse() const { return m_fuse.get(); }

private:
    void setState(std::int32_t state);
    void runHookAtNozzle(Symbol hook);

    std::int32_t m_state = STATE_NONE;
    float m_timeInState = 0.0f;
    std::unique_ptr<ParticleSystem> m_fuse;
};

}  // namespace item
