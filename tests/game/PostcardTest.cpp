// Postcards: the two pictures each card writes (JPEG files that independent
// decoders read as 512 by 384, three components, quality about 90; white
// before any snapshot), a pair of its own for every card and none left from
// earlier runs, and the start of the postcard program: a fake program in the
// data folder records the eleven entries it receives, in their order and
// whole; without the run's check value nothing starts, and a program that
// cannot start is reported.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Marova2/Marova2.h"
#include "Marova2/Marova2Testing.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "distributor/Distributor.h"
#include "game/PhotoScreens.h"
#include "game/Postcard.h"
#include "platform/Process.h"
#include "support/TestSupport.h"
#include "windows/Registry.h"
#include "PhotoTesting.h"

namespace postcard_test {

namespace fs = std::filesystem;
using testing_support::CaptureStream;
using testing_support::TempDir;

class PostcardTest : public marova2_testing::Marova2Fixture {
protected:
    void SetUp() override {
        Marova2Fixture::SetUp();
        fs::create_directories(dataFolder);
        Database::defaultDatabase()->setPath(string::fromUtf8(dataFolder));
        fs::create_directories(documents.folder());
        screen::CameraScreen::forgetSnapshot();
        // The settings give the postcard's language, as the game's strings do.
        ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(u"( postcardLanguage: \"en\" )"),
                                                                 Symbol(u"defineStrings")));
        app->defineStrings();
    }

    // The run's check value in the user's registry store.
    static void storeCheckValue(const char16_t* value) {
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_CURRENT_USER, distributor::registryKey(), String(u"pck"),
                                              bang::Token(String(value))));
    }
    // A fake postcard program in the data folder that writes its arguments,
    // each ended by a zero byte, and its working folder to files of `output`.
    void installFakeProgram() {
        const std::string program = dataFolder + "/postcard";
        const std::string script = "#!/bin/sh\n"
                                   "out='" + output.path() + "'\n"
                                   "pwd > \"$out/folder\"\n"
                                   "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out/arguments.tmp\"\n"
                                   "mv \"$out/arguments.tmp\" \"$out/arguments\"\n";
        ASSERT_TRUE(testing_support::writeFile(program, script));
        fs::permissions(program, fs::perms::owner_all);
    }
    // The entries the fake program received, once it has written them.
    std::vector<std::string> receivedArguments() const {
        const std::string file = output.file("arguments");
        for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> entries;
        const std::string bytes = testing_support::readFile(file);
        std::size_t start = 0;
        for (std::size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
            entries.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        return entries;
    }
    static bang::Array messageLines(std::initializer_list<const char16_t*> texts) {
        bang::Array lines;
        for (const char16_t* text : texts) lines.append(bang::Token(String(text)));
        return lines;
    }

    marova2_testing::ScopedDocuments documents;
    TempDir root;
    TempDir output;
    const std::string dataFolder = root.file("my game data");
};

TEST_F(PostcardTest, TheProgramReceivesElevenWholeEntriesInTheirOrder) {
    installFakeProgram();
    storeCheckValue(u"1a2b3c");
    app->setLinkURL(String(u"example.org/get"));
    game::Postcard card(String(u"Ann \"Sunny\" Lee"), String(u"bob@example.org"), messageLines({u"Hello"}));
    {
        CaptureStream quiet;
        card.startSender();
        EXPECT_EQ(quiet.text(), "");
    }
    const std::vector<std::string> expected = {
        dataFolder,           "http://example.org/get", "",   "bob@example.org", "Ann \"Sunny\" Lee",
        card.frontPath().toUtf8(), card.backPath().toUtf8(), "en", "1",             "1",
        "1a2b3c"};
    EXPECT_EQ(receivedArguments(), expected);
    // It runs in the documents folder.
    EXPECT_EQ(fs::canonical(testing_support::readFile(output.file("folder")).substr(
                  0, testing_support::readFile(output.file("folder")).size() - 1)),
              fs::canonical(documents.folder()));
}

TEST_F(PostcardTest, WithoutTheCheckValueNothingStartsAndNothingIsSaid) {
    installFakeProgram();
    game::Postcard card(String(u"Ann"), String(u"bob@example.org"), messageLines({u"Hello"}));
    CaptureStream seen;
    card.startSender();
    // A value that is not text counts as none.
    ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_CURRENT_USER, distributor::registryKey(), String(u"pck"),
                                          bang::Token(7.0f)));
    card.startSender();
    EXPECT_EQ(seen.text(), "");
    EXPECT_FALSE(fs::exists(output.file("folder")));
}

