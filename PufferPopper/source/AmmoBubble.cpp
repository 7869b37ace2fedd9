/*
 * Implements the bubble shot and the bent aim path it follows. While the shot waits or is loaded,
 * update pins it to the launcher and keeps its colour usable; while loaded, computeAimPath
 * rebuilds the path each frame, and render3D draws a beam along it. fire switches to flight, and
 * each later update moves the bubble a distance along AimPath::pointAt and sweeps a capsule from
 * its old place to its new one through collide. collide ends the shot on a puffer, a bubble, a
 * stopping object or the far screen edge.
 */
#include "PufferPopper/source/AmmoBubble.h"

#include <cmath>

#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "billboard/Quad3D.h"
#include "bang/KorveldDatabase.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace pufferPopper {

namespace {

// Recursion depths 0 to 3 each add one segment, so a path has at most four segments.
constexpr std::uint32_t MAX_AIM_DEPTH = 3;
// Length of the probe capsule cast from each segment start; hits farther away are not seen.
constexpr float AIM_REACH = 50.0f;

// The beam quad laid flat along the segment, in the colour, on the texture.
void drawBeam(video::Canvas& canvas, const AimSegment& segment, bool last, const Color& color, Symbol texture) {
    // Works in the water plane (x, z); y is carried through unchanged from the segment ends.
    const math::Vector2D along(segment.end.x - segment.start.x, segment.end.z - segment.start.z);
    // A zero-length segment has no direction to orient the quad, so nothing is drawn.
    if (along.x == 0.0f && along.y == 0.0f) return;
    const float angle = along.angleTo(math::Vector2D(0.0f, -1.0f));
    // Half the beam width, turned by the segment's angle, gives the sideways offset f; g is the
    // opposite side, so the quad is beamWidth wide and centred on the segment.
    math::Vector2D f(-options().beamWidth / 2.0f, 0.0f);
    f.rotate(angle);
    const math::Vector2D g(-f.x, -f.y);
    // The texture runs from v=1 to v=0.5 on inner segments and to v=0 on the last, so only the
    // last segment reaches the far end of the texture.
    const float v = last ? 0.0f : 0.5f;
    Quad3D quad;
    quad.vertex(0).set(segment.start.x + f.x, segment.start.y, segment.start.z + f.y);
    quad.vertex(1).set(segment.start.x + g.x, segment.start.y, segment.start.z + g.y);
    quad.vertex(2).set(segment.end.x + g.x, segment.end.y, segment.end.z + g.y);
    quad.vertex(3).set(segment.end.x + f.x, segment.end.y, segment.end.z + f.y);
    quad.texCoord(0).set(0.0f, 1.0f);
    quad.texCoord(1).set(1.0f, 1.0f);
    quad.texCoord(2).set(1.0f, v);
    quad.texCoord(3).set(0.0f, v);
    for (unsigned i = 0; i < 4; ++i) quad.color(i) = color;
    video::RenderSettings& settings = quad.renderSettings();
    settings.m_lit = false;
    settings.m_cull = false;
    settings.m_depthWrite = false;
    // Without a database the quad is drawn with no texture set.
    if (KorveldDatabase* database = db()) settings.m_texture = database->textureManager()->texture(texture);
    quad.render(canvas);
}

}  // namespace

void AimSegment::set(const math::Vector3D& from, const math::Vector3D& to) {
    start = from;
    end = to;
    length = (to - from).length();
}

void AimPath::add(const math::Vector3D& from, const math::Vector3D& to) {
    AimSegment segment;
    segment.set(from, to);
    m_segments.put(segment);
}

float AimPath::totalLength() const {
    float total = 0.0f;
    for (const AimSegment& segment : m_segments) total += segment.length;
    return total;
}

// Walks the segments, subtracting each length. For example, with lengths 3 and 4 and distance 5: 3
// > 5 fails, leaving 2; 4 > 2 holds, so the result is 1. A distance past the end returns the last
// index, and an empty path returns 0.
std::uint32_t AimPath::segmentAt(float distance) const {
    for (std::uint32_t i = 0; i < m_segments.size(); ++i) {
        const AimSegment& segment = *m_segments.getRef(i);
        if (segment.length > distance || i + 1 == m_segments.size()) return i;
        distance -= segment.length;
    }
    return 0;
}

math::Vector3D AimPath::pointAt(float distance) const {
    for (std::uint32_t i = 0; i < m_segments.size(); ++i) {
        const AimSegment& segment = *m_segments.getRef(i);
        if (segment.length > distance || i + 1 == m_segments.size()) {
            // A zero-length segment returns its start, which avoids dividing by zero.
            if (segment.length <= 0.0f) return segment.start;
            // On the last segment, the fraction may exceed 1 and continue past the end. For
            // example, with lengths 3 and 4 and distance 10, the remainder is 7, which gives 7/4
            // of the last segment.
            return segment.start + math::scaled(segment.end - segment.start, distance / segment.length);
        }
        distance -= segment.length;
    }
    return math::Vector3D();
}

