/*
 * Checks how data records are read from dictionaries: ammunition defaults, its keys and count
 * bounds, animal skeleton tables, build pickup kinds and the cells they cover, and the tunables
 * option table written out and read back. Each test builds a dictionary, either parsed by the
 * fixture's dictionary helper or filled by hand, passes it to a read method and compares fields. A
 * CaptureStream catches what reading logs for bad values. The tunables test saves the global
 * tunables and restores them at the end, because reading the table changes shared state.
 */
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AnimalDefinition.h"
#include "Pirates/source/BuildPickup.h"
#include "Pirates/source/PiratesTunables.h"
#include "PiratesTesting.h"
#include "minigame/OptionTable.h"

namespace {

using pirates_testing::PiratesTest;

TEST_F(PiratesTest, AmmunitionReadFromNothingKeepsEveryDefault) {
    pirates::AmmoDefinition ammo;
    // An empty dictionary changes no field, so every value checked below is the constructor's
    // default.
    ammo.read(dictionary(u"( )"));
    EXPECT_EQ(ammo.name, Symbol::empty());
    EXPECT_EQ(ammo.text.numChars(), 0u);
    EXPECT_FLOAT_EQ(ammo.radius, 1.0f);
    EXPECT_FLOAT_EQ(ammo.firingDelay, 0.7f);
    EXPECT_FLOAT_EQ(ammo.firingSpeed, 100.0f);
    EXPECT_TRUE(ammo.autoFire);
    EXPECT_FLOAT_EQ(ammo.maxCannonAngle, 90.0f);
    EXPECT_FLOAT_EQ(ammo.artScale, 1.0f);
    EXPECT_FLOAT_EQ(ammo.tailDuration, 1.0f);
    EXPECT_FLOAT_EQ(ammo.tailWidthStart, 10.0f);
    EXPECT_FLOAT_EQ(ammo.tailWidthEnd, 5.0f);
    EXPECT_EQ(ammo.reticle, Symbol(u"reticle"));
    EXPECT_EQ(ammo.reticleDim, Symbol(u"reticleDim"));
    EXPECT_TRUE(ammo.expiresOnContact);
    EXPECT_TRUE(ammo.expiresInWater);
    EXPECT_EQ(ammo.damage, 1u);
    EXPECT_EQ(ammo.packetsPerBarrel, 10u);
    EXPECT_EQ(ammo.projectilesPerShot, 1u);
    EXPECT_EQ(ammo.shotsPerPacket, 1u);
    EXPECT_FLOAT_EQ(ammo.shotDelay, 0.0f);
    EXPECT_EQ(ammo.fireScript.size(), 0u);
    EXPECT_FLOAT_EQ(ammo.flightScriptDelay, 1.0f);
}

TEST_F(PiratesTest, AmmunitionReadsItsKeys) {
    pirates::AmmoDefinition ammo;
    testing_support::CaptureStream log;
    // radius appears twice: the later 'big' is not a number, and the checks show the earlier 3 is
    // kept. The capture stream holds whatever that logs so it stays out of the test output.
    ammo.read(dictionary(u"( name: 'banana' radius: 3 firingDelay: 0.2 firingSpeed: 250 autoFire: 'false' "
                         u"  maxCannonAngle: 60 icon: 'bananaIcon' artScale: 2 skeleton: 'bananaFly' "
                         u"  tailTexture: 'yellowTail' tailDuration: 0.5 tailWidthStart: 8 tailWidthEnd: 2 "
                         u"  reticle: 'bananaReticle' reticleDim: 'bananaReticleDim' expiresOnContact: 'false' "
                         u"  expiresInWater: 'false' damage: 0 packetsPerBarrel: 3 projectilesPerShot: 3 "
                         u"  shotsPerPacket: 2 shotDelay: 0.1 fireScript: { 1 } splatScript: { 2 } "
                         u"  splashScript: { 3 } flightScript: { 4 5 } flightScriptDelay: 0 text: \"Bananas\" "
                         u"  radius: 'big' )"));
    EXPECT_EQ(ammo.name, Symbol(u"banana"));
    EXPECT_FLOAT_EQ(ammo.radius, 3.0f);
    EXPECT_FLOAT_EQ(ammo.firingDelay, 0.2f);
    EXPECT_FLOAT_EQ(ammo.firingSpeed, 250.0f);
    EXPECT_FALSE(ammo.autoFire);
    EXPECT_FLOAT_EQ(ammo.maxCannonAngle, 60.0f);
    EXPECT_EQ(ammo.icon, Symbol(u"bananaIcon"));
    EXPECT_FLOAT_EQ(ammo.artScale, 2.0f);
    EXPECT_EQ(ammo.skeleton, Symbol(u"bananaFly"));
    EXPECT_EQ(ammo.tailTexture, Symbol(u"yellowTail"));
    EXPECT_FLOAT_EQ(ammo.tailDuration, 0.5f);
    EXPECT_FLOAT_EQ(ammo.tailWidthStart, 8.0f);
    EXPECT_FLOAT_EQ(ammo.tailWidthEnd, 2.0f);
    EXPECT_EQ(ammo.reticle, Symbol(u"bananaReticle"));
    EXPECT_EQ(ammo.reticleDim, Symbol(u"bananaReticleDim"));
    EXPECT_FALSE(ammo.expiresOnContact);
    EXPECT_FALSE(ammo.expiresInWater);
    EXPECT_EQ(ammo.damage, 0u);
    EXPECT_EQ(ammo.packetsPerBarrel, 3u);
    EXPECT_EQ(ammo.projectilesPerShot, 3u);
    EXPECT_EQ(ammo.shotsPerPacket, 2u);
    EXPECT_FLOAT_EQ(ammo.shotDelay, 0.1f);
    // A script's size is its number of entries, so { 4 5 } gives 2.
    EXPECT_EQ(ammo.fireScript.size(), 1u);
    EXPECT_EQ(ammo.splatScript.size(), 1u);
    EXPECT_EQ(ammo.splashScript.size(), 1u);
    EXPECT_EQ(ammo.flightScript.size(), 2u);
    EXPECT_FLOAT_EQ(ammo.flightScriptDelay, 0.0f);
    // No key fills the text.
    EXPECT_EQ(ammo.text.numChars(), 0u);
}

TEST_F(PiratesTest, AmmunitionCountsAreBounded) {
    // A packet fires all its shots at once without a delay: huge counts would
    // make millions of projectiles in one update.
    struct Case {
        const char16_t* text;
        std::uint32_t projectiles, shots;
        bool logged;
    };
    // The first case sits exactly on the caps, 16 projectiles and 32 shots, which pass unlogged.
    // Values above them are cut to the caps and logged. A negative projectile count also comes out
    // as 16, while shots keep their default of 1.
    const Case cases[] = {
        {u"( projectilesPerShot: 16 shotsPerPacket: 32 )", 16, 32, false},
        {u"( name: 'swarm' projectilesPerShot: 1000000 shotsPerPacket: 33 )", 16, 32, true},
        {u"( projectilesPerShot: -1 )", 16, 1, true},
    };
    for (const Case& c : cases) {
        pirates::AmmoDefinition ammo;
        testing_support::CaptureStream log;
        ammo.read(dictionary(c.text));
        EXPECT_EQ(ammo.projectilesPerShot, c.projectiles);
        EXPECT_EQ(ammo.shotsPerPacket, c.shots);
        // Only a case with an out-of-range value produces the read method's log line, which starts
        // with its qualified name and a quote.
        EXPECT_EQ(log.text().find("pirates::AmmoDefinition::read: '") != std::string::npos, c.logged);
    }
}

TEST_F(PiratesTest, AnimalsReadTheirSkeletonsShared) {
    const bang::Dictionary described =
        dictionary(u"( name: 'monkey' skeletons: ( behindCannon: 'monkeyBehind' frozen: 'monkeyCold' ) artScale: 0.5 )");
    pirates::AnimalDefinition animal;
    animal.read(described);
    EXPECT_EQ(animal.name, Symbol(u"monkey"));
    EXPECT_FLOAT_EQ(animal.artScale, 0.5f);
    EXPECT_EQ(animal.skeletons.lookup(Symbol(u"frozen"))->symbol(), Symbol(u"monkeyCold"));
    // The stored skeleton table compares equal to the dictionary in the source record.
    EXPECT_EQ(animal.skeletons, described.lookup(Symbol(u"skeletons"))->dictionary());
    testing_support::CaptureStream log;
    // Wrongly typed values leave the earlier artScale of 0.5 and a non-empty skeleton table in
    // place.
    animal.read(dictionary(u"( skeletons: [ 'x' ] artScale: 'small' )"));
    EXPECT_FLOAT_EQ(animal.artScale, 0.5f);
    EXPECT_FALSE(animal.skeletons.isEmpty());
}

TEST(BuildPickupTest, KindsAndCoveredCells) {
    struct Case {
        const char16_t* type;
        std::int32_t kind;
        unsigned cells;
    };
    // A sand dollar covers one cell. Every other kind covers a 2×2 block.
    const Case cases[] = {
        {u"sandDollar", pirates::BuildPickup::KIND_SAND_DOLLAR, 1},
        {u"extraCannonMonkey", pirates::BuildPickup::KIND_CANNON_MONKEY, 4},
        {u"extraCannonCrab", pirates::BuildPickup::KIND_CANNON_CRAB, 4},
        {u"extraPieces", pirates::BuildPickup::KIND_EXTRA_PIECES, 4},
    };
    for (const Case& c : cases) {
        bang::Dictionary described;
        described.insert(Symbol(u"type"), bang::Token(Symbol(c.type)));
        described.insert(Symbol(u"center"), math::GridAddress(3, 5).toArray());
        pirates::BuildPickup pickup;
        pickup.read(described);
        EXPECT_EQ(pickup.kind(), c.kind);
        EXPECT_EQ(pickup.cellCount(), c.cells);
        EXPECT_EQ(pirates::BuildPickup::kindName(c.kind), Symbol(c.type));
        // copy returns a new pickup that the caller owns, with the same kind and centre.
        std::unique_ptr<pirates::BuildPickup> copy(pickup.copy());
        EXPECT_EQ(copy->kind(), c.kind);
        EXPECT_EQ(copy->center(), math::GridAddress(3, 5));
    }
    // The centre is the cell of the largest x and y of the four.
    bang::Dictionary crab;
    crab.insert(Symbol(u"type"), bang::Token(Symbol(u"extraCannonCrab")));
    crab.insert(Symbol(u"center"), math::GridAddress(3, 5).toArray());
    pirates::BuildPickup pickup;
    pickup.read(crab);
    // With the centre at (3, 5), the four cells reach one less in x and in y, so (2, 4) to (3, 5).
    const std::pair<std::int64_t, std::int64_t> expected[] = {{2, 4}, {3, 4}, {2, 5}, {3, 5}};
    for (unsigned i = 0; i < 4; ++i) {
        std::int64_t x = 0, y = 0;
        pickup.cell(i, x, y);
        EXPECT_EQ(std::make_pair(x, y), expected[i]) << i;
        EXPECT_TRUE(pickup.coversCell(math::GridAddress(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))));
    }
    // (4, 5) lies beside the block and is not covered.
    EXPECT_FALSE(pickup.coversCell(math::GridAddress(4, 5)));
    // A 4×6 grid holds x up to 3 and y up to 5, so the block fits. In a 3×6 grid, x = 3 is
    // outside.
    EXPECT_TRUE(pickup.liesInside(math::GridAddress(4, 6)));
    EXPECT_FALSE(pickup.liesInside(math::GridAddress(3, 6)));
    // A centre in the first column or row reaches off the grid.
    crab.insert(Symbol(u"center"), math::GridAddress(0, 5).toArray());
    pickup.read(crab);
    EXPECT_FALSE(pickup.liesInside(math::GridAddress(10, 10)));
    // Another name leaves the pickup without a kind.
    crab.insert(Symbol(u"type"), bang::Token(Symbol(u"chest")));
    pickup.read(crab);
    EXPECT_FALSE(pickup.hasKind());
    EXPECT_EQ(pirates::BuildPickup::kindName(pickup.kind()), Symbol::empty());
    EXPECT_FALSE(pirates::BuildPickup().hasKind());
}

