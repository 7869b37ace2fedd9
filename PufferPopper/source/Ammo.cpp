/*
 * Shots fired from the launcher. Each shot builds an aim path while loaded, follows that path once
 * fired, and passes what it strikes to virtual hit handlers, which the bubble, bomb, starfish,
 * missile and spread shots override. The aim path comes from sweeping a capsule forward against
 * puffers, bubble-popping objects and bubbles; when nothing is struck, the path reflects off the
 * left or right screen edge up to MAX_AIM_DEPTH times. Flight measures distance travelled along
 * that same path, and each frame collide tests the capsule between the last position and the new
 * one. The spread shot moves its pebbles by their own velocities instead. The guide is drawn as
 * textured strips, each cut into clip rectangles so only pixels near the visible line are shaded.
 */
#include "PufferPopper/source/Ammo.h"

#include <algorithm>
#include <cmath>

#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "framework/Shell.h"
#include "billboard/Billboard3D.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "mesh/Primitives.h"
#include "minigame/MinigameEngine.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace pufferPopper {

namespace {

// Deepest recursion of computeAimPath. Depths 0 to 3 each add one segment, so a path has at most
// four segments and reflects off the screen sides at most three times.
constexpr std::uint32_t MAX_AIM_DEPTH = 3;
// Length of the capsule swept from the launch point to find the first thing struck. Anything
// farther is not found, and the path goes on toward a screen edge instead.
constexpr float AIM_REACH = 50.0f;
// A picture 32 pixels wide drawn a unit wide.
constexpr float PICTURE_SCALE = 1.0f / 32.0f;

// ---- the beam's clip rectangles ----
//
// Most of the beam's strip is transparent: its picture shows a narrow line
// down the middle. Each strip is drawn once per rectangle of a few that lie
// side by side along it on the screen, share no pixel and together hold every
// pixel the strip's picture can colour, so that the renderer shades only the
// pixels near the line; the pixels it keeps are drawn exactly as they would be
// without the rectangles.

// Whole pixels kept beyond what the strip can colour (the renderer's
// rounding of the strip's corners and texture coordinates).
constexpr float BEAM_CLIP_MARGIN = 1.0f;
// A further draw of the strip pays when it spares at least this many pixels.
constexpr float BEAM_CLIP_DRAW_PIXELS = 4000.0f;
// Most slices tried: beamClipRectangles compares every count from 1 to this and keeps the
// cheapest.
constexpr int BEAM_CLIP_MOST_RECTANGLES = 12;

// A window position in pixels, x rightward and y upward from the lower-left corner.
struct WindowPoint {
    float x;
    float y;
};

// The point in window pixels (from the lower-left corner) where the canvas's
// world, view and projection matrices and the viewport put it; false at or
// behind the eye.
bool toWindow(const math::Matrix& transform, const math::Rectangle& viewport, const math::Vector3D& point,
              WindowPoint& out) {
    // The homogeneous point. transform.m is read with index r*4 + column, so each row of the
    // matrix multiplies this column vector.
    const float in[4] = {point.x, point.y, point.z, 1.0f};
    float clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = transform.m[r * 4] * in[0] + transform.m[r * 4 + 1] * in[1] + transform.m[r * 4 + 2] * in[2] +
                  transform.m[r * 4 + 3] * in[3];
    // The negated test also rejects a NaN w. Dividing by a w near zero or below it would blow the
    // point up or mirror it.
    if (!(clip[3] > 1e-6f)) return false;
    // The perspective divide gives -1..1, which is mapped onto the viewport. With viewport x 0 and
    // width 800, an x/w of 0 lands at 400 and 1 lands at 800.
    out.x = viewport.m_x + (clip[0] / clip[3] + 1.0f) * 0.5f * viewport.m_w;
    out.y = viewport.m_y + (clip[1] / clip[3] + 1.0f) * 0.5f * viewport.m_h;
    // Rejects infinities that very large matrix entries can still produce.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// The extent across the axis (0 x, 1 y) of the convex polygon's part between
// `from` and `to` along it; false when the polygon does not reach there.
bool extentWithin(const WindowPoint* polygon, int count, int axis, float from, float to, float& low, float& high) {
    // low and high mean something only once any is true; take seeds them from the first value.
    bool any = false;
    auto along = [axis](const WindowPoint& p) { return axis == 0 ? p.x : p.y; };
    auto across = [axis](const WindowPoint& p) { return axis == 0 ? p.y : p.x; };
    auto take = [&](float value) {
        low = any ? std::min(low, value) : value;
        high = any ? std::max(high, value) : value;
        any = true;
    };
    // For a convex polygon, the slab between from and to along the axis cuts out a convex piece.
    // That piece's corners are the polygon's corners inside the slab plus the edges' crossings of
    // the two ends, so their across values bound it.
    for (int i = 0; i < count; ++i) {
        const WindowPoint& a = polygon[i];
        const WindowPoint& b = polygon[(i + 1) % count];
        const float a0 = along(a), b0 = along(b);
        if (a0 >= from && a0 <= to) take(across(a));
        // Where the edge crosses either end of the span.
        for (const float end : {from, to}) {
            // The strict tests skip an edge that only touches an end; a corner lying exactly on an
            // end was already taken by the test above.
            if ((a0 < end && b0 > end) || (a0 > end && b0 < end)) {
                // Example: an edge from (0,10) to (10,30), measured along x with end 5, gives t =
                // 0.5 and an across value of 20.
                const float t = (end - a0) / (b0 - a0);
                take(across(a) + (across(b) - across(a)) * t);
            }
        }
    }
    // False when no corner lies in the span and no edge crosses its ends, so the polygon lies
    // wholly to one side.
    return any;
}

// The rectangles (whole pixels, from the lower-left corner of the window, as
// Window::setClip takes them) for a strip whose coloured part is the convex
// quadrilateral `corners` (window pixels), within `limit`; as few as pay.
void beamClipRectangles(const WindowPoint corners[4], const math::Rectangle& limit,
                        std::vector<math::Rectangle>& rectangles) {
    // Cleared first so every early return leaves no rectangles; the caller then draws the strip
    // nowhere.
    rectangles.clear();
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    // Split along the longer side of the screen box.
    const int axis = maxX - minX >= maxY - minY ? 0 : 1;
    const float limitFrom = axis == 0 ? limit.m_x : limit.m_y;
    const float limitTo = limitFrom + (axis == 0 ? limit.m_w : limit.m_h);
    const float acrossFrom = axis == 0 ? limit.m_y : limit.m_x;
    const float acrossTo = acrossFrom + (axis == 0 ? limit.m_h : limit.m_w);
    // The span is the screen box widened by the margin, in whole pixels at its outer ends, and cut
    // to the limit.
    const float first = std::max(std::floor(axis == 0 ? minX : minY) - BEAM_CLIP_MARGIN, limitFrom);
    const float last = std::min(std::ceil(axis == 0 ? maxX : maxY) + BEAM_CLIP_MARGIN, limitTo);
    // The strip lies wholly outside the limit: no rectangles.
    if (!(last > first)) return;
    std::vector<math::Rectangle> tried;
    float best = 0.0f;
    // Worked cost, ignoring margins and thickness: a strip running diagonally across an 800 by 600
    // box costs about 480000/n + 4000n pixels for n slices. That is least near n = 11.
    for (int count = 1; count <= BEAM_CLIP_MOST_RECTANGLES; ++count) {
        tried.clear();
        float cost = 0.0f;
        for (int i = 0; i < count; ++i) {
            // Inner boundaries are rounded, and the same expression gives one slice's to and the
            // next slice's from. Neighbouring rectangles therefore share an edge exactly, with no
            // gap or overlap.
            const float from = i == 0 ? first : std::round(first + (last - first) * i / count);
            const float to = i + 1 == count ? last : std::round(first + (last - first) * (i + 1) / count);
            float low = 0.0f, high = 0.0f;
            // A slice's extent is measured one margin wider at each end. A slice the polygon
            // misses adds no rectangle and no cost.
            if (!(to > from) ||
                !extentWithin(corners, 4, axis, from - BEAM_CLIP_MARGIN, to + BEAM_CLIP_MARGIN, low, high))
                continue;
            // Across the slice, the rectangle spans the polygon's extent widened by the margin and
            // cut to the limit.
            const float bottom = std::max(std::floor(low) - BEAM_CLIP_MARGIN, acrossFrom);
            const float top = std::min(std::ceil(high) + BEAM_CLIP_MARGIN, acrossTo);
            if (!(top > bottom)) continue;
            tried.push_back(axis == 0 ? math::Rectangle(from, bottom, to - from, top - bottom)
                                      : math::Rectangle(bottom, from, top - bottom, to - from));
            // Cost is the pixels shaded plus a fixed charge for each extra draw.
            cost += (to - from) * (top - bottom) + BEAM_CLIP_DRAW_PIXELS;
        }
        // The strict comparison keeps the smaller count on a tie. The count of 1 always seeds
        // best, even at zero cost when no slice met the polygon.
        if (count == 1 || cost < best) {
            best = cost;
            rectangles = tried;
        }
    }
}

// A new particle system of the definition at (0, 0); none without a database.
ParticleSystem* newShotParticles(Symbol name) {
    KorveldDatabase* database = db();
    if (!database) return nullptr;
    ParticleSystemDefinition* definition = database->particleSystemFactory()->particleSystemDefinition(name);
    // The system is placed at the origin. AmmoAreaBomb places its fuse through the canvas matrix
    // instead, and callers test the result for null before use.
    return definition ? definition->createAt(math::Vector2D(0.0f, 0.0f), 0.0f) : nullptr;
}

animation::Skeleton* shotSkeleton(Symbol name) {
    KorveldDatabase* database = db();
    // Looked up in the skeleton manager on every call; null without a database or without a
    // skeleton of that name.
    return database ? database->skeletonManager()->skeleton(name) : nullptr;
}

// The skeleton posed at the time, scaled in x and y.
void renderShotSkeleton(video::Canvas& canvas, Symbol name, float time, float scale) {
    animation::Skeleton* skeleton = shotSkeleton(name);
    if (!skeleton) return;
    // The scale is pushed and popped around the draw so it does not reach what the caller renders
    // next.
    canvas.pushMatrix();
    canvas.scale(scale, scale, 1.0f);
    // pose sets the frame from the caller's time immediately before rendering.
    skeleton->pose(time);
    skeleton->render(canvas);
    canvas.popMatrix();
}

const Symbol& starburstName() {
    // A function-local static: built once on first call, then shared by the starfish and the
    // rainbow missile.
    static const Symbol name(u"starburstRotate");
    return name;
}

}  // namespace

// The length is cached so that totalLength, segmentAt and pointAt need no square roots.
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

// Sum of the cached segment lengths; 0 for an empty path.
float AimPath::totalLength() const {
    float total = 0.0f;
    for (const AimSegment& segment : m_segments) total += segment.length;
    return total;
}

// Walks the segments, subtracting each length from distance until one segment is longer than what
// remains. The last segment takes any distance past the end, and an empty path gives 0. Example:
// lengths 3 and 5 with distance 4 give segment 1, one unit into it.
std::uint32_t AimPath::segmentAt(float distance) const {
    for (std::uint32_t i = 0; i < m_segments.size(); ++i) {
        const AimSegment& segment = *m_segments.getRef(i);
        if (segment.length > distance || i + 1 == m_segments.size()) return i;
        distance -= segment.length;
    }
    return 0;
}

// Same walk as segmentAt, then interpolation within the chosen segment. A distance beyond the end
// gives a point past the last segment's end, along its line: lengths 3 and 5 at distance 10 give
// 7/5 of the last segment. A negative distance lies behind the start.
math::Vector3D AimPath::pointAt(float distance) const {
    for (std::uint32_t i = 0; i < m_segments.size(); ++i) {
        const AimSegment& segment = *m_segments.getRef(i);
        if (segment.length > distance || i + 1 == m_segments.size()) {
            // A zero-length segment has no direction, so its start stands for it and the division
            // by zero is avoided.
            if (segment.length <= 0.0f) return segment.start;
            return segment.start + math::scaled(segment.end - segment.start, distance / segment.length);
        }
        distance -= segment.length;
    }
    // Reached only for an empty path: the origin.
    return math::Vector3D();
}

Ammo::Ammo() = default;

Ammo::~Ammo() = default;

// Every method below tests this for null, so shots do nothing while no engine is current.
Level* Ammo::level() {
    PufferPopper* engine = currentEngine();
    return engine ? engine->normalLevel() : nullptr;
}

void Ammo::setState(std::int32_t state) {
    // Setting the same state again keeps stateTime running, so animations timed by it do not
    // restart.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

math::Vector3D Ammo::launchPosition() const {
    Level* owner = level();
    if (!owner) return math::Vector3D();
    // While waiting, the shot sits at the next-shot spot; otherwise it sits at the launch spot.
    // Both are mapped from the screen onto the water plane.
    return owner->screenToWater(m_state == WAITING ? nextShotScreenPosition() : launchScreenPosition());
}

void Ammo::update(float step) {
    m_stateTime += step;
    Level* owner = level();
    // The aim path is rebuilt every loaded frame, so both the guide and a later fire follow the
    // current aim direction.
    if (m_state == LOADED && owner) computeAimPath(launchPosition(), owner->aimDirection(), radius(), 0);
}

void Ammo::fire() {
    static const Symbol FIRE_SOUND(u"cannonFire3");
    Level* owner = level();
    // A shot fired before any loaded update has no path yet. Flight reads the path, so it must
    // exist before FLYING begins.
    if (m_aimPath.size() == 0 && owner) computeAimPath(launchPosition(), owner->aimDirection(), radius(), 0);
    if (owner) owner->queueSound(FIRE_SOUND, launchPosition(), 1.0f, 1.0f);
    setState(FLYING);
}

math::Vector3D Ammo::advance(float step) {
    // Distance accumulates as speed times step and is looked up on the aim path. Past the path's
    // end, the point goes on along the last segment until collide finishes the shot above the
    // fade-out line.
    m_travelled += step * m_speed;
    return m_aimPath.pointAt(m_travelled);
}

// Any puffer hit ends the shot. Subclasses that call this add their effects afterwards.
void Ammo::onHitPuffer(const math::Capsule&, std::uint32_t, std::uint32_t) { setState(FINISHED); }

// A bubble hit ends the shot. AmmoStarfish overrides this without calling it, so its flight goes
// on through bubbles.
void Ammo::onHitBubble(const math::Capsule&, std::uint32_t, std::uint32_t, std::uint32_t) { setState(FINISHED); }

void Ammo::onHitObject(const math::Capsule&, std::uint32_t object, const math::Vector3D&) {
    Level* owner = level();
    // An object index out of range is ignored.
    if (!owner || object >= owner->objectCount()) return;
    Object& hit = owner->object(object);
    // Only objects that pop bubbles stop the shot, but every struck object is told of the contact.
    if (hit.popsBubbles()) setState(FINISHED);
    hit.onContact(0.0f);
}

void Ammo::computeAimPath(const math::Vector3D& start, const math::Vector3D& direction, float radius,
                          std::uint32_t depth) {
    // Only the outer call clears; segments from deeper, reflected calls append to the same path.
    if (depth == 0) m_aimPath.clear();
    Level* owner = level();
    if (depth > MAX_AIM_DEPTH || !owner) return;
    const float length = direction.length();
    // A zero or NaN direction leaves the path as it is, which is empty at depth 0.
    if (!(length > 0.0f)) return;
    const math::Vector3D unit = math::scaled(direction, 1.0f / length);
    const math::Capsule shape(start, start + math::scaled(unit, AIM_REACH), radius);

    bool hit = false;
    float nearest = 0.0f;
    // Keeps the smallest squared distance from start among the points offered.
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
        // The aim passes through inactive objects and through objects that do not pop bubbles.
        if (!object.isActive() || !object.popsBubbles() || !object.sweptContact(shape, point)) continue;
        const float x = owner->worldToScreen(point).x;
        // An object contact counts only when it is on screen horizontally, between 0 and 800
        // pixels.
        if (x >= 0.0f && x <= 800.0f) consider(point);
    }
    // Bubbles count only for shots whose hitsBubbles holds. The bubble's centre, not the contact
    // point, gives the distance.
    if (hitsBubbles() && owner->firstBubbleHit(shape, trackIndex, chainIndex, bubbleIndex))
        consider(owner->track(trackIndex).chain(chainIndex).bubbleAt(bubbleIndex).position());
    if (hit) {
        // The segment is laid along the aim direction for the nearest distance, so it ends on the
        // line of aim rather than at the struck point itself.
        m_aimPath.add(start, start + math::scaled(unit, std::sqrt(nearest)));
        return;
    }

    // Nothing struck: the aim is followed as the screen line y = slope*x + intercept. A vertical
    // screen direction takes slope 10000.
    const math::Vector2D s0 = owner->worldToScreen(start);
    const math::Vector2D s1 = owner->worldToScreen(start + unit);
    const float slope = s1.x != s0.x ? (s1.y - s0.y) / (s1.x - s0.x) : 10000.0f;
    const float intercept = s0.y - slope * s0.x;
    // The side the aim heads for: x 800 when moving right on screen, otherwise x 0.
    const float edgeX = s1.x > s0.x ? 800.0f : 0.0f;
    const float edgeY = slope * edgeX + intercept;
    const float top = owner->fadeoutScreenY().m_second;
    // The line meets that side below the fade-out line, so the path reflects. Example: s0
    // (400,100) and s1 (420,110) give slope 0.5, intercept -100 and y 300 at x 800. With top 600,
    // the path goes to (800,300) and continues toward (780,310), which is the screen step with its
    // x negated.
    if (edgeY > 0.0f && edgeY < top) {
        const math::Vector2D edge(edgeX, edgeY);
        const math::Vector3D w = owner->screenToWater(edge);
        m_aimPath.add(start, w);
        const math::Vector3D w2 = owner->screenToWater(edge + math::Vector2D(-(s1.x - s0.x), s1.y - s0.y));
        // The reflected direction is the difference of the two points mapped into the water plane,
        // so the next depth sweeps on from the edge.
        computeAimPath(w, w2 - w, radius, depth + 1);
        return;
    }
    // Otherwise the path ends where the line reaches the fade-out height. Example: s0 (400,100)
    // and s1 (410,120) give slope 2 and intercept -700. At x 800, y would be 900, above top 600,
    // so the path ends at x = (600+700)/2 = 650.
    m_aimPath.add(start, owner->screenToWater(math::Vector2D((top - intercept) / slope, top)));
}

// Tests one frame's swept capsule, and the order sets priority: a puffer first, then a bubble,
// then the first active object touched. At most one handler runs.
void Ammo::collide(const math::Capsule& shape) {
    Level* owner = level();
    if (!owner) return;
    std::uint32_t trackIndex = 0, chainIndex = 0, bubbleIndex = 0;
    math::Vector3D point;
    if (owner->firstPufferHit(shape, trackIndex, chainIndex, point)) {
        onHitPuffer(shape, trackIndex, chainIndex);
        return;
    }
    if (owner->firstBubbleHit(shape, trackIndex, chainIndex, bubbleIndex)) {
        onHitBubble(shape, trackIndex, chainIndex, bubbleIndex);
        return;
    }
    for (std::uint32_t i = 0; i < owner->objectCount(); ++i) {
        Object& object = owner->object(i);
        if (!object.isActive() || !object.sweptContact(shape, point)) continue;
        onHitObject(shape, i, point);
        break;
    }
    // Reached after an object hit or after no hit: a shot whose new end lies above the fade-out
    // line on screen is finished.
    if (owner->worldToScreen(shape.end).y > owner->fadeoutScreenY().m_second) setState(FINISHED);
}

// Built on first use and kept. beamClip requires the transparent flag and depth writes off; if
// either were changed, every beam would be drawn in one full pass. Culling is off so the strip
// shows whichever way its corners wind.
mesh::Mesh& Ammo::beamMesh() {
    if (!m_beamMesh) {
        m_beamMeshData.reset(mesh::makeStrip(mesh::MeshDefinition::KIND_COLORS, 2));
        // The vertices are rewritten for every segment drawn.
        m_beamMeshData->setUseVertexBuffer(false);
        m_beamMeshData->setTransparent(true);
        m_beamMesh.reset(mesh::Mesh::create(m_beamMeshData.get()));
        m_beamMesh->m_cull = false;
        m_beamMesh->m_depthWrite = false;
    }
    return *m_beamMesh;
}

void Ammo::renderBeamSegment(video::Canvas& canvas, const AimSegment& segment, bool last, const Color& color,
                             Symbol texture) {
    // The segment's direction in the x-z plane; its y values come from the segment's ends.
    const math::Vector2D along(segment.end.x - segment.start.x, segment.end.z - segment.start.z);
    if (along.x == 0.0f && along.y == 0.0f) return;
    mesh::Mesh& beam = beamMesh();
    mesh::MeshDefinition& strip = *m_beamMeshData;
    // The strip needs its four corners and a part to carry the texture.
    if (strip.vertexCount() < 4 || strip.partCount() == 0) return;
    // Half the beam width, turned by the angle from the segment's direction to (0,-1), gives the
    // offset across the segment. f and g lie on either side of it.
    math::Vector2D f(-options().beamWidth / 2.0f, 0.0f);
    f.rotate(along.angleTo(math::Vector2D(0.0f, -1.0f)));
    const math::Vector2D g(-f.x, -f.y);
    // Texture v runs from 1 at the start to 0 on the last segment, covering the whole picture. On
    // other segments it runs to 0.5, covering the half with v from 0.5 to 1.
    const float v = last ? 0.0f : 0.5f;
    strip.position(0).set(segment.start.x + f.x, segment.start.y, segment.start.z + f.y);
    strip.position(1).set(segment.start.x + g.x, segment.start.y, segment.start.z + g.y);
    strip.position(2).set(segment.end.x + f.x, segment.end.y, segment.end.z + f.y);
    strip.position(3).set(segment.end.x + g.x, segment.end.y, segment.end.z + g.y);
    // Even corners take u = 0 and odd corners u = 1; beamClip relies on this layout when it maps
    // picture columns onto the strip.
    strip.texCoord(0).set(0.0f, 1.0f);
    strip.texCoord(1).set(1.0f, 1.0f);
    strip.texCoord(2).set(0.0f, v);
    strip.texCoord(3).set(1.0f, v);
    KorveldDatabase* database = db();
    strip.part(0)->setTexture(database ? database->textureManager()->texture(texture) : nullptr);
    // One mesh serves every segment and both layers, so its vertex buffer is marked stale after
    // each rewrite.
    strip.invalidateVertexBuffer();
    canvas.pushColor();
    canvas.multiplyColor(color);
    // m_beamClip is kept between calls as scratch space for the rectangles.
    std::vector<math::Rectangle>& rectangles = m_beamClip;
    video::Window* window = video::Window::instance();
    // Without a window, or when clipping cannot be shown to keep the same pixels, the strip is
    // drawn once in full. A true result with an empty list draws nothing.
    if (!window || !beamClip(canvas, *window, beam, rectangles)) {
        beam.render(canvas);
    } else {
        // The window's own clip is saved and restored so the caller's clip survives. beamClip also
        // used that clip as the limit for the rectangles.
        const bool clipped = window->hasClip();
        const math::Rectangle before = window->clip();
        for (const math::Rectangle& rectangle : rectangles) {
            window->setClip(rectangle);
            beam.render(canvas);
        }
        if (clipped)
            window->setClip(before);
        else
            window->clearClip();
    }
    canvas.popColor();
}

// Returns true with the rectangles to draw in, possibly none, only when the strip's clear texels
// are shown to leave pixels unchanged. False means the caller draws once without clipping.
bool Ammo::beamClip(video::Canvas& canvas, const video::Window& window, const mesh::Mesh& beam,
                    std::vector<math::Rectangle>& rectangles) {
    // Only where a texel of alpha 0 leaves the pixel as it was: blended
    // normally or added, the picture's alpha taken as it is.
    const video::RenderState::BlendStyle blend =
        canvas.hasBlendStyleOverride() ? canvas.blendStyleOverride() : beam.m_blendStyle;
    const video::RenderState::TextureStyle style =
        canvas.hasTextureStyleOverride() ? canvas.textureStyleOverride() : beam.m_textureStyle;
    if ((blend != video::RenderState::BLEND_NORMAL && blend != video::RenderState::BLEND_ADDITIVE) ||
        style != video::RenderState::TEXTURE_STYLE_NORMAL)
        return false;
    const mesh::MeshDefinition* definition = beam.definition();
    // The column mapping below assumes the four-corner strip that renderBeamSegment writes.
    if (!definition || definition->vertexCount() != 4 || definition->partCount() == 0) return false;
    // Blended, and writing no depth: a fragment of alpha 0 then leaves no trace.
    if (!definition->isTransparent() && blend == video::RenderState::BLEND_NORMAL) return false;
    // An override on the canvas wins over the mesh's own setting, as it does for blend and texture
    // style.
    if (canvas.hasDepthWriteOverride() ? canvas.depthWriteOverride() : beam.m_depthWrite) return false;
    const mesh::MeshDefinition& strip = *definition;
    mesh::Part* part = strip.part(0);
    Texture* texture = part ? part->texture() : nullptr;
    TextureSimple* picture = texture ? texture->simpleTexture() : nullptr;
    // A picture with smaller levels is not told apart here.
    if (!picture || picture->mipmap()) return false;
    math::Rectangle visible;
    // visibleBounds gives the texel rectangle of the picture whose alpha is above 0. False here
    // means no texel can colour a pixel.
    if (!picture->visibleBounds(visible)) {
        rectangles.clear();   // nothing to colour
        return true;
    }
    // The columns of the picture that can give a pixel alpha above 0: the
    // visible ones and, filtered, half a texel beside them; and half a texel
    // more.
    const float side = static_cast<float>(picture->size());
    if (!(side > 0.0f)) return false;
    // Example: a 32-texel picture with visible columns 12 to 19 (x 12, width 8) gives u0 = 11/32
    // and u1 = 21/32.
    const float u0 = (visible.m_x - 1.0f) / side;
    const float u1 = (visible.m_x + visible.m_w + 1.0f) / side;
    // Near either side, a repeating picture's filter reaches round to the other.
    if (u0 <= 0.0f || u1 >= 1.0f) return false;
    // The viewport as the device has it (whole pixels), unless the display is
    // turned and the device's axes are not the window's.
    if (framework::Shell::exists() && framework::Shell::instance()->orientation() != 0) return false;
    // Device pixels are whole numbers. The viewport's height and top are truncated in a top-down
    // frame, then turned back to a bottom-up y. Example: window height 600 and viewport (0, 0.5,
    // 800, 599.5) give height 599, top 0 and y 1.
    const math::Rectangle viewport = window.viewport();
    const float height = static_cast<float>(window.pixelSize().h);
    const float deviceHeight = std::trunc(viewport.m_h);
    const float deviceTop = std::trunc(height - (viewport.m_y + viewport.m_h));
    const math::Rectangle device(std::trunc(viewport.m_x), height - (deviceTop + deviceHeight),
                                 std::trunc(viewport.m_w), deviceHeight);
    // An existing window clip limits the rectangles; otherwise the device viewport does.
    const math::Rectangle limit = window.hasClip() ? window.clip() : device;
    // World first, then view, then projection: the same product toWindow expects.
    const math::Matrix transform = canvas.topMatrix(video::Canvas::PROJECTION) *
                                   (canvas.topMatrix(video::Canvas::VIEW) * canvas.topMatrix(video::Canvas::WORLD));
    // The strip's picture runs across from u = 0 (its even corners) to 1.
    WindowPoint corners[4];
    // Corner i lies at across[i] between even vertex from[i] and the odd vertex after it. Going
    // start u0, start u1, end u1, end u0 walks round the quadrilateral in order, as extentWithin
    // needs.
    const float across[4] = {u0, u1, u1, u0};
    const std::uint32_t from[4] = {0, 0, 2, 2};
    for (int i = 0; i < 4; ++i) {
        const math::Vector3D& even = strip.position(from[i]);
        const math::Vector3D& odd = strip.position(from[i] + 1);
        const math::Vector3D point = even + math::scaled(odd - even, across[i]);
        // A corner at or behind the eye cannot be placed in the window, so clipping is given up.
        if (!toWindow(transform, device, point, corners[i])) return false;
    }
    beamClipRectangles(corners, limit, rectangles);
    return true;
}

// Each segment is drawn twice: a glow in the shot's colour, then a white core. Each draw gets its
// own clip rectangles.
void Ammo::renderAimGuide(video::Canvas& canvas, const Color& color, Symbol picture, float size) {
    static const Symbol GLOW(u"beamGlow");
    static const Symbol CORE(u"beamCore");
    for (std::uint32_t i = 0; i < m_aimPath.size(); ++i) {
        const bool last = i + 1 == m_aimPath.size();
        renderBeamSegment(canvas, m_aimPath.segment(i), last, color, GLOW);
        renderBeamSegment(canvas, m_aimPath.segment(i), last, Color(1.0f, 1.0f, 1.0f, 1.0f), CORE);
    }
    // With no picture name, the guide is the beam alone.
    if (!picture.text() || !*picture.text()) return;
    // Dots sit at whole units from the end of the path, capped at 1000, back to 1; a path shorter
    // than 1 gets none. Alpha is 1 - d/whole, so with whole 5 the dots at 5, 4, 3, 2, 1 get 0,
    // 0.2, 0.4, 0.6, 0.8.
    const float whole = std::floor(std::fmin(m_aimPath.totalLength(), 1000.0f));
    for (float d = whole; d >= 1.0f; d -= 1.0f) {
        Billboard3D dot;
        dot.setDefinition(db(), picture);
        dot.setAlignment(2);
        dot.setPosition(m_aimPath.pointAt(d));
        dot.setInitialScale(math::Vector2D(PICTURE_SCALE * size, PICTURE_SCALE * size));
        dot.setInitialColor(Color(1.0f, 1.0f, 1.0f, 1.0f - d / whole));
        dot.render(canvas);
    }
}

// ---- the bubble shot --------------------------------------------------------------------------

void AmmoBubble::setState(std::int32_t state) {
    // An unchanged state changes nothing, not even the bubble's target radius.
    if (state == this->state()) return;
    Ammo::setState(state);
    // The bubble eases toward its waiting or loaded size, animated by m_bubble.update.
    if (state == WAITING) m_bubble.setTargetRadius(NEXT_SHOT_RADIUS);
    if (state == LOADED) m_bubble.setTargetRadius(BUBBLE_RADIUS);
}

void AmmoBubble::update(float step) {
    Ammo::update(step);
    m_bubble.update(step);
    // Until fired, the bubble follows the launcher and may switch to a colour some chain still
    // holds.
    if (state() == WAITING || state() == LOADED) {
        m_bubble.setPosition(launchPosition());
        keepColorAvailable();
    } else if (state() == FLYING) {
        // The bubble stands where the frame takes it before it collides: a
        // chain it hits looks for the point of contact between its last
        // place and this one.
        const math::Vector3D previous = m_bubble.position();
        m_bubble.setPosition(advance(step));
        // collide sweeps this capsule, from the last place to the new one, with the shot's radius.
        collide(math::Capsule(previous, m_bubble.position(), radius()));
    }
}

void AmmoBubble::fire() {
    Ammo::fire();
    // Flight starts after Ammo::fire has made the path and set FLYING. The bubble is put back at
    // the launch point so the first capsule starts there.
    startFlight(options().launchSpeed);
    m_bubble.setPosition(launchPosition());
}

void AmmoBubble::onHitPuffer(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain) {
    Ammo::onHitPuffer(shape, track, chain);
    // On a puffer, the shot bubble bursts instead of joining a chain.
    m_bubble.pop();
}

void AmmoBubble::onHitBubble(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain,
                             std::uint32_t bubble) {
    Ammo::onHitBubble(shape, track, chain, bubble);
    // The chain takes the shot bubble in beside the one struck, given the frame's starting point
    // as where the bubble came from.
    if (Level* owner = level()) owner->track(track).chain(chain).insertShot(bubble, m_bubble, shape.start);
}

void AmmoBubble::onHitObject(const math::Capsule& shape, std::uint32_t object, const math::Vector3D& point) {
    Ammo::onHitObject(shape, object, point);
    // The bubble pops only when an object has ended the shot; other objects leave it flying.
    if (state() == FINISHED) m_bubble.pop();
}

// Keeps the bubble's colour if any chain holds that colour or any chain is still spawning.
// Otherwise it takes the colour of a random bubble on the first chain that has bubbles. With no
// such chain, nothing changes.
void AmmoBubble::keepColorAvailable() {
    Level* owner = level();
    if (!owner) return;
    Chain* firstWithBubbles = nullptr;
    for (std::uint32_t t = 0; t < owner->trackCount(); ++t) {
        Track& track = owner->track(t);
        for (std::uint32_t c = 0; c < track.chainCount(); ++c) {
            Chain& chain = track.chain(c);
            // Returning here ends the whole search, across every track.
            if (chain.hasColor(m_bubble.color()) || chain.isSpawning()) return;
            if (!firstWithBubbles && chain.bubbleCount() > 0) firstWithBubbles = &chain;
        }
    }
    if (!firstWithBubbles) return;
    const int last = static_cast<int>(firstWithBubbles->bubbleCount()) - 1;
    m_bubble.setColor(firstWithBubbles->bubbleAt(static_cast<std::uint32_t>(math::randomInt(0, last))).color());
}

void AmmoBubble::render3D(video::Canvas& canvas, Symbol pass) {
    // The guide shows only while loaded; the bubble is drawn in every state up to FLYING.
    if (state() == LOADED) renderAimGuide(canvas, colorOf(m_bubble.color()));
    if (state() <= FLYING) m_bubble.render3D(canvas, pass);
}

// ---- shots with a place of their own ----------------------------------------------------------

void AmmoFlier::update(float step) {
    Ammo::update(step);
    if (state() == WAITING || state() == LOADED) {
        // Before flight, m_position tracks the launch point.
        m_position = launchPosition();
    } else if (state() == FLYING) {
        const math::Vector3D previous = m_position;
        m_position = advance(step);
        collide(math::Capsule(previous, m_position, radius()));
    }
}

void AmmoFlier::fire() {
    Ammo::fire();
    // Each flier scales the launch speed option by its own factor.
    startFlight(options().launchSpeed * m_speedScale);
    m_position = launchPosition();
}

math::Vector3D AmmoFlier::drawnAt() const {
    // Before flight, m_position changes only in update, so the live launch position is read
    // instead.
    return state() == WAITING || state() == LOADED ? launchPosition() : m_position;
}

// Before flight the shot is drawn at the launcher's display scale; in flight it is drawn at scale
// 1.
float AmmoFlier::drawnScale() const { return state() == WAITING || state() == LOADED ? displayScale() : 1.0f; }

void AmmoFlier::renderPicture(video::Canvas& canvas, Symbol picture) {
    Billboard3D shown;
    shown.setDefinition(db(), picture);
    shown.setAlignment(2);
    shown.setPosition(drawnAt());
    const float scale = PICTURE_SCALE * drawnScale();
    shown.setInitialScale(math::Vector2D(scale, scale));
    shown.render(canvas);
}

// The fuse particle system is made once with the bomb and may be null.
AmmoAreaBomb::AmmoAreaBomb() : AmmoFlier(0.35f), m_fuse(newShotParticles(Symbol(u"cocoBombFuse"))) {}

AmmoAreaBomb::~AmmoAreaBomb() = default;

void AmmoAreaBomb::update(float step) {
    AmmoFlier::update(step);
    // The fuse burns in every state, not only in flight.
    if (m_fuse) m_fuse->update(step);
}

void AmmoAreaBomb::onHitPuffer(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain) {
    Ammo::onHitPuffer(shape, track, chain);
    explode();
}

void AmmoAreaBomb::onHitBubble(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain,
                               std::uint32_t bubble) {
    Ammo::onHitBubble(shape, track, chain, bubble);
    explode();
}

void AmmoAreaBomb::onHitObject(const math::Capsule& shape, std::uint32_t object, const math::Vector3D& point) {
    Ammo::onHitObject(shape, object, point);
    // Explodes only when the object ended the shot, that is, when it pops bubbles.
    if (state() == FINISHED) explode();
}

// Pops every bubble, on every chain, whose centre lies within 6 units of the bomb (squared
// distance under 36), then runs the area bomb script there. m_position is where the last frame's
// flight left the bomb.
void AmmoAreaBomb::explode() {
    static const Symbol AREA_BOMB(u"areaBomb");
    Level* owner = level();
    if (!owner) return;
    for (std::uint32_t t = 0; t < owner->trackCount(); ++t) {
        Track& track = owner->track(t);
        for (std::uint32_t c = 0; c < track.chainCount(); ++c) {
            Chain& chain = track.chain(c);
            for (std::uint32_t b = 0; b < chain.bubbleCount(); ++b)
                if ((chain.bubbleAt(b).position() - m_position).lengthSquared() < 36.0f) chain.bubbleAt(b).pop();
        }
    }
    owner->engine().callScriptAtWorldPosition(AREA_BOMB, m_position, true);
}

void AmmoAreaBomb::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol BOMB(u"cocoBomb");
    if (state() == LOADED) renderAimGuide(canvas, Color(1.0f, 1.0f, 1.0f, 1.0f), BOMB);
    if (state() > FLYING) return;
    renderPicture(canvas, BOMB);
    if (!m_fuse) return;
    // The fuse burns at the nut's top right, facing the camera.
    const float scale = drawnScale();
    canvas.pushMatrix();
    canvas.translateVector3D(drawnAt());
    // The camera's rotation turns the fuse to face the camera.
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(scale, scale, scale);
    // Because the display scale is applied first, the 0.1 offset grows and shrinks with the bomb.
    // The 0.02 scale then sizes the particle units.
    canvas.translate(0.1f, 0.1f, 0.0f);
    canvas.scale(0.02f, 0.02f, 0.02f);
    m_fuse->render(canvas);
    canvas.popMatrix();
}

