#pragma once
// The props of the scoop-stacking challenge (ChallengeLevel.h): scoops tossed
// by the scooper, the stack on Horatio's cone, Horatio, the scooper, the
// cherry that crowns a finished stack, the toucan that knocks stacks over and
// the balloons carrying sand dollars. Each is a minigame object of the
// engine's definition of a fixed name ("challengeScoop", "challengeCone",
// "challengeHoratio", "challengeScooper", "challengeCherry", "toucan",
// "sandDollarBalloon"); a definition the data lacks is reported once and
// stands in empty (nothing drawn, no collision spheres). The objects ask the
// engine's current challenge level when something happens that the level
// decides; without one they go on by themselves.
//
// Scoop velocities are world units per update (a whole step each frame);
// toucan and balloon velocities are world units per second.

#include <cstdint>

#include "IceCreamParlour/source/Cone.h"
#include "container/Vector.h"
#include "math/Vector3D.h"
#include "minigame/Object.h"
#include "misc/Symbol.h"

namespace iceCreamParlour {

class ChallengeLevel;
class Toucan;

// The engine's definition of the name, or an empty one (reported once a name).
const minigame::ObjectDefinition& challengeObjectDefinition(Symbol name);
// The running parlour engine's challenge level; null without one.
ChallengeLevel* runningChallengeLevel();

class Scoop : public minigame::Object {
public:
    enum State : std::int32_t { FLYING = 0, STACKED = 1, FALLING_OFF = 2 };

    Scoop();
    // Flying: gravity, the level told when the scoop starts to fall, the move
    // and the spin; falling off: the same without the peak test.
    void update(float step) override;

    // Keeps the flavour and shows its behaviour ("vanilla", ...).
    void setFlavor(Flavor flavor);
    Flavor flavor() const { return m_flavor; }
    const math::Vector3D& velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }
    const math::Vector3D& previousPosition() const { return m_previousPosition; }
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float spin() const { return m_spin; }
    // The flavour's "...Stacked" behaviour; stacked.
    void setStacked();
    // A random tumble: falling off.
    void knockOff();

private:
    void setState(std::int32_t state);
    // Gravity, the move and the spin.
    void fly(float step);

    std::int32_t m_state = FLYING;
    float m_stateTime = 0.0f;
    Flavor m_flavor = VANILLA;
    math::Vector3D m_velocity;
    math::Vector3D m_previousPosition;
    float m_spin = 360.0f;
};

// The scoops on Horatio's cone, swaying; it owns them.
class Stack : public minigame::Object {
public:
    enum State : std::int32_t { STANDING = 0, CRASHING = 1, CRASHED = 2 };

    Stack();
    // Deletes the scoops.
    ~Stack() override;
    // The cone, then every scoop it holds.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // Standing: the sway; crashing: the crash step.
    void update(float step) override;

    // Scoops still stacked (a crashing stack's falling scoops not counted).
    unsigned scoopCount() const;
    // Every scoop the stack holds, falling ones included.
    unsigned heldCount() const { return m_scoops.size(); }
    Scoop* scoopAt(unsigned index) const { return m_scoops.get(index); }
    math::Vector3D topPosition() const;
    std::int32_t state() const { return m_state; }
    // Takes the scoop (true: the stack owns it now) when it comes down onto
    // the top from above at a tilt the stack can hold.
    bool tryCatch(Scoop& scoop);
    // From standing only: the level hears of it and the scoops start to fall.
    void crash();
    // Whether the toucan's beak (its second collision sphere) touches a
    // stacked scoop.
    bool hitByToucan(const Toucan& toucan) const;
    float sine() const;
    // The sway 2 radians back: where Horatio steps to.
    float lead() const;
    float phase() const { return m_phase; }
    void setPhase(float phase) { m_phase = phase; }
    float amplitude() const { return m_amplitude; }

private:
    void setState(std::int32_t state);
    void land(Scoop& scoop, const math::Vector3D& position, const math::Vector3D& landingPoint);
    void updateSway(float step);
    void updateCrash(float step);

    std::int32_t m_state = STANDING;
    float m_stateTime = 0.0f;
    container::Vector<Scoop*> m_scoops;
    float m_phase = 0.0f;
    float m_amplitude = 0.0f;
    float m_crashTime = 0.0f;
    float m_previousSine = 0.0f;
};

// The parlour's owner, balancing the stack under it.
class Horatio : public minigame::Object {
public:
    Horatio();
    // Horatio, then his stack.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // His stack's update, then (while it stands) his step under it.
    void update(float step) override;

    // Keeps the point and places him there.
    void setBase(const math::Vector3D& position);
    const math::Vector3D& base() const { return m_base; }
    float offset() const { return m_offset; }
    Stack& stack() { return m_stack; }
    const Stack& stack() const { return m_stack; }

private:
    Stack m_stack;
    math::Vector3D m_base;
    float m_walkPhase = 0.0f;
    float m_offset = 0.0f;
};

// The animal at the top of the view that tosses the scoops.
class Scooper : public minigame::Object {
public:
    Scooper();
    void update(float step) override;
    // The held scoop, growing into the hand, on the skeleton's node "scoop".
    void renderSkeleton(video::Canvas& canvas, animation::Skeleton& skeleton) override;

    bool isLoaded() const { return m_loaded; }
    Flavor flavor() const { return m_flavor; }
    float loadTime() const { return m_loadTime; }
    void load(Flavor flavor);
    void unload() { m_loaded = false; }
    // A scoop caught again: held at full size at once.
    void catchBack(Flavor flavor);

private:
    bool m_loaded = false;
    Flavor m_flavor = VANILLA;
    float m_loadTime = 0.0f;
};

// The scooper's controller: a finished "toss" goes back to "default".
class ObjectControllerChallengeScooper : public minigame::ObjectController {
public:
    using ObjectController::ObjectController;
    void behaviorFinished() override;
};

// The cherry that flies from the goal meter onto the finished stack.
class Cherry : public minigame::Object {
public:
    enum State : std::int32_t { IDLE = 0, FLYING = 1, LANDED = 2 };
    static constexpr float FLIGHT_TIME = 2.0f;

    Cherry();
    void update(float step) override;

    std::int32_t state() const { return m_state; }
    void start(const math::Vector3D& from, const math::Vector3D& to);

private:
    void setState(std::int32_t state);

    std::int32_t m_state = IDLE;
    float m_stateTime = 0.0f;
    math::Vector3D m_from;
    math::Vector3D m_to;
};

class Toucan : public minigame::Object {
public:
    enum State : std::int32_t { INACTIVE = 0, FLYING = 1, HIT = 2 };

    Toucan();
    void update(float step) override;

    std::int32_t state() const { return m_state; }
    void setState(std::int32_t state);
    const math::Vector3D& velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }
    void setFacing(bool right) { setFacingRight(right); }
    // Turned back at double speed.
    void hit();

private:
    std::int32_t m_state = INACTIVE;
    float m_stateTime = 0.0f;
    math::Vector3D m_velocity;
};

class SandDollarBalloon : public minigame::Object {
public:
    SandDollarBalloon();
    void update(float step) override;

    const math::Vector3D& velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }

private:
    math::Vector3D m_velocity;
};

}  // namespace iceCreamParlour
