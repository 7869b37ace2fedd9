#pragma once
// pirates::Level: one level of the raft and cannon minigame. It reads its
// LevelDefinition from the level file's "definition", sets up the raft it
// starts with (a fresh raft on the first and the last level of a stage, the
// raft saved after the level before otherwise) and the water, and opens with
// the battle phase.

#include <cstdint>
#include <memory>
#include <vector>

#include "Pirates/source/LevelDefinition.h"
#include "container/HashTable.h"
#include "minigame/MinigameLevel.h"
#include "video/Camera.h"

namespace video {
class Renderable3D;
}
namespace water {
class Waves;
}

namespace pirates {

class Ammo;
class AmmoBarrel;
class Pirates;
class Raft;
class RaftWreckage;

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

    // Binds the definition's 2D backdrop to the engine's view.
    explicit Level(Pirates& engine);
    // Unbinds the backdrop; deletes the raft, the waves, the barrels, the shots
    // and the wreckage.
    ~Level() override;

    // ---- the level's life ---------------------------------------------------------------
    // The base's keys, then the "definition" dictionary when there is one,
    // then setUp.
    void read(const bang::Dictionary& levelDictionary) override;
    // The waves' textures made ready, both 3D scenes' clocks restarted, the
    // underwater surface's skeleton loaded.
    void begin() override;
    bool isComplete() override { return m_phase == PHASE_COMPLETE; }
    bool isFailed() override { return m_phase == PHASE_FAILED; }
    video::Camera* camera() override { return &m_battleCamera; }
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // The battle camera, a new raft (fresh or the one saved after the level
    // before), new waves, the battle phase.
    void setUp();

    // ---- phases ---------------------------------------------------------------------------
    void setPhase(std::int32_t phase);
    std::int32_t phase() const { return m_phase; }
    float phaseTime() const { return m_phaseTime; }
    bool isBuildPhase() const { return m_phase == PHASE_BUILD; }

    // ---- services ---------------------------------------------------------------------------
    LevelDefinition& levelDefinition() { return m_definition; }
    const LevelDefinition& levelDefinition() const { return m_definition; }
    Raft* raft() const { return m_raft.get(); }
    water::Waves* waves() const { return m_waves.get(); }
    // The water's height, waves included, at the position's x and z; the still
    // water's height without waves.
    float waterHeightAt(const math::Vector3D& position) const;
    // The level owns what it is given from then on.
    void addWreckage(RaftWreckage* wreckage);
    void addAmmoBarrel(AmmoBarrel* barrel);
    void addPlayerAmmo(Ammo* ammo);
    void addPirateAmmo(Ammo* ammo);
    unsigned ammoBarrelCount() const { return static_cast<unsigned>(m_ammoBarrels.size()); }
    AmmoBarrel* ammoBarrel(unsigned index) const { return m_ammoBarrels[index].get(); }
    unsigned playerShotCount() const { return static_cast<unsigned>(m_playerShots.size()); }
    Ammo* playerShot(unsigned index) const { return m_playerShots[index].get(); }
    unsigned pirateShotCount() const { return static_cast<unsigned>(m_pirateShots.size()); }
    Ammo* pirateShot(unsigned index) const { return m_pirateShots[index].get(); }
    bool hasPlayerShotsInFlight() const { return !m_playerShots.empty(); }
    // The identifier of the next shot of the raft; each call gives a new one.
    std::int32_t nextShotId() { return m_nextShotId++; }
    // The raft fired the shot: counted, and pending until one of its
    // projectiles hits.
    void shotFired(std::int32_t shotId);
    std::int32_t shotsFired() const { return m_shotsFired; }
    std::int32_t shotsHit() const { return m_shotsHit; }
    // Every projectile of the player forgets the barrel, about to be deleted.
    void barrelTaken(const AmmoBarrel* barrel);
    // Each projectile of the player advances and grabs the grown barrels it
    // touches; a finished one is deleted, its shot counted as a hit once
    // when it hit.
    void updatePlayerShots(float step);
    unsigned wreckageCount() const { return static_cast<unsigned>(m_wreckage.size()); }
    RaftWreckage* wreckage(unsigned index) const { return m_wreckage[index].get(); }
    // Drawn with the level's next drawing of the 3D scene.
    void addToRenderList(video::Renderable3D* renderable);

    // Whether the level shows its tutorial hints (the path's first level).
    bool showsTutorialHints() const { return m_tutorialHints; }
    void setTutorialHints(bool on) { m_tutorialHints = on; }

private:
    // The raft the level starts with: which level's saved raft, or the fresh one.
    void chooseRaft();
    void placeBattleCamera();

    LevelDefinition m_definition;
    std::int32_t m_phase = PHASE_NONE;
    float m_phaseTime = 0.0f;
    bool m_tutorialHints = false;
    video::Camera m_battleCamera;
    std::unique_ptr<water::Waves> m_waves;
    std::unique_ptr<Raft> m_raft;
    std::vector<std::unique_ptr<AmmoBarrel>> m_ammoBarrels;
    std::vector<std::unique_ptr<Ammo>> m_playerShots;
    std::vector<std::unique_ptr<Ammo>> m_pirateShots;
    std::vector<std::unique_ptr<RaftWreckage>> m_wreckage;
    std::int32_t m_shotsFired = 0;
    std::int32_t m_shotsHit = 0;
    std::int32_t m_nextShotId = 0;
    container::HashTable<std::int32_t, bool> m_pendingShots;
    std::vector<video::Renderable3D*> m_renderList;
};

}  // namespace pirates
