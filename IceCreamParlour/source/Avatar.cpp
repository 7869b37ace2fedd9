/*
 * Runs the avatar as a queue of actions worked through by a small state machine. IDLE takes the
 * front action and either starts walking or begins a toss where it stands. WALKING steps toward
 * the target and on arrival starts a wait interaction with the station. TOSSING and WAITING drive
 * the interaction until it finishes, when endInteraction drops the front action and idles. A
 * separate timer tracks how long the carried item has been useless.
 */
#include "IceCreamParlour/source/Avatar.h"

#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/Interaction.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Portable.h"
#include "IceCreamParlour/source/Station.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

namespace {

// World units an update: the frame step is fixed.
constexpr float AVATAR_STEP = 0.33f;
// Seconds an item may be of no use before the tutorial hears of it.
constexpr float USELESS_SECONDS = 5.0f;
// Where the avatar steps back to after a use, as a share of the stand point.
constexpr float STEP_BACK = 0.67f;

// The node's override for this drawing, remembered so that it is cleared
// again afterwards (the pictures live only while the avatar draws).
class NodeDressing {
public:
    NodeDressing() = default;
    NodeDressing(const NodeDressing&) = delete;
    NodeDressing& operator=(const NodeDressing&) = delete;
    // Runs when render returns, after the skeletons were drawn and before the hat and tie
    // billboards, declared earlier, are destroyed, so no node keeps pointing at them.
    ~NodeDressing() {
        for (unsigned i = 0; i < m_count; ++i) m_nodes[i]->setOverride(nullptr);
    }
    void dress(animation::Skeleton* skeleton, Symbol nodeName, video::Renderable* shown) {
        animation::Node* node = skeleton ? skeleton->node(nodeName) : nullptr;
        // At most three nodes are remembered, the array's size, which matches the three dressings
        // render makes.
        if (!node || m_count == 3) return;
        node->setOverride(shown);
        m_nodes[m_count++] = node;
    }

private:
    animation::Node* m_nodes[3] = {};
    unsigned m_count = 0;
};

}  // namespace

Avatar::Avatar() = default;

Avatar::~Avatar() {
    // The interaction detaches itself from its station before the rest goes.
    m_interaction.reset();
}

// ---- the queue --------------------------------------------------------------------------------------------

void Avatar::goTo(Station* station, ActionKind kind) {
    // A repeat visit to the station the queue already ends on is ignored, so clicking a station
    // twice queues one visit.
    if (!m_actions.isEmpty()) {
        const Action& last = m_actions.back();
        if (last.station == station && last.kind != ACTION_WALK) return;
        // A trailing walk is only the step back after a use; a new visit replaces it and the
        // avatar stops where it stands.
        if (last.kind == ACTION_WALK) {
            m_actions.pop();
            setState(IDLE);
        }
    }
    m_actions.put(Action{station, math::Vector2D(0.0f, 0.0f), kind});
}

void Avatar::walkTo(const math::Vector2D& point) { m_actions.put(Action{nullptr, point, ACTION_WALK}); }

void Avatar::forgetStation(Station* station) {
    if (!station) return;
    // The running interaction belongs to the front action, so both go together.
    if (m_interaction && &m_interaction->station() == station) {
        m_interaction.reset();
        if (!m_actions.isEmpty() && m_actions.get(0).station == station) m_actions.removeAt(0);
        setState(IDLE);
    }
    // Backwards, so removeAt shifting later entries down never skips one.
    for (unsigned i = m_actions.size(); i-- > 0;)
        if (m_actions.get(i).station == station) m_actions.removeAt(i);
    if (m_actions.isEmpty()) setState(IDLE);
}

void Avatar::removeFrontAction() {
    if (!m_actions.isEmpty()) m_actions.removeAt(0);
}

std::unique_ptr<Portable> Avatar::takeItem() { return std::move(m_item); }

void Avatar::giveItem(std::unique_ptr<Portable> item) { m_item = std::move(item); }

