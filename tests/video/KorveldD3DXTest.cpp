/*
 * Checks the device table and the KorveldD3DX context against FakeGraphicsDevice, which logs each
 * call it receives as a string in calls, can be told through fail to return a chosen result from a
 * named call, and keeps the texels of the textures it creates. The device-table tests call
 * enumerateDevices directly and read the results through deviceTable, deviceCount and devicesSeen.
 * The context tests build the environment through the FakeDeviceTest fixture's openWindow and
 * compare call logs, call counts and captured error text. Calling TearDown then SetUp inside a
 * test gives it a fresh fake and context.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkErrorReport.h"
#include "framework/VideoServices.h"
#include "platform/Window.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "video/DeviceInfo.h"
#include "video/KorveldD3DX.h"
#include "video/RendererServices.h"
#include "video/VideoTesting.h"

namespace {

namespace g = platform::graphics;
using platform::DeviceGuid;
using platform::DisplayMode;
using video::FakeGraphicsDevice;
using video::KorveldD3DX;
using video_testing::FakeDeviceTest;

// Copies the first device of the fake's primary driver for this guid and replaces its render
// depths, so tests can vary which display depths a device renders.
platform::DeviceRecord deviceRecord(const DeviceGuid& guid, bool hardware, std::uint32_t depths) {
    platform::DeviceRecord record = FakeGraphicsDevice::primaryDriver(guid, hardware).devices[0];
    record.description.renderDepths = depths;
    return record;
}

// ---- the device table ----------------------------------------------------------------------

TEST(DeviceTableTest, EnumerationFailsWhenNothingIsSeenOrAccepted) {
    // With no drivers nothing is seen; with one driver whose device renders no depth, one device
    // is seen but none is accepted, and each case has its own error code.
    FakeGraphicsDevice fake;
    fake.drivers.clear();
    EXPECT_EQ(video::enumerateDevices(fake, nullptr), video::ERROR_NO_DEVICE_SEEN);

    fake.drivers.push_back(FakeGraphicsDevice::primaryDriver(platform::TNL_HAL_DEVICE, true));
    fake.drivers[0].devices[0].description.renderDepths = 0;   // renders none of the modes
    EXPECT_EQ(video::enumerateDevices(fake, nullptr), video::ERROR_NO_DEVICE_ACCEPTED);
    EXPECT_EQ(video::devicesSeen(), 1u);
    EXPECT_EQ(video::deviceCount(), 0u);
}

TEST(DeviceTableTest, ADeviceKeepsTheModesOfTheDepthsItRenders) {
    FakeGraphicsDevice fake;
    fake.drivers[0].modes.push_back({320, 200, 8, 60});
    // The device renders only 16 and 32 bits, so the 8-bit mode added here and every 24-bit mode
    // are dropped; the assertion expects four modes to remain.
    fake.drivers[0].devices[0].description.renderDepths = g::DEPTH_16 | g::DEPTH_32;
    ASSERT_EQ(video::enumerateDevices(fake, nullptr), g::OK);
    const video::DeviceInfo& info = video::deviceTable()[0];
    ASSERT_EQ(info.modes.size(), 4u);
    for (const DisplayMode& mode : info.modes) EXPECT_NE(mode.bitsPerPixel, 24u);
    EXPECT_TRUE(info.hardware);
    EXPECT_TRUE(info.desktopCompatible);
    EXPECT_TRUE(info.windowed);
    EXPECT_FALSE(info.hasDriverGuid);
    EXPECT_STREQ(info.description, "Fake device");
}

// The secondary driver brings a guid and a 60-character name, a hardware device and a software
// device; the software one is counted as seen but not kept, which gives three seen and two in the
// table.
TEST(DeviceTableTest, SecondaryDriversLendTheirNameAndLoseTheirSoftwareDevices) {
    FakeGraphicsDevice fake;
    platform::DriverRecord secondary = FakeGraphicsDevice::primaryDriver(platform::HAL_DEVICE, true);
    secondary.hasGuid = true;
    secondary.guid.bytes[0] = 7;
    secondary.description = std::string(60, 'x');   // longer than a record holds
    secondary.devices.push_back(deviceRecord(platform::RGB_DEVICE, false, g::DEPTH_32));
    fake.drivers.push_back(secondary);
    ASSERT_EQ(video::enumerateDevices(fake, nullptr), g::OK);
    EXPECT_EQ(video::devicesSeen(), 3u);
    ASSERT_EQ(video::deviceCount(), 2u);
    const video::DeviceInfo& info = video::deviceTable()[1];
    // The 60-character name is cut to 39 characters.
    EXPECT_EQ(std::strlen(info.description), 39u);
    EXPECT_TRUE(info.hasDriverGuid);
    EXPECT_EQ(info.driverGuidPointer()->bytes[0], 7);
    // A device from a driver that has a guid is marked neither desktop compatible nor windowed.
    EXPECT_FALSE(info.desktopCompatible);
    EXPECT_FALSE(info.windowed);
}

TEST(DeviceTableTest, TheConfirmationRefusesDevices) {
    FakeGraphicsDevice fake;
    // The confirmation callback receives each device's description; returning FAILED for every
    // device leaves none accepted.
    auto refuseAll = [](const platform::DeviceDescription&) -> platform::GraphicsResult { return g::FAILED; };
    EXPECT_EQ(video::enumerateDevices(fake, refuseAll), video::ERROR_NO_DEVICE_ACCEPTED);
}

TEST(DeviceTableTest, HoldsTwentyDevicesAndCountsTheRest) {
    FakeGraphicsDevice fake;
    // Twenty copies are added to the one device already there, making 21; the table keeps
    // MAX_DEVICES of them and devicesSeen still counts all 21.
    for (int i = 0; i < 20; ++i) fake.drivers[0].devices.push_back(fake.drivers[0].devices[0]);
    ASSERT_EQ(video::enumerateDevices(fake, nullptr), g::OK);
    EXPECT_EQ(video::devicesSeen(), 21u);
    EXPECT_EQ(video::deviceCount(), video::MAX_DEVICES);
}

TEST(DeviceTableTest, TheDefaultChoicePrefersTransformAndLightingThenHardwareThenSoftwareThenReference) {
    struct Case {
        std::vector<platform::DeviceRecord> devices;
        bool softwareOnly;
        const char* expected;   // the chosen device's identifier, or "" for none
    };
    const platform::DeviceRecord tnl = deviceRecord(platform::TNL_HAL_DEVICE, true, g::DEPTH_32);
    const platform::DeviceRecord hal = deviceRecord(platform::HAL_DEVICE, true, g::DEPTH_32);
    const platform::DeviceRecord rgb = deviceRecord(platform::RGB_DEVICE, false, g::DEPTH_32);
    const platform::DeviceRecord ref = deviceRecord(platform::REF_DEVICE, false, g::DEPTH_32);
    // The order of the devices in each list does not affect the choice. With softwareOnly the
    // hardware devices are skipped and rgb beats ref, and a list with only hardware devices fits
    // nothing.
    const Case cases[] = {
        {{ref, rgb, hal, tnl}, false, "tnl"}, {{ref, rgb, hal}, false, "hal"}, {{ref, rgb}, false, "rgb"},
        {{ref}, false, "ref"},                {{tnl, hal, ref, rgb}, true, "rgb"}, {{tnl, ref}, true, "ref"},
        {{tnl, hal}, true, ""},
    };
    // Any guid other than the three tested maps to "rgb"; only the four device guids appear in the
    // cases.
    auto name = [](const DeviceGuid& guid) -> std::string {
        if (guid == platform::TNL_HAL_DEVICE) return "tnl";
        if (guid == platform::HAL_DEVICE) return "hal";
        if (guid == platform::REF_DEVICE) return "ref";
        return "rgb";
    };
    for (const Case& c : cases) {
        FakeGraphicsDevice fake;
        fake.drivers[0].devices = c.devices;
        ASSERT_EQ(video::enumerateDevices(fake, nullptr), g::OK);
        // Every device is set to not windowed first, so the later check shows that
        // selectDefaultDevice itself marks the device it chooses as windowed.
        for (unsigned i = 0; i < video::deviceCount(); ++i) video::deviceTable()[i].windowed = false;
        video::DeviceInfo* chosen = nullptr;
        const platform::GraphicsResult result = video::selectDefaultDevice(chosen, c.softwareOnly);
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(result, video::ERROR_NO_DEVICE_FITS);
            continue;
        }
        ASSERT_EQ(result, g::OK);
        EXPECT_EQ(name(chosen->guid), c.expected);
        EXPECT_TRUE(chosen->windowed);
    }
}

// ---- building the environment ---------------------------------------------------------------

class KorveldD3DXTest : public FakeDeviceTest {};

TEST_F(KorveldD3DXTest, AWindowedContextIsBuiltStepByStep) {
    openWindow(800, 600, false, true, true);
    EXPECT_TRUE(context().ready());
    EXPECT_TRUE(context().isReady());
    EXPECT_TRUE(context().stencilBuffer());
    EXPECT_TRUE(context().hasZBuffer());
    EXPECT_EQ(context().maxClipPlanes(), 6u);
    EXPECT_EQ(context().maxActiveLights(), 8u);
    EXPECT_EQ(context().windowHandle(), shell->window);
    // The order is fixed: display and cooperative level, primary surface and clipper, back buffer,
    // then Direct3D and the device. The device description and back-buffer format are read before
    // the z buffer is made, and texture formats are enumerated after it. The clear flags are 7
    // here and 3 in the no-stencil test below.
    const std::vector<std::string> expected = {
        "enumerate",
        "windowRectangle",
        "createDisplay primary",
        "setCooperativeLevel normal",
        "displayMode",
        "createPrimarySurface window",
        "createClipper",
        "createBackBuffer 800 600",
        "openDirect3D",
        "createDevice tnl",
        "setViewport 0 0 800 600 0 1",
        "deviceDescription",
        "describeBackBuffer",
        "enumerateZBufferFormats",
        "createZBuffer 800 600 32 stencil video",
        "enumerateTextureFormats",
        "clear 7 FF000000 1 0",
        "setViewport 0 0 800 600 0 1",
    };
    EXPECT_EQ(fake->calls, expected);
    // One format is chosen per surface format, in the order listed in TextureFormatTest: index 5
    // (rgba8888) is 32 bits and index 1 (rgb565) has green mask 0x07E0.
    ASSERT_EQ(context().chosenTextureFormats().size(), 6u);
    EXPECT_EQ(context().chosenTextureFormats().get(5).bitCount, 32u);
    EXPECT_EQ(context().chosenTextureFormats().get(1).greenMask, 0x07E0u);
}

TEST_F(KorveldD3DXTest, FullScreenTakesTheLast32BitModeOfTheWindowSizeElseTheLast16BitOne) {
    struct Case {
        std::vector<DisplayMode> modes;
        const char* expected;   // the mode set, or "" when there is none to take (a window then)
    };
    // Within the modes of exactly 800 by 600, the last 32-bit one wins, so the 75 Hz mode beats
    // the 60 Hz one. With no 32-bit mode, the last 16-bit one wins. A 24-bit mode alone, another
    // size or a width of 801 leaves nothing to take.
    const Case cases[] = {
        {{{800, 600, 16, 60}, {800, 600, 24, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}}, "setDisplayMode 800 600 32 60"},
        {{{800, 600, 32, 60}, {800, 600, 32, 75}, {800, 600, 16, 85}}, "setDisplayMode 800 600 32 75"},
        {{{800, 600, 16, 60}, {800, 600, 24, 60}, {800, 600, 16, 75}}, "setDisplayMode 800 600 16 75"},
        {{{800, 600, 24, 60}, {640, 480, 32, 60}}, ""},
        {{{801, 600, 32, 60}}, ""},
    };
    for (const Case& c : cases) {
        // Gives each case a fresh fake and context; the fixture's own TearDown still runs once
        // after the loop.
        TearDown();
        SetUp();
        fake->drivers[0].modes = c.modes;
        testing_support::CaptureStream log(testing_support::CaptureStream::Error);
        openWindow(800, 600, true);
        const std::vector<std::string> set = fake->callsStartingWith("setDisplayMode");
        if (std::string(c.expected).empty()) {
            // Without full screen: a window of the same size, and one log line.
            EXPECT_TRUE(set.empty());
            EXPECT_TRUE(context().ready());
            EXPECT_FALSE(context().isFullscreen());
            EXPECT_FALSE(video::Window::instance()->isFullscreen());
            // The fallback builds the windowed path, with one clipper and an 800 by 600 back
            // buffer, and logs its message without any Direct3D error text.
            EXPECT_EQ(fake->countCalls("createClipper"), 1u);
            EXPECT_EQ(fake->callsStartingWith("createBackBuffer").back(), "createBackBuffer 800 600");
            EXPECT_EQ(log.text().find("Direct3D Error"), std::string::npos) << log.text();
            EXPECT_NE(log.text().find("Full screen is not available (the display has no mode of 800 by 600); "
                                      "opening a window of 800 by 600 instead"),
                      std::string::npos)
                << log.text();
        } else {
            ASSERT_EQ(set.size(), 1u);
            EXPECT_EQ(set[0], c.expected);
            EXPECT_TRUE(context().ready());
            // Full screen attaches one back buffer and creates no clipper.
            EXPECT_EQ(fake->countCalls("createClipper"), 0u);
            EXPECT_EQ(fake->countCalls("attachBackBuffer"), 1u);
        }
    }
}

TEST_F(KorveldD3DXTest, StencilIsOnlyUsedOnTheTransformAndLightingDevice) {
    // Replacing the driver with a HAL device turns off stencil even though it is requested: the z
    // buffer is made without stencil and the clear flags drop from 7 to 3.
    fake->drivers[0] = FakeGraphicsDevice::primaryDriver(platform::HAL_DEVICE, true);
    openWindow(800, 600, false, true, true);
    EXPECT_TRUE(context().ready());
    EXPECT_FALSE(context().stencilBuffer());
    EXPECT_EQ(fake->countCalls("enumerate"), 2u);
    EXPECT_EQ(fake->callsStartingWith("createZBuffer").front(), "createZBuffer 800 600 32 nostencil video");
    EXPECT_EQ(fake->callsStartingWith("clear").front(), "clear 3 FF000000 1 0");
}

TEST_F(KorveldD3DXTest, AFailingHardwareDeviceIsReplacedByTheSoftwareOne) {
    fake->drivers[0].devices.push_back(deviceRecord(platform::RGB_DEVICE, false, g::DEPTH_16 | g::DEPTH_32));
    // Only the first createDevice fails. The error is reported under initialize3DEnvironment and
    // not under createContext, because the second attempt, on the software device, succeeds.
    fake->fail("createDevice", g::FAILED, 1);
    testing_support::CaptureStream errors;
    openWindow();
    const std::string reported = errors.text();
    EXPECT_NE(reported.find("video::KorveldD3DX::initialize3DEnvironment"), std::string::npos);
    EXPECT_EQ(reported.find("video::KorveldD3DX::createContext"), std::string::npos);
    EXPECT_TRUE(context().ready());
    EXPECT_EQ(fake->callsStartingWith("createDevice"), (std::vector<std::string>{"createDevice tnl", "createDevice software"}));
    ASSERT_NE(context().chosenDevice(), nullptr);
    EXPECT_FALSE(context().chosenDevice()->hardware);
    // The failed attempt was taken down before the second one.
    EXPECT_EQ(fake->countCalls("releaseDisplay"), 1u);
}

TEST_F(KorveldD3DXTest, WhenTheSoftwareDeviceFailsTooTheContextIsNotReady) {
    fake->drivers[0].devices.push_back(deviceRecord(platform::RGB_DEVICE, false, g::DEPTH_32));
    // With no count given every createDevice fails, so both the hardware and the software attempt
    // fail and createContext reports the failure under its own name.
    fake->fail("createDevice", g::FAILED);
    testing_support::CaptureStream errors;
    EXPECT_EQ(context().createContext(false, shell->window, true, false, Size2D(800, 600)), g::FAILED);
    EXPECT_NE(errors.text().find("video::KorveldD3DX::createContext"), std::string::npos);
    EXPECT_FALSE(context().ready());
    EXPECT_FALSE(context().isReady());
    EXPECT_EQ(fake->countCalls("createDevice"), 2u);
}

TEST_F(KorveldD3DXTest, ADesktopOf256ColoursGivesNoEnvironment) {
    // An 8-bit desktop stops the build before any primary surface is created.
    fake->desktopMode.bitsPerPixel = 8;
    testing_support::CaptureStream errors;
    EXPECT_EQ(context().createContext(false, shell->window, true, false, Size2D(800, 600)), g::FAILED);
    EXPECT_EQ(fake->countCalls("createPrimarySurface"), 0u);
    EXPECT_FALSE(context().isReady());
}

TEST_F(KorveldD3DXTest, ADeviceThatNeedsNoZBufferGetsNone) {
    // A device with the ZBUFFERLESS_HSR raster cap is given no z buffer at all.
    fake->drivers[0].devices[0].description.triangleRasterCaps = g::RASTERCAPS_ZBUFFERLESS_HSR;
    openWindow();
    EXPECT_TRUE(context().ready());
    EXPECT_FALSE(context().hasZBuffer());
    EXPECT_EQ(fake->countCalls("createZBuffer"), 0u);
}

TEST_F(KorveldD3DXTest, TheZBufferSearchDropsStencilBeforeGivingUp) {
    platform::PixelFormat plain;
    plain.flags = g::PF_ZBUFFER;
    plain.bitCount = 16;
    // The only z format has no stencil, so the stencil request is dropped and a 16-bit z buffer is
    // made; with no z formats at all the context is not ready and no z buffer is attempted.
    fake->zBufferFormats = {plain};
    openWindow(800, 600, false, true, true);
    EXPECT_TRUE(context().ready());
    EXPECT_FALSE(context().stencilBuffer());
    EXPECT_EQ(fake->callsStartingWith("createZBuffer").front(), "createZBuffer 800 600 16 nostencil video");

    TearDown();
    SetUp();
    fake->zBufferFormats.clear();
    testing_support::CaptureStream errors;
    openWindow();
    EXPECT_FALSE(context().ready());
    EXPECT_EQ(fake->countCalls("createZBuffer"), 0u);
}

TEST_F(KorveldD3DXTest, WithoutAWindowThereIsNoEnvironment) {
    testing_support::CaptureStream errors;
    // A null window handle fails before any display is created.
    EXPECT_EQ(context().createContext(false, nullptr, true, false, Size2D(800, 600)), g::FAILED);
    EXPECT_EQ(fake->countCalls("createDisplay"), 0u);
}

TEST_F(KorveldD3DXTest, ReferencesLeftOnTheDeviceCloseTheWindow) {
    openWindow();
    // With the fake reporting one reference left on the device, change3DEnvironment returns
    // ERROR_REFERENCES_REMAIN, leaves the context not ready and queues a CLOSE event for the
    // window.
    fake->deviceReferencesLeft = 1;
    testing_support::CaptureStream errors;
    EXPECT_EQ(context().change3DEnvironment(), KorveldD3DX::ERROR_REFERENCES_REMAIN);
    EXPECT_FALSE(context().ready());
    platform::WindowEvent event;
    ASSERT_TRUE(platform::pollWindowEvent(event));
    EXPECT_EQ(event.kind, platform::WindowEvent::CLOSE);
}

TEST_F(KorveldD3DXTest, SwitchingToFullScreenAndBackChangesTheWindowStyle) {
    openWindow();
    context().setFullscreen(true);
    EXPECT_TRUE(context().ready());
    EXPECT_EQ(fake->callsStartingWith("setWindowStyle").back(), "setWindowStyle 80000008");
    EXPECT_EQ(fake->countCalls("setDisplayMode"), 1u);
    // Asking for the full-screen state the context already has makes no further style call.
    context().setFullscreen(true);   // unchanged: nothing happens
    EXPECT_EQ(fake->countCalls("setWindowStyle"), 1u);
    context().setFullscreen(false);
    EXPECT_EQ(fake->countCalls("setWindowStyle"), 2u);
    EXPECT_NE(fake->callsStartingWith("setWindowStyle").back(), "setWindowStyle 80000008");
    // Back at the frame the window had before.
    EXPECT_EQ(fake->callsStartingWith("placeWindow").back(), "placeWindow 96 20 904 654");
    EXPECT_FALSE(context().isFullscreen());
}

TEST_F(KorveldD3DXTest, PresentingCopiesTheBackBufferToTheClientArea) {
    // Before any window is opened there is nothing to present.
    EXPECT_EQ(context().present(), KorveldD3DX::ERROR_NOTHING_TO_PRESENT);
    openWindow();
    EXPECT_EQ(context().present(), g::OK);
    EXPECT_EQ(fake->callsStartingWith("blitToWindow").back(), "blitToWindow 100 50 900 650");
    // A window moved wholly above and to the left of the screen draws nothing.
    fake->client = {-900, -700, -100, -100};
    const unsigned blits = fake->countCalls("blitToWindow");
    EXPECT_EQ(context().present(), g::OK);
    EXPECT_EQ(fake->countCalls("blitToWindow"), blits);
    context().setFullscreen(true);
    EXPECT_EQ(context().present(), g::OK);
    EXPECT_EQ(fake->countCalls("flip"), 1u);
}

TEST_F(KorveldD3DXTest, ListsTheDisplayModesOfTheDefaultDevice) {
    // Both 640 by 480 modes, at 16 and 32 bits, are listed, so equal sizes are not merged; only
    // the 8-bit mode is dropped, leaving three in the driver's order.
    fake->drivers[0].modes = {{640, 480, 16, 60}, {640, 480, 32, 60}, {800, 600, 32, 75}, {1024, 768, 8, 60}};
    container::Vector<Size2D> modes;
    ASSERT_EQ(context().listDisplayModes(modes, true, false), g::OK);
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes.get(0).w, 640u);
    EXPECT_EQ(modes.get(1).h, 480u);
    EXPECT_EQ(modes.get(2).w, 800u);
}

// ---- textures ---------------------------------------------------------------------------------------

TEST(MipLevelsTest, HalvingsStopAtTwoByTwo) {
    const std::uint32_t widths[] = {1, 2, 4, 8, 16, 256, 1024};
    // Levels run from the width down to 2 by 2: 8 gives 8, 4, 2 (three levels), 1024 gives ten,
    // and 1 or 2 give one.
    const std::uint32_t levels[] = {1, 1, 2, 3, 4, 8, 10};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(KorveldD3DX::mipLevelCount(widths[i]), levels[i]) << widths[i];
}

// The device allows 128 wide and 512 tall, yet a 256 by 256 request becomes 128 by 128. The
// mipmapped textures get mipLevelCount(128) = 7 and mipLevelCount(64) = 6 levels; with the first
// argument false, a single level is made.
TEST_F(KorveldD3DXTest, TexturesAreClampedToTheDeviceLimit) {
    fake->drivers[0].devices[0].description.maxTextureWidth = 128;
    fake->drivers[0].devices[0].description.maxTextureHeight = 512;
    openWindow();
    std::unique_ptr<platform::TextureSurface> texture;
    EXPECT_EQ(context().createTexture(true, 256, 256, surface::RGBA8888, texture), g::OK);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(fake->callsStartingWith("createTexture").back(), "createTexture 128 128 7 32 managed");
    EXPECT_EQ(context().createTexture(true, 64, 64, surface::RGB565, texture), g::OK);
    EXPECT_EQ(fake->callsStartingWith("createTexture").back(), "createTexture 64 64 6 16 managed");
    EXPECT_EQ(context().createTexture(false, 256, 256, surface::RGBA8888, texture), g::OK);
    EXPECT_EQ(fake->callsStartingWith("createTexture").back(), "createTexture 128 128 1 32 managed");
}

TEST_F(KorveldD3DXTest, AFailedTextureIsReportedAndStillSucceeds) {
    openWindow();
    // The failure is reported with the method's name and the error's name, yet createTexture
    // returns OK and leaves the texture null.
    fake->fail("createTexture", g::OUT_OF_VIDEO_MEMORY);
    std::unique_ptr<platform::TextureSurface> texture;
    testing_support::CaptureStream errors;
    EXPECT_EQ(context().createTexture(true, 256, 256, surface::RGBA8888, texture), g::OK);
    EXPECT_EQ(texture, nullptr);
    const std::string reported = errors.text();
    EXPECT_NE(reported.find("video::KorveldD3DX::createTexture"), std::string::npos);
    EXPECT_NE(reported.find("DDERR_OUTOFVIDEOMEMORY"), std::string::npos);
}

TEST_F(KorveldD3DXTest, SoftwareDevicesKeepTexturesInSystemMemory) {
    // On a software device, both the texture and the z buffer are placed in system memory.
    fake->drivers[0] = FakeGraphicsDevice::primaryDriver(platform::RGB_DEVICE, false);
    openWindow();
    std::unique_ptr<platform::TextureSurface> texture;
    context().createTexture(false, 8, 8, surface::RGBA8888, texture);
    EXPECT_EQ(fake->callsStartingWith("createTexture").back(), "createTexture 8 8 1 32 system");
    EXPECT_EQ(fake->callsStartingWith("createZBuffer").back(), "createZBuffer 800 600 32 nostencil system");
}

platform::PixelFormat rgbFormat(std::uint32_t bits, std::uint32_t r, std::uint32_t gm, std::uint32_t b,
                                std::uint32_t a) {
    platform::PixelFormat format;
    // The alpha flag is set only when an alpha mask is given.
    format.flags = g::PF_RGB | (a ? g::PF_ALPHA_PIXELS : 0);
    format.bitCount = bits;
    format.redMask = r;
    format.greenMask = gm;
    format.blueMask = b;
    format.alphaMask = a;
    return format;
}

TEST(TextureFormatTest, EachSurfaceFormatTakesTheClosestFormatWithTheSameAlpha) {
    const std::vector<platform::PixelFormat> standard = FakeGraphicsDevice::standardTextureFormats();
    container::Vector<platform::PixelFormat> all;
    for (const platform::PixelFormat& format : standard) all.put(format);
    // rgb555, rgb565, rgba5551, rgba4444, rgb888, rgba8888 in that order.
    const int expected[6] = {3, 2, 4, 5, 1, 0};
    for (std::uint32_t format = 0; format < 6; ++format)
        EXPECT_EQ(KorveldD3DX::chooseTextureFormat(all, format), standard[expected[format]]) << format;

    // With only 32-bit formats the 16-bit pictures take them too; a tie goes to the first.
    container::Vector<platform::PixelFormat> wide;
    wide.put(standard[1]);
    wide.put(standard[0]);
    wide.put(rgbFormat(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000));   // the same bits, in another order
    // rgb565 takes standard[1], the rgb888 format, since that is the only one here without alpha.
    // rgba4444 takes standard[0] over the reordered format with the same bits, because the tie
    // goes to the first one put.
    EXPECT_EQ(KorveldD3DX::chooseTextureFormat(wide, surface::RGB565), standard[1]);
    EXPECT_EQ(KorveldD3DX::chooseTextureFormat(wide, surface::RGBA4444), standard[0]);

    // Nothing with alpha: a record without flags.
    container::Vector<platform::PixelFormat> opaque;
    opaque.put(standard[2]);
    // standard[2] is rgb565, which has no alpha, so rgba8888 gets an empty record.
    EXPECT_EQ(KorveldD3DX::chooseTextureFormat(opaque, surface::RGBA8888).flags, 0u);
}

TEST(TextureFormatTest, OnlyPlainRgbFormatsOfSixteenBitsOrMoreAreKept) {
    platform::PixelFormat format = rgbFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    EXPECT_TRUE(KorveldD3DX::isUsableTextureFormat(format));
    struct Case {
        std::uint32_t addFlags;
        std::uint32_t bits;
    };
    // Each case adds one refused flag to a usable 16-bit RGB format, or keeps the flags and drops
    // it to 8 bits.
    const Case refused[] = {{g::PF_LUMINANCE, 16}, {g::PF_BUMP_DUDV, 16}, {g::PF_FOURCC, 16}, {g::PF_ALPHA, 16},
                            {g::PF_ZBUFFER, 16},   {g::PF_STENCIL_BUFFER, 16}, {0, 8}};
    for (const Case& c : refused) {
        platform::PixelFormat other = format;
        other.flags |= c.addFlags;
        other.bitCount = c.bits;
        EXPECT_FALSE(KorveldD3DX::isUsableTextureFormat(other)) << c.addFlags << " " << c.bits;
    }
    format.flags = g::PF_ALPHA_PIXELS;   // not RGB
    EXPECT_FALSE(KorveldD3DX::isUsableTextureFormat(format));
}

// A picture whose pixel (x, y) is (x * 16, y * 16, 100, 200 + x).
void fillPicture(surface::Surface& picture, std::uint32_t size, std::uint32_t format) {
    picture.allocate(size, size, format);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x)
            picture.setPixel(x, y, static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 100,
                             static_cast<std::uint8_t>(200 + x));
}

// A 4 by 4 mipmapped texture has two levels, 4 and 2.
TEST_F(KorveldD3DXTest, FillingWritesEveryLevelAsBlueGreenRedAlpha) {
    openWindow();
    std::unique_ptr<platform::TextureSurface> texture;
    context().createTexture(true, 4, 4, surface::RGBA8888, texture);
    ASSERT_NE(texture, nullptr);
    surface::Surface picture;
    fillPicture(picture, 4, surface::RGBA8888);
    EXPECT_EQ(context().fillTexture(*texture, picture), g::OK);
    const FakeGraphicsDevice::Texture& filled = *fake->textures.back();
    ASSERT_EQ(filled.levels, 2u);
    // Level 0, x 3, y 2 holds picture pixel (48, 32, 100, 203), stored as blue, green, red, alpha.
    const std::uint8_t* texel = filled.texel(0, 3, 2);
    EXPECT_EQ(texel[0], 100);   // blue
    EXPECT_EQ(texel[1], 32);    // green
    EXPECT_EQ(texel[2], 48);    // red
    EXPECT_EQ(texel[3], 203);   // alpha
    // The second level is the 2 by 2 box average.
    const std::uint8_t* half = filled.texel(1, 1, 0);
    // Level 1 texel (1, 0) averages picture x 2 to 3, y 0 to 1: red (32 + 48 + 32 + 48) / 4 = 40,
    // green 8 and alpha 202 in integer division.
    EXPECT_EQ(half[2], (32 + 48 + 32 + 48) / 4);
    EXPECT_EQ(half[1], (0 + 0 + 16 + 16) / 4);
    EXPECT_EQ(half[3], (202 + 203 + 202 + 203) / 4);
    // Nothing is written past a row.
    EXPECT_EQ(filled.texels[0][16], 0xCD);
}

TEST_F(KorveldD3DXTest, SixteenBitTexelsKeepTheHighBitsOfEachChannel) {
    openWindow();
    std::unique_ptr<platform::TextureSurface> texture;
    context().createTexture(false, 2, 2, surface::RGB565, texture);
    ASSERT_NE(texture, nullptr);
    surface::Surface picture;
    picture.allocate(2, 2, surface::RGB888);
    picture.setPixel(1, 0, 255, 128, 8, 0);
    context().fillTexture(*texture, picture);
    const std::uint8_t* texel = fake->textures.back()->texel(0, 1, 0);
    const std::uint16_t value = static_cast<std::uint16_t>(texel[0] | (texel[1] << 8));
    // The channels keep their high bits: red 255 >> 3 = 31, green 128 >> 2 = 32 and blue 8 >> 3 =
    // 1, stored as two little-endian bytes.
    EXPECT_EQ(value, (31u << 11) | (32u << 5) | 1u);
}

TEST_F(KorveldD3DXTest, PicturesWiderThanTheTextureAreHalvedFirst) {
    openWindow();
    std::unique_ptr<platform::TextureSurface> texture;
    context().createTexture(false, 4, 4, surface::RGBA8888, texture);
    ASSERT_NE(texture, nullptr);
    surface::Surface picture;
    fillPicture(picture, 8, surface::RGBA8888);
    context().fillTexture(*texture, picture);
    // The 8 by 8 picture is halved to 4 by 4 first, so level 0 texel (1, 1) averages picture x 2
    // to 3, y 2 to 3: red (32 + 48 + 32 + 48) / 4 = 40, and green is also 40.
    const std::uint8_t* texel = fake->textures.back()->texel(0, 1, 1);
    EXPECT_EQ(texel[2], (32 + 48 + 32 + 48) / 4);
    EXPECT_EQ(texel[1], (32 + 32 + 48 + 48) / 4);
}

TEST_F(KorveldD3DXTest, LargePicturesAreReducedThroughEverySizeOnTheWay) {
    // A 1024-pixel picture for a 256-pixel texture passes through 512 pixels.
    openWindow();
    std::unique_ptr<platform::TextureSurface> texture;
    context().createTexture(true, 256, 256, surface::RGBA8888, texture);
    ASSERT_NE(texture, nullptr);
    surface::Surface picture;
    picture.allocate(1024, 1024, surface::RGBA8888);
    for (std::uint32_t y = 0; y < 1024; ++y)
        for (std::uint32_t x = 0; x < 1024; ++x) picture.setPixel(x, y, 40, 80, 120, 255);
    EXPECT_EQ(context().fillTexture(*texture, picture), g::OK);
    const FakeGraphicsDevice::Texture& filled = *fake->textures.back();
    // 256 down to 2 is eight levels; a uniform colour must reach the last texel of level 0 and of
    // the 2 by 2 level 7 unchanged.
    ASSERT_EQ(filled.levels, 8u);
    for (std::uint32_t level : {0u, 7u}) {
        const std::uint8_t* texel = filled.texel(level, filled.levelWidth(level) - 1, filled.levelHeight(level) - 1);
        EXPECT_EQ(texel[0], 120) << level;
        EXPECT_EQ(texel[2], 40) << level;
    }
}

TEST_F(KorveldD3DXTest, APictureTallerThanTheTextureIsCutToIt) {
    openWindow();
    std::unique_ptr<platform::TextureSurface> texture;
    context().createTexture(true, 4, 4, surface::RGBA8888, texture);
    ASSERT_NE(texture, nullptr);
    surface::Surface picture;
    picture.allocate(4, 16, surface::RGBA8888);
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) picture.setPixel(x, y, 9, 9, static_cast<std::uint8_t>(y), 255);
    EXPECT_EQ(context().fillTexture(*texture, picture), g::OK);
    const FakeGraphicsDevice::Texture& filled = *fake->textures.back();
    // Only the first four rows are used: row 3 gives blue 3, level 0 stays 96 bytes, and level 1
    // still averages to red 9.
    EXPECT_EQ(filled.texel(0, 0, 3)[0], 3);
    EXPECT_EQ(filled.texels[0].size(), 4u * 24u);   // nothing was written past the level
    EXPECT_EQ(filled.texel(1, 1, 1)[2], 9);
}

TEST_F(KorveldD3DXTest, OnlyPicturesOf24Or32BitsFillTextures) {
    openWindow();
    std::unique_ptr<platform::TextureSurface> texture;
    context().createTexture(false, 2, 2, surface::RGBA8888, texture);
    ASSERT_NE(texture, nullptr);
    surface::Surface picture;
    picture.allocate(2, 2, surface::RGB565);
    // A 16-bit picture is refused with a negative result, and the texture's first byte keeps the
    // fake's 0xCD.
    EXPECT_LT(context().fillTexture(*texture, picture), 0);
    EXPECT_EQ(fake->textures.back()->texels[0][0], 0xCD);
}

// ---- names -----------------------------------------------------------------------------------------------

TEST(ErrorNameTest, NamesTheDisplayResultCodes) {
    struct Case {
        std::uint32_t code;
        const char16_t* name;
    };
    // Zero is named "No Error", and every code without an entry, including 1, gives "Unknown
    // Error".
    const Case cases[] = {
        {0, u"No Error"},
        {0x887601C2, u"DDERR_SURFACELOST"},
        {0x80004005, u"DDERR_GENERIC"},
        {0x80004001, u"DDERR_UNSUPPORTED"},
        {0x800401F0, u"DDERR_NOTINITIALIZED"},
        {0x8007000E, u"DDERR_OUTOFMEMORY"},
        {0x80070057, u"DDERR_INVALIDPARAMS"},
        {0x88760005, u"DDERR_ALREADYINITIALIZED"},
        {0x887600E1, u"DDERR_NOEXCLUSIVEMODE"},
        {0x8876024B, u"DDERR_WRONGMODE"},
        {0x887602BB, u"DDERR_DEVICEDOESNTOWNSURFACE"},
        {0x887602BC, u"Unknown Error"},   // the 3D API's own codes have no name
        {0x8200000A, u"Unknown Error"},
        {1, u"Unknown Error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(KorveldD3DX::errorName(static_cast<platform::GraphicsResult>(c.code)).text()),
                  c.name)
            << std::hex << c.code;
}

TEST(ErrorNameTest, TheFrameworksReportsNameResultsThroughTheRenderer) {
    // Without installed video services even a code the renderer knows comes back unnamed; after
    // RendererServices is installed it is named, and the services are removed at the end so later
    // tests see none.
    EXPECT_EQ(std::u16string(error::direct3DErrorName(static_cast<std::int32_t>(0x887601C2)).text()),
              u"Unknown Error");
    framework::installVideoServices(std::make_unique<video::RendererServices>());
    EXPECT_EQ(std::u16string(error::direct3DErrorName(static_cast<std::int32_t>(0x887601C2)).text()),
              u"DDERR_SURFACELOST");
    framework::installVideoServices(nullptr);
}

}  // namespace
