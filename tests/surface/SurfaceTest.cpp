/*
 * Checks the surface library's per-format channel tables and pixel packing, and format conversion
 * between surfaces. It also covers fills, plain and scaled copies, blends, alpha queries and 2×2
 * downsampling. It ends with loading and saving by file suffix. Pixels are written through
 * setPixel, via put, and read back through pixelAt, so each expected value shows what a format
 * keeps of an 8-bit channel. Smaller channels keep only their top bits and read back with the low
 * bits zero: 255 becomes 248 in 5 bits, 252 in 6 bits, 240 in 4 bits and 128 in 1 bit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "math/Point.h"
#include "math/Rectangle.h"
#include "math/Size.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "SurfaceTesting.h"

namespace {

using surface::Surface;
using surface_testing::pixelAt;
using surface_testing::RGBA;
using surface_testing::text;

// Narrows an RGBA of ints to the four bytes setPixel takes.
void put(Surface& s, std::uint32_t x, std::uint32_t y, const RGBA& c) {
    s.setPixel(x, y, std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2]), std::uint8_t(c[3]));
}

// ---- formats --------------------------------------------------------------------------

TEST(PixelFormatTest, ChannelTablesOfEveryFormat) {
    struct Case {
        std::uint32_t format;
        std::uint32_t bytes;
        bool alpha;
        std::array<std::uint32_t, 4> masks, shifts, bits, full;
    };
    // Formats are given by number here. Their masks are those of 5-5-5, 5-6-5, 5-5-5-1, 4-4-4-4,
    // 8-8-8 and 8-8-8-8 layouts. A channel's full value is its mask width moved to the top of a
    // byte: 5 bits give 31 << 3 = 248 and 1 bit gives 1 << 7 = 128. Format 6 and the unknown 99
    // report zero bytes and all-zero tables, yet hasAlpha is true for both.
    const Case cases[] = {
        {0, 2, false, {0x7C00, 0x03E0, 0x001F, 0}, {10, 5, 0, 0}, {5, 5, 5, 0}, {248, 248, 248, 0}},
        {1, 2, false, {0xF800, 0x07E0, 0x001F, 0}, {11, 5, 0, 0}, {5, 6, 5, 0}, {248, 252, 248, 0}},
        {2, 2, true, {0xF800, 0x07C0, 0x003E, 0x0001}, {11, 6, 1, 0}, {5, 5, 5, 1}, {248, 248, 248, 128}},
        {3, 2, true, {0xF000, 0x0F00, 0x00F0, 0x000F}, {12, 8, 4, 0}, {4, 4, 4, 4}, {240, 240, 240, 240}},
        {4, 3, false, {0xFF0000, 0xFF00, 0xFF, 0}, {16, 8, 0, 0}, {8, 8, 8, 0}, {255, 255, 255, 0}},
        {5, 4, true, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, {24, 16, 8, 0}, {8, 8, 8, 8}, {255, 255, 255, 255}},
        {6, 0, true, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {99, 0, true, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(surface::bytesPerPixel(c.format), c.bytes);
        EXPECT_EQ(surface::hasAlpha(c.format), c.alpha);
        // Zero-initialised, so a channel the function does not write still compares as 0.
        std::array<std::uint32_t, 4> masks{}, shifts{}, bits{}, full{};
        surface::channelMasks(c.format, masks.data());
        surface::channelShifts(c.format, shifts.data());
        surface::channelBits(c.format, bits.data());
        surface::channelFullValues(c.format, full.data());
        EXPECT_EQ(masks, c.masks);
        EXPECT_EQ(shifts, c.shifts);
        EXPECT_EQ(bits, c.bits);
        EXPECT_EQ(full, c.full);
    }
}

TEST(PixelFormatTest, FormatForDecodedChannels) {
    // When alpha is present the channel count is ignored and the result is always RGBA8888.
    // Without alpha, only 2 and 3 channels have a format.
    EXPECT_EQ(surface::formatFor(true, 1), surface::RGBA8888);
    EXPECT_EQ(surface::formatFor(true, 4), surface::RGBA8888);
    EXPECT_EQ(surface::formatFor(false, 2), surface::RGB565);
    EXPECT_EQ(surface::formatFor(false, 3), surface::RGB888);
    EXPECT_EQ(surface::formatFor(false, 1), surface::FORMAT_NONE);
    EXPECT_EQ(surface::formatFor(false, 4), surface::FORMAT_NONE);
}

TEST(PixelFormatTest, PixelsRoundTripThroughEveryFormat) {
    struct Case {
        std::uint32_t format;
        RGBA white, colour;   // what (255, 255, 255, 255) and (0x12, 0x34, 0x56, 0xF8) read back as
    };
    // 0x12 (00010010) keeps its top five bits 00010 and reads back as 0x10. 0x34 fits exactly in
    // six bits but becomes 0x30 in five. An alpha of 0xF8 is 1 in one bit and reads back as 128.
    const Case cases[] = {
        {surface::RGB555, {248, 248, 248, 255}, {0x10, 0x30, 0x50, 255}},
        {surface::RGB565, {248, 252, 248, 255}, {0x10, 0x34, 0x50, 255}},
        {surface::RGBA5551, {248, 248, 248, 128}, {0x10, 0x30, 0x50, 128}},
        {surface::RGBA4444, {240, 240, 240, 240}, {0x10, 0x30, 0x50, 0xF0}},
        {surface::RGB888, {255, 255, 255, 255}, {0x12, 0x34, 0x56, 255}},
        {surface::RGBA8888, {255, 255, 255, 255}, {0x12, 0x34, 0x56, 0xF8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Surface s;
        s.allocate(3, 2, c.format);
        put(s, 0, 1, {255, 255, 255, 255});
        put(s, 2, 1, {0x12, 0x34, 0x56, 0xF8});
        EXPECT_EQ(pixelAt(s, 0, 1), c.white);
        EXPECT_EQ(pixelAt(s, 2, 1), c.colour);
        // Pixel (1, 1) is never written. Allocation leaves it zero, so it reads as transparent
        // black in alpha formats and as opaque black otherwise.
        EXPECT_EQ(pixelAt(s, 1, 1), (RGBA{0, 0, 0, surface::hasAlpha(c.format) ? 0 : 255}));
    }
}

TEST(PixelFormatTest, SixteenBitPixelsAreStoredLowByteFirst) {
    struct Case {
        std::uint32_t format;
        RGBA colour;
        std::uint8_t low, high;
    };
    const Case cases[] = {
        {surface::RGB565, {255, 0, 0, 255}, 0x00, 0xF8},
        {surface::RGB565, {0, 0, 255, 0}, 0x1F, 0x00},
        {surface::RGB555, {0, 255, 0, 255}, 0xE0, 0x03},
        {surface::RGBA5551, {255, 0, 0, 255}, 0x01, 0xF8},
        {surface::RGBA4444, {0, 0, 0, 255}, 0x0F, 0x00},
    };
    for (const Case& c : cases) {
        Surface s;
        s.allocate(2, 1, c.format);
        put(s, 1, 0, c.colour);
        EXPECT_EQ(s.pixels()[2], c.low) << c.format;
        EXPECT_EQ(s.pixels()[3], c.high) << c.format;
        EXPECT_EQ(s.pixelAddress(1, 0), s.pixels() + 2);
    }
}

TEST(SurfaceTest, EmptyAndFormatlessSurfaces) {
    Surface s;
    EXPECT_FALSE(s.isValid());
    EXPECT_EQ(s.format(), surface::FORMAT_NONE);
    EXPECT_EQ(s.width(), 0u);
    // FORMAT_NONE has zero bytes per pixel, so the surface gets no storage and stays invalid
    // despite its 4×4 size.
    s.allocate(4, 4, surface::FORMAT_NONE);   // no bytes for a format without pixels
    EXPECT_FALSE(s.isValid());
    s.setPixel(0, 0, 1, 2, 3, 4);
    EXPECT_EQ(pixelAt(s, 0, 0), (RGBA{1, 2, 3, 4}));   // outputs untouched
    s.fill(9, 9, 9, 9);
    math::Rectangle bounds(7, 7, 7, 7);
    // With no pixels to examine, opaqueBounds returns false and leaves the rectangle as it was.
    EXPECT_FALSE(s.opaqueBounds(bounds));
    EXPECT_EQ(bounds, math::Rectangle(7, 7, 7, 7));

    auto* bytes = new std::uint8_t[2 * 2 * 3]();
    // set takes an existing buffer instead of allocating one. row(1) is then 2 pixels × 3 bytes
    // past the start.
    s.set(2, 2, surface::RGB888, bytes);
    EXPECT_TRUE(s.isValid());
    EXPECT_EQ(s.pixels(), bytes);
    EXPECT_EQ(s.row(1), bytes + 6);
}

// ---- conversion -------------------------------------------------------------------------

TEST(SurfaceConvertTest, BetweenTwentyFourAndThirtyTwoBits) {
    Surface rgb;
    rgb.allocate(2, 1, surface::RGB888);
    put(rgb, 0, 0, {10, 20, 30, 0});
    put(rgb, 1, 0, {40, 50, 60, 0});

    Surface rgba;
    // Converting from RGB888 adds alpha at its full value of 255. The false argument keeps channel
    // order.
    rgba.convertFrom(rgb, surface::RGBA8888, false);
    ASSERT_EQ(rgba.format(), surface::RGBA8888);
    EXPECT_EQ(rgba.width(), 2u);
    EXPECT_EQ(pixelAt(rgba, 0, 0), (RGBA{10, 20, 30, 255}));
    EXPECT_EQ(pixelAt(rgba, 1, 0), (RGBA{40, 50, 60, 255}));

    // Passing true swaps red and blue during the conversion.
    rgba.convertFrom(rgb, surface::RGBA8888, true);
    EXPECT_EQ(pixelAt(rgba, 0, 0), (RGBA{30, 20, 10, 255}));
    EXPECT_EQ(pixelAt(rgba, 1, 0), (RGBA{60, 50, 40, 255}));

    put(rgba, 0, 0, {1, 2, 3, 77});
    Surface back;
    back.convertFrom(rgba, surface::RGB888, false);
    ASSERT_EQ(back.format(), surface::RGB888);
    // rgba was last converted with the swap, so its pixel 1 holds (60, 50, 40). Dropping alpha
    // leaves the bytes 1, 2, 3 and then 60, 50, 40.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.pixels()), 6), std::string("\x01\x02\x03\x3C\x32\x28", 6));
}

TEST(SurfaceConvertTest, SameFormatCopiesAndSwaps) {
    Surface source;
    source.allocate(2, 2, surface::RGB565);
    put(source, 0, 0, {248, 0, 0, 255});
    put(source, 1, 1, {0, 252, 80, 255});

    Surface copy;
    copy.convertFrom(source, surface::RGB565, false);
    // With matching formats and no swap, the 2×2×2 bytes are copied unchanged.
    EXPECT_EQ(std::memcmp(copy.pixels(), source.pixels(), 8), 0);

    // Even within one format, a swap exchanges red and blue. This is exact here because both are
    // 5-bit channels.
    copy.convertFrom(source, surface::RGB565, true);
    EXPECT_EQ(pixelAt(copy, 0, 0), (RGBA{0, 0, 248, 255}));
    EXPECT_EQ(pixelAt(copy, 1, 1), (RGBA{80, 252, 0, 255}));
}

TEST(SurfaceConvertTest, OtherPairsDecodeAndEncodeEachPixel) {
    struct Case {
        std::uint32_t from, to;
        RGBA written, read;
        bool swap;
    };
    // Example: in the RGB888 to RGBA5551 case, 100 (01100100) keeps 01100 and reads 96. The
    // missing source alpha becomes full, which reads as 128 in one bit. Alpha written to formats
    // without alpha is lost and reads back as 255.
    const Case cases[] = {
        {surface::RGBA8888, surface::RGB565, {255, 255, 255, 10}, {248, 252, 248, 255}, false},
        {surface::RGBA8888, surface::RGBA4444, {0x12, 0x34, 0x56, 0x78}, {0x10, 0x30, 0x50, 0x70}, false},
        {surface::RGBA4444, surface::RGBA8888, {0xF0, 0x30, 0x50, 0x70}, {0xF0, 0x30, 0x50, 0x70}, false},
        {surface::RGB565, surface::RGBA8888, {255, 255, 255, 0}, {248, 252, 248, 255}, false},
        {surface::RGB888, surface::RGBA5551, {200, 100, 8, 0}, {200, 96, 8, 128}, false},
        {surface::RGB555, surface::RGB888, {248, 0, 16, 0}, {16, 0, 248, 255}, true},
        {surface::RGBA5551, surface::RGB565, {8, 16, 248, 0}, {248, 16, 8, 255}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Surface source;
        source.allocate(3, 2, c.from);
        put(source, 2, 1, c.written);
        Surface converted;
        converted.convertFrom(source, c.to, c.swap);
        ASSERT_EQ(converted.format(), c.to);
        ASSERT_EQ(converted.width(), 3u);
        ASSERT_EQ(converted.height(), 2u);
        EXPECT_EQ(pixelAt(converted, 2, 1), c.read);
    }
}

TEST(SurfaceConvertTest, IntoItselfAndFromAnEmptySurface) {
    Surface s;
    s.allocate(2, 1, surface::RGBA8888);
    put(s, 1, 0, {1, 2, 3, 4});
    // Source and destination are the same surface. The conversion must read the old RGBA8888
    // pixels while it produces RGB888 pixels.
    s.convertFrom(s, surface::RGB888, true);
    ASSERT_EQ(s.format(), surface::RGB888);
    EXPECT_EQ(pixelAt(s, 1, 0), (RGBA{3, 2, 1, 255}));

    Surface empty, target;
    // An empty source still sets the target's format, but leaves it without pixels.
    target.convertFrom(empty, surface::RGBA8888, false);
    EXPECT_FALSE(target.isValid());
    EXPECT_EQ(target.format(), surface::RGBA8888);
}

// ---- fill, copies and blends ----------------------------------------------------------

TEST(SurfaceFillTest, ZerosClearTheBytesAndColoursAreEncoded) {
    Surface s;
    s.allocate(2, 2, surface::RGB888);
    s.fill(255, 0, 255, 255);
    std::string magenta;
    for (int i = 0; i < 4; ++i) magenta += std::string("\xFF\x00\xFF", 3);
    // A fill encodes the colour into every pixel, so the bytes repeat FF 00 FF four times.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.pixels()), 12), magenta);
    s.fill(0, 0, 0, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.pixels()), 12), std::string(12, '\0'));

    Surface small;
    small.allocate(1, 1, surface::RGBA5551);
    small.fill(255, 255, 255, 255);
    // White in RGBA5551 keeps the top five bits per colour and the single alpha bit.
    EXPECT_EQ(pixelAt(small, 0, 0), (RGBA{248, 248, 248, 128}));
}

TEST(SurfaceCopyTest, RectanglesConvertBetweenFormats) {
    Surface source;
    source.allocate(4, 4, surface::RGBA8888);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) put(source, x, y, {int(x * 64), int(y * 64), 255, 255});

    Surface destination;
    destination.allocate(5, 5, surface::RGB565);
    // Arguments are the source corner (1, 2), the destination corner (3, 0), the size and the
    // target. Destination (3, 0) gets source (1, 2) = (64, 128, 255). In 5-6-5, 255 becomes 248
    // while 64 and 128 fit exactly.
    source.copyRectangle(math::Point(1, 2), math::Point(3, 0), Size2D(2, 2), destination);
    EXPECT_EQ(pixelAt(destination, 3, 0), (RGBA{64, 128, 248, 255}));
    EXPECT_EQ(pixelAt(destination, 4, 1), (RGBA{128, 192, 248, 255}));
    // Pixels outside the copied 2×2 area stay as allocated: black, and opaque because RGB565 has
    // no alpha.
    EXPECT_EQ(pixelAt(destination, 2, 0), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(destination, 3, 2), (RGBA{0, 0, 0, 255}));
}

TEST(SurfaceCopyTest, PixelsOutsideEitherSurfaceAreSkipped) {
    Surface source;
    source.allocate(2, 2, surface::RGB888);
    source.fill(9, 9, 9, 255);
    Surface destination;
    destination.allocate(3, 3, surface::RGB888);
    // Only destination (2, 2) lies inside the 3×3 target. The other three pixels fall off its edge
    // and are skipped.
    source.copyRectangle(math::Point(0, 0), math::Point(2, 2), Size2D(2, 2), destination);
    // Source corner (-1, 1) pairs destination (1, 0) with source (0, 1), which is copied. Every
    // other destination pixel maps to source column -1 or row 2, and is skipped.
    source.copyRectangle(math::Point(-1, 1), math::Point(0, 0), Size2D(2, 2), destination);
    EXPECT_EQ(pixelAt(destination, 2, 2), (RGBA{9, 9, 9, 255}));
    EXPECT_EQ(pixelAt(destination, 1, 0), (RGBA{9, 9, 9, 255}));
    EXPECT_EQ(pixelAt(destination, 0, 0), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(destination, 1, 1), (RGBA{0, 0, 0, 255}));   // source row 2 does not exist
}

TEST(SurfaceCopyTest, ScaledDownSamplesCellCentresExactly) {
    Surface source;
    source.allocate(4, 4, surface::RGBA8888);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) put(source, x, y, {int(x * 10), int(y * 10), int(x * 10 + y), 200});
    Surface destination;
    destination.allocate(2, 2, surface::RGBA8888);
    // Destination pixel x samples source coordinate (x + 0.5) × 4 / 2, which is 1 or 3. Both are
    // whole numbers, so each result is source pixel (2x + 1, 2y + 1) with no mixing. For example,
    // destination (0, 0) is source (1, 1) = (10, 10, 11).
    source.copyRectangleScaled(math::Point(0, 0), math::Point(0, 0), Size2D(4, 4), Size2D(2, 2), destination);
    EXPECT_EQ(pixelAt(destination, 0, 0), (RGBA{10, 10, 11, 200}));
    EXPECT_EQ(pixelAt(destination, 1, 0), (RGBA{30, 10, 31, 200}));
    EXPECT_EQ(pixelAt(destination, 0, 1), (RGBA{10, 30, 13, 200}));
    EXPECT_EQ(pixelAt(destination, 1, 1), (RGBA{30, 30, 33, 200}));
}

TEST(SurfaceCopyTest, ScaledUpInterpolatesAndClampsAtTheLastRowAndColumn) {
    Surface source;
    source.allocate(2, 2, surface::RGBA8888);
    put(source, 0, 0, {0, 0, 0, 255});
    put(source, 1, 0, {128, 0, 0, 255});
    put(source, 0, 1, {64, 0, 0, 255});
    put(source, 1, 1, {192, 0, 0, 255});
    Surface destination;
    destination.allocate(4, 4, surface::RGBA8888);
    source.copyRectangleScaled(math::Point(0, 0), math::Point(0, 0), Size2D(2, 2), Size2D(4, 4), destination);
    // Red at (x, y) is the bilinear mix of the four around (u, v) = ((x + 0.5) / 2, (y + 0.5) / 2),
    // the last row and column repeated past the edge.
    const auto mix = [](double u, double v) {
        // Red values of the 2×2 source, indexed row first.
        const double c[2][2] = {{0, 128}, {64, 192}};   // [row][column]
        const int x0 = std::min(int(u), 1), y0 = std::min(int(v), 1);
        // Past the last row and column, the neighbour index stays at 1, so the edge pixel is mixed
        // with itself.
        const int x1 = std::min(x0 + 1, 1), y1 = std::min(y0 + 1, 1);
        const double fx = u - x0, fy = v - y0;
        return int(c[y0][x0] * (1 - fx) * (1 - fy) + c[y1][x0] * (1 - fx) * fy + c[y0][x1] * fx * (1 - fy) +
                   c[y1][x1] * fx * fy);
    };
    // Worked at u = v = 0.25: 64 × 0.75 × 0.25 + 128 × 0.25 × 0.75 + 192 × 0.0625 = 12 + 24 + 12 =
    // 48.
    EXPECT_EQ(pixelAt(destination, 0, 0)[0], 48);
    EXPECT_EQ(pixelAt(destination, 1, 0)[0], 112);
    // At u = 1.75 both columns clamp to 1, so only the rows mix: 128 × 0.75 + 192 × 0.25 = 144.
    EXPECT_EQ(pixelAt(destination, 3, 0)[0], 144);
    EXPECT_EQ(pixelAt(destination, 0, 3)[0], 96);
    EXPECT_EQ(pixelAt(destination, 3, 3)[0], 192);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(pixelAt(destination, x, y)[0], mix((x + 0.5) / 2, (y + 0.5) / 2)) << x << "," << y;
    EXPECT_EQ(pixelAt(destination, 2, 2)[3], 255);
}

TEST(SurfaceCopyTest, ScaledWithEqualSizesIsAPlainCopy) {
    Surface source;
    source.allocate(2, 1, surface::RGB888);
    put(source, 1, 0, {1, 2, 3, 255});
    Surface destination;
    destination.allocate(2, 1, surface::RGBA4444);
    // Equal source and destination sizes copy without interpolation. (1, 2, 3) truncates to zero
    // in four bits, and the alpha missing from RGB888 becomes full, which is 240 in RGBA4444.
    source.copyRectangleScaled(math::Point(1, 0), math::Point(0, 0), Size2D(1, 1), Size2D(1, 1), destination);
    EXPECT_EQ(pixelAt(destination, 0, 0), (RGBA{0, 0, 0, 240}));
}

TEST(SurfaceBlendTest, NormalAndAdditiveBlends) {
    struct Case {
        RGBA source, destination, result;
        bool additive;
    };
    const Case cases[] = {
        {{200, 100, 50, 255}, {10, 20, 30, 40}, {200, 100, 50, 255}, false},    // opaque source replaces
        {{200, 100, 50, 0}, {10, 20, 30, 40}, {10, 20, 30, 40}, false},         // transparent source keeps
        {{200, 100, 50, 255}, {100, 200, 30, 40}, {255, 255, 80, 255}, true},   // additive saturates
        {{200, 100, 50, 0}, {100, 200, 30, 40}, {100, 200, 30, 40}, true},
    };
    for (const Case& c : cases) {
        Surface source, destination;
        source.allocate(1, 1, surface::RGBA8888);
        destination.allocate(1, 1, surface::RGBA8888);
        put(source, 0, 0, c.source);
        put(destination, 0, 0, c.destination);
        source.blendRectangle(math::Point(0, 0), math::Point(0, 0), Size2D(1, 1), destination, c.additive, false);
        EXPECT_EQ(pixelAt(destination, 0, 0), c.result);
    }

    // Half alpha: c x m + c' x (1 - m), truncated.
    Surface source, destination;
    source.allocate(1, 1, surface::RGBA8888);
    destination.allocate(1, 1, surface::RGBA8888);
    put(source, 0, 0, {255, 0, 100, 102});
    put(destination, 0, 0, {0, 255, 100, 255});
    // m = 102 / 255 = 0.4, so red is 255 × 0.4 = 102 and green is 255 × 0.6 = 153. Blue is
    // unchanged because both pixels hold 100. A tolerance of 1 allows for rounding.
    source.blendRectangle(math::Point(0, 0), math::Point(0, 0), Size2D(1, 1), destination, false, false);
    const RGBA blended = pixelAt(destination, 0, 0);
    EXPECT_NEAR(blended[0], 102, 1);
    EXPECT_NEAR(blended[1], 153, 1);
    EXPECT_NEAR(blended[2], 100, 1);
    EXPECT_NEAR(blended[3], 193, 1);   // 102 x 0.4 + 255 x 0.6
}

TEST(SurfaceBlendTest, OutsidePixelsAreSkippedOrWrapped) {
    Surface source;
    source.allocate(2, 2, surface::RGBA8888);
    source.fill(255, 255, 255, 255);
    for (const bool wrap : {false, true}) {
        Surface destination;
        destination.allocate(4, 3, surface::RGBA8888);
        // The destination corner (-1, -1) leaves only source (1, 1) inside the 4×3 target, at (0,
        // 0). With wrap, the off-edge pixels land on the opposite edges instead: (-1, -1) at (3,
        // 2), (0, -1) at (0, 2) and (-1, 0) at (3, 0).
        source.blendRectangle(math::Point(0, 0), math::Point(-1, -1), Size2D(2, 2), destination, false, wrap);
        int written = 0;
        for (std::uint32_t y = 0; y < 3; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) written += pixelAt(destination, x, y)[3] == 255;
        EXPECT_EQ(pixelAt(destination, 0, 0)[3], 255);
        EXPECT_EQ(written, wrap ? 4 : 1);
        if (wrap) {
            EXPECT_EQ(pixelAt(destination, 3, 2)[3], 255);
            EXPECT_EQ(pixelAt(destination, 0, 2)[3], 255);
            EXPECT_EQ(pixelAt(destination, 3, 0)[3], 255);
        }
    }
}

// ---- alpha questions ------------------------------------------------------------------

TEST(SurfaceAlphaTest, OpaqueBoundsCoverEveryVisiblePixel) {
    Surface s;
    s.allocate(8, 8, surface::RGBA8888);
    math::Rectangle bounds(1, 1, 1, 1);
    // A freshly allocated RGBA8888 surface is fully transparent, so there are no bounds and the
    // rectangle is left as given.
    EXPECT_FALSE(s.opaqueBounds(bounds));
    EXPECT_EQ(bounds, math::Rectangle(1, 1, 1, 1));

    // Alpha 1 is enough for a pixel to count.
    put(s, 3, 5, {0, 0, 0, 1});
    ASSERT_TRUE(s.opaqueBounds(bounds));
    EXPECT_EQ(bounds, math::Rectangle(3, 5, 1, 1));

    put(s, 6, 2, {0, 0, 0, 200});
    ASSERT_TRUE(s.opaqueBounds(bounds));
    // Pixels (3, 5) and (6, 2) span x 3 to 6 and y 2 to 5, which is a 4×4 rectangle at (3, 2).
    EXPECT_EQ(bounds, math::Rectangle(3, 2, 4, 4));

    Surface opaque;
    opaque.allocate(3, 2, surface::RGB565);
    // A format without alpha counts every pixel, so the bounds are the whole surface.
    ASSERT_TRUE(opaque.opaqueBounds(bounds));
    EXPECT_EQ(bounds, math::Rectangle(0, 0, 3, 2));
}

TEST(SurfaceAlphaTest, OpaqueMeansEveryAlphaAtTheFormatsFullValue) {
    Surface rgba;
    rgba.allocate(2, 2, surface::RGBA8888);
    rgba.fill(1, 2, 3, 255);
    EXPECT_TRUE(rgba.isOpaque());
    put(rgba, 1, 1, {1, 2, 3, 254});
    EXPECT_FALSE(rgba.isOpaque());

    Surface rgb;
    rgb.allocate(2, 2, surface::RGB888);
    EXPECT_TRUE(rgb.isOpaque());

    Surface oneBit;
    oneBit.allocate(2, 1, surface::RGBA5551);
    oneBit.fill(0, 0, 0, 255);
    // 255 stored in one alpha bit reads back as that bit's full value of 128, so the surface still
    // counts as opaque.
    EXPECT_TRUE(oneBit.isOpaque());
    put(oneBit, 0, 0, {0, 0, 0, 0});
    EXPECT_FALSE(oneBit.isOpaque());
}

TEST(SurfaceAlphaTest, TransparentPixelsTakeTheirVisibleNeighboursColour) {
    Surface s;
    s.allocate(4, 3, surface::RGBA8888);   // all transparent black
    put(s, 0, 0, {100, 0, 0, 255});
    put(s, 2, 0, {0, 200, 51, 10});
    // Each alpha-0 pixel takes the truncated average colour of its visible neighbours among the
    // eight around it, diagonals included, and keeps alpha 0. A pixel with alpha 10 counts as
    // visible. Example: (1, 0) and (1, 1) both touch (0, 0) and (2, 0), giving (100 + 0) / 2 = 50,
    // 200 / 2 = 100 and 51 / 2 = 25.
    s.bleedTransparentColours();
    EXPECT_EQ(pixelAt(s, 1, 0), (RGBA{50, 100, 25, 0}));   // both neighbours, truncated
    EXPECT_EQ(pixelAt(s, 1, 1), (RGBA{50, 100, 25, 0}));
    // (0, 1) touches only (0, 0) among visible pixels, and (3, 1) only (2, 0), so each copies that
    // one colour.
    EXPECT_EQ(pixelAt(s, 0, 1), (RGBA{100, 0, 0, 0}));
    EXPECT_EQ(pixelAt(s, 3, 1), (RGBA{0, 200, 51, 0}));
    EXPECT_EQ(pixelAt(s, 0, 2), (RGBA{0, 0, 0, 0}));       // no visible neighbour
    EXPECT_EQ(pixelAt(s, 0, 0), (RGBA{100, 0, 0, 255}));   // visible pixels stay
    EXPECT_EQ(pixelAt(s, 2, 0), (RGBA{0, 200, 51, 10}));

    Surface opaque;
    opaque.allocate(2, 2, surface::RGB888);
    // A format without alpha has no transparent pixels, so nothing changes.
    opaque.bleedTransparentColours();
    EXPECT_EQ(pixelAt(opaque, 0, 0), (RGBA{0, 0, 0, 255}));
}

TEST(SurfaceDownsampleTest, TwoByTwoBoxAverages) {
    Surface source;
    source.allocate(4, 2, surface::RGBA8888);
    put(source, 0, 0, {0, 10, 255, 0});
    put(source, 1, 0, {1, 10, 255, 255});
    put(source, 0, 1, {2, 10, 255, 255});
    put(source, 1, 1, {4, 11, 254, 255});   // sums 7, 41, 1019, 765
    put(source, 2, 0, {40, 40, 40, 40});

    Surface half;
    half.allocate(2, 1, surface::RGBA8888);
    // Each destination pixel is the truncated mean of a 2×2 source block: 7 / 4 = 1, 41 / 4 = 10,
    // 1019 / 4 = 254 and 765 / 4 = 191. The second block holds one 40 pixel and three zero pixels,
    // giving 10.
    source.downsampleInto(half);
    EXPECT_EQ(pixelAt(half, 0, 0), (RGBA{1, 10, 254, 191}));
    EXPECT_EQ(pixelAt(half, 1, 0), (RGBA{10, 10, 10, 10}));

    Surface rgbHalf;
    rgbHalf.allocate(2, 1, surface::RGB888);
    source.downsampleInto(rgbHalf);
    // An RGB888 destination keeps the averaged colour but not the alpha.
    EXPECT_EQ(pixelAt(rgbHalf, 0, 0), (RGBA{1, 10, 254, 255}));

    Surface rgb;
    rgb.allocate(2, 2, surface::RGB888);
    rgb.fill(9, 9, 9, 255);
    Surface fromRgb;
    fromRgb.allocate(1, 1, surface::RGBA8888);
    // A source without alpha supplies full alpha to every pixel of the block.
    rgb.downsampleInto(fromRgb);
    EXPECT_EQ(pixelAt(fromRgb, 0, 0), (RGBA{9, 9, 9, 255}));
}

// ---- files by suffix ------------------------------------------------------------------

TEST(SurfaceFileTest, AnUnsupportedSuffixFailsAndLeavesTheSurfaceEmpty) {
    testing_support::TempDir dir;
    Surface s;
    s.allocate(2, 2, surface::RGB888);
    testing_support::CaptureStream capture;
    // The suffix is rejected before any file is opened, and the surface is emptied anyway.
    EXPECT_FALSE(s.loadFromFile(text(dir.file("picture.bmp"))));
    EXPECT_EQ(capture.text(), "Image file: '" + dir.file("picture.bmp") + "' has unsupported suffix: bmp");
    EXPECT_FALSE(s.isValid());
    EXPECT_EQ(s.format(), surface::FORMAT_NONE);
    EXPECT_EQ(s.width(), 0u);
}

TEST(SurfaceFileTest, SuffixesChooseTheLoaderWhateverTheirCase) {
    testing_support::TempDir dir;
    Surface picture;
    picture.allocate(8, 8, surface::RGBA8888);
    picture.fill(10, 200, 30, 128);
    ASSERT_TRUE(picture.saveToFile(text(dir.file("a.png")), false));
    // The renamed file has an upper-case suffix, so the later load shows that suffixes are matched
    // regardless of case.
    std::filesystem::rename(dir.file("a.png"), dir.file("A.PNG"));

    Surface loaded;
    ASSERT_TRUE(loaded.loadFromFile(text(dir.file("A.PNG"))));
    EXPECT_EQ(loaded.format(), surface::RGBA8888);
    // RGBA8888 to PNG and back is lossless, so the exact fill colour returns.
    EXPECT_EQ(pixelAt(loaded, 7, 7), (RGBA{10, 200, 30, 128}));

    Surface rgb;
    rgb.convertFrom(picture, surface::RGB888, false);
    // A JPEG is saved only from RGB888 here, which is why the picture is converted first.
    ASSERT_TRUE(rgb.saveToFile(text(dir.file("b.JPeg")), false));
    std::uint32_t width = 0, height = 0, format = 0;
    ASSERT_TRUE(Surface::readImageInfo(text(dir.file("b.JPeg")), width, height, format));
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(format, surface::RGB888);
    ASSERT_TRUE(loaded.loadFromFile(text(dir.file("b.JPeg"))));
    EXPECT_EQ(loaded.format(), surface::RGB888);
    // JPEG is lossy, so the green channel is only checked to within 4.
    EXPECT_NEAR(pixelAt(loaded, 3, 3)[1], 200, 4);

    // A failed load leaves the surface empty, not with the old picture.
    EXPECT_FALSE(loaded.loadFromFile(text(dir.file("missing.jpg"))));
    EXPECT_FALSE(loaded.isValid());
}

TEST(SurfaceFileTest, SavingConvertsOnlyWhenAsked) {
    testing_support::TempDir dir;
    Surface s;
    s.allocate(4, 4, surface::RGBA4444);
    s.fill(0xF0, 0x80, 0x10, 0x70);

    // With conversion off, an RGBA4444 surface cannot be written to either format.
    EXPECT_FALSE(s.saveToFile(text(dir.file("no.png")), false));
    EXPECT_FALSE(s.saveToFile(text(dir.file("no.jpg")), false));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no.png")));

    // With conversion on, a format with alpha is saved through RGBA8888. The fill values are exact
    // in four bits, so they read back unchanged.
    ASSERT_TRUE(s.saveToFile(text(dir.file("yes.png")), true));
    Surface loaded;
    ASSERT_TRUE(loaded.loadFromFile(text(dir.file("yes.png"))));
    EXPECT_EQ(loaded.format(), surface::RGBA8888);
    EXPECT_EQ(pixelAt(loaded, 1, 2), (RGBA{0xF0, 0x80, 0x10, 0x70}));

    Surface opaque;
    opaque.allocate(4, 4, surface::RGB565);
    opaque.fill(255, 255, 255, 255);
    // A format without alpha is saved through RGB888, keeping the 5-6-5 precision of the fill.
    ASSERT_TRUE(opaque.saveToFile(text(dir.file("opaque.png")), true));
    ASSERT_TRUE(loaded.loadFromFile(text(dir.file("opaque.png"))));
    EXPECT_EQ(loaded.format(), surface::RGB888);
    EXPECT_EQ(pixelAt(loaded, 0, 0), (RGBA{248, 252, 248, 255}));

    // A JPEG drops alpha, so the picture loads back as RGB888 with a lossy red channel.
    ASSERT_TRUE(s.saveToFile(text(dir.file("yes.jpg")), true));
    ASSERT_TRUE(loaded.loadFromFile(text(dir.file("yes.jpg"))));
    EXPECT_EQ(loaded.format(), surface::RGB888);
    EXPECT_NEAR(pixelAt(loaded, 2, 2)[0], 0xF0, 4);
}

TEST(SurfaceFileTest, UnknownSuffixesAreReportedAsErrors) {
    testing_support::TempDir dir;
    Surface s;
    s.allocate(1, 1, surface::RGB888);
    {
        testing_support::CaptureStream capture;
        EXPECT_FALSE(s.saveToFile(text(dir.file("x.tga")), true));
        EXPECT_NE(capture.text().find("File: '" + dir.file("x.tga") + "' has unknown suffix: 'tga'"), std::string::npos);
    }
    {
        // Non-zero starting values show that a failed readImageInfo leaves its outputs untouched.
        std::uint32_t width = 5, height = 5, format = 5;
        testing_support::CaptureStream capture;
        // A path with no suffix is reported with an empty suffix between the quotes.
        EXPECT_FALSE(Surface::readImageInfo(text(dir.file("x")), width, height, format));
        EXPECT_NE(capture.text().find("has unknown suffix: ''"), std::string::npos);
        EXPECT_EQ(width, 5u);
    }
}

}  // namespace
