/*
 * Checks how a PufferPopper Level reads its dictionary and starts: its defaults, tracks, waves,
 * caustics, pickup weights, starting shots, the castle, reported data errors, the bonus,
 * restarting on begin and the surfaceEffect builtin. Most tests build a level with readLevel,
 * which returns the engine's level already read from the given script. Reading again with a
 * dictionary that lacks a key keeps what that key set before, so several tests read twice. The
 * error cases rely on a rejected value never being stored, so the defaults survive.
 */
#include <cstdint>
#include <string>

#include "Marova2/Marova2Testing.h"
#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Castle.h"
#include "PufferPopper/source/Path.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/SurfaceEffect.h"
#include "PufferPopperTesting.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptTesting.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/Scene3DItem.h"
#include "video/TextAnimation.h"
#include "water/Waves.h"

namespace pufferpopper_testing {
namespace {

using pufferPopper::Level;

// A straight track along x from 0 to 100 at height 0.
const char16_t* const STRAIGHT_TRACK =
    u"( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ -1 0 0 ] [ 0 0 0 ] [ 100 0 0 ] "
    u"[ 101 0 0 ] ] ) ) maxChains: 2 )";

class LevelDefinitionTest : public PufferPopperTest {};

TEST_F(LevelDefinitionTest, ANewLevelIsInStateZeroWithItsDefaults) {
    pufferPopper::PufferPopper& engine = startEngine();
    playPath(2, 0);
    // The empty mode makes the normal level. The values below are its defaults, with no dictionary
    // read.
    engine.createLevel(Symbol::empty());
    Level& level = *engine.normalLevel();
    EXPECT_EQ(level.state(), 0);
    EXPECT_FALSE(level.isComplete());
    EXPECT_FALSE(level.isFailed());
    EXPECT_EQ(level.numColors(), 7u);
    EXPECT_FLOAT_EQ(level.pushSpeed(), 2.0f);
    EXPECT_EQ(level.combosPerChain(), 4u);
    EXPECT_FLOAT_EQ(level.chainSpawnDelay(), 33.0f);
    // fadeoutScreenY is a pair, from 550 to 600.
    EXPECT_FLOAT_EQ(level.fadeoutScreenY().m_first, 550.0f);
    EXPECT_FLOAT_EQ(level.fadeoutScreenY().m_second, 600.0f);
    EXPECT_EQ(level.wavesName(), Symbol(u"none"));
    EXPECT_TRUE(level.showCaustics());
    EXPECT_FLOAT_EQ(level.caustics().midPercent(), 0.75f);
    EXPECT_EQ(level.caustics().tiles(), math::Vector2D(8, 8));
    EXPECT_FALSE(level.hasPickups());
    EXPECT_EQ(level.bonusSandDollars(), 0u);
}

TEST_F(LevelDefinitionTest, TracksStayWithoutTheKeyAndAreReplacedInOrderByIt) {
    // The catmullRom3D points at -1 and 101 lie past the ends, so the curve runs from 0 to 100.
    Level& level = readLevel((std::u16string(u"( tracks: [ ") + STRAIGHT_TRACK + u" ] )").c_str());
    ASSERT_EQ(level.trackCount(), 1u);
    pufferPopper::Track* first = &level.track(0);
    // A dictionary without tracks keeps the same Track object. The address check shows it was not
    // rebuilt.
    level.read(dictionary(u"( numColors: 3 )"));
    ASSERT_EQ(level.trackCount(), 1u);
    EXPECT_EQ(&level.track(0), first);
    // With tracks, the list is replaced and built in the order given. The first entry has no path
    // key, so its path is null.
    level.read(dictionary(
        u"( tracks: [ ( maxChains: 5 ) ( maxChains: 1 path: ( type: 'bspline' spline: ( type: 'bSpline3D' points: "
        u"[ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] [ 3 0 0 ] ] ) ) ) ] )"));
    ASSERT_EQ(level.trackCount(), 2u);
    EXPECT_EQ(level.track(0).maxChains(), 5u);
    EXPECT_EQ(level.track(1).maxChains(), 1u);
    EXPECT_EQ(level.track(0).path(), nullptr);
    EXPECT_NE(level.track(1).path(), nullptr);
}

TEST_F(LevelDefinitionTest, WavesNoneDeletesTheWavesAndMakesNone) {
    Level& level = readLevel(u"( waves: 'calm' )");
    EXPECT_NE(level.waves(), nullptr);
    EXPECT_EQ(level.wavesName(), Symbol(u"calm"));
    // 'none' deletes the waves that 'calm' made.
    level.read(dictionary(u"( waves: 'none' )"));
    EXPECT_EQ(level.waves(), nullptr);
    testing_support::CaptureStream log;
    // An unknown preset is logged by name and leaves no waves.
    level.read(dictionary(u"( waves: 'stormy' )"));
    const std::string text = log.text();
    EXPECT_EQ(level.waves(), nullptr);
    EXPECT_NE(text.find("stormy"), std::string::npos) << text;
}

TEST_F(LevelDefinitionTest, ShowCausticsIsOnForEverySymbolButFalse) {
    struct Case {
        const char16_t* script;
        bool on;
    };
    // As with the boolean options, only 'false' turns caustics off.
    for (const Case& c : {Case{u"( showCaustics: 'false' )", false}, Case{u"( showCaustics: 'yes' )", true},
                          Case{u"( showCaustics: 'true' )", true}}) {
        EXPECT_EQ(readLevel(c.script).showCaustics(), c.on) << String(c.script).toUtf8();
    }
}

TEST_F(LevelDefinitionTest, PickupWeightsAreWholeAndZeroOrUnknownKindsAreLeftOut) {
    testing_support::CaptureStream log;
    // bomb's 2.9 is cut to a whole 2. shower's weight 0 leaves it out. lightning is no pickup kind
    // and is reported. Two entries remain.
    Level& level = readLevel(u"( pickupWeights: ( bomb: 2.9 shower: 0 penguin: 1 lightning: 4 ) )");
    const std::string text = log.text();
    const minigame::WeightedTable<std::int32_t>& weights = level.pickupWeights();
    ASSERT_EQ(weights.size(), 2u);
    float bomb = 0.0f;
    float penguin = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i].key == pufferPopper::PICKUP_BOMB) bomb = weights[i].weight;
        if (weights[i].key == pufferPopper::PICKUP_PENGUIN) penguin = weights[i].weight;
    }
    EXPECT_FLOAT_EQ(bomb, 2.0f);
    EXPECT_FLOAT_EQ(penguin, 1.0f);
    EXPECT_NE(text.find("lightning"), std::string::npos) << text;
    EXPECT_TRUE(level.hasPickups());
    // Without the key the table stays.
    level.read(dictionary(u"( numColors: 2 )"));
    EXPECT_EQ(level.pickupWeights().size(), 2u);
}

