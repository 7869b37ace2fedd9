/*
 * Runs one fish swap level: it reads its description, scene and grid from the level dictionary,
 * fills the grid with caged fish and sand dollar pickups, and moves between the states settling,
 * playing, moving rooms, discarding, completing and complete. Each frame the camera, fish,
 * mermaid, scene, pearl, waves, pickups, specials, match pops, grid and doors update before the
 * state is judged, so state tests see this frame's results. Mouse motion moves the hand over the
 * game plane, a button press drops the held fish, and hover marks the outline of the slots a drop
 * would touch. Drawing runs in a fixed layer order under the camera, then restores a 2D
 * projection.
 */
#include "FishSwap/source/FishSwapLevel.h"

#include <algorithm>
#include <cmath>

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/Floor.h"
#include "FishSwap/source/GamePlane.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/MatchPop.h"
#include "FishSwap/source/MatchSet.h"
#include "FishSwap/source/Pickup.h"
#include "FishSwap/source/School.h"
#include "FishSwap/source/Selector.h"
#include "FishSwap/source/Slot.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "error/ErrorReport.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "math/Interpolation.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "video/Canvas.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "water/Waves.h"

namespace fishSwap {

namespace {

// The reader name that lookup passes on when a key has the wrong type.
const char16_t* const LEVEL_READER = u"fishSwap::Level::read";

// A null text and an empty text both count as blank.
bool isBlankName(Symbol name) { return !name.text() || !*name.text(); }

}  // namespace

Level::Level(minigame::MinigameEngine& engine)
    : MinigameLevel(engine),
      m_tutorial(*this),
      m_pearl(*this),
      m_fishSet(*this),
      m_selector(std::make_unique<Selector>(*this)),
      m_mermaid(*this) {
    // A "default" layer list is added, and the camera gets a perspective projection, a far clip of
    // 10000 and a 60 by 45 field of view.
    static const Symbol DEFAULT_LAYER(u"default");
    layers().addList(DEFAULT_LAYER);
    m_camera.setProjection(video::Camera::PERSPECTIVE);
    m_camera.setClipFar(10000.0f);
    m_camera.setFieldOfView(math::Vector2D(60.0f, 45.0f));
}

Level::~Level() {
    // The backdrop goes with the level.
    minigame::closeBackdrop(m_description.background());
    // The pieces go while the grid still exists, since deleting a fish clears its slot's link to
    // it; the scratch match sets, built on the grid, also go before it.
    clearPieces();
    m_scratchMatches.reset();
    m_scratchGroup.reset();
    m_grid.reset();
}

void Level::clearPieces() {
    m_matchPops.clear();
    m_specials.clear();
    m_pickups.clear();
    // The hand forgets its fish before the fish set deletes every fish, so it never points at a
    // deleted one.
    m_selector->forget();
    m_fishSet.clear();
}

void Level::forgetGems() {
    m_fishSet.forgetGems();
    for (const std::unique_ptr<MatchPop>& pop : m_matchPops) pop->forgetGem();
}

// ---- reading ---------------------------------------------------------------------------------

void Level::read(const bang::Dictionary& levelDictionary) {
    static const Symbol ROOMS(u"rooms");
    static const Symbol SCENE(u"scene");
    static const Symbol GRID(u"grid");
    // The base reads first, then the description, which the grid and room checks below rely on.
    MinigameLevel::read(levelDictionary);
    // The old rooms' gems go with their doors.
    const bool newRooms = levelDictionary.lookup(ROOMS) != nullptr;
    if (newRooms) forgetGems();
    m_description.read(levelDictionary);
    // A room index past the new room count falls back to the first room.
    if (m_currentRoom >= m_description.roomCount()) m_currentRoom = 0;

    bang::Dictionary scene;
    // The scene is replaced only when the dictionary holds a "scene" dictionary; otherwise the old
    // scene stays.
    if (bang::lookup(levelDictionary, SCENE, bang::TYPE_DICT, scene, LEVEL_READER)) {
        m_scene.clear();
        m_scene.read(scene);
    }
    // A new grid rebuilds everything: pieces and scratch sets go before the old grid, the new grid
    // takes size, position and glass color from the description just read, then doors block their
    // cells and the grid is filled.
    if (const bang::Token* grid = levelDictionary.lookup(GRID)) {
        clearPieces();
        m_scratchMatches.reset();
        m_scratchGroup.reset();
        m_grid.reset();
        m_grid = std::make_unique<Grid>(*this, m_description.size(), m_description.gridPosition(),
                                        m_description.glassColor());
        m_grid->read(*grid);
        m_scratchMatches = std::make_unique<MatchSet>(*m_grid);
        m_scratchGroup = std::make_unique<MatchSet>(*m_grid);
        applyDoors();
        populateGrid();
    } else if (newRooms) {
        // New doors on the grid that stays: their cells and sockets.
        applyDoors();
    }

    FishSwap* fishSwap = dynamic_cast<FishSwap*>(&engine());
    m_waves.reset();
    // Waves are rebuilt on every read; a blank name, or an engine that is not the fish swap,
    // leaves none.
    if (!isBlankName(m_description.waves()) && fishSwap) m_waves.reset(fishSwap->createWaves(m_description.waves()));
    m_floor.reset();
    if (!isBlankName(m_description.floor()) && fishSwap) {
        m_floor.reset(fishSwap->createFloor(m_description.floor()));
        // Height and depth are set only when a floor was made, since createFloor can return null.
        if (m_floor) {
            m_floor->setHeight(m_description.floorHeight());
            m_floor->setDepth(m_description.floorDepth());
        }
    }
    if (GUI::Page* page = minigame::backdropPage(m_description.background())) page->open();
    m_specialWeights = m_description.specialWeights();
    // Each read ends with the pearl resting, the camera snapped to the current room and the
    // results kept.
    m_pearl.setState(Pearl::RESTING);
    jumpToRoom();
    keepResults();
}

void Level::applyDoors() {
    if (!m_grid) return;
    // Every slot is unblocked first, so cells of doors that are gone do not stay blocked; then
    // each room's door blocks its own slots.
    for (unsigned x = 0; x < m_grid->width(); ++x)
        for (unsigned y = 0; y < m_grid->height(); ++y)
            if (Slot* slot = m_grid->slotAt(x, y)) slot->setBlocked(false);
    for (const std::unique_ptr<Room>& room : m_description.rooms()) room->door().blockSlots(*m_grid);
}

void Level::populateGrid() {
    m_fishSet.clear();
    m_pickups.clear();
    for (unsigned x = 0; x < m_grid->width(); ++x) {
        for (unsigned y = 0; y < m_grid->height(); ++y) {
            Slot* slot = m_grid->slotAt(x, y);
            if (!slot) continue;
            // One sand dollar pickup per slot that has one, placed at the slot's position.
            if (slot->hasSandDollar()) {
                auto pickup = std::make_unique<PickupSandDollar>();
                pickup->setPosition(slot->position());
                m_pickups.push_back(std::move(pickup));
            }
            // Caged slots get a fish of genericType() at the start.
            if (slot->isCaged()) placeFish(slot->address(), genericType());
        }
    }
}

void Level::begin() {
    m_scene.resetTimes();
    minigame::restartBackdrop(m_description.background());
}

// ---- rooms and the camera --------------------------------------------------------------------

Room* Level::currentRoom() {
    // Null when the index is past the rooms, as with a description that has none.
    return m_currentRoom < m_description.roomCount() ? &m_description.room(m_currentRoom) : nullptr;
}

const Room* Level::currentRoom() const {
    return m_currentRoom < m_description.roomCount() ? &m_description.room(m_currentRoom) : nullptr;
}

unsigned Level::firstColumn() const {
    const Room* room = currentRoom();
    return room ? room->firstColumn() : 0;
}

unsigned Level::lastColumn() const {
    // A room ends one column before the next room starts; the last room ends at the grid's last
    // column. With rooms starting at columns 0 and 6 on a grid 12 wide, room 0 ends at 5 and room
    // 1 at 11; a width of 0 gives 0.
    if (m_currentRoom + 1 < m_description.roomCount()) {
        const unsigned next = m_description.room(m_currentRoom + 1).firstColumn();
        return next > 0 ? next - 1 : 0;
    }
    const unsigned width = m_grid ? m_grid->width() : m_description.size().w;
    return width > 0 ? width - 1 : 0;
}

void Level::placeCamera(const math::Vector3D& position) { m_camera.setPosition(position); }

void Level::jumpToRoom() {
    if (const Room* room = currentRoom()) placeCamera(room->cameraPosition());
    m_mermaid.goIdle();
    // A jump snaps the camera and stops any move under way, unlike startRoomMove, which glides.
    m_cameraMoving = false;
    m_cameraOffset = math::Vector3D();
    m_cameraTime = 0.0f;
}

void Level::startRoomMove() {
    m_mermaid.moveToCurrentRoom();
    m_cameraMoving = true;
    const Room* room = currentRoom();
    // The offset is taken from where the camera is now, so a move started mid-glide still ends on
    // the new room.
    m_cameraOffset = room ? room->cameraPosition() - m_camera.position() : math::Vector3D();
    m_cameraTime = 0.0f;
    // Called after the room index has advanced, so moving into the last room starts completion
    // instead of a plain room move.
    setState(m_currentRoom + 1 >= m_description.roomCount() ? COMPLETING : MOVING_ROOMS);
}

void Level::updateCamera(float step) {
    if (!m_cameraMoving) return;
    m_cameraTime += step;
    const Room* room = currentRoom();
    const math::Vector3D target = room ? room->cameraPosition() : m_camera.position();
    const float duration = options().cameraMoveDuration;
    // Past the duration the camera is placed on the target exactly and the move ends; before that
    // it sits the offset back, scaled by the eased remaining fraction (with a duration of 2 at
    // time 1, the fraction passed is 0.5).
    if (m_cameraTime > duration) {
        m_cameraMoving = false;
        placeCamera(target);
    } else {
        placeCamera(target - math::scaled(m_cameraOffset, math::easeInOutCosine(1.0f - m_cameraTime / duration)));
    }
}

// ---- states ----------------------------------------------------------------------------------

void Level::setState(int state) {
    static const Symbol LEVEL_COMPLETING(u"levelCompleting");
    // Setting the current state again does nothing, so entry effects such as the discard count run
    // once per entry.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
    case PLAYING: m_tutorial.pearlSighted(); break;
    case DISCARDING:
        ++m_fishDiscarded;
        m_mermaid.startDiscard();
        keepResults();
        break;
    case COMPLETING:
        // The "levelCompleting" script is spawned only when the engine is the fish swap.
        if (FishSwap* fishSwap = dynamic_cast<FishSwap*>(&engine())) fishSwap->scriptManager().spawnByName(LEVEL_COMPLETING);
        sendSchoolsAway();
        break;
    default: break;
    }
}

