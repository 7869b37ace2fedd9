/*
 * Plays the stacking challenge: a click tosses a scoop up from a scooper that follows the cursor
 * along a fixed screen row, and the stack held above Horatio catches it. update runs playStep
 * while playing and windDownStep otherwise. Each frame moves the scoops, birds and balloons,
 * follows the stack with the camera and feeds the meter. Reaching the goal launches the cherry,
 * and its landing wins. A crashed stack with no scoops in flight loses, and after WIND_DOWN_TIME
 * the state settles on COMPLETE or FAILED.
 */
#include "IceCreamParlour/source/ChallengeLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Plane.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "minigame/MinigameEngine.h"
#include "misc/Log.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/Window.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"

namespace iceCreamParlour {

namespace {

const char16_t* const CHALLENGE_READER = u"iceCreamParlour::ChallengeLevel::read";
const math::Vector3D HORATIO_BASE(-8.0f, -10.0f, 0.0f);
const math::Vector3D STACK_ABOVE_HORATIO(0.0f, 5.0f, 0.0f);
// Toucans start at x plus or minus 140 and retire beyond 145, so a new one is not retired on its
// first update.
constexpr float TOUCAN_OUT_X = 145.0f;
constexpr float TOUCAN_START_X = 140.0f;
constexpr float TOUCAN_SPEED = 18.02f;
// Balloons start 80 out on the side opposite to their heading.
constexpr float BALLOON_START_X = 80.0f;
constexpr float CHERRY_ABOVE_TOP = 6.3f;
constexpr float WIND_DOWN_TIME = 1.0f;

template <class T>
void deleteEvery(container::Vector<T*>& items) {
    // Deletes each item, then empties the list so no dangling pointers remain in it.
    for (unsigned i = 0; i < items.size(); ++i) delete items.get(i);
    items.clear();
}

// The object's first collision sphere touches the other object's shapes;
// never for an object without spheres.
bool firstSphereTouches(const minigame::Object& withSphere, const minigame::Object& other) {
    return withSphere.collisionSphereCount() > 0 && other.intersectsSphere(withSphere.collisionSphere(0));
}

// Picks a Flavor value from 0 through 9.
Flavor randomIceCream() { return static_cast<Flavor>(math::random() % 10); }

}  // namespace

ChallengeLevel::ChallengeLevel(minigame::MinigameEngine& engine) : MinigameLevel(engine) {
    m_camera.setClipFar(5000.0f);
    m_camera.setPosition(math::Vector3D(0.0f, 0.0f, 100.0f));
    m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_cameraPitch);
    m_cameraTarget = m_camera.position();
    m_horatio.setBase(HORATIO_BASE);
    m_horatio.stack().setPosition(STACK_ABOVE_HORATIO);
    // Birds and balloons wait a random 5 to 20 and 5 to 25 time units before they may first
    // appear.
    m_toucanDelay = math::randomFloat(5.0f, 20.0f);
    m_balloonDelay = math::randomFloat(5.0f, 25.0f);
}

ChallengeLevel::~ChallengeLevel() {
    deleteEvery(m_scoops);
    deleteEvery(m_balloons);
}

void ChallengeLevel::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

// ---- reading ------------------------------------------------------------------------------------------------

void ChallengeLevel::read(const bang::Dictionary& dictionary) {
    static const Symbol SCENE(u"scene");
    static const Symbol SCOOP_GOAL(u"scoopGoal");
    static const Symbol INCLUDE_BIRDS(u"includeBirds");
    static const Symbol FALSE_SYMBOL(u"false");
    MinigameLevel::read(dictionary);

    // A camera from the level data also becomes the home height the crashing camera will not sink
    // below.
    if (minigame::readLevelCamera(dictionary, m_camera, m_cameraPitch, CHALLENGE_READER)) {
        m_cameraTarget = m_camera.position();
        m_cameraHome = m_camera.position();
    }
    minigame::readLevelBackdrop(dictionary, m_backgroundPage, CHALLENGE_READER);
    minigame::readLevelScene(dictionary, SCENE, m_scene, CHALLENGE_READER);
    float goal = 0.0f;
    // Fractions drop: 0.5 gives a goal of 0, 3.7 gives 3, and anything above a million is capped
    // there.
    if (bang::lookup(dictionary, SCOOP_GOAL, bang::TYPE_NUM, goal, CHALLENGE_READER)) {
        // Whole scoops, no more than a stack could ever hold.
        m_scoopGoal = goal >= 1.0f ? static_cast<std::uint32_t>(std::min(goal, 1.0e6f)) : 0u;
    }
    Symbol birds;
    // Any symbol other than false turns the birds on; a missing entry leaves the setting alone.
    if (bang::lookup(dictionary, INCLUDE_BIRDS, bang::TYPE_SYMBOL, birds, CHALLENGE_READER))
        m_includeBirds = birds != FALSE_SYMBOL;
}


