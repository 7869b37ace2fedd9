#pragma once
// What the raft and cannon minigame's tests share: the application with a
// player, a data folder of the test's own holding a copy of the minigame's
// test data (tests/fixtures/Pirates) and the skeletons a test adds, the
// engine made current and initialised on that data, levels read from script
// text, the run-time generator seeded, the tunables put back after each test,
// and the notes the data's procedures leave through the builtins
// "piratesTestNote" (a name) and "piratesTestRecord" (any value, as text).
// The asset database holds the raft floor's textures, the font "fontBig"
// (every glyph 10 wide and 20 high) and the page of the levels' default
// backdrop, "backgroundDayCloudyHigh".

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesTunables.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/KorveldDatabase.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/PageManagerServices.h"
#include "framework/PageServices.h"
#include "math/Random.h"
#include "surface/Surface.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "support/TestSupport.h"
#include "user/UserTesting.h"

namespace pirates_testing {

// The step of every test that runs time.
constexpr float STEP = 0.033f;

// What the data's procedures noted, in order.
inline std::vector<std::string>& scriptNotes() {
    static std::vector<std::string> notes;
    return notes;
}

inline void builtin_piratesTestNote(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_piratesTestNote");
    bang::Token what;
    if (!arguments.pop(what, u"what", bang::TYPE_SYMBOL)) return;
    scriptNotes().push_back(what.symbol().toNonNullString().toUtf8());
}

inline void builtin_piratesTestRecord(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_piratesTestRecord");
    bang::Token what;
    if (!arguments.pop(what)) return;
    scriptNotes().push_back(what.toDisplayString().toUtf8());
}

// How often the data's procedure of the name ran.
inline unsigned noteCount(const std::string& name) {
    unsigned count = 0;
    for (const std::string& note : scriptNotes()) count += note == name ? 1 : 0;
    return count;
}

class PiratesTest : public user_testing::UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        GUI::installPageServices();
        platform::setMessageBoxSink(
            [](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) { return platform::MESSAGE_BOX_OK; });
        kept = pirates::tunables();
        std::filesystem::copy(testing_support::fixturePath("Pirates"), data.file("Pirates"),
                              std::filesystem::copy_options::recursive);
        database = db();
        ASSERT_NE(database, nullptr);
        keptPath = database->path();
        database->setPath(string::fromUtf8(data.path()));
        scriptNotes().clear();
        bang::defineBuiltin(app->scriptManager().system(), u"piratesTestNote", builtin_piratesTestNote);
        bang::defineBuiltin(app->scriptManager().system(), u"piratesTestRecord", builtin_piratesTestRecord);
        math::seedRandom(1234);
        for (const char16_t* name : {u"raftFloor", u"raftFloorStrong", u"raftFloorEnd", u"stroke"}) addTexture(name);
        addFont(u"fontBig");
        // The levels' default backdrop, in its layer as in the game.
        video::LayerManager::instance().addLayer(new video::Layer(Symbol(u"backgroundInput")));
        auto* backdrop = new GUI::Page();
        bang::Dictionary definition;
        definition.insert(Symbol(u"name"), bang::Token(Symbol(u"backgroundDayCloudyHigh")));
        definition.insert(Symbol(u"layer"), bang::Token(Symbol(u"backgroundInput")));
        backdrop->read(definition);
        GUI::PageManager::instance()->addPage(backdrop);
    }
    void TearDown() override {
        if (pirates::Pirates* engine = pirates::currentEngine()) engine->engineShutdown();
        framework::deleteCurrentGameEngine();
        pirates::tunables() = kept;
        database->setPath(keptPath);
        UserFixture::TearDown();
        framework::installPageServices(nullptr);
    }

    // A white 16 by 16 texture of the name, filed with the asset database.
    Texture* addTexture(const char16_t* name) {
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(16, 16, surface::RGBA8888);
        pixels->fill(255, 255, 255, 255);
        auto* texture = new TextureSimple(database, Symbol(name), std::move(pixels));
        database->textureManager()->add(texture);
        return texture;
    }
    // A billboard of the name, `width` by `height`, on a texture of its own name.
    void addPicture(const char16_t* name, float width, float height) {
        auto* picture = new Billboard2D(addTexture(name));
        picture->setSize(math::Vector2D(width, height));
        database->billboard2DManager()->add(Symbol(name), picture);
    }
    // A font of the name whose glyphs 33 to 126 are 10 by 20, on a texture of its own.
    void addFont(const char16_t* name) {
        Texture* glyphs = addTexture((std::u16string(name) + u"Glyphs").c_str());
        auto* font = new Font();
        font->setName(Symbol(name));
        for (unsigned code = 33; code < 127; ++code)
            font->addGlyph(code, glyphs, code / 128.0f, (code + 1) / 128.0f, 0.0f, 1.0f, math::Vector2D(10.0f, 20.0f),
                           math::Vector2D(1.0f, 1.0f), math::Vector2D(0.0f, 0.0f));
        font->setAscent(16.0f);
        database->fontFactory()->addFont(font);
    }

    // A skeleton of the name whose one channel lasts `duration` seconds,
    // written as its file of the test's data folder (read when first asked for).
    void addSkeleton(const char16_t* name, float duration) {
        const std::string text = String(name).toUtf8();
        const std::string script = "( name: '" + text +
                                   "' root: ( name: 'root' animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) "
                                   "( time: " + std::to_string(duration) + " value: 1 ) ] ) ) ) ) )";
        animation::Skeleton made;
        made.read(database, dictionary(string::fromUtf8(script).text()));
        const std::string path = data.file("config/skeletons/" + text + ".bin");
        testing_support::writeFile(path, "");
        testing_support::writtenBytes([&](std::FILE* file) { return made.serialize(database, file); }, path);
    }

    // A skeleton of the name whose one node draws a picture `width` by
    // `height` on a texture of its own (both of the skeleton's name).
    void addPictureSkeleton(const char16_t* name, float width, float height) {
        addPicture(name, width, height);
        const std::string text = String(name).toUtf8();
        animation::Skeleton made;
        made.read(database, dictionary(string::fromUtf8("( name: '" + text + "' root: ( name: 'picture' "
                                                        "billboardChannel: ( billboard: ( prototype: '" + text +
                                                        "' ) ) ) )")
                                           .text()));
        const std::string path = data.file("config/skeletons/" + text + ".bin");
        testing_support::writeFile(path, "");
        testing_support::writtenBytes([&](std::FILE* file) { return made.serialize(database, file); }, path);
    }

    // The minigame's engine made current and initialised on the test data,
    // with the skeletons its ships' behaviours show.
    pirates::Pirates& startEngine() {
        addSkeleton(u"chickSwim", 1.5f);
        addSkeleton(u"chickSink", 2.0f);
        addSkeleton(u"shipTwoSail", 3.0f);
        addSkeleton(u"shipTwoSailSideShot", 0.75f);
        addSkeleton(u"shipTwoSailSink", 2.5f);
        auto* engine = new pirates::Pirates();
        framework::setCurrentGameEngine(engine);
        engine->engineInit();
        return *engine;
    }

    // The game data "pirates": one path "main" of one stage of `levels`
    // levels, each the file given; the player on level `level` of it.
    void playPath(unsigned levels, std::uint32_t level, const char16_t* file = u"level12.!") {
        std::u16string entries;
        for (unsigned i = 0; i < levels; ++i) entries += u"( file: \"" + std::u16string(file) + u"\" ) ";
        defineGame((u"( name: 'pirates' paths: [ ( name: 'main' stages: [ ( levels: [ " + entries + u"] ) ] ) ] )")
                       .c_str());
        if (!user::UserManager::currentProfile()) newPlayer();
        user::Profile* profile = user::UserManager::currentProfile();
        profile->setGamePath(Symbol(u"pirates"), Symbol(u"main"));
        profile->setGameLevel(Symbol(u"pirates"), level);
    }

    // A new player of the name, loaded.
    user::Profile* newPlayer(const char16_t* name = u"Ann") {
        testing_support::CaptureStream quiet;
        user::UserManager& users = user::UserManager::instance();
        users.addProfile(String(name));
        users.loadProfile(String(name));
        return user::UserManager::currentProfile();
    }

    // A level of the engine read from the level dictionary's script text.
    pirates::Level& readLevel(pirates::Pirates& engine, const char16_t* levelScript) {
        engine.createLevel(Symbol::empty());
        pirates::Level* level = engine.level();
        level->read(dictionary(levelScript));
        return *level;
    }

    testing_support::TempDir data;
    KorveldDatabase* database = nullptr;
    String keptPath;
    pirates::Tunables kept;
};

}  // namespace pirates_testing
