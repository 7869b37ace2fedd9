#pragma once
// What a ship does, as data: actions (a script and a built-in action) and
// behaviours (steps that each show a skeleton for a time and run an action
// when they begin and when they end). Read from the "defineShips" data; the
// ship definitions own them.

#include <cstdint>
#include <memory>
#include <vector>

#include "bang/Array.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace pirates {

// The built-in action of a ShipAction, from the symbol "action".
enum ShipActionKind : std::int32_t {
    SHIP_ACTION_NONE = 0,
    SHIP_ACTION_SINK = 1,
    SHIP_ACTION_DROP = 2,
    SHIP_ACTION_DIVE = 3,
    SHIP_ACTION_SURFACE = 4,
    SHIP_ACTION_FIRE_BURST = 5,
    SHIP_ACTION_DIE = 6,
    SHIP_ACTION_SPAWN = 7,
    SHIP_ACTION_COLLIDE = 8,
};

// What touching the raft does to it, from the symbol "effectOnContact".
enum ContactEffect : std::int32_t {
    CONTACT_NONE = 0,
    CONTACT_BREAK = 1,
    CONTACT_BURN = 2,
    CONTACT_FREEZE = 3,
};

// The kind of a name ("none", "sink", ...); any other name gives none.
ShipActionKind shipActionKind(Symbol name);
// The effect of a name ("none", "break", "burn", "freeze"); any other gives none.
ContactEffect contactEffect(Symbol name);

class ShipAction {
public:
    // "script" (an array, shared), then "action" (a symbol); each when present.
    void read(const bang::Dictionary& dictionary);

    // Run as a script when not empty.
    const bang::Array& script() const { return m_script; }
    // Performed after the script.
    ShipActionKind action() const { return m_action; }

private:
    bang::Array m_script;
    ShipActionKind m_action = SHIP_ACTION_NONE;
};

class ShipBehaviorStep {
public:
    // "skeleton" (which also sets the duration to that skeleton's duration),
    // "onEnter", "onExit", then "duration", which overrides the skeleton's.
    void read(const bang::Dictionary& dictionary);

    // The step has a duration (not negative) and `time` has passed it.
    bool isFinished(float time) const { return m_duration >= 0.0f && m_duration < time; }

    Symbol skeleton() const { return m_skeleton; }
    const ShipAction& onEnter() const { return m_onEnter; }
    const ShipAction& onExit() const { return m_onExit; }
    // Seconds; negative: the step never ends by time.
    float duration() const { return m_duration; }

private:
    Symbol m_skeleton = Symbol::empty();
    ShipAction m_onEnter;
    ShipAction m_onExit;
    float m_duration = -1.0f;
};

class ShipBehavior {
public:
    // "steps": when present the old steps go and each dictionary of the array
    // becomes a step, in order (anything else is left out with one log line).
    void read(const bang::Dictionary& dictionary);

    unsigned stepCount() const { return static_cast<unsigned>(m_steps.size()); }
    // Null past the last step.
    const ShipBehaviorStep* step(unsigned index) const {
        return index < m_steps.size() ? m_steps[index].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<ShipBehaviorStep>> m_steps;
};

}  // namespace pirates
