// The OpenGL device on an offscreen window: the display API's conventions it
// keeps, checked by reading pixels and state back.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/GLDevice.h"
#include "platform/GLPicture.h"
#include "platform/Window.h"

namespace {

namespace g = platform::graphics;
using platform::GraphicsDevice;

constexpr int SIZE = 64;

// A viewport of the rectangle (from the top left) over the whole depth range.
platform::DeviceViewport viewportOf(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    // The rectangle is given from the top-left corner, as the device takes it; the device turns it
    // into OpenGL's bottom-left origin, as the viewport test further down reads back.
    platform::DeviceViewport viewport;
    viewport.x = x;
    viewport.y = y;
    viewport.width = width;
    viewport.height = height;
    return viewport;
}

// A vertex of format 0x142: position, colour (blue, green, red, alpha in memory), texture coordinate.
struct ColoredVertex {
    // All members are four bytes, so the stride is 24 bytes with no padding, in the order COLORED
    // declares: position, diffuse colour, one texture coordinate.
    float x, y, z;
    // Written as 0xAARRGGBB: 0xFF102030 is opaque, with red 0x10, green 0x20 and blue 0x30.
    std::uint32_t color;
    float u, v;
};

// A vertex of format 0x102.
struct TexturedVertex {
    // A stride of 20 bytes with no colour member; unlit draws of this format are expected to come
    // out white.
    float x, y, z;
    float u, v;
};

// The flag sets must match the member order of the two vertex structs, or the device would read
// each field at the wrong offset.
constexpr std::uint32_t COLORED = g::FVF_XYZ | g::FVF_DIFFUSE | g::FVF_TEX1;
constexpr std::uint32_t TEXTURED = g::FVF_XYZ | g::FVF_TEX1;

// A row-major 4 by 4 identity, used to put the view, world and texture transforms back after a
// test changes them.
const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One window serves the whole suite; each test gets a device newly created on it and walked
// through the full start-up sequence.
class GLDeviceTest : public ::testing::Test {
protected:
    // Depth and stencil buffers are asked for because the depth, clear and stencil tests draw into
    // them. The window's ownership is taken out of its unique_ptr into the static pointer, which
    // TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        platform::WindowSettings settings;
        settings.width = SIZE;
        settings.height = SIZE;
        settings.depthBuffer = true;
        settings.stencilBuffer = true;
        s_window = platform::Window::open(settings).release();
    }
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }

    // A null window (open failed) stops every test here with the window error. Each start-up step
    // must return OK in this order, and an ASSERT failure ends the test before anything is drawn.
    void SetUp() override {
        ASSERT_NE(s_window, nullptr) << platform::lastWindowError();
        device = platform::createGLDevice(s_window);
        ASSERT_EQ(device->createDisplay(nullptr), g::OK);
        ASSERT_EQ(device->setCooperativeLevel(false), g::OK);
        ASSERT_EQ(device->createPrimarySurface(false), g::OK);
        ASSERT_EQ(device->createClipper(), g::OK);
        ASSERT_EQ(device->createBackBuffer(SIZE, SIZE), g::OK);
        ASSERT_EQ(device->openDirect3D(), g::OK);
        ASSERT_EQ(device->createDevice(platform::TNL_HAL_DEVICE), g::OK);
        ASSERT_EQ(device->setViewport(viewportOf(0, 0, SIZE, SIZE)), g::OK);
        // Plain drawing: no lighting, no depth test, no culling.
        device->setRenderState(g::RS_LIGHTING, 0);
        device->setRenderState(g::RS_ZENABLE, 0);
        device->setRenderState(g::RS_CULL_MODE, g::CULL_NONE);
        // Opaque black, depth 1 and stencil 0 everywhere, so pixels a test never draws on read
        // back as 0, which the checks outside viewports and triangles rely on.
        device->clear(g::CLEAR_TARGET | g::CLEAR_ZBUFFER | g::CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    }
    // Releases in the reverse order of SetUp. The null check covers a SetUp that stopped before
    // the device was created, and the test that calls TearDown itself and then SetUp again.
    void TearDown() override {
        if (device) {
            device->releaseDevice();
            device->releaseSurfaces();
            device->releaseDirect3D();
            device->releaseDisplay();
        }
    }

    // The colour of a back-buffer pixel (origin top-left) as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) {
        // Reads one pixel in the back buffer's own format and expects four bytes with blue at byte
        // 0, green at 1, red at 2; the alpha byte is dropped. For example, bytes {0x30, 0x20,
        // 0x10, 0xFF} give 0x102030. A failed read leaves the zeroed bytes, so the result is 0.
        platform::PixelFormat format;
        device->backBufferFormat(format);
        std::uint8_t bytes[4] = {};
        EXPECT_EQ(device->readPixels({x, y, x + 1, y + 1}, format, bytes, 4), g::OK);
        return (static_cast<std::uint32_t>(bytes[2]) << 16) | (bytes[1] << 8) | bytes[0];
    }

    // A triangle in normalised coordinates, corners in the given order.
    void drawTriangle(const float corners[6], std::uint32_t color, float z = 0.5f) {
        // Texture coordinates are all 0. A failing ASSERT here returns from this helper only, so
        // the calling test goes on.
        ColoredVertex vertices[3];
        for (int i = 0; i < 3; ++i) vertices[i] = {corners[2 * i], corners[2 * i + 1], z, color, 0, 0};
        ASSERT_EQ(device->drawPrimitive(g::TRIANGLE_LIST, COLORED, vertices, 3), g::OK);
    }
    // A square covering the whole target.
    void drawSquare(std::uint32_t color, float z = 0.5f) {
        // The two halves share the diagonal from (-1, -1) to (1, 1): the first is the upper-left
        // half and the second the lower-right half, both wound clockwise with y up. Culling is off
        // after SetUp, so the winding only counts in tests that turn culling on.
        const float first[6] = {-1, -1, -1, 1, 1, 1};
        const float second[6] = {-1, -1, 1, 1, 1, -1};
        drawTriangle(first, color, z);
        drawTriangle(second, color, z);
    }

    // A 2 by 2 texture of one texel value in a 32-bit (ARGB 8888) or 16-bit
    // format given by its masks.
    std::unique_ptr<platform::TextureSurface> filledTexture(std::uint32_t texel, std::uint32_t bits = 32,
                                                            std::uint32_t alphaMask = 0xFF000000) {
        // The flags name which description fields the device must read.
        platform::SurfaceDescription description;
        description.flags = g::SD_CAPS | g::SD_WIDTH | g::SD_HEIGHT | g::SD_PIXEL_FORMAT;
        description.width = 2;
        description.height = 2;
        // With a zero alpha mask the format carries no alpha flag, and so no alpha channel.
        description.format.flags = g::PF_RGB | (alphaMask ? g::PF_ALPHA_PIXELS : 0);
        description.format.bitCount = bits;
        // A 16-bit alpha mask of 0xF000 picks the 4444 layout; any other mask picks 1555, with
        // five bits for each colour.
        if (bits == 32) {
            description.format.redMask = 0x00FF0000;
            description.format.greenMask = 0x0000FF00;
            description.format.blueMask = 0x000000FF;
        } else if (alphaMask == 0xF000) {
            description.format.redMask = 0x0F00;
            description.format.greenMask = 0x00F0;
            description.format.blueMask = 0x000F;
        } else {
            description.format.redMask = 0x7C00;
            description.format.greenMask = 0x03E0;
            description.format.blueMask = 0x001F;
        }
        description.format.alphaMask = alphaMask;
        std::unique_ptr<platform::TextureSurface> texture;
        // EXPECT and not ASSERT, because the helper returns a value. On failure a null pointer
        // comes back, and the callers check for it.
        EXPECT_EQ(device->createTexture(description, texture), g::OK);
        if (texture) fillTexture(*texture, texel, bits);
        return texture;
    }
    // Static, so the frame test's lambdas can call it without a fixture object. Each texel is
    // copied in host byte order, so on a little-endian host 0xAARRGGBB lands as B, G, R, A. Only
    // the low 16 bits are kept for 16-bit formats.
    static void fillTexture(platform::TextureSurface& texture, std::uint32_t texel, std::uint32_t bits = 32) {
        void* memory = nullptr;
        std::int32_t pitch = 0;
        ASSERT_EQ(texture.lock(memory, pitch), g::OK);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                // Rows start at multiples of the locked pitch, which may be more than the width in
                // bytes. For a 16-bit texel at (1, 1): pitch + 2.
                std::uint8_t* at = static_cast<std::uint8_t*>(memory) + y * pitch + x * (bits / 8);
                if (bits == 32) {
                    std::memcpy(at, &texel, 4);
                } else {
                    const std::uint16_t word = static_cast<std::uint16_t>(texel);
                    std::memcpy(at, &word, 2);
                }
            }
        ASSERT_EQ(texture.unlock(), g::OK);
    }
    // A square covering the whole target, each vertex of the colour, textured.
    void drawTexturedSquare(std::uint32_t color, float z = 0.5f) {
        // Strip order gives two triangles over the whole target. v is 1 at the bottom and 0 at the
        // top, so texture row 0 lies at the top of the screen.
        ColoredVertex vertices[4] = {{-1, -1, z, color, 0, 1}, {-1, 1, z, color, 0, 0},
                                     {1, -1, z, color, 1, 1}, {1, 1, z, color, 1, 0}};
        ASSERT_EQ(device->drawPrimitive(g::TRIANGLE_STRIP, COLORED, vertices, 4), g::OK);
    }

    // The fixture owns the window as a raw pointer for the whole suite, and every device is
    // created on it.
    static platform::Window* s_window;
    std::unique_ptr<GraphicsDevice> device;
};

