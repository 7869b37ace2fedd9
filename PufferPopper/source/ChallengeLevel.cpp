/*
 * Runs the challenge level: reads its layout, steps every object each frame, decides win and loss,
 * turns mouse input into aim and bubbles, and draws in layered passes. Except for the crab, the
 * level holds raw pointers and deletes each object when it ends or on destruction. Before a castle
 * is freed, each puffer is told to forget it. update runs in a fixed order: bubbles trap sand
 * dollars and hit puffers, puffers smash castles and push apart, then castles, sand dollars and
 * markers update. Last, PLAYING may turn to WON or LOSING, and LOSING turns to LOST after
 * LOSING_TIME.
 */
#include "PufferPopper/source/ChallengeLevel.h"

#include <algorithm>
#include <cmath>

#include "PufferPopper/source/ChallengeBubble.h"
#include "PufferPopper/source/ChallengeCastle.h"
#include "PufferPopper/source/ChallengeCrab.h"
#include "PufferPopper/source/ChallengePuffer.h"
#include "PufferPopper/source/ChallengeSandDollar.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Plane.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "minigame/Definitions.h"
#include "minigame/MinigameEngine.h"
#include "minigame/Object.h"
#include "misc/Log.h"
#include "sceneItems/Caustics.h"
#include "string/XString.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/Window.h"

namespace pufferPopper {

namespace {

// The context name passed to every reader helper and used as the prefix of the log report.
const char16_t* const LEVEL_READER = u"pufferPopper::ChallengeLevel::read";
// The most puffers alive at once; spawnPuffers tops the field up to this number.
constexpr std::int32_t MOST_PUFFERS = 4;
// Puffers enter this far outside the world extents.
constexpr float SPAWN_MARGIN = 100.0f;
// Seconds spent in LOSING before the level becomes LOST.
constexpr float LOSING_TIME = 3.0f;

const Symbol& surfaceLayer() {
    static const Symbol NAME(u"surface");
    return NAME;
}

const Symbol& defaultLayer() {
    static const Symbol NAME(u"default");
    return NAME;
}

// The ground plane y = 0 with its normal up; aiming and shadow spots are both projected onto it.
math::Plane groundPlane() { return math::Plane(math::Vector3D(0.0f, 0.0f, 0.0f), math::Vector3D(0.0f, 1.0f, 0.0f)); }

// Deletes each element and then empties the vector, so it holds no freed pointers afterwards.
template <class T>
void deleteAll(container::Vector<T*>& items) {
    for (unsigned i = 0; i < items.size(); ++i) delete items.get(i);
    items.clear();
}

// Moves the object by the offset.
void moveBy(minigame::Object& object, const math::Vector3D& offset) {
    object.setWorldPosition(object.worldPosition() + offset);
}

}  // namespace

// The crab is the only object held by unique_ptr; puffers, bubbles, castles, sand dollars and
// marker objects are raw pointers freed by this class.
ChallengeLevel::ChallengeLevel(minigame::MinigameEngine& engine)
    : MinigameLevel(engine), m_crab(std::make_unique<challenge::Crab>()) {
    m_camera.setClipFar(5000.0f);
    m_camera.setPosition(math::Vector3D(0.0f, 100.0f, 0.0f));
    m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_cameraPitch);
    // The level starts PLAYING with its clock at zero; both layer lists are created here, before
    // any read.
    setState(PLAYING);
    layers().addList(surfaceLayer());
    layers().addList(defaultLayer());
}

// Castles go before puffers, because deleteCastles still calls forgetCastle on each live puffer.
ChallengeLevel::~ChallengeLevel() {
    deleteObjects();
    deleteCastles();
    deleteAll(m_puffers);
    deleteAll(m_bubbles);
    deleteAll(m_sandDollars);
}

void ChallengeLevel::deleteObjects() {
    m_markers.clear();
    deleteAll(m_objects);
}

