/*
 * Runs the stone-smashing challenge level. The constructor and read build the camera, backdrop,
 * scene, marker-made objects, the barrel-contents weight table and the stream. handleEvent turns
 * mouse motion into an aim point on the water and a left click into a swing. Each update advances
 * the stream, the smasher, the objects and the smash rings, removing finished ones. Items released
 * by broken barrels and stones are queued and join the stream only at the end of update. render
 * sorts the 3D items into one render list, draws it in several passes around the water and stream
 * layers, switches to 2D for the flora, and clears the list at the end.
 */
#include "StoneStacker/source/ChallengeLevel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StreamObject.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Plane.h"
#include "particleSystem/ParticleSystem.h"
#include "math/Segment.h"
#include "minigame/MinigameEngine.h"
#include "minigame/Object.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/Window.h"

namespace stoneStacker {

namespace {

// Passed to every lookup in read so that a report names this reader.
const char16_t* const CHALLENGE_READER = u"stoneStacker::ChallengeLevel::read";
// Both ways of releasing items toss them at this one speed.
constexpr float TOSS_SPEED = 750.0f;

const Symbol& challengeDefaultLayer() {
    static const Symbol NAME(u"default");
    return NAME;
}

// Clearing after the deletes leaves no dangling pointers in the container.
template <class T>
void deleteChallengeItems(container::Vector<T*>& items) {
    for (unsigned i = 0; i < items.size(); ++i) delete items.get(i);
    items.clear();
}

const CharacterDefinition* smasherDefinition(minigame::MinigameEngine& engine) {
    static const Symbol SMASHER_CRAB(u"smasherCrab");
    // Only a StoneStacker engine can supply the smasher definition; any other engine gives the
    // smasher a null definition.
    auto* stacker = dynamic_cast<StoneStacker*>(&engine);
    return stacker ? stacker->requireCharacterDefinition(SMASHER_CRAB) : nullptr;
}

void drawFlora(video::Canvas& canvas, Symbol name, const math::Vector2D& at) {
    KorveldDatabase* database = db();
    animation::Skeleton* skeleton = database ? database->skeletonManager()->skeleton(name) : nullptr;
    if (!skeleton) return;
    // Posed at time 0 on each call, so the flora stays still.
    skeleton->pose(0.0f);
    canvas.pushMatrix();
    canvas.translateVector3D(math::Vector3D(at.x, at.y, 0.0f));
    skeleton->render(canvas);
    canvas.popMatrix();
}

void challengeBackTo2D(video::Canvas& canvas) {
    canvas.resetMatrices();
    // With no window, only the matrices are reset and the projection is left as it was.
    if (video::Window* window = video::Window::instance()) canvas.setupProjection2DForSize(window->pixelSize());
}

}  // namespace

ChallengeLevel* currentChallengeLevel() {
    StoneStacker* engine = currentEngine();
    return engine ? engine->challengeLevel() : nullptr;
}

ChallengeLevel::ChallengeLevel(minigame::MinigameEngine& engine)
    : MinigameLevel(engine), m_smasher(std::make_unique<StoneSmasher>(smasherDefinition(engine))) {
    m_camera.setClipFar(5000.0f);
    m_camera.setPosition(math::Vector3D(0.0f, 0.0f, 100.0f));
    m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_cameraPitch);
    setState(PLAYING);
    layers().addList(challengeDefaultLayer());
    // Until read finds a weight table, every contents value from NOTHING to STICKY_BURRS has
    // weight 1.
    for (std::int32_t contents = NOTHING; contents <= STICKY_BURRS; ++contents) m_barrelContentsWeights.addWeight(contents, 1.0f);
}

ChallengeLevel::~ChallengeLevel() {
    deleteObjects();
    deleteChallengeItems(m_smashRings);
    deleteChallengeItems(m_pendingStreamObjects);
}

// Markers are cleared first; the objects made from them are owned and deleted.
void ChallengeLevel::deleteObjects() {
    m_objectMarkers.clear();
    deleteChallengeItems(m_objects);
}

std::int32_t ChallengeLevel::contentsOfName(Symbol name) {
    // The result is the array index: "none" 0, "sandDollars" 1, "stickyBurrs" 2; any other name
    // gives UNKNOWN_CONTENTS.
    static const Symbol NAMES[] = {Symbol(u"none"), Symbol(u"sandDollars"), Symbol(u"stickyBurrs")};
    for (std::int32_t i = 0; i < 3; ++i)
        if (name == NAMES[i]) return i;
    return UNKNOWN_CONTENTS;
}

void ChallengeLevel::setState(std::int32_t state) {
    // Setting the same state again does not reset m_stateTime; only FINISHING and COMPLETE are
    // passed on to the smasher.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state == FINISHING) m_smasher->setState(StoneSmasher::FINISHING);
    if (state == COMPLETE) m_smasher->setState(StoneSmasher::COMPLETE);
}