void ChallengeLevel::begin() {
    m_scene.resetTimes();
    if (GUI::Page* page = minigame::backdropPage(m_backgroundPage)) {
        page->resetInput();
        // Its widgets start over with the level (its labels' layout too).
        page->preload();
    }
}

// ---- what the objects ask --------------------------------------------------------------------------------------

void ChallengeLevel::scoopPeaked(Scoop&) {
    static const Symbol SHOCKED(u"shocked");
    // Horatio reacts only while the stack is standing, leaving a crash's cower in place.
    if (stack().state() == Stack::STANDING) m_horatio.setBehavior(SHOCKED);
}

void ChallengeLevel::scoopDropped() {
    static const Symbol WINCE(u"wince");
    if (stack().state() == Stack::STANDING) m_horatio.setBehavior(WINCE);
    // A drop breaks the catch streak.
    m_combo = 0;
}

void ChallengeLevel::stackCrashed() {
    static const Symbol COWER(u"cower");
    m_horatio.setBehavior(COWER);
}

void ChallengeLevel::launchToucan() {
    // Needs birds enabled, the delay run out and no toucan already out.
    if (!m_includeBirds || m_toucanDelay > 0.0f || m_toucan.state() != Toucan::INACTIVE) return;
    // The toucan flies the way the stack leans: a positive sine starts it at x -140 heading +x at
    // 18.02, 5 below the stack's top.
    const float d = stack().sine() > 0.0f ? 1.0f : -1.0f;
    m_toucan.setWorldPosition(math::Vector3D(-d * TOUCAN_START_X, stack().topPosition().y - 5.0f, 0.0f));
    m_toucan.setVelocity(math::Vector3D(d * TOUCAN_SPEED, 0.0f, 0.0f));
    m_toucan.setState(Toucan::FLYING);
    m_toucan.setFacing(d > 0.0f);
}

bool ChallengeLevel::isBelowFloor(const math::Vector3D& point) const {
    // The floor is 5 units below Horatio's world y.
    return point.y < m_horatio.worldPosition().y - 5.0f;
}

void ChallengeLevel::scoopCrashed(Scoop& scoop) {
    static const Symbol SCOOP_CRASHED(u"scoopCrashed");
    static const Symbol COLOR(u"color");
    bang::Dictionary arguments;
    arguments.insert(COLOR, flavorColor(scoop.flavor()).toArray());
    engine().callScriptAtWorldPositionWith(SCOOP_CRASHED, scoop.worldPosition(), true, arguments);
}

math::Vector3D ChallengeLevel::projectToWorldXYPlane(const math::Vector2D& screenPoint) {
    math::Vector3D start;
    math::Vector3D end;
    m_camera.screenToSegment(screenPoint, start, end);
    // The plane z = 0, so the returned point lies in the world XY plane.
    const math::Plane plane(math::Vector3D(0.0f, 0.0f, 0.0f), math::Vector3D(0.0f, 0.0f, -1.0f));
    math::Vector3D point;
    math::Vector3D direction;
    float distance = 0.0f;
    if (math::Segment(start, end).intersectPlane(plane, point, direction, distance) && std::isfinite(point.x) &&
        std::isfinite(point.y))
        return point;
    // A camera that does not look at the plane: the scooper stays where it is.
    error::warning(u"" __FILE__, __LINE__, "iceCreamParlour::ChallengeLevel::projectToWorldXYPlane",
                   u"mouseLine.intersectsPlane( plane, worldPosition, mouseNormal, distanceToPlane )", false);
    return m_scooper.worldPosition();
}

