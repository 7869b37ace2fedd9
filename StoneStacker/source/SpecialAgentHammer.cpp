/*
 * The hammer follows the pointer and accepts a click only over a revealed stone. It plays its
 * activating animation, then smashes whatever stone is under it and plays the activated animation
 * before it finishes.
 */
#include "StoneStacker/source/SpecialAgentHammer.h"

#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"

namespace stoneStacker {

bool SpecialAgentHammer::canActivate() const {
    const Stone* under = stoneUnder();
    return under && under->state() == Stone::REVEALED;
}

void SpecialAgentHammer::onAttached() { setAnimation(Symbol(u"specialHammerAttached")); }

void SpecialAgentHammer::onActivating() {
    // The swing's cue runs as a process rather than at once.
    cue(u"specialHammerActivating", false);
    setAnimation(Symbol(u"specialHammerActivating"));
}

void SpecialAgentHammer::onActivated() {
    setAnimation(Symbol(u"specialHammerActivated"));
    Stone* under = stoneUnder();
    // If no stone is under the hammer now, nothing is smashed, but the activated animation still
    // plays out and the agent still finishes.
    if (!under) return;
    smash(under);
    if (Level* level = currentStackingLevel()) {
        // Smashing can uncover stones, so the tableau is revealed again and the level checked for
        // being empty.
        level->revealStones(true);
        level->finishIfEmpty();
    }
}

void SpecialAgentHammer::update(float step) {
    if (isFinished()) return;
    SpecialAgent::update(step);
    switch (state()) {
    case ATTACHED:
        if (Stone* under = stoneUnder(); under && under->state() == Stone::REVEALED) under->setShake(1.0f);
        break;
    case ACTIVATING:
        if (stateTime() > animationDuration()) setState(ACTIVATED);
        break;
    case ACTIVATED:
        // animationDuration now means the activated animation set in onActivated, and stateTime
        // restarted at that change.
        if (stateTime() > animationDuration()) finish();
        break;
    default: break;
    }
}

void SpecialAgentHammer::render(video::Canvas& canvas) {
    if (!isFinished()) renderAnimation(canvas, 1.0f, 1.0f);
}

}  // namespace stoneStacker
