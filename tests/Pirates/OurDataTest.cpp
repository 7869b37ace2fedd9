// The raft game's levels on their own definitions (data/Pirates with the
// game's skeletons, drops and game data), where the data once failed the
// player: fed dolphins that never left, so the dolphins' level could not be
// won; pirate ships that stood still, released no barrel and paid nothing;
// sand dollars under the raft that paid nothing; a counted barrel without its
// points; shots trailing plain white bands; cannon crews without their poses.
// And the fire boat's creature playing its part: the raft alight, and every
// fire out as the build begins.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AnimalDefinition.h"
#include "Pirates/source/BuildPickup.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/ShipMover.h"
#include "PiratesBattleTesting.h"
#include "animation/SkeletonManager.h"
#include "bang/ScriptManager.h"
#include "framework/VideoServices.h"
#include "game/GameBuiltins.h"
#include "particleSystem/DropFactory.h"
#include "particleSystem/DropText.h"
#include "video/RendererServices.h"

namespace {

namespace fs = std::filesystem;
using pirates::Level;
using pirates_testing::BattleTest;
using pirates_testing::noteCount;
using pirates_testing::STEP;

// The texts the drops are given, in order.
class NotedDropText : public DropText {
public:
    explicit NotedDropText(std::vector<std::string>& texts) : m_texts(texts) {}
    DropText* clone() const override { return new NotedDropText(m_texts); }
    void setText(const String& text) override { m_texts.push_back(text.toUtf8()); }
    void update(float) override {}
    void render(video::Canvas&) override {}

private:
    std::vector<std::string>& m_texts;
};

class NotedDropTextMaker : public DropTextMaker {
public:
    explicit NotedDropTextMaker(std::vector<std::string>& texts) : m_texts(texts) {}
    DropText* create(KorveldDatabase*, Symbol, const bang::Dictionary&) override { return new NotedDropText(m_texts); }

private:
    std::vector<std::string>& m_texts;
};

class OurDataTest : public BattleTest {
protected:
    void SetUp() override {
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        BattleTest::SetUp();
        game::registerGameBuiltins(app->scriptManager().system(), false);
        fs::remove_all(data.file("Pirates"));
        fs::copy(testing_support::sourcePath("data/Pirates"), data.file("Pirates"), fs::copy_options::recursive);
        fs::create_directories(data.file("config"));
        fs::copy(testing_support::sourcePath("data/config/skeletons"), data.file("config/skeletons"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        testing_support::CaptureStream quiet;
        database->skeletonManager()->load();
        ::installDropTextMaker(std::make_unique<NotedDropTextMaker>(dropTexts));
        database->dropFactory()->loadDefinitions(string::fromUtf8(testing_support::sourcePath("data/config/drops.!")));
        ASSERT_TRUE(app->scriptManager().loadScriptLibrary(
            string::fromUtf8(testing_support::sourcePath("data/config/scripts.!"))));
        app->scriptManager().runProcedure(Symbol(u"loadGameData"));
        engine = new pirates::Pirates();
        framework::setCurrentGameEngine(engine);
        engine->engineInit();
        // Each dolphin's splash is noted.
        engine->scriptManager().defineProcedureFromText(u"pop 'dolphinSplash' piratesTestNote", Symbol(u"dolphinSplash"));
    }
    void TearDown() override {
        BattleTest::TearDown();
        ::installDropTextMaker(nullptr);
        framework::installVideoServices(nullptr);
    }

    // The level of the path's number, the player on it, read from its file.
    Level& levelOf(unsigned number) {
        if (!user::UserManager::currentProfile()) newPlayer();
        user::Profile* player = user::UserManager::currentProfile();
        player->setGamePath(Symbol(u"pirates"), Symbol(u"main"));
        player->setGameLevel(Symbol(u"pirates"), number);
        const std::string text = testing_support::readFile(
            testing_support::sourcePath("data/Pirates/config/level" + std::to_string(number) + ".!"));
        level = &readLevel(*engine, string::fromUtf8(text).text());
        raft = level->raft();
        return *level;
    }
    template <class Condition>
    bool runUntil(Condition done, float most) {
        for (float spent = 0.0f; spent < most; spent += STEP) {
            if (done()) return true;
            level->update(STEP);
        }
        return done();
    }
    // The first ship set of the level of the kind, or null.
    template <class Kind>
    Kind* setOf() const {
        for (unsigned i = 0; i < level->shipSetCount(); ++i)
            if (auto* found = dynamic_cast<Kind*>(level->shipSet(i))) return found;
        return nullptr;
    }
    // A projectile of the kind that meets the ship in the next frame.
    void shoot(const char16_t* kind, const pirates::Ship& ship) {
        shotAt(kind, level->nextShotId(), ship.sphere(0).center);
    }

    std::vector<std::string> dropTexts;
};

bool waiting(const pirates::Ship& dolphin) {
    const auto* mover = dynamic_cast<const pirates::ShipMoverDolphin*>(dolphin.mover());
    return mover && mover->phase() == pirates::ShipMoverDolphin::WAIT;
}

TEST_F(OurDataTest, EachFedDolphinSplashesOnceAndLeavesSoTheNextThreeComeAndFiveFedWinTheLevel) {
    levelOf(2);
    ASSERT_EQ(level->levelDefinition().dolphinGoal(), 5);
    int fed = 0;
    for (int wave = 0; wave < 2; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        pirates::ShipSetDolphins* dolphins = nullptr;
        ASSERT_TRUE(runUntil(
            [&] {
                dolphins = setOf<pirates::ShipSetDolphins>();
                if (!dolphins || dolphins->shipCount() != 3) return false;
                for (unsigned i = 0; i < 3; ++i)
                    if (!waiting(*dolphins->ship(i))) return false;
                return true;
            },
            3.0f));
        const unsigned splashes = noteCount("dolphinSplash");
        // Three in the first wave; of the second, the two the goal still needs.
        const unsigned feeding = wave == 0 ? 3u : 2u;
        for (unsigned i = 0; i < feeding; ++i) shoot(u"fish", *dolphins->ship(i));
        level->update(STEP);
        fed += static_cast<int>(feeding);
        EXPECT_EQ(level->dolphinsFed(), fed);
        if (wave == 1) {
            // The fifth fed wins the level at once.
            EXPECT_EQ(level->phase(), Level::PHASE_COMPLETE);
            break;
        }
        EXPECT_EQ(level->phase(), Level::PHASE_BATTLE);
        // They eat, dance and leave happy, each with its splash; as the last
        // one goes three more come.
        const std::int32_t gone = level->shipsSunk();
        ASSERT_TRUE(runUntil([&] { return level->shipsSunk() == gone + 3; }, 6.0f)) << level->shipsSunk() - gone;
        EXPECT_EQ(noteCount("dolphinSplash") - splashes, 3u);
        EXPECT_EQ(dolphins->shipCount(), 3u);
        for (unsigned i = 0; i < dolphins->shipCount(); ++i) EXPECT_FALSE(waiting(*dolphins->ship(i))) << "new";
    }
}

TEST_F(OurDataTest, TheSecondLevelsPirateShipWandersReleasesABarrelWhenHitAndPaysItsValueWhenSunk) {
    levelOf(1);
    ASSERT_TRUE(level->levelDefinition().hasPowerups());
    pirates::ShipSetSingle* single = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            single = setOf<pirates::ShipSetSingle>();
            return single && single->shipCount() == 1 && single->ship(0)->state() == pirates::STATE_DEFAULT;
        },
        6.0f));
    pirates::Ship& ship = *single->ship(0);
    ASSERT_NE(dynamic_cast<pirates::ShipMoverMeander*>(ship.mover()), nullptr);
    // It moves from one goal to the next.
    const math::Vector3D from = ship.worldPosition();
    ASSERT_TRUE(runUntil([&] { return (ship.worldPosition() - from).length() > 20.0f; }, 8.0f))
        << "still at " << from.x << " " << from.z;

