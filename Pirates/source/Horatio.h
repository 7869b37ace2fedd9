#pragma once
// pirates::Horatio: the animal the level keeps for its dive. Hidden, it draws
// nothing; diving, it shows the skeleton "horatioDive" and runs the engine
// scripts "horatioSplashUp" at 0.35 s and "horatioSplashDown" at 1.4 s of
// the dive, each once.

#include <cstdint>

#include "Pirates/source/Animal.h"

namespace pirates {

class Horatio : public Animal {
public:
    enum State : std::int32_t { STATE_HIDDEN = 0, STATE_DIVING = 1 };

    static constexpr float SPLASH_UP_TIME = 0.35f;
    static constexpr float SPLASH_DOWN_TIME = 1.4f;

    explicit Horatio(AnimalDefinition* definition);
    ~Horatio() override;

    // Nothing while hidden; diving, the animal's drawing with the canvas's
    // first state flag on.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void update(float step) override;

    void hide() { setState(STATE_HIDDEN); }
    // A Horatio already diving keeps its time and splashes.
    void dive() { setState(STATE_DIVING); }

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    bool splashUpDone() const { return m_splashUpDone; }
    bool splashDownDone() const { return m_splashDownDone; }

private:
    void setState(std::int32_t state);

    std::int32_t m_state = STATE_HIDDEN;
    float m_stateTime = 0.0f;
    bool m_splashUpDone = false;
    bool m_splashDownDone = false;
};

}  // namespace pirates
