// The shop's goods for the island in process on data/: each is bought
// through its dock (which scrolls to it), put down on the home island, and
// does what it is for when the player clicks it or the monkey uses it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "animal/Action.h"
#include "animal/AnimalDefinition.h"
#include "island/Effect.h"
#include "island/Area.h"
#include "item/ItemBlender.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemKite.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemMinibar.h"
#include "math/Atom3D.h"
#include "shop/ShopInventory.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"
#include "particleSystem/ParticleSystem.h"

namespace marova2_testing {

class IslandGoodsTest : public GameFixture {
protected:
    // A new player on the home island, with sand dollars to spend.
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
        // Past the first task, whose chest would take the purchases' sand
        // dollars and its monkey wait for its ball: island life, as the
        // tester page starts it.
        ASSERT_TRUE(reachHomeAtTask(u"enjoyOutsetIsland"));
        if (isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
        player()->setSandDollars(5000);
    }

    // Bought from its dock and put down at the ground point (x, z) of the
    // island's flat top: the item put down there.
    item::Item* buy(unsigned tab, const char16_t* name, float x, float z) {
        const math::Vector3D ground(x, 30.0f, z);
        const math::Vector2D at = project(ground);
        EXPECT_TRUE(buyNamedFromDock(tab, name, at)) << "no dock sold " << String(name).toUtf8();
        item::Item* nearest = nullptr;
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
            if (item->definitionName() == Symbol(name) &&
                (!nearest || (item->position() - ground).length() < (nearest->position() - ground).length()))
                nearest = item;
        return nearest;
    }
    // Out of the shop and back on the island (the first task's chest may come
    // first); Hannah and Horatio held still unless asked.
    void leaveShop(bool newcomersFree = false) {
        leaveTheShop();
        if (HasFailure()) return;
        // The first task's chest brings its ball before the island is the player's again.
        auto delivered = [] {
            for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
                if (item->isSpecial()) return true;
            return false;
        };
        if (currentScreen() == "task") {
            ASSERT_TRUE(secondsUntil(delivered, 10.0f)) << "the chest brings nothing";
        }
        // Hannah and Horatio, on the island from this task on, wait at the
        // back where they come: these cases are the monkey's and the
        // player's clicks, which they would walk in front of.
        for (const char16_t* name : {u"hannah", u"horatio"})
            if (animal::Animal* animal = animalNamed(name); animal && !newcomersFree) holdStill(*animal);
        play(1.0f);
    }
    // A click on the item's picture where nothing stands before it: the
    // point of that kind nearest above its foot.
    void clickItem(item::Item& item) {
        // A monkey showing what it wishes for takes the click for itself, and
        // an item faded before an animal lets it through.
        if (animal::Animal* monkey = animalNamed(u"monkey"))
            secondsUntil([&] { return !monkey->isInInteraction(Symbol(u"desire")) && item.occlusionLevel() == 0; },
                         20.0f);
        const math::Vector2D foot = project(item.position());
        for (float up = 0.0f; up <= 60.0f; up += 1.0f)
            for (float across : {0.0f, -3.0f, 3.0f, -6.0f, 6.0f, -10.0f, 10.0f, -15.0f, 15.0f, -20.0f, 20.0f}) {
                // A whole pixel, as the click gives it.
                const math::Vector2D at(std::round(foot.x + across), std::round(foot.y + up));
                if (island().pickAt(at, animalNamed(u"monkey")).object == &item) {
                    click(at);
                    return;
                }
            }
        ADD_FAILURE() << "nothing of " << item.definitionName().toString().toUtf8() << " shows near its foot"
                      << " (faded: " << item.occlusionLevel() << ")";
    }
    // The vertices the item draws in its main pass.
    std::size_t drawnVertices(item::Item& item) {
        canvas->flushBatch();
        canvas->batches.clear();
        item.render3D(*canvas, Symbol::empty());
        canvas->flushBatch();
        std::size_t count = 0;
        for (const video_testing::RecordedBatch& batch : canvas->batches) count += batch.vertices.size();
        return count;
    }
    // The particles alive in the item's own system.
    static unsigned liveParticles(const item::Item& item) {
        unsigned count = 0;
        if (ParticleSystem* system = item.particleSystem())
            for (unsigned i = 0; i < system->emitterCount(); ++i) count += system->emitter(i)->liveCount();
        return count;
    }
    static std::vector<island::Effect*> effectsOf(const char16_t* particleSystem) {
        std::vector<island::Effect*> found;
        for (island::Object* object = island().firstObject(); object; object = object->next())
            if (island::Effect* effect = object->asEffect())
                if (effect->particleSystemName() == Symbol(particleSystem)) found.push_back(effect);
        return found;
    }
    // The player's click on the item, until the monkey takes up the
    // interaction.
    void sendMonkeyTo(item::Item& item, const char16_t* interaction) {
        animal::Animal* monkey = animalNamed(u"monkey");
        ASSERT_NE(monkey, nullptr);
        for (int attempt = 0; attempt < 5; ++attempt) {
            clickItem(item);
            if (secondsUntil([&] { return monkey->isInInteraction(Symbol(interaction)); }, 1.0f)) return;
        }
        FAIL() << "the monkey does not take up " << String(interaction).toUtf8() << ": " << interactionOf(*monkey);
    }
    static float kiteHeight(const item::ItemKite& kite) { return kite.body().atom(kite.bodyAtom())->position.y; }
    static std::string interactionOf(animal::Animal& animal) {
        interaction::Interaction* current = animal.currentInteraction();
        return current ? current->name().toNonNullString().toUtf8() : std::string();
    }
};

// Each light: a click lights it (its fire burns, its glow is drawn and the
// island's lighting no longer darkens it), the next puts it out.
TEST_F(IslandGoodsTest, EachLightIsLitAndPutOutByAClick) {
    const struct {
        const char16_t* name;
        float x, z;
        bool burns;   // a particle system of its own
    } lights[] = {
        {u"lantern", 180.0f, 150.0f, false},
        {u"campfire", -60.0f, 60.0f, true},
        {u"candle", 20.0f, 60.0f, true},
        {u"tikiTorch", 100.0f, 60.0f, true},
    };
    for (const auto& light : lights) ASSERT_NE(buy(COMFORT, light.name, light.x, light.z), nullptr);
    leaveShop();
    for (const auto& light : lights) {
        SCOPED_TRACE(String(light.name).toUtf8());
        item::Item* item = itemNamed(light.name);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isTinted());
        if (light.burns) {
            ASSERT_NE(item->particleSystem(), nullptr);
        }
        EXPECT_EQ(liveParticles(*item), 0u) << "it burns before it is lit";
        const std::size_t unlit = drawnVertices(*item);
        clickItem(*item);
        play(0.5f);
        EXPECT_FALSE(item->isTinted()) << "lit, it is drawn in its own light";
        EXPECT_GT(drawnVertices(*item), unlit) << "its flame and glow are drawn";
        if (light.burns) {
            EXPECT_GT(liveParticles(*item), 0u) << "its fire burns";
            play(5.0f);
            EXPECT_GT(liveParticles(*item), 0u) << "its fire burns on";
        }
        clickItem(*item);
        EXPECT_TRUE(item->isTinted()) << "put out";
        play(2.0f);   // the last flames fade
        EXPECT_EQ(liveParticles(*item), 0u);
        EXPECT_EQ(drawnVertices(*item), unlit);
    }
}

