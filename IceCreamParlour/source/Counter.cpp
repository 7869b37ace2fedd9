/*
 * Moves customers through the counter and the exit queue by one fixed walking step per update.
 * Counter::update updates every entry. It then turns a paid customer's place into a Cash entry and
 * hands the customer to the ExitQueue, moves an outraged one to the outraged walkers, drops
 * collected cash, closes the gaps and walks everyone a step toward the venue's places. The
 * ExitQueue walks its line and makes the front arrival the tipper, whose coins go into the tip jar
 * one at a time; the tipper then joins the gone walkers, who step right until they pass GONE_X.
 * Each removal from the counter is reported through stationLeftCounter before the Counter gives up
 * the station.
 */
#include "IceCreamParlour/source/Counter.h"

#include <algorithm>

#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/Interaction.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "animation/Skeleton.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

namespace {

// World units a customer walks an update.
constexpr float WALK_STEP = 0.33f;
// World units a second of the outraged walk (the same at the fixed step).
constexpr float OUTRAGED_SPEED = 9.9f;
// Walkers leaving the exit queue are gone past this x.
constexpr float GONE_X = 15.0f;

// One step of at most WALK_STEP toward the target; true when it is reached.
bool stepToward(math::Spatial2D& walker, const math::Vector2D& target) {
    const math::Vector2D d = target - walker.position();
    const float length = d.length();
    // A target within WALK_STEP is snapped to and reported as reached, which also keeps a zero
    // length out of the division below.
    if (length <= WALK_STEP) {
        walker.setPosition(target);
        return true;
    }
    // The step is the unit direction scaled to WALK_STEP: from (0,0) toward (3,4), length 5, the
    // walker moves to (0.198, 0.264).
    walker.setPosition(walker.position() + math::Vector2D(d.x * WALK_STEP / length, d.y * WALK_STEP / length));
    return false;
}

}  // namespace

// Without a current engine or a normal level nobody is told.
void stationLeftCounter(Station* station) {
    if (IceCreamParlour* engine = currentEngine())
        if (Level* level = engine->normalLevel()) level->stationRemoved(station);
}

// ---- the exit queue ------------------------------------------------------------------------------------------

ExitQueue::ExitQueue(Parlour& parlour) : m_parlour(parlour) {
    static const Symbol RESORT(u"resort");
    setPosition(parlour.exitQueuePosition());
    // Only a venue named resort gets a floating jar; any other name sets floaty to false.
    m_tipJar.setFloaty(parlour.name() == RESORT);
}

ExitQueue::~ExitQueue() = default;

void ExitQueue::add(std::unique_ptr<Customer> customer) {
    customer->setHighlighted(false);
    m_queue.push_back(std::move(customer));
}

void ExitQueue::update(float step) {
    // The tipper's own update is skipped while it stands at the jar; everyone else in line and
    // every gone walker still advances.
    for (const std::unique_ptr<Customer>& customer : m_queue)
        if (customer.get() != m_tipper) customer->update(step);
    for (const std::unique_ptr<Customer>& customer : m_gone) customer->update(step);
    // Walking runs before tossing, so a customer who reaches the front in this update becomes the
    // tipper and starts tossing in the same update.
    walk();
    if (m_tipper) toss(step);
    m_tipJar.update(step);
}

void ExitQueue::walk() {
    for (unsigned i = 0; i < m_queue.size(); ++i) {
        Customer& customer = *m_queue[i];
        // Places are asked of the venue by index and the queue's position, so when the front
        // leaves, every target shifts up one place.
        const math::Vector2D target = m_parlour.exitQueuePlace(i, position());
        if ((target - customer.position()).length() <= WALK_STEP) {
            customer.setPosition(target);
            // Only the front customer, once standing at its place, becomes the tipper; tip() runs
            // the tip script once here and the count is kept in m_coinsLeft.
            if (i == 0 && !m_tipper) {
                m_tipper = &customer;
                m_coinsLeft = customer.tip();
                m_tossTime = 0.0f;
            }
        } else if (worldToScreen(customer.position()).x < m_parlour.exitWalkLimit()) {
            // First along the counter to the right.
            customer.setPosition(customer.position() + math::Vector2D(WALK_STEP, 0.0f));
        } else {
            // Left of the venue's screen limit a customer first walks right along the counter;
            // past it, it heads straight for its place.
            stepToward(customer, target);
        }
    }
    for (std::unique_ptr<Customer>& customer : m_gone) {
        // Gone walkers are reset once past GONE_X, and the empty slots are erased after the loop
        // rather than during it.
        if (customer->position().x >= GONE_X)
            customer.reset();
        else
            customer->setPosition(customer->position() + math::Vector2D(WALK_STEP, 0.0f));
    }
    m_gone.erase(std::remove(m_gone.begin(), m_gone.end(), nullptr), m_gone.end());
}

