// The asset database's list loader: the lists in their order with their log
// lines, the two list forms, the selection bits, the sounds that wait for the
// audio player, stand-ins for managers the program lacks, reloading and the
// database settings.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "audio/Library.h"
#include "audio/Player.h"
#include "audio/SoundBuffer.h"
#include "bang/Database.h"
#include "bang/DatabaseRegistry.h"
#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "framework/AssetLists.h"
#include "framework/AssetStandIns.h"
#include "framework/Framework.h"
#include "platform/Clock.h"
#include "string/StringTesting.h"
#include "support/TestSupport.h"

namespace {

using string_testing::text;
using testing_support::CaptureStream;
using testing_support::TempDir;
using testing_support::writeFile;

// What the loader did, one line per event, in order.
std::vector<std::string>* g_events = nullptr;

void record(const std::string& line) {
    if (g_events) g_events->push_back(line);
}

// Records what the loader hands it: "<list> text <file name>" for a script
// list, "<list> binary <bytes>" for a token file.
class RecordingManager : public AssetManager {
public:
    explicit RecordingManager(std::string list) : m_list(std::move(list)) {}

    void loadDefinitions(const String& path) override {
        const std::string file = path.toUtf8();
        record(m_list + " text " + file.substr(file.find_last_of('/') + 1));
    }
    bool deserialize(file::BufferBinary& buffer) override {
        std::string bytes;
        unsigned char byte = 0;
        while (buffer.getByte(byte)) bytes.push_back(static_cast<char>(byte));
        record(m_list + " binary " + bytes);
        return true;
    }
    bool exists(Symbol) const override { return false; }
    void names(container::Vector<Symbol>& result, const String&) const override { result.clear(); }

private:
    std::string m_list;
};

// One recording manager per list step; the accessors are plain functions.
std::array<RecordingManager*, KorveldDatabase::STEP_COUNT> g_recorders{};

template <unsigned STEP>
AssetManager* countingRecorderOf(KorveldDatabase&) {
    record(std::string("asked ") + String(framework::assetList(STEP)->name).toUtf8());
    return g_recorders[STEP];
}

constexpr framework::AssetManagerAccessor ACCESSORS[KorveldDatabase::STEP_COUNT] = {
    countingRecorderOf<0>, countingRecorderOf<1>, countingRecorderOf<2>, countingRecorderOf<3>,
    countingRecorderOf<4>, countingRecorderOf<5>, countingRecorderOf<6>, countingRecorderOf<7>,
    countingRecorderOf<8>, countingRecorderOf<9>,
};

void loadSkeletons(KorveldDatabase&) { record("skeletons load"); }

// An application that keeps every message given to its log, with its show flag.
class LoggingApplication : public Framework {
public:
    String applicationName() override { return String(u"KorveldDatabaseTest"); }
    void logMessage(const String& message, bool show) override {
        record((show ? "log " : "quiet ") + message.toUtf8());
        Framework::logMessage(message, show);
    }
};

class KorveldDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events = &events;
        for (unsigned step = 0; step < KorveldDatabase::STEP_COUNT; ++step) {
            m_savedAccessors[step] = framework::assetManagerAccessor(step);
            m_savedLoaders[step] = framework::assetListLoader(step);
        }
        clock = new platform::ManualClock(1000);
        app = new LoggingApplication();
        Framework::setInstance(app);
        database = Database::defaultDatabase()->asKorveldDatabase();
    }
    void TearDown() override {
        Framework::destroyInstance();
        audio::Player::destroyInstance();
        delete clock;
        for (unsigned step = 0; step < KorveldDatabase::STEP_COUNT; ++step) {
            const char16_t* list = framework::assetList(step)->name;
            framework::registerAssetManager(list, m_savedAccessors[step]);
            framework::registerAssetListLoader(list, m_savedLoaders[step]);
            delete g_recorders[step];
            g_recorders[step] = nullptr;
        }
        g_events = nullptr;
    }

    // Every list goes to a recording manager; the skeletons to a recording loader.
    void recordEveryList() {
        for (unsigned step = 0; step < KorveldDatabase::STEP_COUNT; ++step) {
            const char16_t* list = framework::assetList(step)->name;
            g_recorders[step] = new RecordingManager(String(list).toUtf8());
            framework::registerAssetManager(list, ACCESSORS[step]);
        }
        framework::registerAssetListLoader(u"skeletons", loadSkeletons);
    }
    // The events without the accessor calls.
    std::vector<std::string> loads() const {
        std::vector<std::string> kept;
        for (const std::string& line : events)
            if (line.rfind("asked ", 0) != 0) kept.push_back(line);
        return kept;
    }
    static void startAudio() { audio::Player::instance()->initialize(); }

    std::vector<std::string> events;
    platform::ManualClock* clock = nullptr;
    LoggingApplication* app = nullptr;
    KorveldDatabase* database = nullptr;

