// The upgrade offered at the start of a serving level, on the test data (the
// page "upgrade" with its widget): what each mode adds and when, the level
// standing still and undrawn while the offer is open, no offer on a replay,
// offers that cannot be shown closing at once, the option icons, and the
// buttons' drawing when pressed.

#include <gtest/gtest.h>

#include <string>

#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/Upgrade.h"
#include "IceCreamParlourTesting.h"
#include "animation/Node.h"
#include "bindings/EngineBuiltins.h"
#include "framework/PageServices.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "framework/InputEvent.h"
#include "video/VideoTesting.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

// A serving level in the parlour with one cone, one flavour, the cherry, and
// the offer given (nothing without one).
std::u16string levelOffering(const std::u16string& offer) {
    // Builds a serving level description; the "upgrade" entry is appended only for a non-empty
    // offer, so an empty argument yields a level with no offer at all.
    return u"( duration: 60 goal: 10 expertGoal: 25 customerSpawnDelay: 5 maxCustomers: 3 maxScoops: 2 "
           u"venue: 'parlour' customers: [ 'normal' ] cones: [ 'coneKid' ] flavors: [ 'vanilla' ] "
           u"toppings: [ 'cherry' ] tap: ( interTapDelay: 1 sequence: [ [ 1 5 ] ] ) " +
           (offer.empty() ? std::u16string() : u"upgrade: " + offer) + u" )";
}

std::u16string offer(const std::u16string& mode, const std::u16string& category, const std::u16string& options) {
    // Options are spliced in raw, so callers quote each symbol themselves; title and text are
    // always present here, which is why the reporting test writes its broken offers out by hand.
    return u"( mode: '" + mode + u"' category: '" + category + u"' title: \"New!\" text: \"Pick one\" options: [ " +
           options + u" ] )";
}

bool upgradePageOpen() {
    // True when any open page is named "upgrade".
    for (Symbol name : framework::pageServices().openPageNames())
        if (name == Symbol(u"upgrade")) return true;
    return false;
}

GUI::UpgradeWidget* upgradeWidget() {
    // Null when the "upgrade" page has no widget of that name or the widget is not an
    // UpgradeWidget.
    return dynamic_cast<GUI::UpgradeWidget*>(GUI::findPageWidget(Symbol(u"upgrade"), Symbol(u"upgradeWidget")));
}

}  // namespace

// Each test starts on a running serving level; reread replaces it with one read from text and
// keeps the level's messages in reported.
class ParlourUpgradeTest : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        // The page makers, for the test pages.
        bindings::registerEngineBuiltins(app->scriptManager().system(), false);
        engine = startOnLevel();
        ASSERT_NE(engine->normalLevel(), nullptr);
    }
    // Always the engine's current level, so each reread changes what this returns.
    Level& level() { return *engine->normalLevel(); }
    // A new serving level read from the text; what it reported.
    Level& reread(const std::u16string& text) {
        // The capture covers both createLevel and the read, so reported holds every message the
        // new level gave, including those about its offer.
        testing_support::CaptureStream log;
        engine->createLevel(Symbol::empty());
        level().read(dictionary(text.c_str()));
        reported = log.text();
        return level();
    }
    void run(int updates) {
        testing_support::CaptureStream quiet;
        for (int i = 0; i < updates; ++i) level().update(STEP);
    }
    unsigned flavorCount(Flavor flavor) {
        // Counts inventory entries, so a flavour held twice counts 2, as vanilla does once a
        // second tub of it is chosen.
        unsigned count = 0;
        for (unsigned i = 0; i < level().inventory()->flavorCount(); ++i)
            count += level().inventory()->flavor(i) == flavor ? 1u : 0u;
        return count;
    }

    IceCreamParlour* engine = nullptr;
    std::string reported;
};