platform::Window* GLDeviceTest::s_window = nullptr;

TEST(GLDeviceModesTest, FourByteModesCountAsThirtyTwoBits) {
    // Only the bytes each pixel takes count here, so the 24-bit three-byte layout stays at 24 and
    // the indexed one at 8.
    EXPECT_EQ(platform::displayModeBitDepth(SDL_PIXELFORMAT_RGB888), 32u);   // XRGB, reported as 24-bit
    EXPECT_EQ(platform::displayModeBitDepth(SDL_PIXELFORMAT_ARGB8888), 32u);
    EXPECT_EQ(platform::displayModeBitDepth(SDL_PIXELFORMAT_RGB24), 24u);
    EXPECT_EQ(platform::displayModeBitDepth(SDL_PIXELFORMAT_RGB565), 16u);
    EXPECT_EQ(platform::displayModeBitDepth(SDL_PIXELFORMAT_INDEX8), 8u);
}

// Expects exactly one driver with one device, the transform-and-lighting one, able to draw
// windowed, and with at least one display mode, each of nonzero width.
TEST_F(GLDeviceTest, ReportsOneDriverWithTheTransformAndLightingDevice) {
    std::vector<platform::DriverRecord> drivers;
    ASSERT_EQ(device->enumerate(drivers), g::OK);
    ASSERT_EQ(drivers.size(), 1u);
    EXPECT_FALSE(drivers[0].hasGuid);
    EXPECT_TRUE(drivers[0].caps2 & g::CAPS2_CAN_RENDER_WINDOWED);
    EXPECT_FALSE(drivers[0].modes.empty());
    for (const platform::DisplayMode& mode : drivers[0].modes) EXPECT_GT(mode.width, 0u);
    ASSERT_EQ(drivers[0].devices.size(), 1u);
    const platform::DeviceDescription& description = drivers[0].devices[0].description;
    EXPECT_EQ(description.guid, platform::TNL_HAL_DEVICE);
    EXPECT_TRUE(description.deviceCaps & g::DEVCAPS_HW_RASTERIZATION);
    EXPECT_GE(description.maxTextureWidth, 256u);
    platform::DisplayMode desktop;
    ASSERT_EQ(device->displayMode(desktop), g::OK);
    // The desktop mode must report more than eight bits per pixel.
    EXPECT_GT(desktop.bitsPerPixel, 8u);
}

// Reads the OpenGL state straight from the context the device left current. OpenGL's default
// global ambient is 0.2 grey, so zeros show that the device set it. An alignment of 1 lets rows of
// any byte width pass without padding, and the first-vertex convention gives flat shading the
// first vertex's colour.
TEST_F(GLDeviceTest, GlobalAmbientIsZeroAndRowsArePackedByteByByte) {
    // Filled with ones so that a query that wrote nothing would fail the check.
    GLfloat ambient[4] = {1, 1, 1, 1};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    for (float value : ambient) EXPECT_EQ(value, 0.0f);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    GLint provoking = 0;
    glGetIntegerv(GL_PROVOKING_VERTEX, &provoking);
    EXPECT_EQ(provoking, GL_FIRST_VERTEX_CONVENTION);
}

// The test seam of the headless runs: with rasterising off, clears and
// primitives are taken (and succeed) but leave the pixels as they were; on
// again, they draw.
TEST_F(GLDeviceTest, WithRasterisingOffClearsAndPrimitivesLeaveThePixelsAsTheyWere) {
    // Gives the target a known colour, to show that later work leaves it alone.
    drawSquare(0xFF102030);
    ASSERT_TRUE(device->setRasterizing(false)) << "an OpenGL 3.0 context drops primitives on request";
    // The clear must still report OK even though it changes nothing.
    EXPECT_EQ(device->clear(g::CLEAR_TARGET, 0xFF00FF00, 1.0f, 0), g::OK);
    drawSquare(0xFF405060);
    // Neither the green clear nor the second square may show.
    EXPECT_EQ(pixel(20, 20), 0x102030u);
    ASSERT_TRUE(device->setRasterizing(true));
    drawSquare(0xFF405060);
    // With rasterising back on, the same draw must take effect.
    EXPECT_EQ(pixel(20, 20), 0x405060u);
}

TEST_F(GLDeviceTest, ViewportsAreGivenFromTheTopAndClearingStaysInsideThem) {
    // OpenGL counts y from the bottom: 64 - (20 + 40) = 4 is the expected lower edge.
    ASSERT_EQ(device->setViewport(viewportOf(10, 20, 30, 40)), g::OK);
    GLint rectangle[4] = {};
    glGetIntegerv(GL_VIEWPORT, rectangle);
    EXPECT_EQ(rectangle[0], 10);
    EXPECT_EQ(rectangle[1], SIZE - 60);
    EXPECT_EQ(rectangle[2], 30);
    EXPECT_EQ(rectangle[3], 40);

    // The clear is kept to the viewport: (10, 20) and (39, 59) are its first and last pixels, and
    // each neighbour one step outside keeps SetUp's black.
    ASSERT_EQ(device->clear(g::CLEAR_TARGET, 0xFF00FF00, 1.0f, 0), g::OK);
    EXPECT_EQ(pixel(10, 20), 0x00FF00u);
    EXPECT_EQ(pixel(39, 59), 0x00FF00u);
    EXPECT_EQ(pixel(9, 20), 0u);
    EXPECT_EQ(pixel(10, 19), 0u);
    EXPECT_EQ(pixel(40, 59), 0u);
    EXPECT_EQ(pixel(39, 60), 0u);
}

TEST_F(GLDeviceTest, DepthIsClearedEvenWhileDepthWritesAreOff) {
    // With depth writes off, a depth clear must still store its value.
    device->setRenderState(g::RS_ZWRITE_ENABLE, 0);
    ASSERT_EQ(device->clear(g::CLEAR_ZBUFFER, 0, 0.25f, 0), g::OK);
    // Seen by a depth-tested draw: behind 0.25 it is hidden, before it drawn.
    device->setRenderState(g::RS_ZENABLE, 1);
    device->setRenderState(g::RS_ZFUNC, g::CMP_LESS);
    // 0.5 is not less than 0.25, so red is hidden and the pixel keeps SetUp's black. 0.2 passes,
    // so green shows.
    drawSquare(0xFFFF0000, 0.5f);
    EXPECT_EQ(pixel(5, 5), 0u);
    drawSquare(0xFF00FF00, 0.2f);
    EXPECT_EQ(pixel(5, 5), 0x00FF00u);
    GLfloat depth = 0;
    // Depth is still 0.25 after the green draw: with writes off, the 0.2 is not stored. The read
    // comes after depth-tested draws, when a pending depth clear has been made.
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.25f, 1e-3f);
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);   // the state itself is kept
}

