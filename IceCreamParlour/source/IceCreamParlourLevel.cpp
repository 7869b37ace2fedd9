/*
 * Runs one serving level of the parlour. read builds the venue, loads the inventory, may open an
 * upgrade offer and sets up the taps. update then drives the clocks, the avatar, the venue and
 * customer arrivals. TapSequence is a small state machine (TAPPING, WAITING or IDLE) that counts
 * pending taps, which the level spends on extra customers. A new customer stays unseen, then peeks
 * in, then joins the counter when there is room. Mouse events hover and click stations for the
 * avatar, and the result and bonus methods read the counter's statistics.
 */
#include "IceCreamParlour/source/IceCreamParlourLevel.h"

#include <algorithm>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/CustomerKind.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Station.h"
#include "IceCreamParlour/source/Upgrade.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "framework/InputEvent.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "misc/Log.h"

namespace iceCreamParlour {

namespace {

// Prefix for the reports read logs when the tap data is missing or malformed.
const char16_t* const TAP_READER = u"iceCreamParlour::TapSequence::read";
// Seconds a new customer stays unseen, then at least three more peeking in.
constexpr float UNSEEN_TIME = 2.0f;
constexpr float PEEKING_TIME = 3.0f;
// Draws of a kind before the first that can come is taken as it is.
constexpr unsigned KIND_DRAW_LIMIT = 1000;

}  // namespace

// ---- the taps ------------------------------------------------------------------------------------------------

void TapSequence::read(const bang::Dictionary* tap) {
    static const Symbol INTER_TAP_DELAY(u"interTapDelay");
    static const Symbol SEQUENCE(u"sequence");
    // All state is reset first, so a failed read leaves the sequence IDLE, with no taps and no
    // bursts.
    m_state = IDLE;
    m_remaining = 0;
    m_pending = 0;
    m_timer = 0.0f;
    m_interTapDelay = 0.0f;
    m_bursts.clear();
    if (!tap) {
        logReportf(u"%s: the level has no \"tap\"; no taps", TAP_READER);
        return;
    }
    const bang::Token* delay = tap->lookup(INTER_TAP_DELAY);
    const bang::Token* sequence = tap->lookup(SEQUENCE);
    if (!delay || delay->type() != bang::TYPE_NUM) {
        logReportf(u"%s: \"tap\" has no number \"interTapDelay\"; no taps", TAP_READER);
        return;
    }
    if (!sequence || sequence->type() != bang::TYPE_ARRAY || sequence->array().size() == 0) {
        logReportf(u"%s: \"tap\" has no bursts in \"sequence\"; no taps", TAP_READER);
        return;
    }
    m_interTapDelay = delay->number();
    const bang::Array& bursts = sequence->array();
    // Walking from the end stores the bursts reversed, so back() is the first one listed:
    // [[3,5],[2,8]] becomes (2,8),(3,5).
    for (unsigned i = bursts.size(); i-- > 0;) {
        const bang::Token& burst = bursts.get(i);
        const bang::Array pair = burst.type() == bang::TYPE_ARRAY ? burst.array() : bang::Array();
        if (pair.size() < 2 || pair.get(0).type() != bang::TYPE_NUM || pair.get(1).type() != bang::TYPE_NUM) {
            logReportf(u"%s: burst %u of \"sequence\" is no pair of numbers; left aside", TAP_READER, i);
            continue;
        }
        m_bursts.put({pair.get(0).asUnsigned(), pair.get(1).number()});
    }
    // If every burst was malformed, the sequence stays IDLE.
    if (m_bursts.isEmpty()) return;
    enterTapping();
}

void TapSequence::enterTapping() {
    m_state = TAPPING;
    // The first tap comes one inter-tap delay after tapping begins.
    m_remaining = m_bursts.back().first;
    m_pending = 0;
    m_timer = m_interTapDelay;
}

void TapSequence::enterWaiting() {
    m_state = WAITING;
    m_timer = m_bursts.back().second;
}

void TapSequence::update(float step) {
    if (m_state == TAPPING) {
        // Tapping ends only once the level has consumed every pending tap, not when the last tap
        // is given.
        if (m_remaining == 0 && m_pending == 0) {
            enterWaiting();
            return;
        }
        // At most one tap comes per update, however large the step, and the timer restarts at the
        // full delay without carrying the overshoot.
        if (m_remaining > 0) {
            m_timer -= step;
            if (m_timer <= 0.0f) {
                --m_remaining;
                ++m_pending;
                m_timer = m_interTapDelay;
            }
        }
    } else if (m_state == WAITING) {
        m_timer -= step;
        if (m_timer <= 0.0f) {
            // The last burst is never removed. Once (3,5) is done and only (2,8) is left, bursts
            // of two taps with pauses of 8 repeat for the rest of the level.
            if (m_bursts.size() > 1) m_bursts.removeAt(m_bursts.size() - 1);
            enterTapping();
        }
    }
}

// ---- the level -----------------------------------------------------------------------------------------------

Level::Level(minigame::MinigameEngine& engine) : MinigameLevel(engine), m_avatar(std::make_unique<Avatar>()) {}

Level::~Level() {
    m_avatar.reset();
    if (m_parlour) m_parlour->end();
    m_parlour.reset();
    m_pendingCustomer.reset();
    m_upgrade.reset();
}

void Level::read(const bang::Dictionary& dictionary) {
    static const Symbol TAP(u"tap");
    static const Symbol UPGRADE(u"upgrade");
    MinigameLevel::read(dictionary);
    m_description.read(dictionary);
    // Read again: nothing may keep a station of the venue it had.
    if (m_parlour) {
        // On a repeated read, the old venue ends and everything that may point into it is dropped
        // before it is replaced.
        m_avatar = std::make_unique<Avatar>();
        m_hoveredStation = nullptr;
        m_pendingCustomer.reset();
        m_parlour->end();
    }
    m_parlour = createParlour(m_description.venue());
    if (!m_parlour)
        logReport(String(u"iceCreamParlour::Level::read: no venue '") + m_description.venue().toNonNullString() +
                  String(u"'; the level runs without one"));
    // venueName prefers the new parlour's name, so the parlour must be created first. The
    // inventory comes from the profile when a copy is saved, and from this dictionary otherwise.
    m_inventory = loadInventory(venueName(), engine().levelIndex(), dictionary);
    m_upgrade.reset();
    const bang::Token* offer = dictionary.lookup(UPGRADE);
    // A saved inventory for this exact index means the level was played before, so no offer is
    // made; tutorials never get one. The Upgrade keeps a raw pointer to the inventory it grows.
    if (offer && offer->type() == bang::TYPE_DICT && !isTutorial() &&
        !hasSavedInventory(venueName(), engine().levelIndex()))
        m_upgrade = std::make_unique<Upgrade>(offer->dictionary(), m_inventory.get());
    const bang::Token* tap = dictionary.lookup(TAP);
    m_taps.read(tap && tap->type() == bang::TYPE_DICT ? &tap->dictionary() : nullptr);
    // The venue begins last, with the inventory as loaded; its stations are rebuilt once an
    // upgrade is chosen.
    if (m_parlour) m_parlour->begin(m_description, *m_inventory);
}

Symbol Level::venueName() const { return m_parlour ? m_parlour->name() : m_description.venue(); }

bool Level::canCome(std::int32_t kind) const {
    IceCreamParlour* parlour = currentEngine();
    if (!parlour || !m_description.allowsCustomerKind(kind) || !parlour->customerDefinition(kind)) return false;
    // At most one monkey may be present at a time. Without a venue the count cannot be checked, so
    // a monkey may come.
    return kind != CUSTOMER_MONKEY || !m_parlour || m_parlour->countKind(CUSTOMER_MONKEY) == 0;
}

std::unique_ptr<Customer> Level::makeCustomer() {
    std::int32_t fallback = -1;
    // The lowest kind that may come becomes the fallback; if there is none, no customer is made.
    for (std::int32_t kind = 0; kind < CUSTOMER_KIND_COUNT && fallback < 0; ++kind)
        if (canCome(kind)) fallback = kind;
    if (fallback < 0) return nullptr;
    std::int32_t kind = fallback;
    // If only kinds 2 and 5 may come, the first draw of 2 or 5 is taken. After 1000 misses, the
    // fallback 2 is used.
    for (unsigned draw = 0; draw < KIND_DRAW_LIMIT; ++draw) {
        const std::int32_t drawn = math::randomInt(0, CUSTOMER_KIND_COUNT - 1);
        if (canCome(drawn)) {
            kind = drawn;
            break;
        }
    }
    return std::make_unique<Customer>(*currentEngine()->customerDefinition(kind), m_description, *m_inventory);
}

void Level::update(float step) {
    // While an upgrade is open nothing else advances, not even the serving clock.
    if (m_upgrade) {
        m_upgrade->update(step);
        if (!m_upgrade->isDone()) return;
        m_upgrade.reset();
        if (m_parlour) m_parlour->buildStations(*m_inventory);
    }
    m_elapsed += step;
    // The age rises on every update and is reset to -UNSEEN_TIME only when a new customer is made.
    m_pendingAge += step;
    m_avatar->update(step);
    m_taps.update(step);
    if (m_parlour) m_parlour->update(step);
    // The pending customer runs only after its two unseen seconds.
    if (m_pendingCustomer && m_pendingAge > 0.0f) m_pendingCustomer->update(step);

    // Without a venue no customer comes.
    if (!isServingOver() && m_parlour) {
        const unsigned atCounter = m_parlour->counter().customerCount();
        // A pending tap is spent only when no customer is pending, and the counter refill below
        // waits the same way. makeCustomer may return null, and the next update then tries again.
        if (m_taps.pendingTaps() > 0 && !m_pendingCustomer) {
            m_taps.consumeTap();
            m_pendingCustomer = makeCustomer();
            m_pendingAge = -UNSEEN_TIME;
        } else if (atCounter < 2 && !m_pendingCustomer) {
            m_pendingCustomer = makeCustomer();
            m_pendingAge = -UNSEEN_TIME;
        }
        // The customer joins at age 3, five seconds after it was made, or at once if it is the
        // level's first. Either way the counter must have room.
        if (m_pendingCustomer && (m_firstCustomer || m_pendingAge >= PEEKING_TIME) && m_parlour->counter().hasRoom()) {
            m_parlour->addCustomer(std::move(m_pendingCustomer));
            m_firstCustomer = false;
        }
    } else if (isServingOver()) {
        // Once the time is over, a customer not yet at the counter is dropped.
        m_pendingCustomer.reset();
    }

    updateResults();
    updateLayers(step);
}

void Level::updateResults() {
    minigame::LevelResults& shown = results();
    shown.customersTotal = customersArrived();
    shown.customersHappy = customersServed();
    shown.customersLost = customersLost();
    shown.parlourRating = averageStars();
}

void Level::render(video::Canvas& canvas) {
    if (m_upgrade) return;
    // The pending customer is drawn only once its age is past zero, which is when update starts
    // running it.
    if (m_parlour) m_parlour->render(canvas, *m_avatar, m_pendingAge > 0.0f ? m_pendingCustomer.get() : nullptr);
    m_avatar->drawWaypointTicks(canvas);
}

bool Level::handleEvent(const framework::Event& event) {
    if (m_upgrade) return false;
    if (event.kind() == framework::Event::MOUSE_MOTION) {
        hover(screenToWorld(event.position()));
        return true;
    }
    if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN) {
        clicked();
        return true;
    }
    return false;
}

