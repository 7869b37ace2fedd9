/*
 * Runs two pickups that drive themselves. Pollen eases from its start to its target, hands its
 * carried plant to the island when it lands or is saved, then fades and removes itself, with its
 * own elapsed time as the clock for all three phases. Sand dollars count time only while the
 * discovery screen is not current, then pay once, announce the payment and remove themselves.
 */
#include "item/ItemPickups.h"

#include <algorithm>

#include "bang/Lookup.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "math/Interpolation.h"
#include "particleSystem/ParticleSystem.h"
#include "screen/ScreenManager.h"
#include "video/Canvas.h"

namespace item {

namespace {

// The flight lasts 4 seconds and the fade 3 more, so removal comes once elapsed passes 7.
constexpr float POLLEN_FLIGHT_SECONDS = 4.0f;
constexpr float POLLEN_FADE_SECONDS = 3.0f;
constexpr float SAND_DOLLARS_PAY_DELAY = 0.5f;

}  // namespace

// ---- pollen ------------------------------------------------------------------------------------------------

ItemPollen::ItemPollen(ItemDefinition* definition, Item* plant) : Item(definition), m_plant(plant) {}

ItemPollen::~ItemPollen() = default;

void ItemPollen::setFlight(const math::Vector3D& start, const math::Vector3D& target) {
    m_start = start;
    m_target = target;
}

void ItemPollen::update(float dt) {
    Item::update(dt);
    m_elapsed += dt;
    // Landing happens once: m_landed latches, and dropPlant gives up the plant, so any later drop
    // does nothing.
    if (m_elapsed > POLLEN_FLIGHT_SECONDS && !m_landed) {
        m_landed = true;
        dropPlant(island::Islands::instance().currentIsland());
    }
    if (m_landed) {
        if (m_elapsed > POLLEN_FLIGHT_SECONDS + POLLEN_FADE_SECONDS) markForRemoval();
        return;
    }
    // t runs from 0 to 1 over the flight. At 2 seconds t is 0.5, so each coordinate sits at the
    // midpoint of its ease curve.
    const float t = std::min(m_elapsed / POLLEN_FLIGHT_SECONDS, 1.0f);
    setPosition(math::Vector3D(math::interpolateEaseInOut(m_start.x, m_target.x, t),
                               math::interpolateEaseInOut(m_start.y, m_target.y, t),
                               math::interpolateEaseInOut(m_start.z, m_target.z, t)));
}

// The plant passes to the island through release(), which leaves m_plant null. Whichever of
// landing or saving comes first drops it, and the other stops at the first guard.
void ItemPollen::dropPlant(island::Island* island) {
    if (!m_plant || !island) return;
    if (isSpecial()) m_plant->setSpecial(true);
    m_plant->setPosition(m_target + math::Vector3D(0.0f, 0.0f, -1.0f));
    island->insertObject(m_plant.release());
}

void ItemPollen::onSave(island::Island& island) {
    // The child plant would be lost with the pollen's saved form; the pollen flies on.
    dropPlant(&island);
}

void ItemPollen::draw2D(video::Canvas& canvas) {
    ParticleSystem* particles = particleSystem();
    if (!particles) return;
    Color color = m_color;
    // Alpha falls linearly after landing. At elapsed 5.5, (5.5 - 4) / 3 = 0.5 halves it, and the
    // clamp holds it at zero past 7 seconds.
    if (m_landed)
        color.m_a *= 1.0f - std::clamp((m_elapsed - POLLEN_FLIGHT_SECONDS) / POLLEN_FADE_SECONDS, 0.0f, 1.0f);
    pushFrame(canvas, position(), true);
    canvas.multiplyColor(color);
    particles->render(canvas);
    popFrame(canvas);
}

// Pollen never reports a hit, whatever the point.
bool ItemPollen::hitTest(const math::Vector2D& screenPoint) {
    (void)screenPoint;
    return false;
}

// ---- sand dollars --------------------------------------------------------------------------------------------

void ItemSandDollarsDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"numSandDollars"), bang::TYPE_NUM, m_numSandDollars,
                 u"item::ItemSandDollarsDefinition::read");
}

Item* ItemSandDollarsDefinition::createItem() { return new ItemSandDollars(this); }

void ItemSandDollars::update(float dt) {
    static const Symbol discoveryScreen(u"itemDiscovered");
    // Time stands still while the itemDiscovered screen is current, so the delay counts only time
    // spent elsewhere.
    if (screen::ScreenManager::instance()->currentName() != discoveryScreen) m_elapsed += dt;
    // The removal mark gates the payout, so it happens once even if update runs again before the
    // item is gone.
    if (m_elapsed >= SAND_DOLLARS_PAY_DELAY && !isMarkedForRemoval()) {
        // Negative counts pay nothing: -3 becomes 0 before the cast to unsigned.
        const std::int32_t count = std::max(m_kind->numSandDollars(), 0);
        bang::Dictionary arguments;
        arguments.insert(Symbol(u"numSandDollars"), bang::Token(static_cast<float>(count)));
        if (island::Island* island = island::Islands::instance().currentIsland())
            island->runScriptAt(Symbol(u"islandSandDollarsEarned"), position(), true, arguments);
        island::gameServices().earnSandDollars(static_cast<std::uint32_t>(count));
        if (GUI::Page* page = GUI::findPage(Symbol(u"sandDollarDisplayAutoHide"))) page->open();
        markForRemoval();
    }
    // The base update runs after the payout check, in the same frame that marks the item for
    // removal.
    Item::update(dt);
}

}  // namespace item