// The firework: lit by a click, its fuse burns two seconds before it fires;
// once its sparks are spent it bursts over the island, and the burst goes
// when it has burnt out.
TEST_F(IslandGoodsTest, AFireworkBurnsItsFuseFiresAndBursts) {
    ASSERT_NE(buy(FUN, u"firework", -40.0f, 80.0f), nullptr);
    leaveShop();
    item::Item* firework = itemNamed(u"firework");
    ASSERT_NE(firework, nullptr);
    ASSERT_NE(firework->particleSystem(), nullptr);
    clickItem(*firework);
    play(1.8f);
    EXPECT_EQ(liveParticles(*firework), 0u) << "it fires before its fuse has burnt";
    play(0.4f);
    ASSERT_EQ(itemNamed(u"firework"), firework);
    EXPECT_GT(liveParticles(*firework), 0u) << "it fires after 2 s";
    play(1.0f);
    ASSERT_EQ(itemNamed(u"firework"), firework) << "its sparks fly";
    EXPECT_TRUE(effectsOf(u"fireworkBurst").empty());
    ASSERT_TRUE(secondsUntil([&] { return itemNamed(u"firework") == nullptr; }, 5.0f)) << "it bursts";
    EXPECT_EQ(effectsOf(u"fireworkBurst").size(), 1u);
    EXPECT_TRUE(secondsUntil([&] { return effectsOf(u"fireworkBurst").empty(); }, 5.0f)) << "the burst ends";
}

