/*
 * Runs one bowling game of ten frames on one lane. read takes the level keys and ends in setUp,
 * which puts in a plain lane and the "default" coconut where they are missing, rebuilds the pin
 * constraints and starts the first frame. Each update advances the clocks, scene, waves and lane,
 * then step moves the physics and drives the throw states: RELEASED becomes SETTLING when
 * isRollFinished holds, and SETTLING announces a strike or spare and then calls recordRoll.
 * recordRoll scores the roll and picks a fresh rack, the frame's next roll, or the end of the
 * game, where the player's record is compared.
 */
#include "CocoBowl/source/CocoBowlLevel.h"

#include <algorithm>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/Lane.h"
#include "CocoBowl/source/LaneFactory.h"
#include "CocoBowl/source/PinConstraints.h"
#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Atom3D.h"
#include "misc/Log.h"
#include "physics/Acceleration3DVector.h"
#include "sceneItems/LevelWater.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Effect3DLists.h"
#include "water/Waves.h"

namespace cocoBowl {

namespace {

const char16_t* const LEVEL_READER = u"cocoBowl::Level::read";
const char16_t* const LEVEL_SOURCE = u"CocoBowl/source/CocoBowlLevel.cpp";

// Far clip distance handed to the camera in the constructor.
constexpr float CAMERA_FAR_CLIP = 8000.0f;
// The longest a roll lasts, and how long one still rolling on may last.
constexpr float LONGEST_ROLL = 20.0f;
constexpr float ROLLING_ON = 3.0f;
// When a strike or spare is announced, and when the roll is recorded.
constexpr float ANNOUNCE_AFTER = 1.0f;
constexpr float RECORD_AFTER = 2.0f;
constexpr float RECORD_AFTER_ANNOUNCEMENT = 3.0f;
// Record used when there is no current profile: a finished game totalling above 100 still runs
// "showNewRecord", but nothing is saved.
constexpr std::uint32_t RECORD_WITHOUT_ONE = 100;
// Zero-based index of the tenth frame, compared with the score sheet's currentFrame in recordRoll.
constexpr std::int32_t LAST_FRAME = 9;

const Symbol& defaultCoconutName() {
    static const Symbol name(u"default");
    return name;
}

}  // namespace

Level::Level(CocoBowl& engine)
    : MinigameLevel(engine), m_cocoBowl(engine), m_hints(*this), m_coconutName(defaultCoconutName()), m_coconut(*this) {
    m_camera.setClipFar(CAMERA_FAR_CLIP);
    m_camera.setFieldOfView(m_cameraFOV);
    m_camera.setPosition(m_cameraPosition);
    layers().addList(Symbol(u"default"));
    layers().addList(Symbol(u"surface"));
    // Gives the structure its single gravity acceleration from the default m_gravity; read
    // replaces it only when the level gives "gravity".
    applyGravity();
    m_structure.detectMask = 0xFFFF;
    m_structure.responseMask = 3;
    m_structure.bounceMask = 3;
    // One atom for the coconut plus two for each pin (base and top), which atomicOfAtom maps back.
    m_structure.setNumAtoms(ATOM_COUNT);
    m_coconut.setDefinition(m_cocoBowl.coconutDefinition(defaultCoconutName()));
    // The throw state is set before the level state, so "setInstructions" already runs for
    // positioning during construction.
    setThrowState(POSITIONING);
    m_world.addStructure(&m_structure);
    // m_state starts as BUILDING, so this change goes through and resets the level-state clock.
    setLevelState(PLAYING);
}

Level::~Level() {
    // The backdrop goes with the game.
    minigame::closeBackdrop(m_background);
    // The lane's objects are cleared while the physics world still holds its contents, before
    // m_world.clear below.
    if (m_lane) m_lane->clearObjects();
    m_lane.reset();
    m_waves.reset();
    m_world.clear();
}

// ---- reading --------------------------------------------------------------------------------------------

void Level::read(const bang::Dictionary& levelDictionary) {
    MinigameLevel::read(levelDictionary);
    bang::Dictionary found;
    if (bang::lookup(levelDictionary, Symbol(u"lane"), bang::TYPE_DICT, found, LEVEL_READER)) {
        // The constraints hold the old lane's pins.
        m_structure.deleteConstraints();
        if (m_lane) m_lane->clearObjects();
        m_lane.reset();
        m_lane = createLane(found, *this);
    }
    bang::Array entries;
    if (bang::lookup(levelDictionary, Symbol(u"pinConfiguration"), bang::TYPE_ARRAY, entries, LEVEL_READER)) {
        // Entries past the tenth are ignored. An entry that is not a dictionary is skipped,
        // leaving that frame's rack as it was.
        for (unsigned i = 0; i < entries.size() && i < FRAME_COUNT; ++i) {
            bang::Dictionary rack;
            if (bang::tokenToDictionary(entries.get(i), rack, LEVEL_READER)) m_pinConfigurations[i].read(rack);
        }
    }
    if (bang::lookup(levelDictionary, Symbol(u"numPickups"), bang::TYPE_ARRAY, entries, LEVEL_READER)) {
        for (unsigned i = 0; i < entries.size() && i < FRAME_COUNT; ++i)
            bang::tokenToUnsigned(entries.get(i), m_numPickups[i], LEVEL_READER);
    }
    if (bang::lookup(levelDictionary, Symbol(u"scene"), bang::TYPE_DICT, found, LEVEL_READER)) {
        // The old scene items are dropped before reading, so a second read replaces the scene
        // rather than adding to it.
        m_scene.clear();
        m_scene.read(found);
    }
    Symbol name;
    if (bang::lookup(levelDictionary, Symbol(u"background"), bang::TYPE_SYMBOL, name, LEVEL_READER)) setBackground(name);
    // The dictionary found here is only the check that the key exists; makeWaves is handed the
    // whole level dictionary and the key.
    if (bang::lookup(levelDictionary, Symbol(u"waves"), bang::TYPE_DICT, found, LEVEL_READER))
        m_waves.reset(video::makeWaves(levelDictionary, Symbol(u"waves")));
    bang::lookup(levelDictionary, Symbol(u"waterLevel"), bang::TYPE_NUM, m_waterLevel, LEVEL_READER);
    bang::lookup(levelDictionary, Symbol(u"cameraPosition"), bang::TYPE_ARRAY, m_cameraPosition, LEVEL_READER);
    bang::lookup(levelDictionary, Symbol(u"cameraFOV"), bang::TYPE_ARRAY, m_cameraFOV, LEVEL_READER);
    bang::lookup(levelDictionary, Symbol(u"cameraPitch"), bang::TYPE_NUM, m_cameraPitch, LEVEL_READER);
    if (bang::lookup(levelDictionary, Symbol(u"gravity"), bang::TYPE_ARRAY, m_gravity, LEVEL_READER)) applyGravity();
    bang::lookup(levelDictionary, Symbol(u"coconut"), bang::TYPE_SYMBOL, m_coconutName, LEVEL_READER);
    bang::lookup(levelDictionary, Symbol(u"pinDrag"), bang::TYPE_NUM, m_pinDrag, LEVEL_READER);
    bang::lookup(levelDictionary, Symbol(u"pinRadius"), bang::TYPE_NUM, m_pinRadius, LEVEL_READER);
    bang::lookup(levelDictionary, Symbol(u"verticalLift"), bang::TYPE_NUM, m_verticalLift, LEVEL_READER);
    // Every key above is only stored; setUp applies camera, lane, coconut and constraints, so it
    // must come last.
    setUp();
}

void Level::applyGravity() {
    m_structure.deleteAccelerations();
    m_structure.addAcceleration(new physics::Acceleration3DVector(m_gravity));
}

void Level::setUp() {
    // A name no page bears was reported when the level read it.
    if (GUI::Page* page = minigame::backdropPage(m_background)) page->open();
    // The camera values may have changed in read, so they are applied again here.
    m_camera.setFieldOfView(m_cameraFOV);
    m_camera.setPosition(m_cameraPosition);
    m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_cameraPitch);
    // With no "lane" key, a plain lane read from an empty dictionary is created, so the code below
    // may assume m_lane is set.
    if (!m_lane) {
        error::warning(LEVEL_SOURCE, __LINE__, "cocoBowl::Level::read",
                       u"The level gives no lane: it is played on a plain lane.");
        m_lane = std::make_unique<LanePlain>(*this);
        m_lane->read(bang::Dictionary());
        m_lane->initialize();
    }
    // The name is settled before startFrame, which looks the definition up again by this name.
    if (!m_cocoBowl.coconutDefinition(m_coconutName)) {
        error::warning(LEVEL_SOURCE, __LINE__, "cocoBowl::Level::read",
                       String(u"The level's coconut '") + m_coconutName.toNonNullString() +
                           u"' is none the game defines: the level takes the coconut 'default'.");
        m_coconutName = defaultCoconutName();
    }
    // Rebuilt from scratch: two constraints for each of the PIN_COUNT pins, then whatever
    // constraints the lane adds itself.
    m_structure.deleteConstraints();
    for (unsigned i = 0; i < Lane::PIN_COUNT; ++i) {
        m_structure.addConstraint(new Constraint3DPinSpacing(m_lane->pin(i)));
        m_structure.addConstraint(new Constraint3DPinStick(m_lane->pin(i)));
    }
    m_lane->addConstraints();
    startFrame();
    if (m_waves) m_waves->m_waterLevel = m_waterLevel;
}

