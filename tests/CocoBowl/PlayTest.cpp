// The bowling minigame played in process on the project's data folder as the
// game loads it: the world map's bowling button opens its level map, the map
// plays a level (the dock or the lava lane) on the screen "game", and a
// scripted player bowls ten frames with the mouse: a press on the starting
// line, a pull back and a push past the foul line's screen height for every
// roll. With a record of 300 the game ends in the level-complete page; with a
// record below its total the record is the game's and "showNewRecord" leads
// on, the level waiting in its state 1. Nothing on the way is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/Lane.h"
#include "CocoBowl/source/LaneDock.h"
#include "CocoBowl/source/LaneGeometry.h"
#include "CocoBowl/source/LanePirate.h"
#include "CocoBowl/source/Pickup.h"
#include "CocoBowl/source/ScoreSheet.h"
#include "Marova2/Marova2Testing.h"
#include "animation/SkeletonAssets.h"
#include "audio/Player.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "framework/Input.h"
#include "game/GameBuiltins.h"
#include "game/GameEngines.h"
#include "game/GameScreens.h"
#include "gui/PageManagerServices.h"
#include "gui/game/Map.h"
#include "math/ArrayForm.h"
#include "math/Random.h"
#include "minigame/Tutorial.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "particleSystem/RunningParticleSystems.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/Scene3DItem.h"
#include "support/LogProblems.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "texture/Texture.h"
#include "text/FontFactory.h"
#include "user/Profile.h"
#include "video/RendererAssets.h"
#include "video/RendererServices.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/SizedWindow.h"
#include "video/VertexBatch.h"
#include "water/Waves.h"

namespace cocoBowl_play_testing {

// The bowling button of the world map (config/pages.!).
const math::Point COCO_BOWL_BUTTON(40, 350);
// A seed under which the dock's first hard throw fells the whole rack.
constexpr std::uint32_t STRIKE_SEED = 1;

// What the test's own "showNewRecord" was given.
std::vector<float>& newRecordArguments() {
    static std::vector<float> given;
    return given;
}

void builtin_cocoBowlPlayNote(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_cocoBowlPlayNote");
    float record = 0.0f, total = 0.0f;
    if (!arguments.popNumber(u"record", record) || !arguments.popNumber(u"total", total)) return;
    newRecordArguments() = {total, record};
}

// How often each procedure the test follows ran (noteEvents), by name.
std::map<std::string, unsigned>& raisedEvents() {
    static std::map<std::string, unsigned> raised;
    return raised;
}

unsigned raisedCount(const std::string& procedure) {
    const auto found = raisedEvents().find(procedure);
    return found == raisedEvents().end() ? 0u : found->second;
}

void builtin_cocoBowlEventNote(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_cocoBowlEventNote");
    Symbol name;
    if (arguments.popSymbol(u"name", name)) ++raisedEvents()[name.toNonNullString().toUtf8()];
}

// The procedures of the game's scripts that something on the lane raises,
// and the test whose play raises each.
struct LaneEvent {
    const char* procedure;
    const char* raisedBy;
    // Given the event's dictionary ("worldPosition", "screenPosition").
    bool takesEvent = true;
};
const LaneEvent LANE_EVENTS[] = {
    {"coconutReleased", "TenFramesUnderTheRecordEndInTheLevelCompletePage", false},
    {"showStrike", "OnTheDockARollThatFellsTheRackIsAStrikeAndTheDolphinJumps", false},
    {"showSpare", "OnTheDockARollThatFellsTheRackIsAStrikeAndTheDolphinJumps", false},
    {"coconutContactedFirstPin", "TenFramesUnderTheRecordEndInTheLevelCompletePage", false},
    {"pinStandingToFalling", "TenFramesUnderTheRecordEndInTheLevelCompletePage"},
    {"pickupContacted", "TenFramesUnderTheRecordEndInTheLevelCompletePage"},
    {"dolphinFlip", "OnTheDockARollThatFellsTheRackIsAStrikeAndTheDolphinJumps"},
    {"dolphinFlipTwice", "OnTheDockARollThatFellsTheRackIsAStrikeAndTheDolphinJumps"},
    {"coconutContactedWater", "AThrowOffTheDockSinksWithOneWaterEvent"},
    {"coconutContactedLava", "ACoconutInTheLavaPitTurnsInactiveAndEndsItsRoll"},
    {"coconutSliced", "OnThePirateLevelACoconutSlicedByAChickEndsItsRoll"},
    {"pinContactedWater", "EveryThemedLevelAfterTheDockEndsInComplete"},
    {"pinContactedLava", "EveryThemedLevelAfterTheDockEndsInComplete"},
    {"lifterLifting", "EveryThemedLevelAfterTheDockEndsInComplete"},
    {"volcanoFire", "EveryThemedLevelAfterTheDockEndsInComplete", false},
    {"volcanoSmoke", "EveryThemedLevelAfterTheDockEndsInComplete", false},
    {"oysterRevealPearl", "EveryThemedLevelAfterTheDockEndsInComplete"},
    {"oysterBurp", "EveryThemedLevelAfterTheDockEndsInComplete"},
    {"parrotFlap", "EveryThemedLevelAfterTheDockEndsInComplete"},
    {"parrotSquawk", "EveryThemedLevelAfterTheDockEndsInComplete"},
    {"cannonFire", "EveryThemedLevelAfterTheDockEndsInComplete"},
    {"dodgerBonked", "EveryThemedLevelAfterTheDockEndsInComplete"},
};

// The other procedures of the game's scripts: the engine's, the throw's
// instructions, the record, and the helpers of the events.
const char* const OTHER_PROCEDURES[] = {
    "defineMinigameObjects", "defineMinigameCharacter2Ds", "defineStrings", "defineTutorial",
    "preloadEngineResources", "showGameInterface", "hideGameInterface", "defineCoconuts",
    "setInstructions", "showNewRecord", "bowlSoundAt", "bowlEffectAt",
};

// The events the running test is to raise.
std::vector<std::string> eventsOfThisTest() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> events;
    for (const LaneEvent& event : LANE_EVENTS)
        if (test == event.raisedBy) events.push_back(event.procedure);
    return events;
}