// The moai and the stepping stone play their activation when clicked (from
// its start on every click); the fountain's jet starts and stops.
TEST_F(IslandGoodsTest, SceneryAnswersAClick) {
    item::Item* moai = buy(COMFORT, u"moai", -120.0f, 100.0f);
    item::Item* stone = buy(COMFORT, u"steppingStone", 0.0f, 150.0f);
    item::Item* fountain = buy(COMFORT, u"waterFountain", 120.0f, 100.0f);
    ASSERT_TRUE(moai && stone && fountain);
    leaveShop();
    moai = itemNamed(u"moai");
    stone = itemNamed(u"steppingStone");
    fountain = itemNamed(u"waterFountain");
    ASSERT_TRUE(moai && stone && fountain);
    const struct {
        item::Item* item;
        const char16_t* activated;
    } activations[] = {{moai, u"moaiActivate"}, {stone, u"steppingStoneActivate"}};
    for (const auto& row : activations) {
        SCOPED_TRACE(String(row.activated).toUtf8());
        EXPECT_NE(row.item->skeletonName(), Symbol(row.activated));
        clickItem(*row.item);
        EXPECT_EQ(row.item->skeletonName(), Symbol(row.activated));
    }
    ASSERT_NE(fountain->particleSystem(), nullptr);
    EXPECT_EQ(liveParticles(*fountain), 0u) << "the jet runs before it is started";
    clickItem(*fountain);
    play(0.5f);
    EXPECT_GT(liveParticles(*fountain), 0u);
    clickItem(*fountain);
    play(1.0f);
    EXPECT_EQ(liveParticles(*fountain), 0u);
}

// The rug lies flat on the ground: it is hit on it, near its corners too,
// but not above it, where an upright picture of its size would stand, nor
// beyond its edges.
TEST_F(IslandGoodsTest, TheRugIsHitOnlyInsideItsOutline) {
    ASSERT_NE(buy(COMFORT, u"rug", 0.0f, 120.0f), nullptr);
    leaveShop();
    item::Item* rug = itemNamed(u"rug");
    ASSERT_NE(rug, nullptr);
    const math::Vector3D middle = rug->position();
    // The rug is 70 across each way; points 30 from its middle are on it, 40 off it.
    const struct {
        float x, z;
        bool on;
    } points[] = {{0.0f, 0.0f, true},    {-30.0f, -30.0f, true}, {30.0f, 30.0f, true},  {30.0f, -30.0f, true},
                  {-40.0f, 0.0f, false}, {0.0f, 40.0f, false},   {0.0f, -40.0f, false}, {40.0f, 40.0f, false}};
    for (const auto& point : points) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.z));
        EXPECT_EQ(rug->hitTest(project(middle + math::Vector3D(point.x, 0.0f, point.z))), point.on);
    }
    const math::Vector2D farEdge = project(middle + math::Vector3D(0.0f, 0.0f, -35.0f));
    EXPECT_FALSE(rug->hitTest(farEdge + math::Vector2D(0.0f, 15.0f))) << "above the rug";
}

