/*
 * Replaces the global plain operator new and delete with malloc and free wrappers. While an
 * AllocationCounter is alive, each block's usable size is added to or subtracted from a shared
 * running total, and a shared peak is raised as the total grows. The counter's constructor zeroes
 * both totals before switching counting on, its destructor switches counting off, and peak() reads
 * the high mark.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::int64_t> g_held{0};
std::atomic<std::int64_t> g_peak{0};

void* allocate(std::size_t size) noexcept {
    // A request for 0 bytes still gets a distinct non-null block, since malloc(0) may return null
    // and the throwing path would take that for failure.
    void* block = std::malloc(size ? size : 1);
    if (block && g_counting.load(std::memory_order_relaxed)) {
        // Counts the usable size malloc reports, which can exceed the request, so release
        // subtracts the same figure for the same block.
        const auto bytes = static_cast<std::int64_t>(malloc_usable_size(block));
        const std::int64_t held = g_held.fetch_add(bytes) + bytes;
        std::int64_t peak = g_peak.load();
        // compare_exchange_weak reloads peak on failure, so the loop retries only while the stored
        // peak is still below held; for example, held 132 over peak 80 stores 132.
        while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
        }
    }
    return block;
}

void release(void* block) noexcept {
    if (!block) return;
    // A block allocated before counting began is still subtracted when freed, so held can drop
    // below zero; peak starts at zero and only records rises above it.
    if (g_counting.load(std::memory_order_relaxed))
        g_held.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)));
    std::free(block);
}

void* allocateOrThrow(std::size_t size) {
    for (;;) {
        if (void* block = allocate(size)) return block;
        // The standard operator new loop: call the installed new handler and retry, or throw
        // bad_alloc when none is set.
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace testing_support {

AllocationCounter::AllocationCounter() {
    g_held = 0;
    g_peak = 0;
    g_counting = true;
}

AllocationCounter::~AllocationCounter() { g_counting = false; }

std::size_t AllocationCounter::peak() const { return static_cast<std::size_t>(g_peak.load()); }

}  // namespace testing_support

// Every form of the plain operators (the aligned ones are left to the library,
// which pairs them among themselves).
void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
