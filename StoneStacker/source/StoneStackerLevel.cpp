/*
 * Runs one stacking level: read fills the camera, backdrop, tableau sections, build and carrier
 * places and the climb structure from the level dictionary. Play then passes three towers around:
 * the current one at the build position, the next one waiting at the carrier entrance, and
 * discarded ones leaving until gone. Clicked stones that fit go to the builder, and the tower
 * hand-over decides when a new tower comes in or the level starts finishing. Input reaches the
 * active agent first, then the dock, then hover and click. Each frame update advances everything,
 * drops finished agents and gone towers, moves FINISHING to COMPLETE, and steers the tower-top
 * inset camera.
 */
#include "StoneStacker/source/StoneStackerLevel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "StoneStacker/source/ClimbStructure.h"
#include "StoneStacker/source/ClimbStructureDefinition.h"
#include "StoneStacker/source/Special.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/TableauSection.h"
#include "StoneStacker/source/Tower.h"
#include "StoneStacker/source/TowerBuilder.h"
#include "StoneStacker/source/WildOverlay.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "misc/Log.h"
#include "platform/RuntimeRandom.h"
#include "video/Effect3DLists.h"

namespace stoneStacker {

namespace {

const char16_t* const LEVEL_READER = u"stoneStacker::Level::read";

}  // namespace

// requireCharacterDefinition may give null (logged once), and the builder is made with it either
// way.
Level::Level(StoneStacker& engine) : MinigameLevel(engine) {
    static const Symbol BUILDER_MONKEY(u"builderMonkey");
    static const Symbol TORTOISE(u"tortoise");
    static const Symbol DEFAULT_LAYER(u"default");
    m_builder = std::make_unique<TowerBuilder>(engine.requireCharacterDefinition(BUILDER_MONKEY));
    m_camera.setClipFar(5000.0f);
    m_insetCamera.setClipFar(5000.0f);
    m_camera.setPosition(math::Vector3D(0.0f, 0.0f, 100.0f));
    applyCameraPitch();
    layers().addList(DEFAULT_LAYER);
    // The carrier list starts with "tortoise" alone; makeTower cycles through it.
    m_towerCharacters.push_back(TORTOISE);
    m_dock.setPosition(math::Vector2D(620.0f, 30.0f));
    // Every special type starts at weight 1 until a level's "specialWeights" replaces the whole
    // set.
    for (int type = 0; type < SPECIAL_TYPE_COUNT; ++type) m_specialWeights.addWeight(type, 1.0f);
    m_hints.clear();
}

// Agents, towers, builder and sections are released in this order before the stones are deleted
// last.
Level::~Level() {
    m_activeAgent.reset();
    m_agents.clear();
    m_tower.reset();
    m_nextTower.reset();
    m_builder.reset();
    m_leavingTowers.clear();
    m_climbStructure.reset();
    m_sections.clear();
    deleteAllStones();
}

void Level::applyCameraPitch() { m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_cameraPitch); }

