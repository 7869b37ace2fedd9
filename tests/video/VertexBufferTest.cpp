// Vertex-buffer records and their registry on the recording fake device, and
// the vertex layouts and conversions.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/TestSupport.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"
#include "video/VideoTesting.h"

namespace {

namespace g = platform::graphics;
using video::VertexBuffer;

// The buffer list is static and outlives a test. Tear-down releases every record still registered
// before the base fixture removes the renderer.
class VertexBufferTest : public video_testing::FakeDeviceTest {
protected:
    void TearDown() override {
        // Whatever a test left registered goes.
        while (!VertexBuffer::bufferList().isEmpty()) VertexBuffer::releaseBuffer(VertexBuffer::bufferList().back());
        FakeDeviceTest::TearDown();
    }
};

TEST_F(VertexBufferTest, ARecordIsFilledThroughItsDeviceBuffer) {
    openWindow();
    // Creating a record registers it at the end of the list but makes no device buffer. That
    // happens only in `create`.
    VertexBuffer* buffer = VertexBuffer::createBuffer(3, video::FORMAT_COLORED_TEXTURED);
    EXPECT_FALSE(buffer->hasDeviceBuffer());
    EXPECT_EQ(VertexBuffer::bufferList().back(), buffer);
    buffer->create();
    // Write-only; the transform-and-lighting device keeps it out of system memory.
    EXPECT_EQ(fake->callsStartingWith("createVertexBuffer").back(), "createVertexBuffer 65536 142 3");
    // The locked memory holds the 3 vertices, so index 2 is the last one.
    auto* vertices = static_cast<video::ColoredTexturedVertex*>(buffer->lock());
    ASSERT_NE(vertices, nullptr);
    vertices[2] = video::ColoredTexturedVertex(1, 2, 3, 0xFF00FF00u, 0.5f, 0.25f);
    buffer->unlock();
    buffer->optimize();
    EXPECT_TRUE(buffer->isOptimized());
    // 3 vertices of 24 bytes each, the size of this format in the format test, give 72 bytes.
    EXPECT_EQ(buffer->byteSize(), 72u);
}

TEST_F(VertexBufferTest, OtherDevicesKeepTheBufferInSystemMemory) {
    // Replacing the primary driver with a HAL device changes only the first number of the logged
    // call. 102 is the textured format's 0x102.
    fake->drivers[0] = video::FakeGraphicsDevice::primaryDriver(platform::HAL_DEVICE, true);
    openWindow();
    VertexBuffer* buffer = VertexBuffer::createBuffer(4, video::FORMAT_TEXTURED);
    buffer->create();
    EXPECT_EQ(fake->callsStartingWith("createVertexBuffer").back(), "createVertexBuffer 67584 102 4");
}

TEST_F(VertexBufferTest, NoVerticesMeanNoDeviceBuffer) {
    openWindow();
    VertexBuffer* buffer = VertexBuffer::createBuffer(0, video::FORMAT_TEXTURED);
    // With zero vertices, `create` makes no device call, and locking gives null.
    buffer->create();
    EXPECT_FALSE(buffer->hasDeviceBuffer());
    EXPECT_EQ(buffer->lock(), nullptr);
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 0u);
}

TEST_F(VertexBufferTest, ReleasingAllKeepsTheRecordsAndTheirCounts) {
    openWindow();
    VertexBuffer* first = VertexBuffer::createBuffer(3, video::FORMAT_TEXTURED);
    VertexBuffer* second = VertexBuffer::createBuffer(5, video::FORMAT_NORMAL_COLORED_TEXTURED);
    first->create();
    second->create();
    second->optimize();
    // Releasing everything drops each device buffer and its optimised flag. The records stay
    // registered with their counts and formats.
    video::VertexBufferRegistry::releaseAll();
    for (VertexBuffer* buffer : {first, second}) {
        EXPECT_FALSE(buffer->hasDeviceBuffer());
        EXPECT_FALSE(buffer->isOptimized());
    }
    EXPECT_EQ(second->vertexCount(), 5u);
    EXPECT_EQ(second->format(), video::FORMAT_NORMAL_COLORED_TEXTURED);
    EXPECT_EQ(VertexBuffer::bufferList().size(), 2u);
    // The next use makes the device buffer again.
    second->create();
    EXPECT_TRUE(second->hasDeviceBuffer());
}

TEST_F(VertexBufferTest, ReleasingARecordRemovesOnlyThatOne) {
    // No window is opened: registering and releasing records needs no device.
    VertexBuffer* first = VertexBuffer::createBuffer(1, video::FORMAT_TEXTURED);
    VertexBuffer* second = VertexBuffer::createBuffer(2, video::FORMAT_TEXTURED);
    VertexBuffer* third = VertexBuffer::createBuffer(3, video::FORMAT_TEXTURED);
    // Removal keeps the remaining records in their order.
    VertexBuffer::releaseBuffer(second);
    ASSERT_EQ(VertexBuffer::bufferList().size(), 2u);
    EXPECT_EQ(VertexBuffer::bufferList().get(0), first);
    EXPECT_EQ(VertexBuffer::bufferList().get(1), third);
    // A record that is not registered is left alone.
    VertexBuffer::releaseBuffer(second);
    VertexBuffer::releaseBuffer(nullptr);
    EXPECT_EQ(VertexBuffer::bufferList().size(), 2u);
}

