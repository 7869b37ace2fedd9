/*
 * Runs a scripted tutorial level in which each step either waits for the player to use one focus
 * station or waits for something in the parlour. update ticks the clocks, the avatar and the
 * parlour, then runs the current step's test, which may call advance. advance moves to the next
 * step, creates the two scripted customers at steps 5 and 10, holds and releases the chocolate
 * scooper's launch at steps 9 and 14, and shows the new step's display. Clicks reach only
 * focusStation's station, and the end of that station's interaction also calls advance.
 * stepDisplay places each display on screen, using the focus station's position for the current
 * step.
 */
#include "IceCreamParlour/source/TutorialLevel.h"

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/ScooperStation.h"
#include "IceCreamParlour/source/Station.h"
#include "bang/Dictionary.h"
#include "misc/Log.h"

namespace iceCreamParlour {

namespace {

// The display each step shows on entering; null for none.
const char16_t* const STEP_DISPLAYS[TutorialLevel::LAST_STEP + 1] = {
    nullptr,          u"grabConeTest", u"startScoopTest", u"waitScoopTest", u"getScoopTest", nullptr,
    u"takeOrder0",    u"discardOldOrder", u"grabCone0",   u"startScoop0",   nullptr,         u"takeOrder1",
    u"grabCone1",     u"startScoop1",  nullptr,           u"getScoop0",     u"deliverOrder0", nullptr,
    u"getScoop1",     u"deliverOrder1", nullptr,          u"takeCash0",     nullptr,          u"takeCash1",
    nullptr,
};

// Null when there is no parlour or when the flavor's station is not a ScooperStation; callers then
// skip the hold.
ScooperStation* scooperOf(const Parlour* parlour, Flavor flavor) {
    return parlour ? dynamic_cast<ScooperStation*>(parlour->flavorStation(flavor)) : nullptr;
}

}  // namespace

TutorialLevel::TutorialLevel(minigame::MinigameEngine& engine) : Level(engine) {}

TutorialLevel::~TutorialLevel() { engine().hideTutorialDisplay(); }

void TutorialLevel::read(const bang::Dictionary& dictionary) {
    static const Symbol UPGRADE(u"upgrade");
    Level::read(dictionary);
    // The tutorial never services an offer: it would stay undrawn.
    if (dictionary.lookup(UPGRADE))
        logReport(u"iceCreamParlour::TutorialLevel::read: the tutorial level has an \"upgrade\"; no offer is made");
}

// Worked out again on each call from the step. Steps 0, 3, 5, 10, 14, 17, 20, 22 and 24 have no
// focus, so clicks do nothing there and only update's tests move them on.
Station* TutorialLevel::focusStation() const {
    const Parlour* parlour = m_parlour.get();
    if (!parlour) return nullptr;
    switch (m_step) {
        case 1:
        case 8: return parlour->coneStation(Cone::KID);
        case 2:
        case 4:
        case 13:
        case 18: return parlour->flavorStation(VANILLA);
        case 6:
        case 16: return parlour->firstCustomer();
        case 7: return parlour->garbage();
        case 9:
        case 15: return parlour->flavorStation(CHOCOLATE);
        case 11: return parlour->secondCustomer();
        case 12: return parlour->coneStation(Cone::SUNDAE_BOWL);
        // The first customer may already have gone by delivery time, so the order goes to
        // whichever customer is still second in line, or else to the first.
        case 19: return parlour->counter().customerCount() > 1 ? parlour->secondCustomer() : parlour->firstCustomer();
        case 21:
        case 23: return parlour->firstCash();
        default: return nullptr;
    }
}

// Example: stepDisplay(4) while m_step is 4, with the vanilla station at screen (300, 200), gives
// target (300, 260) and the default box (220, 450). Any other step gets the default target (400,
// 300) before its own shift.
bool TutorialLevel::stepDisplay(std::int32_t step, Symbol& name, math::Vector2D& target, math::Vector2D& box) const {
    if (step < 0 || step > LAST_STEP || !STEP_DISPLAYS[step]) return false;
    name = Symbol(STEP_DISPLAYS[step]);
    target = math::Vector2D(400.0f, 300.0f);
    box = math::Vector2D(220.0f, 450.0f);
    if (step == m_step)
        if (Station* focus = focusStation()) target = worldToScreen(focus->position());
    switch (step) {
        case 1: box = math::Vector2D(580.0f, 500.0f); break;
        case 4:
        case 15:
        case 18: target += math::Vector2D(0.0f, 60.0f); break;
        case 6:
        case 11:
        case 16:
        case 19: box = math::Vector2D(200.0f, 500.0f); break;
        case 7: target += math::Vector2D(-40.0f, 0.0f); break;
        case 8:
        case 12:
        case 13: box = math::Vector2D(220.0f, 300.0f); break;
        // Cash steps replace any focus-based target with a fixed point.
        case 21:
            box = math::Vector2D(490.0f, 500.0f);
            target = math::Vector2D(510.0f, 350.0f);
            break;
        case 23:
            box = math::Vector2D(360.0f, 470.0f);
            target = math::Vector2D(510.0f, 350.0f);
            break;
        default: break;
    }
    return true;
}

void TutorialLevel::showStepDisplay(std::int32_t step) {
    Symbol name;
    math::Vector2D target;
    math::Vector2D box;
    if (stepDisplay(step, name, target, box)) engine().showTutorialDisplay(name, target, box);
}

// Nothing is made if the engine lacks the "normal" kind. The customer waits in m_pendingCustomer
// until letScriptedCustomerIn hands it to the parlour.
void TutorialLevel::makeScriptedCustomer(std::int32_t coneType, std::int32_t flavor) {
    IceCreamParlour* parlour = currentEngine();
    const CustomerDefinition* normal = parlour ? parlour->customerDefinition(CUSTOMER_NORMAL) : nullptr;
    if (!normal) {
        logReport(u"iceCreamParlour::TutorialLevel: no customer kind \"normal\" for the scripted customers");
        return;
    }
    auto order = std::make_unique<Cone>(static_cast<Cone::Type>(coneType));
    order->addScoop(static_cast<Flavor>(flavor));
    m_pendingCustomer = std::make_unique<Customer>(*normal, std::move(order));
}

// Stops at LAST_STEP, so extra calls at the end do nothing.
void TutorialLevel::advance() {
    if (m_step >= LAST_STEP) return;
    ++m_step;
    switch (m_step) {
        case 5: makeScriptedCustomer(Cone::KID, CHOCOLATE); break;
        case 10: makeScriptedCustomer(Cone::SUNDAE_BOWL, VANILLA); break;
        // The chocolate scooper holds its launch from step 9 until step 14 releases it.
        case 9:
            if (ScooperStation* chocolate = scooperOf(m_parlour.get(), CHOCOLATE)) chocolate->setHoldLaunch(true);
            showStepDisplay(m_step);
            break;
        case 14:
            if (ScooperStation* chocolate = scooperOf(m_parlour.get(), CHOCOLATE)) chocolate->setHoldLaunch(false);
            break;
        // These steps have no display, so none is shown.
        case 17:
        case 20:
        case 22:
        case 24: break;
        default: showStepDisplay(m_step); break;
    }
}

// Only an interaction at the current focus moves the tutorial on; an interaction at any other
// station is ignored.
void TutorialLevel::stationInteractionEnded(Station* station) {
    if (station && station == focusStation()) advance();
}

// A click that misses the focus does nothing and leaves the display up.
void TutorialLevel::clicked() {
    Station* hovered = hoveredStation();
    if (!hovered || hovered != focusStation()) return;
    hovered->clicked(*m_avatar);
    engine().hideTutorialDisplay();
}

// False when the flavor's station is missing, is not a ModifierStation, or is empty.
bool TutorialLevel::isDoneAt(std::int32_t flavor) const {
    const auto* station = m_parlour ? dynamic_cast<const ModifierStation*>(m_parlour->flavorStation(static_cast<Flavor>(flavor))) : nullptr;
    return station && station->hasItem() && station->isDone();
}

void TutorialLevel::letScriptedCustomerIn(Customer* waiting) {
    // The first call after the clock passes two seconds hands the customer over. If there is no
    // parlour, the customer is simply dropped. Later calls find nothing pending and advance once
    // the waiting customer is ready to order.
    if (m_stepClock > 2.0f && m_pendingCustomer) {
        if (m_parlour) m_parlour->addCustomer(std::move(m_pendingCustomer));
        m_pendingCustomer.reset();
    } else if (waiting && waiting->state() == Customer::WAITING_TO_ORDER) {
        advance();
    }
}

// At most one advance comes from the step test on each frame.
void TutorialLevel::update(float step) {
    m_elapsed += step;
    m_stepClock += step;
    m_avatar->update(step);
    if (m_parlour) m_parlour->update(step);
    switch (m_step) {
        // Step 0 moves to step 1 on the first frame, which shows the first display.
        case 0: advance(); break;
        case 3:
        case 17:
            if (isDoneAt(VANILLA)) advance();
            break;
        case 14:
            if (isDoneAt(CHOCOLATE)) advance();
            break;
        case 5: letScriptedCustomerIn(m_parlour ? m_parlour->firstCustomer() : nullptr); break;
        case 10: letScriptedCustomerIn(m_parlour ? m_parlour->secondCustomer() : nullptr); break;
        case 20:
        case 22:
            if (m_parlour && m_parlour->counter().cashCount() > 0) advance();
            break;
        default: break;
    }
    updateResults();
    updateLayers(step);
}

// Needs both the idle counter and the engine's goal, so an order still on the counter holds the
// level open.
bool TutorialLevel::isComplete() {
    IceCreamParlour* parlour = currentEngine();
    return isCounterIdle() && parlour && parlour->isGoalReached();
}

}  // namespace iceCreamParlour
