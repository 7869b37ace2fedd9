/*
 * Runs one level of the minigame as a cycle of phases: battle on the water, a dive (a sinking
 * camera and a bubble wipe), a raft build, and then complete or failed. setPhase is the only code
 * here that changes m_phase. It winds down the old phase, resets the phase clock and calls
 * enterPhase, so each phase's setup sits in one switch. update runs every frame: first the water
 * world (except during build), then the raft, then the phase's own step, which may call setPhase.
 * Ship sets, barrels, both shot lists and wreckage are owned through unique_ptr vectors. Any
 * target that leaves play goes through targetGone, so that shots drop their references to it.
 */
#include "Pirates/source/PiratesLevel.h"

#include <cmath>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoMover.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesSavedRaft.h"
#include "Pirates/source/RaftWreckage.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/TileFloor.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Intersection.h"
#include "minigame/GameData.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "platform/Format.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "water/Waves.h"

namespace pirates {

namespace {

struct LevelNames {
    Symbol aboveWater{u"aboveWater"};
    Symbol belowWater{u"belowWater"};
    Symbol surface{u"surface"};
    Symbol horatio{u"horatio"};
    Symbol bubbleWipe{u"bubbleWipe"};
    Symbol showDiveMessage{u"showDiveMessage"};
};

// The names are built once, on first use, as a function-local static, instead of constructing
// Symbols on every call.
const LevelNames& levelNames() {
    static const LevelNames names;
    return names;
}

void levelWarning(int line, const char* function, const String& message) {
    error::warning(u"PiratesLevel", line, function, message, false);
}

// Erasing destroys the owned object. Loops that call this keep their index unchanged, so they next
// visit the element that moved into the slot.
template <class Owned>
void eraseAt(std::vector<std::unique_ptr<Owned>>& list, std::size_t index) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

// Horatio is built from the engine's "horatio" animal definition, so the engine's animal table
// must already be filled when a level is created.
Level::Level(Pirates& engine)
    : minigame::MinigameLevel(engine), m_horatio(engine.animalDefinition(levelNames().horatio)) {
    const LevelNames& names = levelNames();
    m_definition.scene2D().setView(&engine.view());
    layers().addList(names.aboveWater);
    layers().addList(names.belowWater);
    layers().addList(names.surface);
    m_buildCamera.setPosition(math::Vector3D(0.0f, -150.0f, 0.0f));
    m_buildCamera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), -90.0f);
    m_buildCamera.setClipNear(1.0f);
    m_buildCamera.setClipFar(1000.0f);
    m_battleCamera.setClipNear(1.0f);
    m_battleCamera.setClipFar(5000.0f);
    // The light direction is normalized here. Its length is sqrt(1.98), about 1.407, which gives
    // roughly (0.497, -0.711, 0.497).
    math::Vector3D light(0.7f, -1.0f, 0.7f);
    light.normalize();
    m_light.m_direction = light;
    m_light.m_diffuse = Color(0.5f, 0.5f, 0.5f, 1.0f);
    m_tutorialHints.clear();
}

Level::~Level() {
    // The view given to scene2D in the constructor is detached before the other members are
    // released.
    m_definition.scene2D().clearView();
    m_renderList.clear();
    m_scratchList.clear();
    m_waves.reset();
    m_raft.reset();
    m_raftBuilder.reset();
    m_shipSets.clear();
    m_ammoBarrels.clear();
    m_playerShots.clear();
    m_pirateShots.clear();
    m_wreckage.clear();
}

// ---- reading and setting up ------------------------------------------------------------------------

void Level::read(const bang::Dictionary& levelDictionary) {
    static const Symbol definitionKey(u"definition");
    // The base keys are read first. The "definition" dictionary is optional. setUp runs either
    // way, with the default definition when the key is missing.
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
    preloadPages();
}

