// The staged loader on the project's data folder, drawn on a recording canvas:
// one progress square per finished step, what the load leaves in place, the
// faults it survives; and the running frame: paused updates and the pause
// overlay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "animal/AccessoryAttachment.h"
#include "animal/AnimalDatabase.h"
#include "animal/AnimalDefinition.h"
#include "animal/Head.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "audio/Music.h"
#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "framework/DirectXShell.h"
#include "framework/Input.h"
#include "framework/NullEngine.h"
#include "framework/PageServices.h"
#include "game/GameBuiltins.h"
#include "game/GameScreens.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/PageManagerServices.h"
#include "gui/RichTextWidget.h"
#include "gui/game/QuestLog.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Point.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "minigame/GameData.h"
#include "platform/GLPicture.h"
#include "platform/GraphicsDevice.h"
#include "platform/InputDevices.h"
#include "platform/Window.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "user/Profile.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/DirectXCanvas.h"
#include "video/DirectXWindow.h"
#include "video/KorveldD3DX.h"
#include "video/Layer.h"
#include "video/RenderGroup.h"
#include "video/RenderableObject.h"
#include "video/RendererAssets.h"
#include "video/RendererServices.h"
#include "video/SizedWindow.h"

namespace {

using testing_support::countOf;
using video_testing::RecordedBatch;
using video_testing::RecordingCanvas;

// The packed colour of the progress squares: bytes 93, 216, 230, opaque.
constexpr std::uint32_t SQUARE_COLOR = 0xFF5DD8E6u;

// The progress squares drawn in the frame, each checked for its place and size.
unsigned progressSquares(const RecordingCanvas& canvas, unsigned frame) {
    unsigned count = 0;
    for (const RecordedBatch& batch : canvas.batches) {
        if (batch.frame != frame || batch.vertices.size() != 4) continue;
        if (!std::all_of(batch.vertices.begin(), batch.vertices.end(),
                         [](const video_testing::RecordedVertex& v) { return v.color == SQUARE_COLOR; }))
            continue;
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const video_testing::RecordedVertex& v : batch.vertices) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
        EXPECT_FLOAT_EQ(left, 227.0f + 23.0f * static_cast<float>(count)) << "square " << count;
        EXPECT_FLOAT_EQ(right - left, 14.0f) << "square " << count;
        EXPECT_FLOAT_EQ(bottom, 133.0f) << "square " << count;
        EXPECT_FLOAT_EQ(top - bottom, 9.0f) << "square " << count;
        ++count;
    }
    return count;
}

class LoaderTest : public marova2_testing::Marova2Fixture {
protected:
    void SetUp() override {
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        canvas = new RecordingCanvas();
        video::Canvas::setInstance(canvas);
        // What the program registers at start-up.
        bindings::installEngineBuiltins();
        video::registerAssetManagers();
        text::registerFontAssets();
        game::registerScreenFactories();
        GUI::installPageServices();
        Marova2Fixture::SetUp();
        // The game's builtins, which the program's start registers before it loads the scripts.
        game::registerGameBuiltins(app->scriptManager().system(), false);
    }
    void TearDown() override {
        Marova2Fixture::TearDown();
        framework::installPageServices(nullptr);
    }

    // The data folder and its script libraries.
    void useData(const std::string& folder) {
        Database::defaultDatabase()->setPath(string::fromUtf8(folder));
        testing_support::CaptureStream quiet;
        app->loadScriptLibraries();
    }

    // Runs the loading state to its end, drawing a frame after each update as
    // the main loop does; the frames drawn that way with the squares they should
    // show (the finished steps), the first one before any step. Answers the log.
    std::string load() {
        testing_support::CaptureStream log;
        app->setState(Marova2::STATE_LOADING);
        drawn.clear();
        drawn.push_back({canvas->framesShown, 0});
        app->render();
        for (unsigned update = 0; app->state() == Marova2::STATE_LOADING && update < 100; ++update) {
            const std::uint32_t before = app->loadStepIndex();
            app->update(0.033f);
            if (before == Marova2::ASSET_LIST_STEP && app->loadStepIndex() == before) ++assetListRepeats;
            if (app->state() != Marova2::STATE_LOADING) break;
            drawn.push_back({canvas->framesShown, app->loadStepIndex()});
            app->render();
        }
        return log.text();
    }

    // A data folder of the script libraries (their file names in config/ and
    // their texts), loaded; answers the log.
    using Libraries = std::vector<std::pair<const char*, const char*>>;
    std::string loadLibraries(const Libraries& libraries) {
        for (const auto& [name, text] : libraries)
            EXPECT_TRUE(testing_support::writeFile(data.file(std::string("config/") + name), text)) << name;
        useData(data.path());
        return load();
    }

    testing_support::TempDir data;
    RecordingCanvas* canvas = nullptr;
    std::vector<std::pair<unsigned, unsigned>> drawn;
    unsigned assetListRepeats = 0;
};

