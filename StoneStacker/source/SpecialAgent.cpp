/*
 * Shared machinery of every special agent: setState runs a kind's onAttached, onActivating or
 * onActivated hook once per change, and update advances the state and animation clocks. The
 * animation helpers look the current animation's skeleton up in the database by name on each call,
 * pose it at the agent's own animation time and draw it at the agent's position. Subclasses move
 * themselves on through later states from their own update, and smash takes a stone out of the
 * level for good.
 */
#include "StoneStacker/source/SpecialAgent.h"

#include "StoneStacker/source/BlankName.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "framework/InputEvent.h"
#include "video/Canvas.h"

namespace stoneStacker {

void SpecialAgent::setState(std::int32_t state) {
    // Setting the same state again neither restarts its clock nor reruns its hook; agents start in
    // MADE, so the first change to ATTACHED always runs onAttached.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state == ATTACHED)
        onAttached();
    else if (state == ACTIVATING)
        onActivating();
    else if (state == ACTIVATED)
        onActivated();
}

void SpecialAgent::setAnimation(Symbol name) {
    // Only a new name restarts the animation clock, so setting the animation already playing does
    // not rewind it.
    if (name == m_animation) return;
    m_animation = name;
    m_animationTime = 0.0f;
}

Stone* SpecialAgent::stoneUnder() const {
    Level* level = currentStackingLevel();
    // The pick uses the level's camera to find the stone drawn under this screen point.
    return level ? level->pickStone(*level->camera(), position()) : nullptr;
}

bool SpecialAgent::handleEvent(const framework::Event& event) {
    switch (event.kind()) {
    case framework::Event::MOUSE_MOTION:
        if (m_state == ATTACHED) setPosition(event.position());
        return true;
    case framework::Event::MOUSE_BUTTON_DOWN:
        // Only the left button counts, and canActivate lets each kind refuse a click that is not
        // over a valid target.
        if (m_state == ATTACHED && event.button() == framework::MOUSE_BUTTON_LEFT && canActivate())
            setState(ACTIVATING);
        return true;
    default: return false;
    }
}

void SpecialAgent::update(float step) {
    m_stateTime += step;
    m_animationTime += step;
}

animation::Skeleton* SpecialAgent::posedAnimation() const {
    KorveldDatabase* database = db();
    if (!database || isBlank(m_animation)) return nullptr;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(m_animation);
    // The skeleton is posed on each call at this agent's animation time; renderAnimation draws it
    // straight after posing.
    if (skeleton) skeleton->pose(m_animationTime);
    return skeleton;
}

float SpecialAgent::animationDuration() const {
    KorveldDatabase* database = db();
    if (!database || isBlank(m_animation)) return 0.0f;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(m_animation);
    return skeleton ? skeleton->duration() : 0.0f;
}

void SpecialAgent::renderAnimation(video::Canvas& canvas, float scaleX, float scaleY) const {
    animation::Skeleton* skeleton = posedAnimation();
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateXY(position().x, position().y);
    // A negative scaleX mirrors the animation left to right, which the flyers use when heading
    // left.
    canvas.scale(scaleX, scaleY, 1.0f);
    skeleton->render(canvas);
    canvas.popMatrix();
}

void SpecialAgent::cue(const char16_t* procedure, bool runNow) const {
    if (StoneStacker* engine = currentEngine()) engine->callScriptAtScreenPosition(Symbol(procedure), position(), runNow);
}

void SpecialAgent::smash(Stone* stone) {
    Level* level = currentStackingLevel();
    math::Vector3D middle = stone->position();
    middle.y += stone->size().y / 2.0f;
    // The cue point is the stone's middle, half its height above its position, taken before the
    // stone is deleted.
    if (StoneStacker* engine = currentEngine()) engine->callScriptAtWorldPosition(Symbol(u"stoneSmashed"), middle, true);
    // The hidden special goes to the dock before the stone disappears; after this call the pointer
    // has been deleted and must not be used.
    stone->collectSpecial();
    if (level) level->removeStone(stone);
    delete stone;
}

}  // namespace stoneStacker
