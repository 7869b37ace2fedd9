#include "Pirates/source/PiratesStandIns.h"

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftWreckage.h"
#include "video/Renderable3D.h"
#include "water/Waves.h"

namespace pirates {
namespace standin {

RaftChoice& lastRaftChoice() {
    static RaftChoice choice;
    return choice;
}

void buildDefaultRaft(Raft& raft) {
    lastRaftChoice() = RaftChoice{true, false, 0};
    raft.buildDefault();
}

void loadSavedRaft(Raft& raft, std::uint32_t level) {
    lastRaftChoice() = RaftChoice{false, true, level};
    raft.buildDefault();
}

void setUpBuilder(Level&) {}

DealtPieces& lastDealtPieces() {
    static DealtPieces dealt;
    return dealt;
}

void addPieces(unsigned count, const math::Vector3D& at) {
    DealtPieces& dealt = lastDealtPieces();
    ++dealt.requests;
    dealt.count = count;
    dealt.at = at;
}

}  // namespace standin

void Raft::buildOutline() {}

void Raft::rebuildFloor() {}

void Level::placeBattleCamera() {
    if (m_phase == PHASE_BUILD || m_phase == PHASE_DIVE) return;
    m_battleCamera.setFieldOfView(m_definition.cameraBattleFOV());
    m_battleCamera.setPosition(m_definition.cameraBattlePosition());
    m_battleCamera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_definition.cameraBattlePitch());
}

void Level::update(float step) {
    m_phaseTime += step;
    if (m_waves) m_waves->update(step);
    for (const auto& barrel : m_ammoBarrels) barrel->update(step);
    updatePlayerShots(step);
    for (std::size_t i = 0; i < m_pirateShots.size();) {
        m_pirateShots[i]->update(step);
        if (m_pirateShots[i]->isFinished())
            m_pirateShots.erase(m_pirateShots.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    for (std::size_t i = 0; i < m_wreckage.size();) {
        m_wreckage[i]->update(step);
        if (m_wreckage[i]->isGone())
            m_wreckage.erase(m_wreckage.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (m_raft) m_raft->update(step);
    updateLayers(step);
}

void Level::render(video::Canvas& canvas) {
    for (const auto& wreckage : m_wreckage) wreckage->render(canvas);
    for (video::Renderable3D* renderable : m_renderList) renderable->render3D(canvas, Symbol::empty());
    m_renderList.clear();
}

}  // namespace pirates