// ---- input --------------------------------------------------------------------------------------------------------

bool ChallengeLevel::handleEvent(const framework::Event& event) {
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN) return false;
    // Once the cherry is out, clicks are swallowed without tossing.
    if (m_cherry.state() != Cherry::IDLE) return true;
    // A click with an empty scooper loads a random flavor and tosses it at once.
    if (!m_scooper.isLoaded()) m_scooper.load(randomIceCream());
    toss();
    return true;
}

void ChallengeLevel::toss() {
    static const Symbol TOSS(u"toss");
    static const Symbol WORRIED(u"worried");
    static const Symbol SWISH_HIGH(u"swishHigh");
    // No new toss while the scooper's toss behavior is still the current one.
    if (m_scooper.behaviorName() == TOSS) return;
    // Launch speed grows with the stack: 4.5 with no scoops, 6.0 with 5, capped at 6.7 from 8
    // scoops on, where 4.5 + 2.4 would give 6.9.
    const float speed = std::min(4.5f + 0.3f * static_cast<float>(stack().scoopCount()), 6.7f);
    auto* scoop = new Scoop();
    scoop->setFlavor(m_scooper.flavor());
    scoop->setVelocity(math::Vector3D(0.0f, speed, 0.0f));
    scoop->setWorldPosition(m_scooper.worldPosition() + math::Vector3D(0.0f, 2.0f, 0.0f));
    m_scoops.put(scoop);
    m_scooper.unload();
    m_scooper.setBehavior(TOSS);
    m_horatio.setBehavior(WORRIED);
    playSound(SWISH_HIGH, m_scooper.worldPosition(), 1.0f, 1.0f);
}

// ---- the frame -------------------------------------------------------------------------------------------------------

void ChallengeLevel::update(float step) {
    m_stateTime += step;
    m_scene.update(step);
    switch (m_state) {
        case PLAYING: playStep(step); break;
        case WON:
        case LOST:
            windDownStep(step);
            // WON and LOST wind down for WIND_DOWN_TIME before settling on COMPLETE or FAILED;
            // those and any other state keep winding down.
            if (m_stateTime > WIND_DOWN_TIME) setState(m_state == WON ? COMPLETE : FAILED);
            break;
        default: windDownStep(step); break;
    }
}

void ChallengeLevel::playStep(float step) {
    // Horatio and the scooper freeze once the cherry is launched.
    if (m_cherry.state() == Cherry::IDLE) {
        m_horatio.update(step);
        m_scooper.update(step);
    }
    m_cherry.update(step);
    // A fresh flavor is loaded only once no scoop is in flight.
    if (m_scoops.isEmpty() && !m_scooper.isLoaded()) m_scooper.load(randomIceCream());
    if (m_includeBirds && m_toucan.state() != Toucan::INACTIVE) {
        m_toucan.update(step);
        if (std::fabs(m_toucan.worldPosition().x) > TOUCAN_OUT_X) {
            m_toucan.setState(Toucan::INACTIVE);
            m_toucanDelay = math::randomFloat(5.0f, 20.0f);
        }
    }
    // The toucan clock runs only with birds on and more than four scoops stacked.
    if (m_includeBirds && stack().scoopCount() > 4 && m_toucanDelay > 0.0f) m_toucanDelay -= step;
    // The balloon clock always runs, but a balloon appears only from four scoops on, so an expired
    // clock spawns one as soon as the stack reaches four.
    m_balloonDelay -= step;
    if (m_balloonDelay <= 0.0f && stack().scoopCount() >= 4) makeBalloon();

    // The index advances only for a scoop still in flight; a false result drops its pointer from
    // the list, since updateScoopInFlight has already dealt with the object.
    for (unsigned i = 0; i < m_scoops.size();) {
        if (updateScoopInFlight(*m_scoops.get(i), step))
            ++i;
        else
            m_scoops.removeAt(i);
    }

    // Only a flying toucan knocks the stack over: a hit one is on its way out.
    if (m_includeBirds && m_toucan.state() == Toucan::FLYING && stack().hitByToucan(m_toucan)) {
        stack().crash();
        m_toucan.hit();
    }
    updateBalloons(step);
    followCamera(step);
    followCursor();
    // Fill is scoops over goal: 5 of 20 gives 0.25; a goal of 0 reads full.
    m_meter.setTarget(m_scoopGoal > 0 ? static_cast<float>(stack().scoopCount()) / static_cast<float>(m_scoopGoal)
                                      : 1.0f);
    m_meter.update(step);
    // A goal of 0 launches the cherry on the first playing frame.
    if (stack().scoopCount() >= m_scoopGoal && m_cherry.state() == Cherry::IDLE) startCherry();
    // A landed cherry wins even if the stack crashed in the same frame.
    if (m_cherry.state() == Cherry::LANDED)
        setState(WON);
    else if (stack().state() == Stack::CRASHED && m_scoops.isEmpty())
        setState(LOST);
}

