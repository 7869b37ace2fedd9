#pragma once
// interaction::DirectorSearchShipwreck: the quest "searchShipwreck". The
// monkey blows a conch shell to call a sea turtle; once the blow is over the
// turtle swims in. When it has gone again and the monkey has left the screen,
// the screen fades to black and the search of the wreck itself is played as a
// microgame; back on the island the monkey admires the pirate scrolls it
// brought.

#include <cstdint>

#include "interaction/QuestDirector.h"

namespace interaction {

class DirectorSearchShipwreck final : public QuestDirector {
public:
    // The states, in the order the quest goes through them.
    enum : std::int32_t {
        BLOWING_CONCH = 0,
        TURTLE_HERE = 1,
        MONKEY_LEAVING = 2,
        FADING_OUT = 3,
        IN_MICROGAME = 4,
        ADMIRING_SCROLLS = 5,
        RESTING = 6,
    };

    explicit DirectorSearchShipwreck(InteractionManager& manager);

    Symbol name() const override;
    // Counts how long the monkey has been blowing the conch, then the frame's update.
    void update(float dt) override;
    // The instruction, and the fade to black while it runs.
    void draw(video::Canvas& canvas) override;
    // The conch blown, the turtle summoned; the scrolls admired.
    void choosePass() override;
    void begin() override;
    void complete() override;

    // How long the monkey's current blow on the conch has lasted.
    float blowTime() const { return m_blowTime; }

    static Director* make(InteractionManager& manager);

protected:
    void checkState() override;
    void enterState(std::int32_t newState) override;
    bool instruction(String& text, math::Vector2D& point) override;

private:
    void summonSeaTurtle();

    float m_blowTime = 0.0f;
};

}  // namespace interaction
