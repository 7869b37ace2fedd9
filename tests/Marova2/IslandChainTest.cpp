// The island chain: the four islands beyond the home island, as a player
// reaches them. Each island holds the places its quests use; island life
// opens the map's islands and a click on one sails there; the screen saver
// travels between them; the cave's light follows the story; seeds under
// the sea need no watering; and a profile saved with the home island alone
// gains the others when it is read and keeps them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "Marova2/Marova2.h"
#include "audio/Music.h"
#include "gui/SkeletonWidget.h"
#include "gui/game/HomeIslandButton.h"
#include "island/Area.h"
#include "island/Background.h"
#include "island/IslandDefinition.h"
#include "island/Lighting.h"
#include "island/Region.h"
#include "animal/Action.h"
#include "interaction/InteractionArgs.h"
#include "item/ItemGeneticPlant.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "particleSystem/ParticleSystem.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/Scene3DItem.h"
#include "support/TestSupport.h"
#include "texture/Texture.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Camera.h"
#include "video/VideoTesting.h"

namespace marova2_testing {

namespace {

const char16_t* const CHAIN[] = {u"outsetIsland", u"shipwreckShoal", u"coralCastle", u"glowwormCave", u"dangerIsland"};

// Whether the music of the name plays (started and not fading out).
bool musicPlays(Symbol name) {
    audio::MusicManager* manager = audio::MusicManager::instance();
    for (unsigned i = 0; i < manager->musicCount(); ++i) {
        audio::Music* music = manager->musicAt(i);
        if (music->name() == name && music->isActive() && !music->isFadingOut()) return true;
    }
    return false;
}

}  // namespace

class IslandChainTest : public GameFixture {
protected:
    static island::Islands& islands() { return island::Islands::instance(); }
    static island::Island& islandOf(const char16_t* definition) {
        return *islands().island(islands().indexOfDefinition(Symbol(definition)));
    }
    static std::string currentDefinition() {
        return islands().currentIsland()->definition()->name().toString().toUtf8();
    }