void Level::preloadPages() {
    // With no page manager there is nothing to preload. Only page entries that hold a symbol are
    // treated as page names.
    if (!GUI::PageManager::exists()) return;
    const GUI::PageManager& manager = *GUI::PageManager::instance();
    auto preload = [&](Symbol name) {
        if (GUI::Page* page = manager.page(name)) page->preload();
    };
    preload(m_definition.background());
    for (const bang::Dictionary::Node& entry : pages())
        if (entry.m_value.type() == bang::TYPE_SYMBOL) preload(entry.m_value.symbol());
}

// The order matters: the raft must exist before chooseRaft fills it and before the builder is
// made. The waves come from the definition that read has just filled.
void Level::setUp() {
    placeBattleCamera();
    m_raft.reset();
    m_raft = std::make_unique<Raft>();
    chooseRaft();
    m_raft->reset();
    m_raftBuilder = std::make_unique<RaftBuilder>();
    m_shipSets.clear();
    m_raftBuilder->loadBuildPickups();
    Pirates& pirates = static_cast<Pirates&>(engine());
    m_waves.reset(pirates.createWaves(m_definition.waves()));
    // When the level is already in battle, setPhase returns at once, so enterPhase(PHASE_BATTLE)
    // does not run again.
    setPhase(PHASE_BATTLE);
}

// The raft is chosen from the player's position on the game path. Levels with no player or no
// valid path data start fresh. Otherwise the first and last levels of a stage start fresh, and
// every level between them loads the raft saved for the level before it.
void Level::chooseRaft() {
    const Symbol game = engine().name();
    const user::Profile* profile = user::UserManager::currentProfile();
    const minigame::GameData* data = minigame::GameData::find(game);
    const minigame::GamePath* path = profile && data ? data->path(profile->gamePath(game)) : nullptr;
    const std::uint32_t level = profile ? profile->gameLevel(game) : 0;
    // Without a player nothing was saved: the fresh raft.
    if (!profile) {
        m_raft->buildDefault();
        return;
    }
    if (!path || level >= path->levelCount()) {
        const std::u16string message = platform::format(
            u"The player's level %u of the path '%s' is not in the game data of '%s'; the level starts with a fresh "
            u"raft",
            static_cast<unsigned>(level), profile->gamePath(game).toNonNullString().text(),
            game.toNonNullString().text());
        error::warning(u"Pirates/source/PiratesLevel.cpp", __LINE__, "pirates::Level::setUp", message.c_str(), false);
        m_raft->buildDefault();
        return;
    }
    const minigame::Stage* stage = path->stage(path->stageOfLevel(level));
    const unsigned index = path->indexInStage(level);
    // Example: in a stage of four levels, indices 0 and 3 build the default raft, and indices 1
    // and 2 load SavedRaft::savedRaft(level - 1).
    if (index == 0 || !stage || index + 1 == stage->levelCount())
        m_raft->buildDefault();
    else
        m_raft->load(SavedRaft::savedRaft(level - 1));
}

// ---- phases ----------------------------------------------------------------------------------------------

void Level::setPhase(std::int32_t phase) {
    // Asking for the current phase does nothing, so the phase clock is not reset. Leaving battle
    // ends the hints' battle part, and leaving the dive closes the backdrop, before the new phase
    // is entered.
    if (phase == m_phase) return;
    if (m_phase == PHASE_BATTLE) m_tutorialHints.endBattle();
    if (m_phase == PHASE_DIVE) closeBackground();
    m_phase = phase;
    m_phaseTime = 0.0f;
    enterPhase(phase);
    // The battle camera is placed again after every phase change, after enterPhase.
    placeBattleCamera();
}