TEST(PiratesTunablesTest, WritingGivesTheTwentyThreeKeysInForce) {
    // The global tunables are copied so they can be restored at the end and later tests see them
    // unchanged.
    const pirates::Tunables kept = pirates::tunables();
    bang::Dictionary options;
    pirates::tunableTable().write(options);
    // All 23 keys are written with their current values. Booleans go out as the symbols 'true' and
    // 'false'.
    EXPECT_EQ(options.keyVector().size(), 23u);
    EXPECT_FLOAT_EQ(options.lookup(Symbol(u"firingRange"))->number(), 750.0f);
    EXPECT_EQ(options.lookup(Symbol(u"singlePlayerShots"))->symbol(), Symbol(u"true"));
    EXPECT_EQ(options.lookup(Symbol(u"showGrid"))->symbol(), Symbol(u"false"));
    // Reading back what was written changes nothing; a symbol other than false reads true.
    pirates::tunables().showGrid = true;
    // Reading the written table puts showGrid back to the false that was written.
    pirates::tunableTable().read(options);
    EXPECT_FALSE(pirates::tunables().showGrid);
    bang::Dictionary some;
    some.insert(Symbol(u"showHoles"), bang::Token(Symbol(u"yes")));
    some.insert(Symbol(u"freeBuildPieces"), bang::Token(12.0f));
    // A partial dictionary changes only its keys: the symbol 'yes' reads as true, the number 12.0
    // becomes the unsigned 12, and firingRange keeps 750.
    pirates::tunableTable().read(some);
    EXPECT_TRUE(pirates::tunables().showHoles);
    EXPECT_EQ(pirates::tunables().freeBuildPieces, 12u);
    EXPECT_FLOAT_EQ(pirates::tunables().firingRange, 750.0f);
    pirates::tunables() = kept;
}

}  // namespace
