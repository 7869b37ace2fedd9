/*
 * Tests the JPEG loader by round trips: pictures made of flat 16-by-16 blocks are saved, loaded
 * back and compared pixel by pixel. The tolerance is tight inside each block and loose near block
 * edges. Where the djpeg and cjpeg tools are installed, saved files also go through the system's
 * decoder, and files made by the system's encoder are loaded. Further cases cover damaged files,
 * single pictures and colour/alpha pairs at offsets inside one larger file, pairs whose sizes
 * differ or whose files are missing, and surfaces that saving refuses. Failures must log to
 * standard error, which CaptureStream collects, and must leave the target surface as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "surface/JPEGLoader.h"
#include "surface/Surface.h"
#include "SurfaceTesting.h"

namespace {

using surface::JPEGLoader;
using surface::Surface;
using surface_testing::pixelAt;
using surface_testing::RGBA;
using surface_testing::text;

// Inside a flat block decoded colours stay within TOLERANCE; next to a block
// edge the smoothing of the half-resolution colour planes mixes in the
// neighbouring block.
constexpr int TOLERANCE = 8;
// Applies to the outer two pixels on each side of a block, in either direction.
constexpr int EDGE_TOLERANCE = 80;

// Positions 2 to 13 within each 16-pixel block count as interior, and both axes must be interior.
// For x=20, y=20 (position 4 on both) the tight tolerance applies; for x=17 (position 1) the edge
// tolerance does.
int toleranceAt(std::uint32_t x, std::uint32_t y) {
    const bool interior = x % 16 >= 2 && x % 16 <= 13 && y % 16 >= 2 && y % 16 <= 13;
    return interior ? TOLERANCE : EDGE_TOLERANCE;
}

// Flat 16 by 16 blocks (one block per coded unit, so compression barely moves them).
RGBA blockColour(std::uint32_t x, std::uint32_t y) {
    // Each channel steps by its own amount per block. For x=20, y=40 (block 1, 2): red
    // 1*90+30=120, green (2*110+60)%256=280%256=24, blue 1*50+2*70+20=210.
    const std::uint32_t bx = x / 16, by = y / 16;
    return {int((bx * 90 + 30) % 256), int((by * 110 + 60) % 256), int((bx * 50 + by * 70 + 20) % 256), 255};
}

Surface blocks(std::uint32_t width, std::uint32_t height) {
    Surface s;
    // A 24-bit surface, the kind saveJPEG writes.
    s.allocate(width, height, surface::RGB888);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const RGBA c = blockColour(x, y);
            s.setPixel(x, y, std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2]), 255);
        }
    return s;
}

// A grey ramp by blocks, as an alpha picture holds.
Surface greyBlocks(std::uint32_t width, std::uint32_t height) {
    Surface s;
    s.allocate(width, height, surface::RGB888);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rises by 60 per block column and 25 per block row, starting from 10: block (1, 2)
            // gives 60+50+10=120. The uint8_t cast wraps larger sums, so block (3, 3) gives 265,
            // stored as 9.
            const std::uint8_t v = std::uint8_t((x / 16) * 60 + (y / 16) * 25 + 10);
            s.setPixel(x, y, v, v, v, 255);
        }
    return s;
}

// Rec. 601 weights, rounded to the nearest integer: the grey that a greyscale save is expected to
// store for a colour pixel.
int luminance(const RGBA& c) { return int(0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2] + 0.5); }

// Always saves to the same name in dir, so each call overwrites the previous file before its bytes
// are read back. Quality defaults to 100.
std::string savedJpegBytes(const testing_support::TempDir& dir, const Surface& s, bool greyscale, int quality = 100) {
    const std::string file = dir.file("encoded.jpg");
    EXPECT_TRUE(JPEGLoader::saveJPEG(text(file), s, quality, greyscale));
    return testing_support::readFile(file);
}

// Compares only the three colour channels. ASSERT leaves this function at the first pixel that is
// off, so a bad picture reports one pixel rather than thousands.
void expectColours(const Surface& loaded, const Surface& source) {
    ASSERT_EQ(loaded.width(), source.width());
    ASSERT_EQ(loaded.height(), source.height());
    for (std::uint32_t y = 0; y < source.height(); ++y)
        for (std::uint32_t x = 0; x < source.width(); ++x) {
            const RGBA got = pixelAt(loaded, x, y), want = pixelAt(source, x, y);
            for (int c = 0; c < 3; ++c) ASSERT_NEAR(got[c], want[c], toleranceAt(x, y)) << x << "," << y << " channel " << c;
        }
}

// ---- single pictures ------------------------------------------------------------------

TEST(JPEGLoaderTest, SavedPicturesLoadBack) {
    testing_support::TempDir dir;
    const Surface source = blocks(48, 32);
    const std::string file = dir.file("picture.jpg");
    ASSERT_TRUE(JPEGLoader::saveJPEG(text(file), source, 100, false));
    EXPECT_EQ(surface_testing::jpegComponents(testing_support::readFile(file)), 3);

    Surface loaded;
    ASSERT_TRUE(JPEGLoader::loadJPEG(text(file), loaded));
    // A colour JPEG loads as RGB888.
    EXPECT_EQ(loaded.format(), surface::RGB888);
    expectColours(loaded, source);

    std::uint32_t width = 0, height = 0, format = 0;
    ASSERT_TRUE(JPEGLoader::readJPEGInfo(text(file), width, height, format));
    EXPECT_EQ(width, 48u);
    EXPECT_EQ(height, 32u);
    EXPECT_EQ(format, surface::RGB888);

    // Postcard quality.
    ASSERT_TRUE(JPEGLoader::saveJPEG(text(file), source, 90, false));
    // Saving at quality 90 must still meet the same tolerances.
    ASSERT_TRUE(JPEGLoader::loadJPEG(text(file), loaded));
    expectColours(loaded, source);
}

TEST(JPEGLoaderTest, GreyscaleFilesHoldOneComponentAndLoadAsColour) {
    testing_support::TempDir dir;
    const Surface source = blocks(32, 32);
    const std::string file = dir.file("grey.jpg");
    ASSERT_TRUE(JPEGLoader::saveJPEG(text(file), source, 100, true));
    EXPECT_EQ(surface_testing::jpegComponents(testing_support::readFile(file)), 1);

    Surface loaded;
    ASSERT_TRUE(JPEGLoader::loadJPEG(text(file), loaded));
    ASSERT_EQ(loaded.format(), surface::RGB888);
    ASSERT_EQ(loaded.width(), 32u);
    // Samples every fifth pixel in both directions. The three channels must be equal, because the
    // file's single component loads back as grey, and they must be close to the source's
    // luminance.
    for (std::uint32_t y = 0; y < 32; y += 5)
        for (std::uint32_t x = 0; x < 32; x += 5) {
            const RGBA c = pixelAt(loaded, x, y);
            EXPECT_EQ(c[0], c[1]);
            EXPECT_EQ(c[1], c[2]);
            EXPECT_NEAR(c[0], luminance(pixelAt(source, x, y)), TOLERANCE);
        }
    std::uint32_t width = 0, height = 0, format = 0;
    ASSERT_TRUE(JPEGLoader::readJPEGInfo(text(file), width, height, format));
    // A one-component file also reports RGB888, the format it loads as.
    EXPECT_EQ(format, surface::RGB888);
}

TEST(JPEGLoaderTest, SavedFilesReadBackInTheSystemsDecoder) {
    // Skips instead of failing where the tool is missing.
    if (!surface_testing::toolInstalled("djpeg")) GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    testing_support::TempDir dir;
    const Surface source = blocks(48, 32);
    for (const bool greyscale : {false, true}) {
        SCOPED_TRACE(greyscale ? "greyscale" : "colour");
        const std::string file = dir.file(greyscale ? "grey.jpg" : "colour.jpg");
        ASSERT_TRUE(JPEGLoader::saveJPEG(text(file), source, 100, greyscale));
        std::string output;
        ASSERT_TRUE(surface_testing::runTool({"djpeg", "-pnm", file}, output));
        surface_testing::PNM pnm;
        ASSERT_TRUE(surface_testing::parsePNM(output, pnm));
        EXPECT_EQ(pnm.width, 48);
        EXPECT_EQ(pnm.height, 32);
        ASSERT_EQ(pnm.channels, greyscale ? 1 : 3);
        for (std::uint32_t y = 0; y < 32; ++y)
            for (std::uint32_t x = 0; x < 48; ++x) {
                const RGBA want = pixelAt(source, x, y);
                // PNM rows hold width*channels bytes with no padding, so pixel (x, y) starts at
                // (y*48 + x)*channels: one byte per pixel for grey, three for colour.
                const std::size_t at = (std::size_t(y) * 48 + x) * pnm.channels;
                if (greyscale) {
                    // The cast makes each char count from 0 to 255 rather than as a signed value.
                    ASSERT_NEAR(std::uint8_t(pnm.pixels[at]), luminance(want), TOLERANCE);
                } else {
                    for (int c = 0; c < 3; ++c) ASSERT_NEAR(std::uint8_t(pnm.pixels[at + c]), want[c], toleranceAt(x, y));
                }
            }
    }
}

TEST(JPEGLoaderTest, FilesOfTheSystemsEncoderLoad) {
    if (!surface_testing::toolInstalled("cjpeg")) GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    testing_support::TempDir dir;
    const Surface source = blocks(40, 24);   // not a whole number of coded units
    std::string ppm = "P6\n40 24\n255\n";
    // The byte count takes rows of exactly 40*3 bytes from the RGB888 surface, placed straight
    // after the binary PPM header.
    ppm.append(reinterpret_cast<const char*>(source.pixels()), 40 * 24 * 3);
    ASSERT_TRUE(testing_support::writeFile(dir.file("source.ppm"), ppm));

    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool grey;
    };
    // The options ask the encoder for progressive scans, a single grey component, or colour planes
    // kept at full resolution instead of the default.
    const Case cases[] = {
        {"baseline", {}, false},
        {"progressive", {"-progressive"}, false},
        {"greyscale", {"-grayscale"}, true},
        {"full-resolution colour", {"-sample", "1x1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The encoder's output is collected into jpeg and then written to made.jpg for loading.
        std::vector<std::string> args = {"cjpeg", "-quality", "95"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(dir.file("source.ppm"));
        std::string jpeg;
        ASSERT_TRUE(surface_testing::runTool(args, jpeg));
        const std::string file = dir.file("made.jpg");
        ASSERT_TRUE(testing_support::writeFile(file, jpeg));

        Surface loaded;
        ASSERT_TRUE(JPEGLoader::loadJPEG(text(file), loaded));
        ASSERT_EQ(loaded.format(), surface::RGB888);
        ASSERT_EQ(loaded.width(), 40u);
        ASSERT_EQ(loaded.height(), 24u);
        for (std::uint32_t y = 0; y < 24; y += 3)
            for (std::uint32_t x = 0; x < 40; x += 3) {
                const RGBA got = pixelAt(loaded, x, y), want = pixelAt(source, x, y);
                if (c.grey) {
                    EXPECT_NEAR(got[0], luminance(want), TOLERANCE);
                    // Grey files must load with equal channels; comparing red with blue is the
                    // check made here.
                    EXPECT_EQ(got[0], got[2]);
                } else {
                    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], toleranceAt(x, y)) << x << "," << y;
                }
            }
    }
}

TEST(JPEGLoaderTest, DamagedFilesFailWithoutEndingTheProgram) {
    testing_support::TempDir dir;
    const std::string good = savedJpegBytes(dir, blocks(64, 64), false);
    // The size check makes sure the 300-byte "headers only" cut is shorter than the whole file.
    ASSERT_GT(good.size(), 400u);
    // Junk between two markers: the library warns of extraneous bytes and would go on.
    const std::size_t frame = good.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    const std::string junkBeforeFrame = good.substr(0, frame) + "junk" + good.substr(frame);
    // The frame claims 32,788 by 1,549 pixels (height and width follow the
    // marker's length and precision).
    std::string hugeFrame = good;
    hugeFrame.replace(frame + 5, 4, "\x80\x14\x06\x0D", 4);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Every case must fail. The cuts stop decoding at different depths, from only the two-byte
    // start marker to a file missing just its last two bytes.
    const Case cases[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut before the last bytes", good.substr(0, good.size() - 2)},
        {"headers only", good.substr(0, 300)},
        {"start marker only", good.substr(0, 2)},
        {"empty", std::string()},
        {"not a JPEG", std::string("GIF89a and then some more bytes of nothing")},
        {"extraneous bytes", junkBeforeFrame},
        {"a frame of too many pixels", hugeFrame},
    };
    ASSERT_TRUE(testing_support::writeFile(dir.file("good.jpg"), good));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file("bad.jpg");
        ASSERT_TRUE(testing_support::writeFile(file, c.bytes));
        Surface s;
        // A surface of another size and format, so a failed load can be seen to leave both its
        // buffer pointer and its format unchanged.
        s.allocate(3, 3, surface::RGBA5551);
        const std::uint8_t* before = s.pixels();
        testing_support::CaptureStream capture;
        EXPECT_FALSE(JPEGLoader::loadJPEG(text(file), s));
        // The library's message must reach standard error, and the load must return false instead
        // of ending the process.
        EXPECT_FALSE(capture.text().empty());   // the library's message
        EXPECT_EQ(s.pixels(), before);
        EXPECT_EQ(s.format(), surface::RGBA5551);

        Surface pair;
        testing_support::CaptureStream pairCapture;
        // A good colour file paired with the damaged one as alpha must also fail, and must leave
        // pair without a picture.
        EXPECT_FALSE(JPEGLoader::loadJPEGPair(text(dir.file("good.jpg")), text(file), pair));
        EXPECT_FALSE(pair.isValid());
    }
    // The process is still here, and the decoder still works.
    Surface fine;
    EXPECT_TRUE(JPEGLoader::loadJPEG(text(dir.file("good.jpg")), fine));
    std::uint32_t width = 0, height = 0, format = 0;
    testing_support::CaptureStream capture;
    // bad.jpg still holds the last case, the frame of too many pixels, and readJPEGInfo must
    // reject it too.
    EXPECT_FALSE(JPEGLoader::readJPEGInfo(text(dir.file("bad.jpg")), width, height, format));
}

TEST(JPEGLoaderTest, PicturesAtOffsetsOfOneFile) {
    testing_support::TempDir dir;
    const Surface first = blocks(32, 16), second = greyBlocks(16, 48);
    const std::string a = savedJpegBytes(dir, first, false), b = savedJpegBytes(dir, second, false);
    const std::string file = dir.file("many.dat");
    // The prefix "header" is 6 bytes, so the first picture starts at 6 and the second at 6 +
    // a.size().
    ASSERT_TRUE(testing_support::writeFile(file, "header" + a + b + "tail"));

    std::FILE* stream = std::fopen(file.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    Surface s;
    // Decoding the later picture first and the earlier one second shows that decodeJPEG starts
    // from the stream's current position, not from where the last decode stopped.
    ASSERT_EQ(std::fseek(stream, long(6 + a.size()), SEEK_SET), 0);
    ASSERT_TRUE(JPEGLoader::decodeJPEG(stream, s));
    expectColours(s, second);
    ASSERT_EQ(std::fseek(stream, 6, SEEK_SET), 0);
    ASSERT_TRUE(JPEGLoader::decodeJPEG(stream, s));
    expectColours(s, first);
    ASSERT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
    testing_support::CaptureStream capture;
    // At offset 0 the stream begins with "header", not a JPEG, so decoding fails and s keeps the
    // 32-by-16 picture from the previous call.
    EXPECT_FALSE(JPEGLoader::decodeJPEG(stream, s));
    EXPECT_EQ(s.width(), 32u);   // the last picture stays
    std::fclose(stream);
}

// ---- colour and alpha pairs -----------------------------------------------------------

void expectPair(const Surface& loaded, const Surface& colour, const Surface& alpha) {
    // A pair loads as RGBA8888, with colour from the first file and alpha from the second.
    ASSERT_EQ(loaded.format(), surface::RGBA8888);
    ASSERT_EQ(loaded.width(), colour.width());
    ASSERT_EQ(loaded.height(), colour.height());
    for (std::uint32_t y = 0; y < colour.height(); ++y)
        for (std::uint32_t x = 0; x < colour.width(); ++x) {
            const RGBA got = pixelAt(loaded, x, y), want = pixelAt(colour, x, y);
            for (int c = 0; c < 3; ++c) ASSERT_NEAR(got[c], want[c], toleranceAt(x, y)) << x << "," << y;
            // Alpha is held to the tight tolerance at every pixel, block edges included.
            ASSERT_NEAR(got[3], pixelAt(alpha, x, y)[0], TOLERANCE) << x << "," << y;
        }
}

TEST(JPEGLoaderPairTest, ColourAndAlphaFilesMakeOnePicture) {
    testing_support::TempDir dir;
    // Alpha pictures are greyscale files, but one stored with three components
    // loads the same (as grey) rather than overrunning the alpha buffer.
    for (const bool alphaInColour : {false, true}) {
        for (const std::uint32_t size : {64u, 32u, 48u}) {   // the work buffers grow and shrink
            SCOPED_TRACE(std::to_string(size) + (alphaInColour ? " alpha stored in colour" : ""));
            // Heights are half the width: 64 by 32, then 32 by 16, then 48 by 24.
            const Surface colour = blocks(size, size / 2), alpha = greyBlocks(size, size / 2);
            ASSERT_TRUE(JPEGLoader::saveJPEG(text(dir.file("c.jpg")), colour, 100, false));
            // The greyscale flag is !alphaInColour, so the alpha file has one component in the
            // first pass and three in the second.
            ASSERT_TRUE(JPEGLoader::saveJPEG(text(dir.file("c_alpha.jpg")), alpha, 100, !alphaInColour));
            Surface loaded;
            ASSERT_TRUE(JPEGLoader::loadJPEGPair(text(dir.file("c.jpg")), text(dir.file("c_alpha.jpg")), loaded));
            expectPair(loaded, colour, alpha);

            Surface viaSurface;
            ASSERT_TRUE(viaSurface.loadJPEGPair(text(dir.file("c.jpg")), text(dir.file("c_alpha.jpg"))));
            // Surface::loadJPEGPair must give the same bytes as the loader's own function:
            // width*height*4 bytes of RGBA8888.
            EXPECT_EQ(std::memcmp(viaSurface.pixels(), loaded.pixels(), std::size_t(size) * (size / 2) * 4), 0);
        }
    }
}

TEST(JPEGLoaderPairTest, SizesThatDifferAreReportedAndLeaveTheSurface) {
    testing_support::TempDir dir;
    ASSERT_TRUE(JPEGLoader::saveJPEG(text(dir.file("wide.jpg")), blocks(64, 32), 90, false));
    ASSERT_TRUE(JPEGLoader::saveJPEG(text(dir.file("square.jpg")), greyBlocks(64, 64), 90, true));
    Surface s;
    // A 1-by-2 RGB555 surface, so any change made by the failed load would show in its format or
    // height.
    s.allocate(1, 2, surface::RGB555);
    testing_support::CaptureStream capture;
    EXPECT_FALSE(JPEGLoader::loadJPEGPair(text(dir.file("wide.jpg")), text(dir.file("square.jpg")), s));
    // The message names both files, colour first, then alpha.
    EXPECT_NE(capture.text().find("JPEGLoader: color and alpha image sizes don't match: '" + dir.file("wide.jpg") +
                                  "', '" + dir.file("square.jpg") + "'"),
              std::string::npos);
    EXPECT_EQ(s.format(), surface::RGB555);
    EXPECT_EQ(s.height(), 2u);

    std::FILE* colour = std::fopen(dir.file("wide.jpg").c_str(), "rb");
    std::FILE* alpha = std::fopen(dir.file("square.jpg").c_str(), "rb");
    // With both streams at offset 0, the size mismatch comes back as its own result,
    // PAIR_SIZES_DIFFER, rather than as PAIR_FAILED.
    EXPECT_EQ(JPEGLoader::decodeJPEGPair(colour, 0, alpha, 0, s), JPEGLoader::PAIR_SIZES_DIFFER);
    // The stream form of loadJPEGPair must also fail and keep the surface's format.
    EXPECT_FALSE(JPEGLoader::loadJPEGPair(colour, alpha, s));
    EXPECT_EQ(s.format(), surface::RGB555);
    std::fclose(colour);
    std::fclose(alpha);
}

TEST(JPEGLoaderPairTest, MissingFilesAreNamed) {
    testing_support::TempDir dir;
    ASSERT_TRUE(JPEGLoader::saveJPEG(text(dir.file("c.jpg")), blocks(16, 16), 90, false));
    Surface s;
    // Runs once with the colour file missing and once with only the alpha file missing. The log
    // must name the file that could not be opened and the function that tried.
    for (const bool colourMissing : {true, false}) {
        const std::string colour = colourMissing ? dir.file("none.jpg") : dir.file("c.jpg");
        const std::string alpha = dir.file("none_alpha.jpg");
        testing_support::CaptureStream capture;
        EXPECT_FALSE(JPEGLoader::loadJPEGPair(text(colour), text(alpha), s));
        const std::string text = capture.text();
        EXPECT_NE(text.find("JPEGLoader failed to open file: '" + (colourMissing ? colour : alpha) + "'"), std::string::npos);
        EXPECT_NE(text.find("surface::JPEGLoader::loadJPEGPair()"), std::string::npos);
    }
    // s was never allocated, and neither failed load gave it a picture.
    EXPECT_FALSE(s.isValid());
}

TEST(JPEGLoaderPairTest, PairsAtOffsetsOfOneFile) {
    testing_support::TempDir dir;
    const Surface colour = blocks(32, 32), alpha = greyBlocks(32, 32);
    const std::string c = savedJpegBytes(dir, colour, false), a = savedJpegBytes(dir, alpha, true);
    const std::string file = dir.file("textures.dat");
    const std::string junk(37, 'x');
    ASSERT_TRUE(testing_support::writeFile(file, junk + c + a));
    // The colour file begins after the 37 junk bytes, and the alpha file right after the colour
    // file.
    const long colourAt = long(junk.size()), alphaAt = long(junk.size() + c.size());

    std::FILE* stream = std::fopen(file.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    Surface s;
    ASSERT_TRUE(JPEGLoader::loadJPEGPairAt(stream, colourAt, alphaAt, s));
    expectPair(s, colour, alpha);

    // Swapped offsets decode each picture as what it is asked for, within bounds.
    Surface swapped;
    // Swapped, the grey file is decoded as colour and the colour file as alpha. Both are 32 by 32,
    // so the pair still loads.
    ASSERT_TRUE(JPEGLoader::loadJPEGPairAt(stream, alphaAt, colourAt, swapped));
    EXPECT_EQ(swapped.format(), surface::RGBA8888);

    testing_support::CaptureStream capture;
    // Every pair of offsets must fail: a negative offset for either picture, 1 << 20 (1,048,576)
    // bytes in, 0 where the junk begins, and 100 bytes into the alpha file.
    for (const auto& offsets : {std::pair<long, long>{-1, alphaAt}, {colourAt, -5}, {colourAt, 1 << 20}, {0, alphaAt},
                                {colourAt, alphaAt + 100}}) {
        Surface untouched;
        untouched.allocate(1, 1, surface::RGB888);
        EXPECT_FALSE(JPEGLoader::loadJPEGPairAt(stream, offsets.first, offsets.second, untouched))
            << offsets.first << " " << offsets.second;
        // The failed load leaves the 1-by-1 surface as it was.
        EXPECT_EQ(untouched.width(), 1u);
        // Given the same stream for both pictures, decodeJPEGPair must report PAIR_FAILED for each
        // of these offsets.
        EXPECT_EQ(JPEGLoader::decodeJPEGPair(stream, offsets.first, stream, offsets.second, untouched),
                  JPEGLoader::PAIR_FAILED);
    }
    std::fclose(stream);
}

// ---- writing --------------------------------------------------------------------------

TEST(JPEGLoaderTest, OnlyTwentyFourBitSurfacesAreSaved) {
    testing_support::TempDir dir;
    Surface rgba;
    rgba.allocate(4, 4, surface::RGBA8888);
    Surface empty;
    testing_support::CaptureStream capture;
    // Three refusals follow: a 32-bit surface, a surface with no pixels, and a path whose folders
    // do not exist. Only the last one is checked for its log message.
    EXPECT_FALSE(JPEGLoader::saveJPEG(text(dir.file("a.jpg")), rgba, 90, false));
    EXPECT_FALSE(JPEGLoader::saveJPEG(text(dir.file("b.jpg")), empty, 90, false));
    EXPECT_FALSE(JPEGLoader::saveJPEG(text(dir.file("no/such/folder.jpg")), blocks(4, 4), 90, false));
    const std::string logged = capture.text();
    EXPECT_NE(logged.find("JPEGLoader failed to open file: '" + dir.file("no/such/folder.jpg") + "'"),
              std::string::npos);
    EXPECT_NE(logged.find("surface::JPEGLoader::saveJPEG()"), std::string::npos);

    std::uint32_t width = 0, height = 0, format = 0;
    testing_support::CaptureStream missing;
    // For a missing file, readJPEGInfo fails and its name appears in the log.
    EXPECT_FALSE(JPEGLoader::readJPEGInfo(text(dir.file("missing.jpg")), width, height, format));
    EXPECT_NE(missing.text().find("surface::JPEGLoader::readJPEGInfo()"), std::string::npos);
}

}  // namespace