bool ChallengeLevel::updateScoopInFlight(Scoop& scoop, float step) {
    static const Symbol BALLOON_POPPED(u"sandDollarBalloonPopped");
    static const Symbol CELEBRATE_SMALL(u"celebrateSmall");
    static const Symbol RELIEVED(u"relieved");
    static const Symbol CHALLENGE_COMBO(u"challengeCombo");
    static const Symbol COMBO(u"combo");
    scoop.update(step);
    // A scoop pops every balloon it touches and keeps flying.
    for (unsigned b = 0; b < m_balloons.size();) {
        SandDollarBalloon* balloon = m_balloons.get(b);
        if (firstSphereTouches(*balloon, scoop)) {
            engine().callScriptAtWorldPosition(BALLOON_POPPED, balloon->worldPosition(), true);
            delete m_balloons.removeAt(b);
            continue;
        }
        ++b;
    }
    // No catches once the cherry is out; a caught scoop leaves the flight list without being
    // deleted here.
    if (m_cherry.state() == Cherry::IDLE && stack().tryCatch(scoop)) {
        m_scooper.setBehavior(CELEBRATE_SMALL);
        m_horatio.setBehavior(RELIEVED);
        ++m_combo;
        // The combo script starts with the second catch in a row and carries the count.
        if (m_combo > 1) {
            bang::Dictionary arguments;
            arguments.insert(COMBO, bang::Token(static_cast<float>(m_combo)));
            engine().callScriptAtWorldPositionWith(CHALLENGE_COMBO, scoop.worldPosition(), true, arguments);
        }
        return false;
    }
    // The scooper catches back only a falling scoop, and only while empty; this breaks the streak.
    if (firstSphereTouches(m_scooper, scoop) && !m_scooper.isLoaded() && scoop.velocity().y < 0.0f) {
        m_scooper.catchBack(scoop.flavor());
        delete &scoop;
        m_horatio.setBehavior(RELIEVED);
        m_combo = 0;
        return false;
    }
    // Hitting a flying toucan only knocks the bird; the scoop flies on.
    if (m_includeBirds && m_toucan.state() == Toucan::FLYING && firstSphereTouches(m_toucan, scoop)) {
        m_toucan.hit();
        return true;
    }
    // The crash effect reads the scoop's flavor and position, so it runs before the delete.
    if (isBelowFloor(scoop.worldPosition())) {
        scoopCrashed(scoop);
        delete &scoop;
        scoopDropped();
        // With this option set, any drop crashes the whole stack.
        if (options().failOnDroppedScoop) stack().crash();
        return false;
    }
    return true;
}