// Rewinds the scene's clock and item times, the backdrop and the waves, so each entry starts the
// level's visuals over.
void Level::begin() {
    m_scene.setTime(0.0f);
    m_scene.resetTimes();
    minigame::restartBackdrop(m_background);
    if (m_waves) m_waves->restart();
}

void Level::setBackground(Symbol pageName) { minigame::replaceBackdrop(m_background, pageName, LEVEL_READER); }

void Level::forgetCoconutDefinition(const CoconutDefinition* gone) {
    // A null argument clears the coconut's definition whatever it is; otherwise only a matching
    // definition is cleared.
    if (!gone || m_coconut.definition() == gone) m_coconut.setDefinition(nullptr);
}

// ---- the frame -----------------------------------------------------------------------------------------

void Level::update(float step) {
    // The clocks advance before step, so the time limits checked in step already include this
    // step.
    m_stateTime += step;
    m_throwTime += step;
    updateLayers(step);
    m_scene.update(step);
    if (m_waves) m_waves->update(step);
    if (m_lane) m_lane->update(step);
    this->step(step);
}

void Level::step(float step) {
    // The position is taken before the world step so that roll gets this step's displacement.
    const math::Vector3D before = m_coconut.position();
    // The world step gets the framework's last frame step as the previous step; without a
    // framework the current step stands in.
    const float previousStep = Framework::exists() ? Framework::instance()->frameStep() : step;
    m_world.step(previousStep, step);
    m_coconut.roll(before, m_coconut.position());
    m_coconut.update(step);
    // Physics keeps running once the game has ended, but the throw rules stop.
    if (m_state != PLAYING) return;
    if (m_throwState == RELEASED) {
        m_spin = 0.0f;
        if (isSpinning()) {
            const float width = static_cast<float>(framework::videoServices().windowSize().w);
            if (width > 0.0f) {
                const float half = width / 2.0f;
                // Maps the cursor's x across the window to a spin from -1 to 1. With an 800-pixel
                // window, half is 400: x = 600 gives 0.5, x = 900 gives 1.25, clamped to 1.
                m_spin = std::clamp((cursorPosition().x - half) / half, -1.0f, 1.0f);
            }
        }
        if (isRollFinished()) setThrowState(SETTLING);
    } else if (m_throwState == SETTLING) {
        // Checked every step after one second; checkStrikeOrSpare does nothing once an
        // announcement has been shown.
        if (m_throwTime > ANNOUNCE_AFTER) checkStrikeOrSpare();
        // Recording waits 2 s, or 3 s after an announcement. The count passed is the pins knocked
        // down by this roll alone.
        if (m_throwTime > (m_strikeOrSpareShown ? RECORD_AFTER_ANNOUNCEMENT : RECORD_AFTER) && m_lane)
            recordRoll(m_lane->numPinsDown() - m_pinsDownBefore);
    }
}