TEST_F(ParlourUpgradeTest, AddAutoAddsDuringTheReadAndTheFirstUpdateRebuildsTheStationsBeforeTheClockRuns) {
    Level& serving = reread(levelOffering(offer(u"addAuto", u"flavor", u"'chocolate'")));
    // addAuto needs no page: the chocolate is in the inventory as soon as the read ends, and no
    // "Upgrade" message is reported.
    EXPECT_EQ(reported.find("Upgrade"), std::string::npos) << reported;
    EXPECT_EQ(flavorCount(CHOCOLATE), 1u) << "added during the read";
    ASSERT_NE(serving.upgrade(), nullptr);
    EXPECT_TRUE(serving.upgrade()->isDone());
    EXPECT_FALSE(upgradePageOpen());

    // The first update drops the finished upgrade and builds the chocolate station, and the clock
    // still advances by one STEP in that same update.
    run(1);
    EXPECT_EQ(serving.upgrade(), nullptr);
    EXPECT_NE(serving.parlour()->flavorStation(CHOCOLATE), nullptr);
    EXPECT_FLOAT_EQ(serving.elapsed(), STEP) << "the clock runs in the same frame";
}

TEST_F(ParlourUpgradeTest, AnOpenOfferStopsTheClockTheInputAndTheDrawingUntilAButtonChooses) {
    // The labels come from the interface's script of the category.
    app->scriptManager().defineProcedureFromText(String(u"symbolToString humanize"), Symbol(u"flavorText"));
    // The label script turns "mintChocolateChip" into "Mint Chocolate Chip", and the two buttons
    // sit 150 to either side of the widget's centre.
    Level& serving = reread(levelOffering(offer(u"add", u"flavor", u"'vanilla' 'mintChocolateChip'")));
    EXPECT_TRUE(upgradePageOpen());
    GUI::UpgradeWidget* widget = upgradeWidget();
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->optionA(), nullptr);
    ASSERT_NE(widget->optionB(), nullptr);
    EXPECT_EQ(widget->optionA()->option(), Symbol(u"vanilla"));
    EXPECT_EQ(widget->optionB()->option(), Symbol(u"mintChocolateChip"));
    EXPECT_EQ(widget->optionB()->label().text().toUtf8(), "Mint Chocolate Chip");
    EXPECT_FLOAT_EQ(widget->optionA()->position().x, -150.0f);
    EXPECT_FLOAT_EQ(widget->optionB()->position().x, 150.0f);

    // While the offer is open, 30 updates leave the clock at zero and bring no customers, a mouse
    // click is not handled, and rendering adds no batch.
    run(30);
    EXPECT_FLOAT_EQ(serving.elapsed(), 0.0f);
    EXPECT_EQ(serving.parlour()->counter().customersArrived(), 0u);
    const framework::Event click(framework::Event::MOUSE_BUTTON_DOWN, math::Point(400, 300), 1);
    EXPECT_FALSE(serving.handleEvent(click));
    video_testing::RecordingCanvas canvas;
    serving.render(canvas);
    canvas.flushBatch();
    EXPECT_TRUE(canvas.batches.empty()) << "the venue is not drawn";

    // A held flavour chosen: a second tub of it.
    widget->optionA()->activate();
    // Choosing vanilla, which the level already holds, adds a second entry of it and closes the
    // page at once.
    EXPECT_EQ(flavorCount(VANILLA), 2u);
    EXPECT_FALSE(upgradePageOpen());
    // The upgrade object lives until the next update, which releases it; the widget has already
    // let go of its buttons by then, and the clock resumes with one STEP.
    run(1);
    EXPECT_EQ(serving.upgrade(), nullptr);
    EXPECT_EQ(widget->optionA(), nullptr) << "the widget let go of its buttons";
    EXPECT_FLOAT_EQ(serving.elapsed(), STEP);
}

