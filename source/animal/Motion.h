#pragma once
// animal::Motion: one leg of an animal's movement along its route: a straight
// walk over the ground, a straight swim under water, a walk along an item's
// attach line, a ballistic jump, or an instant placement. The route asks the
// animal to make the motion of each leg (Animal::createMotion), begins it
// once, updates it every frame until it is finished, then ends and deletes
// it; `begin` may already finish it.
//
// A motion places and turns the animal itself and chooses its animation by
// the actions it plays ("walk", "swimUnderwater", "jumpWindup", "jump",
// "jumpLand", "jumpFromHang", "dropFromHang"). The terrain and the gravity are
// the current island's, the speeds the animal's definition's ("walkSpeed",
// "swimSpeed", "jumpSpeed", world units per second).

#include <cstdint>

#include "item/LinePosition.h"
#include "math/Vector3D.h"

namespace item {
class AttachLine;
}

namespace animal {

class Animal;

class Motion {
public:
    explicit Motion(Animal& animal) : m_animal(animal) {}
    virtual ~Motion() = default;
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

    virtual void begin() {}
    virtual void update(float dt) { (void)dt; }
    virtual void end() {}
    bool isFinished() const { return m_finished; }
    // A jump while it flies.
    virtual bool isAirborne() const { return false; }
    // Whether the motion walks along that line.
    virtual bool usesAttachLine(const item::AttachLine* line) const {
        (void)line;
        return false;
    }

    Animal& animal() const { return m_animal; }

protected:
    void finish() { m_finished = true; }

private:
    Animal& m_animal;
    bool m_finished = false;
};

// A straight move from one point to another at a constant speed: done when
// the length of the move divided by the speed has passed; a speed of 0 or
// less (or a move of no length) takes no time, and the first update arrives.
class MotionStraight : public Motion {
public:
    MotionStraight(Animal& animal, const math::Vector3D& from, const math::Vector3D& to, float speed);

    float duration() const { return m_duration; }
    float elapsed() const { return m_elapsed; }

protected:
    // Advances the clock: the point reached (the to-point once done, when the
    // motion is finished).
    math::Vector3D advance(float dt);

    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    math::Vector3D m_start;
    math::Vector3D m_delta;
};

// Over the ground, at the terrain's height, facing where it goes.
class MotionWalkOnGround : public MotionStraight {
public:
    MotionWalkOnGround(Animal& animal, const math::Vector3D& from, const math::Vector3D& to);
    // Upright, playing "walk".
    void begin() override;
    void update(float dt) override;
};

// Under water in a straight line, turned along the way it swims.
class MotionSwimUnderwater : public MotionStraight {
public:
    MotionSwimUnderwater(Animal& animal, const math::Vector3D& from, const math::Vector3D& to);
    // Upright, playing "swimUnderwater".
    void begin() override;
    // Tilted along the swim in the screen plane (facing left, 180 more, when
    // it swims to the left); a swim straight along z keeps the turn it had.
    void update(float dt) override;
    // Upright again.
    void end() override;
};

// Along an attach line at the walking speed, in the line's move posture.
// Less than 5.0 to go is no walk: it is finished as it begins.
class MotionWalkOnAttachLine : public Motion {
public:
    // Sets the side of the animal's line seat: left when the line offers its
    // left side, else right.
    MotionWalkOnAttachLine(Animal& animal, item::AttachLine& line, const item::LinePosition& from,
                           const item::LinePosition& to);
    void begin() override;
    void update(float dt) override;
    // Upright again.
    void end() override;
    bool usesAttachLine(const item::AttachLine* line) const override { return line == &m_line; }

    float length() const { return m_length; }

private:
    // The place on the line reached so far, written into the animal's line
    // seat with the direction, then the move posture.
    void placeAnimal();
    item::LinePosition reached() const;

    float m_elapsed = 0.0f;
    item::AttachLine& m_line;
    item::LinePosition m_from;
    item::LinePosition m_to;
    float m_length = 0.0f;
};

// A ballistic jump: the least launch speed (to within 1.0) up to the animal's
// "jumpSpeed" at the flatter of the two launch angles; a target out of reach
// is flown to in a straight line at the full jump speed, and so is every
// target on an island without gravity. It winds up ("jumpWindup"), flies
// ("jump") and lands ("jumpLand"), coming down at its to-point when the
// flight time has passed or it comes within 5.0 of it. A jump off a hanging
// pose at no more than a quarter of the jump speed is a drop without a
// wind-up. A jump onto an attach line is finished as it lands.
class MotionJump : public Motion {
public:
    enum State : std::int32_t { WIND_UP = 0, FLYING = 1, LANDING = 2 };

    MotionJump(Animal& animal, const math::Vector3D& from, const math::Vector3D& to, bool endsOnLine);
    void begin() override;
    void update(float dt) override;
    bool isAirborne() const override { return m_state == FLYING; }

    std::int32_t state() const { return m_state; }
    const math::Vector3D& velocity() const { return m_velocity; }
    float duration() const { return m_duration; }
    bool isStraight() const { return m_straight; }
    float speed() const { return m_speed; }
    float angle() const { return m_angle; }

private:
    void setState(std::int32_t state);
    // The animation of the current action has played to its end.
    bool hasPlayed() const;

    std::int32_t m_state = WIND_UP;
    math::Vector3D m_from;
    math::Vector3D m_to;
    bool m_endsOnLine;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    math::Vector3D m_velocity;
    bool m_straight = false;
    float m_speed = 0.0f;
    float m_angle = 45.0f;
};

// At the to-point at once.
class MotionImmediate : public Motion {
public:
    MotionImmediate(Animal& animal, const math::Vector3D& from, const math::Vector3D& to)
        : Motion(animal), m_from(from), m_to(to) {}
    void begin() override;
    const math::Vector3D& from() const { return m_from; }
    const math::Vector3D& to() const { return m_to; }

private:
    math::Vector3D m_from;
    math::Vector3D m_to;
};

}  // namespace animal
