#pragma once
// pirates::Level: one level of the raft and cannon minigame. It reads its
// LevelDefinition from the level file's "definition", sets up the raft it
// starts with (a fresh raft on the first and the last level of a stage, the
// raft saved after the level before otherwise) and the water, and runs its
// phases: a battle in which the raft fires on the ship sets that the ship
// progression starts, a dive under the raft once nothing is left to fight, a
// build phase, and the end. It is complete when the builder is done (or a
// "dolphins" level reaches its goal) and has failed when the raft has lost
// its last barrel or a timed battle ran out of time. The raft of a completed
// level is stored in the player's profile.
//
// Phases: none -> battle (set-up); battle -> dive (nothing left: no pirate
// shot, no ship set, no group to come), -> failed (no barrel left), ->
// complete (the dolphins' goal); a timed battle (outside the engine's
// intro) fails when its time is up instead of diving or failing for its
// barrels; dive -> build after 3.5 s; build -> complete once the builder is
// finished. The level goes on updating and drawing once complete or failed.
//
// The views (in PiratesLevelViews.cpp): the build view
// from below the water, the battle view from above and behind the raft, the
// dive carrying the battle view down; the firing zone the ships sail in, and
// the placement services of the ships.

#include <cstdint>
#include <memory>
#include <vector>

#include "Pirates/source/AmmoMeter.h"
#include "Pirates/source/BarrelMeter.h"
#include "Pirates/source/Horatio.h"
#include "Pirates/source/LevelCameras.h"
#include "Pirates/source/LevelDefinition.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/ShipSet.h"
#include "Pirates/source/TutorialHints.h"
#include "container/HashTable.h"
#include "math/Box.h"
#include "math/Plane.h"
#include "minigame/MinigameLevel.h"
#include "video/Camera.h"
#include "video/Light.h"
#include "video/RenderList.h"

namespace water {
class Waves;
}

namespace pirates {

class Ammo;
class AmmoBarrel;
class Pirates;
class Raft;
class RaftWreckage;
class ShipDefinition;
class Target;

class Level : public minigame::MinigameLevel {
public:
    enum Phase : std::int32_t {
        PHASE_BUILD = 0,
        PHASE_BATTLE = 1,
        PHASE_DIVE = 2,
        PHASE_COMPLETE = 3,
        PHASE_FAILED = 4,
        PHASE_NONE = 5,
    };

    // The dive: the bubble wipe starts, then the build phase.
    static constexpr float BUBBLE_WIPE_TIME = 3.0f;
    static constexpr float DIVE_TIME = 3.5f;
    // A projectile older than this, or farther from the world's origin (the
    // battle camera's far plane), is out of play: it is taken out as if it
    // had finished (one that never hit leaves its shot pending).
    static constexpr float MAX_SHOT_AGE = 30.0f;
    static constexpr float MAX_SHOT_DISTANCE = 5000.0f;
    // A tile projected nearer the window's edge than this backs the battle
    // camera away, at this speed.
    static constexpr float SCREEN_MARGIN = 30.0f;
    static constexpr float BACK_OFF_SPEED = 80.0f;
    // Ships launch no more ship sets while the level holds this many.
    static constexpr std::uint32_t MAX_SHIP_SETS = 24;

    // Binds the definition's 2D backdrop to the engine's view; adds the effect
    // lists "aboveWater", "belowWater" and "surface"; the cameras, the light
    // and Horatio (of the engine's animal "horatio").
    explicit Level(Pirates& engine);
    // Unbinds the backdrop; deletes the raft, the builder, the waves, the
    // ship sets, the barrels, the shots and the wreckage.
    ~Level() override;

    // ---- the level's life ---------------------------------------------------------------
    // The mouse's point on the water plane; in the build phase the builder's
    // answer; in the battle a left press (the left button alone) fires when
    // the raft may, and holding it down after a first press fires again when
    // the ammunition fires automatically.
    bool handleEvent(const framework::Event& event) override;
    // The base's keys, then the "definition" dictionary when there is one,
    // then setUp.
    void read(const bang::Dictionary& levelDictionary) override;
    // The waves' textures made ready, both 3D scenes' clocks restarted, the
    // underwater surface's skeleton loaded; the backdrop page and the pages
    // the level names get the pass-down that readies their widgets (their
    // labels' glyph animations start over).
    void begin() override;
    // An effect for "aboveWater" gets its depth test on; then the base's.
    void addToLayer(Symbol layer, video::Effect3D* effect) override;
    bool isComplete() override { return m_phase == PHASE_COMPLETE; }
    bool isFailed() override { return m_phase == PHASE_FAILED; }
    // The build camera in the build phase, the dive camera in the dive, the
    // battle camera otherwise.
    video::Camera* camera() override;
    void onTutorialDisplayClosed(Symbol displayName) override { m_tutorialHints.displayHidden(displayName); }
    // By the accuracy: 0 up to a quarter, 50 up to a half, 100 up to three
    // quarters, 200 below every shot, 500 for every shot a hit.
    std::uint32_t bonusSandDollars() const override;
    // One frame: the phase's clock, the water, the ship sets (with the ship
    // progression in the battle), the barrels, both sides' shots, the
    // wreckage and the effects (only the effects below the water and their
    // scene while building), the raft, then the phase's own work and the
    // ammunition display; the results follow.
    void update(float step) override;
    // The current phase's view (PiratesLevelViews.cpp).
    void render(video::Canvas& canvas) override;

