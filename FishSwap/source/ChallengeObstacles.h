#pragma once
// The challenge level's obstacles: controllers of minigame objects, made by
// the fish swap's engine for the definitions' controller names "boulder",
// "puffer" and "shark". A boulder sinks to the sea floor ("hitFloor" there);
// a puffer inflates ("inflate") when fish touch it; a shark swims across the
// screen and back, waiting 3 to 6 s off screen, and bites ("bite") fish it
// touches. Puffer and shark scare fish: every touched fish flees, and half of
// the untouched fish flee with them. The object definitions give the
// behaviours "default", "hitFloor", "inflate" and "bite".

#include "math/Vector3D.h"
#include "minigame/Object.h"

namespace fishSwap {

class ChallengeLevel;

// The speed fleeing fish dart away at.
constexpr float FLEE_SPEED = 1000.0f;

// Makes the touched fish of the challenge level's school flee, then half as
// many of the untouched as there were untouched; the number of fish it made
// flee. Fish fleeing already are neither counted nor scared again.
int scareFish(minigame::ObjectController& controller);

// What the three controllers share: setting a behaviour the object's
// definition lacks is reported by the object once, then left alone (the
// controllers ask every frame).
class ObstacleController : public minigame::ObjectController {
public:
    explicit ObstacleController(minigame::Object& object) : ObjectController(object) {}

protected:
    void behave(Symbol name);

private:
    bool m_missingReported = false;
};

class ObjectControllerBoulder : public ObstacleController {
public:
    explicit ObjectControllerBoulder(minigame::Object& object) : ObstacleController(object) {}
    // Falls, up to 400 units a second, until it rests on the floor height.
    void update(float step) override;
    const math::Vector3D& velocity() const { return m_velocity; }

private:
    math::Vector3D m_velocity;
};

class ObjectControllerPuffer : public ObstacleController {
public:
    explicit ObjectControllerPuffer(minigame::Object& object) : ObstacleController(object) {}
    // While "default": inflates once it scares a fish.
    void update(float step) override;
};

class ObjectControllerShark : public ObstacleController {
public:
    explicit ObjectControllerShark(minigame::Object& object) : ObstacleController(object) {}
    // Swims, then bites.
    void update(float step) override;
    // A bite ends: swimming goes on.
    void behaviorFinished() override;
    float waitTimer() const { return m_waitTimer; }

private:
    void swim(float step);

    float m_waitTimer = 0.0f;
};

// The controller of the name for the object; null for any other name.
minigame::ObjectController* createObstacleController(minigame::Object& object, Symbol controllerName);

}  // namespace fishSwap