TEST_F(VertexBufferTest, DeviceFailuresAreReportedAndTheRecordStaysUsable) {
    openWindow();
    VertexBuffer* buffer = VertexBuffer::createBuffer(3, video::FORMAT_TEXTURED);
    // Only the next createVertexBuffer call fails, with out of video memory.
    fake->fail("createVertexBuffer", g::OUT_OF_VIDEO_MEMORY, 1);
    testing_support::CaptureStream errors;
    buffer->create();
    const std::string reported = errors.text();
    // The report on the captured stream names the method that failed.
    EXPECT_NE(reported.find("video::VertexBuffer::create"), std::string::npos) << reported;
    EXPECT_FALSE(buffer->hasDeviceBuffer());
    // The failure was used up, so the second attempt makes the buffer.
    buffer->create();
    EXPECT_TRUE(buffer->hasDeviceBuffer());
}

TEST_F(VertexBufferTest, MoreThan65535VerticesGetABufferOfTheirFullSize) {
    openWindow();
    VertexBuffer* buffer = VertexBuffer::createBuffer(70000, video::FORMAT_COLORED_TEXTURED);
    EXPECT_EQ(buffer->vertexCount(), 70000u);
    buffer->create();
    // The count 70000 goes to the device in full, even though it is more than 65535.
    EXPECT_EQ(fake->callsStartingWith("createVertexBuffer").back(), "createVertexBuffer 65536 142 70000");
    void* memory = buffer->lock();
    ASSERT_NE(memory, nullptr);
    // The last vertex lies inside the buffer (the sanitizer checks every byte).
    std::memset(memory, 0, buffer->byteSize());
    static_cast<video::ColoredTexturedVertex*>(memory)[69999].x = 1.0f;
    buffer->unlock();
}

// ---- layouts and conversions ------------------------------------------------------------------------

TEST(VertexFormatTest, NewVerticesAndTheFormatsOfTheVertexTypes) {
    const video::NormalColoredTexturedVertex full;
    // A default full vertex is white with the normal (0, 1, 0).
    EXPECT_EQ(full.color, 0xFFFFFFFFu);
    EXPECT_EQ(full.ny, 1.0f);
    EXPECT_EQ(full.nx, 0.0f);
    const video::NormalTexturedVertex normal;
    EXPECT_EQ(normal.ny, 1.0f);
    // Vertex types 0 to 3 map to these formats and type 4 maps to 0. The sizes grow from 20 bytes
    // by 4 for the colour, by 12 for the normal, and by 16 for both.
    const std::uint32_t formats[5] = {0x102, 0x142, 0x112, 0x152, 0};
    const std::uint32_t sizes[4] = {20, 24, 32, 36};
    for (std::uint32_t type = 0; type < 5; ++type) EXPECT_EQ(video::vertexFormatOfType(type), formats[type]) << type;
    for (std::uint32_t type = 0; type < 4; ++type) EXPECT_EQ(platform::vertexSize(formats[type]), sizes[type]) << type;
}

TEST(VertexFormatTest, ColoursPackAsARGBAndLieInMemoryAsBlueGreenRedAlpha) {
    // A channel of 0.5 packs to 0x7F and 1.0 to 0xFF, with alpha in the top byte.
    EXPECT_EQ(video::toPackedARGB(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00u);
    const video::ColoredTexturedVertex vertex(0, 0, 0, Color(0.0f, 0.0f, 1.0f, 0.5f).toPackedARGB(), 0, 0);
    std::uint8_t bytes[4];
    // The packed word is read back byte by byte, so the test checks the order in memory: blue
    // first, alpha last.
    std::memcpy(bytes, &vertex.color, 4);
    EXPECT_EQ(bytes[0], 255);   // blue
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 127);   // alpha
}

TEST(VertexFormatTest, MatricesGoToTheDeviceTransposed) {
    math::Matrix matrix;
    matrix.setTranslation(1, 2, 3);
    float device[16];
    video::toDeviceMatrix(matrix, device);
    // The translation lands in device elements 12 to 14, and element 3 stays 0. Converting back
    // gives the same matrix.
    EXPECT_EQ(device[12], 1.0f);
    EXPECT_EQ(device[13], 2.0f);
    EXPECT_EQ(device[14], 3.0f);
    EXPECT_EQ(device[3], 0.0f);
    EXPECT_EQ(video::fromDeviceMatrix(device), matrix);
    // The colour value keeps each float channel as given.
    const platform::DeviceColor value = video::toColorValue(Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(value.b, 0.3f);
    EXPECT_EQ(value.a, 0.4f);
}

}  // namespace
