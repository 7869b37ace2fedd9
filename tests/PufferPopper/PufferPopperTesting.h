#pragma once
// What the bubble-chain game's tests share: the application with a player, a
// data folder of the test's own holding a copy of the game's test data
// (tests/fixtures/PufferPopper) and the skeletons a test adds, an 800 by 600
// window for the levels' cameras, the engine made current and initialised on
// that data, challenge levels read from script text, the run-time generator
// seeded, the tunables put back after each test, and the notes the data's
// procedures leave through the builtins "pufferTestNote" (a name) and
// "pufferTestRecord" (any value, as text).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PufferPopper/source/ChallengeLevel.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "animation/Skeleton.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/KorveldDatabase.h"
#include "framework/ListFile.h"
#include "framework/PageServices.h"
#include "gui/PageManagerServices.h"
#include "math/Random.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "user/UserTesting.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/SizedWindow.h"

namespace pufferpopper_testing {

// The step of every test that runs time.
constexpr float STEP = 0.033f;

// What the data's procedures noted, in order.
inline std::vector<std::string>& scriptNotes() {
    static std::vector<std::string> notes;
    return notes;
}

inline void builtin_pufferTestNote(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_pufferTestNote");
    bang::Token what;
    if (!arguments.pop(what, u"what", bang::TYPE_SYMBOL)) return;
    scriptNotes().push_back(what.symbol().toNonNullString().toUtf8());
}

inline void builtin_pufferTestRecord(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_pufferTestRecord");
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

class PufferPopperTest : public user_testing::UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        GUI::installPageServices();
        platform::setMessageBoxSink(
            [](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) { return platform::MESSAGE_BOX_OK; });
        kept = pufferPopper::options();
        std::filesystem::copy(testing_support::fixturePath("PufferPopper"), data.file("PufferPopper"),
                              std::filesystem::copy_options::recursive);
        database = db();
        ASSERT_NE(database, nullptr);
        keptPath = database->path();
        database->setPath(string::fromUtf8(data.path()));
        scriptNotes().clear();
        bang::defineBuiltin(app->scriptManager().system(), u"pufferTestNote", builtin_pufferTestNote);
        bang::defineBuiltin(app->scriptManager().system(), u"pufferTestRecord", builtin_pufferTestRecord);
        math::seedRandom(1234);
        pufferPopper::setPlacementSeed(77);
        pufferPopper::resetRevealTimer();
        video_testing::SizedWindow::install(800, 600);
        for (const char16_t* name : {u"fuzzyDot", u"bubbleCrab"}) addPicture(name, 32.0f, 32.0f);
    }
    void TearDown() override {
        if (pufferPopper::PufferPopper* engine = pufferPopper::currentEngine()) engine->engineShutdown();
        framework::deleteCurrentGameEngine();
        video::Window::destroyInstance();
        pufferPopper::options() = kept;
        pufferPopper::setPlacementSeed(std::nullopt);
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
    // A skeleton of the name whose node `node` lasts `duration` seconds,
    // written as its file of the test's data folder (read when first asked for).
    void addSkeleton(const char16_t* name, float duration, const char* node = "root") {
        const std::string text = String(name).toUtf8();
        const std::string script = "( name: '" + text + "' root: ( name: '" + node +
                                   "' animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) "
                                   "( time: " + std::to_string(duration) + " value: 1 ) ] ) ) ) ) )";
        animation::Skeleton made;
        made.read(database, dictionary(string::fromUtf8(script).text()));
        const std::string path = data.file("config/skeletons/" + text + ".bin");
        testing_support::writeFile(path, "");
        testing_support::writtenBytes([&](std::FILE* file) { return made.serialize(database, file); }, path);
    }

    // The particle systems of these names from the game's own data folder
    // (in place of any placeholders), so that the effects emit.
    void addDataParticleSystems(std::initializer_list<const char16_t*> names) {
        ParticleSystemFactory* factory = database->particleSystemFactory();
        testing_support::CaptureStream quiet;   // the pictures the test data lacks
        framework::forEachListedDictionary(
            u"addDataParticleSystems", string::fromUtf8(testing_support::sourcePath("data/config/particleSystems.!")),
            [&](unsigned, const bang::Dictionary& entry) {
                auto definition = std::make_unique<ParticleSystemDefinition>();
                definition->read(database, entry);
                for (const char16_t* name : names) {
                    if (definition->name() != Symbol(name)) continue;
                    factory->remove(definition->name());
                    factory->add(definition.release());
                    return;
                }
            });
        for (const char16_t* name : names) EXPECT_TRUE(factory->exists(Symbol(name))) << String(name).toUtf8();
    }

    // The engine made current and initialised on the test data.
    pufferPopper::PufferPopper& startEngine() {
        addSkeleton(u"challengePufferSwim", 1.0f, "puffer");
        addSkeleton(u"clamClose", 1.0f);
        addSkeleton(u"clamOpen", 1.0f);
        addSkeleton(u"shellSpin", 2.0f);
        addSkeleton(u"whirlpool", 2.0f);
        auto* engine = new pufferPopper::PufferPopper();
        framework::setCurrentGameEngine(engine);
        testing_support::CaptureStream quiet;   // the left-out definition's line
        engine->engineInit();
        return *engine;
    }

    // The game data "pufferPopper": one path "main" of one stage of `levels`
    // levels; the player on level `level` of it (the last of two or more is
    // the stage's challenge).
    void playPath(unsigned levels, std::uint32_t level) {
        std::u16string entries;
        for (unsigned i = 0; i < levels; ++i) entries += u"( file: \"challenge.!\" ) ";
        defineGame((u"( name: 'pufferPopper' paths: [ ( name: 'main' stages: [ ( levels: [ " + entries + u"] ) ] ) ] )")
                       .c_str());
        if (!user::UserManager::currentProfile()) newPlayer();
        user::Profile* profile = user::UserManager::currentProfile();
        profile->setGamePath(Symbol(u"pufferPopper"), Symbol(u"main"));
        profile->setGameLevel(Symbol(u"pufferPopper"), level);
    }

    // A new player of the name, loaded.
    user::Profile* newPlayer(const char16_t* name = u"Ann") {
        testing_support::CaptureStream quiet;
        user::UserManager& users = user::UserManager::instance();
        users.addProfile(String(name));
        users.loadProfile(String(name));
        return user::UserManager::currentProfile();
    }

    // The engine current on a challenge level read from the level
    // dictionary's script text.
    pufferPopper::ChallengeLevel& readChallenge(const char16_t* levelScript) {
        pufferPopper::PufferPopper& engine = pufferPopper::currentEngine() ? *pufferPopper::currentEngine() : startEngine();
        playPath(2, 1);
        engine.createLevel(Symbol(u"challenge"));
        pufferPopper::ChallengeLevel* level = engine.challengeLevel();
        level->read(dictionary(levelScript));
        return *level;
    }

    // The engine current on a normal level read from the level dictionary's
    // script text (the player on an ordinary level of the path).
    pufferPopper::Level& readLevel(const char16_t* levelScript) {
        pufferPopper::PufferPopper& engine = pufferPopper::currentEngine() ? *pufferPopper::currentEngine() : startEngine();
        playPath(2, 0);
        engine.createLevel(Symbol::empty());
        pufferPopper::Level* level = engine.normalLevel();
        level->read(dictionary(levelScript));
        return *level;
    }
    // Runs the engine's script processes (the "match" scripts among them).
    void runScripts() {
        if (pufferPopper::PufferPopper* engine = pufferPopper::currentEngine()) engine->scriptManager().update(1000000, STEP);
    }

    testing_support::TempDir data;
    KorveldDatabase* database = nullptr;
    String keptPath;
    pufferPopper::Options kept;
};

}  // namespace pufferpopper_testing
