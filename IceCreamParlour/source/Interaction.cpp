/*
 * Runs the avatar's interactions with a station: the base attaches and detaches itself, a wait
 * polls the station, and a toss carries an item along an arc into the station.
 */
#include "IceCreamParlour/source/Interaction.h"

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Portable.h"
#include "IceCreamParlour/source/Station.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

Interaction::Interaction(Avatar& avatar, Station& station) : m_avatar(avatar), m_station(station) {
    m_station.attachInteraction(this);
}

Interaction::~Interaction() { m_station.detachInteraction(); }

WaitInteraction::WaitInteraction(Avatar& avatar, Station& station) : Interaction(avatar, station) {
    // The station may already answer true here, so the wait can be finished before its first
    // update.
    m_finished = m_station.interact(m_avatar);
}

void WaitInteraction::update(float) {
    if (!m_finished) m_finished = m_station.interact(m_avatar);
}

TossInteraction::TossInteraction(Avatar& avatar, Station& station, std::unique_ptr<Portable> item)
    : Interaction(avatar, station), m_item(std::move(item)), m_position(avatar.position()) {}

TossInteraction::~TossInteraction() = default;

void TossInteraction::update(float step) {
    if (!m_item) return;
    Interaction::update(step);
    const float t = m_time;   // the flight takes one second
    // Handing the item over empties m_item, which makes isFinished true and turns later updates
    // and renders into no-ops.
    if (t >= 1.0f) {
        m_station.receiveTossedItem(std::move(m_item));
        return;
    }
    const math::Vector2D from = m_avatar.position();
    const math::Vector2D to = m_station.tossTarget();
    // The start follows the avatar's current position each frame; the arc term 20t - 20t² is 0 at
    // both ends and 5 at t = 0.5 (10 - 5).
    m_position.set(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t + 20.0f * t - 20.0f * t * t);
}

void TossInteraction::render(video::Canvas& canvas) {
    if (!m_item) return;
    const math::Vector2D at = worldToScreen(m_position);
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    // 360 × time turns the item exactly once over the one-second flight.
    canvas.rotate(360.0f * m_time, 0.0f, 0.0f, 1.0f);
    m_item->draw(canvas, false);
    canvas.popMatrix();
}

}  // namespace iceCreamParlour
