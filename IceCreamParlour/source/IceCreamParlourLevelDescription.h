#pragma once
// iceCreamParlour::LevelDescription: a serving level's fixed numbers, read
// from the level's dictionary: how long it lasts, its score goals, how many
// customers fit at the counter, how many scoops an order may have, which
// kinds of customer come, and the venue.
//
// Every key is required: one that is missing or of another type is reported
// (RequiredKey.h) and its field keeps the value it had, at first 180 seconds,
// the "goal", "expertGoal" and "customerSpawnDelay" options, 5 customers, 1
// scoop, no customer kind and no venue.

#include <cstdint>

#include "IceCreamParlour/source/CustomerKind.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace iceCreamParlour {

class LevelDescription {
public:
    // The starting values (the options as they stand).
    LevelDescription();

    // "duration", "goal", "expertGoal", "customerSpawnDelay", "maxCustomers",
    // "maxScoops" (numbers; the counts and goals kept unsigned), "customers"
    // (an array of kind names: each known one may come, others are left
    // aside) and "venue" (a symbol), in this order.
    void read(const bang::Dictionary& dictionary);

    float duration() const { return m_duration; }
    std::uint32_t goal() const { return m_goal; }
    std::uint32_t expertGoal() const { return m_expertGoal; }
    float customerSpawnDelay() const { return m_customerSpawnDelay; }
    std::uint32_t maxCustomers() const { return m_maxCustomers; }
    std::uint32_t maxScoops() const { return m_maxScoops; }
    Symbol venue() const { return m_venue; }
    // Whether kind 0 to 6 may come; false for any other value.
    bool allowsCustomerKind(std::int32_t kind) const;

private:
    float m_duration = 180.0f;
    std::uint32_t m_goal = 0;
    std::uint32_t m_expertGoal = 0;
    float m_customerSpawnDelay = 0.0f;
    std::uint32_t m_maxCustomers = 5;
    std::uint32_t m_maxScoops = 1;
    bool m_customerKinds[CUSTOMER_KIND_COUNT] = {};
    Symbol m_venue = Symbol::empty();
};

}  // namespace iceCreamParlour