    // The task begun afresh, back on its island with the instructions closed.
    bool beginTask(const char16_t* task) {
        if (!reachHomeAtTask(task)) return false;
        if (isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
        return true;
    }
    void toIslandLife() {
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
        ASSERT_TRUE(beginTask(u"enjoyOutsetIsland"));
    }

    // The world map opened, its reveals played, ready for a click.
    void openMap() {
        runScript(u"'map' screenSwitch");
        ASSERT_TRUE(secondsUntil(
            [] {
                GUI::Widget* home = widget(u"map", u"homeButton");
                return home && home->isVisible();
            },
            15.0f))
            << "the map's reveals never end";
        frames(2);
    }
    static GUI::HomeIslandButton* islandButton(const char16_t* definition) {
        return dynamic_cast<GUI::HomeIslandButton*>(widget(u"map", (std::u16string(definition) + u"Button").c_str()));
    }
    // A click on the island's button on the map: the game time until the
    // island shows, nothing when it never does.
    std::optional<float> sailTo(const char16_t* definition) {
        openMap();
        GUI::HomeIslandButton* button = islandButton(definition);
        EXPECT_TRUE(button && button->isVisible()) << String(definition).toUtf8();
        if (!button) return std::nullopt;
        click(pointOf(*button));
        const std::string wanted = String(definition).toUtf8();
        return secondsUntil([&] { return currentScreen() == "home" && currentDefinition() == wanted; }, 5.0f);
    }

    // What the map draws of the islands: the vertices of its islands' colour
    // regions and of their name plates.
    std::pair<std::size_t, std::size_t> mapIslandVertices() {
        draw();
        std::size_t regions = 0;
        std::size_t plates = 0;
        for (const video_testing::RecordedBatch& batch : canvas->batches) {
            if (!batch.texture) continue;
            if (batch.texture->name() == Symbol(u"worldMapIsland")) regions += batch.vertices.size();
            if (batch.texture->name() == Symbol(u"worldMapPlate")) plates += batch.vertices.size();
        }
        return {regions, plates};
    }
    // The names of the textures the canvas drew.
    std::vector<std::string> drawnTextures() const {
        std::vector<std::string> names;
        for (const video_testing::RecordedBatch& batch : canvas->batches)
            if (batch.texture) names.push_back(batch.texture->name().toString().toUtf8());
        return names;
    }
    static bool holds(const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// Every place a quest of the chain uses, on the island it belongs to: on
// ground or water as the quest needs, inside the walking grid and on screen
// when the view is at rest.
TEST_F(IslandChainTest, EveryIslandHoldsThePlacesItsQuestsUse) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    enum Expect { GROUND, LAND, WATER, DEEP, SHORE, IN_REGION, IN_ANIMAL_AREA, ON_SCREEN };
    struct Row {
        const char16_t* island;
        math::Vector3D point;
        Expect expect;
        const char16_t* region = nullptr;
    };
    const Row rows[] = {
        // The raft on the water, the crab's spot beside it on the beach.
        {u"shipwreckShoal", {450, 0, -50}, WATER},
        {u"shipwreckShoal", {450, 0, 0}, LAND},
        // The turtles' nest: its box on the sand.
        {u"shipwreckShoal", {310, 0, 250}, IN_REGION, u"sand"},
        {u"shipwreckShoal", {110, 0, 240}, IN_REGION, u"sand"},
        {u"shipwreckShoal", {510, 0, 240}, IN_REGION, u"sand"},
        {u"shipwreckShoal", {110, 0, 260}, IN_REGION, u"sand"},
        {u"shipwreckShoal", {510, 0, 260}, IN_REGION, u"sand"},
        // Deep water for the whale and the snorkelling, inside the animals' area.
        {u"shipwreckShoal", {-300, 0, -250}, DEEP},
        {u"shipwreckShoal", {-300, 0, -250}, IN_ANIMAL_AREA},
        {u"shipwreckShoal", {-300, 0, -250}, IN_REGION, u"waterItems"},
        {u"shipwreckShoal", {-340, 0, 150}, IN_REGION, u"snorkelLeft"},
        {u"shipwreckShoal", {-340, 0, 150}, DEEP},
        {u"shipwreckShoal", {390, 0, -260}, IN_REGION, u"snorkelRight"},
        {u"shipwreckShoal", {390, 0, -260}, DEEP},
        // The gulls' box around the middle of the animals' area (x 100), high up.
        {u"shipwreckShoal", {0, 100, 75}, ON_SCREEN},
        {u"shipwreckShoal", {200, 300, 85}, ON_SCREEN},
        {u"shipwreckShoal", {0, 300, 75}, ON_SCREEN},
        {u"shipwreckShoal", {200, 100, 85}, ON_SCREEN},
        // The gem's target, and the sea deep everywhere over the bed for the
        // animals to swim in.
        {u"coralCastle", {0, 30, 260}, IN_ANIMAL_AREA},
        {u"coralCastle", {0, 30, 260}, DEEP},
        {u"coralCastle", {0, 0, 0}, DEEP},
        {u"coralCastle", {-400, 0, -400}, DEEP},
        {u"coralCastle", {300, 0, -300}, DEEP},
        // The rocket launcher's ground, and the pool deep enough to eat from.
        {u"glowwormCave", {300, 30, 100}, GROUND},
        {u"glowwormCave", {-220, 0, -120}, DEEP},
        {u"glowwormCave", {-220, 0, -120}, IN_ANIMAL_AREA},
        // The wreck at the shore, the banana boat out on the water, and the
        // heights the boat quest walks and paints at.
        {u"dangerIsland", {120, 0, -180}, SHORE},
        {u"dangerIsland", {205, 0, -685}, WATER},
        {u"dangerIsland", {250, 23.78f, -200.57f}, GROUND},
        {u"dangerIsland", {104, 23.71f, -97.75f}, GROUND},
        {u"dangerIsland", {60.96f, 23.78f, -90.17f}, GROUND},
        {u"dangerIsland", {180.07f, 23.38f, -99.47f}, GROUND},
        {u"dangerIsland", {205.43f, 23.78f, -133.12f}, GROUND},
        {u"dangerIsland", {192, 15.93f, 20}, GROUND},
        {u"dangerIsland", {156.6f, 17, 37}, GROUND},
        {u"dangerIsland", {120, 23.45f, -10.2f}, GROUND},
    };
    for (const Row& row : rows) {
        island::Island& island = islandOf(row.island);
        const island::IslandDefinition& ground = *island.definition();
        ASSERT_EQ(ground.name(), Symbol(row.island));
        const math::Vector3D& p = row.point;
        SCOPED_TRACE(String(row.island).toUtf8() + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                     std::to_string(p.z) + ")");
        const float height = ground.height(p);
        switch (row.expect) {
        case GROUND: EXPECT_NEAR(height, p.y, 1.0f); break;
        case LAND: EXPECT_GT(height, ground.seaLevel()); break;
        case WATER: EXPECT_GT(ground.waterDepth(p), 0.0f); break;
        case DEEP: EXPECT_GE(ground.waterDepth(p), 40.0f); break;
        case SHORE: EXPECT_NEAR(height, ground.seaLevel(), 8.0f); break;
        case IN_REGION: {
            ASSERT_TRUE(ground.hasRegion(Symbol(row.region))) << String(row.region).toUtf8();
            const math::Vector3D inside = ground.nearestPointInRegion(Symbol(row.region), p);
            EXPECT_FLOAT_EQ(inside.x, p.x);
            EXPECT_FLOAT_EQ(inside.z, p.z);
            break;
        }
        case IN_ANIMAL_AREA: EXPECT_TRUE(ground.animalArea().contains(p)); break;
        case ON_SCREEN: break;
        }
        // Inside the walking grid, whose rows run towards -z.
        const island::Area& area = *island.area();
        const float columns = (p.x - area.origin().x) / area.cellSize();
        const float rows = (area.origin().z - p.z) / area.cellSize();
        EXPECT_GE(columns, 0.0f);
        EXPECT_LT(columns, static_cast<float>(area.gridSize().w));
        EXPECT_GE(rows, 0.0f);
        EXPECT_LT(rows, static_cast<float>(area.gridSize().h));
        // On screen with the view at rest.
        const math::Vector2D shown = island.camera().project(math::Vector3D(p.x, std::max(p.y, height), p.z));
        EXPECT_TRUE(shown.x >= 0.0f && shown.x <= 800.0f && shown.y >= 0.0f && shown.y <= 600.0f)
            << shown.x << ", " << shown.y;
    }
    // The shoal's regions of the kinds the quests and the shovel ask for.
    const island::IslandDefinition& shoal = *islandOf(u"shipwreckShoal").definition();
    EXPECT_EQ(shoal.regionAt(0)->type, island::Region::LAND);
    EXPECT_EQ(shoal.regionAt(0)->name, Symbol(u"landItems"));
    EXPECT_TRUE(shoal.region(Symbol(u"waterItems"))->isWater());
    bool rock = false;
    for (std::uint32_t i = 0; i < shoal.regionCount(); ++i) rock = rock || shoal.regionAt(i)->type == island::Region::ROCK;
    EXPECT_TRUE(rock);
    // The crab walks from its start to its spot on ground all the way.
    const math::Vector3D from = shoal.animalStartPosition(Symbol(u"crab"));
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
        const math::Vector3D at(from.x + (450.0f - from.x) * t, 0.0f, from.z - from.z * t);
        EXPECT_GT(shoal.height(at), shoal.seaLevel()) << at.x << ", " << at.z;
    }
    // Under the sea the animals swim to any point of their area: none lies
    // above the sea's line, where they would walk on nothing.
    const island::IslandDefinition& castle = *islandOf(u"coralCastle").definition();
    EXPECT_TRUE(castle.isUnderwater());
    EXPECT_LE(castle.animalArea().maximum().y, castle.seaLevel());
    expectCleanLog();
}

// A new game has the five islands, the home island first; on its first
// task the map shows only the home island, and island life opens the
// others. A click on an island's button zooms for a second and sails there:
// the island plays and its tune with it, the one left rests, and the
// animals live on each one.
TEST_F(IslandChainTest, IslandLifeOpensTheMapsIslandsAndEachButtonSailsThere) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    ASSERT_EQ(islands().islandCount(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(islands().island(i)->definition()->name(), Symbol(CHAIN[i])) << i;
    EXPECT_EQ(islands().island(0)->name().toUtf8(), "Outset Island");

    openMap();
    const auto [oneRegion, onePlate] = mapIslandVertices();
    EXPECT_GT(oneRegion, 0u);
    EXPECT_GT(onePlate, 0u);
    for (const char16_t* name : CHAIN)
        EXPECT_EQ(islandButton(name)->isVisible(), name == CHAIN[0]) << String(name).toUtf8();

    runScript(u"'home' screenSwitch");
    ASSERT_TRUE(beginTask(u"enjoyOutsetIsland"));
    openMap();
    const auto [regions, plates] = mapIslandVertices();
    EXPECT_EQ(regions, 5 * oneRegion);
    EXPECT_EQ(plates, 5 * onePlate);
    for (const char16_t* name : CHAIN) {
        ASSERT_TRUE(islandButton(name)->isVisible()) << String(name).toUtf8();
        // Island life is endless: no island's flag blows in the task's wind.
        EXPECT_EQ(islandButton(name)->flag().texture()->name().toString().toUtf8(), "worldMapFlag");
    }

    for (const char16_t* name : {CHAIN[1], CHAIN[2], CHAIN[3], CHAIN[4], CHAIN[0]}) {
        SCOPED_TRACE(String(name).toUtf8());
        island::Island& left = *islands().currentIsland();
        const std::optional<float> sailed = sailTo(name);
        ASSERT_TRUE(sailed.has_value());
        EXPECT_NEAR(*sailed, 1.0f, 0.25f);
        island::Island& there = *islands().currentIsland();
        EXPECT_EQ(there.state(), island::Island::PLAY);
        EXPECT_EQ(left.state(), island::Island::INACTIVE);
        EXPECT_TRUE(musicPlays(Symbol(name)));
        play(20.0f);
        EXPECT_EQ(currentScreen(), "home");
        for (const char16_t* animal : {u"monkey", u"crab", u"hannah", u"horatio"})
            EXPECT_NE(animalNamed(animal), nullptr) << String(animal).toUtf8();
    }
    expectCleanLog();
}

// Horatio goes fishing where the water is deep: on the shoal in its water
// for items, in the cave (which has no such region) to a place deeper than
// 40; he fishes there and eats his catch.
TEST_F(IslandChainTest, HoratioWalksToDeepWaterToFish) {
    toIslandLife();
    for (const char16_t* name : {u"shipwreckShoal", u"glowwormCave"}) {
        SCOPED_TRACE(String(name).toUtf8());
        ASSERT_TRUE(sailTo(name).has_value());
        animal::Animal* horatio = animalNamed(u"horatio");
        ASSERT_NE(horatio, nullptr);
        holdStill(*horatio);
        play(0.5f);
        interaction::InteractionArgsAnimal args(horatio);
        ASSERT_TRUE(island().interactionManager().director()->requestInteraction(Symbol(u"horatioEat"), args,
                                                                                 interaction::INTERRUPT_DIRECTOR));
        std::optional<math::Vector3D> fishedAt;
        ASSERT_TRUE(secondsUntil(
            [&] {
                if (!fishedAt && horatio->action() && horatio->action()->name() == Symbol(u"eatFishInWater"))
                    fishedAt = horatio->position();
                return interactionOf(*horatio) != "horatioEat";
            },
            60.0f));
        ASSERT_TRUE(fishedAt.has_value());
        const island::IslandDefinition& ground = *island().definition();
        if (ground.hasRegion(Symbol(u"waterItems"))) {
            const math::Vector3D inside = ground.nearestPointInRegion(Symbol(u"waterItems"), *fishedAt);
            EXPECT_NEAR(inside.x, fishedAt->x, 1.0f);
            EXPECT_NEAR(inside.z, fishedAt->z, 1.0f);
        } else {
            EXPECT_GT(ground.waterDepth(island().area()->cellAt(*fishedAt)->position), 40.0f);
        }
    }
    expectCleanLog();
}

// The screen saver shows an island for 30 seconds of its time, then
// travels: the island it arrives at is another one, playing, with its tune.
TEST_F(IslandChainTest, TheScreenSaverTravelsToAnotherIsland) {
    toIslandLife();
    Marova2* application = Marova2::instance();
    ASSERT_NE(application, nullptr);
    const Marova2::Mode mode = application->mode();
    application->setMode(Marova2::MODE_SCREENSAVER);
    for (int visit = 0; visit < 3; ++visit) {
        const std::uint32_t origin = islands().currentIndex();
        island::Island& shown = *islands().currentIsland();
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "screensaverTravel"; }, 35.0f));
        EXPECT_GE(shown.stateTime(), 30.0f);
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "home"; }, 30.0f));
        EXPECT_NE(islands().currentIndex(), origin);
        EXPECT_EQ(islands().currentIsland()->state(), island::Island::PLAY);
        EXPECT_TRUE(musicPlays(islands().currentIsland()->definition()->name()));
    }
    application->setMode(mode);
    expectCleanLog();
}

