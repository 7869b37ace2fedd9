#pragma once
// Stations: everything behind the counter that the avatar walks to and uses
// (the cone and treat stations, the scoopers and toppings, the customers,
// the cash, the garbage eater), in three layers:
//
// - Physical2D: where the station is (world units of the parlour's view,
//   ParlourView.h) and the area around that point that the mouse hits.
// - Station: the protocol with the avatar. The level highlights the station
//   under the mouse and calls clicked on a click, which queues a visit; the
//   avatar walks to standPoint and calls interact at arrival and then every
//   update until it answers true (a WaitInteraction, Interaction.h, which also
//   attaches itself while it lasts); a toss asks tossTarget while the item
//   flies and hands it over with receiveTossedItem; the avatar draws a tick
//   at waypointCheckPosition for every queued visit.
// - ModifierStation: a station that holds one item for a working time
//   (EMPTY -> WORKING when an item goes in -> DONE when the time is over or
//   the station's animation says so -> EMPTY when taken, or WORKING again
//   when swapped for another).
//
// SourceStation (hands out new items) and SinkStation (takes items away)
// add nothing to Station; they name what a station is.
//
// Cues are data: a station never plays a sound itself, it runs (playScript)
// or starts (startScript) the engine script of the cue's name at its window
// position.

#include <cstdint>
#include <memory>

#include "math/Rectangle.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

class Billboard2D;

namespace animation {
class Skeleton;
}

namespace iceCreamParlour {

class Avatar;
class Interaction;
class Portable;

class Physical2D : public math::Spatial2D {
public:
    const math::Rectangle& bounds() const { return m_bounds; }
    void setBounds(const math::Rectangle& bounds) { m_bounds = bounds; }

    // Whether the point, relative to the position (world units), falls in the
    // bounds.
    virtual bool hitTest(const math::Vector2D& localPoint);
    // For looking at: a red 2 by 2 pixel dot on the position, the bounds in
    // translucent blue.
    virtual void drawBounds(video::Canvas& canvas);

protected:
    math::Rectangle m_bounds;
};

class Station : public video::Renderable, public Physical2D {
public:
    Station() = default;
    ~Station() override;
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    void update(float step) override {}
    void render(video::Canvas& canvas) override {}

    // Runs "stationClicked" at the station, then queues the avatar's visit
    // to use it.
    virtual void clicked(Avatar& avatar);
    // The avatar is here: true when it may go on, false to be asked again
    // on its next update.
    virtual bool interact(Avatar& avatar) = 0;
    // A tossed item lands here; the station takes it over. Here it is
    // deleted.
    virtual void receiveTossedItem(std::unique_ptr<Portable> item);
    // Where a tossed item flies: the position here.
    virtual math::Vector2D tossTarget() { return position(); }
    virtual void attachInteraction(Interaction* interaction) { m_interaction = interaction; }
    // The interaction is over; the level hears of it (the tutorial moves on).
    virtual void detachInteraction();
    // Where the avatar draws the tick of a queued visit: the position here.
    virtual math::Vector2D waypointCheckPosition() { return position(); }

    // Where the avatar stands to use the station.
    math::Vector2D standPoint() const { return position() + m_standOffset; }
    const math::Vector2D& standOffset() const { return m_standOffset; }
    void setStandOffset(const math::Vector2D& offset) { m_standOffset = offset; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    // The interaction of an avatar at work here; null when none.
    Interaction* interaction() const { return m_interaction; }
    // The window pixel of the position.
    math::Vector2D screenPosition() const;

    // The engine script of the name with the station's window position, run
    // at once; startScript leaves it to run with the frame's scripts.
    void playScript(Symbol name) const;
    void startScript(Symbol name) const;

protected:
    // A picture (a skeleton) of the station, first outlined when the station
    // is highlighted: its silhouette grown by 3 pixels in yellow.
    void renderOutlined(video::Canvas& canvas, const Billboard2D& picture) const;
    void renderOutlined(video::Canvas& canvas, animation::Skeleton& skeleton) const;

    math::Vector2D m_standOffset;
    bool m_highlighted = false;
    Interaction* m_interaction = nullptr;
};

class SourceStation : public Station {};
class SinkStation : public Station {};

class ModifierStation : public Station {
public:
    enum State : std::int32_t { EMPTY = 0, WORKING = 1, DONE = 2 };

    // The working time in seconds.
    explicit ModifierStation(float duration);
    ~ModifierStation() override;

    // The state's clock; a WORKING station whose time is over is DONE. A
    // station's own animation may end the work earlier (setState(DONE)); the
    // change to DONE is where a station adds its scoop or topping.
    void update(float step) override;
    // In order: an item the empty station accepts goes in (work starts); a
    // DONE item goes to empty hands; a DONE item is swapped for an accepted
    // one (work starts on it); otherwise the avatar goes on unless the
    // station works and its hands are empty or hold an item it accepts, in
    // which case it waits.
    bool interact(Avatar& avatar) override;
    // The held cone also hits, where it is drawn.
    bool hitTest(const math::Vector2D& localPoint) override;
    // The base's, and for a held cone a red 4 by 4 dot where it is drawn and
    // its bounds there in translucent green.
    void drawBounds(video::Canvas& canvas) override;

    // Whether the station works on the item: any, here.
    virtual bool accepts(const Portable& item) { return true; }
    // The item is held and work starts.
    virtual void insertItem(std::unique_ptr<Portable> item);
    // Nothing when the state is the current one (its clock runs on);
    // otherwise the state and a new clock.
    virtual void setState(State state);
    // Where the held item is drawn: window pixels from the station's window
    // position.
    virtual math::Vector2D heldItemOffset() = 0;

    bool hasItem() const { return m_item != nullptr; }
    bool isDone() const { return m_state == DONE; }
    State state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float duration() const { return m_duration; }
    Portable* item() const { return m_item.get(); }
    // The held item, the station EMPTY.
    std::unique_ptr<Portable> takeItem();
    // The new item held and WORKING; the one held before.
    std::unique_ptr<Portable> swapItem(std::unique_ptr<Portable> item);

protected:
    // The held cone's bounds where it is drawn, relative to the position;
    // false without a held cone.
    bool heldConeBounds(math::Rectangle& bounds);

    float m_stateTime = 0.0f;
    State m_state = EMPTY;
    std::unique_ptr<Portable> m_item;
    float m_duration;
};

// The shared skeleton of the name from the asset database (its placeholder,
// with a warning, when missing); null without a database.
animation::Skeleton* parlourSkeleton(Symbol name);
// What the skeleton's node of the name shows at its next drawing (null: its
// own picture); nothing without such a node. Skeletons are shared, so whoever
// draws one sets every node it uses right before.
void dressNode(animation::Skeleton& skeleton, Symbol nodeName, video::Renderable* shown);
// The venue of the current serving level; the empty symbol without one.
Symbol currentVenue();

}  // namespace iceCreamParlour