// A canvas that notes the pictures it draws (the quads of each texture) and
// how often it draws water.
class PictureCanvas : public video_testing::RecordingCanvas {
public:
    void renderVertexBatch(video::VertexBatch& batch) override {
        const Texture* texture = batch.settings().m_texture;
        quads[texture ? texture->name().toNonNullString().toUtf8() : std::string("none")] += batch.vertexCount() / 4;
        RecordingCanvas::renderVertexBatch(batch);
    }
    void renderWaves(water::Waves&) override { ++waters; }
    std::map<std::string, unsigned> quads;
    unsigned waters = 0;
};

// A canvas that keeps the corners of every glyph of the game's fonts it draws,
// where the canvas's matrix puts them.
class GlyphCanvas : public video_testing::RecordingCanvas {
public:
    void renderVertexBatch(video::VertexBatch& batch) override {
        const Texture* texture = batch.settings().m_texture;
        if (texture && texture->name() == Symbol(u"fontGlyphs"))
            for (unsigned i = 0; i + 3 < batch.vertexCount(); i += 4) {
                std::vector<math::Vector2D> corners;
                for (unsigned k = 0; k < 4; ++k) {
                    const video::ColoredTexturedVertex& v = *batch.vertices().getRef(i + k);
                    corners.emplace_back(v.x, v.y);
                }
                glyphs.push_back(corners);
            }
        RecordingCanvas::renderVertexBatch(batch);
    }
    std::vector<std::vector<math::Vector2D>> glyphs;
};