void ChallengeLevel::deleteCastles() {
    // Every puffer drops every castle before any castle is deleted, so no puffer is left holding a
    // freed one.
    for (unsigned i = 0; i < m_castles.size(); ++i)
        for (unsigned j = 0; j < m_puffers.size(); ++j) m_puffers.get(j)->forgetCastle(*m_castles.get(i));
    deleteAll(m_castlePositions);
    deleteAll(m_castles);
}

void ChallengeLevel::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

// ---- reading -------------------------------------------------------------------------------------

void ChallengeLevel::read(const bang::Dictionary& levelDictionary) {
    static const Symbol WORLD_EXTENTS(u"worldExtents");
    static const Symbol CASTLES(u"castles");
    static const Symbol POSITION(u"position");
    static const Symbol LAND_LINE_MASK(u"landLineMask");
    static const Symbol PUFFERS(u"puffers");
    MinigameLevel::read(levelDictionary);

    minigame::readLevelCamera(levelDictionary, m_camera, m_cameraPitch, LEVEL_READER);
    minigame::readLevelBackdrop(levelDictionary, m_background, LEVEL_READER);
    minigame::readLevelScene(levelDictionary, Symbol(u"scene3D"), m_scene, LEVEL_READER);
    // The old objects are replaced only when markers were read; a marker that creates no object
    // adds nothing.
    if (minigame::readObjectMarkers(levelDictionary, m_markers, LEVEL_READER)) {
        deleteAll(m_objects);
        for (const std::unique_ptr<minigame::ObjectMarker>& marker : m_markers)
            if (minigame::Object* object = marker->createObject()) m_objects.put(object);
    }
    // If the lookup fails, the previous extents stay in place.
    bang::lookup(levelDictionary, WORLD_EXTENTS, bang::TYPE_ARRAY, m_worldExtents, LEVEL_READER);
    bang::Array castles;
    // A castles array replaces all castles and their positions; without the key, the existing
    // castles stay.
    if (bang::lookup(levelDictionary, CASTLES, bang::TYPE_ARRAY, castles, LEVEL_READER)) {
        deleteCastles();
        for (unsigned i = 0; i < castles.size(); ++i) {
            // Each entry gets a position even when it is not a dictionary, and such a castle
            // stands at the origin, as the log says.
            auto* position = new math::Vector3D();
            const bang::Token& element = castles.get(i);
            if (element.type() == bang::TYPE_DICT) {
                bang::lookup(element.dictionary(), POSITION, bang::TYPE_ARRAY, *position, LEVEL_READER);
            } else {
                logReport(String(LEVEL_READER) + u": castle " + string::fromUInt(i) + u" is type '" +
                          bang::typeName(element.type()) + u"', should be type 'dictionary'; it stands at the origin");
            }
            m_castlePositions.put(position);
        }
        // One castle per position, in array order; the positions stay stored until the castles are
        // deleted.
        for (unsigned i = 0; i < m_castlePositions.size(); ++i) {
            auto* castle = new challenge::Castle();
            castle->setWorldPosition(*m_castlePositions.get(i));
            m_castles.put(castle);
        }
    }
    bang::Dictionary mask;
    if (bang::lookup(levelDictionary, LAND_LINE_MASK, bang::TYPE_DICT, mask, LEVEL_READER)) m_landLineMask.read(mask);
    float puffers = 0.0f;
    if (bang::lookup(levelDictionary, PUFFERS, bang::TYPE_NUM, puffers, LEVEL_READER)) {
        // Whole puffers, and no more than a level could ever send.
        m_pufferCount = puffers >= 1.0f ? static_cast<std::int32_t>(std::min(puffers, 1.0e6f)) : 0;
    }
}


// ---- play ----------------------------------------------------------------------------------------

