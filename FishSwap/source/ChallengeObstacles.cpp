/*
 * Runs the challenge level's obstacle objects each frame. scareFish tests one object's shape
 * against the current engine's challenge school and sets fish darting. Three controllers build on
 * the shared behave guard. The boulder falls under gravity to the level's floor. The puffer and
 * shark call scareFish only while their object is in the default behaviour, and switch to
 * "inflate" or "bite" when it reports at least one fish. The shark also paces across the screen.
 * createObstacleController turns a controller name into a new controller. With no engine or no
 * challenge level, no fish is scared and the floor height is 0.
 */
#include "FishSwap/source/ChallengeObstacles.h"

#include "FishSwap/source/ChallengeLevel.h"
#include "FishSwap/source/FishSwap.h"
#include "framework/VideoServices.h"
#include "math/Circle.h"
#include "math/Random.h"
#include "sceneItems/Fish.h"
#include "sceneItems/School.h"

namespace fishSwap {

namespace {

// A function-local static, so the symbol is built on first use rather than during static
// initialisation.
const Symbol& defaultBehavior() {
    static const Symbol DEFAULT(u"default");
    return DEFAULT;
}

// Null when there is no engine or the engine has no challenge level; every caller checks for that.
ChallengeLevel* challengeLevel() {
    FishSwap* engine = currentEngine();
    return engine ? engine->challengeLevel() : nullptr;
}

// Null, inactive and already darting fish are skipped by both passes of scareFish, so a darting
// fish is not counted a second time.
bool canFlee(const game::Fish* fish) { return fish && fish->active() && fish->state() != game::Fish::STATE_DART; }

}  // namespace

int scareFish(minigame::ObjectController& controller) {
    ChallengeLevel* level = challengeLevel();
    if (!level) return 0;
    game::School& school = level->school();
    const minigame::Object& object = controller.object();
    int hit = 0;
    int untouched = 0;
    // First pass: each fleeable fish whose bounding sphere the object touches darts away, and
    // every other fleeable fish is tallied as untouched.
    for (unsigned i = 0; i < school.fishCount(); ++i) {
        game::Fish* fish = school.fish(i);
        if (!canFlee(fish)) continue;
        if (object.intersectsSphere(fish->boundingSphere())) {
            fish->dart(FLEE_SPEED);
            ++hit;
        } else {
            ++untouched;
        }
    }
    // Nothing touched means nothing is scared; the untouched fish stay calm.
    if (hit == 0) return 0;
    // Example: 3 fish hit and 7 untouched gives a budget of 3. The second pass darts the first 3
    // fleeable fish in school order, and the call returns at most 6.
    int budget = untouched / 2;
    int scared = hit;
    // The loop stops as soon as the budget reaches 0 or the school runs out, whichever comes
    // first.
    for (unsigned i = 0; i < school.fishCount() && budget > 0; ++i) {
        game::Fish* fish = school.fish(i);
        if (!canFlee(fish)) continue;
        fish->dart(FLEE_SPEED);
        ++scared;
        --budget;
    }
    return scared;
}

void ObstacleController::behave(Symbol name) {
    // The first request for a behaviour the definition lacks still reaches setBehavior. After
    // that, any missing name is dropped. The flag is shared by all names and is never cleared.
    if (!object().definition().behavior(name)) {
        if (m_missingReported) return;
        m_missingReported = true;
    }
    object().setBehavior(name);
}

// ---- boulder ---------------------------------------------------------------------------------

void ObjectControllerBoulder::update(float step) {
    static const Symbol HIT_FLOOR(u"hitFloor");
    constexpr float TOP_SPEED = 400.0f;
    // Gravity of 400 units per second squared. The speed is then scaled back to 400 units per
    // second, with the direction kept. Example: from rest with step 0.5, the velocity's y becomes
    // -200.
    m_velocity.y -= 400.0f * step;
    const float speed = m_velocity.length();
    if (speed > TOP_SPEED) m_velocity *= TOP_SPEED / speed;
    math::Vector3D p = object().worldPosition() + math::scaled(m_velocity, step);
    const ChallengeLevel* level = challengeLevel();
    const float floor = level ? level->floorHeight() : 0.0f;
    // Once below the floor, the boulder is clamped onto it and "hitFloor" is requested. The
    // velocity is not reset, so each later frame lands below the floor again and repeats the
    // request.
    if (floor > p.y) {
        behave(HIT_FLOOR);
        p.y = floor;
    }
    object().setWorldPosition(p);
}

// ---- puffer ----------------------------------------------------------------------------------

void ObjectControllerPuffer::update(float) {
    static const Symbol INFLATE(u"inflate");
    // Only the default behaviour scares fish, so an inflated puffer does not keep re-triggering.
    if (object().behaviorName() != defaultBehavior()) return;
    if (scareFish(*this) > 0) behave(INFLATE);
}

// ---- shark -----------------------------------------------------------------------------------

void ObjectControllerShark::update(float step) {
    static const Symbol BITE(u"bite");
    // Swimming comes before the bite check, so the check uses this frame's position.
    swim(step);
    if (object().behaviorName() == defaultBehavior() && scareFish(*this) > 0) behave(BITE);
}

void ObjectControllerShark::swim(float step) {
    constexpr float SPEED = 400.0f;
    // The shark stands still while biting. behaviorFinished restores "default" and swimming
    // resumes.
    if (object().behaviorName() != defaultBehavior()) return;
    // Counts down the off-screen pause. Movement resumes only on the frame the timer reaches zero
    // or below.
    if (m_waitTimer > 0.0f) {
        m_waitTimer -= step;
        if (m_waitTimer > 0.0f) return;
    }
    minigame::Object& shark = object();
    const bool right = shark.facingRight();
    math::Vector3D p = shark.worldPosition();
    p.x += (right ? SPEED : -SPEED) * step;
    shark.setWorldPosition(p);
    ChallengeLevel* level = challengeLevel();
    if (!level) return;
    video::Camera& camera = *level->camera();
    const float screenX = camera.project(p).x;
    // The projected radius of a unit sphere times the definition's width gives the shark's
    // on-screen width.
    const float size = camera.projectSphere(p, 1.0f).m_radius * shark.definition().width();
    const float windowWidth = static_cast<float>(framework::videoServices().windowSize().w);
    // The shark counts as gone only when it is fully past the edge it swims toward. Example:
    // facing right with a window width of 1280, a screen x of 1400 and a size of 200 gives 1280 <
    // 1300, so it turns.
    const bool leftScreen = right ? windowWidth < screenX - size / 2.0f : screenX + size / 2.0f < 0.0f;
    if (!leftScreen) return;
    // Waits 3 to 6 seconds off screen, then swims back the other way.
    m_waitTimer = math::randomFloat(3.0f, 6.0f);
    shark.setFacingRight(!right);
}

void ObjectControllerShark::behaviorFinished() { behave(defaultBehavior()); }

// ---- the maker -------------------------------------------------------------------------------

minigame::ObjectController* createObstacleController(minigame::Object& object, Symbol controllerName) {
    static const Symbol BOULDER(u"boulder");
    static const Symbol PUFFER(u"puffer");
    static const Symbol SHARK(u"shark");
    // Names are compared as symbols. An unknown name yields null and allocates nothing.
    if (controllerName == BOULDER) return new ObjectControllerBoulder(object);
    if (controllerName == PUFFER) return new ObjectControllerPuffer(object);
    if (controllerName == SHARK) return new ObjectControllerShark(object);
    return nullptr;
}

}  // namespace fishSwap
