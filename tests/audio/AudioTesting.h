#pragma once
// What the sound tests share: WAV bytes made on the spot, and a fixture with the
// script system (the default database and the framework's script manager), a
// data folder of its own and an initialized player on the silent device.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "audio/Library.h"
#include "audio/Music.h"
#include "audio/Player.h"
#include "audio/Sound.h"
#include "audio/SoundBuffer.h"
#include "audio/Soundscape.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "string/StringTesting.h"
#include "string/XString.h"
#include "support/TestSupport.h"

namespace audio_testing {

inline void putLittle(std::string& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A WAV file with the canonical 44-byte header; the data size field says
// `announced` bytes (by default the data's size).
inline std::string wavFile(int channels, int rate, int bits, const std::string& data,
                           std::uint32_t announced = UINT32_MAX) {
    if (announced == UINT32_MAX) announced = static_cast<std::uint32_t>(data.size());
    std::string bytes = "RIFF";
    putLittle(bytes, 36 + announced, 4);
    bytes += "WAVEfmt ";
    putLittle(bytes, 16, 4);
    putLittle(bytes, 1, 2);
    putLittle(bytes, static_cast<std::uint32_t>(channels), 2);
    putLittle(bytes, static_cast<std::uint32_t>(rate), 4);
    putLittle(bytes, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    putLittle(bytes, static_cast<std::uint32_t>(channels * bits / 8), 2);
    putLittle(bytes, static_cast<std::uint32_t>(bits), 2);
    bytes += "data";
    putLittle(bytes, announced, 4);
    return bytes + data;
}

// `frames` frames of 16-bit samples counting up.
inline std::string samples16(int frames, int channels) {
    std::string data;
    for (int i = 0; i < frames * channels; ++i) putLittle(data, static_cast<std::uint32_t>(i * 7), 2);
    return data;
}

using string_testing::text;

// The bytes of a file among the audio fixtures.
inline std::string fixture(const char* name) {
    return testing_support::readFile(testing_support::fixturePath(std::string("audio/") + name));
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startUp = new bang::FrameworkStartUp(false);
        database = &startUp->database();
        database->setPath(text(dir.path()));
        player = audio::Player::instance();
        player->initialize();
    }

    void TearDown() override {
        audio::SoundscapeManager::destroyInstance();
        audio::MusicManager::destroyInstance();
        player->stopAll();
        library()->release();
        audio::Player::destroyInstance();
        delete startUp;
    }

    audio::Library* library() { return database->soundLibrary(); }

    // Writes the file into the data folder and adds a sound of that name for it.
    audio::SoundBuffer* addSound(const char16_t* name, const std::string& file, const std::string& bytes) {
        testing_support::writeFile(dir.file(file), bytes);
        auto* buffer = new audio::SoundBuffer(database, Symbol(name), text(file));
        library()->add(buffer);
        return buffer;
    }

    // A one-second mono 16-bit sound at 8000 Hz.
    audio::SoundBuffer* addSecondLongSound(const char16_t* name) {
        return addSound(name, std::string(String(name).toUtf8()) + ".wav", wavFile(1, 8000, 16, samples16(8000, 1)));
    }

    // Writes a script file into the data folder and answers its path.
    String script(const std::string& name, const std::string& source) {
        testing_support::writeFile(dir.file(name), source);
        return text(dir.file(name));
    }

    testing_support::TempDir dir;
    bang::FrameworkStartUp* startUp = nullptr;
    KorveldDatabase* database = nullptr;
    audio::Player* player = nullptr;
};

}  // namespace audio_testing
