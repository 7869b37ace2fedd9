#pragma once
// Interactions: what ties the avatar to one station while it uses it. The
// avatar makes one when it reaches a station (a wait) or when a toss comes up
// in its queue, updates and draws it every frame, and deletes it once it is
// finished. While it lasts the station knows it is busy (attachInteraction);
// deleting it always detaches it again.
//
// - WaitInteraction asks the station to act at once and then once an update
//   until it answers true (an avatar that reaches a busy station waits).
// - TossInteraction flies the carried item from the avatar to the station's
//   toss target in one second on an arc 5 world units high at its middle,
//   turning once, and hands it over on the first update at which the second
//   is over.

#include <memory>

#include "math/Vector2D.h"

namespace video {
class Canvas;
}

namespace iceCreamParlour {

class Avatar;
class Portable;
class Station;

class Interaction {
public:
    // Attaches itself to the station.
    Interaction(Avatar& avatar, Station& station);
    // Detaches itself from the station.
    virtual ~Interaction();
    Interaction(const Interaction&) = delete;
    Interaction& operator=(const Interaction&) = delete;

    // The interaction's clock.
    virtual void update(float step) { m_time += step; }
    virtual void render(video::Canvas& canvas) {}
    virtual bool isFinished() const = 0;

    Avatar& avatar() const { return m_avatar; }
    Station& station() const { return m_station; }
    float time() const { return m_time; }

protected:
    Avatar& m_avatar;
    Station& m_station;
    float m_time = 0.0f;
};

class WaitInteraction : public Interaction {
public:
    // The station's first answer.
    WaitInteraction(Avatar& avatar, Station& station);

    // Until the station said yes, it is asked again (the clock stands).
    void update(float step) override;
    bool isFinished() const override { return m_finished; }

private:
    bool m_finished = false;
};

class TossInteraction : public Interaction {
public:
    // The item flies from the avatar's position.
    TossInteraction(Avatar& avatar, Station& station, std::unique_ptr<Portable> item);
    // An item still in flight goes with the toss.
    ~TossInteraction() override;

    void update(float step) override;
    // The item where it flies, turned by its share of one turn.
    void render(video::Canvas& canvas) override;
    bool isFinished() const override { return m_item == nullptr; }

    const math::Vector2D& itemPosition() const { return m_position; }
    // The item in flight; null once delivered.
    Portable* item() const { return m_item.get(); }

private:
    std::unique_ptr<Portable> m_item;
    math::Vector2D m_position;
};

}  // namespace iceCreamParlour
