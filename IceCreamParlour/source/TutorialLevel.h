#pragma once
// iceCreamParlour::TutorialLevel: the first level of a parlour game path, a
// serving level whose customers and progress are scripted. The player is led
// one display at a time through a test scoop, two orders of two scripted
// customers and their cash. Each step names the station to use next (the
// focus); only it reacts to clicks, and the step advances when it was used or
// when the parlour reaches what the step waits for. The displays are the
// engine tutorial's, named after the steps. A step whose focus station the
// venue lacks never advances.

#include <cstdint>

#include "IceCreamParlour/source/IceCreamParlourLevel.h"

namespace iceCreamParlour {

class TutorialLevel : public Level {
public:
    static constexpr std::int32_t LAST_STEP = 24;

    explicit TutorialLevel(minigame::MinigameEngine& engine);
    // The display goes, then the serving level.
    ~TutorialLevel() override;

    // The serving level's read; an "upgrade" is reported and offers nothing.
    void read(const bang::Dictionary& dictionary) override;
    // The clocks, the avatar, the venue and the step's own test; no
    // arrivals, taps or upgrade.
    void update(float step) override;
    // The counter idle and 20 points, whatever the time.
    bool isComplete() override;
    bool isTutorial() const override { return true; }
    // The focus station's interaction ended: the next step.
    void stationInteractionEnded(Station* station) override;
    std::uint32_t goal() const override { return 20; }
    // Only the focus station takes a click, and the display goes.
    void clicked() override;

    void advance();
    Station* focusStation() const;
    std::int32_t step() const { return m_step; }
    // The step's display with its target and box (window pixels, y up).
    void showStepDisplay(std::int32_t step);
    // The display a step shows, its target and box; false for a step without one.
    bool stepDisplay(std::int32_t step, Symbol& name, math::Vector2D& target, math::Vector2D& box) const;

private:
    // The scripted customer waiting to come in: the pending one, once the
    // level is two seconds old; then the step waits for it to stand at its place.
    void letScriptedCustomerIn(Customer* waiting);
    // Kind "normal" with the cone of one scoop.
    void makeScriptedCustomer(std::int32_t coneType, std::int32_t flavor);
    bool isDoneAt(std::int32_t flavor) const;

    std::int32_t m_step = 0;
    float m_stepClock = 0.0f;
};

}  // namespace iceCreamParlour