    // The battle camera, a new raft (fresh or the one saved after the level
    // before), a new builder with the definition's pickups, no ship sets, new
    // waves, the battle phase.
    void setUp();

    // ---- phases ---------------------------------------------------------------------------
    // Nothing for the current phase. Leaving the battle or the dive, entering
    // the next (see the top of this file); the battle camera placed after.
    void setPhase(std::int32_t phase);
    std::int32_t phase() const { return m_phase; }
    float phaseTime() const { return m_phaseTime; }
    bool isBuildPhase() const { return m_phase == PHASE_BUILD; }

    // ---- services ---------------------------------------------------------------------------
    LevelDefinition& levelDefinition() { return m_definition; }
    const LevelDefinition& levelDefinition() const { return m_definition; }
    Raft* raft() const { return m_raft.get(); }
    RaftBuilder* raftBuilder() const { return m_raftBuilder.get(); }
    water::Waves* waves() const { return m_waves.get(); }
    Horatio& horatio() { return m_horatio; }
    // The water's height, waves included, at the position's x and z; the still
    // water's height without waves.
    float waterHeightAt(const math::Vector3D& position) const;
    // Where the last event's mouse ray met the water plane; (0, 0, 0) when it
    // did not.
    const math::Vector3D& mouseWaterPoint() const { return m_mouseWaterPoint; }
    // The level owns what it is given from then on.
    void addShipSet(ShipSet* set);
    void addWreckage(RaftWreckage* wreckage);
    void addAmmoBarrel(AmmoBarrel* barrel);
    void addPlayerAmmo(Ammo* ammo);
    void addPirateAmmo(Ammo* ammo);
    unsigned shipSetCount() const { return static_cast<unsigned>(m_shipSets.size()); }
    ShipSet* shipSet(unsigned index) const { return m_shipSets[index].get(); }
    unsigned ammoBarrelCount() const { return static_cast<unsigned>(m_ammoBarrels.size()); }
    AmmoBarrel* ammoBarrel(unsigned index) const { return m_ammoBarrels[index].get(); }
    unsigned playerShotCount() const { return static_cast<unsigned>(m_playerShots.size()); }
    Ammo* playerShot(unsigned index) const { return m_playerShots[index].get(); }
    unsigned pirateShotCount() const { return static_cast<unsigned>(m_pirateShots.size()); }
    Ammo* pirateShot(unsigned index) const { return m_pirateShots[index].get(); }
    bool hasPlayerShotsInFlight() const { return !m_playerShots.empty(); }
    unsigned wreckageCount() const { return static_cast<unsigned>(m_wreckage.size()); }
    RaftWreckage* wreckage(unsigned index) const { return m_wreckage[index].get(); }
    // The identifier of the next shot of the raft; each call gives a new one.
    std::int32_t nextShotId() { return m_nextShotId++; }
    // The raft fired the shot: counted, and pending until one of its
    // projectiles hits.
    void shotFired(std::int32_t shotId);
    std::int32_t shotsFired() const { return m_shotsFired; }
    std::int32_t shotsHit() const { return m_shotsHit; }
    // A set took a sunk ship out: counted; the projectiles forget it.
    void shipSunk(Ship* ship);
    // Every projectile forgets the barrel, about to be deleted.
    void barrelTaken(const AmmoBarrel* barrel);
    // Every projectile, and its mover, forgets the target, about to be
    // deleted: a target made later at its address is a new one to them.
    void targetGone(const Target* target);
    // Counted; a "dolphins" level that reaches its goal is complete.
    void dolphinFed();
    std::int32_t dolphinsFed() const { return m_dolphinsFed; }
    std::int32_t shipsSunk() const { return m_shipsSunk; }
    float battleTime() const { return m_battleTime; }

    // ---- the shots ---------------------------------------------------------------------------
    // Each projectile of the player advances, is offered to every ship set
    // and grabs the grown barrels it touches; a finished one (or one out of
    // play) is deleted, its shot counted as a hit once when it hit.
    void updatePlayerShots(float step);
    // Each pirates' projectile advances and, the first time it reaches the
    // raft, hits its target cells (or the tiles it touches); the broken tiles
    // then leave the raft.
    void updatePirateAmmo(float step);

    // ---- results -------------------------------------------------------------------------------
    // Hits per shot fired; 0 without a shot.
    float accuracy() const;
    // The engine's text for the share of build cells the raft covers:
    // "raftRatingPerfect", "raftRating75", "raftRating50", "raftRating25" or
    // "raftRating0".
    String raftRatingText() const;
    Symbol raftRatingKey() const;

