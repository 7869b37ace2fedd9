#pragma once
// The memory figures of the machine (the crash report shows them).

#include <cstdint>

namespace windows {

struct MemoryStatus {
    float memoryLoad = 0.0f;                 // percentage of physical memory in use, 0 to 100
    std::uint32_t totalPhysical = 0;         // bytes, at most 4 GiB - 1
    std::uint32_t availablePhysical = 0;     // bytes, at most 4 GiB - 1
};

// All zero when the system does not say.
MemoryStatus memoryStatus();

}  // namespace windows
