/*
 * Runs the item through a looping four-state cycle (extending, extended, retracting, retracted),
 * where each state shows its own skeleton from the definition. The constructor enters EXTENDED.
 * After that, update moves to the next state once the animation time passes the state's duration.
 * The two moving states last as long as their skeleton; the two resting states last a random 4 to
 * 10 seconds. A click on a resting anemone jumps straight to the movement that follows it.
 */
#include "item/ItemAnemone.h"

#include "animation/Skeleton.h"
#include "bang/Lookup.h"
#include "math/Random.h"

namespace item {

// The four keys are read in the same order as the State enum, so m_skeletons[state] is that
// state's skeleton.
void ItemAnemoneDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const ANEMONE_KEYS[4] = {u"skeletonExtending", u"skeletonExtended", u"skeletonRetracting",
                                                    u"skeletonRetracted"};
    ItemDefinition::read(dictionary);
    for (int i = 0; i < 4; ++i)
        bang::lookup(dictionary, Symbol(ANEMONE_KEYS[i]), bang::TYPE_SYMBOL, m_skeletons[i],
                     u"item::ItemAnemoneDefinition::read");
}

Symbol ItemAnemoneDefinition::stateSkeleton(std::int32_t state) const {
    // NO_STATE (4) and negative values both get an empty Symbol.
    return state >= 0 && state < 4 ? m_skeletons[state] : Symbol();
}

Item* ItemAnemoneDefinition::createItem() { return new ItemAnemone(this); }

ItemAnemone::ItemAnemone(ItemAnemoneDefinition* definition) : Item(definition), m_anemoneDefinition(definition) {
    // m_state starts at NO_STATE, so this call passes the unchanged check and sets both the
    // skeleton and a random rest duration.
    setState(EXTENDED);
}

void ItemAnemone::setState(std::int32_t state) {
    // Setting the same state again would reset the skeleton and roll a new duration.
    if (state == m_state) return;
    m_state = state;
    setSkeleton(m_anemoneDefinition->stateSkeleton(state));
    if (state == EXTENDING || state == RETRACTING) {
        const animation::Skeleton* played = skeleton();
        // Without a skeleton the duration is 0, so the next update moves on as soon as the
        // animation time is above zero.
        m_duration = played ? played->duration() : 0.0f;
    } else {
        m_duration = math::randomFloat(4.0f, 10.0f);
    }
}

void ItemAnemone::update(float dt) {
    Item::update(dt);
    // The modulo closes the loop: RETRACTED (3) becomes (3 + 1) % 4 = 0, which is EXTENDING.
    if (animationTime() > m_duration) setState((m_state + 1) % 4);
}

bool ItemAnemone::onClick(const math::Vector2D& screenPoint) {
    // A click during a movement changes nothing, so the movement always plays to its end.
    if (m_state == EXTENDED)
        setState(RETRACTING);
    else if (m_state == RETRACTED)
        setState(EXTENDING);
    return Item::onClick(screenPoint);
}

}  // namespace item
