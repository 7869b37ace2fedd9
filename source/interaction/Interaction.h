#pragma once
// interaction::Interaction: one running activity of one or more animals of an
// island (eating, sleeping, climbing ...), its participants. It queues
// behaviours on them and watches them finish; it ends when a participant's
// queue runs empty or its front behaviour fails. Every kind comes as three
// classes: a stateless query registered under the kind's name, which checks a
// request and makes the interaction; an argument record saying which animals
// and objects the request is about; and the running interaction, which owns
// its record.

#include <cstdint>
#include <vector>

#include "container/Hash.h"
#include "container/HashTable.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"

namespace animal {
class Animal;
}
namespace framework {
class Event;
}
namespace island {
class Object;
}
namespace item {
class AttachLine;
}
namespace screen {
class Screen;
}

namespace interaction {

class Director;
class Interaction;

// The 200 by 200 screen box centred on where the current island's camera
// shows the object (empty without a current island).
math::Rectangle objectScreenBox(island::Object& object);
// Grows the rectangle to hold the object's screen box as well.
void includeObjectScreenBox(math::Rectangle& rectangle, island::Object& object);

// The levels of a request for an interaction: who asks, and so which running
// interactions it may take an animal from.
enum RequestLevel : std::int32_t {
    INTERRUPT_NONE = 0,      // the director's own choice: only idle animals
    INTERRUPT_REACTION = 1,  // reactions to events
    INTERRUPT_USER = 2,      // the player's commands
    INTERRUPT_DIRECTOR = 3,  // quest directors: always
};

// The needs an interaction may serve, as the director's choice asks them.
enum InteractionGoal : std::int32_t {
    GOAL_EAT = 0,
    GOAL_SLEEP = 1,
    GOAL_PLAY = 2,
    GOAL_OTHER = 3,
    GOAL_NONE = 4,  // the animal needs nothing
};

// The animals and objects a request is about: a plain holder that owns
// nothing. Callers build one on their stack; a query that accepts it returns a
// copy on the heap, which the interaction it makes then owns.
class InteractionArgs {
public:
    InteractionArgs() = default;
    virtual ~InteractionArgs() = default;
    InteractionArgs(const InteractionArgs&) = delete;
    InteractionArgs& operator=(const InteractionArgs&) = delete;

    // Assigns each animal of the record that takes part, in field order.
    virtual void assignParticipants(Interaction& interaction) = 0;
};

// One kind of interaction: stateless, one instance registered for the whole
// run (callers may also make short-lived ones to call directly).
class InteractionQuery {
public:
    InteractionQuery() = default;
    virtual ~InteractionQuery() = default;
    InteractionQuery(const InteractionQuery&) = delete;
    InteractionQuery& operator=(const InteractionQuery&) = delete;

    // The symbol the query is registered under.
    virtual Symbol name() const = 0;
    // A new record (a copy of the arguments, perhaps completed) when the
    // request may go ahead at the level; null when it is refused, also for a
    // record of another kind.
    virtual InteractionArgs* validate(InteractionArgs& args, std::int32_t level) = 0;
    // Arguments of its own choosing for the animal; null when it has none.
    virtual InteractionArgs* propose(animal::Animal& animal, std::int32_t level) {
        (void)animal;
        (void)level;
        return nullptr;
    }
    // The running interaction, owning the record validate or propose returned.
    virtual Interaction* create(InteractionArgs* args, bool userInitiated) = 0;
    // Whether it serves the need (an InteractionGoal).
    virtual bool servesGoal(std::int32_t goal) const {
        (void)goal;
        return false;
    }
};

// Every query by its registered name. Created empty on first use and never
// destroyed; the queries it holds live as long.
class InteractionQueryRegistry {
public:
    static InteractionQueryRegistry& instance();
    // Stores the query (now owned) under its name; an earlier query of that
    // name is replaced.
    void add(InteractionQuery* query);
    // Null when no query has the name.
    InteractionQuery* find(Symbol name) const;
    // Takes the name out and deletes its query (for tests that register their
    // own).
    void remove(Symbol name);
    // Deletes every query (for tests that register the game's).
    void clear();

private:
    InteractionQueryRegistry() = default;
    container::HashTable<Symbol, InteractionQuery*, container::Hash<Symbol>> m_queries;
};

class Interaction {
public:
    // Owns the record and assigns its participants, which leave whatever
    // interaction they were in. A kind's constructor then queues its first
    // behaviours.
    Interaction(InteractionArgs* args, bool userInitiated);
    // Releases the participants it still holds, then deletes the record.
    virtual ~Interaction();
    Interaction(const Interaction&) = delete;
    Interaction& operator=(const Interaction&) = delete;

