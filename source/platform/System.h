#pragma once
// What the operating system says of itself.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct SystemName {
    std::string sysname;   // "Linux"
    std::string release;   // kernel release
    std::string version;
    std::string machine;   // "x86_64"
};
bool systemName(SystemName& name);

struct MemoryStatus {
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalSwap = 0;
    std::uint64_t availableSwap = 0;
    unsigned memoryLoadPercent = 0;   // used physical memory in percent
};
bool memoryStatus(MemoryStatus& status);

// The last error of a system call (errno) and its text.
int lastErrorCode();
std::string errorText(int code);

// Fills `count` bytes from the operating system's random source (getrandom, or
// /dev/urandom where that call is missing): values no other process can
// foresee, unlike the seeded run-time generator. False when no source answers.
bool systemRandomBytes(void* bytes, std::size_t count);

// Environment access (setenv/getenv); "" when unset.
std::string environmentVariable(const char* name);
void setEnvironmentVariable(const char* name, const std::string& value);

}  // namespace platform