void Level::setState(int state) {
    // Setting the same state again keeps the running state time.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

// ---- reading -------------------------------------------------------------------------------------

void Level::read(const bang::Dictionary& levelDictionary) {
    MinigameLevel::read(levelDictionary);
    static const Symbol BACKGROUND_TILE(u"backgroundTile");
    static const Symbol BACKGROUND_TILE_SPEED(u"backgroundTileSpeed");
    static const Symbol UNDERWATER(u"underwater");
    static const Symbol BUILDER_SHADOW_COLOR(u"builderShadowColor");
    static const Symbol CLIMB_STRUCTURE(u"climbStructure");

    minigame::readLevelCamera(levelDictionary, m_camera, m_cameraPitch, LEVEL_READER);
    minigame::readLevelBackdrop(levelDictionary, m_backgroundPage, LEVEL_READER);
    bang::lookup(levelDictionary, BACKGROUND_TILE, bang::TYPE_SYMBOL, m_backgroundTile, LEVEL_READER);
    bang::lookup(levelDictionary, BACKGROUND_TILE_SPEED, bang::TYPE_NUM, m_backgroundTileSpeed, LEVEL_READER);
    minigame::readLevelScene(levelDictionary, Symbol(u"scene3D"), m_scene, LEVEL_READER);
    bool rebuild = false;
    // readTableau sets rebuild only when "tableauSections" or "numConnectionTypes" is read, so
    // other keys alone keep the built tableau.
    readTableau(levelDictionary, rebuild);
    readPlaces(levelDictionary);
    bang::lookup(levelDictionary, UNDERWATER, bang::TYPE_SYMBOL, m_underwater, LEVEL_READER);
    bang::lookup(levelDictionary, BUILDER_SHADOW_COLOR, bang::TYPE_ARRAY, m_builderShadowColor, LEVEL_READER);
    Symbol climbStructure;
    // The climb structure is replaced only when the key is present, so a read without it keeps the
    // one already made.
    if (bang::lookup(levelDictionary, CLIMB_STRUCTURE, bang::TYPE_SYMBOL, climbStructure, LEVEL_READER)) {
        const StoneStacker* engine = currentEngine();
        const ClimbStructureDefinition* definition = engine ? engine->climbStructureDefinition(climbStructure) : nullptr;
        m_climbStructure.reset();
        if (definition) {
            m_climbStructure = std::make_unique<ClimbStructure>(*definition);
        } else {
            logReport(String(u"stoneStacker::Level::read: no climb structure '") + climbStructure.toNonNullString() +
                      u"' is defined; the level has none");
            // Marking the report here keeps the "names no climb structure" line below from also
            // logging for the same level.
            m_climbStructureReported = true;
        }
    }
    // m_climbStructureReported is never cleared here, so this level object logs the absence at
    // most once.
    if (!m_climbStructure && !m_climbStructureReported) {
        logReport(u"stoneStacker::Level::read: the level names no climb structure; it has none");
        m_climbStructureReported = true;
    }

    // The tableau is built only after places and every other key are read.
    if (rebuild) buildTableau();
    // The structure sits at the build position plus its definition's offset, recomputed on every
    // read.
    if (m_climbStructure)
        m_climbStructure->setPosition(m_buildPosition + m_climbStructure->definition().buildOffset());
    m_builder->setShadowColor(m_builderShadowColor);
    m_builder->moveToPlace();
}

void Level::begin() { minigame::restartBackdrop(m_backgroundPage); }

void Level::readTableau(const bang::Dictionary& levelDictionary, bool& rebuild) {
    static const Symbol TABLEAU_SECTIONS(u"tableauSections");
    static const Symbol SNAP_TO_GRID(u"snapToGrid");
    static const Symbol NUM_CONNECTION_TYPES(u"numConnectionTypes");
    static const Symbol RECONFIGURE_WEIGHT(u"reconfigureWeight");
    static const Symbol SPECIALS_PER_HUNDRED(u"specialsPerHundred");
    static const Symbol SPECIAL_WEIGHTS(u"specialWeights");
    static const Symbol WILDS_PER_HUNDRED(u"wildsPerHundred");

    bang::Array sections;
    if (bang::lookup(levelDictionary, TABLEAU_SECTIONS, bang::TYPE_ARRAY, sections, LEVEL_READER)) {
        m_sections.clear();
        // A non-dictionary element still adds an empty section, so section indices keep matching
        // the array's.
        for (unsigned i = 0; i < sections.size(); ++i) {
            auto section = std::make_unique<TableauSection>();
            const bang::Token& element = sections.get(i);
            if (element.type() == bang::TYPE_DICT)
                section->read(element.dictionary());
            else
                logReport(String(u"stoneStacker::Level::read: tableau section ") + string::fromUInt(i) + u" is type '" +
                          bang::typeName(element.type()) + u"', should be type 'dictionary'; it holds no stones");
            m_sections.push_back(std::move(section));
        }
        // Rebuilds whenever the key is present, even for an empty array, which leaves no sections.
        rebuild = true;
    }
    bang::lookup(levelDictionary, SNAP_TO_GRID, bang::TYPE_SYMBOL, m_snapToGrid, LEVEL_READER);
    if (bang::lookup(levelDictionary, NUM_CONNECTION_TYPES, bang::TYPE_NUM, m_numConnectionTypes, LEVEL_READER)) {
        rebuild = true;
        // Every draw of a connection type is taken modulo this count.
        if (m_numConnectionTypes == 0) {
            logReport(u"stoneStacker::Level::read: \"numConnectionTypes\" is 0; the level has 1 connection type");
            m_numConnectionTypes = 1;
        }
    }
    bang::lookup(levelDictionary, RECONFIGURE_WEIGHT, bang::TYPE_NUM, m_reconfigureWeight, LEVEL_READER);
    bang::lookup(levelDictionary, SPECIALS_PER_HUNDRED, bang::TYPE_NUM, m_specialsPerHundred, LEVEL_READER);
    bang::Dictionary weights;
    if (bang::lookup(levelDictionary, SPECIAL_WEIGHTS, bang::TYPE_DICT, weights, LEVEL_READER)) {
        // The defaults are dropped entirely. Entries whose value is not a number are skipped, and
        // each key is mapped through specialType.
        m_specialWeights.clear();
        std::vector<std::pair<int, float>> read;
        for (Symbol key : weights.keyVector()) {
            float weight = 0.0f;
            if (bang::lookup(weights, key, bang::TYPE_NUM, weight, LEVEL_READER)) read.emplace_back(specialType(key), weight);
        }
        m_specialWeights.addWeightsInKeyOrder(std::move(read));
    }
    bang::lookup(levelDictionary, WILDS_PER_HUNDRED, bang::TYPE_NUM, m_wildsPerHundred, LEVEL_READER);
}

void Level::readPlaces(const bang::Dictionary& levelDictionary) {
    static const Symbol BUILD_POSITION(u"buildPosition");
    static const Symbol CARRIER_ENTRANCE(u"carrierEntrance");
    static const Symbol CARRIER_OFF_SCREEN(u"carrierOffScreen");
    static const Symbol DISCARD_DESTINATION(u"discardDestination");
    bang::lookup(levelDictionary, BUILD_POSITION, bang::TYPE_ARRAY, m_buildPosition, LEVEL_READER);
    bang::lookup(levelDictionary, CARRIER_ENTRANCE, bang::TYPE_ARRAY, m_carrierEntrance, LEVEL_READER);
    bang::lookup(levelDictionary, CARRIER_OFF_SCREEN, bang::TYPE_ARRAY, m_carrierOffScreen, LEVEL_READER);
    bang::lookup(levelDictionary, DISCARD_DESTINATION, bang::TYPE_ARRAY, m_discardDestination, LEVEL_READER);
}

// ---- queries ---------------------------------------------------------------------------------------

bool Level::findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint) {
    // Keeps the highest floor hit among all sections. For example, hits at y 10 and 40 give 40.
    // surfacePoint is written only when some section has a floor below.
    bool found = false;
    math::Vector3D best;
    for (const std::unique_ptr<TableauSection>& section : m_sections) {
        math::Vector3D hit;
        if (section->floorBelow(position, hit) && (!found || hit.y > best.y)) {
            best = hit;
            found = true;
        }
    }
    if (found) surfacePoint = best;
    return found;
}

