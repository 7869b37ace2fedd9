#pragma once
// What happens when memory runs out: an allocation that failed is never used.
// Where the operation can fail it fails (with its own report); everywhere else
// the program ends at once with one clear line on standard error.

#include <cstddef>

namespace error {

// Writes "out of memory: <what> needed <bytes> bytes" to standard error and
// ends the process with exit code -1. Allocates nothing.
[[noreturn]] void outOfMemory(const char* what, std::size_t bytes);

// Makes operator new end the program through outOfMemory instead of throwing
// (the programs install it at start-up).
void installOutOfMemoryHandler();

// True when an allocation of that many bytes is to be refused, as if memory
// had run out: the containers ask before they allocate, so that tests can
// reach their out-of-memory paths without gigabytes.
bool allocationRefused(std::size_t bytes);
// Refuses every such allocation of at least `bytes` from now on (0: none).
// Returns the previous setting.
std::size_t refuseAllocationsFrom(std::size_t bytes);

}  // namespace error
