#pragma once
// interaction::DirectorHatchTurtles: the quest "hatchTurtles". Baby turtles
// hatch one by one and make for their base while gulls swoop in to snatch
// them; the fewer turtles are left, the more gulls come. The player clicks the
// gulls away and may let the monkey carry turtles (pets may be carried while
// this quest runs). When every turtle is at its base the gulls leave and the
// monkey admires the turtles.
//
// States: 0 hatching (instruction, timers, gulls), 1 admiring, 2 idle (after
// complete).

#include <cstdint>
#include <vector>

#include "interaction/QuestDirector.h"

namespace item {
class ItemGull;
class ItemPet;
}  // namespace item

namespace interaction {

class DirectorHatchTurtles : public QuestDirector {
public:
    explicit DirectorHatchTurtles(InteractionManager& manager);
    static Director* make(InteractionManager& manager) { return new DirectorHatchTurtles(manager); }

    Symbol name() const override;
    // The frame's update; the timers of state 0 run on its dt.
    void update(float dt) override;
    void begin() override;
    // A button press clicks every gull under it and goes no further.
    bool handleInput(const framework::Event& event) override;
    void complete() override;
    bool petsCanBeCarried() override { return true; }

    // Turtles not yet at their base: on the island, held by the monkey or
    // carried off by a gull.
    std::int32_t remainingTurtles() const;
    // How many gulls the island should have for the turtles remaining.
    static std::int32_t gullsWanted(std::int32_t remaining);
    float hatchTimer() const { return m_hatchTimer; }
    float gullTimer() const { return m_gullTimer; }

protected:
    void checkState() override;
    void enterState(std::int32_t newState) override;
    bool instruction(String& text, math::Vector2D& point) override;

private:
    void turtles(std::vector<item::ItemPet*>& out) const;
    void gulls(std::vector<item::ItemGull*>& out) const;
    // A gull from beside the animal area, 500 to the left or right of its centre.
    void spawnGull();

    float m_hatchTimer = 0.0f;
    float m_gullTimer = 0.0f;
    // The dt of the update running now.
    float m_frameDt = 0.0f;
};

}  // namespace interaction