// Depth clears are made when a later draw tests depth; each case checks that
// what such a draw sees is what clearing at once would have left: across
// draws that do not test depth and a present, under a second clear of part
// of the target, and after depth-tested draws wrote over a clear.
TEST_F(GLDeviceTest, ADepthTestedDrawSeesEveryDepthClearBeforeIt) {
    // Each case sets up the same start and differs only in what comes between the 0.25 clear and
    // the final red draw at 0.5.
    enum class Between { PresentAndUntestedDraw, ClearOfTheMiddle, TestedDrawThenClearAgain };
    const struct {
        const char* name;
        Between between;
        std::uint32_t inside;    // the middle pixel after a red square at depth 0.5
        std::uint32_t outside;   // a corner pixel
    } cases[] = {
        {"a cleared 0.25 survives a present and untested draws", Between::PresentAndUntestedDraw, 0x0000FFu,
         0x0000FFu},
        {"a clear of the middle to 1 keeps 0.25 outside it", Between::ClearOfTheMiddle, 0xFF0000u, 0x0000FFu},
        {"a clear after a tested draw is made again", Between::TestedDrawThenClearAgain, 0xFF0000u, 0xFF0000u},
    };
    // Each case starts again from the full viewport, with depth testing off, writes on and a
    // less-than test, since the case before may have changed them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(device->setViewport(viewportOf(0, 0, SIZE, SIZE)), g::OK);
        device->setRenderState(g::RS_ZENABLE, 0);
        device->setRenderState(g::RS_ZWRITE_ENABLE, 1);
        device->setRenderState(g::RS_ZFUNC, g::CMP_LESS);
        // What an earlier frame left (depth and stencil are cleared together at once).
        ASSERT_EQ(device->clear(g::CLEAR_ZBUFFER | g::CLEAR_STENCIL, 0, 0.75f, 0), g::OK);
        ASSERT_EQ(device->clear(g::CLEAR_TARGET | g::CLEAR_ZBUFFER, 0xFF000000, 0.25f, 0), g::OK);
        switch (c.between) {
        // A blue square at 0.9 is drawn untested everywhere. With the 0.25 kept, red at 0.5 fails
        // everywhere and both pixels stay blue.
        case Between::PresentAndUntestedDraw:
            ASSERT_EQ(device->blitToWindow({0, 0, SIZE, SIZE}), g::OK);
            drawSquare(0xFF0000FF, 0.9f);
            break;
        // The middle 32 by 32 gets depth 1, so red passes at (32, 32) and fails at the corner (2,
        // 2), which keeps 0.25 and the blue.
        case Between::ClearOfTheMiddle:
            drawSquare(0xFF0000FF, 0.9f);
            ASSERT_EQ(device->setViewport(viewportOf(16, 16, SIZE - 32, SIZE - 32)), g::OK);
            ASSERT_EQ(device->clear(g::CLEAR_ZBUFFER, 0, 1.0f, 0), g::OK);
            ASSERT_EQ(device->setViewport(viewportOf(0, 0, SIZE, SIZE)), g::OK);
            break;
        // Blue at 0.1 passes against 0.25 and writes 0.1. The clear to 1 that follows must then be
        // made too, or red at 0.5 would fail against 0.1 and both pixels would stay blue.
        case Between::TestedDrawThenClearAgain:
            device->setRenderState(g::RS_ZENABLE, 1);
            drawSquare(0xFF0000FF, 0.1f);
            device->setRenderState(g::RS_ZENABLE, 0);
            ASSERT_EQ(device->clear(g::CLEAR_ZBUFFER, 0, 1.0f, 0), g::OK);
            break;
        }
        device->setRenderState(g::RS_ZENABLE, 1);
        drawSquare(0xFFFF0000, 0.5f);
        EXPECT_EQ(pixel(SIZE / 2, SIZE / 2), c.inside);
        EXPECT_EQ(pixel(2, 2), c.outside);
    }
}

