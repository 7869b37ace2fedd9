#pragma once
// iceCreamParlour::Avatar: the player's character behind the counter. The
// player never steers it: every click on a station queues a visit, and the
// avatar works through its queue one action at a time, walking to each
// station's stand point 0.33 world units an update, using the station,
// carrying one item between stations and tossing unwanted ones. It also
// watches whether the item in its hands can still serve any customer, and
// tells the tutorial "uselessOrder" when it has been of no use for more than
// five seconds (never in the tutorial level itself).
//
// The queue holds at most one walk, always alone: a walk is queued only when
// the queue is empty (stepping back after a use), and a new visit replaces
// it.

#include <cstdint>
#include <memory>

#include "container/Vector.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace iceCreamParlour {

class Interaction;
class Portable;
class Station;

class Avatar : public video::Renderable, public math::Spatial2D {
public:
    enum State : std::int32_t { IDLE = 0, WALKING = 1, TOSSING = 2, WAITING = 3 };
    enum ActionKind : std::int32_t { ACTION_USE = 0, ACTION_TOSS = 1, ACTION_WALK = 2 };

    struct Action {
        Station* station = nullptr;   // null for a walk
        math::Vector2D point;         // a walk's target
        ActionKind kind = ACTION_USE;
    };

    // Idle, empty-handed, nothing queued.
    Avatar();
    // The running interaction (which detaches itself) and the carried item go.
    ~Avatar() override;
    Avatar(const Avatar&) = delete;
    Avatar& operator=(const Avatar&) = delete;

    // A visit to the station: nothing when the last queued action is on it
    // already; a trailing walk is dropped first (the avatar idles).
    void goTo(Station* station, ActionKind kind);
    // A walk to the point, queued.
    void walkTo(const math::Vector2D& point);
    // Every queued action on the station goes (an interaction with it too,
    // with an item it was tossing); an emptied queue leaves the avatar idle.
    void forgetStation(Station* station);

    Portable* item() const { return m_item.get(); }
    bool isCarrying() const { return m_item != nullptr; }
    std::unique_ptr<Portable> takeItem();
    void giveItem(std::unique_ptr<Portable> item);

    // Nothing for the current state; otherwise the state and a new clock.
    void setState(State state);
    // The avatar's interaction from now on; one that is finished at once ends
    // at once.
    void startInteraction(std::unique_ptr<Interaction> interaction);
    // The interaction goes, and with it the action in front; idle.
    void endInteraction();

    // The clock; by state the idle step, the walk, or the interaction; then
    // the watch on the carried item's use.
    void update(float step) override;
    // Horatio at the avatar's window position, carrying the item in front of
    // him or, walking away, behind him.
    void render(video::Canvas& canvas) override;
    // A tick over every station a queued visit goes to.
    void drawWaypointTicks(video::Canvas& canvas);

    State state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    bool isFacingBack() const { return m_facingBack; }
    float uselessTime() const { return m_uselessTime; }
    Interaction* interaction() const { return m_interaction.get(); }
    const container::Vector<Action>& actions() const { return m_actions; }
    // The skeletons render draws now.
    Symbol bodySkeletonName() const;
    Symbol headSkeletonName() const;

private:
    void updateIdle();
    void updateWalking();
    void arrive();
    void updateUsefulness(float step);
    void removeFrontAction();

    State m_state = IDLE;
    float m_stateTime = 0.0f;
    std::unique_ptr<Portable> m_item;
    container::Vector<Action> m_actions;
    std::unique_ptr<Interaction> m_interaction;
    bool m_facingBack = false;
    float m_uselessTime = 0.0f;
};

}  // namespace iceCreamParlour