void Level::setActiveAgent(std::unique_ptr<SpecialAgent> agent) {
    m_activeAgent = std::move(agent);
    hideGlows();
}

void Level::addAgent(std::unique_ptr<SpecialAgent> agent) {
    m_agents.push_back(std::move(agent));
    hideGlows();
}

void Level::addSpecialToDock(std::unique_ptr<Special> special) { m_dock.add(std::move(special)); }

math::Vector3D Level::stoneTargetPosition(int index) const {
    // Each full step is a stone height less its overlap. A half stone at the bottom makes only the
    // first step shorter.
    const float fullStep = STONE_HEIGHT - STONE_OVERLAP * STONE_HEIGHT;
    float firstStep = fullStep;
    const Stone* bottom = m_tower ? m_tower->bottomStone() : nullptr;
    if (bottom && bottom->isHalf()) firstStep = STONE_HEIGHT / 2.0f - STONE_OVERLAP * STONE_HEIGHT;
    // Index 0 sits 36 above the build position. Index 1 adds the first step, and index 3 adds the
    // first step plus two full steps.
    float y = m_buildPosition.y + 36.0f;
    if (index >= 1) y += firstStep;
    if (index >= 2) y += static_cast<float>(index - 1) * fullStep;
    return math::Vector3D(m_buildPosition.x, y, m_buildPosition.z);
}

int Level::randomConnection() const {
    // Falls back to one type when the count is 0. The random value is made unsigned first so the
    // modulo cannot go negative.
    const unsigned count = m_numConnectionTypes > 0 ? m_numConnectionTypes : 1u;
    return static_cast<int>(static_cast<unsigned>(platform::runtimeRandom()) % count);
}

