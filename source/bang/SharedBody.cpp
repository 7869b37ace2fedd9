#include "bang/SharedBody.h"

#include <vector>

namespace bang::shared_body {

namespace {

struct PendingBody {
    void* body;
    void (*free)(void*);
};

// Per thread: whether a body is being freed, and the bodies waiting for it.
thread_local bool t_freeing = false;
thread_local std::vector<PendingBody> t_pending;

}  // namespace

void freeInTurn(void* body, void (*free)(void*)) {
    if (t_freeing) {
        t_pending.push_back(PendingBody{body, free});
        return;
    }
    t_freeing = true;
    free(body);
    while (!t_pending.empty()) {
        const PendingBody next = t_pending.back();
        t_pending.pop_back();
        next.free(next.body);
    }
    t_freeing = false;
}

}  // namespace bang::shared_body