TEST_F(ParlourUpgradeTest, AHeldToppingOrConeChangesNothingButCloses) {
    struct Case {
        const char16_t* category;
        const char16_t* options;
    };
    // In each case optionA is an item the level already holds, cherry or the kid cone, and
    // choosing it leaves the stock exactly as read, with fudge sauce and the waffle cone still
    // absent.
    for (const Case& c : {Case{u"topping", u"'cherry' 'fudgeSauce'"}, Case{u"cone", u"'coneKid' 'coneWaffle'"}}) {
        Level& serving = reread(levelOffering(offer(u"add", c.category, c.options)));
        ASSERT_NE(upgradeWidget()->optionA(), nullptr);
        upgradeWidget()->optionA()->activate();
        EXPECT_TRUE(serving.inventory()->hasTopping(CHERRY));
        EXPECT_FALSE(serving.inventory()->hasTopping(FUDGE_SAUCE)) << String(c.category).toUtf8();
        EXPECT_TRUE(serving.inventory()->hasCone(Cone::KID));
        EXPECT_FALSE(serving.inventory()->hasCone(Cone::WAFFLE)) << String(c.category).toUtf8();
        EXPECT_TRUE(serving.upgrade()->isDone());
        EXPECT_FALSE(upgradePageOpen());
    }
}

// A saved inventory for this level index makes the level a replay; the save already holds
// chocolate, so the count of 1 below comes from the save and not from the offer.
TEST_F(ParlourUpgradeTest, AReplayOffersNoUpgrade) {
    {
        const std::unique_ptr<Inventory> kept = std::make_unique<Inventory>(
            dictionary(u"( venue: 'parlour' cones: [ 'coneKid' ] flavors: [ 'vanilla' 'chocolate' ] toppings: [ ] )"));
        saveInventory(Symbol(u"parlour"), engine->levelIndex(), *kept);
    }
    Level& serving = reread(levelOffering(offer(u"add", u"flavor", u"'vanilla' 'chocolate'")));
    EXPECT_EQ(serving.upgrade(), nullptr);
    EXPECT_FALSE(upgradePageOpen());
    EXPECT_EQ(flavorCount(CHOCOLATE), 1u) << "the saved inventory, with the chosen flavour";
    run(1);
    // With no offer to wait on, the first update runs the clock at once.
    EXPECT_FLOAT_EQ(serving.elapsed(), STEP);
}

TEST_F(ParlourUpgradeTest, AnOfferItCannotShowIsReportedAndClosesAtOnceAddAutoStillAdding) {
    struct Case {
        std::u16string offer;
        const char* report;
        unsigned chocolates;
    };
    // Missing title, missing options and missing mode are each named in the report; add with a
    // single option and addAuto with none both count as too few, and in every case no chocolate is
    // added.
    const Case cases[] = {
        {u"( mode: 'add' category: 'flavor' text: \"t\" options: [ 'vanilla' 'chocolate' ] )", "\"title\"", 0},
        {u"( mode: 'add' category: 'flavor' title: \"t\" text: \"t\" )", "\"options\"", 0},
        {u"( category: 'flavor' title: \"t\" text: \"t\" options: [ 'chocolate' ] )", "\"mode\"", 0},
        {offer(u"add", u"flavor", u"'chocolate'"), "fewer than its mode needs", 0},
        {offer(u"addAuto", u"flavor", u""), "fewer than its mode needs", 0},
    };
    for (const Case& c : cases) {
        Level& serving = reread(levelOffering(c.offer));
        EXPECT_NE(reported.find(c.report), std::string::npos) << reported;
        ASSERT_NE(serving.upgrade(), nullptr);
        EXPECT_TRUE(serving.upgrade()->isDone());
        EXPECT_FALSE(upgradePageOpen());
        EXPECT_EQ(flavorCount(CHOCOLATE), c.chocolates);
        run(1);
        EXPECT_FLOAT_EQ(serving.elapsed(), STEP) << "no level waits behind it";
    }
}