// The screen saver's journey sails the raft until the banana boat is
// repaired, and the boat from the task after it on.
TEST_F(IslandChainTest, TheScreenSaverSailsTheRaftUntilTheBananaBoatIsRepairedThenTheBoat) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    Marova2* application = Marova2::instance();
    ASSERT_NE(application, nullptr);
    const Marova2::Mode mode = application->mode();
    const struct {
        const char16_t* task;
        const char* vessel;
    } JOURNEYS[] = {
        {u"settleOutsetIsland", "screensaverRaft"},
        {u"repairBananaBoat", "screensaverRaft"},
        {u"windSong", "screensaverBananaBoat"},
        {u"enjoyOutsetIsland", "screensaverBananaBoat"},
    };
    for (const auto& journey : JOURNEYS) {
        SCOPED_TRACE(String(journey.task).toUtf8());
        ASSERT_TRUE(beginTask(journey.task));
        // Somewhere to travel to, whatever the task opened.
        player()->giveAccessToIsland(Symbol(u"dangerIsland"));
        application->setMode(Marova2::MODE_SCREENSAVER);
        runScript(u"'screensaverTravel' screenSwitch");
        GUI::Widget* travel = widget(u"screensaverTravel", u"travel");
        ASSERT_NE(travel, nullptr);
        ASSERT_TRUE(secondsUntil([&] { return currentScreen() == "screensaverTravel" && travel->isVisible(); }, 10.0f))
            << currentScreen();
        auto* skeleton = dynamic_cast<GUI::SkeletonWidget*>(travel);
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->skeletonName().toString().toUtf8(), journey.vessel);
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "home"; }, 30.0f)) << currentScreen();
        application->setMode(mode);
    }
    expectCleanLog();
}