TEST_F(LevelDefinitionTest, PickupWeightsEnterTheTableInKindOrderWhateverTheDictionarysOrder) {
    // Written in kind order and backwards: the dictionary lists its keys in
    // an order of its own either way.
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "in kind order");
        std::u16string weights;
        // k runs from 1 to COUNT - 1, so kind 0 is never listed. Going backwards turns k into
        // COUNT - k, which lists the same kinds highest first.
        for (std::int32_t k = 1; k < pufferPopper::PICKUP_KIND_COUNT; ++k) {
            const std::int32_t kind = backwards ? pufferPopper::PICKUP_KIND_COUNT - k : k;
            // The weight digit '0' + kind % 9 + 1 is always 1 to 9. For example, kind 4 gives '5'
            // and kind 9 gives '1', so no weight is zero and no kind is dropped.
            weights += pufferPopper::pickupName(kind).toString().text() + std::u16string(u": ") +
                       static_cast<char16_t>(u'0' + kind % 9 + 1) + u" ";
        }
        Level& level = readLevel((u"( pickupWeights: ( " + weights + u") )").c_str());
        const minigame::WeightedTable<std::int32_t>& table = level.pickupWeights();
        ASSERT_EQ(table.size(), static_cast<std::size_t>(pufferPopper::PICKUP_KIND_COUNT - 1));
        // Either way, the table must hold the keys 1, 2, 3 … in kind order.
        for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].key, static_cast<std::int32_t>(i) + 1);
    }
}