void ChallengeLevel::update(float step) {
    m_stateTime += step;
    // The crab moves before bubbles and puffers, so collisions this frame use its new position.
    updateLayers(step);
    m_crab->update(step);
    m_scene.update(step);
    updateBubbles(step);
    separatePuffers(step);
    updateCastles(step);
    updateSandDollars(step);
    updateObjects(step);
    if (m_state == PLAYING) {
        // No puffers spawn during the engine's intro.
        if (engine().state() != minigame::MinigameEngine::STATE_INTRO) spawnPuffers();
        // All puffers have been spawned and none is left; with m_pufferCount 0 this already holds
        // on the first update.
        if (m_puffersSpawned == m_pufferCount && m_puffers.isEmpty()) setState(WON);
        // This test follows the win test inside the same branch, so a castle hit in the frame the
        // field empties turns WON into LOSING. Castles that already expired were removed in
        // updateCastles.
        for (unsigned i = 0; i < m_castles.size(); ++i) {
            if (!m_castles.get(i)->isIntact()) {
                setState(LOSING);
                break;
            }
        }
    } else if (m_state == LOSING) {
        // Example: LOSING_TIME 3 means LOST comes on the first update once more than 3 s have
        // passed since LOSING began.
        if (m_stateTime > LOSING_TIME) setState(LOST);
    }
}

void ChallengeLevel::spawnPuffers() {
    if (m_puffersSpawned >= m_pufferCount) return;
    std::int32_t count = MOST_PUFFERS - static_cast<std::int32_t>(m_puffers.size());
    if (count < 0) count = 0;
    // Example: 2 puffers alive, 10 in total and 9 spawned gives count = min(4 - 2, 10 - 9) = 1.
    if (count > m_pufferCount - m_puffersSpawned) count = m_pufferCount - m_puffersSpawned;
    for (std::int32_t i = 0; i < count; ++i) {
        const float reachX = m_worldExtents.x + SPAWN_MARGIN;
        const float reachZ = m_worldExtents.z + SPAWN_MARGIN;
        math::Vector3D entry;
        // A coin picks an x edge at a random z or a z edge at a random x, and a second coin picks
        // the sign. With an x extent of 400, puffers on an x edge enter at x = ±500.
        if (math::random() % 2 == 0) {
            entry.x = reachX;
            entry.z = math::randomFloat(-1.0f, 1.0f) * reachZ;
            if (math::random() % 2 == 0) entry.x = -entry.x;
        } else {
            entry.x = math::randomFloat(-1.0f, 1.0f) * reachX;
            entry.z = reachZ;
            if (math::random() % 2 == 0) entry.z = -entry.z;
        }
        auto* puffer = new challenge::Puffer();
        puffer->setWorldPosition(entry);
        m_puffers.put(puffer);
        ++m_puffersSpawned;
    }
}

void ChallengeLevel::updateBubbles(float step) {
    // The index advances only when nothing is removed, since removeAt shifts the later bubbles
    // down.
    for (unsigned i = 0; i < m_bubbles.size();) {
        challenge::Bubble* bubble = m_bubbles.get(i);
        bubble->update(step);
        // Only flying bubbles trap or hit anything; a popping bubble just drifts.
        if (bubble->isFlying()) {
            for (unsigned j = 0; j < m_sandDollars.size(); ++j) {
                challenge::SandDollar* sandDollar = m_sandDollars.get(j);
                // Every overlapping sand dollar is trapped, and the bubble keeps flying.
                if (sandDollar->boundingSphere().intersects(bubble->boundingSphere())) sandDollar->onTrapped();
            }
            // One test for the whole pass: a bubble touches every puffer it
            // overlaps in this frame.
            for (unsigned j = 0; j < m_puffers.size(); ++j) {
                challenge::Puffer* puffer = m_puffers.get(j);
                if (puffer->isMobile() && puffer->boundingSphere().intersects(bubble->boundingSphere())) {
                    puffer->onContactBubble(*bubble);
                    bubble->onHitPuffer(*puffer);
                }
            }
        }
        // A bubble that became DONE in its own update is removed and freed in the same pass.
        if (bubble->isDone()) {
            delete m_bubbles.removeAt(i);
            continue;
        }
        ++i;
    }
}