void Level::enterPhase(std::int32_t phase) {
    switch (phase) {
    case PHASE_BUILD:
        // Build: fires are put out, the builder starts at Horatio's position, and both meters are
        // reset. The build camera's height is set to fit buildViewExtents in its field of view.
        if (m_raft) m_raft->extinguishAll();
        if (m_raftBuilder) m_raftBuilder->beginBuild(m_horatio.worldPosition());
        m_ammoMeter.clear();
        m_barrelMeter.reset();
        m_buildCameraController.reset(BuildCamera::requiredHeight(buildViewExtents(), m_buildCamera.fieldOfView()));
        m_buildCameraController.applyTo(m_buildCamera);
        // Build hints start only when the tray has pieces to place.
        if (m_raftBuilder && m_raftBuilder->trayPieceCount() > 0) m_tutorialHints.beginBuild();
        break;
    case PHASE_BATTLE:
        if (m_raft) m_raft->prepareForBattle();
        m_horatio.hide();
        m_ammoMeter.rebuild();
        updateFiringZone(m_battleCamera);
        openBackground();
        break;
    case PHASE_DIVE: {
        // The dive camera copies the battle camera, so the dive begins from the battle view. It
        // moves 50 units down in both y and z while keeping the battle pitch.
        m_diveCamera = m_battleCamera;
        const math::Vector3D from = m_battleCamera.position();
        const float pitch = m_definition.cameraBattlePitch();
        m_diveCameraMover.start(from, from + math::Vector3D(0.0f, -50.0f, -50.0f), pitch, pitch);
        m_bubbleWipeStarted = false;
        m_horatio.dive();
        // The dive message script runs only when tutorial hints are off.
        if (!m_tutorialHints.isEnabled()) runEngineScript(levelNames().showDiveMessage);
        break;
    }
    case PHASE_COMPLETE:
        if (m_raft) m_raft->refreshFloor();
        openBackground();
        updateResults(true);
        // The finished raft is stored under this level's index. chooseRaft later loads it as the
        // raft of the level before the next one.
        if (m_raft) SavedRaft::storeSavedRaft(engine().levelIndex(), *m_raft);
        break;
    case PHASE_FAILED:
        updateResults(true);
        break;
    default:
        break;
    }
}

void Level::openBackground() { minigame::openBackdrop(m_definition.background(), u"pirates::Level"); }

void Level::closeBackground() { minigame::closeBackdrop(m_definition.background()); }

video::Camera* Level::camera() {
    // The complete and failed phases keep the battle camera.
    if (m_phase == PHASE_BUILD) return &m_buildCamera;
    if (m_phase == PHASE_DIVE) return &m_diveCamera;
    return &m_battleCamera;
}

void Level::addToLayer(Symbol layer, video::Effect3D* effect) {
    // Effects added to the above-water layer always get depth testing.
    if (effect && layer == levelNames().aboveWater) effect->setDepthTest(true);
    minigame::MinigameLevel::addToLayer(layer, effect);
}

// ---- the frame -----------------------------------------------------------------------------------------

void Level::update(float step) {
    const LevelNames& names = levelNames();
    m_phaseTime += step;
    // During the engine's intro, the waves, barrels, shots and wreckage keep moving, but the
    // progression and the ship sets stay still.
    const bool intro = engine().state() == minigame::MinigameEngine::STATE_INTRO;
    // Build shows only the underwater scene, so only that layer and scene advance. Every other
    // phase runs the surface world.
    if (m_phase == PHASE_BUILD) {
        layers().list(names.belowWater)->update(step);
        m_definition.scene3DBelowWater().update(step);
    } else {
        if (m_waves) m_waves->update(step);
        if (!intro) {
            if (m_phase == PHASE_BATTLE) m_definition.progression().update(step, *this);
            // A set may put new sets in play while it moves: the list is read afresh.
            for (std::size_t i = 0; i < m_shipSets.size();) {
                m_shipSets[i]->update(step);
                if (!m_shipSets[i]->isFinished()) {
                    ++i;
                    continue;
                }
                // A set may finish with ships still afloat: they go with it.
                for (unsigned s = 0; s < m_shipSets[i]->shipCount(); ++s) targetGone(m_shipSets[i]->ship(s));
                eraseAt(m_shipSets, i);
            }
        }
        // Barrels are only advanced here. They are removed when a player shot grabs them, in
        // updatePlayerShots.
        for (const auto& barrel : m_ammoBarrels) barrel->update(step);
        updatePlayerShots(step);
        updatePirateAmmo(step);
        for (std::size_t i = 0; i < m_wreckage.size();) {
            m_wreckage[i]->update(step);
            if (m_wreckage[i]->isGone())
                eraseAt(m_wreckage, i);
            else
                ++i;
        }
        layers().list(names.aboveWater)->update(step);
        layers().list(names.surface)->update(step);
        m_definition.scene3DAboveWater().update(step);
    }
    // The raft advances in every phase, including build, complete and failed.
    if (m_raft) m_raft->update(step);

    switch (m_phase) {
    case PHASE_BUILD:
        if (m_raftBuilder) {
            m_raftBuilder->update(step);
            if (m_raftBuilder->isFinished()) setPhase(PHASE_COMPLETE);
        }
        followBuildCamera(step);
        break;
    case PHASE_BATTLE:
        updateBattle(step);
        break;
    case PHASE_DIVE:
        updateDive(step);
        placeHoratio(step);
        break;
    default:
        break;
    }
    m_ammoMeter.update(step);
    // Results are refreshed every frame without the rating. The rating text is computed only when
    // the level completes or fails.
    updateResults(false);
}

