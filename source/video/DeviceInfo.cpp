/*
 * Builds the process-wide table of rendering devices from what the graphics device reports, and
 * picks a default from it. enumerateDevices resets the counters and the confirm hook, then walks
 * each driver record. driverEnumCallback gathers the driver's capabilities and modes into a
 * DriverInfo. deviceEnumCallback fills the next free table slot for each of that driver's devices,
 * but claims the slot only when the device passes every test. The table, both counts and the hook
 * are file-scope state shared by all these functions, so each enumeration overwrites the results
 * of the previous one.
 */
#include "video/DeviceInfo.h"

#include <cstring>
#include <vector>

namespace video {

namespace g = platform::graphics;

namespace {

DeviceInfo s_devices[MAX_DEVICES];
unsigned s_accepted = 0;
unsigned s_seen = 0;
ConfirmDevice s_confirm = nullptr;

// The target is zero-filled first and at most 39 characters are copied, so the text always ends
// with a terminator; longer names are cut short.
void copyDescription(char (&target)[40], const std::string& text) {
    std::memset(target, 0, sizeof target);
    std::strncpy(target, text.c_str(), sizeof target - 1);
}

// The driver itself, as its devices see it.
struct DriverInfo {
    std::string description;
    bool hasGuid = false;
    platform::DeviceGuid guid;
    std::uint32_t caps = 0;
    std::uint32_t caps2 = 0;
    std::uint32_t emulationCaps = 0;
    std::uint32_t emulationCaps2 = 0;
    container::Vector<platform::DisplayMode> modes;
    bool desktopCompatible = false;
};

// Every display mode of the driver is kept.
void modeEnumCallback(const platform::DisplayMode& mode, DriverInfo& driver) { driver.modes.put(mode); }

// Any other depth, such as 8 bits, never matches.
bool rendersDepth(const platform::DeviceDescription& device, std::uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 32: return (device.renderDepths & g::DEPTH_32) != 0;
    case 24: return (device.renderDepths & g::DEPTH_24) != 0;
    case 16: return (device.renderDepths & g::DEPTH_16) != 0;
    default: return false;
    }
}

void deviceEnumCallback(const platform::DeviceRecord& record, const DriverInfo& driver) {
    // Counted before the capacity test, so devices past the twentieth still raise the seen count.
    ++s_seen;
    if (s_accepted >= MAX_DEVICES) return;
    // The slot is written before the acceptance tests; a refused device leaves its data there, and
    // the next device overwrites it because s_accepted has not moved.
    DeviceInfo& info = s_devices[s_accepted];
    info = DeviceInfo();
    info.hardware = (record.description.deviceCaps & g::DEVCAPS_HW_RASTERIZATION) != 0;
    info.device = record.description;
    info.guid = record.description.guid;
    info.driverCaps = driver.caps;
    info.driverCaps2 = driver.caps2;
    info.emulationCaps = driver.emulationCaps;
    info.emulationCaps2 = driver.emulationCaps2;
    info.desktopCompatible = driver.desktopCompatible;
    if (driver.hasGuid) {
        info.hasDriverGuid = true;
        info.driverGuid = driver.guid;
        copyDescription(info.description, driver.description);
    } else {
        copyDescription(info.description, record.name);
    }
    if (driver.hasGuid && !info.hardware) return;   // a software device of a secondary driver
    if (s_confirm && s_confirm(record.description) < 0) return;
    for (const platform::DisplayMode& mode : driver.modes)
        if (rendersDepth(record.description, mode.bitsPerPixel)) info.modes.put(mode);
    // A device left with no mode it can render is refused.
    if (info.modes.isEmpty()) return;
    info.windowed = info.desktopCompatible;
    ++s_accepted;
}

void driverEnumCallback(const platform::DriverRecord& record) {
    DriverInfo driver;
    driver.description = record.description;
    driver.caps = record.caps;
    driver.caps2 = record.caps2;
    driver.emulationCaps = record.emulationCaps;
    driver.emulationCaps2 = record.emulationCaps2;
    driver.hasGuid = record.hasGuid;
    driver.guid = record.guid;
    // Only a driver without an identifier that can render in a window is desktop compatible, and
    // selectDefaultDevice considers no other devices.
    driver.desktopCompatible = (record.caps2 & g::CAPS2_CAN_RENDER_WINDOWED) != 0 && !record.hasGuid;
    for (const platform::DisplayMode& mode : record.modes) modeEnumCallback(mode, driver);
    for (const platform::DeviceRecord& device : record.devices) deviceEnumCallback(device, driver);
}

}  // namespace

DeviceInfo* deviceTable() { return s_devices; }
unsigned deviceCount() { return s_accepted; }
unsigned devicesSeen() { return s_seen; }

platform::GraphicsResult enumerateDevices(platform::GraphicsDevice& system, ConfirmDevice confirm) {
    s_confirm = confirm;
    s_accepted = 0;
    s_seen = 0;
    std::vector<platform::DriverRecord> drivers;
    system.enumerate(drivers);
    for (const platform::DriverRecord& driver : drivers) driverEnumCallback(driver);
    // Seeing no device at all is reported apart from seeing devices that were all refused.
    if (s_seen == 0) return ERROR_NO_DEVICE_SEEN;
    if (s_accepted == 0) return ERROR_NO_DEVICE_ACCEPTED;
    return g::OK;
}

platform::GraphicsResult selectDefaultDevice(DeviceInfo*& chosen, bool softwareOnly) {
    DeviceInfo* transformAndLighting = nullptr;
    DeviceInfo* hardware = nullptr;
    DeviceInfo* reference = nullptr;
    DeviceInfo* software = nullptr;
    // A later record overwrites an earlier one of the same kind, so each pointer ends on the last
    // such device.
    for (unsigned i = 0; i < s_accepted; ++i) {
        DeviceInfo& info = s_devices[i];
        if (!info.desktopCompatible) continue;
        if (guidEquals(info.guid, platform::TNL_HAL_DEVICE))
            transformAndLighting = &info;
        else if (info.hardware)
            hardware = &info;
        else if (guidEquals(info.guid, platform::REF_DEVICE))
            reference = &info;
        else
            software = &info;
    }
    DeviceInfo* pick = nullptr;
    // Hardware devices are never chosen when softwareOnly is set.
    if (softwareOnly) {
        pick = software ? software : reference;
    } else {
        pick = transformAndLighting ? transformAndLighting
               : hardware           ? hardware
               : software           ? software
                                    : reference;
    }
    if (!pick) return ERROR_NO_DEVICE_FITS;
    pick->windowed = true;
    chosen = pick;
    return g::OK;
}

bool guidEquals(const platform::DeviceGuid& a, const platform::DeviceGuid& b) {
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

}  // namespace video