// The cave's light follows its tasks: dark until the fireflies' task is
// passed, brighter past it and past the crystals', fully lit once the
// waterfall's is passed; the lit backdrop shows over the dark one at the
// stage's glow, objects and scene items take the stage's tints. The
// waterfall flows only once its task is passed. Each row is seen in the cave
// itself but the first, before the cave is open.
TEST_F(IslandChainTest, TheCaveLightsUpStageByStageAlongItsTasksAndItsWaterfallFlowsOnceItsTaskIsPassed) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    ASSERT_GT(islandOf(u"glowwormCave").scene().itemCount(), 0u);
    struct Stage {
        const char16_t* task;
        float glow;
        float object;
        float scene;
        bool flowing;
    };
    for (const Stage& stage : {Stage{u"settleOutsetIsland", 0.0f, 0.5f, 0.2f, false},
                               Stage{u"caveFireflies", 0.0f, 0.5f, 0.2f, false},
                               Stage{u"caveCrystals", 0.2f, 0.75f, 0.4f, false},
                               Stage{u"startWaterfall", 0.6f, 0.85f, 0.8f, false},
                               Stage{u"elderGame", 1.0f, 1.0f, 1.0f, true},
                               Stage{u"enjoyOutsetIsland", 1.0f, 1.0f, 1.0f, true}}) {
        SCOPED_TRACE(String(stage.task).toUtf8());
        const bool visit = stage.task != std::u16string_view(u"settleOutsetIsland");
        if (visit) {
            // The task begun as the tester page begins it; its film skipped,
            // its quest log closed.
            runScript(u"'" + std::u16string(stage.task) + u"' resetAndStartTask");
            const metagame::Task* task = metagame::Progression::instance()->currentTask();
            ASSERT_NE(task, nullptr);
            const Symbol film = task->introCutSceneName();
            ASSERT_TRUE(secondsUntil(
                [&] {
                    if (film != Symbol::empty() && isPageOpen(film.text()))
                        if (GUI::Widget* skip = widget(film.text(), u"skip"); skip && skip->isVisible())
                            click(pointOf(*skip));
                    GUI::Widget* close = widget(u"questLog", u"close");
                    if (currentScreen() == "questLog" && close && close->isVisible()) {
                        play(0.5f);
                        clickWidget(u"questLog", u"close");
                    }
                    return currentScreen() == "home";
                },
                60.0f))
                << currentScreen();
            if (isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
            if (currentDefinition() != "glowwormCave") {
                ASSERT_TRUE(sailTo(u"glowwormCave").has_value());
            }
            play(1.0f);
        }
        island::Island& shown = islandOf(u"glowwormCave");
        canvas->batches.clear();
        shown.background().render(*canvas, 0.0f, shown.lighting());
        canvas->flushBatch();
        const std::vector<std::string> textures = drawnTextures();
        EXPECT_EQ(holds(textures, "glowwormCaveView"), stage.glow < 1.0f);
        EXPECT_EQ(holds(textures, "glowwormCaveViewLit"), stage.glow > 0.0f);
        int litAlpha = 0;
        for (const video_testing::RecordedBatch& batch : canvas->batches)
            if (batch.texture && batch.texture->name() == Symbol(u"glowwormCaveViewLit"))
                for (const video_testing::RecordedVertex& vertex : batch.vertices)
                    litAlpha = std::max(litAlpha, static_cast<int>(vertex.alpha()));
        EXPECT_NEAR(litAlpha, stage.glow * 255.0f, 2.0f);
        const Color object = shown.lighting().objectColor(math::Vector3D(0, 30, 0), shown);
        EXPECT_FLOAT_EQ(object.m_r, stage.object);
        if (!visit) continue;
        for (unsigned i = 0; i < shown.scene().itemCount(); ++i)
            EXPECT_FLOAT_EQ(shown.scene().item(i)->lightColor().m_r, stage.scene);
        if (stage.glow >= 1.0f) {
            for (island::Object* o = shown.firstObject(); o; o = o->next()) EXPECT_FLOAT_EQ(o->tint().m_r, 1.0f);
        }
        // The waterfall: its water emitted and falling, or none at all.
        item::Item* waterfall = shown.firstItemNamed(Symbol(u"caveWaterfall"));
        ASSERT_NE(waterfall, nullptr);
        ParticleSystem* water = waterfall->particleSystem();
        ASSERT_TRUE(water && water->emitterCount() > 0);
        EXPECT_EQ(water->emitter(0)->emitting, stage.flowing);
        EXPECT_EQ(water->emitter(0)->liveCount() > 0, stage.flowing);
    }
    expectCleanLog();
}