bool Level::agentRunning() const {
    // The active agent counts only while its state is not 2; any queued agent counts.
    return (m_activeAgent && m_activeAgent->state() != 2) || !m_agents.empty();
}

bool Level::anyRevealedStoneFits() const {
    return std::any_of(m_stones.begin(), m_stones.end(), [&](const Stone* stone) {
        return stone->state() == Stone::REVEALED && m_builder->accepts(*stone);
    });
}

bool Level::mustStartNewTower() const {
    // A new tower is needed only when all of these hold: the dock is empty, no agent runs, the
    // builder holds nothing, and there is no tower or it has stones. Stones must also remain or a
    // wrong placement be pending, with no revealed stone fitting the builder.
    return m_dock.isEmpty() && !agentRunning() && !m_builder->holdsStone() && (!m_tower || m_tower->stoneCount() > 0) &&
           (!m_stones.empty() || m_builder->hasWrongPlacement()) && !anyRevealedStoneFits();
}

// ---- the tower hand-over ---------------------------------------------------------------------------

std::unique_ptr<Tower> Level::makeTower() {
    // Carriers are taken in turn by tower count. With only "tortoise" in the list, every tower
    // gets it.
    const Symbol carrier = m_towerCharacters[static_cast<std::size_t>(m_towerCount) % m_towerCharacters.size()];
    ++m_towerCount;
    return std::make_unique<Tower>(carrier);
}

void Level::startNewTower() {
    if (m_tower) {
        // The current tower is sent toward the discard destination and kept in the leaving list
        // until it reports gone.
        m_tower->discard(m_tower->position(), m_discardDestination);
        m_leavingTowers.push_back(std::move(m_tower));
    }
    // With nothing left to stack, the level finishes without bringing in the waiting tower.
    if (m_stones.empty() && !m_builder->holdsStone()) {
        setState(FINISHING);
        return;
    }
    // The waiting tower moves up to build; it is null before any was made, leaving no current
    // tower. A fresh one then comes from off screen to the entrance.
    m_tower = std::move(m_nextTower);
    if (m_tower) m_tower->moveToBuild(m_carrierEntrance, m_buildPosition);
    m_nextTower = makeTower();
    m_nextTower->moveToEntrance(m_carrierOffScreen, m_carrierEntrance);
}

void Level::afterStack() {
    // The tallest tower so far is what the results report as the biggest combo.
    if (m_tower) m_maxTowerHeight = std::max(m_maxTowerHeight, static_cast<int>(m_tower->stoneCount()));
    results().biggestCombo = static_cast<std::uint32_t>(m_maxTowerHeight);
    // A pending wrong placement holds off finishing even when no stones remain.
    if (m_stones.empty() && !m_builder->hasWrongPlacement()) setState(FINISHING);
}

void Level::finishIfEmpty() {
    if (!m_stones.empty() || m_builder->holdsStone()) return;
    // Any current tower is discarded first, so update can reach COMPLETE once it and the other
    // leaving towers are gone.
    if (m_tower) startNewTower();
    setState(FINISHING);
    m_builder->finish();
}

// ---- input -------------------------------------------------------------------------------------------

bool Level::handleEvent(const framework::Event& event) {
    // Input is ignored outside PLAYING. Mouse motion only updates glows and returns false, so
    // others still see it.
    if (m_state != PLAYING) return false;
    if (m_activeAgent && m_activeAgent->handleEvent(event)) return true;
    if (m_dock.handleEvent(event)) return true;
    switch (event.kind()) {
    case framework::Event::MOUSE_MOTION: hover(event.position()); return false;
    case framework::Event::MOUSE_BUTTON_DOWN:
        if (event.button() == framework::MOUSE_BUTTON_LEFT) return click(event.position());
        return false;
    default: return false;
    }
}

void Level::hideGlows() {
    // The builder's top stone has a glow to clear only while its height is above 0.
    if (m_builder->height() > 0)
        if (Stone* top = m_builder->topStone()) top->hideTopGlow();
    for (Stone* stone : m_stones) stone->hideBottomGlow();
}