TEST_F(PostcardTest, AProgramThatCannotStartIsReported) {
    // There, but not a program that can be run.
    ASSERT_TRUE(testing_support::writeFile(dataFolder + "/postcard", "not a program"));
    fs::permissions(dataFolder + "/postcard", fs::perms::owner_read | fs::perms::owner_write);
    storeCheckValue(u"abc");
    game::Postcard card(String(u"Ann"), String(u"bob@example.org"), messageLines({}));
    CaptureStream seen;
    card.startSender();
    EXPECT_EQ(seen.text(), "error sending postcard\n");
}

TEST_F(PostcardTest, EachCardWritesItsOwnPairAndALoadRemovesEarlierOnes) {
    game::Postcard first(String(u"Ann"), String(u"bob@example.org"), messageLines({}));
    game::Postcard second(String(u"Ann"), String(u"bob@example.org"), messageLines({}));
    EXPECT_NE(first.frontPath(), second.frontPath());
    EXPECT_NE(first.backPath(), second.backPath());
    EXPECT_NE(first.frontPath(), first.backPath());
    for (game::Postcard* card : {&first, &second}) {
        EXPECT_EQ(fs::path(card->frontPath().toUtf8()).parent_path(), fs::path(documents.folder()));
        EXPECT_TRUE(card->writeFront());
        EXPECT_TRUE(fs::exists(card->frontPath().toUtf8()));
    }
    const std::string kept = documents.folder() + "/postcardNotes.txt";
    ASSERT_TRUE(testing_support::writeFile(kept, "mine"));
    game::removeOldPostcardPictures();
    EXPECT_FALSE(fs::exists(first.frontPath().toUtf8()));
    EXPECT_FALSE(fs::exists(second.frontPath().toUtf8()));
    EXPECT_TRUE(fs::exists(kept));
}

// What `identify -verbose` and djpeg say of a JPEG file.
struct JpegFacts {
    std::string geometry;
    std::string quality;
    std::string components;
};

JpegFacts jpegFacts(const std::string& path) {
    JpegFacts facts;
    std::string text;
    int status = -1;
    if (!platform::runCommand("identify", {"identify", "-format", "%wx%h %Q %[channels]", path}, text, status) ||
        status != 0) {
        ADD_FAILURE() << "identify could not read " << path << ": " << text;
        return facts;
    }
    std::istringstream words(text);
    words >> facts.geometry >> facts.quality >> facts.components;
    return facts;
}

TEST_F(PostcardTest, FrontAndBackAreJpegPicturesThatDecodersRead) {
    ASSERT_NE(photo_testing::openFrameSpyCanvas(), nullptr);
    game::Postcard card(String(u"Ann"), String(u"bob@example.org"), messageLines({u"Hello", u"from the island"}));
    {
        CaptureStream quiet;   // the test data has no card skeleton and no font
        card.writeFront();
        card.writeBack();
    }
    for (const String& path : {card.frontPath(), card.backPath()}) {
        const JpegFacts facts = jpegFacts(path.toUtf8());
        EXPECT_EQ(facts.geometry, "512x384") << path.toUtf8();
        EXPECT_EQ(facts.quality, "90") << path.toUtf8();
        EXPECT_EQ(facts.components, "srgb") << path.toUtf8();
        // djpeg writes a binary PPM: "P6", three components a pixel.
        std::string ppm;
        int status = -1;
        ASSERT_TRUE(platform::runCommand("djpeg", {"djpeg", "-pnm", path.toUtf8()}, ppm, status));
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ppm.substr(0, 2), "P6");
        EXPECT_EQ(ppm.size(), std::string("P6\n512 384\n255\n").size() + 512u * 384u * 3u);
    }
    // No snapshot was taken in this run: the front is white.
    surface::Surface front;
    ASSERT_TRUE(front.loadFromFile(card.frontPath()));
    EXPECT_TRUE(video_testing::near(photo_testing::surfacePixel(front, 256, 192), photo_testing::WHITE));
    EXPECT_TRUE(video_testing::near(photo_testing::surfacePixel(front, 0, 0), photo_testing::WHITE));
}

}  // namespace postcard_test