class PlayTest : public marova2_testing::Marova2Fixture {
protected:
    void SetUp() override {
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        canvas = new video_testing::RecordingCanvas();
        video::Canvas::setInstance(canvas);
        bindings::installEngineBuiltins();
        video::registerAssetManagers();
        text::registerFontAssets();
        registerParticleSystemAssets();
        // The scripts' effects run their particle systems; the scenes draw
        // their skeletons.
        installRunningParticleSystems();
        animation::installSkeletonServices();
        game::registerScreenFactories();
        GUI::installPageServices();
        Marova2Fixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
        game::registerGameBuiltins(app->scriptManager().system(), false);
        cocoBowl::registerEngine();
        Database::defaultDatabase()->setPath(string::fromUtf8(testing_support::sourcePath("data")));
        // Sounds load with the asset lists and are looked up by name (a
        // missing one says so in the log).
        audio::Player::instance()->initialize();
        {
            testing_support::CaptureStream log;
            stepTheLoading();
        }
        ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);
        testing_support::CaptureStream quiet;
        player = newPlayer(u"Bowler");
        ASSERT_NE(player, nullptr);
        // The word game's key comes with a new player: the map has revealed it already.
        player->setGameRevealed(Symbol(u"waterWords"), true);
        math::seedRandom(94);
        newRecordArguments().clear();
        raisedEvents().clear();
    }
    void TearDown() override {
        audio::Player::destroyInstance();
        game::unregisterGameEngine(Symbol(u"cocoBowl"));
        island::Islands::destroyInstance();
        Marova2Fixture::TearDown();
        framework::installPageServices(nullptr);
    }

    void frames(unsigned count) {
        for (unsigned i = 0; i < count; ++i, ++updates) app->update(0.033f);
    }
    void moveMouse(math::Point& at, int dx, int dy) {
        at = math::Point(at.x + dx, at.y + dy);
        framework::Input::instance()->mouseMoved(at, math::Point(dx, dy));
        frames(1);
    }
    void click(const math::Point& at) {
        framework::Input* input = framework::Input::instance();
        input->mouseMoved(at, math::Point(0, 0));
        frames(1);
        input->mouseButtonDown(at, 1);
        frames(1);
        input->mouseButtonUp(at, 1);
        frames(1);
    }
    static math::Point pointOf(const GUI::Widget& widget, const math::Vector2D& local) {
        const math::Vector2D at = widget.toScreen(local);
        return math::Point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
    }
    static std::string currentScreen() { return screen::ScreenManager::instance()->currentName().toString().toUtf8(); }

    // From the world map to the level of the path in play (the player may
    // play the first `index` + 1 levels).
    cocoBowl::CocoBowl* playFirstLevel(unsigned index = 0) {
        player->setLevelsAvailable(Symbol(u"cocoBowl"), Symbol(u"main"), index + 1);
        screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
        frames(5);
        click(COCO_BOWL_BUTTON);
        frames(40);
        EXPECT_EQ(currentScreen(), "gameMap");
        cocoBowl::CocoBowl* engine = cocoBowl::currentEngine();
        if (!engine) return nullptr;
        EXPECT_TRUE(marova2_testing::isPageOpen(u"cocoBowlMap"));
        auto* levels = dynamic_cast<GUI::Map*>(GUI::findPageWidget(Symbol(u"cocoBowlMap"), Symbol(u"levels")));
        if (!levels) return nullptr;
        // A level not chosen yet takes a first click to choose it.
        if (index > 0) click(pointOf(*levels, levels->chosenPath()->levelPosition(index)));
        click(pointOf(*levels, levels->chosenPath()->levelPosition(index)));
        frames(2);
        EXPECT_EQ(currentScreen(), "game");
        EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
        EXPECT_TRUE(marova2_testing::isPageOpen(u"cocoBowlInterface"));
        EXPECT_TRUE(marova2_testing::isPageOpen(u"instructionBox"));
        noteEvents(*engine);
        return engine->level() ? engine : nullptr;
    }
    // Each lane event's procedure notes that it ran, then does what the
    // game's scripts have it do.
    static void noteEvents(cocoBowl::CocoBowl& engine) {
        bang::ScriptManager& scripts = engine.scriptManager();
        bang::defineBuiltin(scripts.system(), u"cocoBowlEventNote", builtin_cocoBowlEventNote);
        for (const LaneEvent& event : LANE_EVENTS) {
            const Symbol name(string::fromUtf8(event.procedure).text());
            const bang::Token* procedure = scripts.globals().lookup(name);
            if (!procedure || procedure->type() != bang::TYPE_ARRAY) {
                ADD_FAILURE() << "the scripts have no procedure " << event.procedure;
                continue;
            }
            bang::Array noted;
            noted.append(bang::Token(name));
            noted.append(bang::Token(Symbol(u"cocoBowlEventNote"), true));
            for (unsigned i = 0; i < procedure->array().size(); ++i) noted.append(procedure->array().get(i));
            scripts.globals().insert(name, bang::Token(noted, true));
        }
    }
    static void expectEventsOfThisTest() {
        for (const std::string& event : eventsOfThisTest()) EXPECT_GE(raisedCount(event), 1u) << event;
    }

    // What the level shows around its lane: its backdrop page open, the items
    // of each tag its scene uses handed to the drawing, and the pictures of
    // the level's drawing (each named one at least once), with water or not.
    struct Scenery {
        const char16_t* backdrop;
        std::vector<const char*> pictures;
        bool water;
    };
    void expectScenery(cocoBowl::Level& level, const Scenery& scenery) {
        EXPECT_EQ(level.background(), Symbol(scenery.backdrop));
        EXPECT_TRUE(marova2_testing::isPageOpen(scenery.backdrop)) << "during play";
        std::set<std::string> tags;
        for (unsigned i = 0; i < level.scene().itemCount(); ++i)
            tags.insert(level.scene().item(i)->tag().toNonNullString().toUtf8());
        EXPECT_GE(tags.size(), 2u);
        for (const std::string& tag : tags) {
            EXPECT_TRUE(tag == "underwater" || tag == "background" || tag == "default") << tag;
            video::Renderable3DList handed;
            level.scene().render(handed, *level.camera(), Symbol(string::fromUtf8(tag).text()));
            EXPECT_GE(handed.size(), 1u) << tag << ": an item the camera sees";
            PictureCanvas tagged;
            level.camera()->apply(tagged);
            for (video::Renderable3D* item : handed) item->render3D(tagged, Symbol::empty());
            tagged.flushBatch();
            unsigned quads = 0;
            for (const auto& drawnQuads : tagged.quads) quads += drawnQuads.second;
            EXPECT_GE(quads, handed.size()) << tag << ": what its items draw";
        }
        PictureCanvas drawn;
        level.render(drawn);
        drawn.flushBatch();
        for (const char* picture : scenery.pictures) EXPECT_GE(drawn.quads[picture], 1u) << picture;
        EXPECT_EQ(drawn.waters, scenery.water ? 1u : 0u);
        EXPECT_EQ(level.waves() != nullptr, scenery.water);
        if (level.waves()) {
            EXPECT_FLOAT_EQ(level.waves()->m_waterLevel, level.waterLevel());
        }
    }

    // From the throwing view every pin's neck shows: no coin nearer to the
    // camera covers it on the screen.
    void expectPinsClearOfCoins(cocoBowl::Level& level) {
        video::Camera& camera = *level.camera();
        const float radius = cocoBowl::engineOptions().pickupRadius;
        cocoBowl::Lane& lane = *level.lane();
        for (unsigned p = 0; p < lane.pickupCount(); ++p) {
            const math::Vector3D coin = lane.pickup(p).position();
            const math::Vector2D centre = camera.project(coin);
            const float onScreen = (camera.project(coin + math::Vector3D(radius, 0.0f, 0.0f)) - centre).length();
            for (unsigned i = 0; i < cocoBowl::Lane::PIN_COUNT; ++i) {
                const cocoBowl::Pin& pin = lane.pin(i);
                if (!pin.isActive() || pin.position().z > coin.z) continue;
                const math::Vector2D neck = camera.project(pin.position() + math::Vector3D(0.0f, 28.0f, 0.0f));
                EXPECT_GT((neck - centre).length(), onScreen) << "pin " << i << " behind coin " << p;
            }
        }
    }

    // A roll the test finishes itself: a real throw, and as the coconut
    // leaves the hand the pins fall, all but `leave` of those standing, and
    // the coconut goes out of play. False when the game is over first.
    bool scriptedRoll(cocoBowl::Level& level, unsigned leave) {
        if (!awaitPositioning(level)) return false;
        pushThrow(level, 400, 0);
        if (level.throwState() != cocoBowl::Level::RELEASED) {
            ADD_FAILURE() << "the throw did not leave the hand";
            return false;
        }
        std::vector<cocoBowl::Pin*> standing;
        for (unsigned i = 0; i < cocoBowl::Lane::PIN_COUNT; ++i)
            if (level.lane()->pin(i).isActive() && level.lane()->pin(i).state() == cocoBowl::Pin::STANDING)
                standing.push_back(&level.lane()->pin(i));
        for (std::size_t i = leave; i < standing.size(); ++i) standing[i]->setState(cocoBowl::Pin::FALLING);
        level.coconut().setActive(false);
        return true;
    }
    // A strike, then a spare (seven and three), by scripted rolls.
    void strikeThenSpare(cocoBowl::Level& level) {
        scriptedRoll(level, 0);
        scriptedRoll(level, 3);
        scriptedRoll(level, 0);
        awaitPositioning(level);
    }

    // A throw as the player makes it: the coconut under x on the starting
    // line, a press, a pull back and a push past the foul line's screen
    // height, `forward` pixels a step, drifting `sideways` pixels a step.
    void pushThrow(cocoBowl::Level& level, int x, int sideways, int forward = 25) {
        const float lineY = level.camera()->project(math::Vector3D(0.0f, 0.0f, 20.0f)).y;
        const float foulY = level.camera()->project(math::Vector3D(0.0f, 0.0f, 0.0f)).y;
        math::Point at(x, static_cast<int>(lineY));
        framework::Input::instance()->mouseMoved(at, math::Point(0, 0));
        frames(1);
        framework::Input::instance()->mouseButtonDown(at, 1);
        frames(1);
        framework::Input::instance()->mouseButtonUp(at, 1);
        for (int k = 0; k < 6; ++k) moveMouse(at, 0, -10);
        for (int k = 0; k < 40 && static_cast<float>(at.y) <= foulY + 30.0f; ++k) moveMouse(at, sideways, forward);
    }
    // A hard straight throw: a long pull back, then four long strokes that
    // end just short of the foul line's screen height, and the push past it.
    void hardThrow(cocoBowl::Level& level) {
        const float lineY = level.camera()->project(math::Vector3D(0.0f, 0.0f, 20.0f)).y;
        const int foulY = static_cast<int>(level.camera()->project(math::Vector3D(0.0f, 0.0f, 0.0f)).y);
        math::Point at(400, static_cast<int>(lineY));
        framework::Input::instance()->mouseMoved(at, math::Point(0, 0));
        frames(1);
        framework::Input::instance()->mouseButtonDown(at, 1);
        frames(1);
        framework::Input::instance()->mouseButtonUp(at, 1);
        const int stroke = 35, low = foulY - 1 - 4 * stroke;
        while (at.y - 20 > low) moveMouse(at, 0, -20);
        moveMouse(at, 0, low - at.y);
        for (int k = 0; k < 6; ++k) moveMouse(at, 0, stroke);
    }
    // Updates the game until the throw waits on the starting line; false when
    // the game ended first.
    bool awaitPositioning(cocoBowl::Level& level) {
        for (unsigned wait = 0; wait < 300 && level.levelState() == cocoBowl::Level::PLAYING &&
                                level.throwState() != cocoBowl::Level::POSITIONING;
             ++wait)
            frames(1);
        return level.levelState() == cocoBowl::Level::PLAYING && level.throwState() == cocoBowl::Level::POSITIONING;
    }
    // One throw drifting sideways, then `settle` frames.
    void throwOnce(cocoBowl::Level& level, int sideways, unsigned settle = 60) {
        pushThrow(level, 400, sideways);
        frames(settle);
    }

    // Rolls until the game is over: each roll a press on the starting line,
    // a pull back and a push past the foul line; at each fresh rack the pins
    // show clear of the coins. The rolls made.
    unsigned bowl(cocoBowl::CocoBowl& engine) {
        unsigned rolls = 0;
        for (int i = 0; i < 4000 && engine.level() && engine.level()->levelState() == cocoBowl::Level::PLAYING &&
                        engine.state() == minigame::MinigameEngine::STATE_PLAY;
             ++i) {
            cocoBowl::Level& level = *engine.level();
            if (level.throwState() != cocoBowl::Level::POSITIONING) {
                frames(1);
                continue;
            }
            if (level.lane()->numPinsDown() == 0) expectPinsClearOfCoins(level);
            pushThrow(level, 400 + static_cast<int>(math::randomInt(-6, 6)), 0);
            ++rolls;
            frames(1);
        }
        return rolls;
    }

    video_testing::RecordingCanvas* canvas = nullptr;
    user::Profile* player = nullptr;
    // The game's updates so far.
    unsigned updates = 0;
};