// Returns null when no engine is running; every caller checks for this.
Level* AmmoBubble::level() const {
    PufferPopper* engine = currentEngine();
    return engine ? engine->normalLevel() : nullptr;
}

void AmmoBubble::setState(std::int32_t state) {
    // Setting the same state again returns early, so stateTime is not reset.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // Only the target radius changes here; Bubble::update grows or shrinks the actual radius
    // towards it over later frames.
    if (state == WAITING) m_bubble.setTargetRadius(NEXT_SHOT_RADIUS);
    if (state == LOADED) m_bubble.setTargetRadius(BUBBLE_RADIUS);
}

math::Vector3D AmmoBubble::launchPosition() const {
    Level* owner = level();
    if (!owner) return math::Vector3D();
    // The screen point depends on the state, so it must be read after any state change.
    return owner->screenToWater(m_state == WAITING ? nextShotScreenPosition() : launchScreenPosition());
}

void AmmoBubble::update(float step) {
    m_stateTime += step;
    Level* owner = level();
    // The path is rebuilt every frame while loaded, so it follows the current aim and the current
    // positions of chains and objects.
    if (m_state == LOADED && owner) computeAimPath(launchPosition(), owner->aimDirection(), radius(), 0);
    m_bubble.update(step);
    if (m_state == WAITING || m_state == LOADED) {
        m_bubble.setPosition(launchPosition());
        // Runs every frame before firing, so the shot's colour is corrected whenever chains lose
        // it.
        keepColorAvailable();
    } else if (m_state == FLYING) {
        const math::Vector3D previous = m_bubble.position();
        // Distance along the path grows by speed times step, and the bubble is placed on the path
        // at that distance.
        m_travelled += step * m_speed;
        m_bubble.setPosition(m_aimPath.pointAt(m_travelled));
        // The capsule covers the whole move this frame, so hits between frames are not skipped.
        collide(math::Capsule(previous, m_bubble.position(), m_bubble.radius()));
    }
}

void AmmoBubble::fire() {
    static const Symbol FIRE_SOUND(u"cannonFire3");
    Level* owner = level();
    // A path is built only if none exists yet; otherwise the last loaded frame's path is kept.
    if (m_aimPath.size() == 0 && owner) computeAimPath(launchPosition(), owner->aimDirection(), radius(), 0);
    if (owner) owner->queueSound(FIRE_SOUND, launchPosition(), 1.0f, 1.0f);
    // The state changes before the following launchPosition call, so that call uses the launch
    // point rather than the next-shot point.
    setState(FLYING);
    m_travelled = 0.0f;
    m_speed = options().launchSpeed;
    m_bubble.setPosition(launchPosition());
}

void AmmoBubble::keepColorAvailable() {
    Level* owner = level();
    if (!owner) return;
    Chain* firstWithBubbles = nullptr;
    for (std::uint32_t t = 0; t < owner->trackCount(); ++t) {
        Track& track = owner->track(t);
        for (std::uint32_t c = 0; c < track.chainCount(); ++c) {
            Chain& chain = track.chain(c);
            // If any chain already holds this colour, or any chain is still spawning, the colour
            // is left alone.
            if (chain.hasColor(m_bubble.color()) || chain.isSpawning()) return;
            if (!firstWithBubbles && chain.bubbleCount() > 0) firstWithBubbles = &chain;
        }
    }
    // With no chain holding bubbles, the colour stays as it is.
    if (!firstWithBubbles) return;
    // The colour is taken from a random bubble of the first chain with bubbles, in
    // track-then-chain order.
    const int last = static_cast<int>(firstWithBubbles->bubbleCount()) - 1;
    m_bubble.setColor(firstWithBubbles->bubbleAt(static_cast<std::uint32_t>(math::randomInt(0, last))).color());
}

