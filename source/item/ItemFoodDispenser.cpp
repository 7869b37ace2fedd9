/*
 * Runs the dispenser's cycle. While closed, update counts the spawn timer down, and makeFood asks
 * the producer base for a food from the definition's list; if it gets one, the dispenser opens.
 * The opening and closing skeletons move the state on once they have played. takeFood hands the
 * held product out and starts closing. The producer base holds the food on offer, and
 * updateProduct in each update keeps it at its node.
 */
#include "item/ItemFoodDispenser.h"

#include "animation/Skeleton.h"
#include "math/Range.h"

namespace item {

void ItemFoodDispenserDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    m_foods.read(dictionary, Symbol(u"foods"), u"item::ItemFoodDispenserDefinition::read");
}

Item* ItemFoodDispenserDefinition::createItem() { return new ItemFoodDispenser(this); }

ItemFoodDispenser::ItemFoodDispenser(ItemFoodDispenserDefinition* definition)
    : ItemProducer(definition, Symbol(u"food")), m_dispenserDefinition(definition) {
    // m_state starts at NO_STATE, so this call is never a no-op and always sets the closed
    // skeleton.
    setState(CLOSED);
}

void ItemFoodDispenser::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    static const Symbol skeletons[] = {Symbol(u"dispenser"), Symbol(u"dispenserOpening"), Symbol(u"dispenserOpen"),
                                       Symbol(u"dispenserClosing")};
    // Indexing the array by state relies on CLOSED to CLOSING being 0 to 3. Any other value still
    // changes the state and time but keeps the old skeleton.
    if (state >= CLOSED && state <= CLOSING) setSkeleton(skeletons[state]);
}

bool ItemFoodDispenser::skeletonPlayed() const {
    const animation::Skeleton* playing = skeleton();
    // With no skeleton the duration counts as 0, so the state is played on the first update that
    // adds time to it.
    return (playing ? playing->duration() : 0.0f) < m_timeInState;
}

void ItemFoodDispenser::update(float dt) {
    Item::update(dt);
    updateProduct(dt);
    m_timeInState += dt;
    switch (m_state) {
    case CLOSED:
        m_spawnTimer -= dt;
        if (m_spawnTimer <= 0.0f) {
            // The timer is reset before makeFood, so a failed make leaves the dispenser closed
            // until the new 4 to 20 seconds run out.
            m_spawnTimer = math::FloatRange(4.0f, 20.0f).random();
            makeFood();
        }
        break;
    case OPENING:
        if (skeletonPlayed()) setState(OPEN);
        break;
    case CLOSING:
        if (skeletonPlayed()) setState(CLOSED);
        break;
    default:
        break;
    }
}

void ItemFoodDispenser::makeFood() {
    Item* made = makeFrom(m_dispenserDefinition->foods());
    if (!made) return;
    // The food goes to the node of the opening skeleton.
    setState(OPENING);
    offer(made, Symbol(u"spawnFood"));
}

Item* ItemFoodDispenser::takeFood() {
    // With nothing on offer the state stays as it is.
    if (!product()) return nullptr;
    setState(CLOSING);
    return releaseProduct();
}

}  // namespace item
