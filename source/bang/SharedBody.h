#pragma once
// The reference counting of the script values whose copies share one body
// (bang::Array, bang::Dictionary). A body is any struct with an integer
// m_refCount; it starts at 1 for its first holder.
//
// Freeing a body drops the tokens it holds, which may be the last holders of
// further bodies. Those are not freed inside the first: they wait in a list
// until it is done and are freed one after another, so that freeing a value
// nested a million levels deep takes no more stack than freeing a flat one.

namespace bang::shared_body {

// Frees the body with `free` now, or, while another body is being freed on this
// thread, right after that one.
void freeInTurn(void* body, void (*free)(void*));

template <class Body, void (*Free)(Body*)>
void freeThunk(void* body) {
    Free(static_cast<Body*>(body));
}

// Another holder of `body`.
template <class Body>
Body* share(Body* body) {
    ++body->m_refCount;
    return body;
}

// Drops the holder's reference; the last one frees the body with `Free`. The
// holder's pointer is left null.
template <class Body, void (*Free)(Body*)>
void release(Body*& body) {
    if (--body->m_refCount == 0) freeInTurn(body, &freeThunk<Body, Free>);
    body = nullptr;
}

// Makes `mine` hold `theirs` instead (nothing happens when they are the same
// body). `theirs` is taken before `mine` is released, so a body reachable only
// through the one being released stays alive.
template <class Body, void (*Free)(Body*)>
void assign(Body*& mine, Body* theirs) {
    if (mine == theirs) return;
    share(theirs);
    release<Body, Free>(mine);
    mine = theirs;
}

}  // namespace bang::shared_body
