#pragma once
// Customers: what the parlour serves. A customer peeks in, enters, waits at
// the counter to order, waits for its order (shown item by item in a thought
// balloon), eats it, pays and tips on its way out; when its patience runs out
// it leaves outraged. A customer is a station: the avatar walks to it, takes
// its order and hands it items, and the mouse picks it.
//
// CustomerDefinition is the data of one kind of customer, made from a
// dictionary of the engine's "defineCustomers". Its "tip" procedure is
// required: a definition without one is not valid and never filed.
//
// Drawing offsets are canvas pixels (y up) from the customer's window
// position; the counter and the exit queue call the drawing passes.

#include <cstdint>
#include <functional>
#include <memory>

#include "IceCreamParlour/source/CustomerKind.h"
#include "IceCreamParlour/source/Station.h"
#include "bang/Array.h"
#include "math/Vector2D.h"
#include "minigame/WeightedTable.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace iceCreamParlour {

class Cash;
class Cone;
class Inventory;
class LevelDescription;
class Portable;

class CustomerDefinition {
public:
    // Every key but "tip" only when present (and of its type); absent keys
    // leave empty names, zero offsets, zero waiting times, an empty table.
    explicit CustomerDefinition(const bang::Dictionary& dictionary);

    // Whether the definition holds its tip procedure; one without it is
    // reported and not to be used.
    bool isValid() const { return m_hasTip; }

    Symbol name() const { return m_name; }
    CustomerKind kind() const { return m_kind; }
    const math::Vector2D& bubbleTrailOffset() const { return m_bubbleTrailOffset; }
    const math::Vector2D& coneOffsetSatisfied() const { return m_coneOffsetSatisfied; }
    const math::Vector2D& coneOffsetGone() const { return m_coneOffsetGone; }
    Symbol enteringSkeleton() const { return m_enteringSkeleton; }
    Symbol lickingSkeleton() const { return m_lickingSkeleton; }
    Symbol leavingSkeleton() const { return m_leavingSkeleton; }
    Symbol tippingSkeleton() const { return m_tippingSkeleton; }
    Symbol outragedSkeleton() const { return m_outragedSkeleton; }
    Symbol peekingBackgroundSkeleton() const { return m_peekingBackgroundSkeleton; }
    Symbol peekingForegroundSkeleton() const { return m_peekingForegroundSkeleton; }
    float timeToTakeOrder() const { return m_timeToTakeOrder; }
    float timeToReceiveOrder() const { return m_timeToReceiveOrder; }
    // Keys are scoop counts (1 and up).
    const minigame::WeightedTable<std::uint32_t>& scoopCountPreferences() const { return m_scoopCountPreferences; }
    const bang::Array& tip() const { return m_tip; }

private:
    Symbol m_name = Symbol::empty();
    CustomerKind m_kind = CUSTOMER_OTHER;
    math::Vector2D m_bubbleTrailOffset;
    math::Vector2D m_coneOffsetSatisfied;
    math::Vector2D m_coneOffsetGone;
    Symbol m_enteringSkeleton = Symbol::empty();
    Symbol m_lickingSkeleton = Symbol::empty();
    Symbol m_leavingSkeleton = Symbol::empty();
    Symbol m_tippingSkeleton = Symbol::empty();
    Symbol m_outragedSkeleton = Symbol::empty();
    Symbol m_peekingBackgroundSkeleton = Symbol::empty();
    Symbol m_peekingForegroundSkeleton = Symbol::empty();
    float m_timeToTakeOrder = 0.0f;
    float m_timeToReceiveOrder = 0.0f;
    minigame::WeightedTable<std::uint32_t> m_scoopCountPreferences;
    bang::Array m_tip;
    bool m_hasTip = false;
};

// A random order for a customer of the definition: the cone type (a monkey's
// sundae bowl, else one the inventory holds), a scoop count from the
// definition's preferences (one with none) no larger than the description's
// most, scoops the inventory holds with no two neighbours alike (a monkey's
// first banana, never fish), then each topping 1 to 4 in turn with chance 0.3
// where it may follow and is held. A scoop that no held flavour could be
// ends the scoops there; an order without scoops gets no topping.
std::unique_ptr<Cone> makeOrder(const CustomerDefinition& definition, const LevelDescription& description,
                                const Inventory& inventory);