TEST_F(LoaderTest, EachFinishedStepAddsOneProgressSquare) {
    useData(testing_support::sourcePath("data"));
    load();
    ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);
    EXPECT_EQ(app->loadStepIndex(), Marova2::LOAD_STEP_COUNT + 1);

    // The asset database takes a frame per list and one to find the end; the
    // squares stay as they are meanwhile.
    EXPECT_EQ(assetListRepeats, static_cast<unsigned>(KorveldDatabase::STEP_COUNT));
    ASSERT_GT(drawn.size(), Marova2::LOAD_STEP_COUNT);
    EXPECT_EQ(drawn.front().second, 0u);
    for (const auto& [frame, squares] : drawn) EXPECT_EQ(progressSquares(*canvas, frame), squares) << "frame " << frame;

    // The status messages redraw the loading screen in between; the last
    // loading screen, drawn as the load ends, shows all 25.
    unsigned most = 0;
    unsigned lastLoadingFrame = 0;
    for (unsigned frame = 0; frame < canvas->framesShown; ++frame) {
        const unsigned squares = progressSquares(*canvas, frame);
        EXPECT_GE(squares, most) << "frame " << frame;
        most = std::max(most, squares);
        if (squares > 0) lastLoadingFrame = frame;
    }
    EXPECT_EQ(most, Marova2::LOAD_STEP_COUNT);
    EXPECT_EQ(progressSquares(*canvas, lastLoadingFrame), Marova2::LOAD_STEP_COUNT);
    EXPECT_GT(lastLoadingFrame, drawn.back().first);

    // Running, nothing of the loading screen is drawn any more.
    const unsigned running = canvas->framesShown;
    app->render();
    EXPECT_EQ(progressSquares(*canvas, running), 0u);
}

