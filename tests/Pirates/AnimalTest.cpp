/*
 * Tests the animals: which skeleton and time an action gives, when Horatio's dive splash notes
 * fire, and that animals draw only in the main pass, shown by an empty pass symbol. Notes are read
 * through takeNotes(), and drawing is recorded on a RecordingCanvas that is flushed before it is
 * checked.
 */
#include <algorithm>
#include <memory>

#include "Pirates/source/Animal.h"
#include "Pirates/source/AnimalDefinition.h"
#include "Pirates/source/Horatio.h"
#include "PiratesBattleTesting.h"
#include "video/VideoTesting.h"

namespace {

using pirates_testing::BattleTest;

TEST_F(BattleTest, AnimationsRestartOnlyWithANewSkeleton) {
    battle();
    std::unique_ptr<pirates::Animal> hannah(pirates::createAnimal(Symbol(u"hannah")));
    ASSERT_NE(hannah, nullptr);
    EXPECT_EQ(hannah->skeletonName(), Symbol::empty());
    struct Step {
        const char16_t* action;
        float advance;
        const char16_t* skeleton;
        float time;
    };
    const Step steps[] = {
        {u"behindCannon", 0.5f, u"hannahBehindCannon", 0.5f},
        {u"behindCannon", 0.0f, u"hannahBehindCannon", 0.5f},   // the same action
        {u"aim", 0.25f, u"hannahBehindCannon", 0.75f},           // another action on that skeleton
        {u"win", 0.0f, u"hannahWin", 0.0f},
    };
    for (const Step& s : steps) {
        hannah->setAnimation(Symbol(s.action));
        hannah->update(s.advance);
        EXPECT_EQ(hannah->skeletonName(), Symbol(s.skeleton)) << String(s.action).toUtf8();
        EXPECT_FLOAT_EQ(hannah->time(), s.time) << String(s.action).toUtf8();
    }
    // An action the kind lacks falls back, with the skeleton table's warning.
    testing_support::CaptureStream log;
    hannah->setAnimation(Symbol(u"dance"));
    EXPECT_NE(log.text().find("No skeleton exists for action 'dance'"), std::string::npos);
    EXPECT_NE(hannah->skeletonName(), Symbol::empty());
}

TEST_F(BattleTest, HoratioSplashesUpAndDownOnceADive) {
    battle();
    std::unique_ptr<pirates::Animal> made(pirates::createAnimal(Symbol(u"horatio")));
    auto* horatio = dynamic_cast<pirates::Horatio*>(made.get());
    ASSERT_NE(horatio, nullptr);
    EXPECT_EQ(horatio->state(), pirates::Horatio::STATE_HIDDEN);
    horatio->dive();
    EXPECT_EQ(horatio->skeletonName(), Symbol(u"horatioDive"));
    horatio->update(0.3f);
    EXPECT_TRUE(takeNotes().empty());
    horatio->dive();   // already diving: nothing restarts
    // A second dive call keeps the 0.3 s already spent in the state.
    EXPECT_FLOAT_EQ(horatio->stateTime(), 0.3f);
    horatio->update(0.1f);
    // The splash up fires between 0.3 s and 0.4 s into the dive.
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"horatioSplashUp"}));
    horatio->dive();
    EXPECT_TRUE(horatio->splashUpDone());
    horatio->update(1.2f);
    // The splash down fires between 0.4 s and 1.6 s, and nothing more follows.
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"horatioSplashDown"}));
    horatio->update(1.0f);
    EXPECT_TRUE(takeNotes().empty());

    // Hidden and diving again: both splashes come back, in one long update.
    horatio->hide();
    EXPECT_EQ(horatio->skeletonName(), Symbol::empty());
    horatio->dive();
    // hide() then dive() clears splashUpDone and the animation time, so a single 2 s update gives
    // both notes in order.
    EXPECT_FALSE(horatio->splashUpDone());
    EXPECT_FLOAT_EQ(horatio->time(), 0.0f);
    horatio->update(2.0f);
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"horatioSplashUp", "horatioSplashDown"}));
}

TEST_F(BattleTest, AnimalsDrawOnlyInTheMainPass) {
    battle();
    addPictureSkeleton(u"piratesTestParrot", 10, 20);
    pirates::AnimalDefinition parrot;
    // The parrot kind maps behindCannon to the 10 × 20 test picture, with an art scale of 2.
    parrot.read(dictionary(u"( name: 'parrot' skeletons: ( behindCannon: 'piratesTestParrot' ) artScale: 2 )"));
    auto hannah = std::make_unique<pirates::Animal>(&parrot);
    hannah->setAnimation(Symbol(u"behindCannon"));
    std::unique_ptr<pirates::Animal> horatio(pirates::createAnimal(Symbol(u"horatio")));
    for (const char16_t* pass : {u"shadow", u"reflection", u"aboveWater"}) {
        video_testing::RecordingCanvas canvas;
        hannah->render3D(canvas, Symbol(pass));
        horatio->render3D(canvas, Symbol(pass));
        // Flushing makes any pending vertices appear in batches before they are checked.
        canvas.flushBatch();
        EXPECT_TRUE(canvas.batches.empty()) << String(pass).toUtf8();
    }
    video_testing::RecordingCanvas canvas;
    // Horatio has not dived, so it is still hidden and draws nothing even in the main pass.
    horatio->render3D(canvas, Symbol::empty());   // hidden
    canvas.flushBatch();
    EXPECT_TRUE(canvas.batches.empty());
    hannah->render3D(canvas, Symbol::empty());
    canvas.flushBatch();
    ASSERT_EQ(canvas.batches.size(), 1u);
    ASSERT_EQ(canvas.batches[0].vertices.size(), 4u);
    // Twice the picture's size, its kind's art scale.
    float bottom = 1e9f, top = -1e9f;
    for (const auto& corner : canvas.batches[0].vertices) {
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    // The picture's height of 20 times the art scale of 2 gives 40.
    EXPECT_NEAR(top - bottom, 40.0f, 1e-3f);
}

}  // namespace
