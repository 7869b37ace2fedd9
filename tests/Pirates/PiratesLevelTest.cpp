#include "Pirates/source/PiratesRaft.h"
#include "PiratesTesting.h"
#include "Marova2/Marova2Testing.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "sceneItems/Scene2D.h"
#include "video/TextAnimation.h"
#include "water/Waves.h"

namespace {

using pirates_testing::PiratesTest;

TEST_F(PiratesTest, ALevelFileBeginsABattleOnItsGrid) {
    playPath(3, 0);
    pirates::Pirates& engine = startEngine();
    engine.begin();
    pirates::Level* level = engine.level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(engine.state(), minigame::MinigameEngine::STATE_PLAY);
    EXPECT_EQ(level->phase(), pirates::Level::PHASE_BATTLE);
    EXPECT_FALSE(level->isComplete());
    EXPECT_FALSE(level->isFailed());
    EXPECT_TRUE(level->showsTutorialHints());

    const pirates::LevelDefinition& definition = level->levelDefinition();
    EXPECT_EQ(definition.gridSize(), math::GridAddress(12, 12));
    EXPECT_TRUE(definition.isBuildCellAt(2, 2));
    EXPECT_FALSE(definition.isBuildCellAt(1, 2));
    EXPECT_EQ(definition.buildPickupCount(), 1u);
    ASSERT_NE(level->raft(), nullptr);
    EXPECT_EQ(level->raft()->gridSize(), math::GridAddress(12, 12));
    // The fresh raft: the default square with the captain's cannon, no ammunition.
    EXPECT_EQ(level->raft()->cannonCount(), 1u);
    EXPECT_EQ(level->raft()->blockCount(), 8u);
    EXPECT_EQ(level->raft()->ammoPileCount(), 0u);

    // The day's water, and the battle camera of the definition's defaults.
    ASSERT_NE(level->waves(), nullptr);
    EXPECT_EQ(level->waves()->resolution().w, 8u);
    video::Camera* camera = level->camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->position(), math::Vector3D(0, 90, 200));
    EXPECT_EQ(camera->fieldOfView(), math::Vector2D(60, 45));
    EXPECT_FLOAT_EQ(camera->transform().angle(), 13.0f);
    EXPECT_EQ(camera->transform().axis(), math::Vector3D(-1, 0, 0));
    EXPECT_FLOAT_EQ(camera->clipFar(), 5000.0f);

    // The 2D backdrop draws in the engine's view while the level lives.
    pirates::LevelDefinition& held = level->levelDefinition();
    EXPECT_EQ(held.scene2D().view(), &engine.view());
    EXPECT_NEAR(level->waterHeightAt(math::Vector3D(10, 0, -10)), 0.0f, 20.0f);
    engine.end();
    EXPECT_EQ(engine.level(), nullptr);
}

TEST_F(PiratesTest, ALevelWithoutADefinitionKeepsTheDefaults) {
    pirates::Pirates& engine = startEngine();
    // No player: nothing was saved, the fresh raft.
    testing_support::CaptureStream log;
    pirates::Level& level = readLevel(engine, u"( soundscape: 'storm' )");
    EXPECT_EQ(level.soundscape(), Symbol(u"storm"));
    EXPECT_EQ(level.levelDefinition().gridSize(), math::GridAddress(0, 0));
    EXPECT_EQ(level.levelDefinition().progression().groupCount(), 0u);
    ASSERT_NE(level.raft(), nullptr);
    EXPECT_EQ(level.raft()->gridSize(), math::GridAddress(0, 0));
    EXPECT_EQ(level.phase(), pirates::Level::PHASE_BATTLE);
    EXPECT_EQ(log.text().find("WARNING"), std::string::npos);
    level.begin();
    // An empty raft goes through frames: with no ship to come the battle is
    // over at once, and the dive runs its time.
    level.update(pirates_testing::STEP);
    EXPECT_EQ(level.phase(), pirates::Level::PHASE_DIVE);
    EXPECT_FLOAT_EQ(level.phaseTime(), 0.0f);
    level.update(pirates_testing::STEP);
    EXPECT_FLOAT_EQ(level.phaseTime(), pirates_testing::STEP);
}

TEST_F(PiratesTest, BattleCameraFollowsTheDefinition) {
    pirates::Pirates& engine = startEngine();
    testing_support::CaptureStream log;
    pirates::Level& level = readLevel(
        engine, u"( definition: ( cameraBattlePosition: [ 5 60 150 ] cameraBattleFOV: [ 70 50 ] cameraBattlePitch: 20 ) )");
    video::Camera* camera = level.camera();
    EXPECT_EQ(camera->position(), math::Vector3D(5, 60, 150));
    EXPECT_EQ(camera->fieldOfView(), math::Vector2D(70, 50));
    EXPECT_FLOAT_EQ(camera->transform().angle(), 20.0f);
}

}  // namespace

namespace {

// A label of the attributes two widgets down in a page, its glyph animation under way.
GUI::Label* nestedAnimatedLabel(GUI::Page& page, const bang::Dictionary& attributes) {
    auto* holder = new GUI::Widget();
    auto* label = new GUI::Label();
    label->read(attributes);
    holder->addChild(label);
    page.addChild(holder);
    label->update(0.75f);
    return label;
}

TEST_F(PiratesTest, BeginStartsTheLabelsOfTheBackdropAndOfTheLevelsPagesOver) {
    addFont(u"font");
    pirates::Pirates& engine = startEngine();
    GUI::Page* backdrop = GUI::PageManager::instance()->page(Symbol(u"backgroundDayCloudyHigh"));
    ASSERT_NE(backdrop, nullptr);
    GUI::Page* intro = marova2_testing::addPage(u"piratesTestIntro");
    const bang::Dictionary attributes = dictionary(u"( text: \"Feed them\" layout: ( characterDelay: 0.1 ) )");
    const GUI::Label* labels[] = {nestedAnimatedLabel(*backdrop, attributes), nestedAnimatedLabel(*intro, attributes)};
    for (const GUI::Label* label : labels) {
        ASSERT_NE(label->text().style().animation(), nullptr);
        ASSERT_GT(label->text().style().animation()->animationTime, 0.0f);
    }
    testing_support::CaptureStream log;
    pirates::Level& level = readLevel(engine, u"( pages: ( intro: 'piratesTestIntro' help: 'noSuchPage' ) )");
    level.begin();
    for (const GUI::Label* label : labels) EXPECT_FLOAT_EQ(label->text().style().animation()->animationTime, 0.0f);
    // A page the level names that does not exist is no fault of the level's begin.
    EXPECT_EQ(log.text().find("noSuchPage"), std::string::npos) << log.text();
}

}  // namespace