TEST_F(LoaderTest, TheLoadLeavesTheGameReadyToRun) {
    // The player's profiles of an earlier run.
    marova2_testing::ScopedDocuments documents;
    ASSERT_TRUE(testing_support::writeFile(documents.userFile("userManager.!"),
                                           "( profiles: [ \"Ann\" 0 \"bob\" 1 ] profileFileIndex: 2 session: 6 )"));
    useData(testing_support::sourcePath("data"));
    const std::string log = load();
    ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);

    for (const char* line : {"Splash finished: the loader starts", "Loading database...", "Loaded binary: ",
                             "Loaded audio and texture monoliths.", "Loaded character2Ds", "Loaded plant visuals",
                             "Loaded accessory attachments", "Loaded items", "Loaded animals", "Loaded AI choices",
                             "Loaded island definitions", "Loaded progression", "Loaded user manager",
                             "Created layer render groups"})
        EXPECT_EQ(countOf(log, line) > 0, true) << line << "\n" << log;
    EXPECT_EQ(countOf(log, "Loaded pages: "), 5u) << log;
    EXPECT_NE(log.find("Loaded pages: " + testing_support::sourcePath("data") + "/config/backgroundPages.!"),
              std::string::npos);
    EXPECT_EQ(log.find("Finished load"), std::string::npos);
    EXPECT_EQ(log.find("no procedure to start"), std::string::npos) << log;
    EXPECT_EQ(log.find(" left no "), std::string::npos) << "every definition procedure leaves its kind of value\n"
                                                         << log;
    EXPECT_EQ(log.find("there is no layer"), std::string::npos) << log;

    // The fonts of the generated glyph picture, from the token file the build made.
    FontFactory* fonts = db()->fontFactory();
    for (const char16_t* name : {u"font", u"fontBig", u"fontVeryBig", u"fontSystem"})
        ASSERT_NE(fonts->findFont(Symbol(name)), nullptr);
    EXPECT_FLOAT_EQ(fonts->findFont(Symbol(u"font"))->stringWidth(String(u"Marova")), 6 * 12.0f + 5 * 1.0f);
    EXPECT_FLOAT_EQ(fonts->findFont(Symbol(u"fontVeryBig"))->stringWidth(String(u"Marova")), 6 * 30.0f + 5 * 2.0f);
    EXPECT_FLOAT_EQ(fonts->findFont(Symbol(u"font"))->height(), 16.0f);

    // The layers and what joined them, the null engine, the screens, the link
    // and the postcard check value.
    video::LayerManager& layers = video::LayerManager::instance();
    ASSERT_EQ(layers.layerCount(), 5u);
    EXPECT_EQ(layers.layerAt(0)->name(), Symbol(u"backgroundInput"));
    // The application, and the day backdrop of backgroundPages.!.
    EXPECT_EQ(layers.layer(Symbol(u"backgroundInput"))->eventHandlers().size(), 2u);
    EXPECT_EQ(layers.layer(Symbol(u"foreground"))->renderItems().size(), 1u);
    EXPECT_EQ(layers.layer(Symbol(u"cursor"))->renderItems().size(), 1u);
    EXPECT_EQ(layers.layer(Symbol(u"scene"))->renderGroups().size(), 1u);
    ASSERT_NE(framework::currentGameEngine(), nullptr);
    EXPECT_EQ(framework::currentGameEngine()->name(), framework::nullEngineName());
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    // The post-load went to the title screen, which opened the title page for
    // a returning player when the user manager has a selected profile; the
    // pages of pages.! in it (six of the menus, the balloon that asks before a
    // player is removed, the home island's options, the screen saver's
    // journey, the shop's docks, its done button and the toucan's six
    // dialogs, the task's quit button, the world map and its instructions,
    // the minigames' eight: the level maps' shared page, two of a level
    // complete, two of a level failed, two of help on a lost level, the
    // shop's instructions; their page "game" lies in the scene's layer; a
    // find's page and the purse shown after a find paid), the story's nineteen
    // (the seventeen intro films, the page at the end of the brew's film and the
    // quest log) of cutScenePages.!, the
    // camera's four of photoPages.! (the flash, the photo, the postcard and
    // its note) and the tester's page of testerPages.! live in their own layer.
    EXPECT_EQ(screen::ScreenManager::instance()->currentName(), Symbol(u"title"));
    EXPECT_EQ(screen::ScreenManager::instance()->screenNames().size(), game::GAME_SCREEN_COUNT);
    const bool returning = user::UserManager::instance().selectedProfile().numChars() > 0;
    EXPECT_TRUE(marova2_testing::isPageOpen(returning ? u"welcomeBack" : u"welcome"));
    EXPECT_FALSE(marova2_testing::isPageOpen(returning ? u"welcome" : u"welcomeBack"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"quit"));
    EXPECT_EQ(layers.layer(Symbol(u"menu"))->renderItems().size(), 56u);
    // The data folder's distribution settings give the postcards' link.
    EXPECT_EQ(app->linkURL().toUtf8(), "https://marova2.example.org/download");
    EXPECT_EQ(app->pageSets().size(), 4u);
    const bang::Token pck = marova2_testing::ScopedRegistryStores::userValue(u"pck");
    ASSERT_EQ(pck.type(), bang::TYPE_STRING);
    EXPECT_TRUE(std::regex_match(pck.string().toUtf8(), std::regex("[0-9a-f]{3,12}"))) << pck.string().toUtf8();
    EXPECT_TRUE(app->frameStatisticsOn());

    // The monkey and the crab: the skeleton of every action (each one moving)
    // and of each head is in the skeleton index and reads whole from its file, every part a
    // coloured billboard showing its whole texture; the animals' own nodes
    // are there. (The program registers the skeleton list's loader at start-up;
    // here the index is read directly.)
    animation::SkeletonManager* skeletons = db()->skeletonManager();
    skeletons->load();
    for (const auto& [animalName, ownNode] : {std::pair{u"monkey", u"heldItem"}, std::pair{u"crab", u"leftClaw"}}) {
        const animal::AnimalDefinition* kind = animal::AnimalDatabase::instance().definition(Symbol(animalName));
        ASSERT_NE(kind, nullptr);
        const animal::HeadPose* head = kind->head().pose(Symbol(u"default"));
        ASSERT_NE(head, nullptr);
        std::vector<Symbol> used{head->skeleton};
        for (Symbol action : kind->actions().names()) used.push_back(kind->actions().action(action)->skeleton());
        for (Symbol name : used) {
            SCOPED_TRACE(name.toString().toUtf8());
            ASSERT_GE(skeletons->indexOf(name), 0);
            animation::Skeleton* skeleton = skeletons->skeleton(name);
            EXPECT_EQ(skeleton->name(), name);
            if (name != head->skeleton) {
                EXPECT_GT(skeleton->duration(), 0.0f);
            }
            ASSERT_FALSE(skeleton->renderList().isEmpty());
            skeleton->pose(0.0f);
            for (animation::Node* node : skeleton->renderList()) {
                video::Renderable* shown = nullptr;
                Billboard2D* part = nullptr;
                animation::Skeleton* nested = nullptr;
                node->content(shown, part, nested);
                if (name != head->skeleton && node->name() == Symbol(u"head")) continue;   // the head's place
                // an accessory attachment's (the hand's, the snorkel's, a flipper's), where a carried item is drawn
                if (animal::hasAttachment(node->name())) continue;
                // the monkey's, where it draws its tail strip and a skirt it wears
                if (kind->name() == Symbol(u"monkey") && (node->name() == Symbol(u"tail") || node->name() == Symbol(u"skirt")))
                    continue;
                ASSERT_NE(part, nullptr) << node->name().toString().toUtf8();
                ASSERT_NE(part->texture(), nullptr);
                // A disc part shows the whole disc picture, a box part its white middle.
                EXPECT_EQ(part->texture()->name(), Symbol(u"animalPartDisc"));
                const math::Vector2D far = part->texCoord(2);
                EXPECT_TRUE(far == math::Vector2D(1.0f, 1.0f) || far == math::Vector2D(0.5625f, 0.5625f))
                    << far.x << " " << far.y;
                EXPECT_GT(part->size().x, 0.0f);
            }
        }
        animation::Skeleton* body = skeletons->skeleton(kind->actions().action(Symbol(u"default"))->skeleton());
        EXPECT_NE(body->node(Symbol(u"head")), nullptr);
        EXPECT_NE(body->node(Symbol(ownNode)), nullptr);
    }
    // The monkey's hand is drawn in every pose (in front of its arm), so the
    // item it holds shows there.
    const animal::AnimalDefinition* monkey = animal::AnimalDatabase::instance().definition(Symbol(u"monkey"));
    for (Symbol action : monkey->actions().names()) {
        animation::Skeleton* body = skeletons->skeleton(monkey->actions().action(action)->skeleton());
        bool handDrawn = false;
        for (animation::Node* node : body->renderList()) handDrawn = handDrawn || node->name() == Symbol(u"heldItem");
        EXPECT_TRUE(handDrawn) << action.toString().toUtf8();
    }
    // The palm tree and the hammock are drawn by skeletons of their own (the
    // item kinds are not registered in this program: the names are those of
    // their definitions), in the index, reading whole: the nodes the tree's
    // coconuts hang from and those of the hammock's ropes are there, and the
    // ropes' billboard is a named one with its texture (not a placeholder
    // made up for the name).
    const std::vector<std::pair<const char16_t*, std::vector<const char16_t*>>> itemNodes{
        {u"palmTree", {u"fruit1", u"fruit2", u"fruit3"}}, {u"hammock", {u"ropeLeft", u"ropeRight"}}};
    for (const auto& [name, nodes] : itemNodes) {
        SCOPED_TRACE(String(name).toUtf8());
        ASSERT_GE(skeletons->indexOf(Symbol(name)), 0);
        animation::Skeleton* skeleton = skeletons->skeleton(Symbol(name));
        EXPECT_EQ(skeleton->name(), Symbol(name));
        EXPECT_GE(skeleton->renderList().size(), 10u);
        for (const char16_t* node : nodes) EXPECT_NE(skeleton->node(Symbol(node)), nullptr);
    }
    // The tree's coconuts drop when ripe: the home island pulls them down.
    const island::IslandDefinition* home = island::Islands::instance().definition(Symbol(u"outsetIsland"));
    ASSERT_NE(home, nullptr);
    EXPECT_GT(home->gravity(), 0.0f);
    ASSERT_GE(skeletons->indexOf(Symbol(u"coconutGrow")), 0);
    EXPECT_GT(skeletons->skeleton(Symbol(u"coconutGrow"))->duration(), 30.0f);
    ASSERT_TRUE(db()->billboard2DManager()->exists(Symbol(u"hammockRopeTiling")));
    const Billboard2D rope(db(), Symbol(u"hammockRopeTiling"));
    EXPECT_FALSE(rope.isPlaceholder());
    ASSERT_NE(rope.texture(), nullptr);
    EXPECT_EQ(rope.textureWidth(), 128.0f);

    // The user manager read its file; no profile is loaded yet.
    EXPECT_EQ(user::UserManager::instance().profileCount(), 2u);
    EXPECT_EQ(user::UserManager::instance().sessionCount(), 6u);
    EXPECT_EQ(user::UserManager::currentProfile(), nullptr);

    // Every minigame has its game data: first the open path a new profile
    // stands on, "main"; every path goes on to a path of the game (the stone
    // stacker's to its lagoon, locked until then); and music the music list
    // has.
    for (Symbol game : user::Profile::gameNames()) {
        const minigame::GameData* data = minigame::GameData::find(game);
        ASSERT_NE(data, nullptr) << game.toString().toUtf8() << "\n" << log;
        EXPECT_EQ(data->name(), game);
        const std::vector<Symbol> paths = data->pathNames();
        const std::vector<Symbol> expected =
            game == Symbol(u"stoneStacker") ? std::vector<Symbol>{Symbol(u"main"), Symbol(u"lagoon")}
                                            : std::vector<Symbol>{Symbol(u"main")};
        EXPECT_EQ(paths, expected) << game.toString().toUtf8();
        const minigame::GamePath* path = data->firstPath();
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->name(), Symbol(u"main"));
        EXPECT_FALSE(path->isLocked());
        for (Symbol name : paths) {
            const minigame::GamePath* each = data->path(name);
            EXPECT_GT(each->title().numChars(), 0u) << game.toString().toUtf8();
            EXPECT_NE(data->path(each->nextPath()), nullptr) << game.toString().toUtf8();
            if (name != Symbol(u"main")) {
                EXPECT_TRUE(each->isLocked()) << name.toString().toUtf8();
            }
        }
        if (paths.size() > 1) {
            EXPECT_EQ(path->nextPath(), paths[1]) << game.toString().toUtf8();
        }
        audio::MusicManager* music = audio::MusicManager::instance();
        bool listed = false;
        for (unsigned i = 0; i < music->musicCount(); ++i) listed = listed || music->musicAt(i)->name() == data->music();
        EXPECT_TRUE(listed) << data->music().toString().toUtf8();
    }
    // A new profile, saved and read again, keeps every minigame's place with
    // no warning about it.
    user::Profile profile(String(u"Tester"), 0);
    bang::Dictionary saved;
    {
        // The island's items and animals are not registered in this program.
        testing_support::CaptureStream read;
        island::Islands::instance().createDefaultIslands();
        profile.write(saved);
        EXPECT_TRUE(profile.read(saved));
        for (const char* warning : {"Stored path invalid", "Stored level index invalid"})
            EXPECT_EQ(read.text().find(warning), std::string::npos) << read.text();
    }
    for (Symbol game : user::Profile::gameNames()) {
        EXPECT_EQ(profile.gamePath(game), Symbol(u"main"));
        EXPECT_EQ(profile.gameLevel(game), 0u);
    }
    // The islands' animals file their script managers with the framework's
    // database: they go before it does.
    island::Islands::destroyInstance();
}