void ChallengeLevel::makeBalloon() {
    // Speed 6 to 24 with a random sign; the balloon starts 80 out on the opposite side, 10 above
    // the stack's top, and crosses toward the other side.
    float speed = math::randomFloat(6.0f, 24.0f);
    if (math::random() % 2 == 0) speed = -speed;
    const float side = speed > 0.0f ? 1.0f : -1.0f;
    auto* balloon = new SandDollarBalloon();
    balloon->setVelocity(math::Vector3D(speed, 0.0f, 0.0f));
    balloon->setWorldPosition(math::Vector3D(-side * BALLOON_START_X, stack().topPosition().y + 10.0f, 0.0f));
    m_balloons.put(balloon);
    m_balloonDelay = math::randomFloat(5.0f, 25.0f);
}

void ChallengeLevel::updateBalloons(float step) {
    for (unsigned i = 0; i < m_balloons.size();) {
        SandDollarBalloon* balloon = m_balloons.get(i);
        balloon->update(step);
        const float x = m_camera.project(balloon->worldPosition()).x;
        // Deleted once its projected x leaves the range -200 to 1000.
        if (x < -200.0f || x > 1000.0f) {
            delete m_balloons.removeAt(i);
            continue;
        }
        ++i;
    }
}

void ChallengeLevel::windDownStep(float step) {
    // No scooper, catches or bird hits now: scoops just fall and crash below the floor.
    if (m_cherry.state() == Cherry::IDLE) m_horatio.update(step);
    if (m_includeBirds && m_toucan.state() != Toucan::INACTIVE) m_toucan.update(step);
    for (unsigned i = 0; i < m_scoops.size();) {
        Scoop* scoop = m_scoops.get(i);
        scoop->update(step);
        if (isBelowFloor(scoop->worldPosition())) {
            scoopCrashed(*scoop);
            delete m_scoops.removeAt(i);
            continue;
        }
        ++i;
    }
    updateBalloons(step);
    m_meter.update(step);
}

void ChallengeLevel::followCamera(float step) {
    const math::Vector3D at = m_camera.position();
    const bool crashing = stack().state() == Stack::CRASHING;
    const float h = stack().topPosition().y - 20.0f;
    // The target only rises, following 20 below the stack top; while crashing it may sink again,
    // but never below the home height.
    if (h > at.y) m_cameraTarget = math::Vector3D(at.x, h, at.z);
    if (crashing && h < at.y) m_cameraTarget.y = std::max(h, m_cameraHome.y);
    // Movement per frame is capped at 20 per unit of step, 70 while crashing: at a step of 0.1 a
    // target 30 above moves the camera 2.
    const float most = (crashing ? 70.0f : 20.0f) * step;
    const float y = at.y + std::clamp(m_cameraTarget.y - at.y, -most, most);
    // x and z take the target's values at once; only y is eased.
    m_camera.setPosition(math::Vector3D(m_cameraTarget.x, y, m_cameraTarget.z));
}

void ChallengeLevel::followCursor() {
    // Without input, the scooper tracks x = 400.
    const float x = framework::Input::exists() ? framework::Input::instance()->cursorPosition().x : 400.0f;
    m_scooper.setWorldPosition(projectToWorldXYPlane(math::Vector2D(x, SCOOPER_ROW)));
}

void ChallengeLevel::startCherry() {
    // The cherry flies from the meter's bottom, projected into the world, to 6.3 above the stack
    // top.
    const math::Vector3D from = projectToWorldXYPlane(math::Vector2D(METER_X, METER_BOTTOM));
    m_cherry.start(from, stack().topPosition() + math::Vector3D(0.0f, CHERRY_ABOVE_TOP, 0.0f));
}

// ---- drawing ------------------------------------------------------------------------------------------------------------