TEST_F(LevelDefinitionTest, PickupWeightsStandInKindOrderWhateverTheirOrderInTheLevel) {
    // The dictionary's own order follows where its names happen to lie in
    // memory, which changes from run to run; a seeded game must deal the
    // same pickups every time.
    Level& level = readLevel(u"( pickupWeights: ( treasure: 1 whirlwind: 2 penguin: 1 shower: 3 slowRoll: 1"
                             u" stopRoll: 2 colorBomb: 1 starfish: 2 spread: 1 bomb: 4 ) )");
    const minigame::WeightedTable<std::int32_t>& weights = level.pickupWeights();
    // Ten kinds are expected, at keys PICKUP_BOMB + i. So entry 0 is bomb, with its weight 4,
    // whatever order the level lists them in.
    ASSERT_EQ(weights.size(), 10u);
    for (std::size_t i = 0; i < weights.size(); ++i)
        EXPECT_EQ(weights[i].key, static_cast<std::int32_t>(pufferPopper::PICKUP_BOMB + i)) << i;
    EXPECT_FLOAT_EQ(weights[0].weight, 4.0f);
    EXPECT_FLOAT_EQ(weights[9].weight, 1.0f);
}

TEST_F(LevelDefinitionTest, StartingShotsAndTheCastleAtTheFirstTracksEnd) {
    // Twenty rounds, because shot colours are random and every draw must stay below numColors, 3.
    for (int round = 0; round < 20; ++round) {
        Level& level = readLevel((std::u16string(u"( numColors: 3 castle: 'sandCastle' castleScale: 2 tracks: [ ") +
                                  STRAIGHT_TRACK + u" ] )")
                                     .c_str());
        ASSERT_NE(level.loadedShot(), nullptr);
        ASSERT_NE(level.nextShot(), nullptr);
        const pufferPopper::Bubble& loaded = level.loadedBubbleShot()->bubble();
        // The next shot has no typed accessor, so it is cast to AmmoBubble to reach its bubble.
        const pufferPopper::Bubble& next = dynamic_cast<pufferPopper::AmmoBubble&>(*level.nextShot()).bubble();
        EXPECT_EQ(level.loadedShot()->state(), pufferPopper::AmmoBubble::LOADED);
        EXPECT_EQ(level.nextShot()->state(), pufferPopper::AmmoBubble::WAITING);
        EXPECT_FLOAT_EQ(loaded.radius(), 0.5f);
        EXPECT_FLOAT_EQ(loaded.targetRadius(), 0.5f);
        // The next shot starts at radius 0 and heads for 0.25, while the loaded shot is already at
        // its full 0.5.
        EXPECT_FLOAT_EQ(next.radius(), 0.0f);
        EXPECT_FLOAT_EQ(next.targetRadius(), 0.25f);
        EXPECT_LT(loaded.color(), 3);
        EXPECT_LT(next.color(), 3);
        ASSERT_NE(level.castle(), nullptr);
        EXPECT_FLOAT_EQ(level.castle()->scale(), 2.0f);
        // The castle stands at the first track's end, x = 100, the last point the straight track
        // passes through.
        const math::Vector3D end = level.castle()->worldPosition();
        EXPECT_NEAR(end.x, 100.0f, 1e-3f);
        EXPECT_NEAR(end.z, 0.0f, 1e-3f);
    }
}

TEST_F(LevelDefinitionTest, DataErrorsAreReportedAndWhatNeedsTheMissingThingDoesNothing) {
    struct Case {
        const char16_t* script;
        const char* reported;
    };
    // Each case names a missing dependency (a castle scale with no castle, a castle with no track,
    // a track with no castle), an unknown reference, or a bad value. The log must contain the
    // given text.
    const Case cases[] = {
        {u"( castleScale: 2 )", "castleScale without a castle"},
        {u"( castle: 'noSuchCastle' )", "noSuchCastle"},
        {u"( castle: 'sandCastle' )", "without a track"},
        {u"( combosPerChain: 0 )", "combosPerChain"},
        {u"( numColors: 9 )", "numColors"},
        {u"( background: 'noSuchPage' )", "noSuchPage"},
        {u"( pushSpeed: 'fast' )", "pushSpeed"},
        {u"( tracks: [ 5 ] )", "element 0 of 'tracks'"},
        {u"( tracks: [ ( maxChains: 1 ) ] )", "no castle"},
    };
    for (const Case& c : cases) {
        testing_support::CaptureStream log;
        Level& level = readLevel(c.script);
        const std::string text = log.text();
        EXPECT_NE(text.find(c.reported), std::string::npos) << String(c.script).toUtf8() << "\n" << text;
        // The defaults 4, 7 and 2.0 must survive every case, so a rejected value is never stored.
        EXPECT_EQ(level.combosPerChain(), 4u);
        EXPECT_EQ(level.numColors(), 7u);
        EXPECT_FLOAT_EQ(level.pushSpeed(), 2.0f);
    }
}

