/*
 * Builds the well-known device identifiers from their written form, compares identifiers and
 * pixel-format records field by field, and computes a vertex's byte size from its
 * flexible-vertex-format bits.
 */
#include "platform/GraphicsDevice.h"

#include <cstring>

namespace platform {

namespace {

// The identifier in its usual written form {d1-d2-d3-d4d4-d4d4d4d4d4d4}, laid
// out in memory as it is stored (the first three fields low byte first).
constexpr DeviceGuid makeGuid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, std::uint64_t d4) {
    // Example: a d1 of 0x11223344 is stored as the bytes 44, 33, 22, 11. d4 is stored high byte
    // first, so its top byte lands in bytes[8].
    DeviceGuid guid;
    for (int i = 0; i < 4; ++i) guid.bytes[i] = static_cast<std::uint8_t>(d1 >> (8 * i));
    for (int i = 0; i < 2; ++i) guid.bytes[4 + i] = static_cast<std::uint8_t>(d2 >> (8 * i));
    for (int i = 0; i < 2; ++i) guid.bytes[6 + i] = static_cast<std::uint8_t>(d3 >> (8 * i));
    for (int i = 0; i < 8; ++i) guid.bytes[8 + i] = static_cast<std::uint8_t>(d4 >> (8 * (7 - i)));
    return guid;
}

}  // namespace

const DeviceGuid HAL_DEVICE = makeGuid(0x84E63DE0, 0x46AA, 0x11CF, 0x816F0000C020156Eull);
const DeviceGuid TNL_HAL_DEVICE = makeGuid(0xF5049E78, 0x4861, 0x11D2, 0xA40700A0C90629A8ull);
const DeviceGuid REF_DEVICE = makeGuid(0x50936643, 0x13E9, 0x11D1, 0x89AA00A0C9054129ull);
const DeviceGuid RGB_DEVICE = makeGuid(0xA4665C60, 0x2673, 0x11CF, 0xA31A00AA00B93356ull);

// Compares all 16 bytes.
bool DeviceGuid::operator==(const DeviceGuid& other) const { return std::memcmp(bytes, other.bytes, 16) == 0; }

bool PixelFormat::operator==(const PixelFormat& other) const {
    return flags == other.flags && fourCC == other.fourCC && bitCount == other.bitCount &&
           redMask == other.redMask && greenMask == other.greenMask && blueMask == other.blueMask &&
           alphaMask == other.alphaMask && zBitMask == other.zBitMask && stencilBitDepth == other.stencilBitDepth;
}

// Example: FVF_XYZ | FVF_NORMAL | FVF_TEX1 is 0x112, which gives 12 + 12 + 1 * 8 = 32 bytes.
std::uint32_t vertexSize(std::uint32_t format) {
    std::uint32_t size = 0;
    if (format & graphics::FVF_XYZ) size += 12;
    if (format & graphics::FVF_NORMAL) size += 12;
    if (format & graphics::FVF_DIFFUSE) size += 4;
    // Bits 8 to 11 hold the count of texture coordinate sets, from 0 to 15.
    size += ((format >> 8) & 0xF) * 8;   // two floats per texture coordinate set
    return size;
}

}  // namespace platform