TEST_F(LoaderTest, MissingLayersAndLoaderProceduresAreReportedOnceAndSkipped) {
    const Libraries libraries = {
        {"preludeScripts.!", "( preLoad: { ( layers: [ 'scene' 'foreground' ] ) frameworkRead } )"},
        {"korveldPreludeScripts.!", "( defineStrings: { 42 } )"},   // leaves no dictionary
        {"scripts.!", "( postLoad: 5 )"},   // no loadGameData; postLoad no procedure
        {"islandScripts.!", "( defineIslands: { [ ] } )"},
        {"buttonScripts.!", "( )"},
        {"pageScripts.!", "( )"},
        {"pageElements.!", "( )"},
    };
    const std::string log = loadLibraries(libraries);
    ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);

    for (const char* procedure : {"loadGameData", "postLoad"})
        EXPECT_EQ(countOf(log, std::string("no procedure to start named ") + procedure), 1u) << procedure << log;
    EXPECT_EQ(countOf(log, "defineStrings did not leave a dictionary"), 1u) << log;
    EXPECT_EQ(countOf(log, "defineStrings"), 1u) << log;
    EXPECT_EQ(countOf(log, "there is no layer \"backgroundInput\""), 1u) << log;
    EXPECT_EQ(countOf(log, "there is no layer \"cursor\""), 1u) << log;
    EXPECT_EQ(countOf(log, "there is no layer"), 2u) << log;
    // What has its layer is in place.
    EXPECT_EQ(video::LayerManager::instance().layer(Symbol(u"foreground"))->renderItems().size(), 1u);
    EXPECT_TRUE(video::LayerManager::instance().layer(Symbol(u"scene"))->eventHandlers().isEmpty());
}