// A seed planted under the sea grows without watering; on the home island
// it waits for water.
TEST_F(IslandChainTest, ASeedUnderTheSeaGrowsWithoutWatering) {
    toIslandLife();
    player()->setSandDollars(5000);
    struct Case {
        const char16_t* island;
        float groundY;
        item::ItemGeneticPlant::State after;
    };
    for (const Case& c : {Case{u"coralCastle", 20.0f, item::ItemGeneticPlant::GROW},
                          Case{u"outsetIsland", 30.0f, item::ItemGeneticPlant::SPROUT}}) {
        SCOPED_TRACE(String(c.island).toUtf8());
        if (currentDefinition() != String(c.island).toUtf8()) {
            ASSERT_TRUE(sailTo(c.island).has_value());
        }
        ASSERT_TRUE(buyNamedFromDock(0, u"islandFlower", project(math::Vector3D(-60.0f, c.groundY, 160.0f))));
        leaveTheShop();
        item::ItemGeneticPlant* seed = nullptr;
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
            if (auto* plant = dynamic_cast<item::ItemGeneticPlant*>(item))
                if (plant->state() == item::ItemGeneticPlant::SEED) seed = plant;
        ASSERT_NE(seed, nullptr);
        seed->plant();
        play(2.0f);
        EXPECT_EQ(seed->state(), c.after);
    }
    expectCleanLog();
}

