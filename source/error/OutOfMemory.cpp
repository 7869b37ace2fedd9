/*
 * Ends the process on memory failure, either through the new handler or by a direct call. It also
 * keeps a process-wide threshold that the containers consult to refuse allocations.
 */
#include "error/OutOfMemory.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace error {

namespace {

std::atomic<std::size_t> g_refusedFrom{0};

void newHandler() { outOfMemory("operator new", 0); }

}  // namespace

void outOfMemory(const char* what, std::size_t bytes) {
    if (bytes)
        std::fprintf(stderr, "out of memory: %s needed %" PRIu64 " bytes\n", what, static_cast<std::uint64_t>(bytes));
    else
        std::fprintf(stderr, "out of memory: %s\n", what);
    std::fflush(stderr);
    std::_Exit(-1);
}

void installOutOfMemoryHandler() { std::set_new_handler(newHandler); }

bool allocationRefused(std::size_t bytes) {
    const std::size_t from = g_refusedFrom.load(std::memory_order_relaxed);
    // A threshold of 0 refuses nothing; with 1000 set, a 999-byte request passes and a 1000-byte
    // one is refused.
    return from != 0 && bytes >= from;
}

std::size_t refuseAllocationsFrom(std::size_t bytes) { return g_refusedFrom.exchange(bytes); }

}  // namespace error