// The dispenser and the minibar: once one offers its food or drink, a click
// on it sends the monkey to take it and eat or drink it.
TEST_F(IslandGoodsTest, TheMonkeyTakesWhatTheMachinesOffer) {
    item::Item* dispenser = buy(FOOD, u"foodDispenser", 60.0f, 120.0f);
    item::Item* minibar = buy(FOOD, u"minibar", 200.0f, 100.0f);
    ASSERT_TRUE(dispenser && minibar);
    leaveShop();
    const struct {
        const char16_t* machine;
        const char16_t* taking;
    } machines[] = {{u"foodDispenser", u"takeFoodFromDispenser"}, {u"minibar", u"takeMinibarDrink"}};
    for (const auto& row : machines) {
        SCOPED_TRACE(String(row.machine).toUtf8());
        item::Item* machine = itemNamed(row.machine);
        ASSERT_NE(machine, nullptr);
        // What it holds out.
        auto offer = [machine]() -> item::Item* {
            if (auto* dispenser = dynamic_cast<item::ItemFoodDispenser*>(machine)) return dispenser->food();
            if (auto* minibar = dynamic_cast<item::ItemMinibar*>(machine)) return minibar->drink();
            return nullptr;
        };
        animal::Animal* monkey = animalNamed(u"monkey");
        ASSERT_NE(monkey, nullptr);
        ASSERT_TRUE(secondsUntil([&] { return offer() != nullptr; }, 25.0f)) << "it offers nothing";
        sendMonkeyTo(*machine, row.taking);
        ASSERT_TRUE(secondsUntil([&] { return offer() == nullptr; }, 20.0f)) << "taken";
        EXPECT_TRUE(secondsUntil([&] { return monkey->hasHeld(); }, 5.0f));
        EXPECT_TRUE(secondsUntil([&] { return !monkey->hasHeld(); }, 20.0f)) << "eaten or drunk";
    }
}

// The blender: the monkey takes up a fruit the player clicks and throws it
// into the blender the player clicks next; a second click on the blender
// switches it on, and it throws a glass of the fruit's juice, which an
// animal drinks.
TEST_F(IslandGoodsTest, TheMonkeyBlendsAFruitIntoADrinkThatIsDrunk) {
    ASSERT_NE(buy(FOOD, u"mango", -40.0f, 140.0f), nullptr);
    ASSERT_NE(buy(FOOD, u"blender", 40.0f, 140.0f), nullptr);
    leaveShop();
    auto* blender = dynamic_cast<item::ItemBlender*>(itemNamed(u"blender"));
    item::Item* mango = itemNamed(u"mango");
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_TRUE(blender && mango && monkey);
    sendMonkeyTo(*mango, u"pickUpItem");
    ASSERT_TRUE(secondsUntil([&] { return monkey->hasHeld(); }, 20.0f)) << interactionOf(*monkey);
    ASSERT_TRUE(secondsUntil([&] { return !monkey->isInInteraction(Symbol(u"pickUpItem")); }, 5.0f));
    sendMonkeyTo(*blender, u"addItemToBlender");
    ASSERT_TRUE(secondsUntil([&] { return blender->canStartBlending(); }, 20.0f)) << "the fruit lands in the jar";
    EXPECT_FALSE(monkey->hasHeld());
    ASSERT_TRUE(secondsUntil([&] { return !monkey->isInInteraction(Symbol(u"addItemToBlender")); }, 5.0f));
    sendMonkeyTo(*blender, u"startBlender");
    ASSERT_TRUE(secondsUntil([&] { return itemNamed(u"blendedDrink") != nullptr; }, 20.0f)) << "no drink thrown";
    auto* drink = dynamic_cast<item::ItemBlendedDrink*>(itemNamed(u"blendedDrink"));
    ASSERT_NE(drink, nullptr);
    // The mango's orange, mixed into the jar's white.
    EXPECT_GT(drink->color().m_r, drink->color().m_b) << "the drink takes the fruit's colour";
    EXPECT_TRUE(secondsUntil([&] { return blender->state() == 0; }, 3.0f)) << "the blender is empty again";
    interaction::InteractionArgsAnimal drinkIt(monkey);
    ASSERT_TRUE(island().interactionManager().director()->requestInteraction(Symbol(u"drink"), drinkIt,
                                                                             interaction::INTERRUPT_USER));
    EXPECT_TRUE(secondsUntil([&] { return itemNamed(u"blendedDrink") == nullptr && !monkey->hasHeld(); }, 30.0f))
        << "the drink is drunk";
}

