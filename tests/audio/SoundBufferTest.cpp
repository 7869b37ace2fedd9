/*
 * Tests the path from a sound file to a loaded buffer. FileWindow confines reads, seeks and tells
 * on a file to one byte range; the Ogg decoder reads through those callbacks and its PCM is
 * compared with reference files. SoundBuffer loads WAV or Ogg files on the first call to buffer(),
 * refuses bad files with a log message and tries them again on later calls, and writes and reads
 * its name and file in a binary form.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "AudioTesting.h"
#include "audio/FileWindow.h"
#include "audio/SoundDecoding.h"
#include "file/BufferBinary.h"
#include "platform/AudioDevice.h"

namespace {

using audio::DecodedSound;
using audio::FileWindow;
using audio_testing::AudioFixture;
using audio_testing::fixture;
using audio_testing::samples16;
using audio_testing::text;
using audio_testing::wavFile;

// ---- the window callbacks ---------------------------------------------------------------

class FileWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string bytes;
        // Each byte's value equals its offset, so a byte read back shows where it came from.
        for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>(i));
        testing_support::writeFile(dir.file("bytes"), bytes);
        file = std::fopen(dir.file("bytes").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        // The window covers offsets 10 to 29, 20 bytes, and seekStart moves the file to its first
        // byte.
        window = FileWindow(file, 10, 30);
        ASSERT_TRUE(window.seekStart());
    }
    void TearDown() override { std::fclose(file); }

    testing_support::TempDir dir;
    std::FILE* file = nullptr;
    FileWindow window;
};

TEST_F(FileWindowTest, ReadsStayInsideTheWindow) {
    unsigned char bytes[64] = {};
    EXPECT_EQ(audio::windowRead(bytes, 1, 5, &window), 5u);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[4], 14);
    // Tell counts from the window's start, not from the start of the file.
    EXPECT_EQ(audio::windowTell(&window), 5);

    // A read across the end is cut to the end; at the end nothing is read.
    EXPECT_EQ(audio::windowRead(bytes, 1, 64, &window), 15u);
    EXPECT_EQ(bytes[14], 29);
    EXPECT_EQ(audio::windowTell(&window), 20);
    EXPECT_EQ(audio::windowRead(bytes, 1, 64, &window), 0u);

    // Items count whole: 4-byte items from 12 bytes before the end give 3.
    ASSERT_EQ(audio::windowSeek(&window, 8, SEEK_SET), 0);
    EXPECT_EQ(audio::windowRead(bytes, 4, 10, &window), 3u);

    // Outside the window nothing is read.
    std::fseek(file, 40, SEEK_SET);
    EXPECT_EQ(audio::windowRead(bytes, 1, 4, &window), 0u);
    std::fseek(file, 5, SEEK_SET);
    EXPECT_EQ(audio::windowRead(bytes, 1, 4, &window), 0u);
}

TEST_F(FileWindowTest, SeeksCountFromTheWindow) {
    struct Case {
        std::int64_t offset;
        int whence;
        int answer;
        long tell;   // after the seek; -2: unchanged
    };
    // The rows run in order on one window, so each seek starts from where the row before left it;
    // failed seeks answer -1 and leave the position unchanged.
    const Case cases[] = {
        {4, SEEK_SET, 0, 4},
        {-1, SEEK_SET, -1, -2},
        {3, SEEK_CUR, 0, 7},
        {-7, SEEK_CUR, 0, 0},
        {-1, SEEK_CUR, -1, -2},
        {-20, SEEK_END, 0, 0},    // -length lands on the window's start
        {-21, SEEK_END, -1, -2},
        {0, SEEK_END, 0, 20},
        {-5, SEEK_END, 0, 15},
        {0, 99, -1, -2},
        {(std::int64_t{1} << 32) + 6, SEEK_SET, 0, 6},   // only the low 32 bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " whence " << c.whence);
        const long before = audio::windowTell(&window);
        EXPECT_EQ(audio::windowSeek(&window, c.offset, c.whence), c.answer);
        EXPECT_EQ(audio::windowTell(&window), c.tell == -2 ? before : c.tell);
    }
}

TEST_F(FileWindowTest, AWholeFileWindowKeepsThePosition) {
    std::fseek(file, 33, SEEK_SET);
    // setFile on a default window makes it cover the whole 100-byte file.
    FileWindow whole;
    whole.setFile(file);
    EXPECT_EQ(whole.start(), 0u);
    EXPECT_EQ(whole.end(), 100u);
    EXPECT_EQ(whole.length(), 100u);
    // Setting the file leaves the position at 33.
    EXPECT_EQ(std::ftell(file), 33);
    EXPECT_EQ(FileWindow().length(), 0u);
}

// ---- decoding -----------------------------------------------------------------------------

TEST(SoundDecodingTest, FormatsFollowChannelsAndBits) {
    // Channel count and bits choose one of four values, ordered mono 8, mono 16, stereo 8 and
    // stereo 16 bits.
    EXPECT_EQ(audio::soundFormat(1, 8), 0x1100);
    EXPECT_EQ(audio::soundFormat(1, 16), 0x1101);
    EXPECT_EQ(audio::soundFormat(2, 8), 0x1102);
    EXPECT_EQ(audio::soundFormat(2, 16), 0x1103);
    EXPECT_EQ(audio::soundFormat(6, 16), 0x1103);   // more than one channel counts as stereo
}

// Decodes a file's bytes from a window over [start, start + bytes.size()) of
// a file padded on both sides.
class OggDecodingTest : public ::testing::TestWithParam<const char*> {
protected:
    bool decode(const std::string& bytes, std::size_t padding, DecodedSound& out, std::string& pcm) {
        // Padding bytes sit on both sides of the stream, so the decoder gets the right bytes only
        // if its reads and seeks stay inside the window.
        const std::string padded = std::string(padding, 'x') + bytes + std::string(padding, 'y');
        testing_support::writeFile(dir.file("padded"), padded);
        std::FILE* file = std::fopen(dir.file("padded").c_str(), "rb");
        FileWindow window(file, static_cast<std::uint32_t>(padding), static_cast<std::uint32_t>(padding + bytes.size()));
        window.seekStart();
        String error;
        const bool decoded = audio::decodeOgg(window, out, error);
        // The samples are copied out before the file is closed and the next decode reuses the
        // output.
        if (decoded) pcm.assign(reinterpret_cast<const char*>(out.samples), out.bytes);
        std::fclose(file);
        return decoded;
    }
    testing_support::TempDir dir;
};

TEST_P(OggDecodingTest, DecodesAsTheReferenceDecoderDoes) {
    const std::string name = GetParam();
    const std::string ogg = fixture((name + ".ogg").c_str());
    const std::string reference = fixture((name + ".raw").c_str());
    ASSERT_FALSE(ogg.empty());
    // Each fixture is decoded once with no padding and once with the stream starting 4099 bytes
    // into the file.
    for (std::size_t padding : {std::size_t{0}, std::size_t{4099}}) {
        SCOPED_TRACE(padding);
        DecodedSound sound;
        std::string pcm;
        ASSERT_TRUE(decode(ogg, padding, sound, pcm));
        EXPECT_EQ(sound.bits, 16);
        EXPECT_EQ(pcm.size(), reference.size());
        EXPECT_TRUE(pcm == reference);
    }
}

// tone: mono 8000 Hz; stereo: 11025 Hz; chained: two logical streams, the second
// with six channels, so it decodes to more than the first stream's format
// announces for the whole file (the room grows), and both streams are decoded
// from the first on.
INSTANTIATE_TEST_SUITE_P(Fixtures, OggDecodingTest, ::testing::Values("tone", "stereo", "chained"));

TEST_F(OggDecodingTest, StreamInfoAndBadStreams) {
    DecodedSound sound;
    std::string pcm;
    ASSERT_TRUE(decode(fixture("stereo.ogg"), 0, sound, pcm));
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.frequency, 11025);

    // Bytes that are no Ogg stream, and an empty window, both fail to decode.
    EXPECT_FALSE(decode("this is no Ogg stream at all, not even close to one", 16, sound, pcm));
    EXPECT_FALSE(decode("", 0, sound, pcm));
}

// ---- sound buffers -------------------------------------------------------------------------

class SoundBufferTest : public AudioFixture {
protected:
    platform::AudioBufferState loaded(audio::SoundBuffer* sound) {
        // Calling buffer() loads the sound on first use, so this both loads and reads back the
        // platform's state of the buffer.
        return platform::audioBufferState(sound->buffer());
    }
};

TEST_F(SoundBufferTest, WAVFilesLoadOnFirstUse) {
    struct Case {
        const char* file;
        int channels;
        int bits;
        int frames;
        int alChannels;
    };
    // Six channels load as two, the same as in soundFormat, while the byte count stays that of the
    // file's data.
    const Case cases[] = {
        {"mono16.wav", 1, 16, 100, 1},
        {"stereo8.wav", 2, 8, 50, 2},
        {"six.wav", 6, 16, 10, 2},
        {"LOUD.WAV", 1, 16, 20, 1},   // the suffix in any case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // For example 50 frames × 2 channels × 8 bits / 8 = 100 bytes for stereo8.wav, and 10 × 6
        // × 16 / 8 = 120 for six.wav.
        const int bytes = c.frames * c.channels * c.bits / 8;
        audio::SoundBuffer* sound =
            addSound(text(c.file).text(), c.file, wavFile(c.channels, 11025, c.bits, std::string(bytes, '\x10')));
        EXPECT_FALSE(sound->isLoaded());
        const platform::AudioBufferState state = loaded(sound);
        EXPECT_TRUE(sound->isLoaded());
        EXPECT_EQ(state.bytes, bytes);
        EXPECT_EQ(state.bits, c.bits);
        EXPECT_EQ(state.channels, c.alChannels);
        EXPECT_EQ(state.frequency, 11025);

        const std::uint32_t first = sound->buffer();
        EXPECT_EQ(sound->buffer(), first);   // loaded once
        sound->release();
        EXPECT_FALSE(sound->isLoaded());
        // After release the next buffer() call loads the file again.
        EXPECT_NE(sound->buffer(), 0u);   // and again on the next use
    }
}

TEST_F(SoundBufferTest, BadWAVFilesAreRefusedAndTriedAgainLater) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* log;
    };
    // The cases are a data size larger than the file holds, unsupported bit depths of 24 and 0, a
    // file cut to 30 bytes, a file that was never written and an unknown suffix.
    const Case cases[] = {
        {"more.wav", wavFile(1, 8000, 16, samples16(10, 1), 4000000000u), "announces 4000000000 bytes"},
        {"bits24.wav", wavFile(1, 8000, 24, std::string(30, '\0')), "bits per sample: 24"},
        {"bits0.wav", wavFile(1, 8000, 0, std::string(30, '\0')), "bits per sample: 0"},
        {"short.wav", wavFile(1, 8000, 16, "").substr(0, 30), "shorter than a WAV header"},
        {"missing.wav", "", "could not be opened"},
        {"sound.mp3", wavFile(1, 8000, 16, samples16(10, 1)), "has unknown suffix: 'mp3'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A case with no bytes creates the buffer without writing any file, so it has to be added
        // to the library by hand.
        audio::SoundBuffer* sound = c.bytes.empty()
                                        ? new audio::SoundBuffer(database, Symbol(text(c.file).text()), text(c.file))
                                        : addSound(text(c.file).text(), c.file, c.bytes);
        if (c.bytes.empty()) library()->add(sound);
        testing_support::CaptureStream log;
        // Each refused load returns buffer 0 and leaves a log message naming the cause.
        EXPECT_EQ(sound->buffer(), 0u);
        EXPECT_FALSE(sound->isLoaded());
        EXPECT_NE(log.text().find(c.log), std::string::npos) << log.text();
    }
    // A failed load is tried again on the next use.
    audio::SoundBuffer* more = library()->find(Symbol(u"more.wav"));
    // Rewriting the file with valid data lets the next call to buffer() load it.
    testing_support::writeFile(dir.file("more.wav"), wavFile(1, 8000, 16, samples16(10, 1)));
    EXPECT_NE(more->buffer(), 0u);
}

TEST_F(SoundBufferTest, OggFilesLoadThroughTheDecoder) {
    // The suffix is matched in any case, so '.Ogg' still goes through the decoder.
    audio::SoundBuffer* tone = addSound(u"tone", "tone.Ogg", fixture("tone.ogg"));
    const platform::AudioBufferState state = loaded(tone);
    EXPECT_EQ(state.bytes, static_cast<int>(fixture("tone.raw").size()));
    EXPECT_EQ(state.bits, 16);
    EXPECT_EQ(state.channels, 1);
    EXPECT_EQ(state.frequency, 8000);

    // The first 20 bytes of a valid stream are not enough to decode, and the log names the file.
    audio::SoundBuffer* broken = addSound(u"broken", "broken.ogg", fixture("tone.ogg").substr(0, 20));
    testing_support::CaptureStream log;
    EXPECT_EQ(broken->buffer(), 0u);
    EXPECT_NE(log.text().find("Sound file 'broken.ogg'"), std::string::npos);
}

TEST_F(SoundBufferTest, TheBinaryFormIsNameThenFile) {
    audio::SoundBuffer written(database, Symbol(u"splash"), String(u"sounds/splash.ogg"));
    const std::string bytes = testing_support::writtenBytes([&](std::FILE* f) { return written.serialize(f); },
                                                            dir.file("entry.bin"));
    // Each field is written as a leading byte, its characters and a terminating zero: 8 bytes for
    // the name and 19 for the file, 27 in all.
    EXPECT_EQ(bytes, std::string("\x01splash\0\x01sounds/splash.ogg\0", 27));

    file::BufferBinary buffer(text(dir.file("entry.bin")));
    // The database comes from the constructor, not from the bytes read.
    audio::SoundBuffer read(database);
    ASSERT_TRUE(read.deserialize(buffer));
    EXPECT_EQ(read.name(), Symbol(u"splash"));
    EXPECT_TRUE(read.file() == String(u"sounds/splash.ogg"));
    EXPECT_EQ(read.database(), database);
}

}  // namespace