// A profile saved when the game had one island: read, it has the chain's
// five (one log line for each island added), sails to them, and keeps them
// through a save and a second read.
TEST_F(IslandChainTest, AProfileWithTheHomeIslandAloneGainsTheChainAndKeepsIt) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    user::UserManager& users = user::UserManager::instance();
    ASSERT_TRUE(users.addProfile(u"Old"));
    const std::uint32_t oldIndex = users.profileAt(users.profileCount() - 1).fileIndex;
    ASSERT_TRUE(testing_support::writeFile(
        user::UserManager::profilePath(oldIndex).toUtf8(),
        "( name: \"Old\" version: 0 sandDollars: 40\n"
        "  islands: [ ( name: \"Outset Island\" definition: 'outsetIsland'\n"
        "               objects: [ ( type: 'item' definition: 'palmTree' translation: [ -12 3 -7 ] ) ] ) ]\n"
        "  islandIndex: 0 accessibleIslands: [ 'outsetIsland' ] task: ( name: 'enjoyOutsetIsland' ) )\n"));
    forgetLog();
    ASSERT_TRUE(users.loadProfile(u"Old"));
    ASSERT_EQ(player()->name().toUtf8(), "Old");
    ASSERT_EQ(islands().islandCount(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(islands().island(i)->definition()->name(), Symbol(CHAIN[i]));
    // The home island's own things stay, where they stood.
    item::Item* palm = islands().island(0)->firstItemNamed(Symbol(u"palmTree"));
    ASSERT_NE(palm, nullptr);
    EXPECT_FLOAT_EQ(palm->position().x, -120.0f);
    std::size_t added = 0;
    for (std::size_t at = log().find("has no island"); at != std::string::npos; at = log().find("has no island", at + 1))
        ++added;
    EXPECT_EQ(added, 4u) << log();

    runScript(u"'home' screenSwitch");
    play(1.0f);
    if (isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
    player()->giveAccessToIsland(Symbol(u"dangerIsland"));
    ASSERT_TRUE(sailTo(u"dangerIsland").has_value());

    ASSERT_TRUE(users.save());
    ASSERT_TRUE(users.loadProfile(u"Tester"));
    forgetLog();
    ASSERT_TRUE(users.loadProfile(u"Old"));
    ASSERT_EQ(islands().islandCount(), 5u);
    EXPECT_EQ(currentDefinition(), "dangerIsland");
    EXPECT_EQ(log().find("has no island"), std::string::npos);
    expectCleanLog();
}

}  // namespace marova2_testing
