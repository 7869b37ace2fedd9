#pragma once
// bang::InterpreterMessages: the pending wait or select of one process and the
// queue of messages sent to it.
//
// A plain wait counts its time down and consumes no message. A select holds a
// dictionary of branches (message id to procedure, plus the optional keys
// `otherwise` and `timeout`). While a wait is pending, each time slice of the
// process first calls update:
//   1. the newest queued message whose id the branches bind is delivered to
//      that branch and leaves the queue;
//   2. else, with an `otherwise` branch and any message queued, the newest
//      message goes to `otherwise`;
//   3. else the timer counts down by the slice's seconds; when it runs out the
//      wait ends, and a `timeout` branch runs with the literal symbol `timeout`
//      and the number 0.
// Delivering pushes a frame for the branch (above the frame that selected, so
// the process goes on after its select when the branch ends), then the message
// id as a literal symbol, then the message value. Messages no branch names stay
// queued.

#include "bang/Countdown.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

namespace bang {

class Interpreter;

class InterpreterMessages {
public:
    InterpreterMessages() = default;
    InterpreterMessages(const InterpreterMessages&) = delete;
    InterpreterMessages& operator=(const InterpreterMessages&) = delete;

    void setOwner(Interpreter* owner) { m_owner = owner; }

    // A wait or select is pending.
    bool isWaiting() const { return m_timer.isActive(); }

    // A plain timed wait; queued messages stay queued.
    void wait(float seconds);
    // A select with a timeout; the branches are shared, not copied.
    void select(float timeout, const Dictionary& branches);
    // Ends a pending wait without delivering anything.
    void cancel() { m_timer.clear(); }
    // Queues a message (a copy of the value).
    void post(Symbol id, const Token& value);
    // Advances a pending wait by the elapsed seconds (see above).
    void update(float seconds);
    // Pushes a frame for the procedure on the owner (an empty one is dropped),
    // then the id as a literal symbol, then a copy of the value.
    void deliver(const Array& procedure, Symbol id, const Token& value);

    // ---- inspection --------------------------------------------------------
    unsigned queuedCount() const { return m_messageIds.size(); }
    Symbol queuedId(unsigned index) const { return m_messageIds.get(index); }
    const Token& queuedValue(unsigned index) const { return *m_messageValues.getRef(index); }
    const Countdown& timer() const { return m_timer; }
    const Dictionary& branches() const { return m_branches; }

private:
    // Delivers to a branch; one that is no procedure is reported and runs nothing.
    void deliverBranch(const Token& branch, Symbol id, const Token& value);
    // Takes message `index` out of both queues.
    void removeMessage(unsigned index, Symbol& id, Token& value);

    Interpreter* m_owner = nullptr;
    Countdown m_timer;
    Dictionary m_branches;
    container::Vector<Symbol> m_messageIds;
    container::Vector<Token> m_messageValues;
};

}  // namespace bang
