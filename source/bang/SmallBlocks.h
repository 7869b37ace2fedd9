#pragma once
// bang::small_blocks: memory for the small objects a running script makes and
// drops by the million (procedure frames, the handles that array and
// dictionary tokens hold). A freed block waits in a list of its thread for the
// next object of its size instead of going back to the heap; each list keeps
// at most KEPT blocks, and a thread's lists are emptied when it ends.
//
// Sizes are rounded up to a multiple of 8 and go up to MAX_SIZE bytes; a block
// in use counts toward the thread's memory count (error/MemoryCount.h). Under
// AddressSanitizer a waiting block is poisoned, so a use after free is still
// reported.

#include <cstddef>
#include <new>

#include "error/MemoryCount.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MAROVA2_SMALL_BLOCK_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define MAROVA2_SMALL_BLOCK_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define MAROVA2_SMALL_BLOCK_POISON(block, size) ((void)(block), (void)(size))
#define MAROVA2_SMALL_BLOCK_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace bang::small_blocks {

constexpr std::size_t GRAIN = 8;
constexpr std::size_t MAX_SIZE = 48;
constexpr unsigned KEPT = 4096;

struct FreeBlock {
    FreeBlock* m_next;
};

struct FreeList {
    FreeBlock* m_head = nullptr;
    unsigned m_count = 0;
};

struct ThreadLists {
    FreeList m_lists[MAX_SIZE / GRAIN];
    // Set once the thread's lists have been emptied at its end: blocks freed
    // after that go straight back to the heap.
    bool m_closed = false;
};

inline thread_local ThreadLists t_threadLists;

// Registers the emptying of this thread's lists at its end (first call only).
void keepUntilThreadEnds();

inline std::size_t roundedSize(std::size_t size) { return (size + GRAIN - 1) / GRAIN * GRAIN; }

inline void* allocate(std::size_t size) {
    static_assert(MAX_SIZE % GRAIN == 0);
    const std::size_t rounded = roundedSize(size);
    error::countBlockMade(rounded);
    FreeList& list = t_threadLists.m_lists[rounded / GRAIN - 1];
    if (FreeBlock* block = list.m_head) {
        MAROVA2_SMALL_BLOCK_UNPOISON(block, rounded);
        list.m_head = block->m_next;
        --list.m_count;
        return block;
    }
    return ::operator new(rounded);
}

inline void release(void* memory, std::size_t size) {
    if (!memory) return;
    const std::size_t rounded = roundedSize(size);
    error::countBlockFreed(rounded);
    ThreadLists& lists = t_threadLists;
    FreeList& list = lists.m_lists[rounded / GRAIN - 1];
    if (list.m_count >= KEPT || lists.m_closed) {
        ::operator delete(memory);
        return;
    }
    if (list.m_count == 0) keepUntilThreadEnds();
    auto* block = static_cast<FreeBlock*>(memory);
    block->m_next = list.m_head;
    list.m_head = block;
    ++list.m_count;
    MAROVA2_SMALL_BLOCK_POISON(block, rounded);
}

// An object of type T made in a block, and its end.
template <class T, class... Arguments>
T* make(Arguments&&... arguments) {
    static_assert(sizeof(T) <= MAX_SIZE);
    return new (allocate(sizeof(T))) T(static_cast<Arguments&&>(arguments)...);
}

template <class T>
void destroy(T* object) {
    if (!object) return;
    object->~T();
    release(object, sizeof(T));
}

}  // namespace bang::small_blocks
