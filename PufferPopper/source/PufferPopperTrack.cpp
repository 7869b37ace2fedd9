/*
 * Runs one track: reading its settings, sending chains down its path, updating, scoring and
 * removing them, merging a chain into the one behind when they touch, and giving hit tests against
 * puffers and bubbles. `read` replaces the path and deletes every chain, because chains run on the
 * path they were made with. Waiting puffers match `maxChains` and lose one per chain sent. Crumbs
 * are rebuilt on each `read`, and crumbs and path effects take their positions from a placement
 * generator seeded by `setPlacementSeed`.
 */
#include "PufferPopper/source/PufferPopperTrack.h"

#include <cmath>

#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/ObjectDefinition.h"
#include "PufferPopper/source/Path.h"
#include "PufferPopper/source/Puffer.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/SurfaceEffect.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "math/Capsule.h"
#include "math/Quaternion.h"
#include "math/Segment.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace pufferPopper {

namespace {

const char16_t* const TRACK_READER = u"pufferPopper::Track::read";

// Empty means a default-constructed `math::Random`; a set seed makes every later generator start
// the same sequence.
std::optional<std::uint32_t>& placementSeed() {
    static std::optional<std::uint32_t> seed;
    return seed;
}

// Null when there is no current engine; every caller here checks for null.
Level* levelOfTrack() {
    PufferPopper* engine = currentEngine();
    return engine ? engine->normalLevel() : nullptr;
}

// False only when the lookup fails (key absent or not a symbol), and then `location` is untouched.
// A symbol matching none of the three names gives `LOCATION_NONE`. Indices 0 to 2 line up with the
// `PathLocation` values.
bool readLocation(const bang::Dictionary& dictionary, Symbol key, std::int32_t& location) {
    static const Symbol NAMES[3] = {Symbol(u"seafloor"), Symbol(u"surface"), Symbol(u"abovewater")};
    Symbol name;
    if (!bang::lookup(dictionary, key, bang::TYPE_SYMBOL, name, TRACK_READER)) return false;
    location = LOCATION_NONE;
    for (std::int32_t i = 0; i < 3; ++i)
        if (NAMES[i] == name) location = i;
    return true;
}

// The point of the capsule's segment nearest to the point.
math::Vector3D nearestOnSegment(const math::Capsule& capsule, const math::Vector3D& point) {
    math::Vector3D nearest;
    float t = 0.0f;
    // Only the point is wanted; the segment parameter `t` is thrown away.
    math::Segment(capsule.start, capsule.end).closestPoint(point, nearest, t);
    return nearest;
}

}  // namespace

void setPlacementSeed(std::optional<std::uint32_t> seed) { placementSeed() = seed; }

math::Random makePlacementGenerator() {
    if (placementSeed()) return math::Random(*placementSeed());
    return math::Random();
}

Track::Track() = default;

// `m_path` is released afterwards by its `unique_ptr`.
Track::~Track() {
    deleteChains();
    for (PufferSubmerged* puffer : m_waitingPuffers) delete puffer;
    for (PathObject* crumb : m_crumbs) delete crumb;
}

void Track::deleteChains() {
    for (Chain* chain : m_chains) delete chain;
    m_chains.clear();
}

// Pops from the back or appends new puffers until the size equals `count`; e.g. 5 waiting and
// `count` 3 deletes the last two.
void Track::setWaitingPuffers(std::uint32_t count) {
    while (m_waitingPuffers.size() > count) delete m_waitingPuffers.pop();
    while (m_waitingPuffers.size() < count) m_waitingPuffers.put(new PufferSubmerged());
}

