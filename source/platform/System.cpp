/*
 * Thin wrappers over POSIX and Linux calls for the kernel's name, memory figures, errno text,
 * random bytes and environment variables. The functions that fill a struct leave it untouched and
 * return false when the underlying call fails.
 */
#include "platform/System.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sys/random.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {

bool systemName(SystemName& name) {
    utsname info{};
    if (uname(&info) != 0) return false;
    name.sysname = info.sysname;
    name.release = info.release;
    name.version = info.version;
    name.machine = info.machine;
    return true;
}

bool systemRandomBytes(void* bytes, std::size_t count) {
    auto* out = static_cast<unsigned char*>(bytes);
    std::size_t filled = 0;
    while (filled < count) {
        // getrandom may return fewer bytes than asked, so the loop advances by what it got. EINTR
        // retries; any other error or a zero result leaves filled short of count.
        const ssize_t got = getrandom(out + filled, count - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (filled == count) return true;

    // Only the bytes getrandom did not supply are read from the device, so a partial first pass is
    // completed rather than redone.
    std::FILE* device = std::fopen("/dev/urandom", "rb");
    if (!device) return false;
    const bool read = std::fread(out + filled, 1, count - filled, device) == count - filled;
    std::fclose(device);
    return read;
}

bool memoryStatus(MemoryStatus& status) {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return false;
    // mem_unit is the byte size of each sysinfo count, and 0 is taken as 1: mem_unit 4096 with
    // totalram 1000 gives 4096000 bytes.
    const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    status.totalPhysical = static_cast<std::uint64_t>(info.totalram) * unit;
    status.availablePhysical = static_cast<std::uint64_t>(info.freeram + info.bufferram) * unit;
    status.totalSwap = static_cast<std::uint64_t>(info.totalswap) * unit;
    status.availableSwap = static_cast<std::uint64_t>(info.freeswap) * unit;
    // Multiplying by 100 before dividing keeps integer precision: 8000 total and 2000 available
    // give 100 - 25 = 75 percent.
    status.memoryLoadPercent =
        status.totalPhysical == 0
            ? 0u
            : static_cast<unsigned>(100 - (status.availablePhysical * 100) / status.totalPhysical);
    return true;
}

int lastErrorCode() { return errno; }

std::string errorText(int code) { return std::strerror(code); }

std::string environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

void setEnvironmentVariable(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

}  // namespace platform
