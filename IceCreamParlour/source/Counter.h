#pragma once
// The counter and the exit queue move the parlour's customers from their
// arrival to their departure. The counter holds a row of places, each with a
// waiting customer or the cash a paying customer left, and the customers who
// walk off outraged; it keeps the level's customer statistics. The exit
// queue is the line of paid customers who walk to the tip jar, toss their
// coins and leave.
//
// Customers walk a fixed 0.33 world units an update to their places and
// along the exit line (the frame step is fixed); the outraged walk alone goes
// by the step's seconds. The venue (Parlour.h) gives every place.

#include <cstdint>
#include <memory>
#include <vector>

#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/CustomerKind.h"
#include "math/Spatial2D.h"

namespace video {
class Canvas;
}

namespace iceCreamParlour {

class Customer;
class Parlour;
class Station;

class ExitQueue : public math::Spatial2D {
public:
    // At the venue's exit-queue position; a floating pig of a jar in the resort.
    explicit ExitQueue(Parlour& parlour);
    ~ExitQueue();
    ExitQueue(const ExitQueue&) = delete;
    ExitQueue& operator=(const ExitQueue&) = delete;

    // The customer joins the line's end, no longer highlighted.
    void add(std::unique_ptr<Customer> customer);
    // The customers' clocks, the walk, the tipper's tossing, the jar.
    void update(float step);
    // The walkers, then the line, each from the last to the first.
    void render(video::Canvas& canvas);
    unsigned countKind(CustomerKind kind) const;
    // Nobody in line and no coin in flight.
    bool isIdle() const { return m_queue.empty() && m_tipJar.isEmpty(); }
    TipJar& tipJar() { return m_tipJar; }
    unsigned lineLength() const { return static_cast<unsigned>(m_queue.size()); }
    Customer* inLine(unsigned i) const { return i < m_queue.size() ? m_queue[i].get() : nullptr; }
    unsigned goneCount() const { return static_cast<unsigned>(m_gone.size()); }
    Customer* tipper() const { return m_tipper; }
    std::uint32_t coinsLeft() const { return m_coinsLeft; }

private:
    void walk();
    void toss(float step);

    Parlour& m_parlour;
    std::vector<std::unique_ptr<Customer>> m_queue;
    Customer* m_tipper = nullptr;
    std::uint32_t m_coinsLeft = 0;
    float m_tossTime = 0.0f;
    TipJar m_tipJar;
    std::vector<std::unique_ptr<Customer>> m_gone;
};

class Counter : public math::Spatial2D {
public:
    struct Entry {
        enum Kind : std::int32_t { ENTRY_CUSTOMER = 0, ENTRY_CASH = 1 };
        Kind m_kind = ENTRY_CUSTOMER;
        std::unique_ptr<Customer> m_customer;
        std::unique_ptr<Cash> m_cash;
        Station* station() const;
    };

    // On the venue, with room for the level's most customers.
    Counter(Parlour& parlour, std::uint32_t maxCustomers);
    // The entries (the level hears of each customer), the walkers, the queue.
    ~Counter() override;
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    void setPosition(const math::Vector2D& position) override;
    using math::Spatial2D::setPosition;

    // The customer enters from off the left edge to the next place.
    void addCustomer(std::unique_ptr<Customer> customer);
    // The entries, what paid or left outraged (unless the avatar is at it),
    // collected cash, the walk to the places, the exit queue, the outraged.
    void update(float step);
    // The outraged walkers, the exit queue and the entering customers.
    void renderBack(video::Canvas& canvas);
    // The venue's counter overlay and the tip jar.
    void renderOverlay(video::Canvas& canvas);
    // The customers' overlays and the cash.
    void renderFront(video::Canvas& canvas);

    bool hasRoom() const { return m_entries.size() < m_maxCustomers; }
    // No entry and an idle exit queue.
    bool isIdle() const { return m_entries.empty() && m_exitQueue->isIdle(); }
    unsigned entryCount() const { return static_cast<unsigned>(m_entries.size()); }
    Station* entryStation(unsigned i) const;
    unsigned customerCount() const;
    unsigned cashCount() const;
    Customer* customerAt(unsigned n) const;
    Cash* cashAt(unsigned n) const;
    // At the counter, walking off outraged, in the exit queue or gone from it.
    unsigned countKind(CustomerKind kind) const;

    std::uint32_t customersArrived() const { return m_arrived; }
    std::uint32_t customersServed() const { return m_served; }
    std::uint32_t customersLost() const { return m_lost; }
    // The paid customers' stars over every arrival; 0 before any.
    float averageStars() const;

    ExitQueue& exitQueue() { return *m_exitQueue; }
    unsigned outragedCount() const { return static_cast<unsigned>(m_outraged.size()); }
    Customer* outragedAt(unsigned i) const { return i < m_outraged.size() ? m_outraged[i].get() : nullptr; }

private:
    void relayout();
    void walkOutraged(float step);

    Parlour& m_parlour;
    std::uint32_t m_maxCustomers;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::uint32_t m_arrived = 0;
    std::uint32_t m_served = 0;
    std::uint32_t m_lost = 0;
    std::uint32_t m_stars = 0;
    std::unique_ptr<ExitQueue> m_exitQueue;
    std::vector<std::unique_ptr<Customer>> m_outraged;
};

// Tells the current serving level that the station left the counter (the
// hover and the avatar's visits to it go).
void stationLeftCounter(Station* station);

}  // namespace iceCreamParlour
