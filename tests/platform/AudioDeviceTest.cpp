/*
 * Tests the platform audio layer against a real device. Opening twice and closing twice are both
 * harmless, sources and buffers report back the values they were given, and once the device is
 * closed calls do nothing and queries give zeros. Each fixture test opens the device in SetUp and
 * closes it in TearDown, so a test that closes it early depends on reopening or on a repeated
 * close doing nothing. The missing-device case runs in a child process through EXPECT_EXIT,
 * choosing an OpenAL Soft driver that does not exist through its environment variable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/AudioDevice.h"

namespace {

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::openAudioDevice()); }
    void TearDown() override { platform::closeAudioDevice(); }
};

// Reopens at the end so that TearDown closes a device that is really open.
TEST_F(AudioDeviceTest, OpensOnceAndClosesAgain) {
    EXPECT_TRUE(platform::isAudioDeviceOpen());
    EXPECT_TRUE(platform::openAudioDevice());   // already open: the same device
    platform::closeAudioDevice();
    EXPECT_FALSE(platform::isAudioDeviceOpen());
    platform::closeAudioDevice();   // nothing open: nothing happens
    EXPECT_TRUE(platform::openAudioDevice());
    EXPECT_TRUE(platform::isAudioDeviceOpen());
}

TEST_F(AudioDeviceTest, SourcesKeepWhatTheyAreGiven) {
    const std::vector<std::int16_t> samples(800, 0);
    // 800 silent 16-bit mono samples make 1600 bytes, the size checked against the buffer later.
    const std::uint32_t buffer = platform::createAudioBuffer(platform::AUDIO_FORMAT_MONO16, samples.data(), 1600, 8000);
    ASSERT_NE(buffer, 0u);
    const std::uint32_t source = platform::createAudioSource();
    ASSERT_NE(source, 0u);

    platform::setAudioSourceBuffer(source, buffer);
    platform::setAudioSourceLooping(source, true);
    platform::setAudioSourceGain(source, 0.25f);
    platform::setAudioSourcePitch(source, 1.5f);
    platform::setAudioSourcePosition(source, 1.0f, 0.0f, -0.5f);
    platform::playAudioSource(source);

    const platform::AudioSourceState state = platform::audioSourceState(source);
    EXPECT_EQ(state.buffer, buffer);
    EXPECT_TRUE(state.looping);
    EXPECT_FLOAT_EQ(state.gain, 0.25f);
    EXPECT_FLOAT_EQ(state.pitch, 1.5f);
    EXPECT_FLOAT_EQ(state.position[0], 1.0f);
    EXPECT_FLOAT_EQ(state.position[2], -0.5f);
    EXPECT_TRUE(platform::isAudioSourcePlaying(source));

    platform::stopAudioSource(source);
    EXPECT_FALSE(platform::isAudioSourcePlaying(source));
    // A buffer bound to a source cannot go; the failed call leaves no error behind.
    platform::deleteAudioBuffer(buffer);
    EXPECT_EQ(platform::audioBufferState(buffer).bytes, 1600);
    // Unbinding with buffer 0 frees the buffer, so the second delete succeeds and its state then
    // reads zero bytes.
    platform::setAudioSourceBuffer(source, 0);
    platform::deleteAudioSource(source);
    platform::deleteAudioBuffer(buffer);
    EXPECT_EQ(platform::audioBufferState(buffer).bytes, 0);
}

TEST_F(AudioDeviceTest, BuffersReportTheirFormat) {
    struct Case {
        int format;
        int bits;
        int channels;
    };
    const Case cases[] = {
        {platform::AUDIO_FORMAT_MONO8, 8, 1},
        {platform::AUDIO_FORMAT_MONO16, 16, 1},
        {platform::AUDIO_FORMAT_STEREO8, 8, 2},
        {platform::AUDIO_FORMAT_STEREO16, 16, 2},
    };
    // 400 bytes of 0x80 serve every format, because only the reported size, bit depth, channel
    // count and frequency are checked.
    const std::vector<unsigned char> bytes(400, 0x80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::uint32_t buffer = platform::createAudioBuffer(c.format, bytes.data(), 400, 22050);
        const platform::AudioBufferState state = platform::audioBufferState(buffer);
        EXPECT_EQ(state.bytes, 400);
        EXPECT_EQ(state.bits, c.bits);
        EXPECT_EQ(state.channels, c.channels);
        EXPECT_EQ(state.frequency, 22050);
        platform::deleteAudioBuffer(buffer);
    }
}

// With the device closed, both creates return 0. Calls on id 1 change nothing, and the state
// queries come back zeroed.
TEST_F(AudioDeviceTest, WithoutADeviceEveryCallHasNoEffect) {
    platform::closeAudioDevice();
    EXPECT_EQ(platform::createAudioSource(), 0u);
    const unsigned char bytes[4] = {};
    EXPECT_EQ(platform::createAudioBuffer(platform::AUDIO_FORMAT_MONO8, bytes, 4, 8000), 0u);
    platform::playAudioSource(1);
    platform::setAudioSourceGain(1, 0.5f);
    EXPECT_FALSE(platform::isAudioSourcePlaying(1));
    EXPECT_FLOAT_EQ(platform::audioSourceState(1).gain, 0.0f);
    EXPECT_EQ(platform::audioBufferState(1).bytes, 0);
}

// The device cannot be chosen again inside a process, so a process of its own
// asks for a device that does not exist.
TEST(AudioDeviceMissingTest, NoDeviceOpensWhenNoneIsThere) {
    // The child's exit code carries the result out: 0 only when the open failed, no source could
    // be made and the device reports itself closed.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            const bool opened = platform::openAudioDevice();
            const bool silent = platform::createAudioSource() == 0 && !platform::isAudioDeviceOpen();
            std::_Exit(!opened && silent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