TEST_F(LoaderTest, OnlyTheLoadersFramesSkipTheCapsWait) {
    // Each loader step is one frame: held to 30 ms each, the wait alone would
    // make most of the start-up. The splash and the game keep their pace.
    const struct {
        Marova2::State state;
        bool waits;
    } cases[] = {
        {Marova2::STATE_SPLASH, true},
        {Marova2::STATE_LOADING, false},
        {Marova2::STATE_RUNNING, true},
    };
    for (const auto& c : cases) {
        app->setState(c.state);
        EXPECT_EQ(app->framesWaitForCap(), c.waits) << "state " << c.state;
        EXPECT_TRUE(app->isFramerateCapped()) << "the cap itself stays on";
    }
}

TEST_F(LoaderTest, TheItemsAreDefinedFromTheScriptLibraries) {
    const Libraries libraries = {
        {"preludeScripts.!", "( )"},
        {"korveldPreludeScripts.!", "( )"},
        {"scripts.!", "( loadGameData: { } postLoad: { } )"},
        // The item scripts see every library's procedures: "defineItems", in
        // the last library, calls one of another.
        {"islandScripts.!", "( defineIslands: { [ ] } shellCost: { 12 } )"},
        {"buttonScripts.!", "( )"},
        {"pageScripts.!", "( )"},
        {"pageElements.!",
         "( defineItems: { [ ( name: 'shell' cost: shellCost ) ( name: 'pebble' ) 'driftwood' ] } )"},
    };
    const std::string log = loadLibraries(libraries);
    ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);

    item::ItemDatabase& items = item::ItemDatabase::instance();
    std::vector<Symbol> names;
    items.definitionNames(names);
    EXPECT_EQ(names, (std::vector<Symbol>{Symbol(u"pebble"), Symbol(u"shell")}));
    EXPECT_EQ(items.definition(Symbol(u"shell"))->cost(), 12);
    EXPECT_EQ(countOf(log, "element 2 of \"defineItems\" is no dictionary"), 1u) << log;
    EXPECT_LT(log.find("is no dictionary"), log.find("Loaded items")) << "reported in its own step";
}

TEST_F(LoaderTest, TheAnimalsAreDefinedFromTheScriptLibraries) {
    const Libraries libraries = {
        {"preludeScripts.!", "( )"},
        {"korveldPreludeScripts.!", "( )"},
        {"scripts.!",
         "( loadGameData: { } postLoad: { } "
         "  defineAccessoryAttachments: { [ ( node: 'heldItem' parent: 'hand' type: 'held' ) "
         "                                  ( node: 'hat' type: 'worn' ) ] } "
         "  defineItems: { [ ( name: 'bowler' accessoryAttachment: 'hat' ) ] } )"},
        {"islandScripts.!", "( defineIslands: { [ ] } crabScale: { 0.5 } )"},
        {"buttonScripts.!", "( )"},
        {"pageScripts.!", "( )"},
        // The procedures see every library's: "defineAnimals" calls one of another.
        {"pageElements.!",
         "( defineAnimals: { [ ( type: 'monkey' name: 'monkey' attachments: [ 'hat' ] ) "
         "                     ( type: 'animal' name: 'crab' scale: crabScale ) ( type: 'gull' name: 'gull' ) ] } "
         "  defineAnimalInteractionChoices: { ( eat: [ ( query: 'eat' ) ( query: 'drink' ) ] "
         "                                      play: [ ( query: 'juggleItem' ) ] ) } )"},
    };
    const std::string log = loadLibraries(libraries);
    ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);

    // The item kinds find their attachments in the loaded table.
    ASSERT_NE(animal::attachment(Symbol(u"heldItem")), nullptr);
    EXPECT_EQ(animal::attachment(Symbol(u"heldItem"))->parent, Symbol(u"hand"));
    EXPECT_TRUE(item::ItemDatabase::instance().definition(Symbol(u"bowler"))->isWearable());

    animal::AnimalDatabase& animals = animal::AnimalDatabase::instance();
    EXPECT_EQ(animals.definitionNames(), (std::vector<Symbol>{Symbol(u"crab"), Symbol(u"monkey")}));
    EXPECT_EQ(animals.definition(Symbol(u"crab"))->scale(), 0.5f);
    EXPECT_EQ(animals.definition(Symbol(u"monkey"))->attachments(), std::vector<Symbol>{Symbol(u"hat")});
    EXPECT_EQ(countOf(log, "has no known type ('gull')"), 1u) << log;
    EXPECT_LT(log.find("has no known type"), log.find("Loaded animals")) << "reported in its own step";

    EXPECT_EQ(animals.interactionChoices(animal::GOAL_EAT), (std::vector<Symbol>{Symbol(u"eat"), Symbol(u"drink")}));
    EXPECT_TRUE(animals.interactionChoices(animal::GOAL_SLEEP).empty());
    EXPECT_EQ(animals.interactionChoices(animal::GOAL_PLAY), std::vector<Symbol>{Symbol(u"juggleItem")});
}

TEST_F(LoaderTest, StatusMessagesRedrawTheLoadingScreenOnlyWhileLoading) {
    testing_support::CaptureStream log;
    app->setState(Marova2::STATE_SPLASH);
    app->logMessage(String(u"splash"), true);
    app->setState(Marova2::STATE_LOADING);
    app->logMessage(String(u"loading"), false);
    app->setState(Marova2::STATE_RUNNING);
    app->logMessage(String(u"running"), true);
    EXPECT_EQ(canvas->framesShown, 1u);
    const std::string text = log.text();
    EXPECT_NE(text.find("splash"), std::string::npos);
    EXPECT_EQ(text.find("loading"), std::string::npos);
    EXPECT_NE(text.find("running"), std::string::npos);
}

// A member of a render group that counts its updates.
class CountingObject : public video::RenderableObject {
public:
    explicit CountingObject(unsigned& updates) : m_updates(updates) {}
    void update(float) override { ++m_updates; }
    void render(video::Canvas&) override {}

private:
    unsigned& m_updates;
};