TEST_F(PlayTest, TenFramesUnderTheRecordEndInTheLevelCompletePage) {
    testing_support::CaptureStream log;
    player->setCocoBowlRecord(Symbol(u"main"), 300);
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    // A first game: its first hint shows, drawn from what data/ holds.
    ASSERT_NE(engine->tutorial()->current(), nullptr);
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"windUp"));
    engine->tutorial()->render(*canvas);
    // The sea under the planks, an island beyond it, the posts along the dock.
    expectScenery(level, {u"cocoBowlDockBackdrop", {"cocoBowlSeaFloor", "cocoBowlIsland"}, true});
    auto& dock = static_cast<cocoBowl::LaneDock&>(*level.lane());
    for (const cocoBowl::DockSection* section : {&dock.preGap(), &dock.postGap()})
        for (const math::Vector3D& point : section->geometry->points()) ASSERT_GT(point.y, level.waterLevel());
    const unsigned rolls = bowl(*engine);
    EXPECT_TRUE(level.scoreSheet().isComplete()) << rolls << " rolls";
    EXPECT_GE(rolls, 11u);
    EXPECT_LE(rolls, 21u);
    EXPECT_EQ(level.levelState(), cocoBowl::Level::COMPLETE);
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"levelComplete"));
    const std::int32_t total = level.scoreSheet().highestTotal();
    EXPECT_GT(total, 0);
    EXPECT_EQ(level.results().laneScore, static_cast<std::uint32_t>(total));
    // The score is the game's total and a sand dollar for each pickup
    // collected: 18 over the ten frames' racks, and 3 more for each time the
    // tenth frame racks again after a strike or a spare.
    EXPECT_GE(engine->score(), static_cast<std::uint32_t>(total));
    EXPECT_LE(engine->score(), static_cast<std::uint32_t>(total) + 24u);
    EXPECT_EQ(level.bonusSandDollars(), static_cast<std::uint32_t>(total) + 100u) << "the dock's bonus";
    EXPECT_EQ(level.lane()->typeName(), Symbol(u"dock"));
    EXPECT_EQ(player->cocoBowlRecord(Symbol(u"main")), 300u);
    expectEventsOfThisTest();
    engine->end();
    frames(2);
    EXPECT_FALSE(marova2_testing::isPageOpen(u"cocoBowlDockBackdrop")) << "after the game";

    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "WARNING\n"), 0u) << text;
    for (const char* fault : {"Using placeholder", "there is no page", "no page named", "no procedure", "not found",
                              "has no method", "holds no procedure", "ASSERT", "stack underflow", "no 2D character"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

TEST_F(PlayTest, ATotalAboveTheRecordBecomesTheRecordAndTheScriptsLeadOn) {
    testing_support::CaptureStream log;
    player->setCocoBowlRecord(Symbol(u"main"), 0);
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    bang::defineBuiltin(engine->scriptManager().system(), u"cocoBowlPlayNote", builtin_cocoBowlPlayNote);
    ASSERT_TRUE(engine->scriptManager().defineProcedureFromText(String(u"cocoBowlPlayNote"),
                                                                Symbol(u"showNewRecord")));
    cocoBowl::Level& level = *engine->level();
    bowl(*engine);
    ASSERT_TRUE(level.scoreSheet().isComplete());
    const std::int32_t total = level.scoreSheet().highestTotal();
    ASSERT_GT(total, 0);
    EXPECT_EQ(newRecordArguments(), (std::vector<float>{static_cast<float>(total), 0.0f}));
    EXPECT_EQ(player->cocoBowlRecord(Symbol(u"main")), static_cast<std::uint32_t>(total));
    frames(60);
    EXPECT_EQ(level.levelState(), cocoBowl::Level::NEW_RECORD);
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
    EXPECT_FALSE(marova2_testing::isPageOpen(u"levelComplete"));
}

}  // namespace cocoBowl_play_testing

namespace cocoBowl_play_testing {

TEST_F(PlayTest, TheContentCheckListsEveryLevelOfThePathWithNoWarning) {
    std::string report;
    {
        testing_support::CaptureStream errors;
        screen::ScreenManager::instance()->switchTo(Symbol(u"test"));
        for (unsigned i = 0; i < 3; ++i) app->update(0.033f);
        report = errors.text();
    }
    const std::size_t start = report.find("Validating minigame: cocoBowl\n");
    ASSERT_NE(start, std::string::npos) << report;
    const std::string part = report.substr(start, report.find("Validating minigame:", start + 1) - start);
    EXPECT_EQ(testing_support::countOf(part, "  level: "), 7u) << part;
    for (const char* file :
         {"level01.!\n", "level02.!\n", "level03.!\n", "level04.!\n", "level05.!\n", "level06.!\n", "level07.!\n"})
        EXPECT_EQ(testing_support::countOf(part, file), 1u) << part;
    EXPECT_EQ(testing_support::countOf(part, "WARNING\n"), 0u) << part;
    for (const char* fault : {"Using placeholder", "not found", "no procedure", "stack underflow", "ASSERT"})
        EXPECT_EQ(part.find(fault), std::string::npos) << fault << "\n" << part;
}

// Each themed level after the dock, played to its end under a record of 300:
// its backdrop open and its scenery drawn during play, a strike and a spare
// bowled first (the lane's creatures answer them, each with its sound), then
// the rest of the game; the backdrop closes with the game.
TEST_F(PlayTest, EveryThemedLevelAfterTheDockEndsInComplete) {
    struct Case {
        unsigned index;
        const char16_t* lane;
        std::uint32_t bonus;
        Scenery scenery;
        std::vector<const char*> answers;
    };
    // Three stages of three, two and two levels: the last of each is a challenge.
    const Case cases[] = {
        {1, u"tiki", 0, {u"cocoBowlTikiBackdrop", {"cocoBowlIsland"}, true}, {}},
        {2, u"lava", 100, {u"cocoBowlLavaBackdrop", {"cocoBowlVolcano"}, false},
         {"volcanoFire", "volcanoSmoke"}},
        {3, u"tepui", 150, {u"cocoBowlTepuiBackdrop", {"cocoBowlMesa"}, false},
         {"parrotFlap", "parrotSquawk"}},
        {4, u"moai", 150, {u"cocoBowlMoaiBackdrop", {"cocoBowlHills"}, false}, {}},
        {5, u"pirate", 50, {u"cocoBowlPirateBackdrop", {"cocoBowlHull"}, true}, {"cannonFire"}},
        {6, u"underwater", 50, {u"cocoBowlUnderwaterBackdrop", {"cocoBowlReef"}, false},
         {"oysterRevealPearl", "oysterBurp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.lane).toUtf8());
        testing_support::CaptureStream log;
        player->setCocoBowlRecord(Symbol(u"main"), 300);
        cocoBowl::CocoBowl* engine = playFirstLevel(c.index);
        ASSERT_NE(engine, nullptr) << log.text();
        cocoBowl::Level& level = *engine->level();
        ASSERT_EQ(level.lane()->typeName(), Symbol(c.lane));
        // The meadow bowls the larger, heavier coconut; the others the usual one.
        const bool heavy = c.lane == std::u16string(u"moai");
        EXPECT_EQ(level.coconutName(), Symbol(heavy ? u"heavy" : u"default"));
        ASSERT_NE(level.coconut().definition(), nullptr);
        EXPECT_FLOAT_EQ(level.coconut().atom(0)->radius, heavy ? 15.0f : 12.0f);
        expectScenery(level, c.scenery);
        const std::map<std::string, unsigned> before = raisedEvents();
        strikeThenSpare(level);
        for (const char* answer : c.answers) {
            const auto was = before.find(answer);
            EXPECT_GE(raisedCount(answer), (was == before.end() ? 0u : was->second) + 1u) << answer;
        }
        if (c.lane == std::u16string(u"pirate")) {
            // Three strikes in ten bonk the rooster out of the hold: the
            // lane's answer to a strike until it shows.
            auto& pirate = static_cast<cocoBowl::LanePirate&>(*level.lane());
            for (int strike = 0; strike < 40 && !pirate.rooster().isActive(); ++strike) pirate.onStrike();
            EXPECT_TRUE(pirate.rooster().isActive());
            frames(2);
        }
        bowl(*engine);
        EXPECT_TRUE(level.scoreSheet().isComplete());
        EXPECT_EQ(level.levelState(), cocoBowl::Level::COMPLETE);
        EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE);
        const bool challenge = c.index % 2 == 0;
        EXPECT_EQ(engine->isChallengeLevel(), challenge) << c.index;
        // The game's own pages: the score against the record, a challenge's the lane's bonus.
        EXPECT_TRUE(marova2_testing::isPageOpen(challenge ? u"cocoBowlChallengeComplete" : u"cocoBowlComplete"))
            << c.index;
        EXPECT_EQ(level.bonusSandDollars(), static_cast<std::uint32_t>(level.scoreSheet().highestTotal()) + c.bonus);
        const std::string text = log.text();
        EXPECT_EQ(testing_support::countOf(text, "WARNING\n"), 0u) << text;
        for (const char* fault : {"Using placeholder", "not found", "no procedure", "stack underflow", "ASSERT"})
            EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
        engine->end();
        frames(5);
        EXPECT_FALSE(marova2_testing::isPageOpen(c.scenery.backdrop)) << "after the game";
    }
    expectEventsOfThisTest();
}

TEST_F(PlayTest, ANewRecordOpensTheLevelCompletePageThroughTheGamesScripts) {
    testing_support::CaptureStream log;
    player->setCocoBowlRecord(Symbol(u"main"), 0);
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    bowl(*engine);
    ASSERT_TRUE(level.scoreSheet().isComplete());
    EXPECT_EQ(level.levelState(), cocoBowl::Level::NEW_RECORD);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"levelComplete"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"cocoBowlInterface"));
    frames(30);
    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "WARNING\n"), 0u) << text;
    for (const char* fault : {"Using placeholder", "not found", "no procedure", "stack underflow", "ASSERT"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

// A straight throw down the dock at the first rack fells all ten: the strike
// is announced with its word and the dolphin jumps twice over; a spare in the
// next frame (the test fells the pins the first roll left) has it jump once.
TEST_F(PlayTest, OnTheDockARollThatFellsTheRackIsAStrikeAndTheDolphinJumps) {
    testing_support::CaptureStream log;
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    auto& dock = static_cast<cocoBowl::LaneDock&>(*level.lane());
    math::seedRandom(STRIKE_SEED);
    hardThrow(level);
    ASSERT_EQ(level.throwState(), cocoBowl::Level::RELEASED);
    for (unsigned wait = 0; wait < 300 && raisedCount("showStrike") == 0; ++wait) frames(1);
    EXPECT_TRUE(level.strikeOrSpareShown());
    EXPECT_EQ(level.lane()->numPinsDown(), 10);
    EXPECT_EQ(raisedCount("showStrike"), 1u);
    EXPECT_TRUE(audio::Player::instance()->isSoundPlaying(Symbol(u"bowlStrike")));
    EXPECT_EQ(raisedCount("showSpare"), 0u);
    frames(2);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"strikeBanner"));
    EXPECT_TRUE(dock.dolphin().isActive());
    EXPECT_EQ(dock.dolphin().animation(), Symbol(u"dolphinFlipTwice"));
    EXPECT_EQ(raisedCount("dolphinFlipTwice"), 1u);
    ASSERT_TRUE(awaitPositioning(level));
    EXPECT_EQ(level.scoreSheet().currentFrame(), 1);
    EXPECT_FALSE(dock.dolphin().isActive()) << "hidden again at the fresh rack";
    scriptedRoll(level, 4);
    scriptedRoll(level, 0);
    awaitPositioning(level);
    EXPECT_EQ(raisedCount("showSpare"), 1u);
    EXPECT_EQ(raisedCount("dolphinFlip"), 1u);
    EXPECT_EQ(dock.dolphin().animation(), Symbol(u"dolphinFlip"));
    expectEventsOfThisTest();
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

// Every event the lane raises runs a procedure of the game's scripts that
// plays a sound the sound list defines or adds an effect to one of the
// level's layers ("surface" on the water and the lava, "default" among the
// lane's objects), and the scripts have no other procedures than those and
// the engine's own.
TEST_F(PlayTest, EveryLaneEventPlaysASoundOrShowsAnEffect) {
    testing_support::CaptureStream log;
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    std::set<std::string> known;
    for (const LaneEvent& event : LANE_EVENTS) known.insert(event.procedure);
    for (const char* other : OTHER_PROCEDURES) known.insert(other);
    const bang::Token scripts =
        engine->scriptManager().runFile(string::fromUtf8(testing_support::sourcePath("data/CocoBowl/config/scripts.!")));
    ASSERT_EQ(scripts.type(), bang::TYPE_DICT);
    for (const bang::Dictionary::Node& node : scripts.dictionary())
        EXPECT_EQ(known.count(node.m_key.toNonNullString().toUtf8()), 1u) << node.m_key.toNonNullString().toUtf8();

    audio::Player& player = *audio::Player::instance();
    auto effects = [&level] {
        unsigned count = 0;
        for (const char16_t* layer : {u"surface", u"default"}) count += level.layers().list(Symbol(layer))->count();
        return count;
    };
    for (const LaneEvent& event : LANE_EVENTS) {
        testing_support::CaptureStream heard;
        player.stopAll();
        player.update(0.0f);
        const unsigned effectsBefore = effects();
        bang::Dictionary given;
        const float at[3] = {0.0f, 20.0f, -300.0f};
        const float onScreen[2] = {400.0f, 300.0f};
        given.insert(Symbol(u"worldPosition"), math::makeNumberArray(at, 3));
        given.insert(Symbol(u"screenPosition"), math::makeNumberArray(onScreen, 2));
        const Symbol name(string::fromUtf8(event.procedure).text());
        if (event.takesEvent)
            engine->runProcedureWith(name, {bang::Token(given)});
        else
            engine->runProcedureWith(name);
        const unsigned sounds = player.soundCount() + player.pendingCount();
        EXPECT_GT(sounds + effects() - effectsBefore, 0u) << event.procedure;
        EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(heard.text())), "") << event.procedure;
    }
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

