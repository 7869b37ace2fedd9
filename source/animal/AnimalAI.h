#pragma once
// animal::AnimalAI: the needs record of a named animal (the monkey, the crab,
// Hannah, Horatio), kept by the animal database under the animal's name and
// saved in the player's profile. It counts, per goal, how often the animal's
// needs were served against a capacity that grows with the animal's level,
// and holds the item of the shop that the animal wishes for (its desire) with
// the timers that decide when a new desire is chosen and when the director may
// show it.
//
// Saved form (one record of the profile's "animalAI"): "level" (a number,
// read as an integer) and "points" (the four goal points in goal order). The
// desire, the timers and the shown flag are not saved.

#include <cstdint>

#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace animal {

class Animal;

// The goals, in the order of the saved points and of the interaction choices.
enum Goal : std::int32_t { GOAL_EAT = 0, GOAL_SLEEP = 1, GOAL_PLAY = 2, GOAL_OTHER = 3, GOAL_NONE = 4 };
constexpr std::int32_t GOAL_COUNT = 4;

// "eat", "sleep", "play", "other"; the empty symbol for any other number.
Symbol goalName(std::int32_t goal);
// The goal of that name; GOAL_NONE for any other name.
std::int32_t goalIndex(Symbol name);

class AnimalAI {
public:
    // Level 0, no points, no desire; a new desire may be chosen after 60
    // seconds, and shown after 180 to 300.
    AnimalAI();

    std::int32_t level() const { return m_level; }
    // 0 for a number that is no goal.
    float points(std::int32_t goal) const;
    // One more point for the goal (nothing for a number that is no goal).
    void addPoint(std::int32_t goal);
    // min(level + 1, 10): the same for every goal.
    float capacity(std::int32_t goal) const;
    // The goal whose points fill the smallest share of the capacity (the
    // lower goal of equal shares), full goals left out; GOAL_NONE when every
    // goal is full.
    std::int32_t neediestGoal() const;
    // Eat, sleep and play each reach the capacity ("other" does not count).
    bool isLevelComplete() const;
    // One level up, every goal back to 0 points.
    void levelUp();

    Symbol desire() const { return m_desire; }
    // A new name clears the shown flag.
    void setDesire(Symbol name);
    float desireTimer() const { return m_desireTimer; }
    float showTimer() const { return m_showTimer; }
    void setShowTimer(float seconds) { m_showTimer = seconds; }
    bool desireShown() const { return m_shown; }
    // The desire has been shown: the next showing after 180 to 600 seconds.
    void restartShowTimer();

    // Once per frame on the "home" screen. The timers stand still while the
    // animal is in an interaction named "desire"; otherwise they count down,
    // and without a desire, or when the desire timer has run out, the animal
    // chooses one (a found one lasts 120 to 300 seconds; none is tried again
    // at the next update).
    void update(Animal& animal, float dt);

    // "level" and "points" when present; a "points" entry that is no number
    // leaves that goal's points as they are.
    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

private:
    std::int32_t m_level = 0;
    float m_points[GOAL_COUNT] = {};
    Symbol m_desire;
    float m_desireTimer = 60.0f;
    float m_showTimer;
    bool m_shown = false;
};

}  // namespace animal
