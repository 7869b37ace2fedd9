#pragma once
// fishSwap::Fish: a fish of the swap level. It swims to its home point,
// wanders about it, turns to face where it looks, fades when a special dims
// the board and runs one of eleven states. Species fish are GenericFish,
// special fish SpecialFish; both are made and owned by the level's fish set
// (or by the school that takes them away).
//
// Time: every update receives the frame's step; a few movements are given
// per update (moving into a slot, following the hand) and rely on one update
// per frame.

#include "math/Spatial3D.h"
#include "math/Vector3D.h"

class ParticleSystem;

namespace video {
class Canvas;
}

namespace fishSwap {

class LevelServices;
class School;
class Slot;

class Fish : public math::Spatial3D {
public:
    enum State : int {
        IDLE = 0,
        MOVING_IN = 1,
        MATCHED = 2,
        POPPED = 3,
        TO_GEM = 4,
        NIBBLING = 5,
        SWIMMING_AWAY = 6,
        SWAPPING = 7,
        HELD = 8,
        PUSHED = 9,
        DISCARDED = 10,
    };

    // A fish of the type for the level, in state 1 (moving into its slot).
    Fish(LevelServices& level, int type);
    // Clears its slot's link to it and deletes its bubble trail.
    ~Fish() override;
    Fish(const Fish&) = delete;
    Fish& operator=(const Fish&) = delete;

    virtual void update(float step);
    virtual void render(video::Canvas& canvas) = 0;
    // Nothing when the state is the current one; otherwise a new state from
    // time 0: a matched fish brightens again, and the bubble trail stops.
    virtual void setState(int state);

    int type() const { return m_type; }
    int state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float age() const { return m_age; }

    void setHome(const math::Vector3D& home) { m_home = home; }
    const math::Vector3D& home() const { return m_home; }
    void setPullPoint(const math::Vector3D& point) { m_pullPoint = point; }
    // The home point, moved about it by the wander of the state.
    math::Vector3D swimPoint() const;
    // Swims toward the point at the fish's speed for the step; true once there.
    bool moveToward(const math::Vector3D& point, float step);

    bool hasSlot() const { return m_slot != nullptr; }
    Slot* slot() const { return m_slot; }
    // Links the fish with the slot (and the slot with the fish).
    void setSlot(Slot* slot);
    // Unlinks the fish and its slot.
    void clearSlot();
    School* school() const { return m_school; }
    void setSchool(School* school) { m_school = school; }

    bool isAttracted() const { return m_attracted; }
    // A new value restarts the time the fish has been attracted.
    void setAttracted(bool on);
    float attractedTime() const { return m_attractedTime; }
    float brightness() const { return m_brightness; }
    void setBrightness(float brightness) { m_brightness = brightness; }
    void setTargetBrightness(float brightness) { m_targetBrightness = brightness; }
    bool isCrowned() const { return m_crowned; }
    void setCrowned(bool crowned) { m_crowned = crowned; }
    float heading() const { return m_heading; }
    void setHeading(float degrees) { m_heading = degrees; }
    bool isFacingLeft() const { return m_facingLeft; }
    float animationPhase() const { return m_animPhase; }

    // Grows from 0 to 1 over the fish's first 0.1 s.
    float popInScale() const;
    // The point lies within 18.4 units (0.4 cell heights) of the fish.
    bool inPickupCircle(const math::Vector3D& point) const;
    // The species fish's swimming wobble, applied to the canvas's matrix.
    void wiggle(video::Canvas& canvas) const;
    void renderBubbleTrail(video::Canvas& canvas);
    ParticleSystem* bubbleTrail() const { return m_bubbleTrail; }

protected:
    // The handlers of states 0 to 10.
    virtual void updateIdle(float step);
    virtual void updateMovingIn(float step);
    virtual void updateMatched(float step);
    virtual void updatePopped(float step);
    virtual void updateToGem(float step);
    virtual void updateNibbling(float step);
    virtual void updateSwimmingAway(float step);
    virtual void updateSwapping(float step);
    virtual void updateHeld(float step);
    virtual void updatePushed(float step);
    virtual void updateDiscarded(float step);

    // The slot's marked and glow-target flags (false without a slot).
    bool slotMarked() const;
    bool slotGlowing() const;
    LevelServices& level() const { return m_level; }

private:
    void turn();
    void brighten(float step);
    void runStateHandler(float step);
    void advanceAnimation(float step, float rate) { m_animPhase += step * rate; }
    void setTrailEmitting(bool on);

    friend class Slot;   // the slot keeps the link both ways

    LevelServices& m_level;
    int m_type;
    float m_age = 0.0f;
    int m_state = MOVING_IN;
    float m_stateTime = 0.0f;
    math::Vector3D m_home;
    math::Vector3D m_pullPoint;
    float m_wander = 0.0f;
    math::Vector3D m_wanderAxisX;
    math::Vector3D m_wanderAxisY;
    float m_wanderTime = 0.0f;
    Slot* m_slot = nullptr;
    School* m_school = nullptr;
    float m_swimPhase = 0.0f;
    float m_animPhase = 0.0f;
    ParticleSystem* m_bubbleTrail = nullptr;
    bool m_crowned = false;
    float m_speed = 0.0f;
    float m_heading = 0.0f;
    bool m_facingLeft = false;
    float m_brightness = 1.0f;
    float m_targetBrightness = 1.0f;
    bool m_popIn = true;
    bool m_attracted = false;
    float m_attractedTime = 0.0f;
};

}  // namespace fishSwap