void Level::updateBattle(float step) {
    const bool intro = engine().state() == minigame::MinigameEngine::STATE_INTRO;
    // A timed level outside its intro checks only the clock. Example: with a 60 s limit, exactly
    // 60.0 s does not fail; the first frame past 60 does. In the other cases the level dives when
    // no pirate shot, ship set or progression group is left, and fails when the raft is missing or
    // has no blocks.
    if (m_definition.isTimed() && !intro) {
        m_battleTime += step;
        if (m_battleTime > m_definition.timeLimit()) setPhase(PHASE_FAILED);
    } else if (m_pirateShots.empty() && m_shipSets.empty() && !m_definition.progression().hasGroupsLeft()) {
        setPhase(PHASE_DIVE);
    } else if (!m_raft || m_raft->hasNoBlocks()) {
        setPhase(PHASE_FAILED);
    }
    backOffBattleCamera(step);
    placeHoratio(step);
    m_barrelMeter.update(step);
}

void Level::updateDive(float step) {
    m_diveCameraMover.update(step);
    m_diveCameraMover.applyTo(m_diveCamera);
    // The flag is held at false until BUBBLE_WIPE_TIME, then set once. This makes the bubble wipe
    // particles start a single time per dive.
    if (m_phaseTime < BUBBLE_WIPE_TIME) {
        m_bubbleWipeStarted = false;
    } else if (!m_bubbleWipeStarted) {
        m_bubbleWipeStarted = true;
        KorveldDatabase* database = db();
        video::RenderGroup* group =
            video::RenderGroupTable::exists() ? video::RenderGroupTable::instance().group(engine().name()) : nullptr;
        // The wipe is added only when both the database and the engine's render group exist. It is
        // placed at the fixed point (400, -100).
        if (database && group)
            group->add(database->particleSystemFactory()
                           ->particleSystemDefinition(levelNames().bubbleWipe)
                           ->createAt(math::Vector2D(400.0f, -100.0f), 0.0f));
    }
    // After DIVE_TIME the level enters build, and the phase clock starts again at zero.
    if (m_phaseTime >= DIVE_TIME) setPhase(PHASE_BUILD);
}