// Counts the timer down only in flight. On reaching zero it runs the effects script at the shot
// and restarts the timer at interval plus up to 0.02 either way. There is at most one burst per
// frame, however large the step.
void AmmoFlier::updateTail(float step, float& timer, Symbol effects, float interval) {
    if (state() != FLYING) return;
    timer -= step;
    if (timer > 0.0f) return;
    if (Level* owner = level()) owner->engine().callScriptAtWorldPosition(effects, m_position, true);
    timer = math::randomFloat(-0.02f, 0.02f) + interval;
}

AmmoStarfish::AmmoStarfish() : AmmoFlier(1.0f) {}

AmmoStarfish::~AmmoStarfish() = default;

void AmmoStarfish::fire() {
    AmmoFlier::fire();
    // A new trail is made on every fire, replacing any earlier one.
    m_trail.reset(newShotParticles(Symbol(u"sparkleTrail")));
}

void AmmoStarfish::update(float step) {
    AmmoFlier::update(step);
    updateTail(step, m_tailTimer, Symbol(u"starfishTailEffects"), 0.01f);
    // The trail advances only in flight and holds still once the shot is done.
    if (state() == FLYING && m_trail) m_trail->update(step);
}

// Does not call Ammo::onHitBubble: the star pops the bubble it touches and stays FLYING. collide
// reports one bubble per frame.
void AmmoStarfish::onHitBubble(const math::Capsule&, std::uint32_t track, std::uint32_t chain, std::uint32_t bubble) {
    static const Symbol POP(u"pop");
    Level* owner = level();
    if (!owner) return;
    owner->track(track).chain(chain).bubbleAt(bubble).pop();
    owner->queueSound(POP, m_position, 1.0f, 1.0f);
}

