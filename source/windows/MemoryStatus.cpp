#include "windows/MemoryStatus.h"

#include "platform/System.h"

namespace windows {

namespace {

// Larger figures are reported as the largest 32-bit count, as the 32-bit memory
// record of Windows does.
std::uint32_t clamped(std::uint64_t bytes) { return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes); }

}  // namespace

MemoryStatus memoryStatus() {
    MemoryStatus status;
    platform::MemoryStatus system;
    if (!platform::memoryStatus(system)) return status;
    status.memoryLoad = static_cast<float>(system.memoryLoadPercent);
    status.totalPhysical = clamped(system.totalPhysical);
    status.availablePhysical = clamped(system.availablePhysical);
    return status;
}

}  // namespace windows