// The instruments: a click on the ukulele sends the monkey to pick it up and
// play it; a click on the xylophone has it stand there, the xylophone fixed
// before it, play, and leave it where it stands when done.
TEST_F(IslandGoodsTest, TheMonkeyPlaysTheInstrumentsThePlayerClicks) {
    ASSERT_NE(buy(FUN, u"ukulele", -80.0f, 130.0f), nullptr);
    ASSERT_NE(buy(FUN, u"xylophone", 80.0f, 130.0f), nullptr);
    leaveShop();
    animal::Animal* monkey = animalNamed(u"monkey");
    item::Item* ukulele = itemNamed(u"ukulele");
    item::Item* xylophone = itemNamed(u"xylophone");
    ASSERT_TRUE(monkey && ukulele && xylophone);
    sendMonkeyTo(*ukulele, u"playInstrument");
    ASSERT_TRUE(secondsUntil([&] { return monkey->hasHeldNamed(Symbol(u"ukulele")); }, 20.0f)) << "picked up";
    // The player's click has it play the second way.
    const animal::ActionTable& actions = monkey->definition()->actions();
    EXPECT_TRUE(secondsUntil([&] { return monkey->action() == actions.action(Symbol(u"strumUkulele")); }, 5.0f));
    ASSERT_TRUE(secondsUntil([&] { return !monkey->isInInteraction(Symbol(u"playInstrument")); }, 30.0f));
    // Put down, so that the xylophone is what it plays next.
    monkey->dropHeld();

    const math::Vector3D standing = xylophone->position();
    sendMonkeyTo(*xylophone, u"playInstrument");
    ASSERT_TRUE(secondsUntil([&] { return monkey->hasFixedNamed(Symbol(u"xylophone")); }, 20.0f))
        << "fixed before the monkey";
    EXPECT_TRUE(secondsUntil([&] { return monkey->action() == actions.action(Symbol(u"tapXylophone")); }, 1.0f));
    ASSERT_TRUE(secondsUntil([&] { return !monkey->isInInteraction(Symbol(u"playInstrument")); }, 30.0f));
    EXPECT_FALSE(monkey->hasFixedNamed(Symbol(u"xylophone"))) << "let go when done";
    ASSERT_EQ(itemNamed(u"xylophone"), xylophone) << "back on the island";
    EXPECT_LT((xylophone->position() - standing).length(), 1.0f) << "it stays where it stood";
}

// The hat is put on when clicked, and the monkey celebrates in it; taking up
// the parasol, whose celebration differs from the hat's, takes the hat off
// first (never both at once, which would make the celebration conflict).
TEST_F(IslandGoodsTest, TakingUpTheParasolTakesTheHatOff) {
    ASSERT_NE(buy(FUN, u"strawHat", -60.0f, 130.0f), nullptr);
    ASSERT_NE(buy(FUN, u"parasol", 60.0f, 130.0f), nullptr);
    leaveShop();
    animal::Animal* monkey = animalNamed(u"monkey");
    item::Item* hat = itemNamed(u"strawHat");
    item::Item* parasol = itemNamed(u"parasol");
    ASSERT_TRUE(monkey && hat && parasol);
    sendMonkeyTo(*hat, u"donItem");
    ASSERT_TRUE(secondsUntil([&] { return monkey->hasWornNamed(Symbol(u"strawHat")); }, 20.0f)) << "put on";
    ASSERT_TRUE(secondsUntil([&] { return !monkey->isInInteraction(Symbol(u"donItem")); }, 10.0f));
    EXPECT_EQ(monkey->accessorizedAction(Symbol(u"celebrate")), Symbol(u"celebrateInHat"));
    sendMonkeyTo(*parasol, u"pickUpItem");
    ASSERT_TRUE(secondsUntil([&] { return monkey->hasHeldNamed(Symbol(u"parasol")); }, 20.0f))
        << interactionOf(*monkey);
    EXPECT_FALSE(monkey->hasWornNamed(Symbol(u"strawHat"))) << "the hat came off";
    EXPECT_NE(itemNamed(u"strawHat"), nullptr) << "it lies on the island";
    EXPECT_EQ(monkey->accessorizedAction(Symbol(u"celebrate")), Symbol(u"celebrateWithParasol"));
}

