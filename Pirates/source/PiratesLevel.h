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
#include "minigame/MinigameLevel.h"
#include "video/Camera.h"

namespace video {
class Renderable3D;
}
namespace water {
class Waves;
}

namespace pirates {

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
    // Unbinds the backdrop; deletes the raft, the waves and the wreckage.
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
    // The level owns the wreckage from then on.
    void addWreckage(RaftWreckage* wreckage);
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
    std::vector<std::unique_ptr<RaftWreckage>> m_wreckage;
    std::vector<video::Renderable3D*> m_renderList;
};

}  // namespace pirates
