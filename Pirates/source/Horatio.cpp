/*
 * Runs the dive as a two-state machine. setState() swaps the skeleton and restarts the state
 * clock. update() fires each splash script once, when its time has passed. render3D() skips a
 * hidden Horatio entirely.
 */
#include "Pirates/source/Horatio.h"

#include "Pirates/source/Pirates.h"
#include "video/Canvas.h"

namespace pirates {

Horatio::Horatio(AnimalDefinition* definition) : Animal(definition) {}

Horatio::~Horatio() = default;

void Horatio::setState(std::int32_t state) {
    static const Symbol horatioDive(u"horatioDive");
    // A repeated state is ignored, so calling dive() again mid-dive restarts neither the clock nor
    // the splashes.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state == STATE_HIDDEN) {
        setSkeleton(Symbol::empty());
    } else if (state == STATE_DIVING) {
        setSkeleton(horatioDive);
        // Both splash flags are cleared so each new dive splashes again.
        m_splashUpDone = false;
        m_splashDownDone = false;
    }
}

void Horatio::update(float step) {
    static const Symbol horatioSplashUp(u"horatioSplashUp");
    static const Symbol horatioSplashDown(u"horatioSplashDown");
    Animal::update(step);
    m_stateTime += step;
    if (m_state != STATE_DIVING) return;
    // The two checks are independent: a single step of 1.5 s into a dive fires both splashes in
    // the same update.
    if (!m_splashUpDone && m_stateTime >= SPLASH_UP_TIME) {
        m_splashUpDone = true;
        callEngineScriptAt(horatioSplashUp, worldPosition());
    }
    if (!m_splashDownDone && m_stateTime >= SPLASH_DOWN_TIME) {
        m_splashDownDone = true;
        callEngineScriptAt(horatioSplashDown, worldPosition());
    }
}

void Horatio::render3D(video::Canvas& canvas, Symbol pass) {
    if (m_state == STATE_HIDDEN) return;
    // The flag is pushed only around the animal's drawing and popped right after it.
    canvas.pushFirstStateFlag(true);
    Animal::render3D(canvas, pass);
    canvas.popFirstStateFlag();
}

}  // namespace pirates
