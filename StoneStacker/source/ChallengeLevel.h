#pragma once
// stoneStacker::ChallengeLevel: the stone stacker's challenge. The player
// steers the smasher crab along a river toward a waterfall with the mouse
// and swings its hammer with a click; the rings break blocker stones and
// barrels (sand dollars, sticky burrs, hammer power) as they drift down. It
// is won three seconds after the chest at the end of the supply starts
// cracking near the falls, and lost when the crab goes over the falls and
// out of sight.
//
// Level keys (after the base's), each optional: "cameraPosition",
// "cameraPitch" (degrees about (-1, 0, 0)), "background" (a page opened
// behind the level), "scene3D", "objects" (object markers),
// "barrelContentsWeights" (contents name -> weight; read before "stream"),
// "stream" (Stream::read).
//
// States: 0 playing, 1 finishing, 2 complete, 3 failed, 4 constructed.

#include <cstdint>
#include <memory>
#include <vector>

#include "StoneStacker/source/StoneSmasher.h"
#include "StoneStacker/source/Stream.h"
#include "container/Vector.h"
#include "math/Vector3D.h"
#include "minigame/MinigameLevel.h"
#include "minigame/WeightedTable.h"
#include "misc/Symbol.h"
#include "sceneItems/Scene3D.h"
#include "video/Camera.h"
#include "video/RenderList.h"

namespace minigame {
class Object;
class ObjectMarker;
}  // namespace minigame

namespace stoneStacker {

class Barrel;
class BlockerStone;
class StreamObject;

class ChallengeLevel : public minigame::MinigameLevel {
public:
    enum State : std::int32_t { PLAYING = 0, FINISHING = 1, COMPLETE = 2, FAILED = 3, CONSTRUCTED = 4 };
    // Barrel contents by number; any other releases nothing.
    enum Contents : std::int32_t { NOTHING = 0, SAND_DOLLARS = 1, STICKY_BURRS = 2, UNKNOWN_CONTENTS = 3 };

    explicit ChallengeLevel(minigame::MinigameEngine& engine);
    ~ChallengeLevel() override;

    bool handleEvent(const framework::Event& event) override;
    void read(const bang::Dictionary& levelDictionary) override;
    // The backdrop page's widgets get the pass-down `preload` (its labels
    // start their text animations over).
    void begin() override;
    bool isComplete() override { return m_state == COMPLETE; }
    bool isFailed() override { return m_state == FAILED; }
    video::Camera* camera() override { return &m_camera; }
    // The river bed below the point; false past the falls (z > 0).
    bool findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint) override;
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // The level owns it from now on.
    void addSmashRing(SmashRing* ring) { m_smashRings.put(ring); }
    unsigned smashRingCount() const { return m_smashRings.size(); }
    SmashRing* smashRing(unsigned index) const { return m_smashRings.get(index); }
    void releaseStonePickup(const BlockerStone& stone);
    void releaseBarrelContents(const Barrel& barrel);
    std::int32_t chooseBarrelContents() const;
    float groundHeight(const math::Vector3D&) const { return 0.0f; }
    float waterHeight() const { return 15.0f; }
    Stream& stream() { return m_stream; }
    StoneSmasher& smasher() { return *m_smasher; }
    const StoneSmasher& smasher() const { return *m_smasher; }
    const math::Vector3D& aimPoint() const { return m_aimPoint; }
    void setAimPoint(const math::Vector3D& point) { m_aimPoint = point; }
    unsigned pendingCount() const { return m_pendingStreamObjects.size(); }
    unsigned objectCount() const { return m_objects.size(); }
    Symbol backgroundPage() const { return m_backgroundPage; }
    // The contents number of a name ("none", "sandDollars", "stickyBurrs"); 3 for any other.
    static std::int32_t contentsOfName(Symbol name);

private:
    void deleteObjects();
    void addPending(StreamObject* object, const math::Vector3D& at);

    std::int32_t m_state = CONSTRUCTED;
    float m_stateTime = 0.0f;
    video::Camera m_camera;
    float m_cameraPitch = 0.0f;
    Symbol m_backgroundPage;
    video::Scene3D m_scene;
    video::Renderable3DList m_renderList;
    std::vector<std::unique_ptr<minigame::ObjectMarker>> m_objectMarkers;
    container::Vector<minigame::Object*> m_objects;
    Stream m_stream;
    std::unique_ptr<StoneSmasher> m_smasher;
    container::Vector<SmashRing*> m_smashRings;
    math::Vector3D m_aimPoint;
    minigame::WeightedTable<std::int32_t> m_barrelContentsWeights;
    container::Vector<StreamObject*> m_pendingStreamObjects;
};

// The current engine's challenge level; null without one.
ChallengeLevel* currentChallengeLevel();

}  // namespace stoneStacker
