// The asset list, touch and query builtins: the word filter, the order of the
// names, the form of the list, the existence tests and the touching of sounds
// and pages.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioTesting.h"
#include "bang/KorveldDatabase.h"
#include "BindingsTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "platform/Text.h"
#include "scene/ObstacleFactory.h"
#include "scene/World.h"
#include "scene/WorldManager.h"
#include "support/TestSupport.h"
#include "texture/TextureManager.h"
#include "video/Billboard2DManager.h"

namespace {

using bindings_testing::reported;
using bindings_testing::typeCheck;

// A page that counts the preloads asked of it.
class CountingPage : public GUI::Page {
public:
    explicit CountingPage(const char16_t* name) { setName(Symbol(name)); }
    void preload() override {
        ++preloads;
        // Counts the call first, then runs the base preload so the page still does its usual work.
        GUI::Page::preload();
    }
    int preloads = 0;
};

class AssetBuiltins : public bindings_testing::BindingsFixture {
protected:
    void TearDown() override {
        // The page manager is a singleton, and destroying it before the base teardown keeps one
        // test's pages out of the next.
        GUI::PageManager::destroyInstance();
        BindingsFixture::TearDown();
    }

    // Names the texture manager holds (as placeholders, unreported).
    static void addTextures(std::initializer_list<const char16_t*> names) {
        TextureManager* textures = db()->textureManager();
        // Missing-texture reports are off during the lookups, so each unknown name registers a
        // placeholder without a log line; reports are switched back on afterwards.
        textures->setReportMissing(false);
        for (const char16_t* name : names) textures->texture(Symbol(name));
        textures->setReportMissing(true);
    }

    CountingPage* addPage(const char16_t* name) {
        auto* page = new CountingPage(name);
        testing_support::CaptureStream log;   // the page has no layer to join
        GUI::PageManager::instance()->addPage(page);
        log.text();
        return page;
    }