// An engine that records the steps forwarded to its level.
class ForwardingEngine : public framework::NullEngine {
public:
    void forwardToLevel(float step) override { forwarded.push_back(step); }
    std::vector<float> forwarded;
};

TEST_F(LoaderTest, PausingStopsTheLayersButNotTheScripts) {
    unsigned updates = 0;
    auto* layer = new video::Layer(Symbol(u"scene"));
    video::LayerManager::instance().addLayer(layer);
    auto* group = new video::RenderGroup(Symbol(u"scene"));
    group->add(new CountingObject(updates));
    layer->addRenderGroup(group);
    auto* engine = new ForwardingEngine();
    framework::setCurrentGameEngine(engine);
    app->setState(Marova2::STATE_RUNNING);

    const bang::Array oneStep = bang::Parser::translate(String(u"1 pop"), String(u"step.!"));
    app->setPaused(true);
    app->scriptManager().spawnUnnamed(oneStep);
    app->update(0.033f);
    EXPECT_EQ(updates, 0u);
    EXPECT_EQ(engine->forwarded, std::vector<float>{0.033f});
    EXPECT_EQ(app->scriptManager().interpreterCount(), 0u);   // the process ran and ended

    app->setPaused(false);
    app->update(0.033f);
    EXPECT_EQ(updates, 1u);
    EXPECT_EQ(engine->forwarded.size(), 1u);
}

// A window object whose activation can be switched.
class SwitchableWindow : public video_testing::SizedWindow {
public:
    SwitchableWindow() : SizedWindow(800, 600) {}
    void setActive(bool active) override { m_active = active; }
};

TEST_F(LoaderTest, TheRunningFrameDimsTheWindowWhileItIsInactive) {
    auto* window = new SwitchableWindow();
    video::Window::setInstance(window);
    app->setState(Marova2::STATE_RUNNING);
    auto dimmed = [this](unsigned frame) {
        for (const RecordedBatch& batch : canvas->batches) {
            if (batch.frame != frame || batch.vertices.size() != 4) continue;
            float right = 0.0f, top = 0.0f;
            for (const auto& v : batch.vertices) {
                right = std::max(right, v.x);
                top = std::max(top, v.y);
            }
            const auto& v = batch.vertices.front();
            if (right == 800.0f && top == 600.0f && v.red() == 0 && v.alpha() >= 127 && v.alpha() <= 128) return true;
        }
        return false;
    };
    testing_support::CaptureStream quiet;   // the overlay's fonts are not in this database
    window->setActive(false);
    app->render();
    EXPECT_TRUE(dimmed(0));
    window->setActive(true);
    app->render();
    EXPECT_FALSE(dimmed(1));
    EXPECT_EQ(canvas->framesShown, 2u);
}

// ---- the pages' layout ------------------------------------------------------------------------

// The window rectangles of what a page shows: its buttons, and its texts, each
// with the button it is the caption of (or none).
struct PageLayout {
    struct Text {
        std::string name;
        math::Rectangle box;
        int button = -1;
    };
    std::vector<std::pair<std::string, math::Rectangle>> buttons;
    std::vector<Text> texts;
};

// Whether two rectangles share more than an edge.
bool rectanglesOverlap(const math::Rectangle& a, const math::Rectangle& b) {
    const auto low = [](float at, float size) { return std::min(at, at + size); };
    const auto high = [](float at, float size) { return std::max(at, at + size); };
    return std::max(low(a.m_x, a.m_w), low(b.m_x, b.m_w)) < std::min(high(a.m_x, a.m_w), high(b.m_x, b.m_w)) &&
           std::max(low(a.m_y, a.m_h), low(b.m_y, b.m_h)) < std::min(high(a.m_y, a.m_h), high(b.m_y, b.m_h));
}

bool rectangleInside(const math::Rectangle& inner, const math::Rectangle& outer) {
    return inner.m_x >= outer.m_x && inner.m_y >= outer.m_y && inner.m_x + inner.m_w <= outer.m_x + outer.m_w &&
           inner.m_y + inner.m_h <= outer.m_y + outer.m_h;
}

std::string rectangleText(const math::Rectangle& r) {
    return "(" + std::to_string(static_cast<int>(r.m_x)) + ", " + std::to_string(static_cast<int>(r.m_y)) + ", " +
           std::to_string(static_cast<int>(r.m_w)) + " x " + std::to_string(static_cast<int>(r.m_h)) + ")";
}

// Adds the shown widgets of the subtree: buttons, labels and rich texts with
// words, and what a quest log writes; `button` is the button the subtree
// belongs to.
void collectPageLayout(GUI::Widget& widget, const std::string& path, int button, PageLayout& layout) {
    if (!widget.isVisible()) return;
    const std::string name = path + "/" + widget.name().toString().toUtf8();
    if (dynamic_cast<GUI::Button*>(&widget)) {
        button = static_cast<int>(layout.buttons.size());
        layout.buttons.emplace_back(name, widget.screenBounds());
    }
    const auto hasWords = [](const String& text) {
        for (unsigned i = 0; i < text.numChars(); ++i)
            if (text.charAt(i) != u' ') return true;
        return false;
    };
    auto* label = dynamic_cast<GUI::Label*>(&widget);
    auto* rich = dynamic_cast<GUI::RichTextWidget*>(&widget);
    if ((label && hasWords(label->text().text())) || (rich && hasWords(rich->richText().text()))) {
        math::Rectangle box = widget.localBounds();
        box.move(widget.toScreen(math::Vector2D(0.0f, 0.0f)));
        layout.texts.push_back({name, box, button});
    }
    if (const auto* book = dynamic_cast<const GUI::QuestLog*>(&widget))
        for (const math::Rectangle& box : book->textBounds()) layout.texts.push_back({name + " (its page)", box, -1});
    for (unsigned i = 0; i < widget.childCount(); ++i) collectPageLayout(*widget.child(i), name, button, layout);
}