void AmmoBubble::computeAimPath(const math::Vector3D& start, const math::Vector3D& direction, float radius,
                                std::uint32_t depth) {
    // Only the outermost call clears the path; bounce recursion appends to it.
    if (depth == 0) m_aimPath.clear();
    Level* owner = level();
    if (depth > MAX_AIM_DEPTH || !owner) return;
    const float length = direction.length();
    // A zero-length or NaN direction adds nothing; the negated comparison also rejects NaN.
    if (!(length > 0.0f)) return;
    const math::Vector3D unit = math::scaled(direction, 1.0f / length);
    const math::Capsule shape(start, start + math::scaled(unit, AIM_REACH), radius);

    bool hit = false;
    float nearest = 0.0f;
    // Keeps the smallest squared distance from start among all candidate hit points.
    auto consider = [&](const math::Vector3D& point) {
        const float squared = (point - start).lengthSquared();
        if (!hit || squared < nearest) nearest = squared;
        hit = true;
    };
    std::uint32_t trackIndex = 0, chainIndex = 0, bubbleIndex = 0;
    math::Vector3D point;
    if (owner->firstPufferHit(shape, trackIndex, chainIndex, point)) consider(point);
    for (std::uint32_t i = 0; i < owner->objectCount(); ++i) {
        Object& object = owner->object(i);
        if (!object.isActive() || !object.popsBubbles() || !object.sweptContact(shape, point)) continue;
        const float x = owner->worldToScreen(point).x;
        // A stopping object counts only if its contact point lies within screen x 0 to 800.
        if (x >= 0.0f && x <= 800.0f) consider(point);
    }
    if (owner->firstBubbleHit(shape, trackIndex, chainIndex, bubbleIndex))
        consider(owner->track(trackIndex).chain(chainIndex).bubbleAt(bubbleIndex).position());
    if (hit) {
        // The segment ends on the aim line at the nearest hit's distance, which need not be the
        // hit point itself.
        m_aimPath.add(start, start + math::scaled(unit, std::sqrt(nearest)));
        return;
    }

    const math::Vector2D s0 = owner->worldToScreen(start);
    const math::Vector2D s1 = owner->worldToScreen(start + unit);
    // A vertical screen line gets slope 10000, so the intercept and edge maths stay finite.
    const float slope = s1.x != s0.x ? (s1.y - s0.y) / (s1.x - s0.x) : 10000.0f;
    const float intercept = s0.y - slope * s0.x;
    // The line is followed to the side edge it is heading towards.
    const float edgeX = s1.x > s0.x ? 800.0f : 0.0f;
    const float edgeY = slope * edgeX + intercept;
    const float top = owner->fadeoutScreenY().m_second;
    // If the line meets the side edge below the far line, the path bounces there; otherwise it
    // ends at the far line.
    if (edgeY > 0.0f && edgeY < top) {
        const math::Vector2D edge(edgeX, edgeY);
        const math::Vector3D w = owner->screenToWater(edge);
        m_aimPath.add(start, w);
        // Flipping the screen x step mirrors the direction off the side wall; mapping it back to
        // the water gives the new direction.
        const math::Vector3D w2 = owner->screenToWater(edge + math::Vector2D(-(s1.x - s0.x), s1.y - s0.y));
        computeAimPath(w, w2 - w, radius, depth + 1);
        return;
    }
    // The end point solves the screen line for y equal to the far line.
    m_aimPath.add(start, owner->screenToWater(math::Vector2D((top - intercept) / slope, top)));
}

void AmmoBubble::collide(const math::Capsule& shape) {
    Level* owner = level();
    if (!owner) return;
    std::uint32_t trackIndex = 0, chainIndex = 0, bubbleIndex = 0;
    math::Vector3D point;
    // Checks run in order: puffer, then bubble, then objects, and the first hit wins. Puffer and
    // bubble hits return before the edge check.
    if (owner->firstPufferHit(shape, trackIndex, chainIndex, point)) {
        setState(FINISHED);
        m_bubble.pop();
        return;
    }
    if (owner->firstBubbleHit(shape, trackIndex, chainIndex, bubbleIndex)) {
        setState(FINISHED);
        // The chain takes its own copy of this bubble, placed by the capsule's start.
        owner->track(trackIndex).chain(chainIndex).insertShot(bubbleIndex, m_bubble, shape.start);
        return;
    }
    for (std::uint32_t i = 0; i < owner->objectCount(); ++i) {
        Object& object = owner->object(i);
        // Only the first active object in contact is handled.
        if (!object.isActive() || !object.sweptContact(shape, point)) continue;
        if (object.popsBubbles()) setState(FINISHED);
        // onContact runs even when the object does not stop the shot; in that case the shot flies
        // on.
        object.onContact(0.0f);
        if (m_state == FINISHED) m_bubble.pop();
        break;
    }
    // A shot past the far screen line ends without popping.
    if (owner->worldToScreen(shape.end).y > owner->fadeoutScreenY().m_second) setState(FINISHED);
}

void AmmoBubble::renderAimGuide(video::Canvas& canvas, const Color& color) {
    static const Symbol GLOW(u"beamGlow");
    static const Symbol CORE(u"beamCore");
    for (std::uint32_t i = 0; i < m_aimPath.size(); ++i) {
        const bool last = i + 1 == m_aimPath.size();
        // Each segment draws the coloured glow first, then the white core over it.
        drawBeam(canvas, m_aimPath.segment(i), last, color, GLOW);
        drawBeam(canvas, m_aimPath.segment(i), last, Color(1.0f, 1.0f, 1.0f, 1.0f), CORE);
    }
}

void AmmoBubble::render3D(video::Canvas& canvas, Symbol pass) {
    if (m_state == LOADED) renderAimGuide(canvas, colorOf(m_bubble.color()));
    // WAITING, LOADED and FLYING draw the bubble; FINISHED and MADE do not.
    if (m_state <= FLYING) m_bubble.render3D(canvas, pass);
}

}  // namespace pufferPopper