void ChallengeLevel::render(video::Canvas& canvas) {
    static const Symbol GROUND(u"ground");
    static const Symbol DEFAULT_TAG(u"default");
    static const Symbol SHADOW(u"shadow");
    const Symbol normal = Symbol::empty();
    m_camera.apply(canvas);
    // The ground tag renders first and alone; the default tag's list renders twice, a shadow pass
    // and then a normal one that clears it.
    m_scene.render(m_renderList, m_camera, GROUND);
    video::RenderList::renderAllAndClear(m_renderList, canvas, normal);
    m_scene.render(m_renderList, m_camera, DEFAULT_TAG);
    video::RenderList::renderAll(m_renderList, canvas, SHADOW);
    video::RenderList::renderAllAndClear(m_renderList, canvas, normal);

    m_horatio.render3D(canvas, normal);
    if (m_includeBirds && m_toucan.state() != Toucan::INACTIVE) m_toucan.render3D(canvas, normal);
    for (unsigned i = 0; i < m_scoops.size(); ++i) m_scoops.get(i)->render3D(canvas, normal);
    for (unsigned i = 0; i < m_balloons.size(); ++i) m_balloons.get(i)->render3D(canvas, normal);
    m_scooper.render3D(canvas, normal);
    if (m_cherry.state() != Cherry::IDLE) m_cherry.render3D(canvas, normal);

    m_camera.unapply(canvas);
    // Back to window pixels for the 2D meter.
    canvas.resetMatrices();
    if (video::Window* window = video::Window::instance()) canvas.setupProjection2DForSize(window->pixelSize());
    renderMeter(canvas);
}

void ChallengeLevel::renderMeter(video::Canvas& canvas) {
    static const Symbol HEALTH_DOT_ON(u"healthDotOn");
    static const Symbol CHERRY_GOAL(u"cherryGoal");
    static const Symbol CHERRY_GOAL_EMPTY(u"cherryGoalEmpty");
    static const Symbol MARKER(u"challengeMeterMarker");
    static const Symbol FONT(u"fontBigNoSnap");
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    const float x = METER_X;
    canvas.fillRectangle(x - 5.0f, METER_BOTTOM, 10.0f, METER_HEIGHT, Color(0.97f, 0.97f, 0.97f, 1.0f));
    // A tick a scoop of the goal (the goal's ticks merge into the bar beyond its height).
    for (std::uint32_t i = 0; i < m_scoopGoal && i < static_cast<std::uint32_t>(METER_HEIGHT); ++i) {
        // Tick i sits at METER_TOP minus round(i / goal times height) plus a half: a goal of 4
        // puts ticks at 0, a quarter, half and three quarters of the way; every fifth tick is
        // longer.
        const float k = std::round(static_cast<float>(i) / static_cast<float>(m_scoopGoal) * METER_HEIGHT);
        const float y = METER_TOP - (k + 0.5f);
        canvas.drawLine(math::Vector2D(x - 5.0f, y), math::Vector2D(x + (i % 5 == 0 ? 2.5f : 0.0f), y), black, 1.0f);
    }
    KorveldDatabase* database = db();
    if (!database) return;
    Billboard2D dot(database, HEALTH_DOT_ON);
    dot.setPosition(x, METER_TOP + 5.0f);
    dot.render(canvas);
    if (animation::Skeleton* cherry =
            database->skeletonManager()->skeleton(m_cherry.state() != Cherry::IDLE ? CHERRY_GOAL_EMPTY : CHERRY_GOAL)) {
        canvas.pushMatrix();
        canvas.translateXY(x, METER_BOTTOM - 14.0f);
        cherry->pose(m_stateTime);
        cherry->render(canvas);
        canvas.popMatrix();
    }
    // The marker and the count sit value times METER_HEIGHT below the top, the same scale as the
    // ticks.
    const float m = m_meter.value() * METER_HEIGHT;
    Billboard2D marker(database, MARKER);
    marker.setPosition(x - 3.0f, METER_TOP - m);
    // A negative x scale mirrors the marker while enlarging it by 1.2.
    marker.setInitialScale(math::Vector2D(-1.2f * marker.initialScale().x, 1.2f * marker.initialScale().y));
    marker.render(canvas);
    if (Font* font = database->fontFactory()->fontForReader(FONT, u"iceCreamParlour::ChallengeLevel::render")) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%u", stack().scoopCount());
        text::FormattedText count(font);
        count.setText(string::fromUtf8(digits));
        count.style().setScale(math::Vector2D(0.9f, 0.9f));
        count.style().setAlignment(math::Vector2D(0.5f, 0.5f));
        // The count sits 45 left of the meter at the marker's height.
        count.setPosition(x - 45.0f, METER_TOP - m);
        count.render(canvas);
    }
}

}  // namespace iceCreamParlour