// The hints as data/ lays them out: the instructions' words and their OK
// button lie on their banner without covering one another, each hint
// display's box holds its words (and the prompt to click below them), and
// the words of a strike and a spare lie on their panels.
TEST_F(PlayTest, TheHintsHoldTheirWordsAndTheirButton) {
    testing_support::CaptureStream log;
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    auto within = [](const math::Rectangle& inner, const math::Rectangle& outer) {
        return inner.m_x >= outer.m_x && inner.m_y >= outer.m_y && inner.m_x + inner.m_w <= outer.m_x + outer.m_w &&
               inner.m_y + inner.m_h <= outer.m_y + outer.m_h;
    };
    auto widget = [](const char16_t* name) {
        const GUI::Widget* found = GUI::findPageWidget(Symbol(u"instructionBox"), Symbol(name));
        EXPECT_NE(found, nullptr) << String(name).toUtf8();
        return found ? found->screenBounds() : math::Rectangle();
    };
    const math::Rectangle banner = widget(u"panel"), ok = widget(u"ok");
    EXPECT_TRUE(within(ok, banner)) << ok.m_x << " " << ok.m_y << " " << ok.m_w << " " << ok.m_h << " in " << banner.m_x
                                    << " " << banner.m_y << " " << banner.m_w << " " << banner.m_h;
    for (const char16_t* words : {u"text", u"more"}) {
        const math::Rectangle laidOut = widget(words);
        EXPECT_GT(laidOut.m_w, 0.0f);
        EXPECT_TRUE(within(laidOut, banner)) << String(words).toUtf8();
        EXPECT_FALSE(laidOut.intersects(ok)) << String(words).toUtf8();
    }
    // The words of a strike and a spare on their panels.
    for (const char16_t* banner : {u"strikeBanner", u"spareBanner"}) {
        const GUI::Widget* panel = GUI::findPageWidget(Symbol(banner), Symbol(u"panel"));
        const GUI::Widget* words = GUI::findPageWidget(Symbol(banner), Symbol(u"words"));
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(words, nullptr);
        EXPECT_GT(words->screenBounds().m_w, 0.0f);
        EXPECT_TRUE(within(words->screenBounds(), panel->screenBounds())) << String(banner).toUtf8();
    }
    for (const char16_t* name : {u"windUp", u"launch", u"spin"}) {
        minigame::TutorialDisplay* display = engine->tutorial()->display(Symbol(name));
        ASSERT_NE(display, nullptr);
        const math::Rectangle laidOut = display->text().bounds();
        EXPECT_GT(laidOut.m_h, 0.0f);
        EXPECT_LE(laidOut.m_w, display->size().x - 40.0f) << String(name).toUtf8();
        // The words centred with 10 to spare above and below; with the prompt
        // to click they stand 20 higher, over the prompt's line 25 to 37 over
        // the box's foot.
        const float needed = laidOut.m_h + (display->clickToContinue() ? 60.0f : 20.0f);
        EXPECT_LE(needed, display->size().y) << String(name).toUtf8();
    }
}