    // Hit until it sinks: a barrel comes out of it on the way; its value is paid once.
    const std::uint32_t before = engine->score();
    bool barrel = false;
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(runUntil([&] { return ship.isTargetable(); }, 3.0f)) << shot;
        shoot(u"cannonball", ship);
        level->update(STEP);
        barrel = barrel || level->ammoBarrelCount() > 0;
        EXPECT_EQ(engine->score(), shot < 2 ? before : before + 25u) << shot;
    }
    EXPECT_EQ(ship.state(), pirates::STATE_SINK);
    EXPECT_TRUE(barrel);
}

TEST_F(OurDataTest, ASandDollarUnderTheRaftPaysTenAndEachCountedBarrelShowsItsPoints) {
    levelOf(1);
    level->setPhase(Level::PHASE_BUILD);
    pirates::RaftBuilder& builder = *level->raftBuilder();
    pirates::BuildPickup* sandDollar = nullptr;
    for (unsigned i = 0; i < builder.pickupCount() && !sandDollar; ++i)
        if (builder.pickup(i)->kind() == pirates::BuildPickup::KIND_SAND_DOLLAR) sandDollar = builder.pickup(i);
    ASSERT_NE(sandDollar, nullptr);
    const std::uint32_t before = engine->score();
    sandDollar->grant();
    EXPECT_EQ(engine->score(), before + 10u);

    ASSERT_GT(raft->blockCount(), 1u);
    builder.setState(pirates::RaftBuilder::STATE_COUNTING);
    dropTexts.clear();
    runUntil([&] { return builder.countIndex() == 2; }, 1.0f);
    EXPECT_EQ(dropTexts, (std::vector<std::string>{"+25", "+25"}));
    EXPECT_EQ(engine->score(), before + 10u + 2u * 25u);
}

