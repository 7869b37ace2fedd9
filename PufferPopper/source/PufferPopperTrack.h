#pragma once
// pufferPopper::Track: a path along which a fixed number of bubble chains are
// sent, one after another, from the path's start towards the castle at its
// end. The track sends, updates, joins, scores and removes its chains, says
// whether it is finished or lost and how far its front chain still has to
// go, draws its path as a ribbon coloured by depth, circles the puffers still
// waiting to come out around the path's start, scatters decorative crumbs
// along the path and may put particle effects on it.
//
// Keys, in the order read (absent keys keep the value; a key of the wrong
// type is reported and left aside): "path" (Path.h; the chains go with the
// old path), "maxChains", "bubblesPerChain", "showPath", "pathTexture",
// "pathWidth", "pathNoise", "pathTScale", "pathLocation" and
// "pathCrumbLocation" ('seafloor', 'surface', 'abovewater'; anything else:
// none), "showPathCrumbs", "pathCrumbDensity", "pathCrumbDefinition" (a
// level-object definition), "showPathPS", "pathPSAlignToSurface",
// "pathPSDefinition", "pathPSSpawnRate", "pathGradient" (colour by depth).
//
// The crumbs' places and the path effects' places are drawn from a generator
// seeded by seedForPlacement (the clock, or what a test set).

#include <cstdint>
#include <memory>
#include <optional>

#include "container/Vector.h"
#include "math/ColorGradient.h"
#include "math/Random.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace math {
class Capsule;
}
namespace video {
class Canvas;
}

namespace pufferPopper {

class Chain;
class Path;
class PathObject;
class PufferSubmerged;

// Where a track's ribbon or crumbs lie.
enum PathLocation : std::int32_t {
    LOCATION_SEAFLOOR = 0,
    LOCATION_SURFACE = 1,
    LOCATION_ABOVE_WATER = 2,
    LOCATION_NONE = 3,
};

// The seed of the next placement generator: from the clock, unless a seed
// was set (tests); a set seed is used for every generator made after it.
void setPlacementSeed(std::optional<std::uint32_t> seed);
math::Random makePlacementGenerator();

class Track {
public:
    Track();
    // Deletes the path, the waiting puffers, the chains and the crumbs.
    ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    void read(const bang::Dictionary& dictionary);
    // One frame of play: path effects, sending, the chains' updates, used-up
    // chains (scored) and chains that caught up with the one ahead.
    void update(float step);
    // One frame of the lost level: the chains roll into the castle.
    void updateLosing(float step);
    // The ribbon, when shown.
    void renderPath(video::Canvas& canvas);
    // The waiting puffers, the chains and the crumbs go to the level's passes.
    void submitToRenderLists();

    // Places a chain (made on this track's path) behind the others; the
    // track owns it from now on. Tests and tools set up tracks this way; play
    // sends chains itself.
    void addChain(Chain* chain) { m_chains.put(chain); }
    // Null when the data gave none (or a refused one).
    Path* path() const { return m_path.get(); }
    std::uint32_t chainCount() const { return m_chains.size(); }
    Chain& chain(std::uint32_t index) { return *m_chains.get(index); }
    std::uint32_t waitingPufferCount() const { return m_waitingPuffers.size(); }
    PufferSubmerged& waitingPuffer(std::uint32_t index) { return *m_waitingPuffers.get(index); }
    std::uint32_t crumbCount() const { return m_crumbs.size(); }
    PathObject& crumb(std::uint32_t index) { return *m_crumbs.get(index); }
    std::uint32_t maxChains() const { return m_maxChains; }
    std::uint32_t chainsSpawned() const { return m_chainsSpawned; }
    std::uint32_t bubblesPerChain() const { return m_bubblesPerChain; }
    std::int32_t pathLocation() const { return m_pathLocation; }
    std::int32_t pathCrumbLocation() const { return m_pathCrumbLocation; }
    bool showsPathCrumbs() const { return m_showPathCrumbs; }
    Symbol pathCrumbDefinition() const { return m_pathCrumbDefinition; }
    bool showsPathEffects() const { return m_showPathPS; }
    Symbol pathEffectDefinition() const { return m_pathPSDefinition; }
    float pathEffectSpawnRate() const { return m_pathPSSpawnRate; }
    float zNear() const { return m_zNear; }
    float zFar() const { return m_zFar; }

    // Every chain has been sent and none is left.
    bool isFinished() const { return m_chainsSpawned >= m_maxChains && m_chains.isEmpty(); }
    // The front chain's head reached the path's end, unless a bubble of it
    // settles, is popped or pulls back.
    bool hasLost() const;
    // How far the front chain's head still has to go.
    float remainingDistance() const;
    // The ribbon's colour at the point.
    Color colorAt(const math::Vector3D& point) const;
    // The depths of the path's interior control points (its start and end
    // with fewer than three).
    void computePathZExtents();

    // The nearest chain whose puffer (surfaced, past its intro) the capsule
    // touches: its index, the point of the capsule's segment nearest it and
    // the puffer's place.
    bool hitPuffer(const math::Capsule& capsule, std::uint32_t& outChain, math::Vector3D& outContact,
                   math::Vector3D& outPufferPosition);
    // The nearest bubble at the surface the capsule touches.
    bool hitBubble(const math::Capsule& capsule, std::uint32_t& outChain, std::uint32_t& outBubble,
                   math::Vector3D& outContact);

private:
    void setWaitingPuffers(std::uint32_t count);
    void makeCrumbs();
    void addPathEffect();
    void deleteChains();

    std::unique_ptr<Path> m_path;
    container::Vector<PufferSubmerged*> m_waitingPuffers;
    container::Vector<Chain*> m_chains;
    std::uint32_t m_maxChains = 3;
    std::uint32_t m_chainsSpawned = 0;
    std::uint32_t m_bubblesPerChain = 20;
    bool m_showPath = true;
    Symbol m_pathTexture = Symbol(u"pathSand");
    float m_pathWidth = 1.0f;
    float m_pathNoise = 0.0f;
    float m_pathTScale = 128.0f;
    std::int32_t m_pathLocation = LOCATION_SEAFLOOR;
    bool m_showPathCrumbs = false;
    std::int32_t m_pathCrumbLocation = LOCATION_ABOVE_WATER;
    float m_pathCrumbDensity = 1.0f;
    Symbol m_pathCrumbDefinition = Symbol(u"pathBubbles");
    container::Vector<PathObject*> m_crumbs;
    bool m_showPathPS = false;
    bool m_pathPSAlignToSurface = false;
    Symbol m_pathPSDefinition = Symbol(u"swampBubbles");
    float m_pathPSSpawnRate = 0.2f;
    float m_pathPSTimer = 0.0f;
    math::ColorGradient m_pathGradient;
    float m_zNear = 0.0f;
    float m_zFar = 0.0f;
    float m_timeSinceSpawn = 0.0f;
};

}  // namespace pufferPopper
