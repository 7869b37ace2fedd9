#pragma once
// iceCreamParlour::Garbage: the animal that eats what the avatar tosses to it
// (an iguana, a dolphin or a pelican, as the venue chooses). A click queues a
// toss rather than a use; a toss starts its chomp, and the item, flying
// between the parts of the animal, is deleted when it lands.

#include <cstdint>
#include <memory>

#include "IceCreamParlour/source/Station.h"

namespace iceCreamParlour {

class Garbage : public SinkStation {
public:
    enum Kind : std::int32_t { IGUANA = 0, DOLPHIN = 1, PELICAN = 2 };

    explicit Garbage(Kind kind);

    // The clocks; a chomp runs from the toss until its length has passed.
    void update(float step) override;
    // The animal's pictures in order, the flying item in place of its
    // "coneMarker"; the dolphin and the pelican float.
    void render(video::Canvas& canvas) override;
    // A toss, without "stationClicked".
    void clicked(Avatar& avatar) override;
    // The carried item, if any, goes.
    bool interact(Avatar& avatar) override;
    // Deleted, with "eatGarbage".
    void receiveTossedItem(std::unique_ptr<Portable> item) override;
    math::Vector2D tossTarget() override;
    // The chomp starts with the toss.
    void attachInteraction(Interaction* interaction) override;
    math::Vector2D waypointCheckPosition() override;

    Kind kind() const { return m_kind; }
    float chompTime() const { return m_chompTime; }
    // 1.24 seconds for the iguana, 1.23 for the others.
    float chompLength() const;
    Symbol skeletonName() const;

private:
    Kind m_kind;
    float m_time = 0.0f;
    float m_chompTime = 0.0f;
};

}  // namespace iceCreamParlour