void ExitQueue::toss(float step) {
    // With no coins left the front customer, always the tipper, moves to the gone walkers; a tip
    // of 0 leaves on the first toss after it arrives.
    if (m_coinsLeft == 0) {
        m_gone.push_back(std::move(m_queue.front()));
        m_queue.erase(m_queue.begin());
        m_tipper = nullptr;
        return;
    }
    // The rule runs again each step: later coins come faster.
    const float tossed = static_cast<float>(m_tipper->tip()) - static_cast<float>(m_coinsLeft);
    // With 10 coins and 4 tossed the interval is 0.5 - 0.1 = 0.4 s; from 16 coins tossed it stays
    // at the 0.1 s floor.
    const float interval = std::max(0.5f - 0.025f * tossed, 0.1f);
    m_tossTime += step;
    // The tossing pose starts 0.1 s before the coin lands and ends with it; at the 0.1 s floor it
    // covers the whole interval.
    if (m_tossTime > interval - 0.1f) m_tipper->setTossing(true);
    if (m_tossTime > interval) {
        m_tipJar.addCoin();
        --m_coinsLeft;
        m_tossTime = 0.0f;
        m_tipper->setTossing(false);
    }
}

void ExitQueue::render(video::Canvas& canvas) {
    // Both lists are drawn last to first, gone walkers beneath the line, so the customer nearest
    // the front ends on top.
    for (auto walker = m_gone.rbegin(); walker != m_gone.rend(); ++walker) {
        (*walker)->renderEnteringOrOutraged(canvas);
        (*walker)->renderOverlays(canvas);
    }
    for (auto waiting = m_queue.rbegin(); waiting != m_queue.rend(); ++waiting) {
        (*waiting)->renderEnteringOrOutraged(canvas);
        (*waiting)->renderOverlays(canvas);
    }
}

unsigned ExitQueue::countKind(CustomerKind kind) const {
    unsigned count = 0;
    for (const std::unique_ptr<Customer>& customer : m_queue) count += customer->kind() == kind ? 1u : 0u;
    for (const std::unique_ptr<Customer>& customer : m_gone) count += customer->kind() == kind ? 1u : 0u;
    return count;
}

// ---- the counter ----------------------------------------------------------------------------------------------

Station* Counter::Entry::station() const {
    if (m_kind == ENTRY_CUSTOMER) return m_customer.get();
    return m_cash.get();
}

Counter::Counter(Parlour& parlour, std::uint32_t maxCustomers)
    : m_parlour(parlour), m_maxCustomers(maxCustomers), m_exitQueue(std::make_unique<ExitQueue>(parlour)) {}

// Only entries still holding a customer are reported; cash entries and outraged walkers are not.
Counter::~Counter() {
    for (const std::unique_ptr<Entry>& entry : m_entries)
        if (entry->m_customer) stationLeftCounter(entry->m_customer.get());
    m_entries.clear();
    m_outraged.clear();
    m_exitQueue.reset();
}

void Counter::setPosition(const math::Vector2D& position) {
    math::Spatial2D::setPosition(position);
    relayout();
}

void Counter::addCustomer(std::unique_ptr<Customer> customer) {
    customer->setState(Customer::ENTERING);
    // Customers start 200 pixels left of the screen edge and walk in through relayout; m_arrived
    // counts every arrival and is the divisor of averageStars.
    customer->setPosition(screenToWorld(math::Vector2D(-200.0f, 440.0f)));
    auto entry = std::make_unique<Entry>();
    entry->m_customer = std::move(customer);
    m_entries.push_back(std::move(entry));
    ++m_arrived;
    relayout();
}

void Counter::relayout() {
    for (unsigned i = 0; i < m_entries.size(); ++i) {
        Station* station = m_entries[i]->station();
        // One step per call, so relayout must run every update; a customer still ENTERING switches
        // to WAITING_TO_ORDER on reaching its place, and cash just slides to its place.
        if (!stepToward(*station, m_parlour.counterPlace(i))) continue;
        Customer* customer = m_entries[i]->m_customer.get();
        if (customer && customer->state() == Customer::ENTERING) customer->setState(Customer::WAITING_TO_ORDER);
    }
}

