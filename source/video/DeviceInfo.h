#pragma once
// The table of rendering devices the device context chooses from.
//
// enumerateDevices fills one process-wide table of at most 20 records from the
// drivers and 3D devices the graphics device reports; selectDefaultDevice picks
// one of them. A device is accepted unless it is a software device of a
// secondary driver, the confirmation refuses it, or it can render none of the
// driver's display modes (32-, 24- and 16-bit modes, each only with the
// matching render depth). Devices beyond the 20th are counted as seen and left out.

#include <cstdint>

#include "container/Vector.h"
#include "platform/GraphicsDevice.h"

namespace video {

struct DeviceInfo {
    // The secondary driver's description, else the device's name: at most 39
    // characters and the terminator.
    char description[40] = {};
    platform::DeviceGuid guid;
    platform::DeviceDescription device;
    bool hardware = false;
    bool hasDriverGuid = false;   // false for the primary display driver
    platform::DeviceGuid driverGuid;
    std::uint32_t driverCaps = 0;
    std::uint32_t driverCaps2 = 0;
    std::uint32_t emulationCaps = 0;
    std::uint32_t emulationCaps2 = 0;
    bool windowed = false;   // to be used in a window
    container::Vector<platform::DisplayMode> modes;
    // The driver renders into a window and is the primary display driver.
    bool desktopCompatible = false;

    // The driver's identifier; null for the primary display driver.
    const platform::DeviceGuid* driverGuidPointer() const { return hasDriverGuid ? &driverGuid : nullptr; }
};

constexpr unsigned MAX_DEVICES = 20;

// The accepted devices, in acceptance order.
DeviceInfo* deviceTable();
unsigned deviceCount();
// Every device the last enumeration saw, accepted or not.
unsigned devicesSeen();

// Answers a negative result to refuse a device.
using ConfirmDevice = platform::GraphicsResult (*)(const platform::DeviceDescription& device);

// The enumeration's own failures.
constexpr platform::GraphicsResult ERROR_NO_DEVICE_SEEN = static_cast<platform::GraphicsResult>(0x81000002u);
constexpr platform::GraphicsResult ERROR_NO_DEVICE_ACCEPTED = static_cast<platform::GraphicsResult>(0x81000003u);
constexpr platform::GraphicsResult ERROR_NO_DEVICE_FITS = static_cast<platform::GraphicsResult>(0x81000004u);

// Rebuilds the table; confirm may be null.
platform::GraphicsResult enumerateDevices(platform::GraphicsDevice& system, ConfirmDevice confirm);

// Among the accepted desktop-compatible devices: the last transform-and-lighting
// device, else the last other hardware device, else the last software device,
// else the last reference device; with softwareOnly the software device, else
// the reference device. The chosen record is marked windowed.
platform::GraphicsResult selectDefaultDevice(DeviceInfo*& chosen, bool softwareOnly);

// Two identifiers equal byte for byte.
bool guidEquals(const platform::DeviceGuid& a, const platform::DeviceGuid& b);

}  // namespace video