// Every key is optional. "path" is handled first so the old chains go before anything else is
// read. `makeCrumbs` runs last so it sees the new path and crumb settings, which means crumbs are
// rebuilt on every read.
void Track::read(const bang::Dictionary& dictionary) {
    static const Symbol PATH(u"path");
    static const Symbol MAX_CHAINS(u"maxChains");
    static const Symbol BUBBLES_PER_CHAIN(u"bubblesPerChain");
    static const Symbol SHOW_PATH(u"showPath");
    static const Symbol PATH_TEXTURE(u"pathTexture");
    static const Symbol PATH_WIDTH(u"pathWidth");
    static const Symbol PATH_NOISE(u"pathNoise");
    static const Symbol PATH_T_SCALE(u"pathTScale");
    static const Symbol PATH_LOCATION(u"pathLocation");
    static const Symbol SHOW_PATH_CRUMBS(u"showPathCrumbs");
    static const Symbol PATH_CRUMB_DENSITY(u"pathCrumbDensity");
    static const Symbol PATH_CRUMB_LOCATION(u"pathCrumbLocation");
    static const Symbol PATH_CRUMB_DEFINITION(u"pathCrumbDefinition");
    static const Symbol SHOW_PATH_PS(u"showPathPS");
    static const Symbol PATH_PS_ALIGN(u"pathPSAlignToSurface");
    static const Symbol PATH_PS_DEFINITION(u"pathPSDefinition");
    static const Symbol PATH_PS_SPAWN_RATE(u"pathPSSpawnRate");
    static const Symbol PATH_GRADIENT(u"pathGradient");
    bang::Dictionary path;
    if (bang::lookup(dictionary, PATH, bang::TYPE_DICT, path, TRACK_READER)) {
        // The chains run on the old path: they go with it.
        deleteChains();
        // The path may come back null; `computePathZExtents` then returns at once and the track
        // neither sends chains nor draws.
        m_path.reset(createPath(path));
        computePathZExtents();
    }
    float number = 0.0f;
    if (bang::lookup(dictionary, MAX_CHAINS, bang::TYPE_NUM, number, TRACK_READER)) {
        // Below 1 gives 0, fractions truncate and the cap is 1000; e.g. 2.7 gives 2 and 0.5 gives
        // 0. NaN also gives 0, since the comparison fails. The waiting puffers are reset to this
        // count whatever has already been sent.
        m_maxChains = number >= 1.0f ? static_cast<std::uint32_t>(std::fmin(number, 1000.0f)) : 0;
        setWaitingPuffers(m_maxChains);
    }
    // The same rule, capped at 10000.
    if (bang::lookup(dictionary, BUBBLES_PER_CHAIN, bang::TYPE_NUM, number, TRACK_READER))
        m_bubblesPerChain = number >= 1.0f ? static_cast<std::uint32_t>(std::fmin(number, 10000.0f)) : 0;
    bang::lookup(dictionary, SHOW_PATH, bang::TYPE_SYMBOL, m_showPath, TRACK_READER);
    bang::lookup(dictionary, PATH_TEXTURE, bang::TYPE_SYMBOL, m_pathTexture, TRACK_READER);
    bang::lookup(dictionary, PATH_WIDTH, bang::TYPE_NUM, m_pathWidth, TRACK_READER);
    bang::lookup(dictionary, PATH_NOISE, bang::TYPE_NUM, m_pathNoise, TRACK_READER);
    bang::lookup(dictionary, PATH_T_SCALE, bang::TYPE_NUM, m_pathTScale, TRACK_READER);
    readLocation(dictionary, PATH_LOCATION, m_pathLocation);
    bang::lookup(dictionary, SHOW_PATH_CRUMBS, bang::TYPE_SYMBOL, m_showPathCrumbs, TRACK_READER);
    bang::lookup(dictionary, PATH_CRUMB_DENSITY, bang::TYPE_NUM, m_pathCrumbDensity, TRACK_READER);
    readLocation(dictionary, PATH_CRUMB_LOCATION, m_pathCrumbLocation);
    bang::lookup(dictionary, PATH_CRUMB_DEFINITION, bang::TYPE_SYMBOL, m_pathCrumbDefinition, TRACK_READER);
    bang::lookup(dictionary, SHOW_PATH_PS, bang::TYPE_SYMBOL, m_showPathPS, TRACK_READER);
    bang::lookup(dictionary, PATH_PS_ALIGN, bang::TYPE_SYMBOL, m_pathPSAlignToSurface, TRACK_READER);
    bang::lookup(dictionary, PATH_PS_DEFINITION, bang::TYPE_SYMBOL, m_pathPSDefinition, TRACK_READER);
    bang::lookup(dictionary, PATH_PS_SPAWN_RATE, bang::TYPE_NUM, m_pathPSSpawnRate, TRACK_READER);
    bang::Dictionary gradient;
    // Without a "pathGradient" dictionary the gradient keeps what it had.
    if (bang::lookup(dictionary, PATH_GRADIENT, bang::TYPE_DICT, gradient, TRACK_READER)) m_pathGradient.read(gradient);
    makeCrumbs();
}