void ChallengeLevel::separatePuffers(float step) {
    // Half the crab's definition width is used as its radius, as in Crab::update.
    const float crabRadius = 0.5f * m_crab->definition().width();
    for (unsigned i = 0; i < m_puffers.size();) {
        challenge::Puffer* puffer = m_puffers.get(i);
        if (puffer->isMobile()) {
            for (unsigned c = 0; c < m_castles.size(); ++c) {
                challenge::Castle* castle = m_castles.get(c);
                // The intact test keeps a castle from being hit twice, because onHit moves it to
                // COLLAPSING.
                if (castle->isIntact() && castle->intersectsSphere(puffer->boundingSphere())) {
                    castle->onHit();
                    puffer->onSmashCastle(*castle);
                }
            }
        }
        // Each pair is visited once, with j after i; expired others are skipped, though this
        // puffer itself is not checked.
        for (unsigned j = i + 1; j < m_puffers.size(); ++j) {
            challenge::Puffer* other = m_puffers.get(j);
            if (other->isExpired()) continue;
            math::Vector3D d = other->worldPosition() - puffer->worldPosition();
            const float r = puffer->radius() + other->radius();
            const float distanceSquared = d.lengthSquared();
            // The pair is already apart when the distance is at least the sum of the radii.
            if (r * r <= distanceSquared) continue;
            if (distanceSquared == 0.0f) {
                // Coincident centres have no direction, so the pair is split along x by the full
                // radius sum.
                d = math::Vector3D(-r, 0.0f, 0.0f);
            } else {
                const float distance = std::sqrt(distanceSquared);
                // Example: radii 20 and 20 with centres 30 apart scale d to length 40 - 30 = 10,
                // and each puffer moves 5 away from the other.
                d *= (r - distance) / distance;
            }
            d *= 0.5f;
            moveBy(*puffer, math::scaled(d, -1.0f));
            moveBy(*other, d);
        }
        if (puffer->isMobile()) {
            math::Vector3D d = m_crab->worldPosition() - puffer->worldPosition();
            const float r = puffer->radius() + crabRadius;
            const float distanceSquared = d.lengthSquared();
            // Only the puffer is pushed, by the whole overlap; the crab does not move.
            if (r * r > distanceSquared) {
                if (distanceSquared == 0.0f) {
                    d = math::Vector3D(-r, 0.0f, 0.0f);
                } else {
                    const float distance = std::sqrt(distanceSquared);
                    d *= (r - distance) / distance;
                }
                moveBy(*puffer, math::scaled(d, -1.0f));
            }
        }
        // The puffer updates after all pushes, and an expired one is freed at once without
        // advancing i.
        puffer->update(step);
        if (puffer->isExpired()) {
            delete m_puffers.removeAt(i);
            continue;
        }
        ++i;
    }
}

void ChallengeLevel::updateCastles(float step) {
    for (unsigned i = 0; i < m_castles.size();) {
        challenge::Castle* castle = m_castles.get(i);
        castle->update(step);
        if (castle->isExpired()) {
            // Puffers forget the castle before it is deleted, so none keeps a pointer to it.
            for (unsigned j = 0; j < m_puffers.size(); ++j) m_puffers.get(j)->forgetCastle(*castle);
            delete m_castles.removeAt(i);
            continue;
        }
        ++i;
    }
}

void ChallengeLevel::updateSandDollars(float step) {
    for (unsigned i = 0; i < m_sandDollars.size();) {
        challenge::SandDollar* sandDollar = m_sandDollars.get(i);
        sandDollar->update(step);
        // A sand dollar counts as collected when the crab overlaps it, and it stays in the list
        // until isGone.
        if (m_crab->intersectsSphere(sandDollar->boundingSphere())) sandDollar->onCollected();
        if (sandDollar->isGone()) {
            delete m_sandDollars.removeAt(i);
            continue;
        }
        ++i;
    }
}