TEST_F(LoaderTest, ThePagesKeepEveryTextWholeAndClearOfTheOtherTextsAndTheButtons) {
    marova2_testing::ScopedDocuments documents;
    useData(testing_support::sourcePath("data"));
    load();
    ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);
    // The quest log's heading names the island of its task.
    {
        testing_support::CaptureStream quiet;
        island::Islands::instance().createDefaultIslands();
    }

    // The toucan's dialogs with the longest words the data gives them: each
    // task's words as its chest fills and when it is full, and the question
    // of a sale of the item with the longest name.
    const auto setText = [](const char16_t* page, const String& text) {
        GUI::Widget* words = GUI::findPageWidget(Symbol(page), Symbol(u"text"));
        ASSERT_NE(words, nullptr) << String(page).toUtf8();
        bang::Dictionary dictionary;
        dictionary.insert(Symbol(u"text"), bang::Token(text));
        words->read(dictionary);
    };
    String increment, ready;
    metagame::Progression* progression = metagame::Progression::instance();
    for (Symbol name : progression->taskNames()) {
        const metagame::Task* task = progression->findTask(name);
        if (task->textShopIncrement().numChars() > increment.numChars()) increment = task->textShopIncrement();
        if (task->textShopReady().numChars() > ready.numChars()) ready = task->textShopReady();
    }
    ASSERT_GT(ready.numChars(), 0u);
    setText(u"shopToucanDialogTaskIncrement", increment);
    setText(u"shopToucanDialogTaskReady", ready);
    String sale;
    const bang::Token items = app->scriptManager().runProcedure(Symbol(u"defineItems"));
    ASSERT_EQ(items.type(), bang::TYPE_ARRAY);
    for (unsigned i = 0; i < items.array().size(); ++i) {
        if (items.array().get(i).type() != bang::TYPE_DICT) continue;
        const bang::Dictionary& item = items.array().get(i).dictionary();
        const bang::Token* name = item.lookup(Symbol(u"displayName"));
        const bang::Token* cost = item.lookup(Symbol(u"cost"));
        if (!name || name->type() != bang::TYPE_STRING) continue;
        const String question = String(u"Sell the ") + name->string() + String(u" for ") +
                                string::fromInt(cost && cost->type() == bang::TYPE_NUM ? static_cast<int>(cost->number()) : 0) +
                                String(u" sand dollars?");
        if (question.numChars() > sale.numChars()) sale = question;
    }
    ASSERT_GT(sale.numChars(), 0u);
    setText(u"shopToucanDialogSell", sale);
    // The book open on the current task, browsing.
    auto* book = dynamic_cast<GUI::QuestLog*>(GUI::findPageWidget(Symbol(u"questLog"), Symbol(u"book")));
    ASSERT_NE(book, nullptr);
    book->setMode(GUI::QuestLog::MODE_BROWSE);
    ASSERT_FALSE(book->textBounds().empty());

    // The pages shown together, in front of the island or alone.
    const std::vector<std::vector<const char16_t*>> screens = {
        {u"welcome"}, {u"welcomeBack"}, {u"newProfile"}, {u"quit"}, {u"questLog"},
        {u"homeInterface", u"playInstructions"}, {u"taskInterface"}, {u"map", u"worldMapInstructions"},
        {u"shopItemDock", u"shop", u"shopToucanDialogIntro"}, {u"shopItemDock", u"shop", u"shopToucanDialogTooExpensive"},
        {u"shopItemDock", u"shop", u"shopToucanDialogTooCrowded"},
        {u"shopItemDock", u"shop", u"shopToucanDialogTaskIncrement"},
        {u"shopItemDock", u"shop", u"shopToucanDialogTaskReady"}, {u"shopItemDock", u"shop", u"shopToucanDialogSell"},
    };
    const math::Rectangle window(0.0f, 0.0f, 800.0f, 600.0f);
    for (const auto& pages : screens) {
        PageLayout layout;
        std::string shown;
        for (const char16_t* name : pages) {
            GUI::Page* page = GUI::findPage(Symbol(name));
            ASSERT_NE(page, nullptr) << String(name).toUtf8();
            collectPageLayout(*page, "", -1, layout);
            shown += String(name).toUtf8() + " ";
        }
        SCOPED_TRACE(shown);
        EXPECT_FALSE(layout.texts.empty());
        for (std::size_t i = 0; i < layout.texts.size(); ++i) {
            const PageLayout::Text& text = layout.texts[i];
            EXPECT_TRUE(rectangleInside(text.box, window)) << text.name << " " << rectangleText(text.box);
            // A button's caption within its face, under no other button; other
            // texts under none.
            for (std::size_t b = 0; b < layout.buttons.size(); ++b) {
                const auto& [buttonName, face] = layout.buttons[b];
                if (static_cast<int>(b) == text.button)
                    EXPECT_TRUE(rectangleInside(text.box, face)) << text.name << " " << rectangleText(text.box) << " runs out of "
                                                        << rectangleText(face);
                else
                    EXPECT_FALSE(rectanglesOverlap(text.box, face)) << text.name << " " << rectangleText(text.box) << " runs under "
                                                          << buttonName << " " << rectangleText(face);
            }
            // (A button's faces, one for each of its states, each have the caption.)
            for (std::size_t j = i + 1; j < layout.texts.size(); ++j) {
                if (text.button >= 0 && layout.texts[j].button == text.button) continue;
                EXPECT_FALSE(rectanglesOverlap(text.box, layout.texts[j].box))
                    << text.name << " " << rectangleText(text.box) << " and " << layout.texts[j].name << " "
                    << rectangleText(layout.texts[j].box);
            }
        }
        for (std::size_t a = 0; a < layout.buttons.size(); ++a)
            for (std::size_t b = a + 1; b < layout.buttons.size(); ++b)
                EXPECT_FALSE(rectanglesOverlap(layout.buttons[a].second, layout.buttons[b].second))
                    << layout.buttons[a].first << " and " << layout.buttons[b].first;
    }
    island::Islands::destroyInstance();
}

