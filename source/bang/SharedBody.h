#pragma once
// The reference counting of the script values whose copies share one body
// (bang::Array, bang::Dictionary). A body is any struct with an integer
// m_refCount; it starts at 1 for its first holder.

namespace bang::shared_body {

// Another holder of `body`.
template <class Body>
Body* share(Body* body) {
    ++body->m_refCount;
    return body;
}

// Drops the holder's reference; the last one frees the body with `free`. The
// holder's pointer is left null.
template <class Body, class Free>
void release(Body*& body, Free free) {
    if (--body->m_refCount == 0) free(body);
    body = nullptr;
}

// Makes `mine` hold `theirs` instead (nothing happens when they are the same
// body). `theirs` is taken before `mine` is released, so a body reachable only
// through the one being released stays alive.
template <class Body, class Free>
void assign(Body*& mine, Body* theirs, Free free) {
    if (mine == theirs) return;
    share(theirs);
    release(mine, free);
    mine = theirs;
}

}  // namespace bang::shared_body