    // The display text of the list the script leaves, after checking its form.
    std::string list(const char16_t* script) {
        // The script must leave exactly one value: a non-executable array whose elements are
        // executable symbols. The names are joined with single spaces, and any other form fails
        // the test and yields empty text.
        const bang::Array result = values(script);
        if (result.size() != 1 || result.get(0).type() != bang::TYPE_ARRAY) {
            ADD_FAILURE() << platform::toUtf8(script) << " leaves no list";
            return "";
        }
        EXPECT_FALSE(result.get(0).isExecutable());
        const bang::Array& names = result.get(0).array();
        std::string text;
        for (unsigned i = 0; i < names.size(); ++i) {
            EXPECT_EQ(names.get(i).type(), bang::TYPE_SYMBOL);
            EXPECT_TRUE(names.get(i).isExecutable());
            text += (i ? " " : "") + names.get(i).symbol().toString().toUtf8();
        }
        return text;
    }
};

TEST_F(AssetBuiltins, TheFilterKeepsNamesHoldingEveryWordInAnyCase) {
    addTextures({u"bigwaterrock", u"RockWater", u"water", u"say\"water rock\"now", u"stone"});
    struct Case {
        const char16_t* filter;
        std::string names;
    };
    // The filter splits on spaces and commas, ignores case, and keeps names containing every word,
    // so rock,WATER keeps the three names holding both words. An escaped quoted phrase is one word
    // that keeps its quotes, so only say"water rock"now matches it, and "rock" with its quotes
    // matches nothing. Separators alone keep everything, and on matches inside stone.
    const Case cases[] = {
        {u"\"\"", "RockWater bigwaterrock say\"water rock\"now stone water"},
        {u"\" , ,\"", "RockWater bigwaterrock say\"water rock\"now stone water"},
        {u"\"Water Rock\"", "RockWater bigwaterrock say\"water rock\"now"},
        {u"\"rock,WATER\"", "RockWater bigwaterrock say\"water rock\"now"},
        {u"\"rock, ,water\"", "RockWater bigwaterrock say\"water rock\"now"},
        {u"\"\\\"water rock\\\"\"", "say\"water rock\"now"},
        {u"\"\\\"rock\\\"\"", ""},
        {u"\"on\"", "stone"},
        {u"\"cliff\"", ""},
    };
    for (const Case& c : cases) {
        const std::u16string script = u"'framework' " + std::u16string(c.filter) + u" listAllTextures";
        EXPECT_EQ(list(script.c_str()), c.names) << platform::toUtf8(c.filter);
    }
}

TEST_F(AssetBuiltins, NamesAreSortedByCodeUnitsCapitalsFirst) {
    addTextures({u"b", u"C", u"a"});
    // Capitals come first because their code units are lower: C sorts before a and b.
    EXPECT_EQ(list(u"'framework' \"\" listAllTextures"), "C a b");
    // A texture looked up under a new name is listed too: its placeholder is registered.
    testing_support::CaptureStream log;
    // With reports on, this lookup logs the missing name, and the placeholder it registers appears
    // in the next list.
    db()->textureManager()->texture(Symbol(u"B"));
    log.text();
    EXPECT_EQ(list(u"'framework' \"\" listAllTextures"), "B C a b");
}

TEST_F(AssetBuiltins, PagesKeepTheOrderTheFilterLeaves) {
    for (const char16_t* name : {u"echo", u"charlie", u"alpha", u"delta", u"bravo"}) addPage(name);
    // Without a filter, the pages come back sorted.
    EXPECT_EQ(list(u"\"\" listAllPages"), "alpha bravo charlie delta echo");
    // A dropped name takes the last one in its place.
    EXPECT_EQ(list(u"\"h\" listAllPages"), "alpha echo charlie");
    // Matching ignores case, so CHAR finds charlie.
    EXPECT_EQ(list(u"\"CHAR\" listAllPages"), "charlie");
}

TEST_F(AssetBuiltins, EveryListBuiltinListsItsOwnKind) {
    struct Kind {
        const char16_t* builtin;
        void (*add)(KorveldDatabase& database, Symbol name);
    };
    // Each entry pairs a builtin with a non-capturing lambda, which converts to the function
    // pointer and registers one name in the matching registry.
    const Kind kinds[] = {
        {u"listAllTextures",
         [](KorveldDatabase& database, Symbol name) {
             database.textureManager()->setReportMissing(false);
             database.textureManager()->texture(name);
         }},
        {u"listAllParticleSystems",
         [](KorveldDatabase& database, Symbol name) {
             database.particleSystemFactory()->add(new ParticleSystemDefinition(name));
         }},
        {u"listAllSounds",
         [](KorveldDatabase& database, Symbol name) {
             database.soundLibrary()->add(new audio::SoundBuffer(&database, name, String(u"none.wav")));
         }},
        {u"listAllObstacles",
         [](KorveldDatabase& database, Symbol name) {
             bang::Dictionary definition;
             definition.insert(Symbol(u"name"), bang::Token(name));
             database.obstacleFactory()->addDefinition(definition);
         }},
        {u"listAllWorlds",
         [](KorveldDatabase& database, Symbol name) {
             database.worldManager()->addWorld(new World(&database, name, String(u"")));
         }},
        {u"listAllBillboards",
         [](KorveldDatabase& database, Symbol name) {
             database.billboard2DManager()->addBillboard(name, bang::Dictionary());
         }},
    };
    for (const Kind& kind : kinds) {
        for (const char16_t* name : {u"reefTwo", u"shore", u"bigReef"}) kind.add(*db(), Symbol(name));
        const std::u16string script = u"'framework' \"REEF\" " + std::u16string(kind.builtin);
        // The upper-case filter REEF keeps reefTwo and bigReef but not shore, and bigReef sorts
        // first.
        EXPECT_EQ(list(script.c_str()), "bigReef reefTwo") << platform::toUtf8(kind.builtin);
    }
    // Shapes come from their definitions.
    EXPECT_EQ(run(u"( name: 'reefTwo' ) defineShape ( name: 'bigReef' ) defineShape"), "");
    EXPECT_EQ(list(u"'framework' \"reef\" listAllShapes"), "bigReef reefTwo");
}

TEST_F(AssetBuiltins, ExistenceTestsLoadNothing) {
    db()->particleSystemFactory()->add(new ParticleSystemDefinition(Symbol(u"sparks")));
    // The answers are the symbols 'true' and 'false'. The unchanged count shows that asking about
    // smoke created no definition.
    EXPECT_EQ(run(u"'framework' 'sparks' particleSystemExists 'framework' 'smoke' particleSystemExists"),
              "'true' 'false'");
    EXPECT_EQ(db()->particleSystemFactory()->count(), 1u);
}

TEST_F(AssetBuiltins, ADatabaseThatIsNotThereIsReported) {
    // Each entry gives what the script pushes, the builtin, what stays on the stack afterwards,
    // and the logged line. The filter on top is checked before the database name, so a symbol
    // filter leaves 'framework' behind, while a number as the name leaves nothing.
    expectFailures({
        {u"'island' \"\"", u"listAllTextures", "", "builtin_listAllTextures: asset database not found: island"},
        {u"'island' 'sparks'", u"particleSystemExists", "",
         "builtin_particleSystemExists: asset database not found: island"},
        // A bad filter leaves the database name below it.
        {u"'framework' 'reef'", u"listAllShapes", "'framework'",
         "builtin_listAllShapes: " + typeCheck("filter", "'reef'", "symbol", "string")},
        {u"7 \"reef\"", u"listAllWorlds", "",
         "builtin_listAllWorlds: " + typeCheck("dbName", "7", "number", "symbol")},
        {u"'x'", u"listAllPages", "",
         "builtin_listAllPages: " + typeCheck("filter", "'x'", "symbol", "string")},
        {u"", u"listAllSoundscapes", "", "builtin_listAllSoundscapes: stack underflow"},
        {u"'framework' \"sparks\"", u"particleSystemExists", "'framework'",
         "builtin_particleSystemExists: " + typeCheck("particleSystem", "\"sparks\"", "string", "symbol")},
        {u"( )", u"touchSounds", "",
         "builtin_touchSounds: " + typeCheck("names", "()", "dictionary", "array")},
        {u"", u"touchPages", "", "builtin_touchPages: stack underflow"},
    });
}

TEST_F(AssetBuiltins, TouchingPagesPreloadsEachNamedPage) {
    CountingPage* shop = addPage(u"shop");
    CountingPage* hud = addPage(u"hud");
    // An empty list preloads nothing.
    EXPECT_EQ(run(u"[ ] touchPages"), "");
    EXPECT_EQ(shop->preloads + hud->preloads, 0);
    testing_support::CaptureStream log;
    // Pages are preloaded as often as they are named, so shop counts 2. The unknown ghost and the
    // number 5, element 2 counting from zero, are each logged and skipped while the rest carry on.
    EXPECT_EQ(run(u"[ 'shop' 'ghost' 5 'shop' ] touchPages"), "");
    const std::string text = log.text();
    EXPECT_EQ(shop->preloads, 2);
    EXPECT_EQ(hud->preloads, 0);
    EXPECT_NE(text.find("builtin_touchPages: page not found: ghost; skipped"), std::string::npos) << text;
    EXPECT_NE(text.find("builtin_touchPages: element 2 of the names is no symbol; skipped"), std::string::npos)
        << text;
}

class TouchSounds : public AssetBuiltins {
protected:
    // Writes two short mono 8000 Hz 16-bit wave files into the temporary folder and points the
    // database there. It then registers a sound for each file and initializes the player before
    // any sound loads.
    void SetUp() override {
        AssetBuiltins::SetUp();
        db()->setPath(string::fromUtf8(dir.path()));
        for (const char* name : {"splash", "bell"}) {
            const std::string file = std::string(name) + ".wav";
            testing_support::writeFile(dir.file(file),
                                       audio_testing::wavFile(1, 8000, 16, audio_testing::samples16(800, 1)));
            db()->soundLibrary()->add(
                new audio::SoundBuffer(db(), Symbol(string::fromUtf8(name).text()), string::fromUtf8(file)));
        }
        audio::Player::instance()->initialize();
    }
    void TearDown() override {
        // Releases the sounds while the player still exists, and destroys the player before the
        // base teardown.
        db()->soundLibrary()->release();
        audio::Player::destroyInstance();
        AssetBuiltins::TearDown();
    }