bool Level::isRollFinished() const {
    // Past 20 s the roll ends even while pins still wobble.
    if (m_throwTime > LONGEST_ROLL) return true;
    bool anyStanding = false;
    if (m_lane) {
        for (unsigned i = 0; i < Lane::PIN_COUNT; ++i) {
            const Pin& pin = m_lane->pin(i);
            if (!pin.isActive()) continue;
            // Any inactive pin is ignored. A single wobbling active pin keeps the roll going.
            if (pin.state() == Pin::WOBBLING) return false;
            if (pin.state() == Pin::STANDING) anyStanding = true;
        }
    }
    if (!anyStanding) return true;
    if (!m_coconut.isActive()) return true;
    const physics::Atom3D* ball = m_coconut.atom(0);
    // Forward is towards smaller z, so a ball whose z has not decreased since the last step has
    // stopped or turned back.
    if (!ball || ball->position.z - ball->previousPosition.z >= 0.0f) return true;
    return m_throwTime >= ROLLING_ON;
}

void Level::checkStrikeOrSpare() {
    static const Symbol SHOW_STRIKE(u"showStrike");
    static const Symbol SHOW_SPARE(u"showSpare");
    if (m_strikeOrSpareShown || !m_lane) return;
    // Pins down in this roll only: the lane's total minus the count saved after the previous roll.
    const std::int32_t pins = m_lane->numPinsDown() - m_pinsDownBefore;
    if (m_scoreSheet.isStrike(pins)) {
        m_cocoBowl.startProcedure(SHOW_STRIKE);
        m_lane->onStrike();
    } else if (m_scoreSheet.isSpare(pins)) {
        m_cocoBowl.startProcedure(SHOW_SPARE);
        m_lane->onSpare();
    } else {
        // Neither strike nor spare: the flag stays false, so the check repeats on later steps
        // until the roll is recorded.
        return;
    }
    m_strikeOrSpareShown = true;
}