TEST_F(OurDataTest, TheFireCreatureSetsTheRaftAlightAndTheBuildBeginsWithEveryFireOut) {
    levelOf(5);
    const auto burning = [&] {
        unsigned tiles = 0;
        for (std::uint32_t x = 0; x < raft->gridSize().x; ++x)
            for (std::uint32_t y = 0; y < raft->gridSize().y; ++y)
                tiles += raft->hasTile(x, y) && raft->tile(x, y)->isBurning() ? 1u : 0u;
        return tiles;
    };
    // Left alone, the fire boat's creature reaches the raft and lights it.
    ASSERT_TRUE(runUntil([&] { return burning() > 0; }, 60.0f));
    level->update(STEP);
    ASSERT_GT(burning() + raft->looseFireCount(), 0u);
    level->setPhase(Level::PHASE_DIVE);
    level->setPhase(Level::PHASE_BUILD);
    EXPECT_EQ(burning(), 0u);
    EXPECT_EQ(raft->looseFireCount(), 0u);
    // Nothing lights again while the pieces are laid.
    runUntil([] { return false; }, 2.0f);
    EXPECT_EQ(burning() + raft->looseFireCount(), 0u);
}

TEST_F(OurDataTest, EveryShotTrailsASoftPictureOfTheTextureList) {
    const std::string textures = testing_support::readFile(testing_support::sourcePath("data/config/textures.!"));
    for (const char16_t* kind : {u"coconut", u"banana", u"cannonball", u"starfruit", u"fish", u"fire"}) {
        const pirates::AmmoDefinition* ammo = engine->ammoDefinition(Symbol(kind));
        ASSERT_NE(ammo, nullptr) << String(kind).toUtf8();
        const std::string tail = ammo->tailTexture.toNonNullString().toUtf8();
        EXPECT_FALSE(tail.empty()) << String(kind).toUtf8();
        EXPECT_NE(textures.find("name: '" + tail + "'"), std::string::npos) << tail;
    }
}

TEST_F(OurDataTest, EveryRaftCannonCrewHasAPoseForEachOfItsActions) {
    for (const char16_t* animal : {u"hannah", u"monkey", u"crab"})
        for (const char16_t* action :
             {u"behindCannon", u"besideCannonLeft", u"besideCannonRight", u"frozen", u"win", u"lose"}) {
            const pirates::AnimalDefinition* crew = engine->animalDefinition(Symbol(animal));
            ASSERT_NE(crew, nullptr) << String(animal).toUtf8();
            const bang::Token* pose = crew->skeletons.lookup(Symbol(action));
            ASSERT_NE(pose, nullptr) << String(animal).toUtf8() << " " << String(action).toUtf8();
            ASSERT_EQ(pose->type(), bang::TYPE_SYMBOL);
            EXPECT_TRUE(database->skeletonManager()->exists(pose->symbol())) << pose->symbol().toNonNullString().toUtf8();
        }
}

}  // namespace