void AmmoStarfish::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol STAR(u"throwingStar");
    if (state() == LOADED) renderAimGuide(canvas, Color(1.0f, 1.0f, 1.0f, 1.0f), STAR);
    if (state() > FLYING) return;
    canvas.pushMatrix();
    canvas.translateVector3D(drawnAt());
    // Each rotation applies to everything drawn after it: the starburst is turned but not spun,
    // while the star is also spun.
    canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
    if (state() == LOADED) renderShotSkeleton(canvas, starburstName(), stateTime(), PICTURE_SCALE);
    // Spins 700 degrees per second of state time.
    canvas.rotate(stateTime() * 700.0f, 0.0f, 0.0f, 1.0f);
    const float scale = PICTURE_SCALE * drawnScale();
    canvas.scale(scale, scale, 1.0f);
    Billboard2D star(db(), STAR);
    star.render(canvas);
    canvas.popMatrix();
}

// The tail timer starts at a random 0 to 0.05, so the first tail burst comes within that much
// flight time.
AmmoRainbowMissile::AmmoRainbowMissile() : AmmoFlier(1.25f), m_tailTimer(math::randomFloat(0.0f, 0.05f)) {}

void AmmoRainbowMissile::update(float step) {
    AmmoFlier::update(step);
    updateTail(step, m_tailTimer, Symbol(u"rainbowMissileTailEffects"), 0.05f);
}