void Level::hover(const math::Vector2D& worldPoint) {
    // The old highlight is cleared before the new one is set, so at most one station is
    // highlighted.
    if (m_hoveredStation) m_hoveredStation->setHighlighted(false);
    m_hoveredStation = m_parlour ? m_parlour->stationAt(worldPoint) : nullptr;
    if (m_hoveredStation) m_hoveredStation->setHighlighted(true);
}

void Level::clicked() {
    if (m_hoveredStation) m_hoveredStation->clicked(*m_avatar);
}

void Level::stationRemoved(Station* station) {
    // Clears the hovered pointer so it cannot outlive the station.
    if (station == m_hoveredStation) m_hoveredStation = nullptr;
    if (m_avatar) m_avatar->forgetStation(station);
}

bool Level::isUsefulItem(const Portable& item) const { return m_parlour && m_parlour->isUsefulItem(item); }

// Without a venue the counter counts as idle, so the level can still end.
bool Level::isCounterIdle() const { return !m_parlour || m_parlour->isIdle(); }

bool Level::isComplete() {
    IceCreamParlour* parlour = currentEngine();
    return isServingOver() && isCounterIdle() && parlour && parlour->isGoalReached();
}

// Without an engine the goal counts as not reached, so the level fails.
bool Level::isFailed() {
    IceCreamParlour* parlour = currentEngine();
    return isServingOver() && isCounterIdle() && !(parlour && parlour->isGoalReached());
}

std::uint32_t Level::customersArrived() const { return m_parlour ? m_parlour->counter().customersArrived() : 0u; }
std::uint32_t Level::customersServed() const { return m_parlour ? m_parlour->counter().customersServed() : 0u; }
std::uint32_t Level::customersLost() const { return m_parlour ? m_parlour->counter().customersLost() : 0u; }
float Level::averageStars() const { return m_parlour ? m_parlour->counter().averageStars() : 0.0f; }

std::uint32_t Level::bonusSandDollars() const {
    // A score of 7 with 2.5 average stars gives 7 * 1.5 = 10.5, rounded up to 11. One star or
    // fewer gives 0.
    const float bonus = static_cast<float>(engine().score()) * std::max(0.0f, averageStars() - 1.0f);
    return static_cast<std::uint32_t>(std::max(0, math::ceilToInt(bonus)));
}

}  // namespace iceCreamParlour