    // The registered name of the interaction's kind.
    virtual Symbol name() const = 0;
    // Marks it finished, for good (it may be called more than once).
    virtual void finish() { m_finished = true; }
    // Whether a request at the player's level (2), or at the reaction level
    // (1), may take its animals; true in the base.
    virtual bool interruptibleAtLevel2() { return true; }
    virtual bool interruptibleAtLevel1() { return true; }
    // Releases the participants, then finishes.
    virtual void abort();
    // A pointer event offered while it is the monkey's interaction; true when
    // consumed.
    virtual bool handleInput(const framework::Event& event) {
        (void)event;
        return false;
    }
    // Whether a task it completes may show its completion now.
    virtual bool readyForTaskComplete() { return true; }
    virtual void taskCompleteShown() {}
    // The screen is about to change to the named one.
    virtual void screenNotification(screen::Screen* current, Symbol next) {
        (void)current;
        (void)next;
    }
    // What frames the interaction for the task-complete photo: the screen
    // boxes of its participants; empty without participants.
    virtual math::Rectangle boundingRectangle();
    // An animal took the object off the island: the attach lines of an item
    // go; the behaviours it makes impossible go unless the taker is one of the
    // participants.
    virtual void objectTaken(island::Object* object, island::Object* taker);
    // The object left the island: as objectTaken by someone else.
    virtual void objectRemoved(island::Object* object);
    // Each participant is told.
    virtual void attachLineRemoved(item::AttachLine* line);
    virtual void attachLineOccupied(item::AttachLine* line);
    // Pops each participant's finished front behaviour (telling
    // onBehaviorFinished) and finishes when a queue runs empty or a front
    // behaviour fails.
    virtual void update(float dt);
    // After a participant's front behaviour of the kind finished and went.
    virtual void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
        (void)animal;
        (void)kind;
    }
    // Drops, from each participant's queue, the first behaviour the object
    // makes impossible and everything behind it; a queue left empty finishes
    // the interaction; a route over the object's attach lines goes.
    virtual void purgeInvalidated(island::Object* object);

    // Called by the record during construction: the animal leaves its old
    // interaction (which is aborted) and joins this one.
    void assignParticipant(animal::Animal* animal);
    // Each participant stops moving, loses its queue and its interaction.
    void releaseParticipants();
    // The manager's step: update unless finished.
    void updateIfRunning(float dt) {
        if (!m_finished) update(dt);
    }
    bool hasParticipant(const animal::Animal* animal) const;
    // The director of the current island; null without one.
    static Director* director();
    const std::vector<animal::Animal*>& participants() const { return m_participants; }
    InteractionArgs* args() const { return m_args; }
    bool isUserInitiated() const { return m_userInitiated; }
    bool isFinished() const { return m_finished; }

protected:
    // An interaction of no record and no participants (tests' stand-ins).
    Interaction() = default;

private:
    // Whether the object invalidates any behaviour queued on a participant.
    bool invalidatesQueuedBehavior(const island::Object* object) const;
    void removeAttachLinesOf(island::Object* object);

    InteractionArgs* m_args = nullptr;
    bool m_userInitiated = false;
    bool m_finished = false;
    std::vector<animal::Animal*> m_participants;
};

}  // namespace interaction
