#pragma once
// What the parlour's tests share: the game fixture (game/GameTesting.h) with
// a data folder of the test's own holding a copy of the parlour's test
// configuration (tests/fixtures/IceCreamParlour), the game data
// "iceCreamParlour" of one path "main" (the tutorial, a serving level and the
// challenge closing the stage, then a stage of one serving level), a new
// player on that path, the parlour's engine registered with the engine
// switch, the run-time generator seeded and the options put back after each
// test, and an 800 by 600 window (the engine's view puts world (0, 0) at its
// middle, 32 pixels a unit).
//
// The test scripts note every procedure the engine runs by name, with its
// arguments, in their global array "calls": calls() reads it as text ("goalReached",
// "updateHUD 10", ...) and forgets it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/ChallengeLevel.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/TutorialLevel.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/Portable.h"
#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "framework/VideoServices.h"
#include "game/GameTesting.h"
#include "gui/GuiTesting.h"
#include "math/Random.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "user/Profile.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/RendererServices.h"
#include "video/SizedWindow.h"

namespace parlour_testing {

// The step of every test that runs time: the game's fixed frame step.
constexpr float STEP = 0.033f;

inline const char16_t* const PARLOUR_GAME_DATA =
    u"( name: 'iceCreamParlour' paths: [ "
    u"( name: 'main' title: \"Main\" stages: [ "
    u"  ( levels: [ ( file: \"tutorial.!\" ) ( file: \"serving.!\" ) "
    u"              ( file: \"challenge.!\" type: 'challenge' ) ] ) "
    u"  ( levels: [ ( file: \"serving.!\" ) ] ) ] ) ] )";

// A cone of the type with the scoops and toppings, and the same as an item.
inline std::unique_ptr<iceCreamParlour::Cone> coneOf(iceCreamParlour::Cone::Type type,
                                                    std::initializer_list<iceCreamParlour::Flavor> scoops,
                                                    std::initializer_list<iceCreamParlour::Topping> toppings = {}) {
    auto cone = std::make_unique<iceCreamParlour::Cone>(type);
    for (iceCreamParlour::Flavor flavor : scoops) cone->addScoop(flavor);
    for (iceCreamParlour::Topping topping : toppings) cone->addTopping(topping);
    return cone;
}
inline std::unique_ptr<iceCreamParlour::Portable> portableOf(
    iceCreamParlour::Cone::Type type, std::initializer_list<iceCreamParlour::Flavor> scoops,
    std::initializer_list<iceCreamParlour::Topping> toppings = {}) {
    return std::make_unique<iceCreamParlour::Portable>(coneOf(type, scoops, toppings));
}

// The level of the path "main" of each kind.
constexpr std::uint32_t TUTORIAL_LEVEL = 0;
constexpr std::uint32_t SERVING_LEVEL = 1;
constexpr std::uint32_t CHALLENGE_LEVEL = 2;

class ParlourFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The engine's view: 32 pixels a unit, world (0, 0) at the window's middle (400, 300).
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        video_testing::SizedWindow::install(800, 600);
        std::filesystem::copy(testing_support::fixturePath("IceCreamParlour"), data.file("IceCreamParlour"),
                              std::filesystem::copy_options::recursive);
        keptPath = Database::defaultDatabase()->path();
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        iceCreamParlour::resetOptions();
        iceCreamParlour::registerEngine();
        defineGame(PARLOUR_GAME_DATA);
        {
            testing_support::CaptureStream quiet;
            user::UserManager& users = user::UserManager::instance();
            users.addProfile(String(u"Ann"));
            users.loadProfile(String(u"Ann"));
        }
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
        standOn(SERVING_LEVEL);
        math::seedRandom(7);
    }
    void TearDown() override {
        if (framework::GameEngine* engine = framework::currentGameEngine()) engine->engineShutdown();
        framework::deleteCurrentGameEngine();
        iceCreamParlour::resetOptions();
        Database::defaultDatabase()->setPath(keptPath);
        video::Window::destroyInstance();
        framework::installVideoServices(nullptr);
        GameFixture::TearDown();
    }

    // The player on the level of the path.
    void standOn(std::uint32_t level, const char16_t* path = u"main") {
        player->setGamePath(Symbol(u"iceCreamParlour"), Symbol(path));
        player->setGameLevel(Symbol(u"iceCreamParlour"), level);
    }
    // The engine switch makes the parlour's engine current and starts it on
    // the test data; the calls so far are forgotten.
    iceCreamParlour::IceCreamParlour& startEngine() {
        {
            testing_support::CaptureStream quiet;
            app->beginGame(Symbol(u"iceCreamParlour"));
        }
        iceCreamParlour::IceCreamParlour* engine = iceCreamParlour::currentEngine();
        EXPECT_NE(engine, nullptr);
        calls();
        return *engine;
    }
    // The engine begins the player's current level (its file run, its level
    // made, read and begun; play follows at once: the test levels have no
    // intro page).
    void beginLevel(iceCreamParlour::IceCreamParlour& engine) {
        testing_support::CaptureStream quiet;
        engine.begin();
    }
    // The engine started and the player's level begun (a serving level unless
    // the test stands elsewhere); the calls so far are forgotten.
    iceCreamParlour::IceCreamParlour* startOnLevel() {
        iceCreamParlour::IceCreamParlour& engine = startEngine();
        beginLevel(engine);
        EXPECT_NE(engine.normalLevel(), nullptr);
        calls();
        return &engine;
    }
    // A picture of the name, `width` by `height` pixels, centred, on a
    // 64-texel texture that is transparent left of its middle when asked.
    void addPicture(const char16_t* name, float width, float height, bool leftHalfClear = false) {
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(64, 64, surface::RGBA8888);
        pixels->fill(255, 255, 255, 255);
        if (leftHalfClear)
            for (std::uint32_t y = 0; y < 64; ++y)
                for (std::uint32_t x = 0; x < 32; ++x) pixels->setPixel(x, y, 255, 255, 255, 0);
        auto* texture = new TextureSimple(db(), Symbol(name), std::move(pixels));
        db()->textureManager()->add(texture);
        auto* picture = new Billboard2D(texture);
        picture->setSize(math::Vector2D(width, height));
        db()->billboard2DManager()->add(Symbol(name), picture);
    }
    // A skeleton of one node drawing the picture of its own name.
    void addPictureSkeleton(const char16_t* name) {
        addPicture(name, 20.0f, 10.0f);
        const std::string picture = String(name).toUtf8();
        addSkeleton(name, "( root: ( name: 'body' billboardChannel: ( billboard: ( prototype: '" + picture + "' ) ) ) )");
    }
    // A skeleton of the name from its dictionary form, filed in the data folder.
    void addSkeleton(const char16_t* name, const std::string& source) {
        animation::Skeleton made;
        made.read(db(), gui_testing::dictionary(string::fromUtf8(source).text()));
        made.setName(Symbol(name));
        const std::string path = data.file("config/skeletons/" + String(name).toUtf8() + ".bin");
        testing_support::writeFile(path, "");
        testing_support::writtenBytes([&](std::FILE* file) { return made.serialize(db(), file); }, path);
    }
    // Frames of the running engine.
    static void frames(iceCreamParlour::IceCreamParlour& engine, unsigned count) {
        for (unsigned i = 0; i < count; ++i) engine.update(STEP);
    }

    // What the test scripts noted since the last call, one entry a procedure
    // run: its name and arguments, separated by spaces.
    std::vector<std::string> calls() {
        std::vector<std::string> taken;
        iceCreamParlour::IceCreamParlour* engine = iceCreamParlour::currentEngine();
        if (!engine) return taken;
        const bang::Token* noted = engine->scriptManager().globals().lookup(Symbol(u"calls"));
        if (!noted || noted->type() != bang::TYPE_ARRAY) return taken;
        bang::Array entries = noted->array();
        for (unsigned i = 0; i < entries.size(); ++i) {
            std::string text;
            const bang::Token& entry = entries.get(i);
            const bang::Array parts = entry.type() == bang::TYPE_ARRAY ? entry.array() : bang::Array();
            for (unsigned p = 0; p < parts.size(); ++p) {
                if (p > 0) text += " ";
                const bang::Token& part = parts.get(p);
                text += part.type() == bang::TYPE_SYMBOL ? part.symbol().toNonNullString().toUtf8()
                                                         : part.toDisplayString().toUtf8();
            }
            taken.push_back(text);
        }
        while (entries.size() > 0) entries.removeLast();
        return taken;
    }
    // How many of the calls so far (forgotten with them) were of the name.
    unsigned countCalls(const std::string& name) {
        unsigned count = 0;
        for (const std::string& call : calls()) count += call == name || call.rfind(name + " ", 0) == 0 ? 1u : 0u;
        return count;
    }

    testing_support::TempDir data;
    String keptPath;
    user::Profile* player = nullptr;
};