// A drawable of 1280 by 1024 pixels that the device takes for the whole
// screen, open for the rest of the test program (the device context and the
// textures go before it).
platform::Window* largeScreen() {
    static std::unique_ptr<platform::Window> window = video_testing::openWindowOfSize(1280, 1024, "full screen");
    return window.get();
}

// The window point of a picture pixel (top-left origin) shown 1.6 times as
// large below a bar of 32 pixels, the middle of its scaled pixel.
math::Point onLargeScreen(int x, int y) {
    return math::Point(static_cast<int>((x + 0.5f) * 1.6f), 32 + static_cast<int>((y + 0.5f) * 1.6f));
}

TEST_F(LoaderTest, FullScreenOnALargerDisplayShowsTheTitlePageScaledAndCentredAndTakesItsClick) {
    platform::Window* screen = largeScreen();
    ASSERT_NE(screen, nullptr) << platform::lastWindowError();
    auto* shell = new video_testing::TestShell();
    shell->window = screen;
    framework::Shell::setInstance(shell);
    video::KorveldD3DX::setDeviceFactory({});
    video::Canvas::destroyInstance();   // the recording canvas
    canvas = nullptr;
    video::Canvas::setInstance(new video::DirectXCanvas());
    auto* window = new video::DirectXWindow();
    video::Window::setInstance(window);
    {
        testing_support::CaptureStream quiet;
        window->open(Size2D(800, 600), true, true, false);
    }
    ASSERT_TRUE(video::KorveldD3DX::instance().ready());
    ASSERT_TRUE(window->isFullscreen()) << "the display's own mode serves the game's size";
    EXPECT_TRUE(screen->showsScaledPicture());
    // The game's own shell from here on, for its coordinates (the device and
    // the input keep the window they were given).
    framework::Shell::destroyInstance();
    framework::Shell::setInstance(new framework::DirectXShell());
    framework::Input::instance()->initialize(platform::openInputDevices(screen));
    framework::Input::instance()->activate(true);

    marova2_testing::ScopedDocuments documents;
    useData(testing_support::sourcePath("data"));
    std::string log;
    {
        testing_support::CaptureStream captured;
        app->setState(Marova2::STATE_LOADING);
        for (unsigned update = 0; app->state() == Marova2::STATE_LOADING && update < 100; ++update) {
            app->update(0.033f);
            app->render();
        }
        log = captured.text();
    }
    ASSERT_EQ(app->state(), Marova2::STATE_RUNNING) << log;
    // A new player's title page, drawn.
    const auto frame = [this] {
        framework::Input::instance()->update(0.033f);
        app->update(0.033f);
        app->render();
    };
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_TRUE(marova2_testing::isPageOpen(u"welcome"));

    // The picture as the device drew it, and the window.
    platform::GraphicsDevice& device = *video::KorveldD3DX::instance().device();
    platform::PixelFormat format;
    device.backBufferFormat(format);
    ASSERT_EQ(format.bitCount, 32u);
    std::vector<std::uint32_t> picture(800 * 600);
    ASSERT_EQ(device.readPixels({0, 0, 800, 600}, format, picture.data(), 800 * 4), platform::graphics::OK);
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(platform::readWindowPixels(*screen, 0, 0, 1280, 1024, shown));
    const auto pictureAt = [&](int x, int y) { return picture[static_cast<std::size_t>(y) * 800 + x] & 0xFFFFFFu; };
    const auto shownAt = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * 1280 + x] & 0xFFFFFFu; };
    // Black bars of 32 rows above and below.
    for (const int y : {0, 31, 992, 1023})
        for (const int x : {0, 640, 1279}) EXPECT_EQ(shownAt(x, y), 0u) << x << "," << y;
    // Every picture pixel amid pixels of its colour shows at its scaled place.
    unsigned compared = 0;
    for (int y = 10; y < 600; y += 37) {
        for (int x = 10; x < 800; x += 41) {
            bool flat = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) flat = flat && pictureAt(x + dx, y + dy) == pictureAt(x, y);
            if (!flat) continue;
            const math::Point at = onLargeScreen(x, y);
            EXPECT_EQ(shownAt(at.x, at.y), pictureAt(x, y)) << x << "," << y << " shown at " << at.x << "," << at.y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100u);

    // A click on "New game" where the window shows it opens the name page.
    const math::Point button = onLargeScreen(300, 600 - 110);
    for (const auto kind : {platform::WindowEvent::MOUSE_MOTION, platform::WindowEvent::MOUSE_BUTTON_DOWN,
                            platform::WindowEvent::MOUSE_BUTTON_UP}) {
        ASSERT_TRUE(screen->sendPointerEvent(kind, button.x, button.y, 1));
        platform::WindowEvent event;
        while (platform::pollWindowEvent(event)) framework::DirectXShell::windowProcedure(event);
        frame();
        // Where the game sees the pointer: the button's middle.
        EXPECT_EQ(framework::Input::instance()->cursorPosition(), math::Vector2D(300.0f, 110.0f));
    }
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(marova2_testing::isPageOpen(u"newProfile"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"welcome"));
}

}  // namespace
