/*
 * Makes items that light and go out again on each click. ItemLightable holds the lit flag and does
 * the work: toggle() swaps the skeleton, runs the "light" hook and starts or stops the particle
 * system. The campfire and the candle only supply their three looks, where the flame is, and
 * whether the hook runs before or after the lit look is set. The campfire's looks are fixed
 * symbols, while the candle reads its looks from its kind.
 */
#include "item/ItemCampfire.h"

#include "bang/Lookup.h"
#include "item/ItemPicture.h"
#include "particleSystem/ParticleSystem.h"
#include "video/Canvas.h"

namespace item {

// ---- lit and put out ------------------------------------------------------------------------------

ItemLightable::ItemLightable(ItemDefinition* definition) : Item(definition) {
    // The item starts unlit, so any particles the system already has are killed and the system is
    // stopped to match.
    if (ParticleSystem* fire = particleSystem()) {
        fire->killParticles();
        fire->markDone();
    }
}

void ItemLightable::toggle() {
    static const Symbol LIGHT_HOOK(u"light");
    ParticleSystem* fire = particleSystem();
    if (m_lit) {
        // Unlike the constructor, putting it out does not kill particles that already exist.
        if (fire) fire->markDone();
        setSkeleton(unlitLook());
        m_lit = false;
        return;
    }
    // The campfire runs the hook before the lit look is set and the candle after it, so exactly
    // one of these two calls fires on each lighting.
    if (lightsBeforeLook()) runScriptAt(LIGHT_HOOK, flamePoint(), bang::Dictionary());
    setSkeleton(litLook());
    if (!lightsBeforeLook()) runScriptAt(LIGHT_HOOK, flamePoint(), bang::Dictionary());
    if (fire) fire->restart();
    m_lit = true;
}

bool ItemLightable::onClick(const math::Vector2D& screenPoint) {
    // The toggle comes first, and the click's result is the base item's.
    toggle();
    return Item::onClick(screenPoint);
}

void ItemLightable::draw2D(video::Canvas& canvas) {
    Item::draw2D(canvas);
    // The glow is drawn over the item, in a frame turned by the item's rotation.
    if (!m_lit) return;
    pushTurnedFrame(canvas, position(), rotation());
    ItemPicture(glowLook(), nullptr, animationTime()).draw(canvas);
    popFrame(canvas);
}

// ---- the campfire ---------------------------------------------------------------------------------

Item* ItemCampfireDefinition::createItem() { return new ItemCampfire(this); }

Symbol ItemCampfire::litLook() const { return Symbol(u"campfireLit"); }
Symbol ItemCampfire::unlitLook() const { return Symbol(u"campfire"); }
Symbol ItemCampfire::glowLook() const { return Symbol(u"campfireGlow"); }

// ---- the candle -----------------------------------------------------------------------------------

void ItemCandleDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const CANDLE_READER = u"item::ItemCandleDefinition::read";
    ItemDefinition::read(dictionary);
    // The base keys are read first, then the three look symbols.
    bang::lookup(dictionary, Symbol(u"skeletonLit"), bang::TYPE_SYMBOL, m_skeletonLit, CANDLE_READER);
    bang::lookup(dictionary, Symbol(u"skeletonUnlit"), bang::TYPE_SYMBOL, m_skeletonUnlit, CANDLE_READER);
    bang::lookup(dictionary, Symbol(u"skeletonGlow"), bang::TYPE_SYMBOL, m_skeletonGlow, CANDLE_READER);
}

Item* ItemCandleDefinition::createItem() { return new ItemCandle(this); }

// Unlike the campfire, which uses its own position, the candle runs its hook at the skeleton node
// "flame".
math::Vector3D ItemCandle::flamePoint() { return nodePosition(Symbol(u"flame")); }

}  // namespace item