void Level::recordRoll(std::int32_t pins) {
    static const Symbol SHOW_NEW_RECORD(u"showNewRecord");
    const std::int32_t before = m_scoreSheet.highestTotal();
    // addRoll reports whether the roll moved the sheet on to a new frame, which picks the branch
    // below.
    const bool frameChanged = m_scoreSheet.addRoll(pins);
    // Saved so the next roll of the same frame counts only its own pins; startFrame sets it back
    // to 0.
    if (m_lane) m_pinsDownBefore = m_lane->numPinsDown();
    const std::int32_t total = m_scoreSheet.highestTotal();
    results().laneScore = static_cast<std::uint32_t>(total);
    // The engine is given only the rise in total this roll brought. For example, 37 before and 45
    // after adds 8.
    m_cocoBowl.addScore(static_cast<std::uint32_t>(total - before));
    if (m_scoreSheet.isComplete()) {
        user::Profile* player = user::UserManager::currentProfile();
        const Symbol path = player ? player->gamePath(m_cocoBowl.name()) : Symbol();
        const std::uint32_t record = player ? player->cocoBowlRecord(path) : RECORD_WITHOUT_ONE;
        // Only a strictly higher total is a new record. Equal to the old record ends as COMPLETE.
        if (record < static_cast<std::uint32_t>(total)) {
            if (player) player->setCocoBowlRecord(path, static_cast<std::uint32_t>(total));
            m_cocoBowl.runProcedureWith(SHOW_NEW_RECORD, {bang::Token(static_cast<float>(total)),
                                                      bang::Token(static_cast<float>(record))});
            setLevelState(NEW_RECORD);
        } else {
            setLevelState(COMPLETE);
        }
    } else if (frameChanged) {
        startFrame();
    } else if (m_scoreSheet.currentFrame() != LAST_FRAME) {
        startNextRoll();
    } else if (m_pinsDownBefore == static_cast<std::int32_t>(Lane::PIN_COUNT)) {
        startFrame();
    } else {
        startNextRoll();
    }
}

void Level::startFrame() {
    // The definition is looked up by name at every frame, so a definition dropped through
    // forgetCoconutDefinition is picked up again here if it exists.
    m_coconut.setDefinition(m_cocoBowl.coconutDefinition(m_coconutName));
    m_coconut.reset();
    setThrowState(POSITIONING);
    m_screenSamples.clear();
    m_worldSamples.clear();
    m_pinsDownBefore = 0;
    if (m_lane) m_lane->resetForFrame();
    positionCoconut(cursorPosition());
}

