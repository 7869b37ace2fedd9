#pragma once
// interaction::Interaction: one running activity of one or more animals of an
// island (eating, sleeping, climbing ...), which queues behaviours on them and
// watches them finish. So far the base holds what the animals ask of the
// interaction that owns them: its name, whether it has finished and whether a
// request of a level may interrupt it.

#include <cstdint>

#include "misc/Symbol.h"

namespace interaction {

// The levels of a request for an interaction: who asks, and so which running
// interactions it may take an animal from.
enum RequestLevel : std::int32_t {
    INTERRUPT_NONE = 0,      // the director's own choice: only idle animals
    INTERRUPT_REACTION = 1,  // reactions to events
    INTERRUPT_USER = 2,      // the player's commands
    INTERRUPT_DIRECTOR = 3,  // quest directors: always
};

class Interaction {
public:
    Interaction() = default;
    virtual ~Interaction() = default;
    Interaction(const Interaction&) = delete;
    Interaction& operator=(const Interaction&) = delete;

    // The registered name of the interaction's kind.
    virtual Symbol name() const = 0;
    // Marks it finished, for good.
    virtual void finish() { m_finished = true; }
    // Whether a request at the player's level (2), or at the reaction level
    // (1), may take its animals; true in the base.
    virtual bool interruptibleAtLevel2() { return true; }
    virtual bool interruptibleAtLevel1() { return true; }

    bool isFinished() const { return m_finished; }

private:
    bool m_finished = false;
};

}  // namespace interaction