    testing_support::TempDir dir;
};

TEST_F(TouchSounds, LoadsEachNamedSoundOnce) {
    audio::SoundBuffer* splash = db()->soundLibrary()->find(Symbol(u"splash"));
    audio::SoundBuffer* bell = db()->soundLibrary()->find(Symbol(u"bell"));
    // An empty list loads nothing.
    EXPECT_EQ(run(u"[ ] touchSounds"), "");
    EXPECT_FALSE(splash->isLoaded());
    testing_support::CaptureStream log;
    // Only named, known sounds load: thunder is logged and skipped, and bell stays unloaded.
    EXPECT_EQ(run(u"[ 'splash' 'thunder' ] touchSounds"), "");
    EXPECT_NE(log.text().find("builtin_touchSounds: sound not found: thunder; skipped"), std::string::npos);
    ASSERT_TRUE(splash->isLoaded());
    EXPECT_FALSE(bell->isLoaded());
    // A loaded sound is not read again: its file may even be gone.
    const std::uint32_t buffer = splash->buffer();
    std::remove(dir.file("splash.wav").c_str());
    testing_support::CaptureStream quiet;
    // Touching a loaded sound, even twice in one list, reads nothing and logs nothing, and its
    // buffer handle stays the same.
    EXPECT_EQ(run(u"[ 'splash' 'splash' ] touchSounds"), "");
    EXPECT_EQ(quiet.text(), "");
    EXPECT_EQ(splash->buffer(), buffer);
}

}  // namespace