void ChallengeLevel::updateObjects(float step) {
    for (unsigned i = 0; i < m_objects.size();) {
        minigame::Object* object = m_objects.get(i);
        object->update(step);
        if (object->isExpired()) {
            delete m_objects.removeAt(i);
            continue;
        }
        ++i;
    }
}

// ---- input -----------------------------------------------------------------------------------------

bool ChallengeLevel::aimPointFromScreen(const math::Vector2D& pixel, math::Vector3D& out) {
    math::Vector3D start;
    math::Vector3D end;
    m_camera.screenToSegment(pixel, start, end);
    math::Vector3D direction;
    float t = 0.0f;
    // Casts the pixel's view segment onto y = 0; false when the segment does not reach the plane.
    return math::Segment(start, end).intersectPlane(groundPlane(), out, direction, t);
}

bool ChallengeLevel::handleEvent(const framework::Event& event) {
    // Input is ignored outside PLAYING, so aiming and firing stop once the level is won or losing.
    if (m_state != PLAYING) return false;
    switch (event.kind()) {
        case framework::Event::MOUSE_MOTION: {
            math::Vector3D aim;
            if (aimPointFromScreen(event.position(), aim)) m_aimPoint = aim;
            // The target is set even when the ray missed, using the last aim point that hit the
            // ground.
            m_crab->setTarget(m_aimPoint);
            return false;
        }
        case framework::Event::MOUSE_BUTTON_HELD:
            // Only the left button on its own fires; any other combination is passed on.
            if (event.buttons() != framework::MOUSE_BUTTON_LEFT) return false;
            m_crab->launchBubble();
            // Each held-button event fires one bubble and consumes the event, even when
            // launchBubble fires nothing.
            return true;
        default: return false;
    }
}

bool ChallengeLevel::findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint) {
    math::Vector3D point;
    float t = 0.0f;
    // Casts a line straight down from the position; t < 0 means the plane lies above the point, so
    // there is no ground below it.
    if (!groundPlane().intersectLine(position, math::Vector3D(0.0f, -1.0f, 0.0f), point, t) || t < 0.0f) return false;
    surfacePoint = point;
    return true;
}

// ---- drawing -----------------------------------------------------------------------------------------

void ChallengeLevel::renderSceneTag(video::Canvas& canvas, Symbol tag) {
    m_scene.render(m_renderList, m_camera, tag);
    // The render list is emptied after each tag, so later passes start with an empty list.
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());
}

void ChallengeLevel::renderSurfaceCaustics(video::Canvas& canvas) {
    // The tint from the near edge through the middle to the far edge, and the
    // tiling.
    bang::Dictionary settings;
    settings.insert(Symbol(u"tiles"), math::Vector2D(5.0f, 5.0f).toArray());
    settings.insert(Symbol(u"colorNear"), Color(1.0f, 1.0f, 1.0f, 0.05f).toArray());
    settings.insert(Symbol(u"colorMid"), Color(1.0f, 1.0f, 1.0f, 0.1f).toArray());
    settings.insert(Symbol(u"colorFar"), Color(1.0f, 1.0f, 1.0f, 0.05f).toArray());
    // The caustics are sized from the view at the origin: view.x wide and 2 × view.y deep,
    // positioned view.y along z.
    const math::Vector2D view = m_camera.viewSizeAtDistance(math::Vector3D(0.0f, 0.0f, 0.0f));
    video::Caustics caustics;
    caustics.read(settings);
    caustics.setScale(math::Vector3D(view.x, 0.0f, 2.0f * view.y));
    caustics.setAlpha(0.6f);
    // Engine time drives the caustic animation, so it moves smoothly from frame to frame.
    caustics.setTime(engine().time());
    caustics.setPosition(math::Vector3D(0.0f, 0.0f, view.y));
    caustics.render3D(canvas, Symbol::empty());
}

