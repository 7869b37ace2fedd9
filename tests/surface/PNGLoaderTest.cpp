/*
 * Checks that PNGLoader loads PNG pictures of each listed bit depth, colour type and interlacing
 * into an 8-bit RGB888 or RGBA8888 surface. It also checks that readPNGInfo reports the same size
 * and format as the load, and that damaged or non-PNG files fail without changing the target
 * surface. Test pictures are built in memory by the surface_testing encoder and chunk helpers,
 * written into a TempDir and loaded by path. CaptureStream collects what the loader prints so its
 * messages can be checked. The saving tests read files back with an independent decoder and
 * compare them byte for byte.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "SurfaceTesting.h"

namespace {

using surface::PNGLoader;
using surface::Surface;
using surface_testing::pixelAt;
using surface_testing::PNGPicture;
using surface_testing::RGBA;
using surface_testing::text;

// A picture whose samples differ from pixel to pixel and channel to channel.
PNGPicture pattern(std::uint32_t width, std::uint32_t height, int depth, int colourType, bool interlaced) {
    PNGPicture p;
    p.width = width;
    p.height = height;
    p.depth = depth;
    p.colourType = colourType;
    p.interlaced = interlaced;
    // Number of distinct sample values at this depth: 2, 4, 16 or 256 for depths 1, 2, 4 and 8.
    // Sixteen-bit pictures also draw from 256 values, so each 16-bit sample widens one byte.
    const std::uint32_t levels = depth == 16 ? 256 : (1u << depth);
    p.sample = [levels, depth](std::uint32_t x, std::uint32_t y, int c) {
        // Example: x = 1, y = 0, channel 0 gives (7 + 5) % 256 = 12. At depth 16 that becomes 12 ×
        // 257 + 100 = 3184.
        const std::uint32_t v = (x * 7 + y * 13 + std::uint32_t(c) * 61 + 5) % levels;
        // 16 bits: near but not on a multiple of 257, so only a rounding scale gives v back.
        return depth == 16 ? v * 257 + (v < 255 ? 100 : 0) : v;
    };
    return p;
}

// What the loader must give for pixel (x, y) of such a picture: grey widened to
// colour, low depths and 16 bits brought to 8.
RGBA expectedPixel(const PNGPicture& p, std::uint32_t x, std::uint32_t y) {
    const auto eight = [&](int c) -> int {
        const std::uint32_t v = p.sample(x, y, c);
        // Rounds v / 257 to the nearest integer by integer arithmetic. For example, v = 3184 gives
        // (6368 + 257) / 514 = 12, so the loader must map it back to the 12 it came from.
        if (p.depth == 16) return int((v * 2 + 257) / 514);
        // Low depths stretch to the full byte. At depth 2, v = 1 gives 1 × 255 / 3 = 85 and v = 3
        // gives 255.
        return int(v * 255 / ((1u << p.depth) - 1));
    };
    // Colour types follow the PNG numbering: 0 grey, 4 grey with alpha, 2 RGB, and 6 RGBA, which
    // the default branch takes. Grey is copied into red, green and blue, and a picture without
    // alpha reads back with alpha 255.
    switch (p.colourType) {
        case 0: return {eight(0), eight(0), eight(0), 255};
        case 4: return {eight(0), eight(0), eight(0), eight(1)};
        case 2: return {eight(0), eight(1), eight(2), 255};
        default: return {eight(0), eight(1), eight(2), eight(3)};
    }
}

TEST(PNGLoaderTest, PicturesOfEveryKindLoadAsTheFormatTheyName) {
    struct Case {
        const char* name;
        int depth, colourType;
        bool interlaced;
        std::uint32_t format;
    };
    // Every picture with an alpha channel (types 4 and 6) must load as RGBA8888, and every picture
    // without one as RGB888, whatever its depth or interlacing.
    const Case cases[] = {
        {"rgb", 8, 2, false, surface::RGB888},
        {"rgba", 8, 6, false, surface::RGBA8888},
        {"rgb interlaced", 8, 2, true, surface::RGB888},
        {"rgba interlaced", 8, 6, true, surface::RGBA8888},
        {"grey", 8, 0, false, surface::RGB888},
        {"grey 1 bit", 1, 0, false, surface::RGB888},
        {"grey 2 bits", 2, 0, false, surface::RGB888},
        {"grey 4 bits interlaced", 4, 0, true, surface::RGB888},
        {"grey with alpha", 8, 4, false, surface::RGBA8888},
        {"rgb 16 bits", 16, 2, false, surface::RGB888},
        {"rgba 16 bits interlaced", 16, 6, true, surface::RGBA8888},
        {"grey 16 bits", 16, 0, false, surface::RGB888},
        {"grey with alpha 16 bits", 16, 4, false, surface::RGBA8888},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An 11-pixel width leaves the last byte of each row only partly used at 1, 2 and 4 bits.
        // The odd sizes also leave the interlaced passes uneven.
        const PNGPicture picture = pattern(11, 9, c.depth, c.colourType, c.interlaced);
        // The same file name is reused, so each case overwrites the previous picture.
        const std::string file = dir.file("picture.png");
        ASSERT_TRUE(testing_support::writeFile(file, surface_testing::encodePNG(picture)));

        Surface s;
        ASSERT_TRUE(PNGLoader::loadPNG(text(file), s));
        ASSERT_EQ(s.format(), c.format);
        ASSERT_EQ(s.width(), 11u);
        ASSERT_EQ(s.height(), 9u);
        for (std::uint32_t y = 0; y < 9; ++y)
            for (std::uint32_t x = 0; x < 11; ++x) ASSERT_EQ(pixelAt(s, x, y), expectedPixel(picture, x, y)) << x << "," << y;

        // readPNGInfo reads only the header, yet it must report the same format that loadPNG
        // produced.
        std::uint32_t width = 0, height = 0, format = 0;
        ASSERT_TRUE(PNGLoader::readPNGInfo(text(file), width, height, format));
        EXPECT_EQ(width, 11u);
        EXPECT_EQ(height, 9u);
        EXPECT_EQ(format, c.format);
    }
}

TEST(PNGLoaderTest, PalettePicturesLoadAsColourAndTheirHeaderReadsAsColour) {
    // Colour type 3 is a palette picture. The sample function gives each pixel an index from 0 to
    // 2 into a palette of three 3-byte entries.
    PNGPicture picture = pattern(4, 4, 8, 3, false);
    picture.palette = std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 9);
    picture.sample = [](std::uint32_t x, std::uint32_t y, int) { return (x + y) % 3; };
    testing_support::TempDir dir;
    const std::string file = dir.file("palette.png");
    ASSERT_TRUE(testing_support::writeFile(file, surface_testing::encodePNG(picture)));

    Surface s;
    // The surface starts out as 1×1 RGB565, so the test also shows that a load replaces the old
    // format and size.
    s.allocate(1, 1, surface::RGB565);
    ASSERT_TRUE(PNGLoader::loadPNG(text(file), s));
    EXPECT_EQ(s.format(), surface::RGB888);
    ASSERT_EQ(s.width(), 4u);
    // Each pixel is its palette entry's colour: red, green, blue, red ...
    for (std::uint32_t x = 0; x < 4; ++x) {
        // Row 0 starts at pixels(), and RGB888 has 3 bytes per pixel, so pixel x begins at byte x
        // × 3. Its colour is palette entry (x + 0) % 3.
        const std::uint8_t* rgb = s.pixels() + x * 3;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(rgb[channel], channel == static_cast<int>(x % 3) ? 0xFF : 0x00) << x << " " << channel;
    }

    std::uint32_t width = 0, height = 0, format = 0;
    ASSERT_TRUE(PNGLoader::readPNGInfo(text(file), width, height, format));
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(format, surface::RGB888);
}

TEST(PNGLoaderTest, DamagedFilesFailAndLeaveTheSurfaceAsItWas) {
    const std::string good = surface_testing::encodePNG(pattern(16, 16, 8, 6, false));
    std::string badHeaderCrc = good;
    // Eight signature bytes, then the IHDR length (4), type (4) and data (13), put the IHDR's CRC
    // at bytes 29 to 32. XOR with 0x55 breaks it.
    badHeaderCrc[29] = char(badHeaderCrc[29] ^ 0x55);   // the IHDR's CRC
    std::string hugeHeader = surface_testing::pngSignature();
    // A 200000×200000 RGBA picture would need 160,000,000,000 bytes of pixels, so the loader must
    // refuse it rather than allocate that much.
    surface_testing::putChunk(hugeHeader, "IHDR", surface_testing::ihdr(200000, 200000, 8, 6, false));
    surface_testing::putChunk(hugeHeader, "IDAT", surface_testing::zlibCompress(std::string(100, '\0')));
    surface_testing::putChunk(hugeHeader, "IEND", std::string());
    std::string shortImage = surface_testing::pngSignature();
    surface_testing::putChunk(shortImage, "IHDR", surface_testing::ihdr(16, 16, 8, 2, false));
    // A 16×16 RGB picture needs 16 × (1 filter byte + 48) = 784 bytes of decompressed data, but
    // only 49 bytes (one row) are supplied.
    surface_testing::putChunk(shortImage, "IDAT", surface_testing::zlibCompress(std::string(49, '\0')));
    surface_testing::putChunk(shortImage, "IEND", std::string());

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut in the image data", good.substr(0, good.size() / 2)},
        {"cut after the header", good.substr(0, 33)},
        {"signature only", good.substr(0, 8)},
        {"header checksum wrong", badHeaderCrc},
        {"size beyond reason", hugeHeader},
        {"image data too short", shortImage},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file("bad.png");
        ASSERT_TRUE(testing_support::writeFile(file, c.bytes));
        Surface s;
        // Each case starts from an allocated surface. Comparing the pixel pointer afterwards shows
        // that the buffer was neither replaced nor freed by the failed load.
        s.allocate(2, 3, surface::RGBA4444);
        std::uint8_t* before = s.pixels();
        testing_support::CaptureStream capture;
        EXPECT_FALSE(PNGLoader::loadPNG(text(file), s));
        EXPECT_FALSE(capture.text().empty());   // libpng or the loader says why
        EXPECT_EQ(s.pixels(), before);
        EXPECT_EQ(s.format(), surface::RGBA4444);
        EXPECT_EQ(s.width(), 2u);
    }
}

TEST(PNGLoaderTest, FilesThatAreNoPNGOrMissing) {
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::writeFile(dir.file("text.png"), "this is not a picture at all"));
    Surface s;
    {
        // Scoped, so this capture only holds output from the two attempts on the text file.
        testing_support::CaptureStream capture;
        EXPECT_FALSE(PNGLoader::loadPNG(text(dir.file("text.png")), s));
        std::uint32_t width = 0, height = 0, format = 0;
        EXPECT_FALSE(PNGLoader::readPNGInfo(text(dir.file("text.png")), width, height, format));
        EXPECT_EQ(capture.text(), "");   // no warning for a file that is not a PNG
    }
    testing_support::CaptureStream capture;
    EXPECT_FALSE(PNGLoader::loadPNG(text(dir.file("missing.png")), s));
    const std::string text = capture.text();
    // The missing-file message names both the path and the function that failed.
    EXPECT_NE(text.find("PNGLoader failed to open file: '" + dir.file("missing.png") + "'"), std::string::npos);
    EXPECT_NE(text.find("surface::PNGLoader::loadPNG()"), std::string::npos);
    EXPECT_FALSE(s.isValid());
}

// ---- writing --------------------------------------------------------------------------

Surface patternSurface(std::uint32_t width, std::uint32_t height, std::uint32_t format) {
    Surface s;
    s.allocate(width, height, format);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            s.setPixel(x, y, std::uint8_t(x * 20 + y), std::uint8_t(y * 30), std::uint8_t(255 - x * y), std::uint8_t(x * 9 + 40));
    return s;
}

TEST(PNGLoaderTest, SavedFilesReadBackInAnIndependentDecoder) {
    testing_support::TempDir dir;
    for (const std::uint32_t format : {surface::RGB888, surface::RGBA8888}) {
        // -1, 0, 6 and 9 are compression levels passed through to savePNG.
        for (const int level : {-1, 0, 6, 9}) {
            SCOPED_TRACE(std::to_string(format) + " level " + std::to_string(level));
            const Surface s = patternSurface(13, 7, format);
            const std::string file = dir.file("saved.png");
            ASSERT_TRUE(PNGLoader::savePNG(text(file), s, level));

            const surface_testing::DecodedPNG decoded = surface_testing::decodePNG(testing_support::readFile(file));
            ASSERT_TRUE(decoded.ok) << decoded.error;
            EXPECT_EQ(decoded.width, 13u);
            EXPECT_EQ(decoded.height, 7u);
            EXPECT_EQ(decoded.colourType, format == surface::RGBA8888 ? 6 : 2);
            ASSERT_EQ(decoded.pixels.size(), std::size_t(13) * 7 * surface::bytesPerPixel(format));
            // A single memcmp over width × height × bytesPerPixel bytes works only because the
            // surface keeps rows tightly packed (13 × 3 = 39 bytes for RGB888) and stores channels
            // in the same R, G, B(, A) order as PNG.
            EXPECT_EQ(std::memcmp(decoded.pixels.data(), s.pixels(), decoded.pixels.size()), 0);
            // At level 0, every row the writer produced must use filter type 0.
            if (level == 0) {
                for (const int filter : decoded.filters) EXPECT_EQ(filter, 0);
            }

            Surface loaded;
            ASSERT_TRUE(PNGLoader::loadPNG(text(file), loaded));
            EXPECT_EQ(loaded.format(), format);
            EXPECT_EQ(std::memcmp(loaded.pixels(), s.pixels(), decoded.pixels.size()), 0);
        }
    }
}

TEST(PNGLoaderTest, CompressionLevelsAboveNineAndBelowZero) {
    testing_support::TempDir dir;
    const Surface s = patternSurface(32, 32, surface::RGB888);
    const auto saved = [&](int level) {
        const std::string file = dir.file("level" + std::to_string(level) + ".png");
        EXPECT_TRUE(PNGLoader::savePNG(text(file), s, level));
        return testing_support::readFile(file);
    };
    // Out-of-range levels are clamped: 12 writes the same bytes as 9, and -7 the same bytes as -1.
    EXPECT_EQ(saved(12), saved(9));
    EXPECT_EQ(saved(-7), saved(-1));
}

TEST(PNGLoaderTest, OnlyTwentyFourAndThirtyTwoBitSurfacesAreSaved) {
    testing_support::TempDir dir;
    Surface sixteen;
    sixteen.allocate(2, 2, surface::RGB565);
    Surface empty;
    testing_support::CaptureStream capture;
    EXPECT_FALSE(PNGLoader::savePNG(text(dir.file("a.png")), sixteen, -1));
    // A surface that was never allocated is rejected in the same way as a 16-bit one.
    EXPECT_FALSE(PNGLoader::savePNG(text(dir.file("b.png")), empty, -1));
    // The rejection happens before the file is opened, so nothing is created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));

    const Surface s = patternSurface(2, 2, surface::RGB888);
    // Fails because the directory does not exist. The capture must then contain the saving
    // function's name.
    EXPECT_FALSE(PNGLoader::savePNG(text(dir.file("no/such/folder.png")), s, -1));
    EXPECT_NE(capture.text().find("surface::PNGLoader::savePNG()"), std::string::npos);
}

}  // namespace
