#pragma once
// iceCreamParlour::Level: the serving level. The player's avatar walks
// between the stations of a venue to build the cones customers order and
// collects their cash, the score. The level owns the venue, the avatar and
// the inventory; it decides when a new customer comes in (always keeping two
// at the counter, more by the level's taps), runs the serving clock, ends
// when the time is over and the counter idle, and routes the mouse to the
// stations. The first level of a game path is the tutorial, a subclass.
//
// TapSequence: the level's bursts of extra arrivals ("tap": "interTapDelay"
// and "sequence", [count, delay] pairs): each burst gives its taps one a
// delay apart, then, once the level took them all, pauses for its delay; the
// last burst repeats.

#include <cstdint>
#include <memory>
#include <utility>

#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "container/Vector.h"
#include "minigame/MinigameLevel.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace iceCreamParlour {

class Avatar;
class Customer;
class Parlour;
class Portable;
class Station;
class Upgrade;

class TapSequence {
public:
    enum State : std::int32_t { TAPPING = 0, WAITING = 1, IDLE = 2 };

    // Everything cleared; the delay and the bursts (the first listed on top),
    // then tapping. A missing delay or sequence, or an empty sequence, is
    // reported and leaves the sequence idle: no taps.
    void read(const bang::Dictionary* tap);
    void update(float step);
    std::uint32_t pendingTaps() const { return m_pending; }
    void consumeTap() {
        if (m_pending > 0) --m_pending;
    }
    State state() const { return m_state; }

private:
    void enterTapping();
    void enterWaiting();

    State m_state = IDLE;
    std::uint32_t m_remaining = 0;
    std::uint32_t m_pending = 0;
    float m_timer = 0.0f;
    float m_interTapDelay = 0.0f;
    container::Vector<std::pair<std::uint32_t, float>> m_bursts;
};

class Level : public minigame::MinigameLevel {
public:
    explicit Level(minigame::MinigameEngine& engine);
    // The venue ends first (its background page closes), the avatar before
    // it lets go of any station.
    ~Level() override;

    // The base's keys, the description, the venue, the inventory, the upgrade
    // offer (not on a replay: the saved inventory has it), the taps, then the
    // venue begins. An unknown or missing venue is reported and the
    // level runs without one.
    void read(const bang::Dictionary& dictionary) override;
    // While an upgrade is offered nothing else moves; once chosen it goes and
    // the venue's stations are built again. Then the clocks, the avatar, the taps, the venue, the peeking customer; new
    // customers while the time lasts; the statistics for the display.
    void update(float step) override;
    // Nothing while an upgrade is offered; else the venue (with the customer
    // peeking in once it shows), the avatar's ticks.
    void render(video::Canvas& canvas) override;
    // Mouse motion hovers, a button press clicks; both consumed. Nothing
    // while an upgrade is offered.
    bool handleEvent(const framework::Event& event) override;
    // Time over and the counter idle, with the goal (complete) or without it.
    bool isComplete() override;
    bool isFailed() override;
    // The score times the average stars above one, rounded up.
    std::uint32_t bonusSandDollars() const override;

    virtual bool isTutorial() const { return false; }
    // An avatar's interaction with the station ended; nothing here.
    virtual void stationInteractionEnded(Station* station) {}
    virtual std::uint32_t goal() const { return m_description.goal(); }
    virtual std::uint32_t expertGoal() const { return m_description.expertGoal(); }
    // The hovered station clicked: the avatar goes to it.
    virtual void clicked();

    // A customer of a kind that may come, with its random order; null when
    // no kind can come now.
    std::unique_ptr<Customer> makeCustomer();
    // Whether a customer at the counter could still take the item.
    bool isUsefulItem(const Portable& item) const;
    // A customer or a cash left the counter: no longer hovered nor visited.
    void stationRemoved(Station* station);
    // The station under the world point is highlighted (front first).
    void hover(const math::Vector2D& worldPoint);

    const LevelDescription& description() const { return m_description; }
    Inventory* inventory() const { return m_inventory.get(); }
    // The open or chosen offer until the next update; null without one.
    Upgrade* upgrade() const { return m_upgrade.get(); }
    Parlour* parlour() const { return m_parlour.get(); }
    Avatar& avatar() { return *m_avatar; }
    Customer* pendingCustomer() const { return m_pendingCustomer.get(); }
    float pendingAge() const { return m_pendingAge; }
    Station* hoveredStation() const { return m_hoveredStation; }
    const TapSequence& taps() const { return m_taps; }
    // The venue's name; the description's without a venue.
    Symbol venueName() const;
    float elapsed() const { return m_elapsed; }

    std::uint32_t customersArrived() const;
    std::uint32_t customersServed() const;
    std::uint32_t customersLost() const;
    float averageStars() const;

protected:
    // The level-complete display's statistics from the counter.
    void updateResults();
    bool isServingOver() const { return m_elapsed >= m_description.duration(); }
    bool isCounterIdle() const;
    bool canCome(std::int32_t kind) const;

    LevelDescription m_description;
    std::unique_ptr<Avatar> m_avatar;
    std::unique_ptr<Parlour> m_parlour;
    float m_pendingAge = 0.0f;
    float m_elapsed = 0.0f;
    Station* m_hoveredStation = nullptr;
    std::unique_ptr<Customer> m_pendingCustomer;
    std::unique_ptr<Inventory> m_inventory;
    std::unique_ptr<Upgrade> m_upgrade;
    TapSequence m_taps;
    bool m_firstCustomer = true;
};

}  // namespace iceCreamParlour
