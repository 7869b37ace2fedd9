/*
 * Runs the fish swap's challenge level. read takes the level file and builds markers, objects,
 * waves and floor, then sets up the school; handleEvent turns mouse motion into the school's
 * attractor on the game plane. Each update advances the chest, scene, layers and waves. While
 * playing outside the engine's intro, it moves the school, spawns sand dollars on a timer, updates
 * obstacles, lets fish collect dollars and picks the next state. setState resets the state clock
 * that update uses to finish the chest's opening. render draws the ground, then shadows, then
 * depth-sorted items, and ends in a 2D window projection.
 */
#include "FishSwap/source/ChallengeLevel.h"

#include "FishSwap/source/ChallengeSandDollar.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/Floor.h"
#include "FishSwap/source/GamePlane.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "cutScene/Dictionaries.h"
#include "error/ErrorReport.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "math/Random.h"
#include "minigame/MinigameEngine.h"
#include "minigame/Object.h"
#include "minigame/MinigameLevel.h"
#include "misc/Log.h"
#include "sceneItems/Fish.h"
#include "string/XString.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "water/Waves.h"

namespace fishSwap {

namespace {

const char16_t* const CHALLENGE_READER = u"fishSwap::ChallengeLevel::read";

// True for a symbol with no text or with empty text; such a name for waves or floor leaves the
// level without them.
bool isBlankChallengeName(Symbol name) { return !name.text() || !*name.text(); }

// The index of the name among the fish kinds; UNKNOWN_SPECIES for any other.
int speciesOfName(Symbol name) {
    // Kinds are searched in index order, so the first matching name wins; any other name gives 8.
    for (int species = 0; species < ChallengeLevel::UNKNOWN_SPECIES; ++species)
        if (game::School::speciesName(species) == name) return species;
    return ChallengeLevel::UNKNOWN_SPECIES;
}

}  // namespace

// Adds the default layer and sets a far clip of 100000. It tunes the school to follow mode and
// makes the chest from the engine's definition at the origin; without that definition the level
// runs with no chest and logs once.
ChallengeLevel::ChallengeLevel(minigame::MinigameEngine& engine) : MinigameLevel(engine) {
    static const Symbol DEFAULT_LAYER(u"default");
    static const Symbol TREASURE_CHEST(u"treasureChest");
    layers().addList(DEFAULT_LAYER);
    m_camera.setClipFar(100000.0f);
    m_school.setMode(game::School::MODE_FOLLOW);
    m_school.setFishScale(0.8f);
    m_school.setDrag(0.9f);
    m_school.setAttractorExtents(math::Vector3D(1000.0f, 1000.0f, 1000.0f));
    m_school.setAcceleration(1000.0f);
    m_school.setGlideTweakDelayRange(math::FloatRange(1.0f, 4.0f));
    m_school.setSpeedRange(math::FloatRange(200.0f, 500.0f));
    m_school.setAccelerationDurationRange(math::FloatRange(1.0f, 4.0f));
    m_school.setDirectionChangeDelayRange(math::FloatRange(0.0f, 0.0f));
    m_school.setSpacing(100.0f);
    m_school.setFollowAccelerationMax(1500.0f);
    m_school.setFollowSpeedMax(1500.0f);
    if (const minigame::ObjectDefinition* chest = engine.objectDefinition(TREASURE_CHEST)) {
        m_chest = std::make_unique<minigame::Object>(*chest);
        m_chest->setPosition(math::Vector3D(0.0f, 0.0f, 0.0f));
    } else {
        logReport(u"fishSwap::ChallengeLevel: no object definition 'treasureChest'; the level has no chest");
    }
}

ChallengeLevel::~ChallengeLevel() {
    // The backdrop goes with the level.
    minigame::closeBackdrop(m_background);
    m_objects.clear();
    m_chest.reset();
}

// ---- reading ---------------------------------------------------------------------------------

void ChallengeLevel::read(const bang::Dictionary& levelDictionary) {
    static const Symbol CAMERA(u"camera");
    static const Symbol SCENE(u"scene");
    static const Symbol OBJECTS(u"objects");
    static const Symbol SPAWN_CENTER(u"spawnCenter");
    static const Symbol SPAWN_EXTENTS(u"spawnExtents");
    static const Symbol SPAWN_DELAY_RANGE(u"spawnDelayRange");
    static const Symbol INITIAL_FISH(u"initialFish");
    static const Symbol SAND_DOLLAR_GOAL(u"sandDollarGoal");
    static const Symbol OBJECT_COLOR(u"objectColor");
    static const Symbol FISH_SPECIES(u"fishSpecies");
    static const Symbol FLOOR_HEIGHT(u"floorHeight");
    static const Symbol FLOOR_DEPTH(u"floorDepth");
    static const Symbol WAVES(u"waves");
    static const Symbol FLOOR(u"floor");
    // The base level reads its own keys first. Every key below is optional, and a missing key
    // keeps its current value.
    MinigameLevel::read(levelDictionary);

    bang::Dictionary settings;
    if (bang::lookup(levelDictionary, CAMERA, bang::TYPE_DICT, settings, CHALLENGE_READER)) m_camera.read(settings);
    minigame::readLevelBackdrop(levelDictionary, m_background, CHALLENGE_READER);
    minigame::readLevelScene(levelDictionary, SCENE, m_scene, CHALLENGE_READER);
    bang::Array objects;
    // Only a present objects array replaces the markers and objects. Markers past MAX_OBJECTS are
    // dropped after one report; for example, 300 entries keep the first 256.
    if (bang::lookup(levelDictionary, OBJECTS, bang::TYPE_ARRAY, objects, CHALLENGE_READER)) {
        m_markers.clear();
        m_objects.clear();
        if (objects.size() > MAX_OBJECTS)
            logReport(String(CHALLENGE_READER) + u": a level of " + string::fromUInt(objects.size()) +
                      u" objects keeps the first " + string::fromUInt(MAX_OBJECTS));
        cutScene::forEachDictionary(objects, CHALLENGE_READER, u"object", [&](const bang::Dictionary& read) {
            if (m_markers.size() >= MAX_OBJECTS) return;
            auto marker = std::make_unique<minigame::ObjectMarker>();
            marker->read(read);
            m_markers.push_back(std::move(marker));
        });
        // Objects are made from the kept markers. A marker that makes no object adds nothing, so
        // there may be fewer objects than markers.
        for (const std::unique_ptr<minigame::ObjectMarker>& marker : m_markers)
            if (minigame::Object* made = marker->createObject()) m_objects.emplace_back(made);
    }
    bang::lookup(levelDictionary, SPAWN_CENTER, bang::TYPE_ARRAY, m_spawnCenter, CHALLENGE_READER);
    bang::lookup(levelDictionary, SPAWN_EXTENTS, bang::TYPE_ARRAY, m_spawnExtents, CHALLENGE_READER);
    bang::lookup(levelDictionary, SPAWN_DELAY_RANGE, bang::TYPE_ARRAY, m_spawnDelayRange, CHALLENGE_READER);
    // An out-of-range count is clamped after the report: -3 becomes 0 and 100 becomes MAX_FISH
    // (64).
    if (bang::lookup(levelDictionary, INITIAL_FISH, bang::TYPE_NUM, m_initialFish, CHALLENGE_READER) &&
        (m_initialFish < 0 || m_initialFish > MAX_FISH)) {
        logReport(String(CHALLENGE_READER) + u": initialFish " + string::fromInt(m_initialFish) + u" is kept to 0.." +
                  string::fromInt(MAX_FISH));
        m_initialFish = m_initialFish < 0 ? 0 : MAX_FISH;
    }
    bang::lookup(levelDictionary, SAND_DOLLAR_GOAL, bang::TYPE_NUM, m_sandDollarGoal, CHALLENGE_READER);
    bang::lookup(levelDictionary, OBJECT_COLOR, bang::TYPE_ARRAY, m_objectColor, CHALLENGE_READER);
    Symbol species;
    if (bang::lookup(levelDictionary, FISH_SPECIES, bang::TYPE_SYMBOL, species, CHALLENGE_READER))
        m_fishSpecies = speciesOfName(species);
    bang::lookup(levelDictionary, FLOOR_HEIGHT, bang::TYPE_NUM, m_floorHeight, CHALLENGE_READER);
    bang::lookup(levelDictionary, FLOOR_DEPTH, bang::TYPE_NUM, m_floorDepth, CHALLENGE_READER);
    // Waves and floor are made by the FishSwap engine; under another engine the cast is null and
    // both stay empty.
    const FishSwap* fishSwap = dynamic_cast<const FishSwap*>(&engine());
    if (bang::lookup(levelDictionary, WAVES, bang::TYPE_SYMBOL, m_wavesName, CHALLENGE_READER)) {
        // A present key always drops the old waves first, so a blank name removes them.
        m_waves.reset();
        if (!isBlankChallengeName(m_wavesName) && fishSwap) m_waves.reset(fishSwap->createWaves(m_wavesName));
    }
    if (bang::lookup(levelDictionary, FLOOR, bang::TYPE_SYMBOL, m_floorName, CHALLENGE_READER)) {
        m_floor.reset();
        if (!isBlankChallengeName(m_floorName) && fishSwap) m_floor.reset(fishSwap->createFloor(m_floorName));
    }

    // A kind outside the table draws as the first kind.
    m_school.setSpecies(m_fishSpecies);
    // The school is resized to the clamped count on every read, even when this read had no
    // initialFish.
    m_school.setNumFish(m_initialFish);
    // Height and depth are pushed on every read, so a newly made floor gets the kept values even
    // when this read lacked those keys.
    if (m_floor) {
        m_floor->setHeight(m_floorHeight);
        m_floor->setDepth(m_floorDepth);
    }
}

// Restarts only scene timing and the backdrop's widgets; the state, counters and timers are left
// as they are.
void ChallengeLevel::begin() {
    m_scene.resetTimes();
    minigame::restartBackdrop(m_background);
}

// ---- input and states ------------------------------------------------------------------------

bool ChallengeLevel::handleEvent(const framework::Event& event) {
    // Only mouse motion matters, and it moves the school's attractor to the mouse's point on the
    // plane. The result is always false, so other handlers still see the event.
    if (event.kind() != framework::Event::MOUSE_MOTION) return false;
    findWorldMouse(event.position());
    m_school.setAttractor(m_worldMouse);
    return false;
}

void ChallengeLevel::findWorldMouse(const math::Vector2D& screenPoint) {
    // File, line and function go with the report made when the ray misses the plane;
    // m_mouseMissReported keeps that to one report until the ray hits again.
    followMouseOnGamePlane(m_camera, screenPoint, m_worldMouse, m_mouseMissReported,
                           u"FishSwap/source/ChallengeLevel.cpp", __LINE__, "fishSwap::ChallengeLevel::findWorldMouse");
}

void ChallengeLevel::setState(int state) {
    static const Symbol OPEN(u"open");
    // The early return keeps the clock running on a repeated request, so asking for CHEST_OPENING
    // twice does not restart its 3 s.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // The open behaviour starts only on entering CHEST_OPENING, and only when the level has a
    // chest.
    if (state == CHEST_OPENING && m_chest) m_chest->setBehavior(OPEN);
}

// ---- play ------------------------------------------------------------------------------------

void ChallengeLevel::update(float step) {
    // The clock, chest, scene, layers and waves advance in every state, so the chest keeps
    // animating after play stops.
    m_stateTime += step;
    if (m_chest) m_chest->update(step);
    m_scene.update(step);
    updateLayers(step);
    if (m_waves) m_waves->update(step);
    if (m_state == PLAYING) {
        // During the engine's intro the level stays PLAYING, but the school, spawning and
        // collecting are held.
        if (engine().state() != minigame::MinigameEngine::STATE_INTRO) playStep(step);
    } else if (m_state == CHEST_OPENING && m_stateTime > CHEST_OPENING_TIME) {
        setState(COMPLETE);
    }
}

void ChallengeLevel::playStep(float step) {
    // The school moves before spawning and collection. Expired obstacles are erased in place, and
    // the index advances only when nothing was erased.
    m_school.update(step);
    spawn(step);
    for (std::size_t i = 0; i < m_objects.size();) {
        m_objects[i]->update(step);
        if (m_objects[i]->isExpired())
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    collect(step);
    // The goal is tested before the fish count, so collecting the last dollar wins even with no
    // fish left. A goal of 0 or less opens the chest on the first play step.
    if (m_collected >= m_sandDollarGoal)
        setState(CHEST_OPENING);
    else if (m_school.activeFishCount() == 0)
        setState(FAILED);
}

void ChallengeLevel::spawn(float step) {
    // The timer starts at 0, so the first play step spawns. Each pass adds one random delay, so at
    // most one dollar is made per step however large the step, and an overshoot carries over.
    m_spawnTimer -= step;
    if (m_spawnTimer > 0.0f) return;
    m_spawnTimer += m_spawnDelayRange.random();
    // At the limit the delay is still spent but no dollar is made. The flag is never cleared here,
    // so the report appears once per level.
    if (m_sandDollars.size() >= MAX_SAND_DOLLARS) {
        if (!m_dollarLimitReported)
            logReport(String(u"fishSwap::ChallengeLevel: ") + string::fromUInt(MAX_SAND_DOLLARS) +
                      u" sand dollars are in play; no more are made until some go");
        m_dollarLimitReported = true;
        return;
    }
    // Each axis offsets between -extent and extent around the centre. For example, extents (100,
    // 50, 0) with draws (0.5, -1, 0.3) give centre + (50, -50, 0).
    const math::Vector3D offset(math::randomFloat(-1.0f, 1.0f) * m_spawnExtents.x,
                                math::randomFloat(-1.0f, 1.0f) * m_spawnExtents.y,
                                math::randomFloat(-1.0f, 1.0f) * m_spawnExtents.z);
    addSandDollar(m_spawnCenter + offset);
}

// The dollar is owned by m_sandDollars; the returned reference holds until collection erases it.
ChallengeSandDollar& ChallengeLevel::addSandDollar(const math::Vector3D& position) {
    auto dollar = std::make_unique<ChallengeSandDollar>();
    dollar->setPosition(position);
    m_sandDollars.push_back(std::move(dollar));
    return *m_sandDollars.back();
}

void ChallengeLevel::collect(float step) {
    // Each dollar is updated, then the fish are tried in index order, skipping null, inactive and
    // darting ones. Each fish whose bounding sphere meets the dollar's sphere adds one to the
    // count and calls grabbed, and the inner loop stops once the dollar reports done. Done dollars
    // are erased in place.
    for (std::size_t i = 0; i < m_sandDollars.size();) {
        ChallengeSandDollar& dollar = *m_sandDollars[i];
        dollar.update(step);
        const math::Sphere sphere = dollar.sphere();
        for (unsigned f = 0; f < m_school.fishCount() && !dollar.isDone(); ++f) {
            const game::Fish* fish = m_school.fish(f);
            if (!fish || !fish->active() || fish->state() == game::Fish::STATE_DART) continue;
            if (!fish->boundingSphere().intersects(sphere)) continue;
            ++m_collected;
            dollar.grabbed();
        }
        if (dollar.isDone())
            m_sandDollars.erase(m_sandDollars.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// ---- drawing ---------------------------------------------------------------------------------

void ChallengeLevel::render(video::Canvas& canvas) {
    static const Symbol GROUND(u"ground");
    static const Symbol DEFAULT_TAG(u"default");
    static const Symbol SHADOW(u"shadow");
    // An empty tag names the main pass, as opposed to the ground, default and shadow tags.
    const Symbol mainPass = Symbol::empty();
    m_camera.apply(canvas);
    const math::Vector3D eye = m_camera.position();
    const math::Vector3D view = m_camera.forward();
    // Floor, waves and the scene's ground items are drawn first and that list is cleared, so they
    // lie under everything else.
    if (m_floor) m_floor->render(canvas);
    if (m_waves) m_waves->render(canvas);
    m_scene.render(m_renderList, m_camera, GROUND);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass);

    // Obstacles, dollars and fish each go into their own list, sorted by depth from the eye along
    // the view direction.
    for (const std::unique_ptr<minigame::Object>& object : m_objects)
        video::RenderList::insertByDepth(m_obstacleList, object.get(), eye, view);
    for (const std::unique_ptr<ChallengeSandDollar>& dollar : m_sandDollars)
        video::RenderList::insertByDepth(m_dollarList, dollar.get(), eye, view);
    for (unsigned i = 0; i < m_school.fishCount(); ++i)
        if (game::Fish* fish = m_school.fish(i)) video::RenderList::insertByDepth(m_fishList, fish, eye, view);

    // Every shadow is drawn before any main-pass item. renderAll keeps the lists, so the same
    // items are drawn again below.
    if (m_chest) m_chest->render3D(canvas, SHADOW);
    video::RenderList::renderAll(m_obstacleList, canvas, SHADOW);
    video::RenderList::renderAll(m_dollarList, canvas, SHADOW);
    video::RenderList::renderAll(m_fishList, canvas, SHADOW);

    // The scene's default-tag items get their shadow pass and then their main pass from one list,
    // which is cleared after the second pass.
    m_scene.render(m_renderList, m_camera, DEFAULT_TAG);
    video::RenderList::renderAll(m_renderList, canvas, SHADOW);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass);

    // Only the chest and obstacles are tinted by objectColor; popping the colour first leaves the
    // dollars and fish untinted.
    canvas.pushColor();
    canvas.multiplyColor(m_objectColor);
    if (m_chest) m_chest->render3D(canvas, mainPass);
    video::RenderList::renderAllAndClear(m_obstacleList, canvas, mainPass);
    canvas.popColor();
    video::RenderList::renderAllAndClear(m_dollarList, canvas, mainPass);
    video::RenderList::renderAllAndClear(m_fishList, canvas, mainPass);

    // The effects of all layers are sorted by depth together and drawn last, over the scene.
    for (unsigned i = 0; i < layers().count(); ++i) {
        const video::Effect3DList* list = layers().listAt(i);
        for (unsigned j = 0; j < list->count(); ++j)
            video::RenderList::insertByDepth(m_renderList, list->at(j), eye, view);
    }
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass);

    // Undoing the camera and setting a projection of the window's size leaves the canvas ready for
    // screen-unit 2D drawing after the level.
    m_camera.unapply(canvas);
    canvas.resetMatrices();
    canvas.setupProjection2DForSize(framework::videoServices().windowSize());
}

}  // namespace fishSwap