void Level::hover(const math::Vector2D& point) {
    hideGlows();
    Stone* picked = pickStone(m_camera, point);
    // No glow is shown for stones that are not revealed or while a wrong placement is pending.
    if (!picked || picked->state() != Stone::REVEALED || m_builder->hasWrongPlacement()) return;
    Stone* top = m_builder->height() > 0 ? m_builder->topStone() : nullptr;
    if (top) {
        if (!picked->fits(*top)) return;
        // A wild stone on either side is glowed without a connection; otherwise each shows the
        // other's matching connection.
        if (top->isWild())
            picked->showBottomGlow();
        else
            picked->showBottomGlow(top->topConnection());
        if (picked->isWild())
            top->showTopGlow();
        else
            top->showTopGlow(picked->bottomConnection());
    } else {
        // With an empty builder, the picked stone shows only its own bottom connection.
        picked->showBottomGlow(picked->bottomConnection());
    }
}

bool Level::click(const math::Vector2D& point) {
    // While a wrong placement is pending, stone clicks are skipped and only the tower check below
    // can act.
    if (!m_builder->hasWrongPlacement()) {
        Stone* picked = pickStone(m_camera, point);
        if (picked && picked->state() == Stone::REVEALED) {
            // A fitting stone scores, leaves the tableau with its glows cleared, goes to the
            // builder and reveals more stones.
            if (m_builder->accepts(*picked)) {
                if (StoneStacker* engine = currentEngine()) engine->addScore(options().stackScore);
                removeStone(picked);
                picked->hideBottomGlow();
                picked->hideTopGlow();
                hideGlows();
                m_builder->take(picked);
                revealStones(true);
                m_hints.onStoneStacked();
            } else if (m_hints.allowsWrongStack()) {
                removeStone(picked);
                picked->hideBottomGlow();
                picked->hideTopGlow();
                hideGlows();
                m_builder->take(picked);
                m_hints.onStoneStackedWrong();
            }
            // A click on a revealed stone is consumed even when neither branch takes it.
            return true;
        }
    }
    // Clicking the waiting tower while the builder is idle ends the current tower early.
    if (m_hints.allowsTowerFinish() && m_nextTower && m_builder->isIdle() && m_nextTower->hitTest(m_camera, point)) {
        startNewTower();
        m_builder->startLowering();
    }
    // Returns false even after starting a new tower.
    return false;
}

// ---- frame -------------------------------------------------------------------------------------------

void Level::update(float step) {
    m_stateTime += step;
    m_flash.update(step);
    m_backFlash.update(step);
    updateLayers(step);
    updateStones(step);
    if (m_nextTower) m_nextTower->update(step);
    if (m_tower) m_tower->update(step);
    m_builder->update(step);
    m_dock.update(step);
    m_scene.update(step);
    // The index advances only when a tower is kept, since erase shifts the next one into place.
    for (std::size_t i = 0; i < m_leavingTowers.size();) {
        m_leavingTowers[i]->update(step);
        if (m_leavingTowers[i]->isGone())
            m_leavingTowers.erase(m_leavingTowers.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (m_activeAgent) {
        m_activeAgent->update(step);
        if (m_activeAgent->isFinished()) m_activeAgent.reset();
    }
    for (std::size_t i = 0; i < m_agents.size();) {
        m_agents[i]->update(step);
        if (m_agents[i]->isFinished())
            m_agents.erase(m_agents.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    waveWildOverlays(engine().time());
    // COMPLETE waits until the current tower and every leaving tower are gone.
    if (m_state == FINISHING && !m_tower && m_leavingTowers.empty()) setState(COMPLETE);
    // The tower-top inset view: shown while the builder's height is above 6.
    const bool active = m_builder->height() > 6;
    if (active) {
        m_insetTime += step;
        math::Vector3D target = stoneTargetPosition(m_tower ? static_cast<int>(m_tower->stoneCount()) : 0);
        target += math::Vector3D(0.0f, 0.8f * STONE_HEIGHT, 220.0f);
        math::Vector3D at = target;
        // After the first active frame the camera follows in y at up to 100 units per second; with
        // a step of 0.02 it moves at most 2 units. The first active frame jumps straight to the
        // target.
        if (m_insetActive) {
            const float y = m_insetCamera.position().y;
            const float most = 100.0f * step;
            at.y = y + std::clamp(target.y - y, -most, most);
        }
        m_insetCamera.setPosition(at);
    }
    // Remembered for the next frame, so the inset snaps to the target again whenever it
    // reactivates.
    m_insetActive = active;
}


}  // namespace stoneStacker