void ChallengeLevel::read(const bang::Dictionary& levelDictionary) {
    static const Symbol WEIGHTS(u"barrelContentsWeights");
    static const Symbol STREAM(u"stream");
    MinigameLevel::read(levelDictionary);
    minigame::readLevelCamera(levelDictionary, m_camera, m_cameraPitch, CHALLENGE_READER);
    minigame::readLevelBackdrop(levelDictionary, m_backgroundPage, CHALLENGE_READER);
    minigame::readLevelScene(levelDictionary, Symbol(u"scene3D"), m_scene, CHALLENGE_READER);
    // Objects are rebuilt only when markers were read; markers that create no object are skipped.
    if (minigame::readObjectMarkers(levelDictionary, m_objectMarkers, CHALLENGE_READER)) {
        deleteChallengeItems(m_objects);
        for (const std::unique_ptr<minigame::ObjectMarker>& marker : m_objectMarkers)
            if (minigame::Object* object = marker->createObject()) m_objects.put(object);
    }
    bang::Dictionary weights;
    if (bang::lookup(levelDictionary, WEIGHTS, bang::TYPE_DICT, weights, CHALLENGE_READER)) {
        // A present table replaces the defaults entirely; entries that are not finite numbers are
        // skipped, and unknown names are weighted under UNKNOWN_CONTENTS.
        m_barrelContentsWeights.clear();
        // By contents number, so that a seeded draw does not hang on the table's order.
        std::vector<std::pair<std::int32_t, float>> entries;
        for (const auto& node : weights)
            if (node.m_value.type() == bang::TYPE_NUM && std::isfinite(node.m_value.number()))
                entries.emplace_back(contentsOfName(node.m_key), node.m_value.number());
        // The stable sort keeps table order among entries with the same number, such as two
        // unknown names.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : entries) m_barrelContentsWeights.addWeight(entry.first, entry.second);
    }
    bang::Dictionary stream;
    if (bang::lookup(levelDictionary, STREAM, bang::TYPE_DICT, stream, CHALLENGE_READER)) m_stream.read(stream);
}


void ChallengeLevel::begin() { minigame::restartBackdrop(m_backgroundPage); }

std::int32_t ChallengeLevel::chooseBarrelContents() const { return m_barrelContentsWeights.choose(); }

// Queued rather than added to the stream, so the stream's object list does not change during the
// update that released it.
void ChallengeLevel::addPending(StreamObject* object, const math::Vector3D& at) {
    object->placeAt(at);
    object->toss(TOSS_SPEED);
    m_pendingStreamObjects.put(object);
}

void ChallengeLevel::releaseStonePickup(const BlockerStone& stone) {
    auto* dollar = new PickupSandDollar();
    dollar->setPosition(stone.position());
    dollar->toss(TOSS_SPEED);
    m_pendingStreamObjects.put(dollar);
}

void ChallengeLevel::releaseBarrelContents(const Barrel& barrel) {
    if (barrel.contents() == SAND_DOLLARS) {
        // A sand-dollar barrel releases 4 items, a burr barrel 3; any other contents release
        // nothing.
        for (int i = 0; i < 4; ++i) addPending(new PickupSandDollar(), barrel.position());
    } else if (barrel.contents() == STICKY_BURRS) {
        for (int i = 0; i < 3; ++i) addPending(new StickyBurr(), barrel.position());
    }
}

// ---- play ------------------------------------------------------------------------------------------

bool ChallengeLevel::handleEvent(const framework::Event& event) {
    // Outside PLAYING every event is left for others.
    if (m_state != PLAYING) return false;
    switch (event.kind()) {
        case framework::Event::MOUSE_MOTION: {
            math::Vector3D start;
            math::Vector3D end;
            m_camera.screenToSegment(event.position(), start, end);
            const math::Plane water(math::Vector3D(0.0f, 0.0f, 0.0f), math::Vector3D(0.0f, 1.0f, 0.0f));
            math::Vector3D hit;
            math::Vector3D direction;
            float t = 0.0f;
            // Only the segment between the clip planes counts, not the line behind or beyond it.
            const bool meets = math::Segment(start, end).intersectPlane(water, hit, direction, t) && t >= 0.0f &&
                               t <= (end - start).length();
            if (meets) m_aimPoint = m_stream.clampPoint(hit, 0.0f);
            // Motion is never consumed, so other handlers still see it.
            return false;
        }
        case framework::Event::MOUSE_BUTTON_DOWN:
            if (event.button() != framework::MOUSE_BUTTON_LEFT) return false;
            // The click is consumed even when the smasher is busy; a swing starts only from idle.
            if (m_smasher->isIdle()) m_smasher->startSwing();
            return true;
        default: return false;
    }
}

