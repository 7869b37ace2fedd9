#include "Pirates/source/PiratesLevel.h"

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesStandIns.h"
#include "Pirates/source/RaftWreckage.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "minigame/GameData.h"
#include "platform/Format.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Renderable3D.h"
#include "water/Waves.h"

namespace pirates {

Level::Level(Pirates& engine) : minigame::MinigameLevel(engine) {
    m_definition.scene2D().setView(&engine.view());
    m_battleCamera.setClipNear(1.0f);
    m_battleCamera.setClipFar(5000.0f);
}

Level::~Level() {
    m_definition.scene2D().clearView();
    m_renderList.clear();
}

void Level::read(const bang::Dictionary& levelDictionary) {
    static const Symbol definitionKey(u"definition");
    minigame::MinigameLevel::read(levelDictionary);
    bang::Dictionary definition;
    if (bang::lookup(levelDictionary, definitionKey, bang::TYPE_DICT, definition, u"pirates::Level::read"))
        m_definition.read(definition);
    setUp();
}

void Level::begin() {
    if (m_waves) m_waves->preloadTextures();
    m_definition.scene3DAboveWater().resetTimes();
    m_definition.scene3DBelowWater().resetTimes();
    if (animation::Skeleton* surface = m_definition.underwaterSurfaceSkeleton()) surface->preload(db());
}

void Level::setUp() {
    placeBattleCamera();
    m_raft = std::make_unique<Raft>();
    chooseRaft();
    standin::resetRaft(*m_raft);
    standin::setUpBuilder(*this);
    Pirates& pirates = static_cast<Pirates&>(engine());
    m_waves.reset(pirates.createWaves(m_definition.waves()));
    setPhase(PHASE_BATTLE);
}

void Level::chooseRaft() {
    const Symbol game = engine().name();
    const user::Profile* profile = user::UserManager::currentProfile();
    const minigame::GameData* data = minigame::GameData::find(game);
    const minigame::GamePath* path = profile && data ? data->path(profile->gamePath(game)) : nullptr;
    const std::uint32_t level = profile ? profile->gameLevel(game) : 0;
    // Without a player nothing was saved: the fresh raft.
    if (!profile) {
        standin::buildDefaultRaft(*m_raft);
        return;
    }
    if (!path || level >= path->levelCount()) {
        const std::u16string message = platform::format(
            u"The player's level %u of the path '%s' is not in the game data of '%s'; the level starts with a fresh "
            u"raft",
            static_cast<unsigned>(level), profile->gamePath(game).toNonNullString().text(),
            game.toNonNullString().text());
        error::warning(u"Pirates/source/PiratesLevel.cpp", __LINE__, "pirates::Level::setUp", message.c_str(), false);
        standin::buildDefaultRaft(*m_raft);
        return;
    }
    const minigame::Stage* stage = path->stage(path->stageOfLevel(level));
    const unsigned index = path->indexInStage(level);
    if (index == 0 || !stage || index + 1 == stage->levelCount())
        standin::buildDefaultRaft(*m_raft);
    else
        standin::loadSavedRaft(*m_raft, level - 1);
}

void Level::setPhase(std::int32_t phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    m_phaseTime = 0.0f;
}

float Level::waterHeightAt(const math::Vector3D& position) const {
    return m_waves ? m_waves->heightAt(position) : m_definition.waterHeight();
}

void Level::addWreckage(RaftWreckage* wreckage) { m_wreckage.emplace_back(wreckage); }

void Level::addToRenderList(video::Renderable3D* renderable) { m_renderList.push_back(renderable); }

}  // namespace pirates