void ChallengeLevel::render(video::Canvas& canvas) {
    static const Symbol UNDERWATER(u"underwater");
    static const Symbol GROUND(u"ground");
    static const Symbol DEFAULT_TAG(u"default");
    static const Symbol SHADOW(u"shadow");
    m_camera.apply(canvas);
    const math::Vector3D eye = m_camera.position();
    const math::Vector3D forward = m_camera.forward();

    // Draw order, back to front: underwater scene, caustics, ground, shadows, the surface layer
    // and the default scene tag, then the sprites and effects.
    renderSceneTag(canvas, UNDERWATER);
    renderSurfaceCaustics(canvas);
    renderSceneTag(canvas, GROUND);

    // Every shadow is drawn before any object, so no shadow covers an object.
    m_scene.renderTagged(canvas, DEFAULT_TAG, SHADOW);
    for (unsigned i = 0; i < m_castles.size(); ++i) m_castles.get(i)->render3D(canvas, SHADOW);
    for (unsigned i = 0; i < m_sandDollars.size(); ++i) m_sandDollars.get(i)->render3D(canvas, SHADOW);
    for (unsigned i = 0; i < m_puffers.size(); ++i) m_puffers.get(i)->render3D(canvas, SHADOW);
    for (unsigned i = 0; i < m_objects.size(); ++i) m_objects.get(i)->render3D(canvas, SHADOW);
    m_crab->render3D(canvas, SHADOW);

    if (video::Effect3DList* surface = layers().list(surfaceLayer())) {
        for (unsigned i = 0; i < surface->count(); ++i) surface->at(i)->render3D(canvas, Symbol::empty());
    }
    renderSceneTag(canvas, DEFAULT_TAG);

    // Castles, sand dollars, non-popping puffers and the crab share one z-sorted list.
    for (unsigned i = 0; i < m_castles.size(); ++i) video::RenderList::insertByZ(m_renderList, m_castles.get(i));
    for (unsigned i = 0; i < m_sandDollars.size(); ++i) video::RenderList::insertByZ(m_renderList, m_sandDollars.get(i));
    for (unsigned i = 0; i < m_puffers.size(); ++i) {
        challenge::Puffer* puffer = m_puffers.get(i);
        if (puffer->state() != challenge::Puffer::POPPING) video::RenderList::insertByZ(m_renderList, puffer);
    }
    video::RenderList::insertByZ(m_renderList, m_crab.get());
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());

    // Bubbles and popping puffers are drawn after the sorted pass, so they appear over the ground
    // objects.
    for (unsigned i = 0; i < m_bubbles.size(); ++i) m_bubbles.get(i)->render3D(canvas, Symbol::empty());
    for (unsigned i = 0; i < m_puffers.size(); ++i) {
        challenge::Puffer* puffer = m_puffers.get(i);
        if (puffer->state() == challenge::Puffer::POPPING) puffer->render3D(canvas, Symbol::empty());
    }

    if (video::Effect3DList* effects = layers().list(defaultLayer())) {
        // Effects and marker objects are sorted by depth along the camera's forward direction from
        // its eye.
        for (unsigned i = 0; i < effects->count(); ++i) video::RenderList::insertByDepth(m_renderList, effects->at(i), eye, forward);
    }
    for (unsigned i = 0; i < m_objects.size(); ++i) video::RenderList::insertByDepth(m_renderList, m_objects.get(i), eye, forward);
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());

    m_camera.unapply(canvas);
    canvas.resetMatrices();
    // After the 3D passes, a 2D projection for the window's pixel size is set, but only when a
    // window exists.
    if (video::Window* window = video::Window::instance()) canvas.setupProjection2DForSize(window->pixelSize());
}

}  // namespace pufferPopper