// A card of nine strikes and a last frame of 3, 7, 7, drawn with the game's
// font: every count and total, three-digit ones too, stands inside its
// frame's box (frame k's box
// spans y -40k - 20 to -40k + 20; x -20 to 20, the last frame's to 40).
TEST_F(PlayTest, TheScoreCardKeepsEveryNumberInsideItsBox) {
    cocoBowl::ScoreSheet sheet(10);
    for (int roll = 0; roll < 12; ++roll) sheet.addRoll(roll < 9 ? 10 : (roll == 9 ? 3 : 7));
    ASSERT_TRUE(sheet.isComplete());
    GlyphCanvas drawn;
    sheet.render(drawn);
    drawn.flushBatch();
    // The nine totals (30 to 253), the last frame's 3 and 7 and its total 270.
    ASSERT_EQ(drawn.glyphs.size(), 29u);
    for (const std::vector<math::Vector2D>& glyph : drawn.glyphs) {
        math::Vector2D centre(0.0f, 0.0f);
        for (const math::Vector2D& corner : glyph) centre = math::Vector2D(centre.x + corner.x / 4.0f, centre.y + corner.y / 4.0f);
        const int frame = static_cast<int>(std::lround(-centre.y / 40.0f));
        ASSERT_GE(frame, 0);
        ASSERT_LE(frame, 9);
        const float right = frame == 9 ? 40.0f : 20.0f;
        for (const math::Vector2D& corner : glyph) {
            EXPECT_GE(corner.x, -20.0f) << "frame " << frame + 1;
            EXPECT_LE(corner.x, right) << "frame " << frame + 1;
            EXPECT_GE(corner.y, -40.0f * frame - 20.0f) << "frame " << frame + 1;
            EXPECT_LE(corner.y, -40.0f * frame + 20.0f) << "frame " << frame + 1;
        }
    }
}

