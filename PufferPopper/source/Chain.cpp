/*
 * Builds a chain's bubbles up front as interleaved single-colour runs with one pickup. Each frame
 * it releases them from the puffer and walks them from the puffer (index 0) to the head, keeping
 * them spaced, pulling gaps closed and settling inserted shots. The walk reports the front edge of
 * the group touching the puffer, which the pusher uses to slow near the path's end; the pusher
 * moves only once every bubble is out. The level comes through the current engine, and each use is
 * skipped or defaulted without one.
 */
#include "PufferPopper/source/Chain.h"

#include <algorithm>

#include "PufferPopper/source/Path.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "math/Constraint.h"
#include "math/Random.h"
#include "math/Sphere.h"
#include "math/Vector2D.h"

namespace pufferPopper {

namespace {

// Room the puffer takes behind the chain's rear bubble.
constexpr float PUFFER_ROOM = 0.5f;
// spawnBubble adds this to the remaining timer, so time overshot in one frame shortens the next
// wait.
constexpr float SPAWN_INTERVAL = 0.1f;
// Backward acceleration per second given to the first pulling bubble and every bubble ahead of it.
constexpr float PULL_BACK = 14.0f;

Level* normalLevel() {
    PufferPopper* engine = currentEngine();
    return engine ? engine->normalLevel() : nullptr;
}

void startMotion(Symbol procedure, const math::Vector3D& at, float angle, const math::Vector3D& velocity) {
    if (PufferPopper* engine = currentEngine()) engine->startMotionScript(procedure, at, angle, velocity);
}

// The heading (0 to 360 degrees) of the path at a distance, measured from
// the reference direction.
float headingAlong(const Path& path, float distance, const math::Vector3D& from, const math::Vector2D& reference) {
    const math::Vector3D ahead = path.pointAt(distance + 0.5f) - from;
    math::Vector2D direction(ahead.x, -ahead.z);
    direction.normalize();
    return direction.angleTo(reference);
}

}  // namespace

// Only a reference to the path is kept; it must outlive the chain.
Chain::Chain(const Path& path, std::uint32_t length) : m_path(path), m_length(length) { fillQueue(); }

math::Vector3D Chain::pufferPosition() const { return m_path.pointAt(m_rearDistance); }

// ---- the bubbles made up front ------------------------------------------------------------------

void Chain::fillQueue() {
    m_queue.clear();
    if (m_length == 0) return;
    Level* level = normalLevel();
    const std::uint32_t batches = level ? level->combosPerChain() : 1;
    for (std::uint32_t batch = 1; batch <= batches && m_queue.size() < m_length; ++batch) {
        const std::uint32_t remaining = m_length - m_queue.size();
        // Each batch but the last takes a random share of what is left and the last takes the
        // rest, so the queue ends with m_length bubbles, each batch laid into the earlier ones.
        const std::uint32_t count =
            batch < batches ? static_cast<std::uint32_t>(math::randomInt(1, static_cast<int>(remaining))) : remaining;
        addRuns(count);
    }
    addPickup();
}

void Chain::addRuns(std::uint32_t count) {
    Level* level = normalLevel();
    const std::int32_t colors = level ? static_cast<std::int32_t>(level->numColors()) : COLOR_COUNT;
    std::uint32_t insertAt = m_queue.isEmpty() ? 0 : static_cast<std::uint32_t>(randomBelow(m_queue.size()));
    std::int32_t previous = NO_COLOR;
    std::uint32_t added = 0;
    while (added < count) {
        std::int32_t color = randomBelow(colors);
        while (color == previous && colors > 1) color = randomBelow(colors);
        std::uint32_t run = static_cast<std::uint32_t>(math::randomInt(3, 6));
        run = std::min(run, count - added);
        Bubble bubble;
        bubble.setColor(color);
        for (std::uint32_t i = 0; i < run; ++i) {
            if (m_queue.isEmpty() || insertAt >= m_queue.size()) {
                m_queue.put(bubble);
            } else {
                m_queue.insertAt(insertAt, bubble);
            }
            ++added;
        }
        // Moving half a run in makes the next run split the last: four reds at 0 to 3, then three
        // greens inserted at 2, give R R G G G R R, and popping the greens joins four reds.
        if (run > 1) insertAt += run / 2;
        previous = color;
    }
}

void Chain::addPickup() {
    Level* level = normalLevel();
    if (m_queue.isEmpty() || !level || !level->hasPickups()) return;
    // One random queued bubble carries the level's pickup and the pickup radius.
    Bubble& chosen = *m_queue.getRef(static_cast<std::uint32_t>(randomBelow(m_queue.size())));
    chosen.setPickup(level->choosePickup());
    chosen.setTargetRadius(PICKUP_BUBBLE_RADIUS);
}

// ---- one frame of play --------------------------------------------------------------------------

void Chain::spawnBubble(float step) {
    static const Symbol DROP(u"waterDrop2");
    m_spawnTimer -= step;
    if (m_spawnTimer > 0.0f) return;
    // Data may give a chain no bubbles to bring out; it then brings none.
    if (m_queue.isEmpty()) {
        m_spawnedCount = m_length;
        return;
    }
    // The queue's front goes to index 0 of m_bubbles, beside the puffer; indices grow towards the
    // head.
    Bubble bubble = m_queue.removeAt(0);
    bubble.setPosition(pufferPosition());
    if (Level* level = normalLevel()) level->queueSound(DROP, bubble.position(), 1.0f, math::randomFloat(0.9f, 1.1f));
    bubble.setDistance(0.0f);
    bubble.setRadius(0.0f);
    if (m_bubbles.isEmpty()) {
        m_bubbles.put(bubble);
    } else {
        m_bubbles.insertAt(0, bubble);
    }
    ++m_spawnedCount;
    m_spawnTimer += SPAWN_INTERVAL;
}

void Chain::update(float step) {
    static const Symbol SURFACE(u"pufferSurface");
    m_age += step;
    if (m_age > 1.6f && !m_surfaced) {
        m_surfaced = true;
        startMotion(SURFACE, pufferPosition(), 0.0f, math::Vector3D());
        if (Level* level = normalLevel()) level->showIntroPuffer(*this);
    }
    if (m_age > 2.0f && m_spawnedCount < m_length) {
        spawnBubble(step);
        if (m_spawnedCount == m_length) {
            if (Level* level = normalLevel()) level->showMatchThree();
        }
    }
    bool pulling = false;
    float pushedFront = m_rearDistance + PUFFER_ROOM;
    const bool atRest = updateBubbles(step, pulling, pushedFront);
    if (m_spawnedCount == m_length) updatePusher(step, pushedFront);
    // The combo count resets only on a frame where nothing pulls back and the walk saw no pop or
    // burst.
    if (!pulling && atRest) m_comboCount = 0;
    updatePuffer(step);
    updateWake(step);
}

bool Chain::updateBubbles(float step, bool& pulling, float& pushedFront) {
    bool contiguous = true;
    bool atRest = true;
    pushedFront = m_rearDistance + PUFFER_ROOM;
    float front = m_rearDistance + PUFFER_ROOM;
    pulling = false;
    std::uint32_t i = 0;
    while (i < m_bubbles.size()) {
        Bubble* bubble = m_bubbles.getRef(i);
        // Taken before the bubble's update, so spacing uses last frame's radius and offset.
        const float r = bubble->effectiveRadius();
        bubble->setFreezeTime(m_puffer.freezeTime());
        bubble->update(step);
        if (bubble->isPopped()) {
            const bool gap = bubble->opensGap();
            // i is not advanced, so the bubble that moves into index i, the first one in front of
            // the removed one, is handled next and judged by the gap rule.
            m_bubbles.removeAt(i);
            if (gap && i < m_bubbles.size()) applyGapRule(i);
            atRest = false;
            continue;
        }
        if (contiguous) {
            if (bubble->distance() <= pushedFront + r) {
                pushedFront = bubble->distance() + r;
            } else {
                contiguous = false;
            }
        }
        if (bubble->distance() <= front + r) {
            // A puffer at 10 gives front 10.5; a bubble of effective radius 0.5 at 10.8 is pushed
            // to 11.0 and front becomes 11.5, so the next must be at 12.0 or beyond.
            bubble->setDistance(front + r);
            // closeGap can run pop scripts, so the pointer is fetched again before the bubble is
            // used.
            if (bubble->isPullingBack() && closeGap(i)) atRest = false;
            bubble = m_bubbles.getRef(i);
        }
        if (bubble->isPullingBack()) atRest = false;
        if (!bubble->isPopped()) front = bubble->distance() + r;
        // A touching bubble's velocity is kept between the pusher's speed and 0: at speed 2 a
        // velocity of -3 becomes 0, and at speed -1 it becomes -1.
        if (contiguous) bubble->setVelocity(std::min(0.0f, std::max(bubble->velocity(), m_speed)));
        pulling = pulling || bubble->isPullingBack();
        // Once one bubble pulls back, it and all bubbles ahead of it lose about 0.23 speed per
        // frame at step 1/60.
        if (pulling) bubble->setVelocity(bubble->velocity() - PULL_BACK * step);
        bubble->setPosition(m_path.pointAt(bubble->distance()));
        // The slide ends once the offset is under 0.01; the landed bubble is then matched, or it
        // plays the drop sound.
        if (bubble->isSettling() && bubble->offsetAmount() < 0.01f) {
            bubble->setSettling(false);
            if (checkMatch(i)) {
                atRest = false;
            } else if (Level* level = normalLevel()) {
                static const Symbol DROP(u"waterDrop2");
                level->queueSound(DROP, m_bubbles.getRef(i)->position(), 1.0f, 1.0f);
            }
        }
        ++i;
    }
    return atRest;
}

void Chain::updatePusher(float step, float pushedFront) {
    Level* level = normalLevel();
    // The level's push speed (2 without one), scaled down over the last 25 units ahead of the
    // touching group, floored at 0.1, times the roll factor, and zero while frozen: push speed 2
    // with 10 units left gives 0.8.
    float target = level ? level->pushSpeed() : 2.0f;
    const float remaining = m_path.length() - pushedFront;
    if (remaining < 25.0f) target *= remaining / 25.0f;
    if (target < 0.1f) target = 0.1f;
    target *= level ? level->rollFactor() : 1.0f;
    if (m_puffer.isFrozen()) target = 0.0f;
    if (target < m_speed) {
        m_speed = target;
    } else if (target > m_speed) {
        m_speed = std::min(target, m_speed + options().pusherAcceleration * step);
    }
    m_rearDistance += m_speed * step;
    // m_speed can turn negative after closeGap; the puffer stops at the path's start.
    if (m_rearDistance < 0.0f) m_rearDistance = 0.0f;
}

void Chain::updatePuffer(float step) {
    const math::Vector3D at = m_rearDistance == 0.0f ? m_path.startPoint() : m_path.pointAt(m_rearDistance);
    m_puffer.setPosition(at);
    m_puffer.setAge(m_age);
    m_puffer.setHeading(headingAlong(m_path, m_rearDistance, at, math::Vector2D(0.0f, -1.0f)));
    m_puffer.updateFreeze(step);
}

void Chain::updateWake(float step) {
    static const Symbol WAKE(u"motionWake");
    if (!m_surfaced) return;
    m_wakeTimer -= step;
    if (m_wakeTimer > 0.0f) return;
    // At most one wake each 0.7 s, at the surfaced bubble nearest the head, moving along the path
    // at the pusher's speed, or still when that speed is negative.
    m_wakeTimer = 0.7f;
    for (std::uint32_t i = m_bubbles.size(); i-- > 0;) {
        const Bubble& bubble = *m_bubbles.getRef(i);
        if (!bubble.isAtSurface()) continue;
        const math::Vector3D at = m_path.pointAt(bubble.distance());
        math::Vector3D velocity = m_path.pointAt(bubble.distance() + 0.5f) - at;
        const float angle = headingAlong(m_path, bubble.distance(), at, math::Vector2D(0.0f, 1.0f));
        velocity.normalize();
        velocity *= std::max(0.0f, m_speed);
        startMotion(WAKE, at, angle, velocity);
        return;
    }
}

void Chain::freeze(float seconds) {
    if (isIntro()) return;
    m_puffer.setFreezeTime(seconds);
}

// ---- shots --------------------------------------------------------------------------------------

std::uint32_t Chain::insertShot(std::uint32_t index, const Bubble& shot, const math::Vector3D& previousPosition) {
    const Bubble hit = *m_bubbles.getRef(index);
    Bubble inserted = shot;
    const math::Vector3D step = math::scaled(inserted.position() - previousPosition, 0.1f);
    math::Vector3D probe = previousPosition;
    const math::Sphere hitSphere(hit.position(), hit.radius());
    // Steps from the previous position to the current one in tenths; the first probe touching the
    // hit bubble is where the shot is drawn, or else it stays where it is.
    for (int i = 0; i < 10; ++i) {
        if (math::Sphere(probe, inserted.radius()).intersects(hitSphere)) {
            inserted.setPosition(probe);
            break;
        }
        probe += step;
    }
    const math::Vector3D ahead = m_path.pointAt(hit.distance() + 0.5f) - hit.position();
    // The shot goes in front when it lies on the side the path heads towards: a hit at index 4
    // gives index 5 in front, or 4 behind, pushing the hit bubble on.
    const bool inFront = ahead.dot(inserted.position() - hit.position()) >= 0.0f;
    const std::uint32_t at = inFront ? index + 1 : index;
    const std::int64_t neighbour = inFront ? static_cast<std::int64_t>(index) + 1 : static_cast<std::int64_t>(index) - 1;
    // The rest spot is pushed outside the hit bubble, then outside the neighbour on the shot's
    // side.
    math::Vector3D rest = math::constrainToSphere(math::Sphere(inserted.position(), inserted.radius()), hitSphere,
                                                  math::SIDE_OUTSIDE);
    if (neighbour >= 0 && neighbour < static_cast<std::int64_t>(m_bubbles.size())) {
        const Bubble& next = *m_bubbles.getRef(static_cast<std::uint32_t>(neighbour));
        rest = math::constrainToSphere(math::Sphere(rest, inserted.radius()), math::Sphere(next.position(), next.radius()),
                                       math::SIDE_OUTSIDE);
    }
    // Only the hit bubble's distance plus or minus its radius; the walk's spacing then pushes the
    // bubbles apart.
    const float distance = inFront ? hit.distance() + hit.radius() : hit.distance() - hit.radius();
    const math::Vector3D place = m_path.pointAt(distance);
    // The offset from place to rest spot is kept as a unit direction and a length, so the bubble
    // is drawn at the rest spot and slides home as the length shrinks.
    math::Vector3D offset = rest - place;
    const float length = offset.length();
    if (length != 0.0f) offset /= length;
    inserted.setOffsetAmount(length);
    inserted.setOffsetDirection(offset);
    inserted.setDistance(distance);
    inserted.setPosition(place);
    inserted.setSettling(true);
    if (at >= m_bubbles.size()) {
        m_bubbles.put(inserted);
    } else {
        m_bubbles.insertAt(at, inserted);
    }
    return at;
}

// ---- questions ----------------------------------------------------------------------------------

bool Chain::hasColor(std::int32_t index) const {
    for (const Bubble& bubble : m_bubbles)
        if (!bubble.isPopped() && bubble.color() == index) return true;
    return false;
}

std::uint32_t Chain::countColor(std::int32_t index) const {
    std::uint32_t count = 0;
    for (const Bubble& bubble : m_bubbles) count += !bubble.isPopped() && bubble.color() == index ? 1 : 0;
    for (const Bubble& bubble : m_queue) count += bubble.color() == index ? 1 : 0;
    return count;
}

std::int32_t Chain::mostCommonColor() const {
    std::int32_t best = 0;
    std::uint32_t most = 0;
    for (std::int32_t color = 0; color < COLOR_COUNT; ++color) {
        const std::uint32_t count = countColor(color);
        // With >= a tie goes to the higher index; with no bubbles anywhere all counts are 0 and
        // the result is 6.
        if (count >= most) {
            most = count;
            best = color;
        }
    }
    return best;
}

bool Chain::hasSettlingBubble() const {
    for (const Bubble& bubble : m_bubbles)
        if (bubble.isSettling()) return true;
    return false;
}

bool Chain::hasPoppedBubble() const {
    for (const Bubble& bubble : m_bubbles)
        if (bubble.isPopped()) return true;
    return false;
}

bool Chain::hasPullingBubble() const {
    for (const Bubble& bubble : m_bubbles)
        if (bubble.isPullingBack()) return true;
    return false;
}

bool Chain::hasPickupBubble() const {
    for (const Bubble& bubble : m_bubbles)
        if (bubble.pickup() != 0) return true;
    return false;
}

void Chain::submitToRenderLists() {
    Level* level = normalLevel();
    if (!level) return;
    const auto submit = [&](video::Renderable3D* item, bool below) {
        if (below) {
            level->addToUnderwaterPass(item);
        } else {
            level->addToDefaultPass(item);
        }
    };
    submit(&m_puffer, m_puffer.isBelowSurface());
    for (std::uint32_t i = 0; i < m_bubbles.size(); ++i) {
        Bubble* bubble = m_bubbles.getRef(i);
        submit(bubble, bubble->isBelowSurface());
    }
}

}  // namespace pufferPopper