    // ---- views and placement (PiratesLevelViews.cpp) ------------------------------------------
    // Outside the build and dive phases: the definition's field of view,
    // position and pitch.
    void placeBattleCamera();
    // A tile outside the window's margin moves the battle camera away from
    // the origin; then the firing zone follows it.
    void backOffBattleCamera(float step);
    // The planes left and right of the water the camera sees between the
    // origin and the firing range; their normals point into it.
    void updateFiringZone(video::Camera& camera);
    void followBuildCamera(float step);
    // Inserted back to front along the current camera's view.
    void addToRenderList(video::Renderable3D* renderable);
    // Pushes the box out of the raft's world box along x or z.
    void keepOutOfRaft(math::Box& box) const;
    // The strip in front of the build area where the builder lays its pieces.
    math::Box buildAreaBox() const;
    // Half-extents of a view centred on the origin that shows every build cell
    // and buildAreaBox.
    math::Vector3D buildViewExtents() const;
    // Half the water the build camera sees.
    math::Vector3D visibleWaterExtents() const;
    // The default ammunition's range at 45 degrees; 0 without gravity or
    // without that ammunition.
    float maxShotDistance() const;
    // The near and far depth of the ship's band of water.
    void shipDepthRange(const ShipDefinition& ship, bool fromOrigin, float& nearDepth, float& farDepth) const;
    // The position held between the firing planes, within the ship's band,
    // never above z = 0; its y kept.
    math::Vector3D clampShipPosition(const math::Vector3D& position, const ShipDefinition& ship,
                                     bool fromOrigin) const;
    math::Vector3D randomShipPosition(const ShipDefinition& ship);

    video::Camera& buildCamera() { return m_buildCamera; }
    video::Camera& battleCamera() { return m_battleCamera; }
    video::Camera& diveCamera() { return m_diveCamera; }
    const BuildCamera& buildCameraController() const { return m_buildCameraController; }
    const DiveCamera& diveCameraMover() const { return m_diveCameraMover; }
    const math::Plane& leftFiringPlane() const { return m_leftFiringPlane; }
    const math::Plane& rightFiringPlane() const { return m_rightFiringPlane; }
    AmmoMeter& ammoMeter() { return m_ammoMeter; }
    BarrelMeter& barrelMeter() { return m_barrelMeter; }

    // ---- tutorial hints ----------------------------------------------------------------------
    // Whether the level shows its tutorial hints (the path's first level).
    bool showsTutorialHints() const { return m_tutorialHints.isEnabled(); }
    void setTutorialHints(bool on) { m_tutorialHints.setEnabled(on); }
    TutorialHints& tutorialHints() { return m_tutorialHints; }

private:
    // The raft the level starts with: which level's saved raft, or the fresh one.
    void chooseRaft();
    void preloadPages();
    void enterPhase(std::int32_t phase);
    void openBackground();
    void closeBackground();
    void updateBattle(float step);
    void updateDive(float step);
    void placeHoratio(float step);
    // The results the level-complete page shows.
    void updateResults(bool withRating);
    bool isOutOfPlay(const Ammo& ammo) const;
    void renderBuildView(video::Canvas& canvas);
    void renderWorldView(video::Canvas& canvas, video::Camera& camera);

    LevelDefinition m_definition;
    std::int32_t m_phase = PHASE_NONE;
    float m_phaseTime = 0.0f;
    TutorialHints m_tutorialHints;
    video::Camera m_buildCamera;
    video::Camera m_battleCamera;
    video::Camera m_diveCamera;
    DiveCamera m_diveCameraMover;
    BuildCamera m_buildCameraController;
    video::Light m_light;
    std::unique_ptr<water::Waves> m_waves;
    std::unique_ptr<Raft> m_raft;
    std::unique_ptr<RaftBuilder> m_raftBuilder;
    Horatio m_horatio;
    std::vector<std::unique_ptr<ShipSet>> m_shipSets;
    std::vector<std::unique_ptr<AmmoBarrel>> m_ammoBarrels;
    std::vector<std::unique_ptr<Ammo>> m_playerShots;
    std::vector<std::unique_ptr<Ammo>> m_pirateShots;
    std::vector<std::unique_ptr<RaftWreckage>> m_wreckage;
    math::Vector3D m_mouseWaterPoint;
    video::Renderable3DList m_renderList;
    video::Renderable3DList m_scratchList;
    AmmoMeter m_ammoMeter;
    BarrelMeter m_barrelMeter;
    math::Plane m_leftFiringPlane;
    math::Plane m_rightFiringPlane;
    float m_battleTime = 0.0f;
    std::int32_t m_dolphinsFed = 0;
    bool m_mouseHeld = false;
    bool m_bubbleWipeStarted = false;
    std::int32_t m_shotsFired = 0;
    std::int32_t m_shotsHit = 0;
    std::int32_t m_nextShotId = 0;
    container::HashTable<std::int32_t, bool> m_pendingShots;
    std::int32_t m_shipsSunk = 0;
    std::vector<math::GridAddress> m_tileAddresses;
};

}  // namespace pirates