private:
    std::array<framework::AssetManagerAccessor, KorveldDatabase::STEP_COUNT> m_savedAccessors{};
    std::array<framework::AssetListLoader, KorveldDatabase::STEP_COUNT> m_savedLoaders{};
};

TEST_F(KorveldDatabaseTest, TheListTableNamesTheListsInLoadOrder) {
    const std::vector<std::string> expected = {"textures", "billboards", "fonts",     "sounds", "shapes",
                                               "particleSystems", "skeletons", "obstacles", "drops", "worlds"};
    for (unsigned step = 0; step < expected.size(); ++step) {
        const framework::AssetList* list = framework::assetList(step);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(String(list->name).toUtf8(), expected[step]);
        EXPECT_EQ(list->bit, 1u << step);
        EXPECT_EQ(framework::assetListStep(list->name), static_cast<int>(step));
    }
    EXPECT_EQ(framework::assetList(10), nullptr);
    EXPECT_EQ(framework::assetListStep(u"meshes"), -1);
    EXPECT_FALSE(framework::registerAssetManager(u"meshes", ACCESSORS[0]));
    EXPECT_EQ(framework::assetList(KorveldDatabase::STEP_SKELETONS)->form, framework::AssetListForm::NONE);
    EXPECT_EQ(framework::assetList(KorveldDatabase::STEP_SHAPES)->form, framework::AssetListForm::TEXT);
    EXPECT_EQ(framework::assetList(KorveldDatabase::STEP_FONTS)->form, framework::AssetListForm::TOKEN_FILE);
}

TEST_F(KorveldDatabaseTest, LoadsOneListPerStepInOrderWithItsLogLines) {
    recordEveryList();
    startAudio();
    const std::string folder = testing_support::fixturePath("assets/data");
    database->setPath(text(folder));
    const std::string config = folder + "/config/";

    CaptureStream log;
    database->beginLoad();
    EXPECT_NE(log.text().find("Loading database..."), std::string::npos);
    EXPECT_EQ(database->loadStepIndex(), 0);

    // Each step loads exactly one list and shows one line.
    const std::vector<std::vector<std::string>> steps = {
        {"textures binary textures list", "log Loaded binary: " + config + "textures.bin"},
        {"billboards binary billboards list", "log Loaded binary: " + config + "billboards.bin"},
        {"fonts binary fonts list", "log Loaded binary: " + config + "fonts.bin"},
        {"sounds binary sounds list", "log Loaded binary: " + config + "sounds.bin"},
        {"shapes text shapes.!", "log Loaded bang: " + config + "shapes.!"},
        {"particleSystems binary particleSystems list", "log Loaded binary: " + config + "particleSystems.bin"},
        {"skeletons load"},
        {"obstacles text obstacles.!", "log Loaded bang: " + config + "obstacles.!"},
        {"drops text drops.!", "log Loaded bang: " + config + "drops.!"},
        {"worlds text worlds.!", "log Loaded bang: " + config + "worlds.!"},
    };
    for (unsigned step = 0; step < steps.size(); ++step) {
        events.clear();
        database->loadStep(KorveldDatabase::ALL_LISTS);
        EXPECT_EQ(loads(), steps[step]) << "step " << step;
        EXPECT_EQ(database->loadStepIndex(), static_cast<int>(step + 1));
        EXPECT_FALSE(database->isLoaded());
    }

    // The step after the last finishes loading, quietly; later steps only repeat that.
    for (int again = 0; again < 2; ++again) {
        events.clear();
        database->loadStep(KorveldDatabase::ALL_LISTS);
        EXPECT_EQ(events, std::vector<std::string>{"quiet Loaded database"});
        EXPECT_TRUE(database->isLoaded());
        EXPECT_EQ(database->loadStepIndex(), 10);
    }

    // beginLoad starts over.
    database->beginLoad();
    EXPECT_FALSE(database->isLoaded());
    EXPECT_EQ(database->loadStepIndex(), 0);
}

TEST_F(KorveldDatabaseTest, SoundsWaitForTheAudioPlayer) {
    recordEveryList();
    database->setPath(text(testing_support::fixturePath("assets/data")));
    CaptureStream log;
    database->loadAll(KorveldDatabase::ALL_LISTS);
    const std::string written = log.text();

    EXPECT_NE(written.find("Not loading sounds because audio player is not initialized"), std::string::npos);
    for (const std::string& line : events) {
        EXPECT_EQ(line.find("sounds"), std::string::npos) << line;   // not even asked for its manager
    }
    EXPECT_TRUE(database->isLoaded());
    // Every other list was loaded: eight with two lines each, the skeletons, the end.
    EXPECT_EQ(loads().size(), 18u);
}