void Avatar::setState(State state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Avatar::startInteraction(std::unique_ptr<Interaction> interaction) {
    m_interaction = std::move(interaction);
    // An interaction finished on creation ends here, so callers must check m_interaction
    // afterwards, as updateIdle and arrive do.
    if (m_interaction && m_interaction->isFinished()) endInteraction();
}

void Avatar::endInteraction() {
    m_interaction.reset();
    removeFrontAction();
    setState(IDLE);
}

// ---- the frame ---------------------------------------------------------------------------------------------

void Avatar::update(float step) {
    m_stateTime += step;
    switch (m_state) {
        case IDLE: updateIdle(); break;
        case WALKING: updateWalking(); break;
        case TOSSING:
        case WAITING:
            // TOSSING or WAITING without an interaction cannot progress, so the avatar falls back
            // to idle.
            if (!m_interaction) {
                setState(IDLE);
                break;
            }
            m_interaction->update(step);
            if (m_interaction->isFinished()) endInteraction();
            break;
    }
    updateUsefulness(step);
}

void Avatar::updateIdle() {
    if (m_actions.isEmpty()) return;
    const Action& front = m_actions.get(0);
    // Uses and walks both start by walking; only a toss is done where the avatar stands.
    if (front.kind != ACTION_TOSS) {
        setState(WALKING);
        return;
    }
    // A toss with nothing to toss or nowhere to toss it is dropped.
    if (!m_item || !front.station) {
        removeFrontAction();
        setState(IDLE);
        return;
    }
    Station& target = *front.station;
    startInteraction(std::make_unique<TossInteraction>(*this, target, takeItem()));
    // If the toss ended at once, endInteraction has already removed the action and idled.
    if (m_interaction) setState(TOSSING);
}

void Avatar::updateWalking() {
    if (m_actions.isEmpty()) {
        setState(IDLE);
        return;
    }
    const Action& front = m_actions.get(0);
    // A visit heads for the station's stand point, a walk for its own point.
    const math::Vector2D target = front.kind == ACTION_WALK || !front.station ? front.point : front.station->standPoint();
    const math::Vector2D d = target - position();
    // Clockwise from straight up, 0 to 360 degrees.
    const float angle = d.angleTo(math::Vector2D(0.0f, 1.0f));
    // Facing back means heading within 45 degrees of straight up.
    m_facingBack = angle <= 45.0f || angle >= 315.0f;
    // Within one step the avatar counts as arrived; its position stays where the last step left
    // it, up to 0.33 from the target.
    if (d.length() <= AVATAR_STEP) {
        arrive();
        return;
    }
    // The step is straight up rotated by the heading, so every update covers exactly 0.33 units
    // whatever the frame step.
    math::Vector2D move(0.0f, AVATAR_STEP);
    move.rotate(angle);
    setPosition(position() + move);
}

void Avatar::arrive() {
    // A copy: startInteraction may end the interaction at once and remove the front action, which
    // would leave a reference into the queue dangling.
    const Action front = m_actions.get(0);
    if (front.kind == ACTION_WALK || !front.station) {
        removeFrontAction();
        setState(IDLE);
        return;
    }
    startInteraction(std::make_unique<WaitInteraction>(*this, *front.station));
    if (m_actions.isEmpty()) {
        // The use was over at once and nothing else waits: a step back.
        math::Vector2D back = front.station->standPoint();
        // The step-back point is the stand point scaled toward the origin: a stand point (6, 3)
        // gives (4.02, 2.01).
        back *= STEP_BACK;
        walkTo(back);
        return;
    }
    setState(m_interaction ? WAITING : IDLE);
}

void Avatar::updateUsefulness(float step) {
    static const Symbol USELESS_ORDER(u"uselessOrder");
    IceCreamParlour* engine = currentEngine();
    Level* level = engine ? engine->normalLevel() : nullptr;
    // The timer restarts whenever the avatar has no item, there is no level, or the item is
    // useful.
    if (!m_item || !level || level->isUsefulItem(*m_item)) {
        m_uselessTime = 0.0f;
        return;
    }
    m_uselessTime += step;
    // After each event the timer restarts, so a useless item reports again every five seconds; in
    // the tutorial level the timer just keeps growing.
    if (m_uselessTime > USELESS_SECONDS && !level->isTutorial()) {
        engine->tutorialEvent(USELESS_ORDER);
        m_uselessTime = 0.0f;
    }
}

// ---- drawing -------------------------------------------------------------------------------------------------

Symbol Avatar::bodySkeletonName() const {
    static const Symbol NAMES[2][2] = {{Symbol(u"horatioWalking"), Symbol(u"horatioWalkingBack")},
                                       {Symbol(u"horatioWalkingWithCone"), Symbol(u"horatioWalkingBackWithCone")}};
    // Rows pick empty hands or carrying, columns facing front or back.
    return NAMES[m_item ? 1 : 0][m_facingBack ? 1 : 0];
}

Symbol Avatar::headSkeletonName() const {
    static const Symbol FRONT(u"horatioHeadNeutral");
    static const Symbol BACK(u"horatioHeadNeutralBack");
    return m_facingBack ? BACK : FRONT;
}

void Avatar::render(video::Canvas& canvas) {
    static const Symbol HAT(u"hat");
    static const Symbol HEAD(u"head");
    static const Symbol TIE(u"tie");
    KorveldDatabase* database = db();
    animation::Skeleton* body = parlourSkeleton(bodySkeletonName());
    animation::Skeleton* head = parlourSkeleton(headSkeletonName());
    // Only walking animates the body, which otherwise holds its first pose; the head always
    // animates with the state clock.
    if (body) body->pose(m_state == WALKING ? m_stateTime : 0.0f);
    if (head) head->pose(m_stateTime);

    Billboard2D hat(database, Symbol(u"horatioHat"));
    hat.setInitialScale(math::Vector2D(0.5f, 0.5f));
    Billboard2D tie(database, Symbol(u"horatioBowTie"));
    tie.setInitialScale(math::Vector2D(0.5f, 0.5f));
    NodeDressing dressing;
    // The head in either facing; the hat and the bow tie face the player.
    if (head && head != body) dressing.dress(body, HEAD, head);
    if (!m_facingBack) {
        dressing.dress(head, HAT, &hat);
        dressing.dress(body, TIE, &tie);
    }

    const math::Vector2D at = worldToScreen(position());
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    Billboard2D shadow(database, Symbol(u"shadow"));
    shadow.setInitialScale(math::Vector2D(2.2f, 1.5f));
    shadow.setPosition(-26.0f, -53.0f);
    shadow.setInitialColor(Color(0.0f, 0.0f, 0.0f, 0.7f));
    canvas.drawBillboard2D(shadow);
    // Draw order puts the item behind the body when facing back and in front of it otherwise, each
    // time over the shadow.
    if (m_facingBack && m_item) {
        canvas.pushMatrix();
        canvas.translateXY(10.0f, 0.0f);
        m_item->draw(canvas, false);
        canvas.popMatrix();
    }
    if (body) {
        canvas.pushMatrix();
        canvas.translateXY(-30.0f, -55.0f);
        canvas.scale(0.8f, 0.8f, 1.0f);
        body->render(canvas);
        canvas.popMatrix();
    }
    if (!m_facingBack && m_item) {
        canvas.pushMatrix();
        canvas.translateXY(20.0f, 0.0f);
        m_item->draw(canvas, false);
        canvas.popMatrix();
    }
    canvas.popMatrix();
}

void Avatar::drawWaypointTicks(video::Canvas& canvas) {
    animation::Skeleton* tick = parlourSkeleton(Symbol(u"iceCreamParlourWaypointCheckMark"));
    if (!tick) return;
    // Walks have no station, so they get no tick; the one tick skeleton is posed at 0 and drawn
    // once per visit.
    for (const Action& action : m_actions) {
        if (action.kind == ACTION_WALK || !action.station) continue;
        const math::Vector2D at = worldToScreen(action.station->waypointCheckPosition());
        tick->pose(0.0f);
        canvas.pushMatrix();
        canvas.translateXY(at.x, at.y);
        tick->render(canvas);
        canvas.popMatrix();
    }
}

}  // namespace iceCreamParlour