// Horatio stands midway between the two middle columns. Example: a grid 7 wide gives even = 6, a =
// 3, b = 2. He walks down from row 0 to the last row before the first row where either middle
// column holds a tile, or to the last row when none does.
void Level::placeHoratio(float step) {
    const math::GridAddress size = m_definition.gridSize();
    const std::int64_t even = size.x - size.x % 2;
    const std::int64_t a = even / 2;
    const std::int64_t b = even / 2 - 1;
    auto between = [&](std::int64_t row) {
        return math::scaled(m_definition.positionOf(a, row) + m_definition.positionOf(b, row), 0.5f);
    };
    auto holds = [&](std::int64_t column, std::int64_t row) {
        return m_raft && m_raft->isInside(column, row) &&
               m_raft->hasTile(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    };
    math::Vector3D at = between(0);
    for (std::int64_t row = 0; row < size.y; ++row) {
        if (holds(b, row) || holds(a, row)) break;
        at = between(row);
    }
    m_horatio.setWorldPosition(at);
    m_horatio.update(step);
}

// ---- input ---------------------------------------------------------------------------------------------------

bool Level::handleEvent(const framework::Event& event) {
    // The water point under the mouse is recomputed for every event. It is zero when the camera's
    // mouse segment misses the water plane.
    m_mouseWaterPoint = math::Vector3D();
    if (video::Camera* seen = camera()) {
        math::Vector3D point;
        float t = 0.0f;
        if (m_definition.waterPlane().intersectSegment(seen->mouseSegment(), point, t)) m_mouseWaterPoint = point;
    }
    // In build, every event goes to the builder. Firing is handled only in battle with a raft.
    if (m_phase == PHASE_BUILD) return m_raftBuilder && m_raftBuilder->handleEvent(event);
    if (m_phase != PHASE_BATTLE || !m_raft) return false;
    // The left button alone: a press with another button held does not fire.
    const bool leftAlone = event.buttons() == framework::MOUSE_BUTTON_LEFT;
    // A press always marks the button as held, even when firing is then refused by the raft or the
    // hints.
    if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN && leftAlone) {
        m_mouseHeld = true;
        if (!m_raft->canFire() || !m_tutorialHints.mayFire()) return false;
        m_raft->fire();
        return true;
    }
    // A held button fires again only when the raft allows automatic fire and a press was seen
    // first.
    if (event.kind() == framework::Event::MOUSE_BUTTON_HELD && leftAlone && m_mouseHeld) {
        if (!m_raft->canAutoFire() || !m_tutorialHints.mayFire()) return false;
        m_raft->fire();
        return true;
    }
    return false;
}

// ---- services ------------------------------------------------------------------------------------------------

float Level::waterHeightAt(const math::Vector3D& position) const {
    // Without waves the water is the definition's flat height.
    return m_waves ? m_waves->heightAt(position) : m_definition.waterHeight();
}

// The add methods take ownership of the pointer given. The level destroys the object when it
// erases it or is itself destroyed.
void Level::addShipSet(ShipSet* set) { m_shipSets.emplace_back(set); }

void Level::addWreckage(RaftWreckage* wreckage) { m_wreckage.emplace_back(wreckage); }

void Level::addAmmoBarrel(AmmoBarrel* barrel) { m_ammoBarrels.emplace_back(barrel); }

void Level::addPlayerAmmo(Ammo* ammo) { m_playerShots.emplace_back(ammo); }

void Level::addPirateAmmo(Ammo* ammo) { m_pirateShots.emplace_back(ammo); }

void Level::shotFired(std::int32_t shotId) {
    ++m_shotsFired;
    // The id stays pending until one of its shots ends having hit. m_shotsHit grows only when
    // removing the id succeeds, so each fired id adds at most one hit.
    m_pendingShots.insert(shotId, true);
}

void Level::shipSunk(Ship* ship) {
    ++m_shipsSunk;
    m_tutorialHints.shipSunk(ship);
    targetGone(ship);
}

void Level::barrelTaken(const AmmoBarrel* barrel) { targetGone(barrel); }

// Both shot lists are cleared of the target, in the shot and in its mover, so neither keeps aiming
// at it or testing hits against it.
void Level::targetGone(const Target* target) {
    for (const auto& shot : m_playerShots) {
        shot->forget(target);
        shot->mover().forgetTarget(target);
    }
    for (const auto& shot : m_pirateShots) {
        shot->forget(target);
        shot->mover().forgetTarget(target);
    }
}