// Starts from the path's end-point depths. For a spline with at least three control points it uses
// the interior points instead, leaving out the first and the last. The near depth starts at point
// 1 and takes the minimum over points 2 to count-3. The far depth starts at point count-2 and
// takes the maximum over the same points. E.g. with 5 points, near = min(z1, z2) and far = max(z3,
// z2); with 3 points both are z1. A path that is not a spline, or has no control points, keeps the
// end-point values after the warning.
void Track::computePathZExtents() {
    if (!m_path) return;
    m_zFar = m_path->endPoint().z;
    m_zNear = m_path->startPoint().z;
    const BSplinePath* spline = m_path->asSplinePath();
    if (!m_path->hasControlPoints() || !spline) {
        error::warning(u"PufferPopperTrack", __LINE__, "pufferPopper::Track::computePathZExtents",
                       u"Extents cannot be calculated for this path", false);
        return;
    }
    const unsigned count = spline->controlPointCount();
    if (count < 3) return;
    m_zNear = spline->controlPoint(1).z;
    m_zFar = spline->controlPoint(count - 2).z;
    for (unsigned i = 2; i + 3 <= count; ++i) {
        const float z = spline->controlPoint(i).z;
        m_zNear = std::fmin(m_zNear, z);
        m_zFar = std::fmax(m_zFar, z);
    }
}

// Uses the same gradient and depth range as `renderPath`, so it answers the colour the ribbon is
// drawn with.
Color Track::colorAt(const math::Vector3D& point) const {
    RibbonStyle style;
    style.gradient = &m_pathGradient;
    style.zNear = m_zNear;
    style.zFar = m_zFar;
    return style.colorAt(point);
}

// The old crumbs are deleted first, so a hidden setting, no path or a missing definition all leave
// none.
void Track::makeCrumbs() {
    for (PathObject* crumb : m_crumbs) delete crumb;
    m_crumbs.clear();
    if (!m_showPathCrumbs || !m_path) return;
    PufferPopper* engine = currentEngine();
    const auto* definition =
        dynamic_cast<const PathObjectDefinition*>(engine ? engine->levelObjectDefinition(m_pathCrumbDefinition) : nullptr);
    if (!definition) {
        logReport(String(u"pufferPopper::Track: no path object definition '") + m_pathCrumbDefinition.toNonNullString() +
                  u"' for the crumbs; the path has none");
        return;
    }
    math::Random generator = makePlacementGenerator();
    const float length = m_path->length();
    // The data's density, held to a number of crumbs a frame can sort.
    const float wanted = std::round(length * m_pathCrumbDensity);
    const std::uint32_t attempts = wanted > 0.0f ? static_cast<std::uint32_t>(std::fmin(wanted, 1000.0f)) : 0;
    for (std::uint32_t i = 0; i < attempts; ++i) {
        const math::Vector3D point = m_path->pointAt(length * generator.nextFloat(0.0f, 1.0f));
        // Above-water crumbs keep points with y >= 0 and seafloor crumbs keep y <= 0. Surface
        // crumbs keep only points with y exactly 0, and `LOCATION_NONE` keeps every point.
        const bool surfaceOrAbove = m_pathCrumbLocation == LOCATION_SURFACE || m_pathCrumbLocation == LOCATION_ABOVE_WATER;
        const bool seafloorOrSurface = m_pathCrumbLocation == LOCATION_SEAFLOOR || m_pathCrumbLocation == LOCATION_SURFACE;
        if ((point.y < 0.0f && surfaceOrAbove) || (point.y > 0.0f && seafloorOrSurface)) continue;
        auto* crumb = new PathObject(*definition);
        crumb->setPosition(point);
        m_crumbs.put(crumb);
    }
}

// Puts one particle effect at a random point on the path, configured through the same dictionary
// keys `SurfaceEffect::read` takes. Each call makes a fresh generator, so with a set seed every
// effect lands on the same point.
void Track::addPathEffect() {
    static const Symbol PARTICLE_SYSTEM(u"particleSystem");
    static const Symbol POSITION(u"position");
    static const Symbol ALIGN(u"alignToSurface");
    Level* level = levelOfTrack();
    if (!level || !m_path) return;
    math::Random generator = makePlacementGenerator();
    const math::Vector3D point = m_path->pointAt(m_path->length() * generator.nextFloat(0.0f, 1.0f));
    bang::Dictionary settings;
    settings.insert(PARTICLE_SYSTEM, bang::Token(m_pathPSDefinition));
    settings.insert(POSITION, point.toArray());
    settings.insert(ALIGN, bang::Token::fromBool(m_pathPSAlignToSurface));
    auto* effect = new SurfaceEffect();
    effect->read(settings);
    level->addSurfaceEffect(effect);
}

