#include "Pirates/source/PiratesStandIns.h"

#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/RaftWreckage.h"
#include "Pirates/source/TileFloor.h"
#include "video/Renderable3D.h"
#include "water/Waves.h"

namespace pirates {
namespace standin {

RaftChoice& lastRaftChoice() {
    static RaftChoice choice;
    return choice;
}

void buildDefaultRaft(Raft&) { lastRaftChoice() = RaftChoice{true, false, 0}; }

void loadSavedRaft(Raft&, std::uint32_t level) { lastRaftChoice() = RaftChoice{false, true, level}; }

void resetRaft(Raft& raft) {
    raft.computeBounds();
    raft.buildOutline();
}

void setUpBuilder(Level&) {}

}  // namespace standin

void Raft::tilesChanged() { computeBounds(); }

void Raft::buildOutline() {}

void Level::placeBattleCamera() {
    if (m_phase == PHASE_BUILD || m_phase == PHASE_DIVE) return;
    m_battleCamera.setFieldOfView(m_definition.cameraBattleFOV());
    m_battleCamera.setPosition(m_definition.cameraBattlePosition());
    m_battleCamera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_definition.cameraBattlePitch());
}

void Level::update(float step) {
    m_phaseTime += step;
    if (m_waves) m_waves->update(step);
    if (m_raft) {
        m_raft->updateTiles(step);
        m_raft->updateLooseFires(step);
    }
    for (std::size_t i = 0; i < m_wreckage.size();) {
        m_wreckage[i]->update(step);
        if (m_wreckage[i]->isGone())
            m_wreckage.erase(m_wreckage.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    updateLayers(step);
}

void Level::render(video::Canvas& canvas) {
    for (const auto& wreckage : m_wreckage) wreckage->render(canvas);
    for (video::Renderable3D* renderable : m_renderList) renderable->render3D(canvas, Symbol::empty());
    m_renderList.clear();
}

}  // namespace pirates
