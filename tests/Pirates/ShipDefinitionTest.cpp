/*
 * Checks how a ship definition reads a script dictionary: the defaults it keeps when keys are
 * absent, every key it accepts, how action and contact names outside their tables become none, how
 * behavior steps get their durations, how a later read replaces lists and records, and how values
 * of the wrong type are skipped with a log line. Each test builds a definition through the
 * fixture's read helper, which creates a fresh object and feeds it one dictionary. Some tests then
 * call read again on the same object to see what a second script overrides.
 */
#include "Pirates/source/ShipDefinition.h"
#include "PiratesTesting.h"
#include "video/Billboard2D.h"

namespace {

using pirates_testing::PiratesTest;

// Test fixture on PiratesTest, whose dictionary helper turns script text into the dictionary that
// ShipDefinition::read takes.
class ShipDefinitionTest : public PiratesTest {
protected:
    // The caller owns the returned definition, so each test starts from one that no earlier read
    // has touched. Further reads on it go through its own read method.
    std::unique_ptr<pirates::ShipDefinition> read(const char16_t* script) {
        auto definition = std::make_unique<pirates::ShipDefinition>();
        definition->read(dictionary(script));
        return definition;
    }
};

// The defaults are pinned so that changing any one of them fails here. Optional records report
// absence differently: cannon, spawn, ram and shadow through their has methods, and drop data
// through a null pointer.
TEST_F(ShipDefinitionTest, ANameAloneKeepsEveryDefault) {
    const auto ship = read(u"( name: 'raftlet' )");
    EXPECT_EQ(ship->name(), Symbol(u"raftlet"));
    EXPECT_EQ(ship->initialHealth(), 1u);
    EXPECT_FLOAT_EQ(ship->width(), 100.0f);
    EXPECT_EQ(ship->value(), 1u);
    EXPECT_EQ(ship->reflectionColor(), Color(1.0f, 1.0f, 1.0f, 0.3f));
    EXPECT_FLOAT_EQ(ship->moveDelay().m_first, 0.0f);
    EXPECT_FLOAT_EQ(ship->moveDelay().m_second, 1.0f);
    EXPECT_FLOAT_EQ(ship->hitDuration(), 1.0f);
    EXPECT_FLOAT_EQ(ship->rangeNear(), 0.0f);
    EXPECT_FLOAT_EQ(ship->rangeFar(), 1.0f);
    EXPECT_FLOAT_EQ(ship->collisionScaleStart(), 1.0f);
    EXPECT_FLOAT_EQ(ship->collisionScaleEnd(), 1.0f);
    EXPECT_EQ(ship->effectOnContact(), pirates::CONTACT_NONE);
    // A death action with no script still gives a script of size zero, not a missing one.
    EXPECT_EQ(ship->actionOnDeath().action(), pirates::SHIP_ACTION_NONE);
    EXPECT_EQ(ship->actionOnDeath().script().size(), 0u);
    EXPECT_FALSE(ship->hasCannonData());
    EXPECT_FALSE(ship->hasSpawnData());
    EXPECT_FALSE(ship->hasRamData());
    EXPECT_EQ(ship->dropData(), nullptr);
    EXPECT_FALSE(ship->hasShadow());
    EXPECT_FALSE(ship->hasBehavior(Symbol(u"default")));
    EXPECT_EQ(ship->sphereCount(), 0u);
    EXPECT_EQ(ship->capsuleCount(), 0u);
    EXPECT_EQ(ship->particleSystemCount(), 0u);
}

// One script sets every key the definition reads, each to a value different from its default. A
// key that is ignored, or read into the wrong field, therefore fails a check.
TEST_F(ShipDefinitionTest, EveryKeyIsRead) {
    const auto ship = read(
        u"( name: 'galleon' actionOnDeath: ( script: { 1 } action: 'sink' ) actionOnHit: ( action: 'dive' ) "
        u"  actionOnContact: ( action: 'collide' ) effectOnContact: 'freeze' referenceSkeleton: 'galleonSail' "
        u"  reflectionColor: [ 0.5 0.6 0.7 0.8 ] barrelOnHitWeight: 0.25 barrelOnSinkWeight: 0.75 "
        u"  collisionScaleStart: 0.5 collisionScaleEnd: 2 moveDelay: [ 2 5 ] rangeNear: 0.2 rangeFar: 0.6 "
        u"  initialHealth: 7 acceleration: 30 maxSpeed: 60 "
        u"  collisionSpheres: [ ( center: [ 1 2 3 ] radius: 4 ) ( radius: 9 ) ] "
        u"  collisionCapsules: [ ( start: [ 0 0 0 ] end: [ 10 0 0 ] radius: 2 ) ] width: 150 hitDuration: 0.4 "
        u"  shadow: ( size: [ 20 10 ] ) "
        u"  cannonData: ( ammoType: 'fire' cannonNodes: [ 'a' 'b' ] controllerNodes: [ 'c' ] controller: 'pirate' "
        u"                missWeight: 0.1 shotDelay: [ 3 1 ] ) "
        u"  spawnData: ( spawnPosition: [ 1 2 3 ] spawnDelay: [ 5 6 ] set: 'chicks' setsPerSpawn: 2 ) "
        u"  ramData: ( automatic: 'false' ramDelay: [ 1 2 ] acceleration: 50 maxSpeed: 80 ) "
        u"  dropData: ( collisionScale: 0.25 ) "
        u"  particleSystems: [ ( particleSystem: 'smoke' node: 'chimney' ) ( node: 'bow' ) ] "
        u"  healthDisplayPosition: [ 4 -8 ] value: 40 )");
    EXPECT_EQ(ship->actionOnDeath().action(), pirates::SHIP_ACTION_SINK);
    EXPECT_EQ(ship->actionOnDeath().script().size(), 1u);
    EXPECT_EQ(ship->actionOnHit().action(), pirates::SHIP_ACTION_DIVE);
    EXPECT_EQ(ship->actionOnContact().action(), pirates::SHIP_ACTION_COLLIDE);
    EXPECT_EQ(ship->effectOnContact(), pirates::CONTACT_FREEZE);
    EXPECT_EQ(ship->referenceSkeleton(), Symbol(u"galleonSail"));
    EXPECT_EQ(ship->reflectionColor(), Color(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_FLOAT_EQ(ship->barrelOnHitWeight(), 0.25f);
    EXPECT_FLOAT_EQ(ship->barrelOnSinkWeight(), 0.75f);
    EXPECT_FLOAT_EQ(ship->collisionScaleStart(), 0.5f);
    EXPECT_FLOAT_EQ(ship->collisionScaleEnd(), 2.0f);
    EXPECT_FLOAT_EQ(ship->moveDelay().m_second, 5.0f);
    EXPECT_FLOAT_EQ(ship->rangeNear(), 0.2f);
    EXPECT_FLOAT_EQ(ship->rangeFar(), 0.6f);
    EXPECT_EQ(ship->initialHealth(), 7u);
    EXPECT_FLOAT_EQ(ship->acceleration(), 30.0f);
    EXPECT_FLOAT_EQ(ship->maxSpeed(), 60.0f);
    // ASSERT stops the test before sphere(0) and sphere(1) can index past the list.
    ASSERT_EQ(ship->sphereCount(), 2u);
    EXPECT_EQ(ship->sphere(0).center, math::Vector3D(1, 2, 3));
    // The second sphere gives only a radius, and only that radius is checked.
    EXPECT_FLOAT_EQ(ship->sphere(1).radius, 9.0f);
    ASSERT_EQ(ship->capsuleCount(), 1u);
    EXPECT_EQ(ship->capsule(0).end, math::Vector3D(10, 0, 0));
    EXPECT_FLOAT_EQ(ship->width(), 150.0f);
    EXPECT_FLOAT_EQ(ship->hitDuration(), 0.4f);
    ASSERT_TRUE(ship->hasShadow());
    EXPECT_EQ(ship->shadow()->size(), math::Vector2D(20, 10));
    ASSERT_TRUE(ship->hasCannonData());
    const pirates::ShipCannonData& cannons = *ship->cannonData();
    EXPECT_EQ(cannons.ammoType(), Symbol(u"fire"));
    EXPECT_EQ(cannons.cannonNodes(), (std::vector<Symbol>{Symbol(u"a"), Symbol(u"b")}));
    EXPECT_EQ(cannons.controllerNodes(), std::vector<Symbol>{Symbol(u"c")});
    EXPECT_EQ(cannons.controller(), Symbol(u"pirate"));
    EXPECT_FLOAT_EQ(cannons.missWeight(), 0.1f);
    EXPECT_FLOAT_EQ(cannons.shotDelay().m_first, 3.0f);
    ASSERT_TRUE(ship->hasSpawnData());
    EXPECT_EQ(ship->spawnData()->spawnPosition(), math::Vector3D(1, 2, 3));
    EXPECT_FLOAT_EQ(ship->spawnData()->spawnDelay().m_second, 6.0f);
    EXPECT_EQ(ship->spawnData()->set(), Symbol(u"chicks"));
    EXPECT_EQ(ship->spawnData()->setsPerSpawn(), 2u);
    ASSERT_TRUE(ship->hasRamData());
    // The quoted symbol 'false' reads as not automatic.
    EXPECT_FALSE(ship->ramData()->isAutomatic());
    EXPECT_FLOAT_EQ(ship->ramData()->ramDelay().m_second, 2.0f);
    EXPECT_FLOAT_EQ(ship->ramData()->acceleration(), 50.0f);
    EXPECT_FLOAT_EQ(ship->ramData()->maxSpeed(), 80.0f);
    ASSERT_NE(ship->dropData(), nullptr);
    EXPECT_FLOAT_EQ(ship->dropData()->collisionScale(), 0.25f);
    ASSERT_EQ(ship->particleSystemCount(), 2u);
    EXPECT_EQ(ship->particleSystem(0).particleSystem(), Symbol(u"smoke"));
    EXPECT_EQ(ship->particleSystem(0).node(), Symbol(u"chimney"));
    // A particle entry that names only a node keeps an empty particle system name.
    EXPECT_EQ(ship->particleSystem(1).particleSystem(), Symbol::empty());
    // Negative components are kept as given, so y stays -8.
    EXPECT_EQ(ship->healthDisplayPosition(), math::Vector2D(4, -8));
    EXPECT_EQ(ship->value(), 40u);
}

// Action names and contact effect names come from separate tables. 'burn' is a contact effect but
// reads as no action, 'explode' is no contact effect, and 'Sink' with a capital misses the table,
// so each of these becomes none.
TEST_F(ShipDefinitionTest, SymbolsOutsideTheirTablesReadAsNone) {
    struct Case {
        const char16_t* script;
        pirates::ShipActionKind action;
        pirates::ContactEffect effect;
    };
    const Case cases[] = {
        {u"( actionOnHit: ( action: 'burn' ) effectOnContact: 'explode' )", pirates::SHIP_ACTION_NONE,
         pirates::CONTACT_NONE},
        {u"( actionOnHit: ( action: 'fireBurst' ) effectOnContact: 'burn' )", pirates::SHIP_ACTION_FIRE_BURST,
         pirates::CONTACT_BURN},
        {u"( actionOnHit: ( action: 'spawn' ) effectOnContact: 'break' )", pirates::SHIP_ACTION_SPAWN,
         pirates::CONTACT_BREAK},
        {u"( actionOnHit: ( action: 'Sink' ) effectOnContact: 'none' )", pirates::SHIP_ACTION_NONE,
         pirates::CONTACT_NONE},
    };
    for (const Case& c : cases) {
        const auto ship = read(c.script);
        // The script is streamed as UTF-8 so that a failure names its case.
        EXPECT_EQ(ship->actionOnHit().action(), c.action) << String(c.script).toUtf8();
        EXPECT_EQ(ship->effectOnContact(), c.effect) << String(c.script).toUtf8();
    }
    // A later "effectOnContact" of no kind replaces an earlier one with none.
    auto ship = read(u"( effectOnContact: 'freeze' )");
    ship->read(dictionary(u"( effectOnContact: 'ice' )"));
    EXPECT_EQ(ship->effectOnContact(), pirates::CONTACT_NONE);
}

// A step with a skeleton and no duration takes the skeleton's length. An explicit duration wins
// even when a skeleton is named. A step with neither never finishes by time.
TEST_F(ShipDefinitionTest, StepsLastTheirSkeletonOrTheirDuration) {
    // Registers the skeleton length 1.5 that the first two steps pick up.
    addSkeleton(u"chickSwim", 1.5f);
    const auto ship = read(
        u"( name: 'chick' behaviors: ( default: ( steps: [ ( skeleton: 'chickSwim' ) "
        u"                                                  ( skeleton: 'chickSwim' duration: -1 ) "
        u"                                                  ( duration: 0.25 onEnter: ( action: 'dive' ) "
        u"                                                    onExit: ( script: { 2 } action: 'surface' ) ) "
        u"                                                  ( ) ] ) ) )");
    ASSERT_TRUE(ship->hasBehavior(Symbol(u"default")));
    const pirates::ShipBehavior& behavior = *ship->behavior(Symbol(u"default"));
    ASSERT_EQ(behavior.stepCount(), 4u);
    // Asking for the step one past the last returns null rather than failing.
    EXPECT_EQ(behavior.step(4), nullptr);

    const pirates::ShipBehaviorStep& skeletonTimed = *behavior.step(0);
    EXPECT_EQ(skeletonTimed.skeleton(), Symbol(u"chickSwim"));
    // Here 1.5 comes from the skeleton, because the step gives no duration.
    EXPECT_FLOAT_EQ(skeletonTimed.duration(), 1.5f);
    EXPECT_FALSE(skeletonTimed.isFinished(1.5f));   // the elapsed time equal to the duration: not yet
    // isFinished is a strict comparison: 1.5 elapsed is not finished, 1.5001 is.
    EXPECT_TRUE(skeletonTimed.isFinished(1.5001f));

    const pirates::ShipBehaviorStep& endless = *behavior.step(1);
    // The explicit -1 replaces the skeleton's 1.5 and keeps the step running even after a million
    // seconds.
    EXPECT_FLOAT_EQ(endless.duration(), -1.0f);
    EXPECT_FALSE(endless.isFinished(1.0e6f));

    const pirates::ShipBehaviorStep& timed = *behavior.step(2);
    EXPECT_FLOAT_EQ(timed.duration(), 0.25f);
    EXPECT_EQ(timed.onEnter().action(), pirates::SHIP_ACTION_DIVE);
    EXPECT_EQ(timed.onExit().action(), pirates::SHIP_ACTION_SURFACE);
    EXPECT_EQ(timed.onExit().script().size(), 1u);

    // A step of nothing never ends by time.
    EXPECT_FALSE(behavior.step(3)->isFinished(100.0f));
}

// A second read replaces a list or record whole instead of merging. The empty sphere list clears
// the earlier sphere, the empty cannon record resets every cannon field, and the one-step behavior
// replaces the two-step one.
TEST_F(ShipDefinitionTest, ListsAndRecordsAreReplacedWhenPresent) {
    auto ship = read(u"( collisionSpheres: [ ( radius: 3 ) ] cannonData: ( cannonNodes: [ 'a' ] missWeight: 0.9 ) "
                     u"  behaviors: ( default: ( steps: [ ( ) ( ) ] ) ) )");
    ship->read(dictionary(u"( collisionSpheres: [ ] cannonData: ( ) behaviors: ( default: ( steps: [ ( ) ] ) ) )"));
    EXPECT_EQ(ship->sphereCount(), 0u);
    // The empty record still counts as present.
    ASSERT_TRUE(ship->hasCannonData());
    // An empty record fires cannonballs with every default.
    EXPECT_EQ(ship->cannonData()->ammoType(), Symbol(u"cannonball"));
    EXPECT_FLOAT_EQ(ship->cannonData()->missWeight(), 0.5f);
    EXPECT_FLOAT_EQ(ship->cannonData()->shotDelay().m_first, 0.0f);
    EXPECT_FLOAT_EQ(ship->cannonData()->shotDelay().m_second, 1.0f);
    EXPECT_TRUE(ship->cannonData()->cannonNodes().empty());
    EXPECT_EQ(ship->cannonData()->controller(), Symbol::empty());
    EXPECT_EQ(ship->behavior(Symbol(u"default"))->stepCount(), 1u);
}

// Looking up a behavior the definition lacks returns null and logs a warning that names the ship
// and the behavior. A behavior it does have still comes back.
TEST_F(ShipDefinitionTest, AMissingBehaviorIsAWarningAndNone) {
    const auto ship = read(u"( name: 'hat' behaviors: ( default: ( steps: [ ] ) ) )");
    // The capture starts before the lookup so that the warning written by behavior() lands in it.
    testing_support::CaptureStream log;
    EXPECT_EQ(ship->behavior(Symbol(u"collide")), nullptr);
    const std::string text = log.text();
    EXPECT_NE(text.find("WARNING"), std::string::npos) << text;
    EXPECT_NE(text.find("hat failed to find behavior: collide"), std::string::npos) << text;
    EXPECT_NE(ship->behavior(Symbol(u"default")), nullptr);
}

// Each value of the wrong type is skipped and logged, and its field keeps its default. Inside
// lists, entries of the wrong kind drop out while the good ones stay. A behaviors value given as a
// list instead of a record is ignored as a whole.
TEST_F(ShipDefinitionTest, ValuesOfAnotherTypeAreLeftOutWithALogLine) {
    testing_support::CaptureStream log;
    const auto ship = read(u"( name: 'odd' width: 'wide' initialHealth: [ 3 ] "
                           u"  collisionSpheres: [ 5 ( radius: 2 ) ] cannonData: 'yes' "
                           u"  behaviors: ( default: 3 sink: ( steps: [ 'step' ( duration: 1 ) ] ) ) )");
    // This second read gives behaviors as a list. The checks below show default is still absent,
    // so this read added nothing.
    ship->read(dictionary(u"( behaviors: [ ( default: ( ) ) ] )"));
    EXPECT_FLOAT_EQ(ship->width(), 100.0f);
    EXPECT_EQ(ship->initialHealth(), 1u);
    // Of the entries 5 and ( radius: 2 ), only the record survives.
    EXPECT_EQ(ship->sphereCount(), 1u);
    EXPECT_FALSE(ship->hasCannonData());
    EXPECT_FALSE(ship->hasBehavior(Symbol(u"default")));
    ASSERT_TRUE(ship->hasBehavior(Symbol(u"sink")));
    // The 'step' string among the steps is dropped, which leaves only the step with duration 1.
    EXPECT_EQ(ship->behavior(Symbol(u"sink"))->stepCount(), 1u);
    const std::string text = log.text();
    // Each skipped key must appear in the captured log, including the list form of 'behaviors'
    // from the second read.
    for (const char* key : {"'width'", "'initialHealth'", "'cannonData'", "behavior 'default'", "'behaviors'"})
        EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
}

}  // namespace