void AmmoRainbowMissile::onHitPuffer(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain) {
    Ammo::onHitPuffer(shape, track, chain);
    hitEffect();
}

void AmmoRainbowMissile::onHitBubble(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain,
                                     std::uint32_t bubble) {
    static const Symbol POP(u"pop");
    // Unlike the starfish, the missile ends its flight on a bubble, and it also pops that bubble.
    Ammo::onHitBubble(shape, track, chain, bubble);
    Level* owner = level();
    if (!owner) return;
    owner->track(track).chain(chain).bubbleAt(bubble).pop();
    owner->queueSound(POP, m_position, 1.0f, 1.0f);
    hitEffect();
}

void AmmoRainbowMissile::onHitObject(const math::Capsule& shape, std::uint32_t object, const math::Vector3D& point) {
    Ammo::onHitObject(shape, object, point);
    hitEffect();
}

void AmmoRainbowMissile::hitEffect() {
    static const Symbol HIT(u"rainbowMissileHit");
    static const Symbol ABOVE_WATER(u"aboveWater");
    if (Level* owner = level()) owner->addEffect(HIT, m_position, 0.03125f, ABOVE_WATER);
}

void AmmoRainbowMissile::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol MISSILE(u"rainbowMissile");
    if (state() == LOADED) {
        // Hue turns 720 degrees per second of state time, wrapped to 0..359. At 0.75 s, 540 wraps
        // to 180.
        const float hue = static_cast<float>(static_cast<std::int64_t>(stateTime() * 720.0f) % 360);
        canvas.pushColor();
        // The guide is drawn at half alpha through the canvas colour, which is popped straight
        // after.
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
        renderAimGuide(canvas, Color::fromHSVA(hue, 1.0f, 1.0f, 1.0f));
        canvas.popColor();
    }
    if (state() > FLYING) return;
    // A fixed 0.35 in flight; before that, half the launcher's display scale.
    const float size = state() == FLYING ? 0.35f : displayScale() * 0.5f;
    canvas.pushMatrix();
    canvas.translateVector3D(drawnAt());
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    if (state() == LOADED) renderShotSkeleton(canvas, starburstName(), stateTime(), size * PICTURE_SCALE);
    renderShotSkeleton(canvas, MISSILE, stateTime(), size * PICTURE_SCALE);
    canvas.popMatrix();
}