void Level::startNextRoll() {
    m_coconut.reset();
    setThrowState(POSITIONING);
    m_screenSamples.clear();
    m_worldSamples.clear();
    // Unlike startFrame, m_pinsDownBefore is kept and the lane is not re-racked; only fallen pins
    // leave play.
    if (m_lane) m_lane->removeFallenPins();
    positionCoconut(cursorPosition());
}

void Level::setThrowState(std::int32_t state) {
    m_throwState = state;
    // The throw clock restarts on every call, even when the state does not change.
    m_throwTime = 0.0f;
    switch (state) {
        case POSITIONING:
            m_hints.showSpin();
            break;
        case WINDUP:
            m_coconut.setThrowState(Coconut::WINDUP);
            m_hints.countWindup();
            break;
        case RELEASED:
            // Cleared on each release so that the new roll can be announced.
            m_strikeOrSpareShown = false;
            m_hints.hide();
            break;
        default:
            break;
    }
    runSetInstructions(state);
}

void Level::runSetInstructions(std::int32_t state) {
    static const Symbol SET_INSTRUCTIONS(u"setInstructions");
    static const Symbol NAMES[] = {Symbol(u"positioning"), Symbol(u"windup"), Symbol(u"released")};
    // Only POSITIONING, WINDUP and RELEASED have names; SETTLING and any other value send the
    // empty symbol.
    const Symbol name = state >= POSITIONING && state <= RELEASED ? NAMES[state] : Symbol::empty();
    m_cocoBowl.runProcedureWith(SET_INSTRUCTIONS, {bang::Token(name)});
}

void Level::setLevelState(std::int32_t state) {
    // Setting the current state again leaves its clock running.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

// ---- questions ---------------------------------------------------------------------------------------------

const PinConfiguration& Level::pinConfiguration(unsigned frame) const {
    // Frames past the last use the tenth rack. For example, frame 12 reads index 9.
    return m_pinConfigurations[frame < FRAME_COUNT ? frame : FRAME_COUNT - 1];
}

Atomic* Level::atomicOfAtom(unsigned atomIndex) {
    if (atomIndex == 0) return &m_coconut;
    if (!m_lane || atomIndex >= ATOM_COUNT) return nullptr;
    // Pin i owns atoms 2i+1 and 2i+2. Atom 1 gives (1+1-2)/2 = 0, atom 2 gives (2+0-2)/2 = 0, atom
    // 3 gives 1, atom 20 gives 9.
    return &m_lane->pin((atomIndex + (atomIndex & 1) - 2) / 2);
}

bool Level::isSpinning() const { return m_throwState == RELEASED && m_lane && m_lane->isSpinActive(); }

bool Level::showsCursor() const {
    if (m_throwState != RELEASED) return true;
    // After release, the cursor is shown only in the spin zone or once the coconut's position is
    // off the lane.
    return isSpinning() || (m_lane && m_lane->isOffLane(m_coconut.position()));
}

bool Level::findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint) {
    return m_lane && m_lane->projectOntoSurface(position, surfacePoint);
}

std::uint32_t Level::bonusSandDollars() const {
    const int bonus = m_lane ? m_lane->sandDollarBonus() : 0;
    // With no lane the bonus is 0, leaving only the game's total.
    return static_cast<std::uint32_t>(bonus + m_scoreSheet.highestTotal());
}

void Level::queueByDepth(video::Renderable3D& renderable) {
    video::RenderList::insertByDepth(m_renderList, &renderable, m_eye, m_viewDirection);
}

math::Vector2D Level::cursorPosition() const {
    if (framework::Input::exists()) return framework::Input::instance()->cursorPosition();
    const Size2D window = framework::videoServices().windowSize();
    // With no input, the window's middle is used. For example, 800 by 600 gives (400, 300).
    return math::Vector2D(static_cast<float>(window.w) / 2.0f, static_cast<float>(window.h) / 2.0f);
}

void Level::showTutorialDisplay(Symbol name, const math::Vector2D& focus, const math::Vector2D& position) {
    m_cocoBowl.showTutorialDisplay(name, focus, position);
}

void Level::hideTutorialDisplay() { m_cocoBowl.hideTutorialDisplay(); }

}  // namespace cocoBowl
