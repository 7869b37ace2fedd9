/*
 * Runs a pot that turns three thrown-in flowers into a vapour item. addIngredient takes ownership
 * of a flower and starts its arc flight. update moves each flying flower, counts the landed ones
 * and drives the state machine IDLE, SIMMERING, COOKING, BURSTING and back to IDLE. setState is
 * the one place that swaps skeletons and resets the time in state: entering COOKING destroys the
 * flowers, and entering BURSTING calls burst to make the vapour. COOKING and BURSTING end when
 * hasPlayedOut finds the current skeleton finished, and the draw methods show the pot plus any
 * flower still in the air.
 */
#include "item/ItemCauldron.h"

#include <algorithm>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "error/ErrorReport.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "video/Canvas.h"

namespace item {

namespace {

constexpr unsigned CAULDRON_CAPACITY = 3;

island::Island* cauldronIsland() { return island::Islands::instance().currentIsland(); }

// Whether the item's current skeleton has played out (a missing one has).
bool hasPlayedOut(const Item& item) {
    const animation::Skeleton* picture = item.skeleton();
    // The time must be strictly later than the duration, so a skeleton lasting 2 s still counts as
    // playing at exactly 2 s. A null skeleton returns true, which ends COOKING or BURSTING on the
    // next update.
    return !picture || picture->duration() < item.animationTime();
}

}  // namespace

ItemCauldron::Ingredient::Ingredient(Item* added, const math::Vector3D& from, const math::Vector3D& to)
    : item(added), flight(from, to, 0.7f, 70.0f) {}

ItemCauldron::ItemCauldron(ItemDefinition* definition) : Item(definition) {
    // m_state starts at NO_STATE, so this call is not swallowed by setState's same-state check and
    // the pot gets its idle skeleton.
    setState(IDLE);
    m_bubbles.reset(createParticleSystem(Database::defaultDatabase(), Symbol(u"cauldronBubbles")));
}

ItemCauldron::~ItemCauldron() = default;

bool ItemCauldron::acceptsIngredient(const Item& item) const {
    // The size counts flowers still flying as well as landed ones, so a fourth throw is refused
    // even while the third is airborne. COOKING and BURSTING refuse everything.
    return item.definitionName() == Symbol(u"forgetMeNot") && (m_state == IDLE || m_state == SIMMERING) &&
           m_ingredients.size() < CAULDRON_CAPACITY;
}

void ItemCauldron::addIngredient(Item* item) {
    // Null is ignored. Otherwise the Ingredient's unique_ptr owns the item until COOKING clears
    // the list or the cauldron is destroyed.
    if (!item) return;
    m_ingredients.push_back(
        std::make_unique<Ingredient>(item, item->position(), position() + math::Vector3D(0.0f, 50.0f, 10.0f)));
}

unsigned ItemCauldron::landedCount() const {
    return static_cast<unsigned>(
        std::count_if(m_ingredients.begin(), m_ingredients.end(),
                      [](const std::unique_ptr<Ingredient>& ingredient) { return ingredient->flight.landed; }));
}

void ItemCauldron::setState(std::int32_t state) {
    // Repeating the current state does nothing: the time in state keeps running and the skeleton
    // is not set again.
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    switch (state) {
        case IDLE:
            setSkeleton(Symbol(u"cauldron"));
            break;
        case SIMMERING:
            setSkeleton(Symbol(u"cauldronCook"));
            break;
        case COOKING:
            // Destroys every flower item, so landedCount drops to zero and the list has room again
            // once the pot is back to IDLE.
            m_ingredients.clear();
            setSkeleton(Symbol(u"cauldronCookFull"));
            break;
        case BURSTING:
            burst();
            break;
        default:
            break;
    }
}

// A missing vapour definition only brings a warning. A vapour made while there is no current
// island is deleted, since nothing would hold it. The explode skeleton and the optional "explode"
// script follow in every case.
void ItemCauldron::burst() {
    ItemDefinition* kind = ItemDatabase::instance().definition(Symbol(u"forgetMeNotVapor"));
    Item* vapor = kind ? kind->createItem() : nullptr;
    island::Island* island = cauldronIsland();
    if (!vapor) {
        error::warning(u"source/item/ItemCauldron.cpp", __LINE__, "item::ItemCauldron::setState",
                       u"There is no item definition 'forgetMeNotVapor'; the cauldron bursts without a cloud.", false);
    } else if (!island) {
        delete vapor;
    } else {
        if (isSpecial()) vapor->setSpecial(true);
        vapor->setPosition(position() + math::Vector3D(0.0f, 0.0f, 10.0f));
        island->insertObject(vapor);
    }
    setSkeleton(Symbol(u"cauldronCookExplode"));
    static const Symbol explode(u"explode");
    if (hasScript(explode)) runScript(explode, bang::Dictionary());
}

void ItemCauldron::update(float dt) {
    Item::update(dt);
    // Each flying flower advances one step and is moved to its arc point, including on the step it
    // lands. Landed ones are skipped and stay where they are.
    for (const auto& ingredient : m_ingredients) {
        ArcFlight& flight = ingredient->flight;
        if (flight.landed) continue;
        const bool landed = flight.advance(dt);
        ingredient->item->setPosition(flight.point());
        // advance reports the landing on one step, after which the flight is skipped as landed. So
        // the island's "cauldronIngredientAdded" script runs once per flower, at the flight's end
        // point.
        if (landed)
            if (island::Island* island = cauldronIsland())
                island->runScriptAt(Symbol(u"cauldronIngredientAdded"), flight.to, true);
    }
    m_timeInState += dt;
    const unsigned landed = landedCount();
    switch (m_state) {
        case IDLE:
            // This is checked after the flights, so flowers that landed this frame count. Three
            // landing while idle skip SIMMERING and go straight to COOKING.
            if (landed >= CAULDRON_CAPACITY)
                setState(COOKING);
            else if (landed > 0)
                setState(SIMMERING);
            break;
        case SIMMERING:
            if (landed >= CAULDRON_CAPACITY) setState(COOKING);
            break;
        case COOKING:
            if (hasPlayedOut(*this)) setState(BURSTING);
            break;
        case BURSTING:
            if (hasPlayedOut(*this)) setState(IDLE);
            break;
        default:
            break;
    }
    if (m_bubbles) m_bubbles->update(dt);
}

void ItemCauldron::render3D(video::Canvas& canvas, Symbol pass) {
    Item::render3D(canvas, pass);
    // The shadow pass comes to renderShadow through the item.
    if (pass.text() && pass.text()[0]) return;
    for (const auto& ingredient : m_ingredients)
        if (!ingredient->flight.landed) ingredient->item->render3D(canvas, pass);
}

void ItemCauldron::renderShadow(video::Canvas& canvas) {
    for (const auto& ingredient : m_ingredients)
        if (!ingredient->flight.landed) ingredient->item->renderShadow(canvas);
    Item::renderShadow(canvas);
}

void ItemCauldron::draw2D(video::Canvas& canvas) {
    static const Symbol bubblesNode(u"bubbles");
    animation::Skeleton* picture = skeleton();
    if (!picture) return;
    // The bubbles override is set only in SIMMERING or COOKING, and only when the skeleton has a
    // node named "bubbles".
    if ((m_state == SIMMERING || m_state == COOKING) && m_bubbles)
        if (animation::Node* node = picture->node(bubblesNode)) node->setOverride(m_bubbles.get());
    pushFrame(canvas, position(), true);
    picture->pose(animationTime());
    picture->render(canvas);
    popFrame(canvas);
}

}  // namespace item
