/*
 * Empties each thread's small-block free lists when the thread ends: a thread-local owner, made on
 * the first call to keepUntilThreadEnds, frees every waiting block from its destructor.
 */
#include "bang/SmallBlocks.h"

namespace bang::small_blocks {

namespace {

class ThreadListsOwner {
public:
    ThreadListsOwner() = default;
    ThreadListsOwner(const ThreadListsOwner&) = delete;
    ThreadListsOwner& operator=(const ThreadListsOwner&) = delete;
    ~ThreadListsOwner() {
        ThreadLists& lists = t_threadLists;
        // Set before freeing, so any block released during or after this teardown goes straight
        // back to the heap.
        lists.m_closed = true;
        for (std::size_t i = 0; i < MAX_SIZE / GRAIN; ++i) {
            FreeList& list = lists.m_lists[i];
            while (FreeBlock* block = list.m_head) {
                // Waiting blocks are poisoned, so unpoison before reading m_next; list i holds
                // blocks of (i + 1) * GRAIN bytes, e.g. list 2 holds 24-byte blocks.
                MAROVA2_SMALL_BLOCK_UNPOISON(block, (i + 1) * GRAIN);
                list.m_head = block->m_next;
                ::operator delete(block);
            }
            list.m_count = 0;
        }
    }
};

}  // namespace

void keepUntilThreadEnds() {
    thread_local ThreadListsOwner owner;
    (void)owner;
}

}  // namespace bang::small_blocks