// The water balloons: the monkey takes one up by itself for a
// water-balloon fight and throws it; the balloon bursts where it lands hard,
// with a splash.
TEST_F(IslandGoodsTest, TheMonkeyStartsAWaterBalloonFightAndABalloonBursts) {
    ASSERT_NE(buy(FUN, u"waterBalloon", 100.0f, 60.0f), nullptr);
    ASSERT_NE(buy(FUN, u"waterBalloon", 120.0f, 80.0f), nullptr);
    leaveShop();
    // On the island or in an animal's hands.
    auto balloonsLeft = [&] {
        std::vector<item::Item*> lying;
        island().itemsNamed(Symbol(u"waterBalloon"), lying);
        std::size_t count = lying.size();
        for (const char16_t* name : {u"monkey", u"crab"})
            if (animal::Animal* animal = animalNamed(name)) count += animal->hasHeldNamed(Symbol(u"waterBalloon"));
        return count;
    };
    ASSERT_EQ(balloonsLeft(), 2u) << "a balloon burst as it was put down";
    bool fought = false, splashed = false;
    const auto took = secondsUntil([&] {
        for (const char16_t* name : {u"monkey", u"crab"})
            if (animal::Animal* animal = animalNamed(name))
                fought = fought || animal->isInInteraction(Symbol(u"waterBalloonFight"));
        splashed = splashed || !effectsOf(u"waterBalloonSplash").empty();
        return fought && splashed;
    }, 90.0f);
    EXPECT_TRUE(fought) << "no animal chose a fight";
    EXPECT_TRUE(splashed) << "no balloon burst";
    if (took) {
        EXPECT_LT(balloonsLeft(), 2u) << "the burst balloon is gone";
    }
}

// The kite: held, it rises on the wind and sways; put down, it sinks back
// to the ground (and not through it).
TEST_F(IslandGoodsTest, AHeldKiteRisesAndSinksWhenPutDown) {
    ASSERT_NE(buy(FUN, u"kite", 60.0f, 100.0f), nullptr);
    leaveShop();
    animal::Animal* monkey = animalNamed(u"monkey");
    auto* kite = dynamic_cast<item::ItemKite*>(itemNamed(u"kite"));
    ASSERT_TRUE(monkey && kite);
    const float ground = kite->position().y;
    play(2.0f);
    EXPECT_NEAR(kiteHeight(*kite), ground, 1.0f) << "it lies on the ground";
    sendMonkeyTo(*kite, u"pickUpItem");
    ASSERT_TRUE(secondsUntil([&] { return monkey->hasHeldNamed(Symbol(u"kite")); }, 20.0f))
        << interactionOf(*monkey);
    float turned = 0.0f;
    ASSERT_TRUE(secondsUntil([&] {
        turned = std::max(turned, std::fabs(kite->angle()));
        return kiteHeight(*kite) > ground + 100.0f || !monkey->hasHeldNamed(Symbol(u"kite"));
    }, 5.0f));
    ASSERT_TRUE(monkey->hasHeldNamed(Symbol(u"kite")));
    EXPECT_GT(kiteHeight(*kite), ground + 100.0f) << "the wind lifts it";
    EXPECT_GT(turned, 0.5f) << "it sways";
    monkey->dropHeld();
    EXPECT_TRUE(secondsUntil([&] { return kiteHeight(*kite) < ground + 1.0f; }, 8.0f)) << "put down, it sinks";
    play(1.0f);
    EXPECT_GE(kiteHeight(*kite), ground - 1.0f) << "onto the ground";
}