// Which files the loader accepts for a list: the token-file lists only
// "<name>.bin", the text lists "<name>.!" or the compiled "<name>.!.bin".
TEST_F(KorveldDatabaseTest, EachListFormLoadsOnlyFromItsFiles) {
    recordEveryList();
    struct Case {
        const char* list;
        unsigned bit;
        std::vector<std::string> files;   // under config/; a name ending in "/" is a folder
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"textures", 0x1, {"textures.bin"}, {"textures binary data", "log Loaded binary: @textures.bin"}},
        {"textures", 0x1, {"textures.!"}, {"log No assets: textures"}},
        {"textures", 0x1, {"textures.!.bin"}, {"log No assets: textures"}},
        {"textures", 0x1, {"Textures.bin"}, {"textures binary data", "log Loaded binary: @textures.bin"}},
        {"textures", 0x1, {"textures.bin/"}, {"log No assets: textures"}},
        {"textures", 0x1, {}, {"log No assets: textures"}},
        {"particleSystems", 0x20, {"particleSystems.!"}, {"log No assets: particleSystems"}},
        {"shapes", 0x10, {"shapes.!"}, {"shapes text shapes.!", "log Loaded bang: @shapes.!"}},
        {"shapes", 0x10, {"shapes.!.bin"}, {"shapes text shapes.!", "log Loaded bang: @shapes.!"}},
        {"shapes", 0x10, {"shapes.!", "shapes.!.bin"}, {"shapes text shapes.!", "log Loaded bang: @shapes.!"}},
        {"shapes", 0x10, {"shapes.bin"}, {"log No assets: shapes"}},
        {"worlds", 0x200, {"worlds.!.bin"}, {"worlds text worlds.!", "log Loaded bang: @worlds.!"}},
        {"drops", 0x100, {}, {"log No assets: drops"}},
    };
    for (const Case& c : cases) {
        TempDir data;
        for (const std::string& file : c.files) {
            if (file.back() == '/')
                writeFile(data.file("config/" + file + "inside"), "x");
            else
                writeFile(data.file("config/" + file), "data");
        }
        database->setPath(text(data.path()));
        events.clear();
        database->loadAll(c.bit);
        std::vector<std::string> expected;
        for (std::string line : c.expected) {
            const std::size_t at = line.find('@');
            if (at != std::string::npos) line.replace(at, 1, data.path() + "/config/");
            expected.push_back(line);
        }
        expected.push_back("quiet Loaded database");
        EXPECT_EQ(loads(), expected) << c.list << " with " << c.files.size() << " files";
    }
}

TEST_F(KorveldDatabaseTest, ListsWhoseBitIsClearAreSkippedSilently) {
    recordEveryList();
    startAudio();
    database->setPath(text(testing_support::fixturePath("assets/data")));
    database->loadAll(0x1 | 0x40 | 0x200);
    const std::vector<std::string> got = loads();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], "textures binary textures list");
    EXPECT_EQ(got[2], "skeletons load");
    EXPECT_EQ(got[3], "worlds text worlds.!");
    EXPECT_EQ(got[5], "quiet Loaded database");

    // No bit at all: eleven steps, nothing loaded, nothing missing.
    events.clear();
    database->loadAll(0);
    EXPECT_EQ(loads(), std::vector<std::string>{"quiet Loaded database"});
}

TEST_F(KorveldDatabaseTest, ListsWithoutARegisteredManagerGoToAStandIn) {
    // Only the sound library is the framework's own: every other list of the
    // fixture folder goes to a stand-in, once made per list, with a log line.
    startAudio();
    database->setPath(text(testing_support::fixturePath("assets/data")));
    CaptureStream log;
    database->loadAll(KorveldDatabase::ALL_LISTS);
    const std::string written = log.text();

    for (unsigned step = 0; step < KorveldDatabase::STEP_COUNT; ++step) {
        const std::string list = String(framework::assetList(step)->name).toUtf8();
        const std::string line = "no manager for the asset list " + list + " in this program";
        if (step == KorveldDatabase::STEP_SOUNDS) {
            EXPECT_EQ(written.find(line), std::string::npos);
            EXPECT_EQ(database->listManager(step), static_cast<AssetManager*>(database->soundLibrary()));
            continue;
        }
        EXPECT_NE(written.find(line), std::string::npos) << list;
        auto* standIn = dynamic_cast<framework::standin::AssetManagerStandIn*>(database->listManager(step));
        ASSERT_NE(standIn, nullptr) << list;
        EXPECT_EQ(String(standIn->list()).toUtf8(), list);
        // Every list but the skeletons (which has no file) was handed over once.
        EXPECT_EQ(standIn->listsTaken(), step == KorveldDatabase::STEP_SKELETONS ? 0u : 1u) << list;
        EXPECT_FALSE(standIn->exists(Symbol(u"rock")));
        container::Vector<Symbol> names;
        names.put(Symbol(u"left over"));
        standIn->names(names, String());
        EXPECT_EQ(names.size(), 0u);
    }
    // The stand-ins do not hide the lines of the lists they take.
    EXPECT_NE(written.find("Loaded bang: "), std::string::npos);
    EXPECT_EQ(events.size(), 10u);   // nine lists shown, one quiet end

    // A second load reuses the stand-ins without a new line.
    CaptureStream again;
    database->loadAll(KorveldDatabase::ALL_LISTS);
    EXPECT_EQ(again.text().find("no manager for"), std::string::npos);
}