void Counter::update(float step) {
    // Every station updates first, so a customer that turns PAID or OUTRAGED in this update is
    // handled in the loop below.
    for (const std::unique_ptr<Entry>& entry : m_entries) entry->station()->update(step);

    for (unsigned i = 0; i < m_entries.size(); ++i) {
        Entry& entry = *m_entries[i];
        // Nothing changes under an avatar at work with it.
        if (entry.station()->interaction()) continue;
        if (entry.m_kind == Entry::ENTRY_CUSTOMER) {
            Customer* customer = entry.m_customer.get();
            // The paid customer's place becomes a Cash entry at the same index, so the row keeps
            // its order; the stars are read at the moment of payment.
            if (customer->state() == Customer::PAID) {
                std::unique_ptr<Cash> cash = customer->makeCash();
                m_stars += customer->stars();
                cash->setPosition(m_parlour.counterPlace(i));
                stationLeftCounter(customer);
                m_exitQueue->add(std::move(entry.m_customer));
                entry.m_kind = Entry::ENTRY_CASH;
                entry.m_cash = std::move(cash);
                ++m_served;
            } else if (customer->state() == Customer::OUTRAGED) {
                stationLeftCounter(customer);
                m_outraged.push_back(std::move(entry.m_customer));
                // Entries are nulled rather than erased so the indexes stay valid for the rest of
                // the loop.
                m_entries[i].reset();
                ++m_lost;
            }
        } else if (entry.m_cash->isCollected()) {
            stationLeftCounter(entry.m_cash.get());
            m_entries[i].reset();
        }
    }
    // The places emptied close up; those behind walk up.
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), nullptr), m_entries.end());

    // After the erase, entries behind a removed one have lower indexes, so relayout walks them up
    // to the freed places.
    relayout();
    m_exitQueue->update(step);
    walkOutraged(step);
}

void Counter::walkOutraged(float step) {
    const math::Vector2D exit = m_parlour.outragedExit();
    unsigned i = 0;
    while (i < m_outraged.size()) {
        Customer& customer = *m_outraged[i];
        customer.update(step);
        // A walker past the exit's x is removed; otherwise it moves right by OUTRAGED_SPEED *
        // step, 9.9 / 30 = 0.33 at a 1/30 s step, with its y held on the exit's line.
        if (customer.position().x > exit.x) {
            m_outraged.erase(m_outraged.begin() + i);
            continue;
        }
        customer.setPosition(math::Vector2D(customer.position().x + OUTRAGED_SPEED * step, exit.y));
        ++i;
    }
}

void Counter::renderBack(video::Canvas& canvas) {
    for (const std::unique_ptr<Customer>& walker : m_outraged) walker->renderEnteringOrOutraged(canvas);
    m_exitQueue->render(canvas);
    for (const std::unique_ptr<Entry>& entry : m_entries)
        if (entry->m_customer) entry->m_customer->renderEnteringOrOutraged(canvas);
}

void Counter::renderOverlay(video::Canvas& canvas) {
    // The overlay is drawn only when the venue's skeleton is found, always posed at time 0.
    if (animation::Skeleton* overlay = parlourSkeleton(m_parlour.counterOverlaySkeleton())) {
        const math::Vector2D at = m_parlour.counterOverlayPoint();
        overlay->pose(0.0f);
        canvas.pushMatrix();
        canvas.translateXY(at.x, at.y);
        overlay->render(canvas);
        canvas.popMatrix();
    }
    // The jar is moved to the queue's position on every draw, before it renders.
    m_exitQueue->tipJar().setPosition(m_exitQueue->position());
    m_exitQueue->tipJar().render(canvas);
}

void Counter::renderFront(video::Canvas& canvas) {
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        if (entry->m_customer)
            entry->m_customer->renderOverlays(canvas);
        else
            entry->m_cash->render(canvas);
    }
}

Station* Counter::entryStation(unsigned i) const { return i < m_entries.size() ? m_entries[i]->station() : nullptr; }

unsigned Counter::customerCount() const {
    unsigned count = 0;
    for (const std::unique_ptr<Entry>& entry : m_entries) count += entry->m_kind == Entry::ENTRY_CUSTOMER ? 1u : 0u;
    return count;
}

unsigned Counter::cashCount() const { return entryCount() - customerCount(); }

Customer* Counter::customerAt(unsigned n) const {
    for (const std::unique_ptr<Entry>& entry : m_entries)
        if (entry->m_kind == Entry::ENTRY_CUSTOMER && n-- == 0) return entry->m_customer.get();
    return nullptr;
}

Cash* Counter::cashAt(unsigned n) const {
    for (const std::unique_ptr<Entry>& entry : m_entries)
        if (entry->m_kind == Entry::ENTRY_CASH && n-- == 0) return entry->m_cash.get();
    return nullptr;
}

unsigned Counter::countKind(CustomerKind kind) const {
    unsigned count = m_exitQueue->countKind(kind);
    for (const std::unique_ptr<Entry>& entry : m_entries)
        count += entry->m_customer && entry->m_customer->kind() == kind ? 1u : 0u;
    for (const std::unique_ptr<Customer>& walker : m_outraged) count += walker->kind() == kind ? 1u : 0u;
    return count;
}

float Counter::averageStars() const {
    // Divides by arrivals, not by served customers, so lost and still-waiting customers count as 0
    // stars: 3 arrivals, two paid with 4 and 2 stars, give 6 / 3 = 2.
    return m_arrived == 0 ? 0.0f : static_cast<float>(m_stars) / static_cast<float>(m_arrived);
}

}  // namespace iceCreamParlour
