// The frame capture: its settings, the numbered pictures with the skip count,
// pictures that open in independent decoders (djpeg; a PNG reader written in
// Python on zlib), failures that report and go on, and the pointer it draws.

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/VideoServices.h"
#include "math/Point.h"
#include "string/StringTesting.h"
#include "surface/Surface.h"
#include "support/TestSupport.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Capture.h"
#include "video/RendererServices.h"
#include "SizedWindow.h"
#include "VideoTesting.h"

namespace {

namespace fs = std::filesystem;
using string_testing::text;
using testing_support::CaptureStream;
using testing_support::TempDir;

// A canvas whose screenshot is a picture of the asked size: the top half red,
// the bottom half blue, and alpha 0 all over, as a back buffer without alpha
// may read.
class ScreenshotCanvas : public video_testing::RecordingCanvas {
public:
    // Counts each call and records the rectangle; when answers is false it returns false before
    // touching target, and otherwise it fills a picture of the asked size: for 48 rows, rows 0 to
    // 23 are red and rows 24 to 47 blue, all with alpha 0.
    bool screenshot(const math::Rectangle& rectangle, surface::Surface& target) override {
        ++shots;
        asked = rectangle;
        if (!answers) return false;
        const auto width = static_cast<std::uint32_t>(rectangle.m_w);
        const auto height = static_cast<std::uint32_t>(rectangle.m_h);
        target.allocate(width, height, surface::RGBA8888);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                y < height / 2 ? target.setPixel(x, y, 255, 0, 0, 0) : target.setPixel(x, y, 0, 0, 255, 0);
        return true;
    }
    // Counts calls whether or not they succeed.
    unsigned shots = 0;
    math::Rectangle asked;
    // Tests set this to false to make every later screenshot fail.
    bool answers = true;
};

class CaptureTest : public ::testing::Test {
protected:
    // The start-up must exist before its database path is set; the 64×48 window sets the rectangle
    // the capture asks for, and the canvas must be the installed instance for the capture to reach
    // it.
    void SetUp() override {
        startUp = new bang::FrameworkStartUp(false);
        startUp->database().setPath(text(data.path()));
        video_testing::SizedWindow::install(64, 48);
        // The fixture keeps a raw pointer so it can read shots and change answers; the canvas is
        // given up through destroyInstance in TearDown, not deleted here.
        canvas = new ScreenshotCanvas();
        video::Canvas::setInstance(canvas);
    }
    // Input is destroyed too, because a test uses Input::instance(); the start-up is deleted last,
    // after the instances that were set up after it.
    void TearDown() override {
        video::Canvas::destroyInstance();
        video::Window::destroyInstance();
        framework::Input::destroyInstance();
        delete startUp;
    }