// Order per frame: path effects, then sending, then updates and finished chains, then merging.
void Track::update(float step) {
    if (m_showPathPS) {
        // The timer starts at 0, so the first frame with effects shown adds one at once, then one
        // every `m_pathPSSpawnRate`. A rate of 0 or less adds one each frame.
        m_pathPSTimer -= step;
        if (m_pathPSTimer <= 0.0f) {
            addPathEffect();
            m_pathPSTimer = m_pathPSSpawnRate;
        }
    }
    m_timeSinceSpawn += step;
    Level* level = levelOfTrack();
    // With no level the delay is 33.
    const float spawnDelay = level ? level->chainSpawnDelay() : 33.0f;
    // A chain goes out at once whenever none is running; otherwise only after the delay since the
    // last one was sent, up to `m_maxChains` in all.
    if (m_path && m_chainsSpawned < m_maxChains && (m_chains.isEmpty() || m_timeSinceSpawn > spawnDelay)) {
        auto* chain = new Chain(*m_path, m_bubblesPerChain);
        m_chains.put(chain);
        ++m_chainsSpawned;
        // Each chain sent takes one waiting puffer, so the circle at the start shrinks as chains
        // leave.
        if (!m_waitingPuffers.isEmpty()) delete m_waitingPuffers.pop();
        if (level) level->matchFirstChainColor(*chain);
        m_timeSinceSpawn = 0.0f;
    }
    // `removeAt` shifts the later chains down, so the index advances only when nothing was
    // removed.
    for (std::uint32_t i = 0; i < m_chains.size();) {
        Chain* chain = m_chains.get(i);
        chain->update(step);
        if (chain->isFinished()) {
            chain->finish();
            if (PufferPopper* engine = currentEngine())
                engine->addScore(static_cast<std::uint32_t>(std::max(0, options().chainCompletePoints)));
            delete m_chains.removeAt(i);
            continue;
        }
        ++i;
    }
    // Chains are kept front first: index i is ahead of i+1, and the behind chain's head is its
    // last bubble. They join when the gap is under the head's radius plus 0.5; e.g. rear 12.0,
    // head at 11.2 and radius 0.5 give 0.8 < 1.0. The ahead chain is absorbed and deleted, and i
    // stays put so the merged chain is compared with the next one.
    for (std::uint32_t i = 0; i + 1 < m_chains.size();) {
        Chain* ahead = m_chains.get(i);
        Chain* behind = m_chains.get(i + 1);
        if (ahead->bubbleCount() > 0 && behind->bubbleCount() > 0) {
            const Bubble& head = behind->bubbleAt(behind->bubbleCount() - 1);
            if (ahead->rearDistance() - head.distance() < head.radius() + 0.5f) {
                if (level) {
                    auto* sinking = new PufferDepleted();
                    sinking->setPosition(ahead->pufferPosition());
                    sinking->startSinking();
                    level->addDepletedPuffer(sinking);
                }
                behind->absorb(*ahead);
                delete m_chains.removeAt(i);
                continue;
            }
        }
        ++i;
    }
}

// Chains run into the castle until empty, then are deleted; the index again advances only when
// nothing was removed.
void Track::updateLosing(float step) {
    for (std::uint32_t i = 0; i < m_chains.size();) {
        Chain* chain = m_chains.get(i);
        chain->runIntoCastle(step);
        if (chain->bubbleCount() == 0) {
            delete m_chains.removeAt(i);
            continue;
        }
        ++i;
    }
}

// Only the front chain counts, judged by its head (last bubble). No chains, no path or an empty
// front chain never loses.
bool Track::hasLost() const {
    if (m_chains.isEmpty() || !m_path) return false;
    const Chain& front = *m_chains.get(0);
    if (front.hasSettlingBubble() || front.hasPoppedBubble() || front.hasPullingBubble()) return false;
    if (front.bubbleCount() == 0) return false;
    return front.bubbleAt(front.bubbleCount() - 1).distance() >= m_path->length();
}

// The full length when there is no front chain or it is empty; negative once the head passes the
// path's end.
float Track::remainingDistance() const {
    if (!m_path) return 0.0f;
    float remaining = m_path->length();
    if (!m_chains.isEmpty() && m_chains.get(0)->bubbleCount() > 0) {
        const Chain& front = *m_chains.get(0);
        remaining -= front.bubbleAt(front.bubbleCount() - 1).distance();
    }
    return remaining;
}