void Level::dolphinFed() {
    ++m_dolphinsFed;
    // Only a level won by dolphins completes here, on the feeding that reaches the goal.
    if (m_definition.winCondition() == LevelDefinition::WIN_DOLPHINS && m_dolphinsFed >= m_definition.dolphinGoal())
        setPhase(PHASE_COMPLETE);
}

// ---- the shots -------------------------------------------------------------------------------------------------

bool Level::isOutOfPlay(const Ammo& ammo) const {
    // Squared distances are compared, so no square root is needed.
    return ammo.age() > MAX_SHOT_AGE || ammo.worldPosition().lengthSquared() > MAX_SHOT_DISTANCE * MAX_SHOT_DISTANCE;
}

void Level::updatePlayerShots(float step) {
    for (std::size_t i = 0; i < m_playerShots.size();) {
        Ammo& shot = *m_playerShots[i];
        shot.update(step);
        const math::Capsule capsule = shot.collisionCapsule();
        for (std::size_t s = 0; s < m_shipSets.size(); ++s) m_shipSets[s]->hitByAmmo(shot);
        for (std::size_t b = 0; b < m_ammoBarrels.size();) {
            AmmoBarrel* barrel = m_ammoBarrels[b].get();
            // A barrel is taken only when it can be grabbed, this shot has not hit it yet, and it
            // overlaps the shot's capsule.
            if (!barrel->isGrabbable() || !shot.hasNotHit(barrel) ||
                !math::sphereOverlapsCapsule(barrel->sphere(0), capsule)) {
                ++b;
                continue;
            }
            barrel->grab();
            shot.hit(barrel);
            shot.setHasHit();
            // Targets are told before the erase destroys the barrel, so shots forget it while the
            // pointer is still valid.
            barrelTaken(barrel);
            eraseAt(m_ammoBarrels, b);
        }
        if (!shot.isFinished() && !isOutOfPlay(shot)) {
            ++i;
            continue;
        }
        // A shot leaves play when it is finished, too old or too far away. Its hit is counted on
        // the way out.
        if (shot.hasHit() && m_pendingShots.remove(shot.shotId())) ++m_shotsHit;
        eraseAt(m_playerShots, i);
    }
}

void Level::updatePirateAmmo(float step) {
    const char* const function = "pirates::Level::updatePirateAmmo";
    // The list of tiles is taken before any shot moves. Tiles broken this frame stay in the raft
    // until every shot has been handled, and are then deleted in one pass.
    m_tileAddresses.clear();
    if (m_raft) {
        const math::GridAddress size = m_raft->gridSize();
        for (std::uint32_t x = 0; x < size.x; ++x)
            for (std::uint32_t y = 0; y < size.y; ++y)
                if (m_raft->hasTile(x, y)) m_tileAddresses.emplace_back(x, y);
    }
    bool broke = false;
    for (std::size_t i = 0; i < m_pirateShots.size();) {
        Ammo& shot = *m_pirateShots[i];
        shot.update(step);
        const math::Capsule capsule = shot.collisionCapsule();
        // After any strike, shot.hit(raft) makes hasNotHit false. From then on the shot no longer
        // enters this test, so it damages the raft once.
        if (m_raft && shot.hasNotHit(m_raft.get()) && math::sphereOverlapsCapsule(m_raft->worldSphere(), capsule)) {
            bool hitOne = false;
            auto strike = [&](TileFloor& struck) {
                struck.hitByAmmo(&shot);
                shot.hit(m_raft.get());
                hitOne = true;
                if (struck.isBroken()) broke = true;
            };
            // A shot with target cells strikes those cells directly, whether or not each tile's
            // sphere overlaps the shot. Other shots strike every whole tile whose sphere overlaps
            // the capsule.
            if (shot.hasTargetCells()) {
                for (const math::GridAddress& cell : *shot.targetCells()) {
                    TileFloor* struck = m_raft->tile(cell.x, cell.y);
                    if (!struck) {
                        levelWarning(__LINE__, function,
                                     String(platform::format(u"No tile at the target address %u,%u", cell.x, cell.y)
                                                .c_str()));
                        continue;
                    }
                    if (struck->isBroken()) {
                        levelWarning(__LINE__, function, String(u"Tile already broken"));
                        continue;
                    }
                    strike(*struck);
                }
                // Aimed at cells without a whole tile, the shot passes over
                // the raft: told once, not in every frame it overlaps it.
                if (!hitOne) shot.passed(m_raft.get());
            } else {
                for (const math::GridAddress& cell : m_tileAddresses) {
                    TileFloor* struck = m_raft->tile(cell.x, cell.y);
                    if (struck && !struck->isBroken() && math::sphereOverlapsCapsule(struck->worldSphere(), capsule))
                        strike(*struck);
                }
            }
            if (hitOne) m_raft->shake();
        }
        if (shot.isFinished() || isOutOfPlay(shot))
            eraseAt(m_pirateShots, i);
        else
            ++i;
    }
    // When no tile broke, the raft is left as it is. Otherwise removeTile hands back each broken
    // tile for deletion, and tilesChanged is called once.
    if (!broke) return;
    for (const math::GridAddress& cell : m_tileAddresses) {
        const TileFloor* held = m_raft->tile(cell.x, cell.y);
        if (held && held->isBroken()) delete m_raft->removeTile(cell.x, cell.y);
    }
    m_raft->tilesChanged();
}

