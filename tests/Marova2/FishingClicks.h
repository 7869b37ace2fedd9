#pragma once
// marova2_testing::FishingClicks<Fixture>: fishing played by the player's
// clicks, for the in-process tests on data/ (Fixture: GameFixture or one
// derived from it). `stillOthers()` holds the other animals where they
// stand; `monkeyTakes(item)` has the monkey pick up a pole (or put on a hat)
// at a click. The monkey holds a pole; `cast(monkey, sea)` clicks the
// sea point (the monkey walks to the beach first when it must, and the view
// pans to that side) and clicks it again to cast; `hook(monkey)` plays until
// a fish is on the line; `reelIn(monkey, sea)` clicks in time and waits for
// the catch's page and for the catch to land under it: the landed fish,
// which the page names.

#include <gtest/gtest.h>

#include <string>

#include "animal/Action.h"
#include "animal/Animal.h"
#include "gui/Label.h"
#include "interaction/FishingInteraction.h"
#include "item/ItemDefinition.h"
#include "item/ItemFish.h"
#include "item/ItemFishingPole.h"

namespace marova2_testing {

template <class Fixture>
class FishingClicks : public Fixture {
protected:
    using Fish = interaction::InteractionFish;

    static Fish* fishingOf(animal::Animal& animal) { return dynamic_cast<Fish*>(animal.currentInteraction()); }
    static item::ItemFishingPole* poleOf(animal::Animal& animal) {
        return dynamic_cast<item::ItemFishingPole*>(animal.firstHeld());
    }

    // The animals but the monkey wait where they stand.
    static void stillOthers() {
        for (const char16_t* name : {u"crab", u"hannah", u"horatio"})
            if (animal::Animal* other = Fixture::animalNamed(name)) Fixture::holdStill(*other);
    }
    // Clicks on the item (its picture posed first, as the player sees it)
    // until the monkey holds or wears it and is done taking it; it then
    // waits for the next click. Whether it took it.
    bool monkeyTakes(item::Item& item) {
        animal::Animal* monkey = Fixture::animalNamed(u"monkey");
        if (!monkey) return false;
        const Symbol name = item.definitionName();
        this->draw();
        this->clickWorld(item.position() + math::Vector3D(0.0f, 4.0f, 0.0f));
        if (!this->secondsUntil([&] {
                return (monkey->hasHeldNamed(name) || monkey->hasWornNamed(name)) && !fishingOf(*monkey) &&
                       !monkey->isInInteraction(Symbol(u"pickUpItem")) && !monkey->isInInteraction(Symbol(u"donItem"));
            }, 20.0f))
            return false;
        Fixture::holdStill(*monkey);
        return true;
    }

    // A monkey still fishing, ready to cast, needs only the second click.
    // Whether the line is in the water, waiting for a bite.
    bool cast(animal::Animal& monkey, const math::Vector3D& sea) {
        if (!fishingOf(monkey)) {
            this->clickWorld(sea);
            if (!fishingOf(monkey)) return false;
            if (!this->secondsUntil([&] { return fishingOf(monkey) && fishingOf(monkey)->state() == Fish::READY_TO_CAST; },
                                    30.0f))
                return false;
            this->play(2.0f);   // the view pans to the side fished
        }
        Fish* fishing = fishingOf(monkey);
        if (fishing->state() != Fish::READY_TO_CAST) return false;
        this->clickWorld(sea);
        return this->secondsUntil([&] { return fishingOf(monkey) == fishing && fishing->state() == Fish::WAITING_FOR_BITE; },
                                  15.0f)
            .has_value();
    }
    // Plays until a fish is on the line: whether one is.
    bool hook(animal::Animal& monkey) {
        Fish* fishing = fishingOf(monkey);
        return fishing && this->secondsUntil([&] {
                              return fishingOf(monkey) == fishing && fishing->state() == Fish::FISH_ON_LINE;
                          }, 10.0f)
                              .has_value();
    }
    // The click that reels the hooked fish in; the page shows the catch,
    // which lands under it: the landed fish, null when none landed.
    item::ItemFish* reelIn(animal::Animal& monkey, const math::Vector3D& sea) {
        this->clickWorld(sea);
        if (!this->secondsUntil([] { return Fixture::currentScreen() == "itemDiscovered"; }, 10.0f)) return nullptr;
        this->play(2.0f);   // reeled in, the catch lands
        auto* label = dynamic_cast<GUI::Label*>(Fixture::widget(u"itemDiscovered", u"itemName"));
        item::ItemFish* landed = nullptr;
        for (item::Item* item = Fixture::island().firstItem(); item; item = Fixture::island().nextItem(item))
            if (auto* fish = dynamic_cast<item::ItemFish*>(item); fish && fish->state() == item::ItemFish::LANDED)
                landed = fish;
        if (landed) {
            EXPECT_EQ(label ? label->text().text().toUtf8() : std::string(), landed->definition()->displayName().toUtf8())
                << "the page names the catch";
        }
        EXPECT_EQ(monkey.action() ? monkey.action()->name() : Symbol(), Symbol(u"fishingRetrievedFish"));
        return landed;
    }
};

}  // namespace marova2_testing