    // Reads the settings from script text (a dictionary form).
    void read(const std::string& script) {
        // Each call writes a new numbered file, settings1.!, settings2.! and so on, so earlier
        // scripts are never overwritten.
        const std::string path = data.file("settings" + std::to_string(++m_scripts) + ".!");
        testing_support::writeFile(path, script);
        const bang::Token value = startUp->scriptManager().runFile(text(path));
        // A fatal assertion in a helper returns only from the helper, so the calling test goes on
        // even when the script gives no dictionary.
        ASSERT_EQ(value.type(), bang::TYPE_DICT) << script;
        capture.read(value.dictionary());
    }
    // The files in the capture folder, sorted.
    std::vector<std::string> pictures(const std::string& folder = "video") const {
        std::vector<std::string> names;
        const fs::path path = fs::path(data.path()) / folder;
        // A folder that was never made reads as no pictures.
        if (!fs::exists(path)) return names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
        // Sorted, because directory_iterator gives no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir data;
    bang::FrameworkStartUp* startUp = nullptr;
    ScreenshotCanvas* canvas = nullptr;
    video::Capture capture;

private:
    // Numbers the settings files that read writes.
    unsigned m_scripts = 0;
};

TEST_F(CaptureTest, SettingsReadKeyByKey) {
    EXPECT_EQ(capture.folder().toUtf8(), "video");
    EXPECT_EQ(capture.base().toUtf8(), "frame");
    EXPECT_EQ(capture.format(), video::Capture::FORMAT_JPEG);
    EXPECT_EQ(capture.extension().toUtf8(), "jpg");
    EXPECT_FALSE(capture.isEnabled());
    EXPECT_TRUE(capture.showsMouse());
    EXPECT_EQ(capture.frame(), 0u);
    EXPECT_EQ(capture.skip(), 0u);

    // Keys not in the script keep their values, so enabled is still false.
    read("( folder: \"clips\" base: \"shot\" frame: 7 skip: 3 showMouse: 'false' )");
    EXPECT_EQ(capture.folder().toUtf8(), "clips");
    EXPECT_EQ(capture.base().toUtf8(), "shot");
    EXPECT_EQ(capture.frame(), 7u);
    EXPECT_EQ(capture.skip(), 3u);
    EXPECT_FALSE(capture.showsMouse());
    EXPECT_FALSE(capture.isEnabled());

    // The format's text as written is the extension; the format follows known
    // names in any case and stays for any other.
    struct FormatCase {
        const char* symbol;
        std::int32_t format;
    };
    // The format is kept when a name is not known, so the order matters: "bmp" keeps the 1 left by
    // "PNG", and "gif" keeps the 0 left by "jpeg".
    const FormatCase formats[] = {{"PNG", 1}, {"bmp", 1}, {"jpeg", 0}, {"gif", 0}, {"png", 1}, {"Jpg", 0}};
    for (const FormatCase& c : formats) {
        read(std::string("( format: '") + c.symbol + "' )");
        EXPECT_EQ(capture.extension().toUtf8(), c.symbol);
        EXPECT_EQ(capture.format(), c.format) << c.symbol;
    }

    // A value of the wrong type is left out (with a log line).
    CaptureStream log;
    // Both values are left out: 12 is a number, and "png" in double quotes is not the
    // single-quoted form the format cases use, so the extension stays "Jpg".
    read("( folder: 12 format: \"png\" )");
    EXPECT_EQ(capture.folder().toUtf8(), "clips");
    EXPECT_EQ(capture.extension().toUtf8(), "Jpg");
    EXPECT_NE(log.text().find("video::Capture::read"), std::string::npos);

    read("( enabled: 'true' )");
    EXPECT_TRUE(capture.isEnabled());
    read("( enabled: 'false' )");
    EXPECT_FALSE(capture.isEnabled());
}

TEST_F(CaptureTest, PicturesAreTakenEverySkipPlusOneFramesWithRisingNumbers) {
    read("( enabled: 'true' skip: 2 )");
    // With skip 2, the first call and then every third call take a picture: calls 1, 4 and 7 each
    // add a file.
    const std::vector<std::vector<std::string>> after = {
        {"frame0000.jpg"},
        {"frame0000.jpg"},
        {"frame0000.jpg"},
        {"frame0000.jpg", "frame0001.jpg"},
        {"frame0000.jpg", "frame0001.jpg"},
        {"frame0000.jpg", "frame0001.jpg"},
        {"frame0000.jpg", "frame0001.jpg", "frame0002.jpg"},
    };
    for (unsigned frame = 0; frame < after.size(); ++frame) {
        capture.frameRendered();
        EXPECT_EQ(pictures(), after[frame]) << "after frame " << frame + 1;
    }
    // Three screenshots in seven calls, each of the whole 64×48 window from the origin; the frame
    // number counts pictures, not calls.
    EXPECT_EQ(canvas->shots, 3u);
    EXPECT_EQ(canvas->asked.m_x, 0.0f);
    EXPECT_EQ(canvas->asked.m_y, 0.0f);
    EXPECT_EQ(canvas->asked.m_w, 64.0f);
    EXPECT_EQ(canvas->asked.m_h, 48.0f);
    EXPECT_EQ(capture.frame(), 3u);
    EXPECT_EQ(capture.skipCounter(), 2u);

    // Enabling again takes the next frame at once.
    capture.setEnabled(true);
    // Although capture was already enabled, setEnabled(true) starts the skip over, so this call
    // takes picture 4 at once.
    capture.frameRendered();
    EXPECT_EQ(capture.frame(), 4u);

    // Disabled: no picture, no count.
    capture.setEnabled(false);
    capture.frameRendered();
    EXPECT_EQ(capture.frame(), 4u);
    // While disabled, no screenshot is asked for, so shots stays at 4.
    EXPECT_EQ(canvas->shots, 4u);
}

TEST_F(CaptureTest, NumbersAreNeverCut) {
    read("( enabled: 'true' frame: 12345 format: 'png' folder: \"clips\" base: \"take\" )");
    capture.frameRendered();
    capture.frameRendered();
    // The four-digit padding seen in frame0000 never cuts a longer number: 12345 stays whole and
    // the next one is 12346.
    EXPECT_EQ(pictures("clips"), (std::vector<std::string>{"take12345.png", "take12346.png"}));
}

// Runs a command and answers its standard output; "" when it fails.
std::string run(const std::string& command) {
    std::string output;
    // Uses POSIX popen and pclose.
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    // A non-zero exit status throws away any output, so callers see a failed command and empty
    // output alike as "".
    return pclose(pipe) == 0 ? output : std::string();
}

TEST_F(CaptureTest, JPEGFramesOpenInAnIndependentDecoder) {
    read("( enabled: 'true' )");
    capture.frameRendered();
    const std::string file = data.file("video/frame0000.jpg");
    ASSERT_TRUE(fs::exists(file));

    // djpeg -pnm writes a binary PPM: a text header of magic, width, height and maximum, then raw
    // RGB bytes.
    const std::string ppm = run("djpeg -pnm '" + file + "'");
    ASSERT_FALSE(ppm.empty()) << "djpeg could not decode " << file;
    std::istringstream header(ppm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    ASSERT_EQ(magic, "P6");   // colour, not greyscale
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    // The +1 skips the single whitespace byte between the header's maximum and the pixel bytes.
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    // The exact size makes sure no bytes are missing and none are left over after 64 × 48 RGB
    // pixels.
    ASSERT_EQ(ppm.size(), start + 64u * 48u * 3u);
    auto pixel = [&](int x, int y) {
        // The byte offset is start + (y × 64 + x) × 3; for pixel (10, 5) that is start + 990.
        const std::size_t at = start + (static_cast<std::size_t>(y) * 64 + x) * 3;
        return std::vector<int>{static_cast<unsigned char>(ppm[at]), static_cast<unsigned char>(ppm[at + 1]),
                                static_cast<unsigned char>(ppm[at + 2])};
    };
    // The first rows are the top of the window: red; the last blue.
    for (int c = 0; c < 3; ++c) {
        // The tolerance of 8 allows for JPEG loss; (10, 5) lies in the red top rows and (50, 42)
        // in the blue bottom rows.
        EXPECT_NEAR(pixel(10, 5)[c], (std::vector<int>{255, 0, 0})[c], 8);
        EXPECT_NEAR(pixel(50, 42)[c], (std::vector<int>{0, 0, 255})[c], 8);
    }
}

// A PNG reader independent of libpng: checks every chunk's CRC, inflates the
// image data with zlib, undoes the row filters and prints the width, height,
// colour type and the RGBA of two pixels.
constexpr const char* PNG_READER = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
pos, idat = 8, b''
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    crc, = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
    assert zlib.crc32(kind + body) & 0xffffffff == crc, 'crc'
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
assert depth == 8
channels = {2: 3, 6: 4}[colour]
raw = zlib.decompress(idat)
stride = width * channels
rows, previous = [], bytearray(stride)
for y in range(height):
    kind = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b = previous[i]
        c = previous[i - channels] if i >= channels else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    previous = line
def rgba(x, y):
    px = rows[y][x * channels:(x + 1) * channels]
    return list(px) + ([255] if channels == 3 else [])
print(width, height, colour, *rgba(10, 5), *rgba(50, 42))
)";

TEST_F(CaptureTest, PNGFramesAreOpaqueAndOpenInAnIndependentDecoder) {
    read("( enabled: 'true' format: 'png' )");
    capture.frameRendered();
    const std::string file = data.file("video/frame0000.png");
    ASSERT_TRUE(fs::exists(file));

    const std::string script = data.file("png.py");
    testing_support::writeFile(script, PNG_READER);
    // Falls back to python3 from PATH when /usr/bin/python3 is missing.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const std::string decoded = run(python + " '" + script + "' '" + file + "'");
    ASSERT_FALSE(decoded.empty()) << "the PNG reader refused " << file;
    std::istringstream values(decoded);
    std::vector<int> got;
    for (int value = 0; values >> value;) got.push_back(value);
    // Eleven numbers: width, height, colour type, then four RGBA values for each of two pixels;
    // the colour type is not checked.
    ASSERT_EQ(got.size(), 11u) << decoded;
    EXPECT_EQ(got[0], 64);
    EXPECT_EQ(got[1], 48);
    // Red above, blue below, and both fully opaque although the screenshot's
    // alpha was 0.
    EXPECT_EQ(std::vector<int>(got.begin() + 3, got.begin() + 7), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<int>(got.begin() + 7, got.end()), (std::vector<int>{0, 0, 255, 255}));

    // Our own reader agrees.
    surface::Surface back;
    // The project's own Surface loader must also accept the file and see it as opaque.
    ASSERT_TRUE(back.loadFromFile(text(file)));
    EXPECT_TRUE(back.isOpaque());
}

TEST_F(CaptureTest, FailuresAreReportedAndTheCountGoesOn) {
    // The data folder lies under a file: the capture folder cannot be made.
    testing_support::writeFile(data.file("plain"), "not a folder");
    // A regular file as the data path means the video folder under it cannot be created.
    startUp->database().setPath(text(data.file("plain")));
    read("( enabled: 'true' skip: 1 )");
    {
        CaptureStream log;
        capture.frameRendered();
        const std::string written = log.text();
        EXPECT_NE(written.find("WARNING"), std::string::npos);
        EXPECT_NE(written.find(".\\source\\video\\Capture(124)"), std::string::npos) << written;
        EXPECT_NE(written.find("video::Capture::frameRendered()"), std::string::npos);
        EXPECT_NE(written.find("Failed to create folder to save video: " + data.file("plain") + "/video"),
                  std::string::npos);
        EXPECT_NE(written.find("Failed to save JPEG video frame: " + data.file("plain") + "/video/frame0000.jpg"),
                  std::string::npos);
    }
    // The failed save still uses up the frame: with skip 1 the first call counts, so frame is 1
    // and the skip counter 1.
    EXPECT_EQ(capture.frame(), 1u);
    EXPECT_EQ(capture.skipCounter(), 1u);

    // A screenshot that cannot be taken fails the save, not the count.
    startUp->database().setPath(text(data.path()));
    read("( format: 'png' )");
    canvas->answers = false;
    // With skip 1, every second call takes a picture, so this call does nothing.
    capture.frameRendered();   // skipped
    {
        CaptureStream log;
        capture.frameRendered();
        const std::string written = log.text();
        EXPECT_NE(written.find(".\\source\\video\\Capture(143)"), std::string::npos) << written;
        EXPECT_NE(written.find("Failed to save PNG video frame: " + data.path() + "/video/frame0001.png"),
                  std::string::npos);
        // The folder could be made this time, so the only failure is the screenshot, and the file
        // is named frame0001.png after the count that went on.
        EXPECT_EQ(written.find("Failed to create folder"), std::string::npos);
    }
    EXPECT_EQ(capture.frame(), 2u);
    // No file was written by either failure.
    EXPECT_TRUE(pictures().empty());
}

TEST_F(CaptureTest, ThePointerIsDrawnAtTheMouseWhileRecording) {
    Billboard2DManager* billboards = startUp->database().billboard2DManager();
    auto* pointer = new Billboard2D();
    // The capture draws this billboard, looked up in the database's billboard manager by this
    // symbol, as the pointer.
    billboards->add(Symbol(u"korveldPointer"), pointer);
    framework::Input::instance()->mouseMoved(math::Point(30, 40), math::Point(30, 40));

    struct Case {
        bool enabled;
        bool showMouse;
        bool drawn;
    };
    const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        // Emptying the batch first means the vertex count shows only what this render drew.
        canvas->vertexBatch().reset();
        capture.setEnabled(c.enabled);
        read(std::string("( showMouse: '") + (c.showMouse ? "true" : "false") + "' )");
        capture.render(*canvas);
        // The pointer is drawn only while capture is enabled and showMouse is true.
        EXPECT_EQ(canvas->vertexBatch().vertexCount() != 0, c.drawn) << c.enabled << c.showMouse;
    }
    // The pointer was moved to the mouse position given to Input.
    EXPECT_EQ(pointer->position(), math::Vector2D(30.0f, 40.0f));
}

}  // namespace

