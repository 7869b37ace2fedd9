#pragma once
// Fishing, played by the player's clicks: the monkey, holding a fishing
// pole, walks to the shore when it must, waits for a click on the water to
// cast, waits for a bite and must click within two seconds of the fish
// taking the line to reel it in. The director decides what bites. A landed
// catch is shown on the "itemDiscovered" screen, and leaving that screen
// ends the fishing; so does letting go of the pole. The view always goes
// back to the window's centre when the fishing ends.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "math/Vector3D.h"

namespace animal {
class Animal;
}
namespace item {
class ItemFishingPole;
}

namespace interaction {

// Available at the level, holding a "fishingPoleSmall" or a
// "fishingPoleBig", and the point lies in a water region. Never proposed.
class InteractionQueryFish final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

class InteractionFish final : public Interaction {
public:
    enum State : std::int32_t {
        WALKING_TO_SHORE = 0,
        READY_TO_CAST = 1,
        CASTING = 2,
        WAITING_FOR_BITE = 3,
        NIBBLING = 4,
        FISH_ON_LINE = 5,
        REELING_IN_CATCH = 6,
        REELING_IN_NOTHING = 7,
        SHOWING_CATCH = 8,
        SHOWING_EMPTY_HOOK = 9,
        NO_STATE = 10,
    };
    // The least distance along x from the animal area's centre line to cast from.
    static constexpr float MIN_CAST_DISTANCE = 50.0f;
    // How long a fish on the line waits to be reeled in.
    static constexpr float BITE_SECONDS = 2.0f;

    InteractionFish(InteractionArgsAnimalAreaPoint* args, bool userInitiated);
    Symbol name() const override;
    // Finishes, and the view pans back to the window's centre.
    void finish() override;
    bool interruptibleAtLevel2() override { return m_state == WALKING_TO_SHORE || m_state == READY_TO_CAST; }
    bool interruptibleAtLevel1() override { return interruptibleAtLevel2(); }
    // A click on the water to cast, or to reel in.
    bool handleInput(const framework::Event& event) override;
    // Leaving the screen that shows the catch ends the fishing.
    void screenNotification(screen::Screen* current, Symbol next) override;
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float biteTime() const { return m_biteTime; }

    // Whether the animal may cast at the water point from where it stands:
    // at least 50 along x from the animal area's centre line, the point on
    // its side of that line, and in a water region.
    static bool canCastAt(const animal::Animal& animal, const math::Vector3D& point);

private:
    void enterState(std::int32_t state);
    // The fishing pole the animal holds; null when it holds none.
    item::ItemFishingPole* pole() const;
    // Where a reeled-in line lands: beside the animal on the side it faces.
    math::Vector3D landingPoint() const;

    std::int32_t m_state = NO_STATE;
    float m_stateTime = 0.0f;
    float m_biteTime = 0.0f;
    animal::Animal* m_animal;
    math::Vector3D m_target;
};

}  // namespace interaction