TEST_F(LevelDefinitionTest, TheBonusIsTheBestComboTimesFifty) {
    Level& level = readLevel(u"( )");
    // 3 × 50 = 150 sand dollars. The best combo is also kept in the results.
    level.setBestCombo(3);
    EXPECT_EQ(level.bonusSandDollars(), 150u);
    EXPECT_EQ(level.results().biggestCombo, 3u);
}

// The level's begin starts over what its dictionary set going: the text of a
// label a widget deep in the background page, the scene's items and the waves.
TEST_F(LevelDefinitionTest, BeginStartsTheBackgroundPagesTextTheScenesItemsAndTheWavesOver) {
    // The page is added under the name the level's background key uses.
    GUI::Page* page = marova2_testing::addPage(u"reefBackdrop");
    auto* frame = new GUI::Widget();
    frame->read(dictionary(u"( name: 'frame' )"));
    auto* title = new GUI::Label();
    title->read(dictionary(u"( name: 'title' text: \"Reef\" layout: ( characterDelay: 0.1 ) )"));
    // The label sits two deep (page, then frame, then title), so a begin that reached only the
    // page's direct children would miss it.
    frame->addChild(title);
    page->addChild(frame);
    Level& level = readLevel(u"( background: 'reefBackdrop' waves: 'calm' "
                             u"scene3D: ( items: [ ( type: 'skeleton' skeleton: 'shellSpin' ) ] ) )");
    ASSERT_NE(level.waves(), nullptr);
    ASSERT_EQ(level.scene().itemCount(), 1u);
    auto* item = dynamic_cast<video::Scene3DSkeleton*>(level.scene().item(0));
    ASSERT_NE(item, nullptr);
    const text::TextAnimation* animation = title->text().style().animation();
    ASSERT_NE(animation, nullptr);
    // page->update advances the label's character animation, and the ten level updates advance the
    // skeleton item and the waves. All three must be past zero before begin.
    page->update(0.75f);
    for (int i = 0; i < 10; ++i) level.update(STEP);
    EXPECT_GT(animation->animationTime, 0.0f);
    EXPECT_GT(item->time(), 0.0f);
    EXPECT_GT(level.waves()->time(), 0.0f);
    // begin sets the label animation, the item and the waves back to time zero.
    level.begin();
    EXPECT_FLOAT_EQ(animation->animationTime, 0.0f) << "the page's nested label";
    EXPECT_FLOAT_EQ(item->time(), 0.0f);
    EXPECT_FLOAT_EQ(level.waves()->time(), 0.0f);
}

TEST_F(LevelDefinitionTest, TheSurfaceEffectBuiltinAddsToTheNormalLevel) {
    Level& level = readLevel(u"( )");
    level.setState(1);
    bang::ScriptManager& scripts = pufferPopper::currentEngine()->scriptManager();
    // The spawned code pushes a dictionary and calls surfaceEffect, which adds one effect to the
    // normal level at the given position.
    scripts.runToCompletion(scripts.spawnUnnamed(bang_test::code(u"( lifespan: 0.05 position: [ 1 2 3 ] ) surfaceEffect")));
    ASSERT_EQ(level.surfaceEffects().size(), 1u);
    EXPECT_EQ(level.surfaceEffects().get(0)->position(), math::Vector3D(1, 2, 3));
    // With a lifespan of 0.05, the effect is expected to be gone after two STEP updates.
    level.update(STEP);
    level.update(STEP);
    EXPECT_EQ(level.surfaceEffects().size(), 0u);
}

}  // namespace
}  // namespace pufferpopper_testing