namespace {

class CaptureApplication : public Framework {
public:
    // The smallest Framework subclass; only the application name is given.
    String applicationName() override { return String(u"CaptureTest"); }
};

// The framework owns the capture and the meter through the renderer's video
// services: its settings reader, its frame end, its switches reach them.
TEST(FrameworkCaptureTest, TheFrameworkDrivesTheCaptureAndTheMeter) {
    TempDir data;
    framework::installVideoServices(std::make_unique<video::RendererServices>());
    // The cast is valid because these exact services were installed on the line before.
    auto& services = static_cast<video::RendererServices&>(framework::videoServices());
    auto* app = new CaptureApplication();
    Framework::setInstance(app);
    Database::defaultDatabase()->setPath(text(data.path()));
    video_testing::SizedWindow::install(32, 16);
    auto* canvas = new ScreenshotCanvas();
    video::Canvas::setInstance(canvas);

    bang::Dictionary capture;
    capture.insert(Symbol(u"enabled"), bang::Token(Symbol(u"true")));
    capture.insert(Symbol(u"format"), bang::Token(Symbol(u"png")));
    bang::Dictionary settings;
    settings.insert(Symbol(u"videoCapture"), bang::Token(capture));
    // Capture settings are read from the "videoCapture" key of the framework's settings.
    app->readSettings(settings);
    EXPECT_TRUE(services.capture().isEnabled());
    EXPECT_EQ(services.frameCapture(), &services.capture());

    app->frameRendered();
    // The picture lands under the default database's path, in the default video folder.
    EXPECT_TRUE(fs::exists(data.file("video/frame0000.png")));
    app->toggleVideoCapture();
    EXPECT_FALSE(services.capture().isEnabled());
    app->frameRendered();
    // While capture is toggled off, the frame end takes no picture, so the count stays at 1.
    EXPECT_EQ(services.capture().frame(), 1u);
    app->toggleVideoCapture();
    EXPECT_TRUE(services.capture().isEnabled());

    EXPECT_FALSE(services.fpsMeter().isVisible());
    app->showFramerate(true);
    EXPECT_TRUE(app->isFramerateShown());
    EXPECT_TRUE(services.fpsMeter().isVisible());
    // The meter reached through the interface is the same object as the services' fpsMeter.
    EXPECT_EQ(services.frameRateMeter(), &services.fpsMeter());
    app->showFramerate(false);
    EXPECT_FALSE(services.fpsMeter().isVisible());

    video::Canvas::destroyInstance();
    video::Window::destroyInstance();
    Framework::destroyInstance();
    // Installing null removes the services after the instances have been destroyed.
    framework::installVideoServices(nullptr);
}

}  // namespace