TEST_F(KorveldDatabaseTest, ReloadingDeletesTheSelectedManagersOnly) {
    startAudio();
    audio::Library* sounds = database->soundLibrary();
    sounds->add(new audio::SoundBuffer(database));
    ASSERT_EQ(sounds->bufferCount(), 1u);
    database->setPath(text(testing_support::fixturePath("assets/data")));
    database->loadAll(0x4);   // the fonts list, to a stand-in
    auto* fonts = dynamic_cast<framework::standin::AssetManagerStandIn*>(database->listManager(2));
    ASSERT_NE(fonts, nullptr);
    ASSERT_EQ(fonts->listsTaken(), 1u);

    // Reloading the textures alone keeps the sounds and the fonts.
    database->reloadAll(0x1);
    EXPECT_EQ(database->soundLibrary()->bufferCount(), 1u);
    EXPECT_EQ(fonts->listsTaken(), 1u);

    // Reloading the sounds and the fonts gives both fresh managers: the new
    // library holds nothing of the old (the fixture's sound list is no real
    // one, so the fresh library reports it and stays empty), the new stand-in
    // has taken one list.
    database->reloadAll(0x8 | 0x4);
    EXPECT_EQ(database->soundLibrary()->bufferCount(), 0u);
    auto* freshFonts = dynamic_cast<framework::standin::AssetManagerStandIn*>(database->listManager(2));
    ASSERT_NE(freshFonts, nullptr);
    EXPECT_EQ(freshFonts->listsTaken(), 1u);
    EXPECT_TRUE(database->isLoaded());
}

TEST_F(KorveldDatabaseTest, SettingsChooseTheMonolithicSkeletonFile) {
    struct Case {
        const char* script;   // null: no "/database.!"
        bool monolithic;
        const char* logged;   // a part of the log, or null
    };
    const Case cases[] = {
        {nullptr, false, nullptr},
        {"( loadMonolithicSkeletonFile: 'true' )", true, nullptr},
        {"( loadMonolithicSkeletonFile: 'false' )", false, nullptr},
        {"( other: 1 )", false, nullptr},
        {"[ 1 2 ]", false, "should leave a dictionary"},
        // The rule of truth: anything but the symbol false is true, a non-symbol after a log line.
        {"( loadMonolithicSkeletonFile: 7 )", true, "loadMonolithicSkeletonFile"},
    };
    for (const Case& c : cases) {
        Framework::destroyInstance();
        app = new LoggingApplication();
        Framework::setInstance(app);
        database = Database::defaultDatabase()->asKorveldDatabase();
        TempDir data;
        if (c.script) writeFile(data.file("database.!"), c.script);
        database->setPath(text(data.path()));
        CaptureStream log;
        database->loadSettings();
        const std::string written = log.text();
        EXPECT_EQ(database->loadsMonolithicSkeletons(), c.monolithic) << (c.script ? c.script : "none");
        if (c.logged) {
            EXPECT_NE(written.find(c.logged), std::string::npos) << c.script << written;
        }
    }
}

TEST_F(KorveldDatabaseTest, TheCurrentAssetDatabaseIsTheDefaultDatabase) {
    EXPECT_EQ(db(), database);
    EXPECT_EQ(database->asKorveldDatabase(), database);

    // A plain database registered as the default is no asset database.
    Database* plain = new Database(Symbol(u"plain"), String(u"."));
    DatabaseRegistry::instance().add(plain);
    DatabaseRegistry::instance().setDefaultName(Symbol(u"plain"));
    EXPECT_EQ(db(), nullptr);
    DatabaseRegistry::instance().setDefaultName(Symbol(u"framework"));
    DatabaseRegistry::instance().remove(plain);
    delete plain;
    EXPECT_EQ(db(), database);
}

}  // namespace