void Level::sendSchoolsAway() {
    if (!m_grid) return;
    // One completion school per species, indexed by fish type and made only when a fish of that
    // type is found.
    School* bySpecies[FISH_SPECIES_LAST + 1] = {};
    for (unsigned x = 0; x < m_grid->width(); ++x) {
        for (unsigned y = 0; y < m_grid->height(); ++y) {
            Slot* slot = m_grid->slotAt(x, y);
            Fish* fish = slot ? slot->fish() : nullptr;
            // Only unlocked slots holding a species fish that is idle or moving in send it away;
            // specials and busy fish stay.
            if (!fish || !isSpeciesType(fish->type()) || slot->isLocked()) continue;
            if (fish->state() != Fish::IDLE && fish->state() != Fish::MOVING_IN) continue;
            School*& school = bySpecies[fish->type()];
            if (!school) school = m_fishSet.newCompletionSchool();
            addFishToSchool(fish, school);
        }
    }
    // Each school is told to discard only after all its fish have joined.
    for (School* school : bySpecies)
        if (school) school->discard();
}

bool Level::isSettled() const {
    // Without a grid the board counts as settled.
    if (!m_grid) return true;
    for (unsigned x = 0; x < m_grid->width(); ++x)
        for (unsigned y = 0; y < m_grid->height(); ++y)
            if (const Slot* slot = m_grid->slotAt(x, y); slot && !slot->isSettled()) return false;
    return true;
}