// ---- the spread -------------------------------------------------------------------------------

AmmoSpread::AmmoSpread() {
    // Trail lines run from width 0.2 at their start to 0 at their end.
    m_trails.m_skeletonScale = 0.01f;
    m_trails.m_lineStyle.m_lineWidthStart = 0.2f;
    m_trails.m_lineStyle.m_lineWidthEnd = 0.0f;
}

void AmmoSpread::fire() {
    Ammo::fire();
    Level* owner = level();
    const math::Vector3D aim = owner ? owner->aimDirection() : math::Vector3D();
    const math::Vector3D start = launchPosition();
    // Each pebble gets 0.585 to 0.65 of the launch speed, and a turn of up to 15 degrees either
    // way from the aim about the y axis. The y part is only scaled.
    for (Pebble& pebble : m_pebbles) {
        const float speed = options().launchSpeed * 0.65f * math::randomFloat(0.9f, 1.0f);
        // Turned about (0, -1, 0): clockwise seen from above.
        const float radians = math::randomFloat(-15.0f, 15.0f) * 3.14159265f / 180.0f;
        const float c = std::cos(radians), s = std::sin(radians);
        pebble.velocity = math::Vector3D((aim.x * c - aim.z * s) * speed, aim.y * speed, (aim.x * s + aim.z * c) * speed);
        // A pebble not moving toward negative z is dead at once and never flies.
        pebble.alive = pebble.velocity.z < 0.0f;
        pebble.position = start;
    }
    // One trail spark per pebble starts at the launch point, and spark i belongs to pebble i.
    m_trails.spawn(PEBBLES, start);
    // A pebble dead from the start leaves no spark at the launcher.
    for (std::uint32_t i = 0; i < PEBBLES; ++i)
        if (!m_pebbles[i].alive)
            if (video::Spark* spark = m_trails.spark(i)) spark->finish();
}