// ---- results -----------------------------------------------------------------------------------------------------

float Level::accuracy() const {
    // With no shots fired the accuracy is 0, not a division by zero. Example: 3 hits of 4 shots
    // gives 0.75.
    if (m_shotsFired <= 0) return 0.0f;
    return static_cast<float>(m_shotsHit) / static_cast<float>(m_shotsFired);
}

// The limits are inclusive. Example: 0.75 gives 100 and 0.8 gives 200. Only exactly every shot
// hitting gives 500.
std::uint32_t Level::bonusSandDollars() const {
    const float share = accuracy();
    if (share <= 0.25f) return 0;
    if (share <= 0.5f) return 50;
    if (share <= 0.75f) return 100;
    if (share < 1.0f) return 200;
    return 500;
}

// Only build cells of the definition count. Example: 10 cells with 8 covered gives floor(7.5) = 7,
// and 8 > 7, so the key is raftRating75. With no build cells, covered equals cells, so the key is
// perfect.
Symbol Level::raftRatingKey() const {
    const math::GridAddress size = m_definition.gridSize();
    std::uint32_t cells = 0;
    std::uint32_t covered = 0;
    for (std::uint32_t x = 0; x < size.x; ++x)
        for (std::uint32_t y = 0; y < size.y; ++y) {
            if (!m_definition.isBuildCellAt(x, y)) continue;
            ++cells;
            if (m_raft && m_raft->hasTile(x, y)) ++covered;
        }
    auto above = [&](float share) {
        return covered > static_cast<std::uint32_t>(std::floor(share * static_cast<float>(cells)));
    };
    if (covered == cells) return Symbol(u"raftRatingPerfect");
    if (above(0.75f)) return Symbol(u"raftRating75");
    if (above(0.5f)) return Symbol(u"raftRating50");
    if (above(0.25f)) return Symbol(u"raftRating25");
    return Symbol(u"raftRating0");
}

String Level::raftRatingText() const { return engine().string(raftRatingKey()); }

void Level::updateResults(bool withRating) {
    minigame::LevelResults& shown = results();
    shown.hits = static_cast<std::uint32_t>(m_shotsHit);
    shown.shots = static_cast<std::uint32_t>(m_shotsFired);
    shown.shipsSunk = static_cast<std::uint32_t>(m_shipsSunk);
    // With no raft, the block count shows 0.
    shown.barrels = m_raft ? m_raft->blockCount() : 0u;
    if (withRating) shown.raftRating = raftRatingText();
}

}  // namespace pirates
