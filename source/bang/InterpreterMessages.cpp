/*
 * Runs one process's pending wait or select against its message queue. wait and select start the
 * timer and set the branches, and post appends to two parallel vectors of ids and values. update,
 * called while the timer is active, takes at most one message per call. removeMessage keeps the
 * two vectors in step by removing the same index from each, and the timer is cleared before
 * delivery. deliverBranch turns a branch token into a procedure frame plus two pushed tokens on
 * the owner. With no owner a matched message is still removed, but nothing is pushed.
 */
#include "bang/InterpreterMessages.h"

#include "bang/Interpreter.h"
#include "bang/ProcedureFrame.h"

namespace bang {

namespace {

Symbol otherwiseSymbol() {
    static const Symbol symbol(u"otherwise");
    return symbol;
}

Symbol timeoutSymbol() {
    static const Symbol symbol(u"timeout");
    return symbol;
}

}  // namespace

void InterpreterMessages::wait(float seconds) {
    m_timer.start(seconds);
    // With an empty branch dictionary every lookup in update misses, so messages stay queued, only
    // the countdown runs, and no timeout branch fires.
    m_branches = Dictionary();
}

void InterpreterMessages::select(float timeout, const Dictionary& branches) {
    m_timer.start(timeout);
    m_branches = branches;
}

void InterpreterMessages::post(Symbol id, const Token& value) {
    m_messageIds.put(id);
    m_messageValues.put(value);
}

void InterpreterMessages::removeMessage(unsigned index, Symbol& id, Token& value) {
    id = m_messageIds.removeAt(index);
    // The value is swapped out of the stored token before removal; the id came back from removeAt
    // above. Both vectors must lose the same index or later ids and values would pair wrongly.
    value.swap(*m_messageValues.getRef(index));
    m_messageValues.removeAt(index);
}

void InterpreterMessages::update(float seconds) {
    if (!m_timer.isActive()) return;

    // The newest message that a branch names.
    for (unsigned k = m_messageIds.size(); k-- > 0;) {
        const Token* branch = m_branches.lookup(m_messageIds.get(k));
        if (!branch) continue;
        const Token procedure(*branch);
        Symbol id;
        Token value;
        removeMessage(k, id, value);
        // Cleared before delivery, so isWaiting is already false when the branch frame runs.
        m_timer.clear();
        deliverBranch(procedure, id, value);
        return;
    }

    // Any message, to the catch-all branch.
    if (!m_messageIds.isEmpty()) {
        if (const Token* branch = m_branches.lookup(otherwiseSymbol())) {
            const Token procedure(*branch);
            Symbol id;
            Token value;
            // The last index is the newest message, the same preference as the pass above.
            removeMessage(m_messageIds.size() - 1, id, value);
            m_timer.clear();
            deliverBranch(procedure, id, value);
            return;
        }
    }

    // Reached only when no message was taken, so a slice that delivers does not count down.
    m_timer.advance(seconds);
    // A remaining time of exactly 0 also ends the wait.
    if (m_timer.remaining() > 0.0f) return;
    m_timer.clear();
    if (const Token* branch = m_branches.lookup(timeoutSymbol())) {
        const Token procedure(*branch);
        // No queued message is consumed here; the pushed id is the timeout symbol itself.
        deliverBranch(procedure, timeoutSymbol(), Token(0.0f));
    }
}

void InterpreterMessages::deliverBranch(const Token& branch, Symbol id, const Token& value) {
    // Only an array token is run as a procedure. Anything else is reported when there is an owner,
    // then delivered with an empty procedure, so the id and value are still pushed.
    if (branch.type() == TYPE_ARRAY) {
        deliver(branch.array(), id, value);
        return;
    }
    // A branch that is no procedure runs nothing; the message is still handed over.
    if (m_owner) {
        String message(u"select branch is not a procedure: ");
        message.concat(id.toString());
        m_owner->reportError(message);
    }
    deliver(Array(), id, value);
}

void InterpreterMessages::deliver(const Array& procedure, Symbol id, const Token& value) {
    if (!m_owner) return;
    // Frame, then id, then value, so the value is on top with the id beneath it.
    m_owner->pushProcedure(new ProcedureFrame(procedure));
    m_owner->push(Token(id, false));
    m_owner->push(value);
}

}  // namespace bang