// A venue of its own on the serving level: made by name and begun with a
// description and an inventory read from script text; ended after the test.
class ParlourVenueFixture : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        engine = startOnLevel();
        ASSERT_NE(engine->normalLevel(), nullptr);
    }
    void TearDown() override {
        if (parlour) parlour->end();
        parlour.reset();
        ParlourFixture::TearDown();
    }
    // The description and the inventory the venues begin with.
    void describe(const char16_t* descriptionText, const char16_t* inventoryText) {
        testing_support::CaptureStream quiet;
        description.read(dictionary(descriptionText));
        inventory = std::make_unique<iceCreamParlour::Inventory>(dictionary(inventoryText));
    }
    // A new venue of the name, begun.
    iceCreamParlour::Parlour& venue(const char16_t* name) {
        if (parlour) parlour->end();
        parlour = iceCreamParlour::createParlour(Symbol(name));
        EXPECT_NE(parlour, nullptr) << String(name).toUtf8();
        testing_support::CaptureStream quiet;   // no background page in the test data
        parlour->begin(description, *inventory);
        return *parlour;
    }

    iceCreamParlour::IceCreamParlour* engine = nullptr;
    iceCreamParlour::LevelDescription description;
    std::unique_ptr<iceCreamParlour::Inventory> inventory;
    std::unique_ptr<iceCreamParlour::Parlour> parlour;
};

}  // namespace parlour_testing