void AmmoSpread::update(float step) {
    Ammo::update(step);
    if (state() != FLYING) return;
    // Flight time is shared by all pebbles: after 4 s, every pebble still alive ends.
    m_flightTime += step;
    bool anyAlive = false;
    for (std::uint32_t index = 0; index < PEBBLES; ++index) {
        Pebble& pebble = m_pebbles[index];
        if (!pebble.alive) continue;
        const math::Vector3D previous = pebble.position;
        pebble.position += math::scaled(pebble.velocity, step);
        // Each pebble sweeps its own capsule of radius 0.5 instead of following the aim path.
        const math::Capsule shape(previous, pebble.position, 0.5f);
        Level* owner = level();
        bool hit = false;
        if (owner) {
            std::uint32_t t = 0, c = 0, b = 0;
            math::Vector3D point;
            // A struck bubble is popped; a puffer or a bubble-popping object only stops the
            // pebble. The first match in this order wins.
            if (owner->firstBubbleHit(shape, t, c, b)) {
                owner->track(t).chain(c).bubbleAt(b).pop();
                hit = true;
            } else if (owner->firstPufferHit(shape, t, c, point)) {
                hit = true;
            } else {
                for (std::uint32_t i = 0; i < owner->objectCount() && !hit; ++i)
                    hit = owner->object(i).sweptContact(shape, point) && owner->object(i).popsBubbles();
            }
        }
        // A pebble ending by hit or by time starts the spread shot script where it is. This runs
        // once per pebble, because dead pebbles are skipped.
        if (hit || m_flightTime > 4.0f) {
            if (PufferPopper* engine = currentEngine())
                engine->startMotionScript(Symbol(u"spreadShot"), pebble.position, 0.0f, math::Vector3D());
        }
        bool passed = false;
        if (owner) {
            const math::Vector2D p1 = owner->worldToScreen(pebble.position);
            const math::Vector2D p0 = owner->worldToScreen(previous);
            const math::Vector2D d(p1.x - p0.x, p1.y - p0.y);
            // A pebble reflects off a side only once its previous screen point is already past
            // that edge and still moving outward. The screen step with x negated is mapped back to
            // the water plane, and the old speed is kept.
            if ((d.x > 0.0f && p0.x > 800.0f) || (d.x < 0.0f && p0.x < 0.0f)) {
                const float slope = d.x != 0.0f ? d.y / d.x : 10000.0f;
                const float edgeX = d.x > 0.0f ? 800.0f : 0.0f;
                const math::Vector2D e(edgeX, slope * edgeX + (p0.y - slope * p0.x));
                const math::Vector3D from = owner->screenToWater(e);
                math::Vector3D turned = owner->screenToWater(e + math::Vector2D(-d.x, d.y)) - from;
                const float length = turned.length();
                if (length > 0.0f) pebble.velocity = math::scaled(turned, pebble.velocity.length() / length);
            }
            // A pebble above the fade-out line on screen ends.
            passed = p1.y > owner->fadeoutScreenY().m_second;
        }
        if (hit || m_flightTime > 4.0f || passed) {
            pebble.alive = false;
            if (video::Spark* spark = m_trails.spark(index)) spark->finish();
        }
        anyAlive = anyAlive || pebble.alive;
    }
    // Sparks follow every pebble, live or dead; a dead pebble's finished spark follows its
    // unchanging position.
    for (std::uint32_t i = 0; i < PEBBLES; ++i)
        if (video::Spark* spark = m_trails.spark(i)) spark->follow(step, m_pebbles[i].position);
    // The shot finishes only once every pebble is dead.
    if (!anyAlive) setState(FINISHED);
}

void AmmoSpread::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol PEBBLE(u"pebble");
    if (state() == LOADED) renderAimGuide(canvas, Color(1.0f, 1.0f, 1.0f, 1.0f), PEBBLE, 0.5f);
    // Trails are drawn both in flight and after FINISHED, while only live pebbles get a picture.
    if (state() != FLYING && state() != FINISHED) return;
    m_trails.render3D(canvas, Symbol::empty());
    for (const Pebble& pebble : m_pebbles) {
        if (!pebble.alive) continue;
        Billboard3D shown;
        shown.setDefinition(db(), PEBBLE);
        shown.setAlignment(2);
        shown.setPosition(pebble.position);
        shown.setInitialScale(math::Vector2D(PICTURE_SCALE * 0.5f, PICTURE_SCALE * 0.5f));
        shown.render(canvas);
    }
}

}  // namespace pufferPopper