// The goods put down and nothing clicked: over a while of island life the
// animals (the four of it, Hannah and Horatio free too) take each of them up
// by themselves, with the interactions the
// goods offer, and the crab, which drinks and works the machines too, has a
// pose for each of them.
TEST_F(IslandGoodsTest, TheAnimalsUseTheGoodsUnasked) {
    for (float x : {-120.0f, -90.0f, -60.0f}) ASSERT_NE(buy(FOOD, u"mango", x, 150.0f), nullptr);
    ASSERT_NE(buy(FOOD, u"blender", 0.0f, 150.0f), nullptr);
    ASSERT_NE(buy(FOOD, u"minibar", 120.0f, 150.0f), nullptr);
    ASSERT_NE(buy(FUN, u"strawHat", -100.0f, 60.0f), nullptr);
    item::Item* shovel = buy(FUN, u"shovel", 100.0f, 60.0f);
    ASSERT_NE(shovel, nullptr);
    for (float x : {-40.0f, 40.0f}) ASSERT_NE(buy(FUN, u"waterBalloon", x, 40.0f), nullptr);
    leaveShop(true);
    // The shovel handed to the monkey: a pick-up of its own chooses among
    // every thing that can be held, and may take many minutes to come to the
    // shovel; what it digs then is its own choice.
    animal::Animal* monkey = animalNamed(u"monkey");
    interaction::InteractionArgsAnimalItem fetch(monkey, shovel);
    ASSERT_TRUE(island().interactionManager().director()->requestInteraction(Symbol(u"pickUpItem"), fetch,
                                                                             interaction::INTERRUPT_DIRECTOR));
    ASSERT_TRUE(secondsUntil([&] { return monkey->hasHeldNamed(Symbol(u"shovel")); }, 30.0f)) << interactionOf(*monkey);
    // Likewise a mango handed to the crab: what it then does with it (eat it,
    // drop it, take it to the blender) is its own choice.
    animal::Animal* crab = animalNamed(u"crab");
    ASSERT_NE(crab, nullptr);
    std::vector<item::Item*> mangos;
    island().itemsNamed(Symbol(u"mango"), mangos);
    ASSERT_FALSE(mangos.empty());
    interaction::InteractionArgsAnimalItem fruit(crab, mangos.back());
    ASSERT_TRUE(island().interactionManager().director()->requestInteraction(Symbol(u"pickUpItem"), fruit,
                                                                             interaction::INTERRUPT_DIRECTOR));
    ASSERT_TRUE(secondsUntil([&] { return crab->hasHeldNamed(Symbol(u"mango")); }, 30.0f)) << interactionOf(*crab);
    const std::vector<std::string> wanted = {"drink", "addItemToBlender", "startBlender", "donItem", "dig",
                                             "waterBalloonFight"};
    std::set<std::string> chosen;
    // The animals may well eat every mango before one goes into the
    // blender: a fruit eaten is laid down again where the first lay, so that
    // a blend stays possible whatever they choose first.
    const auto fruitLeft = [&] {
        std::vector<item::Item*> lying;
        island().itemsNamed(Symbol(u"mango"), lying);
        bool held = false;
        for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"})
            if (animal::Animal* animal = animalNamed(name)) held = held || animal->hasHeldNamed(Symbol(u"mango"));
        return !lying.empty() || held;
    };
    const auto took = secondsUntil([&] {
        if (!fruitLeft()) {
            item::Item* mango = item::ItemDatabase::instance().definition(Symbol(u"mango"))->createItem();
            mango->setPosition(island().area()->cellAt(math::Vector3D(-120.0f, 0.0f, 150.0f))->position);
            island().insertObject(mango);
        }
        for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"})
            if (animal::Animal* animal = animalNamed(name))
                if (interaction::Interaction* current = animal->currentInteraction())
                    if (!current->isUserInitiated()) chosen.insert(current->name().toNonNullString().toUtf8());
        return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& name) { return chosen.count(name); });
    }, 1500.0f);
    std::string missing, seen;
    for (const std::string& name : wanted)
        if (!chosen.count(name)) missing += name + " ";
    for (const std::string& name : chosen) seen += name + " ";
    EXPECT_TRUE(took) << "never chosen: " << missing << "\nchosen: " << seen;
    std::printf("the goods used unasked: %.0f s of island time\n", took ? *took : 1500.0f);
}

}  // namespace marova2_testing