bool Level::leftSideSettled() const {
    if (!m_grid) return true;
    // Only the columns left of the current room are checked, clamped to the grid's width.
    const unsigned first = std::min(firstColumn(), m_grid->width());
    for (unsigned x = 0; x < first; ++x)
        for (unsigned y = 0; y < m_grid->height(); ++y)
            if (const Slot* slot = m_grid->slotAt(x, y); slot && !slot->isSettled()) return false;
    return true;
}

bool Level::canInteract() const {
    // Input is allowed only while playing or moving rooms, and not while any special blocks it.
    if (m_state != PLAYING && m_state != MOVING_ROOMS) return false;
    for (const std::unique_ptr<Special>& special : m_specials)
        if (special->blocksInput()) return false;
    return true;
}

bool Level::specialDimsBoard() const {
    for (const std::unique_ptr<Special>& special : m_specials)
        if (special->dimsBoard()) return true;
    return false;
}

// ---- the frame -------------------------------------------------------------------------------

void Level::update(float step) {
    // Pieces update before the grid and doors, and the state after all of them.
    m_stateTime += step;
    updateCamera(step);
    m_fishSet.update(step);
    m_mermaid.update(step);
    m_scene.update(step);
    m_pearl.update(step);
    if (m_waves) m_waves->update(step);
    for (const std::unique_ptr<Pickup>& pickup : m_pickups) pickup->update(step);
    // A special may set off others, which join the list as it is walked.
    for (std::size_t i = 0; i < m_specials.size();) {
        // The index is rechecked each pass because the list can grow during the loop; erase keeps
        // the order of the rest.
        m_specials[i]->update(step);
        if (m_specials[i]->isFinished())
            m_specials.erase(m_specials.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    for (std::size_t i = 0; i < m_matchPops.size();) {
        m_matchPops[i]->update(step, *this);
        if (m_matchPops[i]->isDone())
            m_matchPops.erase(m_matchPops.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (m_grid) m_grid->update(step);
    for (const std::unique_ptr<Room>& room : m_description.rooms()) room->door().update(step, m_grid.get());
    // The state is judged after every piece has moved this frame.
    updateState(step);
    updateLayers(step);
    keepResults();
}

void Level::updateState(float step) {
    switch (m_state) {
    case SETTLING:
        if (isSettled()) setState(PLAYING);
        break;
    case PLAYING: {
        m_selector->update(step);
        const Room* room = currentRoom();
        // An open door advances only when a further room exists, so the last room's door never
        // moves the level on.
        if (room && room->door().isOpen() && m_currentRoom + 1 < m_description.roomCount()) {
            ++m_currentRoom;
            startRoomMove();
        }
        // The room move may have changed the state, and the rest belongs to plain play only.
        if (m_state != PLAYING) break;
        // A new fish goes to the hand only when it is empty, input is allowed and the intro is
        // done.
        if (canInteract() && !m_selector->holdsFish() && m_tutorial.isIntroDone()) {
            m_selector->giveNewFish();
            m_tutorial.showSwapHint();
        }
        const Fish* held = m_selector->fish();
        // A held species fish that cannot match anywhere in the room is discarded, but only once
        // the board is settled and the mermaid idle.
        if (held && isSpeciesType(held->type()) && m_mermaid.state() == Mermaid::IDLE && isSettled() &&
            !canTypeMatchInRoom(held->type()))
            setState(DISCARDING);
        break;
    }
    case MOVING_ROOMS:
        m_selector->update(step);
        if (!m_cameraMoving) setState(PLAYING);
        break;
    case DISCARDING:
        if (!m_mermaid.isBusy()) setState(PLAYING);
        break;
    case COMPLETING:
    case COMPLETE:
        // A swap begun before completion is carried on to its end in both completion states.
        finishSwap(step);
        // The pearl is captured once the camera has stopped, and only from rest, so this fires
        // once.
        if (!m_cameraMoving && m_pearl.state() == Pearl::RESTING) m_pearl.setState(Pearl::CAPTURED);
        // Once COMPLETE, this call finds the same state and returns, so the change happens once.
        if (m_stateTime > COMPLETING_TIME) setState(COMPLETE);
        break;
    default: break;
    }
}

void Level::finishSwap(float step) {
    // The hand takes no new fish and drops none: it only carries a swap
    // that was under way when the last door opened to its end.
    if (!m_selector->swapper()) return;
    m_selector->update(step);
    // While the swap runs the fish stays with the hand; the step below runs only on the frame it
    // ends.
    if (m_selector->swapper()) return;
    // The fish that came out of the grid leaves with the others.
    if (Fish* left = m_selector->takeFish()) {
        School* school = m_fishSet.newCompletionSchool();
        addFishToSchool(left, school);
        school->discard();
    }
}

void Level::keepResults() {
    results().biggestSchool = m_biggestSchool;
    results().fishDiscarded = m_fishDiscarded;
}

std::uint32_t Level::bonusSandDollars() const {
    // Indexed by the number of species minus 4; for example 6 species give 20 per fish, so a
    // biggest school of 5 is worth 100.
    static constexpr std::uint32_t PER_FISH[] = {10, 15, 20, 25, 30};
    const std::size_t species = m_description.genericWeights().size();
    // Fewer than 4 or more than 8 species earn no bonus.
    if (species < 4 || species > 8) return 0;
    return PER_FISH[species - 4] * m_biggestSchool;
}

void Level::onTutorialDisplayClosed(Symbol displayName) { m_tutorial.notify(displayName); }

// ---- the level's services --------------------------------------------------------------------

bool Level::selectorHoldsFish() const { return m_selector->holdsFish(); }

math::Vector3D Level::selectorPosition() const { return m_selector->position(); }

math::Vector3D Level::mermaidSwapPoint() { return m_mermaid.swapPoint(); }

math::Vector3D Level::pearlPosition() const { return m_pearl.position(); }

const BorderSet* Level::borderSet() const {
    const FishSwap* fishSwap = dynamic_cast<const FishSwap*>(&engine());
    return fishSwap ? fishSwap->borderSet(m_description.borderSet()) : nullptr;
}

void Level::collectPickups(Fish& fish) {
    for (std::size_t i = 0; i < m_pickups.size();) {
        // i advances only on a miss; after a grab the last pickup moves into slot i and is tested
        // next.
        if (!fish.inPickupCircle(m_pickups[i]->position())) {
            ++i;
            continue;
        }
        std::unique_ptr<Pickup> grabbed = std::move(m_pickups[i]);
        m_pickups[i] = std::move(m_pickups.back());
        m_pickups.pop_back();
        // The pickup leaves the list before it is told it was grabbed, and it is deleted at the
        // end of this pass.
        grabbed->grabbed();
    }
}

void Level::deleteFish(Fish* fish) { m_fishSet.deleteFish(fish); }

School* Level::newSchool() { return m_fishSet.newSchool(); }

void Level::addFishToSchool(Fish* fish, School* school) {
    if (!fish || !school) return;
    // Leaving the set means the set no longer updates, draws or deletes the fish; the school takes
    // it.
    m_fishSet.removeFish(fish);
    school->add(fish);
}

Gem* Level::gemForSchool() {
    Room* room = currentRoom();
    if (!room) return nullptr;
    // The first door section of the current room whose gem still has unreserved points; null when
    // none does.
    for (const std::unique_ptr<DoorSection>& section : room->door().sections())
        if (Gem* gem = section->gem(); gem && gem->hasUnreservedPoints()) return gem;
    return nullptr;
}

bool Level::isSpecialReady(const math::GridAddress& address) const {
    const Slot* slot = m_grid ? m_grid->slot(address) : nullptr;
    const Fish* fish = slot ? slot->fish() : nullptr;
    // Only an idle special fish counts, and the crown is never one that can be set off.
    return fish && fish->state() == Fish::IDLE && isSpecialType(fish->type()) && fish->type() != FISH_CROWN;
}

void Level::activateSpecialAt(const math::GridAddress& address) {
    Slot* slot = m_grid ? m_grid->slot(address) : nullptr;
    Fish* fish = slot ? slot->fish() : nullptr;
    if (!fish) return;
    // The slot is cleared and the type read before the fish is deleted, so the special is built
    // from a live fish.
    slot->clearFish();
    addSpecial(createSpecial(*this, fish->type(), address));
    deleteFish(fish);
}

void Level::addSpecial(Special* special) {
    if (!special) return;
    m_specials.emplace_back(special);
    // The special joins the list before it is activated.
    special->activate();
}

// ---- input -----------------------------------------------------------------------------------

bool Level::handleEvent(const framework::Event& event) {
    switch (event.kind()) {
    case framework::Event::MOUSE_MOTION:
        // Motion moves the hand but is not consumed.
        findWorldMouse(event.position());
        m_selector->setPosition(m_worldMouse);
        return false;
    case framework::Event::MOUSE_BUTTON_DOWN:
        // A press is always consumed, whether or not a fish was dropped.
        if (m_grid && canInteract() && m_selector->holdsFish() && m_tutorial.allowsSwap()) m_selector->tryDrop(*m_grid);
        return true;
    default: return false;
    }
}

void Level::findWorldMouse(const math::Vector2D& screenPoint) {
    followMouseOnGamePlane(m_camera, screenPoint, m_worldMouse, m_mouseMissReported,
                           u"FishSwap/source/FishSwapLevel.cpp", __LINE__, "fishSwap::Level::findWorldMouse");
}

void Level::updateHover(Selector& selector) {
    if (!m_grid) return;
    Grid& grid = *m_grid;
    grid.highlightAtPoint(selector.position());
    for (unsigned x = 0; x < grid.width(); ++x) {
        for (unsigned y = 0; y < grid.height(); ++y) {
            Slot* slot = grid.slotAt(x, y);
            if (!slot) continue;
            // All marks are cleared, and edges too except where the fish is matched or popped,
            // whose outline stays.
            slot->setMarked(false);
            const Fish* fish = slot->fish();
            if (fish && (fish->state() == Fish::MATCHED || fish->state() == Fish::POPPED)) continue;
            for (int edge = 0; edge < 4; ++edge) slot->setEdge(edge, false);
        }
    }
    Slot* under = grid.slotAtPoint(selector.position());
    // Past here the outline is built only when input is allowed, the hand holds a fish and there
    // is a fish under it.
    if (!canInteract() || !selector.holdsFish() || !under || !under->fish()) return;
    const int underState = under->fish()->state();
    if (underState == Fish::MATCHED || underState == Fish::POPPED || under->isCaged() || under->isBlocked()) return;
    if (!m_tutorial.allowsSwap()) return;

    const int held = selector.fish()->type();
    if (isSpeciesType(held)) {
        MatchSet group(grid);
        // A species fish outlines only where it would match; the group passed in collects the
        // matching slots.
        if (!wouldMatch(under->address(), held, true, &group)) return;
    } else {
        // The special is made only to highlight its targets and is deleted at the end of this
        // branch.
        std::unique_ptr<Special> preview(createSpecial(*this, held, under->address()));
        if (preview) preview->highlightTargets();
    }

    const int outline = selector.outlineType();
    // The outline covers the slots the preview left marked plus the slot under the hand.
    auto inOutline = [&](const Slot* slot) { return slot && (slot->isMarked() || slot == under); };
    constexpr int NEIGHBOURS[4][2] = {{Grid::LEFT, Slot::EDGE_LEFT},
                                      {Grid::RIGHT, Slot::EDGE_RIGHT},
                                      {Grid::UP, Slot::EDGE_TOP},
                                      {Grid::DOWN, Slot::EDGE_BOTTOM}};
    for (unsigned x = 0; x < grid.width(); ++x) {
        for (unsigned y = 0; y < grid.height(); ++y) {
            Slot* slot = grid.slotAt(x, y);
            if (!inOutline(slot)) continue;
            slot->setOutlineType(outline);
            // Each side is drawn where the neighbour in that direction is outside the outline, so
            // a lone slot under the hand gets all four sides.
            for (const auto& [direction, edge] : NEIGHBOURS) slot->setEdge(edge, !inOutline(grid.neighbour(*slot, direction)));
        }
    }
}

// ---- drawing ---------------------------------------------------------------------------------

void Level::render(video::Canvas& canvas) {
    static const Symbol GROUND(u"ground");
    static const Symbol DEFAULT_TAG(u"default");
    static const Symbol FOREGROUND(u"foreground");
    static const Symbol SHADOW(u"shadow");
    const Symbol mainPass = Symbol::empty();
    m_camera.apply(canvas);
    if (m_floor) m_floor->render(canvas);
    if (m_waves) m_waves->render(canvas);
    m_scene.render(m_renderList, m_camera, GROUND);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass);
    m_scene.render(m_renderList, m_camera, DEFAULT_TAG);
    // The shadow pass draws the list without clearing it, so the same items are drawn again in the
    // main pass after the gem shadows.
    video::RenderList::renderAll(m_renderList, canvas, SHADOW);
    for (const std::unique_ptr<Room>& room : m_description.rooms()) room->door().renderGemShadows(canvas);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass);
    if (m_grid) m_grid->renderBackground(canvas);
    for (const std::unique_ptr<Special>& special : m_specials) special->renderFirstPass(canvas);
    m_fishSet.renderFish(canvas);
    if (m_grid) m_grid->renderCages(canvas);
    for (const std::unique_ptr<Room>& room : m_description.rooms()) room->door().renderSections(canvas, m_grid.get());
    for (const std::unique_ptr<Room>& room : m_description.rooms()) room->door().renderGems(canvas);
    for (const std::unique_ptr<Special>& special : m_specials) special->renderUnderFish(canvas);
    m_fishSet.renderSchools(canvas);
    for (const std::unique_ptr<Special>& special : m_specials) special->renderOverFish(canvas);
    m_pearl.render3D(canvas, mainPass);
    m_mermaid.render(canvas);
    for (const std::unique_ptr<Pickup>& pickup : m_pickups) pickup->render(canvas);
    for (unsigned i = 0; i < layers().count(); ++i) layers().listAt(i)->render(canvas);
    // The hand is drawn during play, room moves and discards, and also while a swap is still under
    // way in completion.
    if (m_state == PLAYING || m_state == MOVING_ROOMS || m_state == DISCARDING || m_selector->swapper())
        m_selector->render(canvas);
    m_scene.render(m_renderList, m_camera, FOREGROUND);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass);
    m_camera.unapply(canvas);
    // Matrices are reset and a 2D projection for the window is set for whatever draws after the
    // level.
    canvas.resetMatrices();
    canvas.setupProjection2DForSize(framework::videoServices().windowSize());
}

}  // namespace fishSwap