bool ChallengeLevel::findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint) {
    const math::Plane bed(math::Vector3D(0.0f, 0.0f, 0.0f), math::Vector3D(0.0f, 1.0f, 0.0f));
    math::Vector3D point;
    float t = 0.0f;
    // Drops a vertical line onto the plane y = 0; for example, (3, 5, -2) gives (3, 0, -2), while
    // (3, 5, 1) gives a point with z 1, which is rejected.
    if (!bed.intersectLine(position, math::Vector3D(0.0f, -1.0f, 0.0f), point, t)) return false;
    if (point.z > 0.0f) return false;
    surfacePoint = point;
    return true;
}

void ChallengeLevel::update(float step) {
    m_stateTime += step;
    updateLayers(step);
    m_stream.update(step);
    // The smasher is frozen during the engine's intro; everything else keeps running.
    if (engine().state() != minigame::MinigameEngine::STATE_INTRO) m_smasher->update(step);
    m_scene.update(step);
    // The index advances only when nothing was removed, so the item that slides into slot i is not
    // skipped.
    for (unsigned i = 0; i < m_objects.size();) {
        minigame::Object* object = m_objects.get(i);
        object->update(step);
        if (object->isExpired()) {
            delete m_objects.removeAt(i);
            continue;
        }
        ++i;
    }
    for (unsigned i = 0; i < m_smashRings.size();) {
        SmashRing* ring = m_smashRings.get(i);
        ring->update(step);
        // Hit tests run after each ring has moved, so they use the ring's new position for this
        // step.
        ring->hitTest();
        if (ring->isFinished()) {
            delete m_smashRings.removeAt(i);
            continue;
        }
        ++i;
    }
    // Only a PLAYING level fails when the smasher is gone; FINISHING and COMPLETE are not
    // affected.
    if (m_state == PLAYING && m_smasher->state() == StoneSmasher::GONE) setState(FAILED);
    // Taking items from the back keeps removal cheap, but they join the stream in reverse queue
    // order.
    while (!m_pendingStreamObjects.isEmpty())
        m_stream.addObject(m_pendingStreamObjects.removeAt(m_pendingStreamObjects.size() - 1));
}

void ChallengeLevel::render(video::Canvas& canvas) {
    static const Symbol GROUND(u"ground");
    static const Symbol DEFAULT_TAG(u"default");
    static const Symbol SHADOW(u"shadow");
    static const Symbol FLORA_LEFT(u"waterfallFloraLeft");
    static const Symbol FLORA_RIGHT(u"waterfallFloraRight");
    m_camera.apply(canvas);
    const math::Vector3D eye = m_camera.position();
    const math::Vector3D forward = m_camera.forward();
    // The ground pass is drawn and cleared first so that the caustics land on the ground and under
    // everything else.
    m_scene.render(m_renderList, m_camera, GROUND);
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());
    m_stream.drawCaustics(canvas);

    m_scene.render(m_renderList, m_camera, DEFAULT_TAG);
    if (video::Effect3DList* effects = layers().list(challengeDefaultLayer()))
        for (unsigned i = 0; i < effects->count(); ++i) video::RenderList::insertByDepth(m_renderList, effects->at(i), eye, forward);
    for (unsigned i = 0; i < m_objects.size(); ++i) video::RenderList::insertByDepth(m_renderList, m_objects.get(i), eye, forward);
    for (unsigned i = 0; i < m_stream.objectCount(); ++i)
        video::RenderList::insertByDepth(m_renderList, m_stream.object(i), eye, forward);
    video::RenderList::insertByDepth(m_renderList, m_smasher.get(), eye, forward);
    for (unsigned i = 0; i < m_smasher->stuckBurrCount(); ++i)
        video::RenderList::insertByDepth(m_renderList, m_smasher->stuckBurr(i), eye, forward);
    video::RenderList::insertByDepth(m_renderList, &m_smasher->sparks(), eye, forward);
    if (ParticleSystem* sparks = m_smasher->hammerSparks()) video::RenderList::insertByDepth(m_renderList, sparks, eye, forward);

    // The list is drawn without clearing for the shadow pass and then the untagged pass, and is
    // reused after the 2D flora.
    video::RenderList::renderAll(m_renderList, canvas, SHADOW);
    for (unsigned i = 0; i < m_smashRings.size(); ++i) m_smashRings.get(i)->render3D(canvas, Symbol::empty());
    video::RenderList::renderAll(m_renderList, canvas, Symbol::empty());
    m_stream.drawWater(canvas);

    m_camera.unapply(canvas);
    challengeBackTo2D(canvas);
    drawFlora(canvas, FLORA_LEFT, math::Vector2D(0.0f, 600.0f));
    drawFlora(canvas, FLORA_RIGHT, math::Vector2D(800.0f, 600.0f));

    m_camera.apply(canvas);
    m_stream.drawWaterDepth(canvas);
    canvas.pushFirstStateFlag(true);
    // The list is drawn once more over the water depth with the first-state flag set, then cleared
    // so the next frame starts with an empty list.
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());
    canvas.popFirstStateFlag();
    m_camera.unapply(canvas);
    challengeBackTo2D(canvas);
}

}  // namespace stoneStacker