void Track::renderPath(video::Canvas& canvas) {
    if (!m_showPath || !m_path) return;
    RibbonStyle style;
    style.texture = m_pathTexture;
    style.width = m_pathWidth;
    style.noise = m_pathNoise;
    style.textureScale = m_pathTScale;
    style.gradient = &m_pathGradient;
    style.zNear = m_zNear;
    style.zFar = m_zFar;
    m_path->render(canvas, style);
}

void Track::submitToRenderLists() {
    Level* level = levelOfTrack();
    if (!level || !m_path) return;
    const std::uint32_t waiting = m_waitingPuffers.size();
    if (waiting > 0) {
        // The puffers turn 90 degrees per unit of engine time and are spread evenly, e.g. 4
        // puffers sit 90 degrees apart. Each lies 0.75 from the path's start, turned about the -y
        // axis, and is mirrored in x while its offset's z is 0 or more.
        const float turn = 90.0f * level->engine().time();
        for (std::uint32_t k = 0; k < waiting; ++k) {
            math::Quaternion around;
            around.setAxisAngle(math::Vector3D(0.0f, -1.0f, 0.0f), turn + k * 360.0f / waiting);
            const math::Vector3D offset = around.rotate(math::Vector3D(0.0f, 0.0f, 0.75f));
            PufferSubmerged& puffer = *m_waitingPuffers.get(k);
            puffer.setPosition(m_path->startPoint() + offset);
            puffer.setScale(offset.z >= 0.0f ? math::Vector2D(-1.0f, 1.0f) : math::Vector2D(1.0f, 1.0f));
            level->addToUnderwaterPass(&puffer);
        }
    }
    for (Chain* chain : m_chains) chain->submitToRenderLists();
    for (PathObject* crumb : m_crumbs) {
        // The crumb location picks the pass; crumbs at `LOCATION_NONE` are never drawn.
        switch (m_pathCrumbLocation) {
            case LOCATION_SEAFLOOR: level->addToUnderwaterPass(crumb); break;
            case LOCATION_SURFACE: level->addToSurfacePass(crumb); break;
            case LOCATION_ABOVE_WATER: level->addToDefaultPass(crumb); break;
            default: break;
        }
    }
}

// Skips chains in their intro or whose puffer is not at the surface. A hit means the puffer is
// within the capsule's radius plus 0.125 of its segment. Among hits, the one nearest the capsule's
// start wins, compared by squared distance, and the strict < keeps the earlier chain on a tie. The
// outputs are written only for the winner.
bool Track::hitPuffer(const math::Capsule& capsule, std::uint32_t& outChain, math::Vector3D& outContact,
                      math::Vector3D& outPufferPosition) {
    bool found = false;
    float best = 0.0f;
    for (std::uint32_t i = 0; i < m_chains.size(); ++i) {
        Chain& chain = *m_chains.get(i);
        if (chain.isIntro() || !chain.pufferAtSurface()) continue;
        const math::Vector3D puffer = chain.puffer().position();
        const math::Vector3D contact = nearestOnSegment(capsule, puffer);
        if ((puffer - contact).length() > capsule.radius + 0.125f) continue;
        const float fromStart = (puffer - capsule.start).lengthSquared();
        if (!found || fromStart < best) {
            found = true;
            best = fromStart;
            outChain = i;
            outContact = contact;
            outPufferPosition = puffer;
        }
    }
    return found;
}

// Checks every surfaced bubble of every chain; a hit means the bubble is within its own radius
// plus the capsule's radius of the segment. The winner is again nearest the capsule's start,
// earlier on a tie.
bool Track::hitBubble(const math::Capsule& capsule, std::uint32_t& outChain, std::uint32_t& outBubble,
                      math::Vector3D& outContact) {
    bool found = false;
    float best = 0.0f;
    for (std::uint32_t i = 0; i < m_chains.size(); ++i) {
        Chain& chain = *m_chains.get(i);
        for (std::uint32_t j = 0; j < chain.bubbleCount(); ++j) {
            const Bubble& bubble = chain.bubbleAt(j);
            if (!bubble.isAtSurface()) continue;
            const math::Vector3D contact = nearestOnSegment(capsule, bubble.position());
            if ((bubble.position() - contact).length() > bubble.radius() + capsule.radius) continue;
            const float fromStart = (bubble.position() - capsule.start).lengthSquared();
            if (!found || fromStart < best) {
                found = true;
                best = fromStart;
                outChain = i;
                outBubble = j;
                outContact = contact;
            }
        }
    }
    return found;
}

}  // namespace pufferPopper
