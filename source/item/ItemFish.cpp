/*
 * Drives a hooked fish from nibbling to landing and throwing back, and pays for it once landed.
 * setState picks a skeleton animation for each state and resets the state clock. update advances
 * that clock, ends nibbling and swimming away when the kind's animation finishes, and moves a
 * thrown-back fish in a straight line. The payment hook is one process-wide function pointer set
 * by installFishPaymentHook. Drawing briefly overrides the shared skeleton's "fish" node with the
 * kind's held pose.
 */
#include "item/ItemFish.h"

#include <algorithm>

#include "animation/Node.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/PageServices.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemAnimation.h"
#include "item/ItemPicture.h"
#include "math/Random.h"
#include "screen/ScreenManager.h"
#include "video/Canvas.h"

namespace item {

namespace {

const char16_t* const FISH_READER = u"item::ItemFishDefinition::read";
// How long a landed fish waits before it pays, and how long it flies back.
constexpr float FISH_AWARD_DELAY = 0.5f;
constexpr float FISH_THROW_BACK_TIME = 1.0f;

FishPaymentHook& fishPaymentHook() {
    static FishPaymentHook hook = nullptr;
    return hook;
}

// Whether the screen shown lets a landed fish pay: the island at home or in a task.
bool fishMayPay() {
    const Symbol shown = screen::ScreenManager::instance()->currentName();
    return shown == Symbol(u"home") || shown == Symbol(u"task");
}

}  // namespace

void installFishPaymentHook(FishPaymentHook hook) { fishPaymentHook() = hook; }

void ItemFishDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"value"), bang::TYPE_NUM, m_value, FISH_READER);
    bang::lookup(dictionary, Symbol(u"big"), bang::TYPE_SYMBOL, m_big, FISH_READER);
    bang::lookup(dictionary, Symbol(u"skeletonNose"), bang::TYPE_SYMBOL, m_skeletonNose, FISH_READER);
    bang::lookup(dictionary, Symbol(u"skeletonCentered"), bang::TYPE_SYMBOL, m_skeletonCentered, FISH_READER);
}

Item* ItemFishDefinition::createItem() { return new ItemFish(this); }

ItemFish::ItemFish(ItemFishDefinition* definition) : Item(definition) {
    // Odd random values face the fish left and even ones face it right.
    setOrientation(math::random() % 2 == 1 ? LEFT : RIGHT);
}

const ItemFishDefinition& ItemFish::fishDefinition() const {
    return *static_cast<const ItemFishDefinition*>(definition());
}

void ItemFish::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    static const Symbol animations[] = {Symbol(u"fishNibble"), Symbol(u"fishSwimAway"), Symbol(u"fishBite"),
                                        Symbol(u"fishFloat"),  Symbol(u"fishFloat"),    Symbol(u"fishThrowBack")};
    // The table is indexed by state, so it must follow the enum's order; CAUGHT and LANDED share
    // "fishFloat". NO_STATE and any value outside the range keep the current skeleton.
    if (state >= NIBBLING && state <= THROWN_BACK) setSkeleton(animations[state]);
    // The flight back starts from wherever the fish is when this state is entered.
    if (state == THROWN_BACK) m_throwBackStart = position();
}

void ItemFish::update(float dt) {
    m_stateTime += dt;
    switch (m_state) {
    case NIBBLING:
        if (kindAnimationEnded(*this)) setState(BITING);
        break;
    case SWIMMING_AWAY:
        if (kindAnimationEnded(*this)) markForRemoval();
        break;
    case LANDED:
        updateAward(dt);
        break;
    case THROWN_BACK: {
        // f is the elapsed time capped at FISH_THROW_BACK_TIME, and it is used directly as the
        // fraction of the way. With the one-second time, 0.25 s puts the fish a quarter of the way
        // from start to end.
        const float f = std::min(m_stateTime, FISH_THROW_BACK_TIME);
        math::Vector3D way = m_throwBackEnd - m_throwBackStart;
        way *= f;
        setPosition(m_throwBackStart + way);
        if (m_stateTime >= FISH_THROW_BACK_TIME) markForRemoval();
        break;
    }
    default:
        break;
    }
    Item::update(dt);
}

void ItemFish::updateAward(float dt) {
    // The delay only counts while home or task is shown, so a fish landed on another screen waits.
    if (!fishMayPay()) return;
    m_awardTime += dt;
    if (m_awardTime < FISH_AWARD_DELAY) return;
    // Payment happens once, because entering THROWN_BACK below stops update from calling this
    // again.
    const std::int32_t value = fishDefinition().value();
    bang::Dictionary arguments;
    // The whole value travels as a float; for example, the default value 1 becomes 1.0.
    arguments.insert(Symbol(u"numSandDollars"), bang::Token(static_cast<float>(value)));
    if (island::Island* island = island::Islands::instance().currentIsland())
        island->runScriptAt(Symbol(u"islandSandDollarsEarned"), position(), true, arguments);
    // The hook only receives positive values. A zero or negative value still runs the island
    // script and opens the display.
    if (fishPaymentHook() && value > 0) fishPaymentHook()(static_cast<std::uint32_t>(value));
    framework::pageServices().openPage(Symbol(u"sandDollarDisplayAutoHide"));
    setState(THROWN_BACK);
}

void ItemFish::draw2D(video::Canvas& canvas) {
    animation::Skeleton* body = skeleton();
    if (!body) {
        Item::draw2D(canvas);
        return;
    }
    body->pose(animationTime());
    const ItemFishDefinition& kind = fishDefinition();
    // The fish is held by its middle while caught or landed, and by its nose in every other state.
    const Symbol heldBy = m_state == CAUGHT || m_state == LANDED ? kind.skeletonCentered() : kind.skeletonNose();
    animation::Node* holder = body->node(Symbol(u"fish"));
    // Without a "fish" node or a skeleton of that name, the item is drawn unchanged.
    animation::Skeleton* look = holder ? ItemPicture::skeletonNamed(heldBy) : nullptr;
    if (look) {
        look->pose(animationTime());
        holder->setOverride(look);
    }
    Item::draw2D(canvas);
    // Skeletons are shared: the node holds the fish only while this one draws.
    if (look) holder->setOverride(nullptr);
}

}  // namespace item