// The game takes a texture only when its picture is a square of a power of
// two (any other shows as a magenta square): so are all the bowling pictures.
TEST(BowlingPictureTest, EveryPictureIsASquareOfAPowerOfTwo) {
    unsigned checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::sourcePath("data/pictures/cocoBowl"))) {
        if (entry.path().extension() != ".png") continue;
        surface::Surface picture;
        ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(entry.path().string()), picture)) << entry.path();
        EXPECT_EQ(picture.width(), picture.height()) << entry.path().filename();
        EXPECT_EQ(picture.width() & (picture.width() - 1), 0u) << entry.path().filename();
        ++checked;
    }
    EXPECT_GE(checked, 80u);
}

TEST_F(PlayTest, AThrowOffTheDockSinksWithOneWaterEvent) {
    testing_support::CaptureStream log;
    cocoBowl::CocoBowl* engine = playFirstLevel();
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    throwOnce(level, 20);
    EXPECT_FALSE(level.coconut().isActive());
    EXPECT_TRUE(level.coconut().isInWater());
    EXPECT_LT(level.coconut().position().y, level.waterLevel());
    EXPECT_EQ(raisedCount("coconutContactedWater"), 1u);
    EXPECT_NE(level.throwState(), cocoBowl::Level::RELEASED) << "the roll is over";
    expectEventsOfThisTest();
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

TEST_F(PlayTest, ACoconutInTheLavaPitTurnsInactiveAndEndsItsRoll) {
    testing_support::CaptureStream log;
    cocoBowl::CocoBowl* engine = playFirstLevel(2);
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    ASSERT_EQ(level.lane()->typeName(), Symbol(u"lava"));
    throwOnce(level, 20);
    EXPECT_FALSE(level.coconut().isActive());
    EXPECT_TRUE(level.coconut().isInLava());
    EXPECT_EQ(raisedCount("coconutContactedLava"), 1u);
    EXPECT_NE(level.throwState(), cocoBowl::Level::RELEASED) << "the roll is over";
    expectEventsOfThisTest();
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

// The pirate level played to its end by a player who watches the chick: a
// fast straight throw, let go so that the coconut reaches the chick's line as
// its sword comes down. The first roll (no chick in the first frame) tells
// how long the coconut takes to reach each line; each sliced coconut leaves
// play and ends its roll at once.
TEST_F(PlayTest, OnThePirateLevelACoconutSlicedByAChickEndsItsRoll) {
    testing_support::CaptureStream log;
    player->setCocoBowlRecord(Symbol(u"main"), 300);
    cocoBowl::CocoBowl* engine = playFirstLevel(5);
    ASSERT_NE(engine, nullptr) << log.text();
    cocoBowl::Level& level = *engine->level();
    ASSERT_EQ(level.lane()->typeName(), Symbol(u"pirate"));
    auto& pirate = static_cast<cocoBowl::LanePirate&>(*level.lane());
    auto playCount = [] { return raisedCount("coconutSliced"); };
    // A game under this seed leaves five rolls or more to aim at a chick (a
    // hard throw often fells the whole rack, which ends the frame).
    math::seedRandom(2);
    // The coconut's depth by updates since the throw began.
    std::vector<float> depth;
    ASSERT_EQ(pirate.chick(), nullptr) << "the first frame has no chick";
    const unsigned thrown = updates;
    hardThrow(level);
    while (level.throwState() == cocoBowl::Level::RELEASED && updates - thrown < 700) {
        frames(1);
        depth.resize(updates - thrown, level.coconut().position().z);
    }
    unsigned slicedRolls = 0, aimedRolls = 0;
    for (unsigned roll = 1; roll < 21 && awaitPositioning(level); ++roll) {
        const unsigned before = playCount();
        if (cocoBowl::Chick* chick = pirate.chick()) {
            // Wait for the chick to start its pause, whose length it has chosen.
            for (unsigned wait = 0; wait < 200 && chick->state() == cocoBowl::Chick::IDLE; ++wait) frames(1);
            for (unsigned wait = 0; wait < 200 && chick->state() != cocoBowl::Chick::IDLE; ++wait) frames(1);
            // The sword is level a fifth of a second into the slice, after
            // the pause and the 0.6 s raise.
            const float chickZ = chick->position().z;
            const auto reach = std::find_if(depth.begin(), depth.end(), [&](float z) { return z <= chickZ; });
            const int travel = static_cast<int>(reach - depth.begin()) + 1;
            const int swordLevel = static_cast<int>((chick->idleDuration() + 0.6f + 0.2f) / 0.033f) + 1;
            const int offsets[] = {0, -1, 1, -2, 2};
            const int delay = swordLevel - travel + offsets[aimedRolls % 5];
            if (reach != depth.end() && delay >= 0) {
                frames(static_cast<unsigned>(delay));
                ++aimedRolls;
            }
        }
        hardThrow(level);
        for (unsigned step = 0; step < 700 && level.throwState() == cocoBowl::Level::RELEASED; ++step) {
            frames(1);
            if (playCount() == before) continue;
            // Sliced: the coconut is out of play and the roll over by the next update.
            EXPECT_FALSE(level.coconut().isActive()) << roll;
            frames(1);
            EXPECT_NE(level.throwState(), cocoBowl::Level::RELEASED) << roll;
            ++slicedRolls;
            break;
        }
        EXPECT_LE(playCount(), before + 1) << "one slice a roll";
    }
    EXPECT_GE(aimedRolls, 5u);
    EXPECT_GE(slicedRolls, 1u) << aimedRolls << " aimed";
    EXPECT_EQ(playCount(), slicedRolls);
    for (unsigned wait = 0; wait < 300 && level.levelState() == cocoBowl::Level::PLAYING; ++wait) frames(1);
    EXPECT_TRUE(level.scoreSheet().isComplete());
    expectEventsOfThisTest();
    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "WARNING\n"), 0u) << text;
    for (const char* fault : {"Using placeholder", "not found", "no procedure", "stack underflow", "ASSERT"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

}  // namespace cocoBowl_play_testing
