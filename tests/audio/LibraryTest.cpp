/*
 * Tests the sound library. It reads definitions from a script list and from a binary token list,
 * and it reads a monolith: one file of sounds with a name table. It then loads buffers from that
 * monolith's windows, unloads idle buffers, releases buffers under playing sounds, and checks the
 * real data folder against its lists. The monolith layout is the one entry() writes: a 4-byte
 * little-endian count, then per entry a width byte, the name at that width with a zero terminator,
 * and a 4-byte offset and a 4-byte length. A monolith that fails to load leaves none open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AudioTesting.h"
#include "audio/SoundDecoding.h"
#include "file/BufferBinary.h"
#include "platform/AudioDevice.h"

namespace {

using audio::Library;
using audio::Sound;
using audio_testing::AudioFixture;
using audio_testing::fixture;
using audio_testing::putLittle;
using audio_testing::samples16;
using audio_testing::text;
using audio_testing::wavFile;

// One monolith entry: the name at the given width, its offset and length.
std::string entry(const std::u16string& name, int width, std::uint32_t offset, std::uint32_t length) {
    // An empty name gets width byte 0 and neither characters nor terminator, so entry(u"", 0, 300,
    // 30) is 1 + 4 + 4 = 9 bytes.
    std::string bytes(1, static_cast<char>(name.empty() ? 0 : width));
    if (!name.empty()) {
        // Each character is written little-endian in `width` bytes; at width 1 only its low byte
        // survives.
        for (char16_t c : name) putLittle(bytes, c, width);
        putLittle(bytes, 0, width);
    }
    putLittle(bytes, offset, 4);
    putLittle(bytes, length, 4);
    return bytes;
}

// An empty filter lists every name; the tests below show what a non-empty filter keeps.
std::vector<std::string> names(const Library& library, const char16_t* filter = u"") {
    container::Vector<Symbol> result;
    library.names(result, String(filter));
    std::vector<std::string> out;
    for (const Symbol& name : result) out.push_back(name.toString().toUtf8());
    return out;
}

class LibraryTest : public AudioFixture {};

TEST_F(LibraryTest, TheSoundListScriptMakesTheBuffers) {
    const String list = script("sounds.!",
                               "[ ( name: 'Splash' file: \"sounds/splash.wav\" )\n"
                               "  ( name: 'bell' file: \"bell.ogg\" )\n"
                               "  ( name: 'noFile' )\n"
                               "  ( file: \"noName.wav\" )\n"
                               "  42\n"
                               "  ( name: 'big splash' file: \"big.wav\" ) ]\n");
    testing_support::CaptureStream log;
    // Six elements give three buffers. The log must name zero-based elements 2 (no file) and 4 (a
    // number, not a record).
    library()->loadDefinitions(list);
    EXPECT_EQ(library()->bufferCount(), 3u);
    EXPECT_TRUE(library()->exists(Symbol(u"Splash")));
    EXPECT_FALSE(library()->exists(Symbol(u"noFile")));
    EXPECT_EQ(library()->find(Symbol(u"nothing")), nullptr);
    audio::SoundBuffer* bell = library()->find(Symbol(u"bell"));
    ASSERT_NE(bell, nullptr);
    EXPECT_TRUE(bell->file() == String(u"bell.ogg"));
    EXPECT_EQ(bell->database(), database);
    EXPECT_NE(log.text().find("element 2"), std::string::npos);
    EXPECT_NE(log.text().find("element 4"), std::string::npos);

    EXPECT_EQ(names(*library()), (std::vector<std::string>{"Splash", "bell", "big splash"}));
    // The filter matches regardless of case, so both names holding "splash" are kept.
    EXPECT_EQ(names(*library(), u"SPLASH"), (std::vector<std::string>{"Splash", "big splash"}));
    // With the comma, "Splash" is no longer kept, only "big splash".
    EXPECT_EQ(names(*library(), u"big,splash"), (std::vector<std::string>{"big splash"}));

    // A second list replaces the first.
    library()->loadDefinitions(script("other.!", "[ ( name: 'wave' file: \"wave.wav\" ) ]"));
    EXPECT_EQ(names(*library()), (std::vector<std::string>{"wave"}));
}

TEST_F(LibraryTest, TheTokenFileListReadsUntilItsEnd) {
    std::string bytes;
    for (const char* name : {"splash", "bell", "splash"}) {
        // Each buffer is serialized alone and the records appended, so the file holds three
        // records back to back, "splash" twice.
        audio::SoundBuffer sound(database, Symbol(text(name).text()), text(std::string(name) + ".wav"));
        bytes += testing_support::writtenBytes([&](std::FILE* f) { return sound.serialize(f); }, dir.file("one"));
    }
    testing_support::writeFile(dir.file("sounds.bin"), bytes);
    file::BufferBinary buffer(text(dir.file("sounds.bin")));
    EXPECT_TRUE(library()->deserialize(buffer));
    // A later name wins the look-up; the earlier buffer stays in the list.
    EXPECT_EQ(library()->bufferCount(), 3u);
    EXPECT_EQ(names(*library()), (std::vector<std::string>{"bell", "splash"}));

    // Dropping the last 3 bytes cuts inside the third record. The expected count of 2 shows that
    // the second read replaced the earlier three buffers rather than adding to them.
    testing_support::writeFile(dir.file("cut.bin"), bytes.substr(0, bytes.size() - 3));
    file::BufferBinary cut(text(dir.file("cut.bin")));
    testing_support::CaptureStream log;
    EXPECT_FALSE(library()->deserialize(cut));
    EXPECT_EQ(library()->bufferCount(), 2u);
    EXPECT_NE(log.text().find("ends inside an entry after 2 sounds"), std::string::npos);
}

TEST_F(LibraryTest, MonolithEntriesTakeWidthTimesCharactersPlusTheirEnd) {
    // 1 width byte + 6 characters + terminator is 8 bytes at width 1 and 15 at width 2, plus 8 for
    // offset and length.
    EXPECT_EQ(entry(u"splash", 1, 0, 0).size(), 1u + 7 + 4 + 4);
    EXPECT_EQ(entry(u"splash", 2, 0, 0).size(), 1u + 14 + 4 + 4);

    std::string monolith;
    // The count says 4 entries, but the fourth reuses "splash", so the table ends with 3.
    putLittle(monolith, 4, 4);
    monolith += entry(u"splash", 1, 100, 10);
    monolith += entry(u"\u00e9t\u00e9", 2, 200, 20);
    monolith += entry(u"", 0, 300, 30);
    monolith += entry(u"splash", 1, 400, 40);   // replaces the first
    testing_support::writeFile(dir.file("sounds.dat"), monolith);

    ASSERT_TRUE(library()->loadMonolith(text(dir.file("sounds.dat"))));
    EXPECT_TRUE(library()->isMonolithOpen());
    EXPECT_EQ(library()->monolithEntryCount(), 3u);
    const audio::FileWindow splash = library()->monolithWindow(Symbol(u"splash"));
    // The later "splash" entry wins: 400 to 400 + 40 = 440.
    EXPECT_EQ(splash.start(), 400u);
    EXPECT_EQ(splash.end(), 440u);
    EXPECT_EQ(library()->monolithWindow(Symbol(u"\u00e9t\u00e9")).start(), 200u);
    EXPECT_EQ(library()->monolithWindow(Symbol::empty()).length(), 30u);
    EXPECT_EQ(library()->monolithWindow(Symbol(u"nothing")).file(), nullptr);
}

// An empty table opens with no entries. Then three failures follow: a count far beyond the
// entries, with the last entry cut to 7 bytes; a file that does not exist; and a one-byte file too
// short even for the count.
TEST_F(LibraryTest, BadMonolithsLeaveTheLibraryWithoutOne) {
    std::string empty;
    putLittle(empty, 0, 4);
    testing_support::writeFile(dir.file("empty.dat"), empty);
    EXPECT_TRUE(library()->loadMonolith(text(dir.file("empty.dat"))));
    EXPECT_TRUE(library()->isMonolithOpen());   // no entries, but open
    EXPECT_EQ(library()->monolithEntryCount(), 0u);

    std::string cut;
    putLittle(cut, 1000000, 4);   // far more entries than the file holds
    cut += entry(u"splash", 1, 0, 10);
    cut += entry(u"bell", 1, 0, 10).substr(0, 7);
    testing_support::writeFile(dir.file("cut.dat"), cut);
    for (const std::string& path : {dir.file("cut.dat"), dir.file("missing.dat"), dir.file("short.dat")}) {
        SCOPED_TRACE(path);
        // Written on every pass, so the one-byte file exists by the time its own path is tried.
        testing_support::writeFile(dir.file("short.dat"), "\x01");
        testing_support::CaptureStream log;
        EXPECT_FALSE(library()->loadMonolith(text(path)));
        // The first failure follows the successful empty load, so a failed load also closes the
        // monolith that was open before.
        EXPECT_FALSE(library()->isMonolithOpen());
        EXPECT_EQ(library()->monolithEntryCount(), 0u);
        EXPECT_NE(log.text().find("sound monolith"), std::string::npos);
    }
}

TEST_F(LibraryTest, SoundsLoadFromTheMonolithWhileItIsOpen) {
    const std::string ogg = fixture("stereo.ogg");
    const std::string wav = wavFile(1, 8000, 16, samples16(300, 1));
    const std::string next = wavFile(1, 8000, 16, samples16(50, 1));
    std::string table;
    // Offsets and lengths are fixed at 4 bytes, so zero values give the real table size: 4 + 15 +
    // 13 + 14 = 46.
    const std::uint32_t tableSize = 4 + static_cast<std::uint32_t>(entry(u"music", 1, 0, 0).size() +
                                                                  entry(u"wav", 1, 0, 0).size() +
                                                                  entry(u"next", 1, 0, 0).size());
    // Filler bytes (333 after the table, 17 after the Ogg) keep each window away from its
    // neighbours, so a wrong offset would show.
    const std::uint32_t oggAt = tableSize + 333;
    const std::uint32_t wavAt = oggAt + static_cast<std::uint32_t>(ogg.size()) + 17;
    const std::uint32_t nextAt = wavAt + static_cast<std::uint32_t>(wav.size());
    putLittle(table, 3, 4);
    table += entry(u"music", 1, oggAt, static_cast<std::uint32_t>(ogg.size()));
    // The WAV's window ends where the next sound begins.
    table += entry(u"wav", 1, wavAt, static_cast<std::uint32_t>(wav.size()));
    table += entry(u"next", 1, nextAt, static_cast<std::uint32_t>(next.size()));
    const std::string monolith = table + std::string(333, '\x5a') + ogg + std::string(17, '\xa5') + wav + next;
    testing_support::writeFile(dir.file("sounds.dat"), monolith);
    ASSERT_TRUE(library()->loadMonolith(text(dir.file("sounds.dat"))));

    // The list's file names choose the decoders; the files themselves do not exist.
    library()->add(new audio::SoundBuffer(database, Symbol(u"music"), String(u"music/stereo.ogg")));
    library()->add(new audio::SoundBuffer(database, Symbol(u"wav"), String(u"wav.wav")));
    library()->add(new audio::SoundBuffer(database, Symbol(u"absent"), String(u"absent.wav")));

    audio::FileWindow window = library()->monolithWindow(Symbol(u"music"));
    // The window is rewound to its start before decoding, and the decoded samples must equal the
    // raw fixture byte for byte.
    ASSERT_TRUE(window.seekStart());
    audio::DecodedSound decoded;
    String error;
    ASSERT_TRUE(audio::decodeOgg(window, decoded, error));
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(decoded.samples), decoded.bytes) == fixture("stereo.raw"));

    EXPECT_EQ(platform::audioBufferState(library()->find(Symbol(u"music"))->buffer()).bytes,
              static_cast<int>(fixture("stereo.raw").size()));
    // 300 frames × 1 channel × 2 bytes = 600, the whole data, though "next" begins right after it.
    EXPECT_EQ(platform::audioBufferState(library()->find(Symbol(u"wav"))->buffer()).bytes, 600);

    testing_support::CaptureStream log;
    // A buffer of 0 is what the library answers when it cannot load a sound; "absent" has no entry
    // in the table.
    EXPECT_EQ(library()->find(Symbol(u"absent"))->buffer(), 0u);
    EXPECT_NE(log.text().find("'absent' is not in the sound monolith"), std::string::npos);
}

TEST_F(LibraryTest, AWAVInTheMonolithMayNotReachPastItsWindow) {
    const std::string wav = wavFile(1, 8000, 16, samples16(300, 1));
    std::string table;
    putLittle(table, 1, 4);
    // The window is 100 bytes short of the data the header announces.
    const auto wavAt = static_cast<std::uint32_t>(4 + entry(u"wav", 1, 0, 0).size());
    // wav.size() is 44 + 600 = 644, so the window is 544 bytes while the header still announces
    // 600.
    table += entry(u"wav", 1, wavAt, static_cast<std::uint32_t>(wav.size() - 100));
    testing_support::writeFile(dir.file("sounds.dat"), table + wav);
    ASSERT_TRUE(library()->loadMonolith(text(dir.file("sounds.dat"))));
    library()->add(new audio::SoundBuffer(database, Symbol(u"wav"), String(u"wav.wav")));
    testing_support::CaptureStream log;
    EXPECT_EQ(library()->find(Symbol(u"wav"))->buffer(), 0u);
    EXPECT_NE(log.text().find("announces 600 bytes of data"), std::string::npos);
}

TEST_F(LibraryTest, AWAVWhoseWindowReachesPastTheMonolithsEndIsRefusedBeforeAnyRoomIsTaken) {
    // The table gives the sound a window of 3 GB in a file of a few bytes, and its
    // header announces 2 GB of data: the file's end, not the window's, bounds it.
    const std::string wav = wavFile(1, 8000, 16, samples16(10, 1), 2000000000u);
    std::string table;
    putLittle(table, 1, 4);
    const auto wavAt = static_cast<std::uint32_t>(4 + entry(u"wav", 1, 0, 0).size());
    // 3000000000 still fits the 4-byte length field.
    table += entry(u"wav", 1, wavAt, 3000000000u);
    testing_support::writeFile(dir.file("sounds.dat"), table + wav);
    ASSERT_TRUE(library()->loadMonolith(text(dir.file("sounds.dat"))));
    library()->add(new audio::SoundBuffer(database, Symbol(u"wav"), String(u"wav.wav")));
    testing_support::CaptureStream log;
    EXPECT_EQ(library()->find(Symbol(u"wav"))->buffer(), 0u);
    // 20 is the data actually present after the 44-byte header: 10 frames × 2 bytes.
    EXPECT_NE(log.text().find("announces 2000000000 bytes of data, the file holds 20"), std::string::npos)
        << log.text();
}

TEST_F(LibraryTest, UnloadUnusedKeepsWhatPlays) {
    // "loop" will play and "queued" waits in the queue. "idle" is only loaded by asking for its
    // buffer.
    audio::SoundBuffer* loop = addSecondLongSound(u"loop");
    audio::SoundBuffer* queued = addSecondLongSound(u"queued");
    audio::SoundBuffer* idle = addSecondLongSound(u"idle");
    player->playSound(database, Symbol(u"loop"), true, 1, 0, 1, Sound::GROUP_SOUND_EFFECTS);
    idle->buffer();
    queued->buffer();
    player->queueSound(database, Symbol(u"queued"), Sound::GROUP_SOUND_EFFECTS);
    ASSERT_TRUE(loop->isLoaded() && idle->isLoaded() && queued->isLoaded());

    // Buffers under a playing or queued sound stay loaded. The idle one is freed but keeps its
    // place in the list.
    library()->unloadUnused();
    EXPECT_TRUE(loop->isLoaded());
    EXPECT_TRUE(queued->isLoaded());
    EXPECT_FALSE(idle->isLoaded());
    EXPECT_TRUE(library()->exists(Symbol(u"idle")));

    // Played again, it loads again.
    const std::uint32_t id = player->playSound(database, Symbol(u"idle"), Sound::GROUP_SOUND_EFFECTS);
    EXPECT_TRUE(idle->isLoaded());
    // The new sound's source is expected to play the reloaded buffer, not a stale one.
    EXPECT_EQ(platform::audioSourceState(player->findSound(id)->source()).buffer, idle->buffer());
}

TEST_F(LibraryTest, ReleasingTheBuffersEndsTheSoundsThatPlayThem) {
    addSecondLongSound(u"loop");
    addSecondLongSound(u"queued");
    player->playSound(database, Symbol(u"loop"), true, 1, 0, 1, Sound::GROUP_SOUND_EFFECTS);
    player->queueSound(database, Symbol(u"queued"), Sound::GROUP_SOUND_EFFECTS);

    // Reading a new list while a sound plays: no sound is left on a deleted buffer.
    library()->loadDefinitions(script("sounds.!", "[ ( name: 'loop' file: \"loop.wav\" ) ]"));
    EXPECT_EQ(player->soundCount(), 0u);
    EXPECT_EQ(player->pendingCount(), 0u);
    EXPECT_FALSE(player->isSoundPlaying(Symbol(u"loop")));
    // loop.wav was written by addSecondLongSound, so the new list's "loop" can load and play after
    // the update.
    player->update(0.033f);
    EXPECT_NE(player->playSound(database, Symbol(u"loop"), Sound::GROUP_SOUND_EFFECTS), 0u);
}

}  // namespace

// ---- the data folder's own sounds ---------------------------------------------------------------------

namespace {

// The names the data folder's music and soundscape lists play (their "sound" keys).
std::vector<std::string> soundsPlayedBy(const std::string& list) {
    // The lists are read from the source tree, not from the test's own data folder.
    const std::string text = testing_support::readFile(testing_support::sourcePath("data/config/" + list));
    std::vector<std::string> played;
    const std::string key = "sound: '";
    // Each search resumes one past the last match. The name runs to the next quote, or to the end
    // of the text if no quote follows.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const std::size_t begin = at + key.size();
        played.push_back(text.substr(begin, text.find('\'', begin) - begin));
    }
    return played;
}

TEST_F(LibraryTest, EverySoundOfTheDataFolderIsAWAVOfItsMonolithAndEveryOneItsListsPlayIsListed) {
    {
        testing_support::CaptureStream quiet;   // a source tree without the token files warns
        library()->loadDefinitions(text(testing_support::sourcePath("data/config/sounds.!")));
    }
    ASSERT_TRUE(library()->loadMonolith(text(testing_support::sourcePath("data/mediaShip/sounds.dat"))));
    const std::vector<std::string> listed = names(*library());
    // Equal counts: every listed sound has one table entry, as the loop below also requires of
    // each name.
    EXPECT_EQ(listed.size(), library()->monolithEntryCount());
    for (const std::string& name : listed) {
        const String nameText = string::fromUtf8(name);
        testing_support::CaptureStream log;
        // Each buffer must load and log nothing, so every listed sound is a readable WAV inside
        // its window.
        EXPECT_NE(library()->find(Symbol(nameText.text()))->buffer(), 0u) << name << "\n" << log.text();
        EXPECT_EQ(log.text(), "") << name;
    }
    for (const char* list : {"music.!", "soundscapes.!"}) {
        const std::vector<std::string> played = soundsPlayedBy(list);
        // Each list must play at least one sound, and every sound it plays must be in the
        // library's list.
        EXPECT_FALSE(played.empty()) << list;
        for (const std::string& name : played)
            EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << list << ": " << name;
    }
}

}  // namespace