class Customer : public SinkStation {
public:
    enum State : std::int32_t {
        PEEKING = 0,
        ENTERING = 1,
        WAITING_TO_ORDER = 2,
        WAITING_FOR_ORDER = 3,
        SERVED = 4,
        PAID = 5,
        OUTRAGED = 6,
    };

    // With a random order (makeOrder).
    Customer(const CustomerDefinition& definition, const LevelDescription& description, const Inventory& inventory);
    // With the given order.
    Customer(const CustomerDefinition& definition, std::unique_ptr<Cone> order);
    ~Customer() override;

    // The clocks; patience while waiting, the order's reveal while waiting
    // for it, pays after four seconds of eating; the A and B pictures flip.
    void update(float step) override;
    // Drawn by the counter and the exit queue through the passes below.
    void render(video::Canvas& canvas) override {}
    // Takes the order, takes the order served (or a treat, or refuses a
    // wrong cone). Always true.
    bool interact(Avatar& avatar) override;
    // The position, half a unit lower.
    math::Vector2D waypointCheckPosition() override;
    // The bounds, and the thought balloon while waiting for the order.
    bool hitTest(const math::Vector2D& localPoint) override;
    void drawBounds(video::Canvas& canvas) override;

    State state() const { return m_state; }
    // Nothing for the current state; otherwise new clocks, and a fresh
    // patience when waiting starts, a quarter more when served, "oops" when
    // outraged.
    void setState(State state);
    CustomerKind kind() const { return m_definition.kind(); }
    const CustomerDefinition& definition() const { return m_definition; }
    const Portable& order() const { return *m_order; }
    float stateTime() const { return m_stateTime; }
    float poseTime() const { return m_poseTime; }
    float patience() const { return m_patience; }
    unsigned revealed() const { return m_revealed; }
    float wrongOrderTime() const { return m_wrongOrderTime; }
    unsigned frame() const { return m_frame; }
    bool isTossing() const { return m_tossing; }
    void setTossing(bool tossing) { m_tossing = tossing; }

    // Scoops and toppings of the order.
    unsigned itemCount() const;
    // The patience of the state when full: the time to take the order while
    // waiting to order, the time to receive it times the items from then on,
    // 0 before.
    float fullPatience() const;
    // The patience left as a share of the full one; 0 when either is not
    // positive or the share is no number.
    float patienceFraction() const;
    // 0 to 4: a star for each started quarter of the patience left.
    unsigned stars() const;
    // 10 a scoop and 10 a topping.
    std::uint32_t price() const;
    // The tip coins the definition's procedure gives for the price and the
    // patience share (on top); anything but a number 0 and up is 0 coins, and
    // a customer tips MAX_TIP_COINS at most (one log line per customer), so
    // that its tossing, a coin at least every 0.1 s, keeps the level short.
    std::uint32_t tip() const;
    static constexpr std::uint32_t MAX_TIP_COINS = 20;
    // Cash of the price.
    std::unique_ptr<Cash> makeCash() const;

    // The mood picture's name for the state ("customerMafiaDisgruntledB");
    // the empty symbol where none is shown (and for kinds without moods).
    Symbol moodBillboardName() const;

    // The drawing passes, at the customer's window position.
    void renderBody(video::Canvas& canvas);
    void renderOverlays(video::Canvas& canvas);
    void renderEnteringOrOutraged(video::Canvas& canvas);

    // Where the parlour's sounds go: the player, or a listener a test sets
    // (name, volume, pitch). An empty listener gives the player back.
    using SoundListener = std::function<void(Symbol, float, float)>;
    static void setSoundListener(SoundListener listener);

private:
    void tickPatience(float step);
    void revealStep(float step);
    bool isTutorial() const;
    void drawSkeleton(video::Canvas& canvas, Symbol name, bool outlined);
    void drawOrderAt(video::Canvas& canvas, const math::Vector2D& offset, bool highlight, bool alert);

    const CustomerDefinition& m_definition;
    State m_state = PEEKING;
    float m_stateTime = 0.0f;
    std::unique_ptr<Portable> m_order;
    float m_revealTime = 0.0f;
    unsigned m_revealed = 0;
    float m_patience = 0.0f;
    unsigned m_frame = 0;
    float m_frameTime = 0.0f;
    float m_poseTime = 0.0f;
    bool m_tossing = false;
    // The tip rule gave more than MAX_TIP_COINS, and that was told.
    mutable bool m_tipCapTold = false;
    float m_wrongOrderTime = 0.0f;
};

}  // namespace iceCreamParlour
