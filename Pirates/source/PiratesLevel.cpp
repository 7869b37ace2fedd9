#include "Pirates/source/PiratesLevel.h"

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoMover.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesStandIns.h"
#include "Pirates/source/RaftWreckage.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "math/Intersection.h"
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
    m_playerShots.clear();
    m_pirateShots.clear();
    m_ammoBarrels.clear();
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
    m_raft->reset();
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

void Level::addAmmoBarrel(AmmoBarrel* barrel) { m_ammoBarrels.emplace_back(barrel); }

void Level::addPlayerAmmo(Ammo* ammo) { m_playerShots.emplace_back(ammo); }

void Level::addPirateAmmo(Ammo* ammo) { m_pirateShots.emplace_back(ammo); }

void Level::shotFired(std::int32_t shotId) {
    ++m_shotsFired;
    m_pendingShots.insert(shotId, true);
}

void Level::barrelTaken(const AmmoBarrel* barrel) {
    for (const auto& shot : m_playerShots) shot->mover().forgetTarget(barrel);
}

void Level::updatePlayerShots(float step) {
    for (std::size_t i = 0; i < m_playerShots.size();) {
        Ammo& shot = *m_playerShots[i];
        shot.update(step);
        const math::Capsule capsule = shot.collisionCapsule();
        for (std::size_t b = 0; b < m_ammoBarrels.size();) {
            AmmoBarrel* barrel = m_ammoBarrels[b].get();
            if (!barrel->isGrabbable() || !shot.hasNotHit(barrel) ||
                !math::sphereOverlapsCapsule(barrel->sphere(0), capsule)) {
                ++b;
                continue;
            }
            barrel->grab();
            shot.hit(barrel);
            shot.setHasHit();
            barrelTaken(barrel);
            m_ammoBarrels.erase(m_ammoBarrels.begin() + static_cast<std::ptrdiff_t>(b));
        }
        if (!shot.isFinished()) {
            ++i;
            continue;
        }
        if (shot.hasHit() && m_pendingShots.remove(shot.shotId())) ++m_shotsHit;
        m_playerShots.erase(m_playerShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Level::addToRenderList(video::Renderable3D* renderable) { m_renderList.push_back(renderable); }

}  // namespace pirates