TEST_F(GLDeviceTest, ProjectedDepthRunsFromZeroAtTheNearPlaneToOneAtTheFar) {
    // ALWAYS lets each fragment pass the depth test, so only clipping decides what is drawn.
    device->setRenderState(g::RS_ZENABLE, 1);
    device->setRenderState(g::RS_ZFUNC, g::CMP_ALWAYS);
    // With identity matrices the depth is z itself: 0.5 lies inside, -0.5 before the near plane.
    drawSquare(0xFFFF0000, 0.5f);
    GLfloat depth = 0;
    glReadPixels(32, 32, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // Depth 0.5 is the direct-to-depth convention. OpenGL's own mapping (z + 1) / 2 would give
    // 0.75.
    EXPECT_NEAR(depth, 0.5f, 1e-3f);
    EXPECT_EQ(pixel(32, 32), 0xFF0000u);
    // z of -0.5 lies before the near plane, so the square is clipped and the pixel stays red,
    // though ALWAYS would let it through.
    drawSquare(0xFF0000FF, -0.5f);
    EXPECT_EQ(pixel(32, 32), 0xFF0000u);
    // 0.9 lies inside the range and ALWAYS lets it cover the 0.5 square.
    drawSquare(0xFF00FF00, 0.9f);
    EXPECT_EQ(pixel(32, 32), 0x00FF00u);
}

TEST_F(GLDeviceTest, CullingGoesByTheWindingSeenOnScreen) {
    // Corners in normalised coordinates: y up, as on screen.
    const float counterClockwise[6] = {-1, -1, 1, -1, -1, 1};   // lower-left part
    const float clockwise[6] = {1, 1, 1, -1, -1, 1};            // upper-right part
    // Which of the two triangles is expected to show under each cull mode.
    struct Case {
        std::uint32_t mode;
        bool counterClockwiseDrawn;
        bool clockwiseDrawn;
    };
    // CULL_CCW removes the counter-clockwise triangle and keeps the clockwise one; CULL_CW does
    // the reverse.
    const Case cases[] = {{g::CULL_NONE, true, true}, {g::CULL_CCW, false, true}, {g::CULL_CW, true, false}};
    for (const Case& c : cases) {
        // Each case clears first, so triangles left from the case before cannot show.
        device->clear(g::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->setRenderState(g::RS_CULL_MODE, c.mode);
        drawTriangle(counterClockwise, 0xFFFFFFFF);
        drawTriangle(clockwise, 0xFFFFFFFF);
        // (8, 56) from the top left lies in the lower-left triangle and (56, 8) in the upper-right
        // one. White makes any drawn pixel nonzero.
        EXPECT_EQ(pixel(8, SIZE - 8) != 0, c.counterClockwiseDrawn) << c.mode;
        EXPECT_EQ(pixel(SIZE - 8, 8) != 0, c.clockwiseDrawn) << c.mode;
    }
}

TEST_F(GLDeviceTest, VertexColoursAreStoredBlueGreenRedAlphaOverWhite) {
    // No texture is bound: drawing takes opaque white from it.
    device->setTexture(0, nullptr);
    // The packed value 0xFF102030 must come out as red 0x10, green 0x20, blue 0x30.
    drawSquare(0xFF102030);
    EXPECT_EQ(pixel(20, 20), 0x102030u);
}

TEST_F(GLDeviceTest, FlatShadingTakesTheFirstVertexColour) {
    device->setRenderState(g::RS_SHADE_MODE, g::SHADE_FLAT);
    // The first vertex is red at the lower-left corner; the others are green and blue.
    ColoredVertex vertices[3] = {{-1, -1, 0.5f, 0xFFFF0000, 0, 0},
                                 {1, -1, 0.5f, 0xFF00FF00, 0, 0},
                                 {-1, 1, 0.5f, 0xFF0000FF, 0, 0}};
    ASSERT_EQ(device->drawPrimitive(g::TRIANGLE_LIST, COLORED, vertices, 3), g::OK);
    // (4, 60) is next to the red vertex and (20, 44) lies further inside. With smooth shading the
    // second would mix in green and blue.
    EXPECT_EQ(pixel(4, SIZE - 4), 0xFF0000u);
    EXPECT_EQ(pixel(20, SIZE - 20), 0xFF0000u);
}

TEST_F(GLDeviceTest, UnlitVerticesWithoutColourAreWhite) {
    // This format has no diffuse member, and lighting is off from SetUp.
    TexturedVertex vertices[4] = {{-1, -1, 0.5f, 0, 0}, {-1, 1, 0.5f, 0, 0}, {1, -1, 0.5f, 0, 0}, {1, 1, 0.5f, 0, 0}};
    ASSERT_EQ(device->drawPrimitive(g::TRIANGLE_STRIP, TEXTURED, vertices, 4), g::OK);
    EXPECT_EQ(pixel(32, 32), 0xFFFFFFu);
}

TEST_F(GLDeviceTest, SpecularLightIsNeverDrawn) {
    platform::DeviceMaterial material;
    material.diffuse = {1, 0, 0, 1};
    material.specular = {1, 1, 1, 1};
    material.power = 10;
    ASSERT_EQ(device->setMaterial(material), g::OK);
    // Starts at ones so that a query that wrote nothing fails. Only red, green and blue are
    // checked.
    GLfloat specular[4] = {1, 1, 1, 1};
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(specular[i], 0.0f);
    platform::DeviceLight light;
    light.diffuse = {1, 1, 1, 1};
    light.specular = {1, 1, 1, 1};
    light.direction[2] = -1;
    // The light is given a specular colour of 1 as well, and OpenGL must still hold 0 for it.
    ASSERT_EQ(device->setLight(0, light), g::OK);
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(specular[i], 0.0f);
}

TEST_F(GLDeviceTest, LightsAreGivenInWorldSpaceAndFollowTheView) {
    platform::DeviceLight light;
    light.diffuse = {1, 1, 1, 1};
    light.direction[0] = 1;   // shining along +x
    ASSERT_EQ(device->setLight(0, light), g::OK);
    GLfloat position[4] = {};
    // OpenGL keeps a directional light as the direction towards it with w = 0, so shining along +x
    // gives (-1, 0, 0, 0).
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_NEAR(position[0], -1.0f, 1e-5f);   // towards the light
    EXPECT_EQ(position[3], 0.0f);
    // A view turned a quarter about z (device layout: rows act on row vectors).
    const float view[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(device->setTransform(g::TRANSFORM_VIEW, view), g::OK);
    // Read without calling setLight again: the position is expected to follow the new view from
    // setTransform alone.
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_NEAR(position[0], 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(position[1]), 1.0f, 1e-5f);
    // The world matrix plays no part.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 5, 5, 1};
    ASSERT_EQ(device->setTransform(g::TRANSFORM_WORLD, world), g::OK);
    // The light is set again under the moved world, and its y must match the view-only value read
    // before.
    ASSERT_EQ(device->setLight(0, light), g::OK);
    GLfloat again[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, again);
    EXPECT_NEAR(again[1], position[1], 1e-5f);
    // Puts both transforms back to identity.
    ASSERT_EQ(device->setTransform(g::TRANSFORM_VIEW, IDENTITY), g::OK);
    ASSERT_EQ(device->setTransform(g::TRANSFORM_WORLD, IDENTITY), g::OK);
}

TEST_F(GLDeviceTest, TwoCoordinateTextureTransformsUseTheThirdRowAsTheTranslation) {
    // Device layout: row 3 (elements 8, 9) moves (u, v); row 4 (12, 13) has no effect.
    float matrix[16];
    // Starts from the identity and then sets the two translations the device is expected to keep
    // or drop.
    std::memcpy(matrix, IDENTITY, sizeof matrix);
    matrix[8] = 0.25f;
    matrix[9] = 0.5f;
    matrix[12] = 7.0f;
    matrix[13] = 9.0f;
    // The matrix is only stored at this point, because the stage's transform flags are still off.
    ASSERT_EQ(device->setTransform(g::TRANSFORM_TEXTURE0, matrix), g::OK);
    GLfloat loaded[16];
    glGetFloatv(GL_TEXTURE_MATRIX, loaded);
    EXPECT_EQ(loaded[12], 0.0f);   // not applied while the transform is off
    ASSERT_EQ(device->setTextureStageState(0, g::TSS_TEXTURE_TRANSFORM_FLAGS, g::TTFF_COUNT2), g::OK);
    glGetFloatv(GL_TEXTURE_MATRIX, loaded);
    // OpenGL is column-major and uses elements 12 and 13 as the translation of (s, t, 0, 1). The
    // device's third-row 0.25 and 0.5 must land there, and the 7 and 9 of row 4 must not.
    EXPECT_EQ(loaded[12], 0.25f);
    EXPECT_EQ(loaded[13], 0.5f);
    EXPECT_EQ(loaded[15], 1.0f);
    // Turns the texture transform off again.
    device->setTextureStageState(0, g::TSS_TEXTURE_TRANSFORM_FLAGS, g::TTFF_DISABLE);
}

// A 32-bit format with alpha in the top byte, then red, green and blue.
platform::PixelFormat argb8888() {
    platform::PixelFormat format;
    format.flags = g::PF_RGB | g::PF_ALPHA_PIXELS;
    format.bitCount = 32;
    format.redMask = 0x00FF0000;
    format.greenMask = 0x0000FF00;
    format.blueMask = 0x000000FF;
    format.alphaMask = 0xFF000000;
    return format;
}

TEST_F(GLDeviceTest, MipmapChainsStopAtTwoByTwo) {
    platform::SurfaceDescription description;
    description.flags = g::SD_CAPS | g::SD_WIDTH | g::SD_HEIGHT | g::SD_PIXEL_FORMAT | g::SD_MIPMAP_COUNT;
    description.width = 8;
    description.height = 8;
    // 8 by 8 with three levels gives 8, 4 and 2.
    description.mipMapCount = 3;
    description.format = argb8888();
    std::unique_ptr<platform::TextureSurface> texture;
    ASSERT_EQ(device->createTexture(description, texture), g::OK);
    // Counts the top level before the loop.
    unsigned levels = 1;
    std::unique_ptr<platform::TextureSurface> level;
    platform::TextureSurface* current = texture.get();
    std::vector<std::unique_ptr<platform::TextureSurface>> held;
    // Each level is moved into held so that it stays alive while current points into it; level is
    // then free for the next call. The loop ends on the first call that does not return OK.
    while (current->nextLevel(level) == g::OK) {
        ++levels;
        held.push_back(std::move(level));
        current = held.back().get();
    }
    EXPECT_EQ(levels, 3u);
    platform::SurfaceDescription last;
    current->describe(last);
    EXPECT_EQ(last.width, 2u);
    ASSERT_EQ(device->setTexture(0, texture.get()), g::OK);
    GLint maxLevel = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // A maximum level of 2 lets OpenGL treat levels 0 to 2 as complete, without waiting for the 1
    // by 1 level the chain never makes.
    EXPECT_EQ(maxLevel, 2);
    // Unbinds the texture before the surface is destroyed at the end of the test.
    device->setTexture(0, nullptr);
}

TEST_F(GLDeviceTest, TexturesTakeRowsOfAnyWidthAndDrawThroughTheStage) {
    // A 3 by 3 texture of 16-bit texels: rows of 6 bytes, not a multiple of 4.
    platform::SurfaceDescription description;
    description.flags = g::SD_CAPS | g::SD_WIDTH | g::SD_HEIGHT | g::SD_PIXEL_FORMAT;
    description.width = 3;
    description.height = 3;
    description.format.flags = g::PF_RGB;
    description.format.bitCount = 16;
    description.format.redMask = 0xF800;
    description.format.greenMask = 0x07E0;
    description.format.blueMask = 0x001F;
    std::unique_ptr<platform::TextureSurface> texture;
    ASSERT_EQ(device->createTexture(description, texture), g::OK);
    void* bits = nullptr;
    std::int32_t pitch = 0;
    // Rows are reached through the returned pitch, which may be wider than the 6 bytes of texels.
    ASSERT_EQ(texture->lock(bits, pitch), g::OK);
    for (int y = 0; y < 3; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(bits) + y * pitch);
        for (int x = 0; x < 3; ++x) row[x] = y == 2 ? 0x001F : 0xF800;   // the last row blue, the rest red
    }
    ASSERT_EQ(texture->unlock(), g::OK);
    ASSERT_EQ(device->setTexture(0, texture.get()), g::OK);
    std::vector<std::uint16_t> texels(9);
    // With a pack alignment of 1 the nine texels come back tightly packed: index 2 is row 0's last
    // texel and index 6 is row 2's first.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels.data());
    EXPECT_EQ(texels[2], 0xF800);
    EXPECT_EQ(texels[6], 0x001F);

    // Texture times vertex colour (the stage's default), sampled at the texel centres.
    ColoredVertex vertices[4] = {{-1, -1, 0.5f, 0xFFFFFFFF, 0.5f / 3, 2.5f / 3},
                                 {-1, 1, 0.5f, 0xFFFFFFFF, 0.5f / 3, 2.5f / 3},
                                 {1, -1, 0.5f, 0xFFFFFFFF, 0.5f / 3, 2.5f / 3},
                                 {1, 1, 0.5f, 0xFFFFFFFF, 0.5f / 3, 2.5f / 3}};
    // Every vertex has the same coordinate, the centre of column 0 and row 2, so the whole square
    // samples one blue texel, times white.
    ASSERT_EQ(device->drawPrimitive(g::TRIANGLE_STRIP, COLORED, vertices, 4), g::OK);
    EXPECT_EQ(pixel(32, 32), 0x0000FFu);
    // Unbinds before the texture is destroyed.
    device->setTexture(0, nullptr);
}

TEST_F(GLDeviceTest, PixelsAreWrittenTopRowFirstWhateverTheDrawingState) {
    // Blending on with a zero source factor would leave any drawn pixel black, so colour can only
    // come through if writing bypasses the drawing state.
    device->setRenderState(g::RS_ALPHA_BLEND_ENABLE, 1);
    device->setRenderState(g::RS_SRC_BLEND, g::BLEND_ZERO);   // would hide anything drawn
    platform::PixelFormat format;
    device->backBufferFormat(format);
    // Values in the back buffer's own 32-bit order. The rows are 8 bytes apart, as the pitch
    // passed below says.
    const std::uint32_t pixels[2 * 2] = {0x00FF0000, 0x00FF0000, 0x000000FF, 0x000000FF};   // red row over blue row
    if (device->writePixels(4, 6, 2, 2, format, pixels, 8) == g::UNSUPPORTED) GTEST_SKIP();
    // The first row given must land at y = 6, the top of the rectangle, and the second at y = 7.
    // (6, 6) lies just right of it and keeps SetUp's black.
    EXPECT_EQ(pixel(4, 6), 0xFF0000u);
    EXPECT_EQ(pixel(5, 7), 0x0000FFu);
    EXPECT_EQ(pixel(6, 6), 0u);
}

// A window's drawing context is made current again for a new device after
// another window's context took its place and went away with its window.
TEST_F(GLDeviceTest, ANewDeviceDrawsAfterAnotherWindowsContextCameAndWent) {
    // Releases and destroys this test's device before the other window appears. The fixture's
    // TearDown still runs at the end, on the device that SetUp makes below.
    TearDown();
    device.reset();
    {
        platform::WindowSettings settings;
        settings.width = SIZE;
        settings.height = SIZE;
        // A second window with no depth or stencil; its device makes its own drawing context.
        std::unique_ptr<platform::Window> other = platform::Window::open(settings);
        ASSERT_NE(other, nullptr) << platform::lastWindowError();
        std::unique_ptr<GraphicsDevice> drawing = platform::createGLDevice(other.get());
        ASSERT_EQ(drawing->createDisplay(nullptr), g::OK);
        ASSERT_EQ(drawing->createPrimarySurface(false), g::OK);
        ASSERT_EQ(drawing->createBackBuffer(SIZE, SIZE), g::OK);
        // The red clear only makes that context work; its pixels are never read.
        drawing->clear(g::CLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
        drawing->releaseSurfaces();
        drawing->releaseDisplay();
    }
    // Both the other device and its window are gone by now, so SetUp must bring this window's
    // context back for the new device.
    SetUp();
    drawSquare(0xFF00FF00);
    // (8, 8) must show the green square, drawn through the new device.
    EXPECT_EQ(pixel(8, 8), 0x00FF00u);
}

// A blended draw over a background: each case's texel, vertex colour,
// blending factors and alpha stage give the pixel the blending formula
// gives, whatever share of the draw the device can tell is wholly opaque or
// wholly transparent. The stage's colour is the texture's alone.
TEST_F(GLDeviceTest, BlendedDrawsGiveThePixelsTheirAlphaAndFactorsGive) {
    // Cleared before each case. Its channels, red 0x20, green 0x50 and blue 0xA0, are the share
    // the blend keeps.
    constexpr std::uint32_t BACKGROUND = 0xFF2050A0;
    constexpr std::uint32_t WHITE = 0x00FFFFFF;
    struct Case {
        const char* what;
        // The value written to every texel of the 2 by 2 texture.
        std::uint32_t texel;        // in the texture's own format
        std::uint32_t bits;         // 32: ARGB 8888; 16: ARGB 1555 or 4444 by alphaMask
        std::uint32_t alphaMask;
        std::uint32_t color;        // vertex colour
        std::uint32_t source, destination;
        std::uint32_t alphaOp, alphaArg1, alphaArg2;
        std::uint32_t factor;       // the texture factor
        std::uint32_t rgb;          // the texel's colour as 0xRRGGBB
        int alpha;                  // the alpha the blending must use, 0 to 255
    };
    // Short names so that each case fits on one row.
    const std::uint32_t SRC = g::BLEND_SRC_ALPHA, INV = g::BLEND_INV_SRC_ALPHA, ONE = g::BLEND_ONE;
    const std::uint32_t MOD = g::TOP_MODULATE, ARG1 = g::TOP_SELECT_ARG1, ARG2 = g::TOP_SELECT_ARG2;
    const std::uint32_t TEX = g::TA_TEXTURE, DIF = g::TA_DIFFUSE, TF = g::TA_TFACTOR;
    // Traced alphas: MOD gives 0xFF times 0x80, which is 128. ADD saturates 255 + 0x40 to 255.
    // SUBTRACT gives 255 - 255 = 0. The complement of 255 is 0. In 1555 the top bit is the whole
    // alpha. In 4444 a nibble n becomes n times 17, so 7 gives 0x77.
    const Case cases[] = {
        {"opaque texel, white vertices", 0xFFC08040, 32, 0xFF000000, 0xFF000000 | WHITE, SRC, INV, MOD, TEX, DIF, 0xFFFFFFFF, 0xC08040, 255},
        {"half-transparent texel", 0x80C08040, 32, 0xFF000000, 0xFF000000 | WHITE, SRC, INV, MOD, TEX, DIF, 0xFFFFFFFF, 0xC08040, 128},
        {"transparent texel", 0x00C08040, 32, 0xFF000000, 0xFF000000 | WHITE, SRC, INV, MOD, TEX, DIF, 0xFFFFFFFF, 0xC08040, 0},
        {"opaque texel, half-transparent vertices", 0xFFC08040, 32, 0xFF000000, 0x80000000 | WHITE, SRC, INV, MOD, TEX, DIF, 0xFFFFFFFF, 0xC08040, 128},
        {"vertex alpha left out of the stage", 0xFFC08040, 32, 0xFF000000, 0x80000000 | WHITE, SRC, INV, ARG1, TEX, DIF, 0xFFFFFFFF, 0xC08040, 255},
        {"texel alpha left out of the stage", 0x80C08040, 32, 0xFF000000, 0xFF000000 | WHITE, SRC, INV, ARG2, TEX, DIF, 0xFFFFFFFF, 0xC08040, 255},
        {"alpha added up to whole", 0xFFC08040, 32, 0xFF000000, 0x40000000 | WHITE, SRC, INV, g::TOP_ADD, TEX, DIF, 0xFFFFFFFF, 0xC08040, 255},
        {"alpha subtracted to nothing", 0xFFC08040, 32, 0xFF000000, 0xFF000000 | WHITE, SRC, INV, g::TOP_SUBTRACT, TEX, DIF, 0xFFFFFFFF, 0xC08040, 0},
        {"complemented opaque texel", 0xFFC08040, 32, 0xFF000000, 0xFF000000 | WHITE, SRC, INV, ARG1, TEX | g::TA_COMPLEMENT, DIF, 0xFFFFFFFF, 0xC08040, 0},
        {"half-transparent texture factor", 0xFFC08040, 32, 0xFF000000, 0xFF000000 | WHITE, SRC, INV, ARG1, TF, DIF, 0x80FFFFFF, 0xC08040, 128},
        {"whole texture factor", 0x00C08040, 32, 0xFF000000, 0x00000000 | WHITE, SRC, INV, ARG1, TF, DIF, 0xFFFFFFFF, 0xC08040, 255},
        {"16-bit texel without its alpha bit", 0x7C00, 16, 0x8000, 0xFF000000 | WHITE, SRC, INV, MOD, TEX, DIF, 0xFFFFFFFF, 0xFF0000, 0},
        {"16-bit texel with its alpha bit", 0xFC00, 16, 0x8000, 0xFF000000 | WHITE, SRC, INV, MOD, TEX, DIF, 0xFFFFFFFF, 0xFF0000, 255},
        {"16-bit texel of whole alpha nibble", 0xFF00, 16, 0xF000, 0xFF000000 | WHITE, SRC, INV, MOD, TEX, DIF, 0xFFFFFFFF, 0xFF0000, 255},
        {"16-bit texel of half an alpha nibble", 0x7F00, 16, 0xF000, 0xFF000000 | WHITE, SRC, INV, MOD, TEX, DIF, 0xFFFFFFFF, 0xFF0000, 0x77},
        {"texel over nothing of the background", 0x80C08040, 32, 0xFF000000, 0xFF000000 | WHITE, SRC, g::BLEND_ZERO, MOD, TEX, DIF, 0xFFFFFFFF, 0xC08040, 128},
        {"premultiplied, half-transparent", 0x80604020, 32, 0xFF000000, 0xFF000000 | WHITE, ONE, INV, MOD, TEX, DIF, 0xFFFFFFFF, 0x604020, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same background and gets its own texture.
        device->clear(g::CLEAR_TARGET, BACKGROUND, 1.0f, 0);
        auto texture = filledTexture(c.texel, c.bits, c.alphaMask);
        ASSERT_TRUE(texture);
        device->setTexture(0, texture.get());
        // Colour comes from the texel alone, so the vertex colour and the texture factor reach
        // only the alpha.
        device->setTextureStageState(0, g::TSS_COLOR_OP, g::TOP_SELECT_ARG1);
        device->setTextureStageState(0, g::TSS_COLOR_ARG1, g::TA_TEXTURE);
        device->setTextureStageState(0, g::TSS_ALPHA_OP, c.alphaOp);
        device->setTextureStageState(0, g::TSS_ALPHA_ARG1, c.alphaArg1);
        device->setTextureStageState(0, g::TSS_ALPHA_ARG2, c.alphaArg2);
        device->setRenderState(g::RS_TEXTURE_FACTOR, c.factor);
        device->setRenderState(g::RS_ALPHA_BLEND_ENABLE, 1);
        device->setRenderState(g::RS_SRC_BLEND, c.source);
        device->setRenderState(g::RS_DEST_BLEND, c.destination);
        // Every vertex of the square has the case's colour, so (32, 32) shows the blend of one
        // texel value.
        drawTexturedSquare(c.color);
        const std::uint32_t drawn = pixel(32, 32);
        // Checks red, green and blue in turn by their bit offsets.
        for (int shift : {16, 8, 0}) {
            const double source = (c.rgb >> shift) & 0xFF;
            const double under = (BACKGROUND >> shift) & 0xFF;
            const double a = c.alpha / 255.0;
            // For example, the half-transparent texel: red 0xC0 = 192 times 128/255 is about 96.4,
            // plus 0x20 = 32 times 127/255, about 15.9, which gives about 112.3.
            const double sourceShare = c.source == ONE ? source : source * a;
            const double underShare = c.destination == g::BLEND_ZERO ? 0.0 : under * (1.0 - a);
            // Capped at 255, as an 8-bit channel saturates.
            const double expected = std::min(255.0, sourceShare + underShare);
            const int got = static_cast<int>((drawn >> shift) & 0xFF);
            // At alpha 0 or 255 the expected value is a whole background or texel channel, so it
            // must match exactly. In between, 8-bit rounding may differ from the double result by
            // about one.
            if (c.alpha == 0 || c.alpha == 255)
                EXPECT_EQ(got, static_cast<int>(expected)) << "channel at bit " << shift;
            else
                EXPECT_NEAR(got, expected, 1.5) << "channel at bit " << shift;
        }
        // Unbinds before this case's texture is destroyed at the end of the iteration.
        device->setTexture(0, nullptr);
    }
}

// Lit vertices without colour take their alpha from the material.
TEST_F(GLDeviceTest, LitBlendedDrawsTakeTheMaterialsAlpha) {
    device->clear(g::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // An opaque texel, so the material alone sets the alpha.
    auto texture = filledTexture(0xFFC08040);
    device->setTexture(0, texture.get());
    device->setTextureStageState(0, g::TSS_COLOR_OP, g::TOP_SELECT_ARG1);
    device->setTextureStageState(0, g::TSS_COLOR_ARG1, g::TA_TEXTURE);
    // Alpha is the texel's alpha times the lit diffuse alpha; colour is the texel's alone.
    device->setTextureStageState(0, g::TSS_ALPHA_OP, g::TOP_MODULATE);
    device->setRenderState(g::RS_LIGHTING, 1);
    device->setRenderState(g::RS_ALPHA_BLEND_ENABLE, 1);
    device->setRenderState(g::RS_SRC_BLEND, g::BLEND_SRC_ALPHA);
    device->setRenderState(g::RS_DEST_BLEND, g::BLEND_INV_SRC_ALPHA);
    // This format has no colour member, so with lighting on the diffuse comes from the material.
    const TexturedVertex square[4] = {{-1, -1, 0.5f, 0, 1}, {-1, 1, 0.5f, 0, 0}, {1, -1, 0.5f, 1, 1}, {1, 1, 0.5f, 1, 0}};
    for (float alpha : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(alpha);
        // Black under each draw, so the result is the texel colour times alpha: at 0.5, red is
        // 0xC0 × 0.5 = 96.
        device->clear(g::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        platform::DeviceMaterial material;
        material.diffuse = {1, 1, 1, alpha};
        device->setMaterial(material);
        ASSERT_EQ(device->drawPrimitive(g::TRIANGLE_STRIP, TEXTURED, square, 4), g::OK);
        const std::uint32_t drawn = pixel(32, 32);
        // Green, at 0x80 × alpha, is left unchecked.
        EXPECT_NEAR(static_cast<double>((drawn >> 16) & 0xFF), 0xC0 * alpha, 1.5);
        EXPECT_NEAR(static_cast<double>(drawn & 0xFF), 0x40 * alpha, 1.5);
    }
    device->setTexture(0, nullptr);
}

// A texture written again with transparent texels blends as they ask.
TEST_F(GLDeviceTest, ATextureWrittenAgainBlendsByItsNewTexels) {
    device->clear(g::CLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // Opaque red over blue at first, so the first draw shows pure red.
    auto texture = filledTexture(0xFFFF0000);
    device->setTexture(0, texture.get());
    device->setRenderState(g::RS_ALPHA_BLEND_ENABLE, 1);
    device->setRenderState(g::RS_SRC_BLEND, g::BLEND_SRC_ALPHA);
    device->setRenderState(g::RS_DEST_BLEND, g::BLEND_INV_SRC_ALPHA);
    drawTexturedSquare(0xFFFFFFFF);
    EXPECT_EQ(pixel(32, 32), 0xFF0000u);
    // The same surface is filled again, now with alpha 0 and green.
    fillTexture(*texture, 0x0000FF00);
    device->clear(g::CLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    drawTexturedSquare(0xFFFFFFFF);
    // Over blue again, the pixel must stay blue: the new alpha 0 counts, not the 0xFF of the first
    // fill.
    EXPECT_EQ(pixel(32, 32), 0x0000FFu);
    device->setTexture(0, nullptr);
}

// A blended fragment of alpha 0 leaves the colour as it was but is still
// drawn: it writes depth and stencil as any other.
TEST_F(GLDeviceTest, TransparentBlendedFragmentsStillWriteDepthAndStencil) {
    // Alpha comes from the vertex colour, so a vertex alpha of 0 makes the fragments wholly
    // transparent.
    device->setTextureStageState(0, g::TSS_ALPHA_OP, g::TOP_SELECT_ARG1);
    device->setTextureStageState(0, g::TSS_ALPHA_ARG1, g::TA_DIFFUSE);
    device->setRenderState(g::RS_ALPHA_BLEND_ENABLE, 1);
    device->setRenderState(g::RS_SRC_BLEND, g::BLEND_SRC_ALPHA);
    device->setRenderState(g::RS_DEST_BLEND, g::BLEND_INV_SRC_ALPHA);

    device->setRenderState(g::RS_ZENABLE, 1);
    device->setRenderState(g::RS_ZWRITE_ENABLE, 1);
    device->clear(g::CLEAR_TARGET | g::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // With alpha 0 the colour stays black, but depth 0.3 is written.
    drawSquare(0x00FF0000, 0.3f);
    EXPECT_EQ(pixel(32, 32), 0u);
    // 0.5 is not less than the 0.3 the transparent square stored, so green fails.
    drawSquare(0xFF00FF00, 0.5f);   // behind the transparent square
    EXPECT_EQ(pixel(32, 32), 0u);
    // With writes off, depth keeps the cleared 1, and green at 0.5 passes.
    device->setRenderState(g::RS_ZWRITE_ENABLE, 0);
    device->clear(g::CLEAR_TARGET | g::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    drawSquare(0x00FF0000, 0.3f);
    drawSquare(0xFF00FF00, 0.5f);   // nothing in front of it now
    EXPECT_EQ(pixel(32, 32), 0x00FF00u);
    device->setRenderState(g::RS_ZENABLE, 0);

    device->setRenderState(g::RS_STENCIL_ENABLE, 1);
    // ALWAYS with REPLACE writes the reference 1 into the stencil of every fragment that is drawn.
    device->setRenderState(g::RS_STENCIL_FUNC, g::CMP_ALWAYS);
    device->setRenderState(g::RS_STENCIL_REF, 1);
    device->setRenderState(g::RS_STENCIL_PASS, g::STENCIL_REPLACE);
    device->clear(g::CLEAR_TARGET | g::CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    drawSquare(0x00FF0000);
    device->setRenderState(g::RS_STENCIL_FUNC, g::CMP_EQUAL);
    device->setRenderState(g::RS_STENCIL_PASS, g::STENCIL_KEEP);
    // The stencil must equal 1. That holds only if the alpha-0 square's fragments were drawn and
    // not thrown away.
    drawSquare(0xFF00FF00);   // only where the transparent square marked the stencil
    EXPECT_EQ(pixel(32, 32), 0x00FF00u);
    device->setRenderState(g::RS_STENCIL_ENABLE, 0);
}

TEST_F(GLDeviceTest, BuffersOfMoreThan65535VerticesDrawWithThirtyTwoBitIndices) {
    // More vertices than 16-bit indices can name, so only 32-bit indices can reach the last ones.
    constexpr std::uint32_t COUNT = 70000;
    std::unique_ptr<platform::DeviceVertexBuffer> buffer;
    ASSERT_EQ(device->createVertexBuffer(g::VB_WRITE_ONLY, COLORED, COUNT, buffer), g::OK);
    void* memory = nullptr;
    ASSERT_EQ(buffer->lock(memory), g::OK);
    auto* vertices = static_cast<ColoredVertex*>(memory);
    // Every other vertex is a blue point at one corner, which makes triangles of no area, so only
    // the indexed three can colour pixels.
    for (std::uint32_t i = 0; i < COUNT; ++i) vertices[i] = {-1, -1, 0.5f, 0xFF0000FF, 0, 0};
    // The last three vertices cover the lower-left half of the target in red.
    vertices[COUNT - 3] = {-1, -1, 0.5f, 0xFFFF0000, 0, 0};
    vertices[COUNT - 2] = {-1, 1, 0.5f, 0xFFFF0000, 0, 0};
    vertices[COUNT - 1] = {1, -1, 0.5f, 0xFFFF0000, 0, 0};
    ASSERT_EQ(buffer->unlock(), g::OK);
    // Indices 69997 to 69999, all above 65535.
    const std::uint32_t indices[3] = {COUNT - 3, COUNT - 2, COUNT - 1};
    ASSERT_EQ(device->drawIndexedPrimitiveVB32(g::TRIANGLE_LIST, *buffer, 0, COUNT, indices, 3), g::OK);
    // (8, 56) lies in the red lower-left half, and (56, 8) in the undrawn upper-right half.
    EXPECT_EQ(pixel(8, SIZE - 8), 0xFF0000u);
    EXPECT_EQ(pixel(SIZE - 8, 8), 0u);
    // Indices past the vertices and ranges past the buffer are refused.
    const std::uint32_t outside[3] = {0, 1, COUNT};
    EXPECT_EQ(device->drawIndexedPrimitiveVB32(g::TRIANGLE_LIST, *buffer, 0, COUNT, outside, 3), g::INVALID_ARGUMENT);
    // A start of 1 plus COUNT vertices runs one past the buffer.
    EXPECT_EQ(device->drawIndexedPrimitiveVB32(g::TRIANGLE_LIST, *buffer, 1, COUNT, indices, 3), g::INVALID_ARGUMENT);
    // 0xFFFFFFF0 + 0x20 wraps in 32 bits to 0x10, which is within COUNT, so the range must be
    // refused without counting on that sum.
    EXPECT_EQ(device->drawIndexedPrimitiveVB32(g::TRIANGLE_LIST, *buffer, 0xFFFFFFF0u, 0x20, indices, 3),
              g::INVALID_ARGUMENT);
}

// A frame beginning with the same clear and draw as the two frames before it
// gets the pixels that draw made copied in (into the window's drawable, or
// into the picture drawn when the back buffer is of another size); whatever
// differs in how it begins is drawn, and the draws after the first are drawn
// over the copy.
TEST_F(GLDeviceTest, FramesBeginningAlikeShowWhatTheirDrawsMake) {
    using Step = std::function<void(GraphicsDevice&, platform::TextureSurface&)>;
    // make changes one thing a frame depends on and undo puts it back; both get the device and the
    // shared texture.
    struct Change {
        const char* name;
        Step make;
        Step undo;
    };
    // Halves x and y, so the first draw covers only the middle and its pixels change.
    const float half[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Captured by reference in the lambdas, so a change made by make or undo reaches the frame
    // lambda on its next call.
    std::uint32_t clearColor = 0xFF000080;
    std::uint32_t firstColor = 0x80FFFFFF;
    // Builds a Step that sets one render state; the type and value are captured by copy.
    const auto state = [](g::RenderStateType type, std::uint32_t value) -> Step {
        return [=](GraphicsDevice& d, platform::TextureSurface&) { d.setRenderState(type, value); };
    };
    // Builds a Step that sets one state of stage 0.
    const auto stage = [](g::TextureStageStateType type, std::uint32_t value) -> Step {
        return [=](GraphicsDevice& d, platform::TextureSurface&) { d.setTextureStageState(0, type, value); };
    };
    const std::vector<Change> changes = {
        {"the texture written again", [](GraphicsDevice&, platform::TextureSurface& t) { fillTexture(t, 0xFF00FF00); },
         [](GraphicsDevice&, platform::TextureSurface& t) { fillTexture(t, 0xFFFF0000); }},
        {"another vertex colour", [&](GraphicsDevice&, platform::TextureSurface&) { firstColor = 0xC0FFFFFF; },
         [&](GraphicsDevice&, platform::TextureSurface&) { firstColor = 0x80FFFFFF; }},
        {"another clear colour", [&](GraphicsDevice&, platform::TextureSurface&) { clearColor = 0xFF008000; },
         [&](GraphicsDevice&, platform::TextureSurface&) { clearColor = 0xFF000080; }},
        {"blending off", state(g::RS_ALPHA_BLEND_ENABLE, 0), state(g::RS_ALPHA_BLEND_ENABLE, 1)},
        {"another world transform",
         [&](GraphicsDevice& d, platform::TextureSurface&) { d.setTransform(g::TRANSFORM_WORLD, half); },
         [](GraphicsDevice& d, platform::TextureSurface&) { d.setTransform(g::TRANSFORM_WORLD, IDENTITY); }},
        {"the texture's alpha alone", stage(g::TSS_ALPHA_OP, g::TOP_SELECT_ARG1), stage(g::TSS_ALPHA_OP, g::TOP_MODULATE)},
        {"the texture factor in place of the texture",
         [](GraphicsDevice& d, platform::TextureSurface&) {
             d.setRenderState(g::RS_TEXTURE_FACTOR, 0xFF00FF00);
             d.setTextureStageState(0, g::TSS_COLOR_ARG1, g::TA_TFACTOR);
         },
         stage(g::TSS_COLOR_ARG1, g::TA_TEXTURE)},
    };

    // SIZE matches the window, so frames copy into its drawable; SIZE / 2 makes a back buffer of
    // another size, drawn through a picture.
    for (const std::uint32_t side : {static_cast<std::uint32_t>(SIZE), static_cast<std::uint32_t>(SIZE / 2)}) {
        SCOPED_TRACE(side == SIZE ? "into the window" : "into a picture");
        ASSERT_EQ(device->createBackBuffer(side, side), g::OK);
        ASSERT_EQ(device->setViewport(viewportOf(0, 0, side, side)), g::OK);
        // An opaque red texel; with vertex alpha 0x80 modulated in, the first draw is half-blended
        // over the clear.
        auto texture = filledTexture(0xFFFF0000);
        device->setTexture(0, texture.get());
        device->setRenderState(g::RS_ALPHA_BLEND_ENABLE, 1);
        device->setRenderState(g::RS_SRC_BLEND, g::BLEND_SRC_ALPHA);
        device->setRenderState(g::RS_DEST_BLEND, g::BLEND_INV_SRC_ALPHA);
        device->setTextureStageState(0, g::TSS_ALPHA_OP, g::TOP_MODULATE);   // the vertices' alpha counts
        // The back buffer is square, so this one value serves for width and height.
        const int width = static_cast<int>(side);

        // One frame: the clear, the first draw over the whole target (darker
        // at the top), a triangle of the given colour over part of it; its pixels.
        const auto frame = [&](std::uint32_t later) {
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * width);
            device->clear(g::CLEAR_TARGET | g::CLEAR_ZBUFFER, clearColor, 1.0f, 0);
            // Keeps firstColor's alpha with darker colour channels: 0x80FFFFFF gives 0x80404040 at
            // the top vertices.
            const std::uint32_t top = (firstColor & 0xFF000000) | 0x404040;
            ColoredVertex square[4] = {{-1, -1, 0.5f, firstColor, 0, 1}, {-1, 1, 0.5f, top, 0, 0},
                                       {1, -1, 0.5f, firstColor, 1, 1}, {1, 1, 0.5f, top, 1, 0}};
            EXPECT_EQ(device->drawPrimitive(g::TRIANGLE_STRIP, COLORED, square, 4), g::OK);
            // The lower-left half of the lower-left quarter of the target, drawn over the first
            // draw.
            const float corner[6] = {-1, -1, -1, 0, 0, -1};
            drawTriangle(corner, later);
            platform::PixelFormat format;
            device->backBufferFormat(format);
            // A row is width × 4 bytes, and the rectangle covers the whole back buffer, top row
            // first.
            EXPECT_EQ(device->readPixels({0, 0, width, width}, format, pixels.data(), width * 4), g::OK);
            // Alpha is masked away, so only the visible colour is compared.
            for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
            return pixels;
        };
        // The two later colours alternate, so the clear and first draw repeat while the triangle
        // after them differs; a copy must cover only the beginning, with the triangle drawn over
        // it.
        const std::uint32_t laterColors[2] = {0xFFFFFFFF, 0xFF00FFFF};
        std::vector<std::uint32_t> plain[2];
        // These two frames are the two like it that a third frame needs before copying can start.
        plain[0] = frame(laterColors[0]);
        plain[1] = frame(laterColors[1]);
        // A running count kept by the device. The four frames after this must add at least two.
        const std::uint64_t copiedBefore = platform::glDeviceCopiedFirstDraws();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // A copied frame must give exactly the pixels of the drawn one with the same later
            // colour.
            EXPECT_EQ(frame(laterColors[i % 2]), plain[i % 2]);
        }
        EXPECT_GE(platform::glDeviceCopiedFirstDraws(), copiedBefore + 2);
        // Frames shown in between are copied too, once the frame shown has
        // been drawn (reading the window waits for it).
        const std::uint64_t copiedBeforeShown = platform::glDeviceCopiedFirstDraws();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(frame(laterColors[0]), plain[0]);
            // Shows the frame in the window. The one-pixel read that follows waits for it to be
            // drawn.
            ASSERT_EQ(device->blitToWindow({0, 0, SIZE, SIZE}), g::OK);
            std::vector<std::uint32_t> shown;
            ASSERT_TRUE(platform::readWindowPixels(*s_window, 0, 0, 1, 1, shown));
        }
        EXPECT_GE(platform::glDeviceCopiedFirstDraws(), copiedBeforeShown + 2);

        // Frames that clear and draw nothing over the clear show it: the whole
        // target cleared, and then part of it in another colour.
        device->clear(g::CLEAR_TARGET | g::CLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
        EXPECT_EQ(pixel(width - 1, width - 1), 0x203040u);
        device->clear(g::CLEAR_TARGET | g::CLEAR_ZBUFFER, 0xFF506070, 1.0f, 0);
        ASSERT_EQ(device->setViewport(viewportOf(0, 0, side / 2, side / 2)), g::OK);
        // Only the top-left quarter, from (0, 0) to (side / 2 - 1, side / 2 - 1), gets the third
        // colour.
        device->clear(g::CLEAR_TARGET, 0xFF8090A0, 1.0f, 0);
        ASSERT_EQ(device->setViewport(viewportOf(0, 0, side, side)), g::OK);
        EXPECT_EQ(pixel(0, 0), 0x8090A0u);
        EXPECT_EQ(pixel(width - 1, width - 1), 0x506070u);
        // After those clear-only frames, a normal frame must still give the same pixels.
        EXPECT_EQ(frame(laterColors[0]), plain[0]);

        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            // The changed frame must be drawn, not copied: the count stays the same and its pixels
            // differ.
            change.make(*device, *texture);
            const std::uint64_t copied = platform::glDeviceCopiedFirstDraws();
            const std::vector<std::uint32_t> changed = frame(laterColors[0]);
            EXPECT_EQ(platform::glDeviceCopiedFirstDraws(), copied);
            EXPECT_NE(changed, plain[0]);
            // Drawn the same way again, and copied from then on.
            EXPECT_EQ(frame(laterColors[0]), changed);
            EXPECT_EQ(frame(laterColors[0]), changed);
            change.undo(*device, *texture);
            // After undo, three frames must come back to the plain pixels.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(laterColors[0]), plain[0]) << i;
        }
        // The texture factor counts only where the stage takes it: another
        // one changes nothing otherwise, and the frame is still copied.
        for (const bool taken : {false, true}) {
            SCOPED_TRACE(taken ? "the stage takes the texture factor" : "the stage does not take it");
            // Chooses whether the stage's colour comes from the texture factor or from the
            // texture.
            device->setTextureStageState(0, g::TSS_COLOR_ARG1, taken ? g::TA_TFACTOR : g::TA_TEXTURE);
            device->setRenderState(g::RS_TEXTURE_FACTOR, 0xFF00FF00);
            // Three frames with the factor already set, so that frames beginning alike go before
            // the one measured.
            for (int i = 0; i < 3; ++i) frame(laterColors[0]);
            const std::vector<std::uint32_t> before = frame(laterColors[0]);
            const std::uint64_t copied = platform::glDeviceCopiedFirstDraws();
            // Changes only the factor value, between two frames.
            device->setRenderState(g::RS_TEXTURE_FACTOR, 0xFF0000FF);
            const std::vector<std::uint32_t> after = frame(laterColors[0]);
            // When the stage ignores the factor, the next frame is still copied, exactly one more;
            // when it takes the factor, the frame is drawn and nothing is copied.
            EXPECT_EQ(platform::glDeviceCopiedFirstDraws(), copied + (taken ? 0 : 1));
            EXPECT_EQ(after == before, !taken);
        }
        // Puts the stage and blending back and unbinds the texture before it is destroyed at the
        // end of this iteration. The next side sets blending and the alpha operation again.
        device->setTextureStageState(0, g::TSS_COLOR_ARG1, g::TA_TEXTURE);
        device->setTexture(0, nullptr);
        device->setRenderState(g::RS_ALPHA_BLEND_ENABLE, 0);
        device->setTextureStageState(0, g::TSS_ALPHA_OP, g::TOP_SELECT_ARG1);
    }
}

}  // namespace