TEST_F(ParlourUpgradeTest, WithoutTheWidgetAnAddOfferClosesAndAnAddAutoOfferStillAdds) {
    GUI::Page* page = GUI::findPage(Symbol(u"upgrade"));
    ASSERT_NE(page, nullptr);
    GUI::Widget* widget = upgradeWidget();
    // The widget stays off the page for both rereads below, so the page exists but has nothing to
    // show the offer with.
    page->removeChild(widget);

    Level& add = reread(levelOffering(offer(u"add", u"flavor", u"'vanilla' 'chocolate'")));
    EXPECT_NE(reported.find("no upgrade widget"), std::string::npos) << reported;
    // The add offer is reported and closed with nothing added, while addAuto still adds its
    // chocolate because it needs no choice.
    EXPECT_TRUE(add.upgrade()->isDone());
    EXPECT_EQ(flavorCount(CHOCOLATE), 0u);
    EXPECT_FALSE(upgradePageOpen());

    Level& automatic = reread(levelOffering(offer(u"addAuto", u"flavor", u"'chocolate'")));
    EXPECT_TRUE(automatic.upgrade()->isDone());
    EXPECT_EQ(flavorCount(CHOCOLATE), 1u);
    EXPECT_FALSE(upgradePageOpen());
}

TEST_F(ParlourUpgradeTest, AFlavourIconIsTheSharedConeDressedInTheFlavoursScoop) {
    addPicture(u"iceCreamScoopVanilla", 20.0f, 20.0f);
    addPicture(u"iceCreamScoopChocolate", 20.0f, 20.0f);
    addPictureSkeleton(u"fishPile");
    // The shared upgradeCone skeleton needs an "iceCream" node for a scoop to be placed on.
    addSkeleton(u"upgradeCone", "( root: ( name: 'cone' children: [ ( name: 'iceCream' ) ] ) )");
    testing_support::CaptureStream quiet;

    // A flavour icon is the upgradeCone skeleton with its iceCream node drawn as the flavour's
    // scoop billboard, iceCreamScoopVanilla for vanilla.
    animation::Skeleton* vanilla = upgradeIcon(Upgrade::CATEGORY_FLAVOR, Symbol(u"vanilla"));
    ASSERT_NE(vanilla, nullptr);
    EXPECT_EQ(vanilla->name(), Symbol(u"upgradeCone"));
    ASSERT_NE(vanilla->node(Symbol(u"iceCream")), nullptr);
    EXPECT_EQ(vanilla->node(Symbol(u"iceCream"))->overrideRenderable(),
              db()->billboard2DManager()->billboard(Symbol(u"iceCreamScoopVanilla")));
    // The same skeleton is returned each time, so asking for chocolate changes the one the vanilla
    // pointer still refers to.
    upgradeIcon(Upgrade::CATEGORY_FLAVOR, Symbol(u"chocolate"));
    EXPECT_EQ(vanilla->node(Symbol(u"iceCream"))->overrideRenderable(),
              db()->billboard2DManager()->billboard(Symbol(u"iceCreamScoopChocolate")))
        << "the shared skeleton is dressed again each time";
    // Fish gets its own icon, the fishPile skeleton, in place of the cone.
    ASSERT_NE(upgradeIcon(Upgrade::CATEGORY_FLAVOR, Symbol(u"fish")), nullptr);
    EXPECT_EQ(upgradeIcon(Upgrade::CATEGORY_FLAVOR, Symbol(u"fish"))->name(), Symbol(u"fishPile"));
    // Sprinkles, the huge cone, and any option under CATEGORY_NONE get no icon.
    EXPECT_EQ(upgradeIcon(Upgrade::CATEGORY_TOPPING, Symbol(u"sprinkles")), nullptr);
    EXPECT_EQ(upgradeIcon(Upgrade::CATEGORY_CONE, Symbol(u"coneHuge")), nullptr);
    EXPECT_EQ(upgradeIcon(Upgrade::CATEGORY_NONE, Symbol(u"vanilla")), nullptr);
}

}  // namespace parlour_testing
