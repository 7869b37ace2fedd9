#pragma once
// Venues: the stage of a parlour level, an ice-cream cart on the beach, a
// boat, an indoor parlour or a resort by the water. A venue builds and owns
// the stations the inventory calls for, owns the counter, answers every
// position customers and stations need, opens its background page, updates
// everything once a frame and draws its scenery, the counter, the peeking
// customer, the stations and the avatar back to front.
//
// Places given as window points (pixels, y up) are turned into world points
// through the engine's view each time they are asked for; world points are
// used as they are. A place a venue does not have is the world origin.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Garbage.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace iceCreamParlour {

class Avatar;
class Cash;
class Counter;
class Customer;
class Inventory;
class LevelDescription;
class Portable;
class Station;

class Parlour {
public:
    // One step of a venue's drawing, back to front.
    struct RenderStep {
        enum Kind {
            SKELETON,        // posed at 0, or at the venue's time plus `time` when animated
            BILLBOARD,       // at the point
            CAUSTICS,        // the water's light
            PEEK_BACK,       // the peeking customer's background skeleton
            PEEK_FRONT,      // its foreground skeleton
            COUNTER_BACK,
            COUNTER_OVERLAY,
            COUNTER_FRONT,
            STATIONS,        // and the avatar among them
            FLOATING_RING,   // the resort's ring on the water
        };
        Kind kind;
        const char16_t* name = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        bool animated = false;
        float time = 0.0f;
        float scale = 1.0f;
        float rotation = 0.0f;   // degrees about (0, 0, -1)
    };

    Parlour();
    // The counter (with its customers and cash), then every station.
    virtual ~Parlour();
    Parlour(const Parlour&) = delete;
    Parlour& operator=(const Parlour&) = delete;

    virtual Symbol name() const = 0;
    // The counter on the venue, the background page, the stations.
    void begin(const LevelDescription& description, const Inventory& inventory);
    // The background page closes.
    void end();
    // The clock, the counter, every station.
    virtual void update(float step);
    // The venue's render steps; no peeking steps without a peeking customer.
    void render(video::Canvas& canvas, Avatar& avatar, Customer* peekingCustomer);

    // ---- the places -------------------------------------------------------------------------------------------
    // Where the peeking customer is drawn (window pixels).
    virtual math::Vector2D peekingPosition() const = 0;
    virtual Symbol counterOverlaySkeleton() const = 0;
    // Where the counter's overlay is drawn (window pixels).
    virtual math::Vector2D counterOverlayPoint() const = 0;
    virtual math::Vector2D counterPlace(unsigned i) const = 0;
    virtual math::Vector2D exitQueuePosition() const = 0;
    // Up to four places climbing from the queue's position, then a line to the left.
    virtual math::Vector2D exitQueuePlace(unsigned i, const math::Vector2D& queuePosition) const;
    // The window x left of which a paid customer first walks right.
    virtual float exitWalkLimit() const { return 670.0f; }
    virtual math::Vector2D outragedExit() const = 0;
    virtual Symbol backgroundPage() const = 0;
    virtual math::Vector2D coneStationPosition(Cone::Type type) const = 0;
    virtual math::Vector2D iceCreamStationPosition(unsigned i) const = 0;
    virtual math::Vector2D bananaStationPosition() const = 0;
    virtual math::Vector2D fishStationPosition() const = 0;
    virtual math::Vector2D toppingStationPosition(Topping topping) const = 0;
    virtual math::Vector2D garbagePosition() const = 0;
    virtual Garbage::Kind garbageKind() const { return Garbage::IGUANA; }

    // ---- the stations -----------------------------------------------------------------------------------------
    Counter& counter() { return *m_counter; }
    const Counter& counter() const { return *m_counter; }
    bool hasCounter() const { return m_counter != nullptr; }
    // Every station made again from the inventory (held items are lost).
    void buildStations(const Inventory& inventory);
    // The counter's entries first, then the stations back to front.
    unsigned stationCount() const;
    Station* station(unsigned i) const;
    // The front-most station whose hit area holds the world point; null for none.
    Station* stationAt(const math::Vector2D& worldPoint) const;
    Station* coneStation(Cone::Type type) const;
    Station* flavorStation(Flavor flavor) const;
    Station* garbage() const { return m_stationTable[15]; }
    Customer* firstCustomer() const;
    Customer* secondCustomer() const;
    Cash* firstCash() const;
    Cash* secondCash() const;
    void addCustomer(std::unique_ptr<Customer> customer);
    unsigned countKind(std::int32_t kind) const;
    bool isIdle() const;
    // A treat always; a cone while someone is still to order, or some waiting
    // order can still be built from it.
    bool isUsefulItem(const Portable& item) const;
    // Back to front by world y (larger first), equal ones keeping their order.
    void sortStations();
    float time() const { return m_time; }

    void renderStations(video::Canvas& canvas, Avatar& avatar);
    void renderPeekingBackground(video::Canvas& canvas, Customer& customer);
    void renderPeekingForeground(video::Canvas& canvas, Customer& customer);

protected:
    virtual const std::vector<RenderStep>& renderSteps() const = 0;
    // The water's light; nothing on land.
    virtual void renderCaustics(video::Canvas& canvas) {}
    // Appends the station at the position; in the table when an index is given.
    void addStation(std::unique_ptr<Station> station, const math::Vector2D& at, int tableIndex = -1);

    std::unique_ptr<Counter> m_counter;
    std::vector<std::unique_ptr<Station>> m_stations;
    float m_time = 0.0f;
    std::array<Station*, 16> m_stationTable{};
};

// "cart", "boat", "parlour", "resort"; null for any other name.
std::unique_ptr<Parlour> createParlour(Symbol venue);

}  // namespace iceCreamParlour
