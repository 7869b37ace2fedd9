// Stations, the avatar's interactions with them and the avatar, on a serving
// level of the test data: the modifier station's rules of exchange, its
// clock and its hit area; waits and tosses; the avatar's queue, walk,
// facing, step back after a use, and its watch on a useless item.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/Interaction.h"
#include "IceCreamParlour/source/Portable.h"
#include "IceCreamParlour/source/Station.h"
#include "IceCreamParlourTesting.h"
#include "minigame/Tutorial.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

// Works on cones only, for a second; the held cone is drawn 40 pixels above it.
class ConeWorker : public ModifierStation {
public:
    // The 1.0 is the working time: the test further down sees the state turn DONE only once more
    // than 1.0 s has run. The bounds are a unit square centred on the station, and hitTest points
    // in the tests are given relative to the station's position.
    ConeWorker() : ModifierStation(1.0f) { setBounds(math::Rectangle(-0.5f, -0.5f, 1.0f, 1.0f)); }
    // Only cones are accepted, so in the exchange table a treat is refused and stays in the
    // avatar's hands.
    bool accepts(const Portable& item) override { return item.kind() == Portable::KIND_CONE; }
    // At 32 pixels a unit, these 40 pixels put the held cone 1.25 world units above the station,
    // as the hit test below works out.
    math::Vector2D heldItemOffset() override { return math::Vector2D(0.0f, 40.0f); }
};

// Hands a waffle cone to empty hands at once; full hands go on.
class ConeHandout : public SourceStation {
public:
    // Always returns true, so a wait on this station ends in the same call. The visit is counted
    // even when full hands get nothing.
    bool interact(Avatar& avatar) override {
        ++visits;
        if (!avatar.isCarrying()) avatar.giveItem(makeCone(Cone::WAFFLE));
        return true;
    }
    // Counts every call to interact, which lets the wait test prove the station is asked only
    // once.
    unsigned visits = 0;
};

// Keeps what lands on it; lets the avatar wait `busyFor` updates first.
class Catcher : public SinkStation {
public:
    // With busyFor 0 it answers true at once, without decrementing, so the unsigned count cannot
    // wrap. Otherwise it counts down and answers true on the call that reaches zero: busyFor 2
    // gives false, then true.
    bool interact(Avatar&) override { return busyFor == 0 || --busyFor == 0; }
    // Takes ownership of each landed item so the toss tests can count and inspect them.
    void receiveTossedItem(std::unique_ptr<Portable> item) override { caught.push_back(std::move(item)); }
    unsigned busyFor = 0;
    std::vector<std::unique_ptr<Portable>> caught;
};

// A kid cone with one scoop; the tests tell cones apart by reading back topScoop.
std::unique_ptr<Portable> coneWith(Flavor flavor) {
    std::unique_ptr<Portable> cone = makeCone(Cone::KID);
    cone->cone()->addScoop(flavor);
    return cone;
}

}  // namespace

class ParlourStationTest : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        // Later tests reach the tutorial, the level's parlour and the customer definitions through
        // this engine, so a level without a normal level stops here.
        engine = startOnLevel();
        ASSERT_NE(engine->normalLevel(), nullptr);
    }
    // The avatar's and then the stations' updates of one frame, as a level runs them.
    void frame(Avatar& avatar, std::initializer_list<Station*> stations) {
        // The avatar goes before the stations. An avatar waiting on a station therefore sees it
        // done only in the frame after the one in which it finished.
        avatar.update(STEP);
        for (Station* station : stations) station->update(STEP);
    }

    IceCreamParlour* engine = nullptr;
};

TEST_F(ParlourStationTest, AModifierStationTakesGivesSwapsOrLetsTheAvatarWaitByWhatEachHolds) {
    enum Hands { EMPTY_HANDS, ACCEPTED_CONE, REFUSED_TREAT };
    enum Held { NOTHING, WORKING_ON_CONE, DONE_CONE };
    struct Case {
        Held held;
        Hands hands;
        bool goesOn;
        const char* stationHolds;   // after: "nothing", "vanilla", "chocolate", "treat"
        const char* avatarHolds;
        ModifierStation::State state;
    };
    // goesOn false means the avatar stays waiting. That happens only when a working station is met
    // with empty hands or with a cone it would accept. A refused treat never changes the station:
    // in the WORKING_ON_CONE row the cone keeps working and the avatar keeps the treat.
    const Case cases[] = {
        {NOTHING, EMPTY_HANDS, true, "nothing", "nothing", ModifierStation::EMPTY},
        {NOTHING, ACCEPTED_CONE, true, "chocolate", "nothing", ModifierStation::WORKING},
        {NOTHING, REFUSED_TREAT, true, "nothing", "treat", ModifierStation::EMPTY},
        {WORKING_ON_CONE, EMPTY_HANDS, false, "vanilla", "nothing", ModifierStation::WORKING},
        {WORKING_ON_CONE, ACCEPTED_CONE, false, "vanilla", "chocolate", ModifierStation::WORKING},
        {WORKING_ON_CONE, REFUSED_TREAT, true, "vanilla", "treat", ModifierStation::WORKING},
        {DONE_CONE, EMPTY_HANDS, true, "nothing", "vanilla", ModifierStation::EMPTY},
        {DONE_CONE, ACCEPTED_CONE, true, "chocolate", "vanilla", ModifierStation::WORKING},
        {DONE_CONE, REFUSED_TREAT, true, "vanilla", "treat", ModifierStation::DONE},
    };
    // Maps a held item to the strings used in the table, so flavorName must yield "vanilla" and
    // "chocolate" for these rows to match.
    const auto what = [](const Portable* item) -> std::string {
        if (!item) return "nothing";
        if (!item->cone()) return "treat";
        return flavorName(item->cone()->topScoop()).toNonNullString().toUtf8();
    };
    for (const Case& c : cases) {
        // The enums' numbers name the failing row, e.g. "1/2" for a working cone met with a treat.
        const std::string label = std::to_string(c.held) + "/" + std::to_string(c.hands);
        ConeWorker station;
        if (c.held != NOTHING) station.insertItem(coneWith(VANILLA));
        if (c.held == DONE_CONE) station.setState(ModifierStation::DONE);
        // Puts 0.25 s on the clock, below the 1.0 s working time, so a working cone is not yet
        // done when the avatar arrives.
        station.update(0.25f);
        Avatar avatar;
        if (c.hands == ACCEPTED_CONE) avatar.giveItem(coneWith(CHOCOLATE));
        if (c.hands == REFUSED_TREAT) avatar.giveItem(makeTreat());

        EXPECT_EQ(station.interact(avatar), c.goesOn) << label;
        EXPECT_EQ(what(station.item()), c.stationHolds) << label;
        EXPECT_EQ(what(avatar.item()), c.avatarHolds) << label;
        EXPECT_EQ(station.state(), c.state) << label;
        // Work starts afresh on an item that went in; otherwise the clock runs on.
        const bool wentIn = c.stationHolds == std::string("chocolate");
        EXPECT_FLOAT_EQ(station.stateTime(), wentIn || (c.held == DONE_CONE && c.hands == EMPTY_HANDS) ? 0.0f : 0.25f)
            << label;
    }
}

TEST_F(ParlourStationTest, AWorkingStationIsDoneAfterItsTimeAndSettingTheSameStateKeepsTheClock) {
    ConeWorker station;
    station.insertItem(coneWith(VANILLA));
    station.update(0.5f);
    // The station is already WORKING, so this call leaves the 0.5 s on the clock.
    station.setState(ModifierStation::WORKING);
    EXPECT_FLOAT_EQ(station.stateTime(), 0.5f);
    // The clock now reads exactly 1.0 s, which is not yet more than the working time.
    station.update(0.5f);
    EXPECT_EQ(station.state(), ModifierStation::WORKING) << "not before the time is over";
    // At 1.01 s the work is over, and the switch to DONE restarts the clock.
    station.update(0.01f);
    EXPECT_EQ(station.state(), ModifierStation::DONE);
    EXPECT_FLOAT_EQ(station.stateTime(), 0.0f);
    // Taking the item both empties the station and returns it to EMPTY.
    std::unique_ptr<Portable> taken = station.takeItem();
    EXPECT_EQ(station.state(), ModifierStation::EMPTY);
    EXPECT_FALSE(station.hasItem());
    EXPECT_NE(taken, nullptr);
}

TEST_F(ParlourStationTest, AnAvatarWaitingWithEmptyHandsTakesTheItemInTheFirstUpdateAfterItIsDone) {
    ConeWorker station;
    station.setPosition(2.0f, 3.0f);
    station.setStandOffset(math::Vector2D(0.0f, -1.0f));
    station.insertItem(coneWith(VANILLA));
    Avatar avatar;
    // Starting on the stand point leaves no distance to walk, so the wait begins on the second
    // update.
    avatar.setPosition(station.standPoint());
    avatar.goTo(&station, Avatar::ACTION_USE);
    int doneAt = -1;
    int takenAt = -1;
    // 60 frames are about 2 s at the game's step, well past the 1 s of work.
    for (int i = 0; i < 60 && takenAt < 0; ++i) {
        frame(avatar, {&station});
        if (doneAt < 0 && station.isDone()) doneAt = i;
        if (avatar.isCarrying()) takenAt = i;
        if (i == 5) {
            EXPECT_EQ(avatar.state(), Avatar::WAITING);
            EXPECT_EQ(station.interaction(), avatar.interaction());
        }
    }
    ASSERT_GE(doneAt, 0);
    // One frame late because frame() updates the avatar before the station.
    EXPECT_EQ(takenAt, doneAt + 1);
    EXPECT_EQ(station.state(), ModifierStation::EMPTY);
    EXPECT_EQ(station.interaction(), nullptr) << "the wait let go of the station";

    // A wait that had to wait is followed by no step back.
    EXPECT_TRUE(avatar.actions().isEmpty());
    EXPECT_EQ(avatar.state(), Avatar::IDLE);
}

TEST_F(ParlourStationTest, ADoneStationSwapsForAnAcceptedConeInOneStepAndWorksAgainAtOnce) {
    ConeWorker station;
    station.insertItem(coneWith(VANILLA));
    station.setState(ModifierStation::DONE);
    Avatar avatar;
    avatar.setPosition(station.standPoint());
    avatar.giveItem(coneWith(CHOCOLATE));
    avatar.goTo(&station, Avatar::ACTION_USE);
    // Already on the stand point, so the walk ends in the next update.
    frame(avatar, {});   // idle: the walk begins
    frame(avatar, {});   // there: the swap
    ASSERT_NE(avatar.item(), nullptr);
    EXPECT_EQ(avatar.item()->cone()->topScoop(), VANILLA);
    ASSERT_NE(station.item(), nullptr);
    EXPECT_EQ(station.item()->cone()->topScoop(), CHOCOLATE);
    EXPECT_EQ(station.state(), ModifierStation::WORKING);
    // Exactly zero: the new cone went in during the swap and no station update has run since.
    EXPECT_EQ(station.stateTime(), 0.0f);
}

TEST_F(ParlourStationTest, TheHeldConeHitsWhereItIsDrawnBesideTheStationsOwnBounds) {
    ConeWorker station;
    station.setPosition(4.0f, -2.0f);
    // 40 pixels up is 1.25 world units; an empty cone's area is 40 pixels
    // (1.25 units) high from -0.5: 0.75 to 2 units above the station.
    const math::Vector2D onTheCone(0.3f, 1.9f);
    const math::Vector2D besideBoth(2.0f, 2.0f);
    // This point lies inside the station's own unit square.
    EXPECT_TRUE(station.hitTest(math::Vector2D(0.2f, 0.2f)));
    // With nothing held, the cone's area is not part of the hit area.
    EXPECT_FALSE(station.hitTest(onTheCone));
    station.insertItem(makeCone(Cone::KID));
    EXPECT_TRUE(station.hitTest(onTheCone));
    EXPECT_TRUE(station.hitTest(math::Vector2D(0.2f, 0.2f)));
    // (2, 2) lies right of the square, whose x runs from -0.5 to 0.5, and right of the cone's
    // area.
    EXPECT_FALSE(station.hitTest(besideBoth));
    station.takeItem();
    station.insertItem(makeTreat());
    EXPECT_FALSE(station.hitTest(onTheCone)) << "only a cone";
}

TEST_F(ParlourStationTest, AClickRunsTheStationsCueAtItsWindowPointAndQueuesAVisit) {
    ConeHandout handout;
    // Worked through: x = 400 + 32 · (-3) = 304 and y = 300 + 32 · 2 = 364, giving the window
    // point recorded below.
    handout.setPosition(-3.0f, 2.0f);   // 32 pixels a unit from the middle of 800 by 600
    Avatar avatar;
    // A click both records the station cue through the fixture's calls() and queues exactly one
    // use of the station.
    handout.clicked(avatar);
    EXPECT_EQ(calls(), std::vector<std::string>{"stationClicked [304 364]"});
    ASSERT_EQ(avatar.actions().size(), 1u);
    EXPECT_EQ(avatar.actions().get(0).station, &handout);
    EXPECT_EQ(avatar.actions().get(0).kind, Avatar::ACTION_USE);
}

TEST_F(ParlourStationTest, AStationActingAtOnceEndsTheWaitInItsConstructor) {
    ConeHandout handout;
    Avatar avatar;
    // The constructor asks the station once. ConeHandout answers true, so the wait is finished
    // before any update.
    WaitInteraction wait(avatar, handout);
    EXPECT_TRUE(wait.isFinished());
    EXPECT_EQ(handout.visits, 1u);
    EXPECT_EQ(handout.interaction(), &wait);
    // A finished wait neither asks the station again nor advances its time.
    wait.update(STEP);
    EXPECT_EQ(handout.visits, 1u) << "never asked again";
    EXPECT_EQ(wait.time(), 0.0f);
}

TEST_F(ParlourStationTest, ATossFliesInOneSecondOnAnArcAndEndsOnTheFirstUpdatePastIt) {
    Catcher catcher;
    catcher.setPosition(10.0f, 0.0f);
    Avatar avatar;
    {
        TossInteraction toss(avatar, catcher, coneWith(FISH));
        EXPECT_EQ(catcher.interaction(), &toss);
        // After 0.5 s of a 1 s flight, x is halfway to 10. The height follows 20t − 20t², which at
        // t = 0.5 gives 10 − 5 = 5.
        toss.update(0.25f);
        toss.update(0.25f);
        EXPECT_FLOAT_EQ(toss.itemPosition().x, 5.0f);
        EXPECT_FLOAT_EQ(toss.itemPosition().y, 5.0f) << "5 units high at its middle";
        // At t = 0.75 the height is 15 − 11.25 = 3.75.
        toss.update(0.25f);
        EXPECT_FLOAT_EQ(toss.itemPosition().y, 20.0f * 0.75f - 20.0f * 0.75f * 0.75f);
        EXPECT_FALSE(toss.isFinished());
        // 0.9999 s is still short of the second, so nothing has landed yet.
        toss.update(0.2499f);
        EXPECT_FALSE(toss.isFinished());
        EXPECT_TRUE(catcher.caught.empty());
        // At 1.0099 s the flight is over, and the item is handed to the catcher in this update.
        toss.update(0.01f);
        EXPECT_TRUE(toss.isFinished());
        ASSERT_EQ(catcher.caught.size(), 1u);
        EXPECT_EQ(catcher.caught[0]->cone()->topScoop(), FISH);
    }
    // Destroying the toss at the end of the scope released the catcher's interaction.
    EXPECT_EQ(catcher.interaction(), nullptr);

    // At the game's step the item lands in the update in which the second is over, however far.
    catcher.setPosition(-300.0f, 40.0f);
    TossInteraction far(avatar, catcher, makeTreat());
    unsigned updates = 0;
    while (!far.isFinished() && updates < 100) {
        far.update(STEP);
        ++updates;
    }
    // The step is 5/151.5 ≈ 0.033 s. 30 updates come to 0.99 s, and the 31st passes the second,
    // whatever the distance.
    EXPECT_EQ(updates, 31u);
    EXPECT_EQ(catcher.caught.size(), 2u);
}

TEST_F(ParlourStationTest, VisitsToOneStationInARowQueueOnce) {
    ConeHandout a;
    ConeHandout b;
    Avatar avatar;
    avatar.goTo(&a, Avatar::ACTION_USE);
    avatar.goTo(&a, Avatar::ACTION_USE);
    // A toss right behind a use of the same station is merged too, so the queue still holds one
    // visit.
    avatar.goTo(&a, Avatar::ACTION_TOSS);
    EXPECT_EQ(avatar.actions().size(), 1u);
    avatar.goTo(&b, Avatar::ACTION_USE);
    avatar.goTo(&a, Avatar::ACTION_USE);
    // a, b, a are not all in a row, so the second visit to a is queued separately.
    EXPECT_EQ(avatar.actions().size(), 3u);

    // A station that leaves takes its visits with it.
    avatar.forgetStation(&a);
    // Both visits to a are removed, leaving only b.
    ASSERT_EQ(avatar.actions().size(), 1u);
    EXPECT_EQ(avatar.actions().get(0).station, &b);
    avatar.forgetStation(&b);
    EXPECT_TRUE(avatar.actions().isEmpty());
    EXPECT_EQ(avatar.state(), Avatar::IDLE);
}

TEST_F(ParlourStationTest, AUseOverAtOnceWithNothingQueuedStepsBackToTwoThirdsOfTheStandPoint) {
    ConeHandout handout;
    handout.setPosition(3.0f, 6.0f);
    handout.setStandOffset(math::Vector2D(0.0f, -1.0f));
    Avatar avatar;
    avatar.setPosition(handout.standPoint());
    avatar.goTo(&handout, Avatar::ACTION_USE);
    frame(avatar, {});
    EXPECT_EQ(avatar.state(), Avatar::WALKING);
    frame(avatar, {});
    EXPECT_TRUE(avatar.isCarrying());
    EXPECT_EQ(avatar.interaction(), nullptr);
    ASSERT_EQ(avatar.actions().size(), 1u);
    EXPECT_EQ(avatar.actions().get(0).kind, Avatar::ACTION_WALK);
    // The stand point is (3, 6) + (0, -1) = (3, 5), and the step back goes to 0.67 of it: (2.01,
    // 3.35).
    EXPECT_FLOAT_EQ(avatar.actions().get(0).point.x, 3.0f * 0.67f);
    EXPECT_FLOAT_EQ(avatar.actions().get(0).point.y, 5.0f * 0.67f);
    // The stand point and the target are about 1.92 units apart, so about six steps of 0.33 units
    // get there.
    for (int i = 0; i < 20 && !avatar.actions().isEmpty(); ++i) frame(avatar, {});
    EXPECT_TRUE(avatar.actions().isEmpty());
    // The tolerance is one walking step.
    EXPECT_LE((avatar.position() - math::Vector2D(2.01f, 3.35f)).length(), 0.33f);

    // With another visit queued behind it, the avatar goes on there instead.
    ConeHandout other;
    // Empty hands let the handout give again on the second use.
    avatar.takeItem();
    avatar.setPosition(handout.standPoint());
    avatar.goTo(&handout, Avatar::ACTION_USE);
    avatar.goTo(&other, Avatar::ACTION_USE);
    frame(avatar, {});
    frame(avatar, {});
    ASSERT_EQ(avatar.actions().size(), 1u);
    // The queued visit replaces the step back, so no walk is added.
    EXPECT_EQ(avatar.actions().get(0).station, &other);
}

TEST_F(ParlourStationTest, AClickWhileTheAvatarStepsBackCancelsTheStepAndTheVisitStartsNextUpdate) {
    ConeHandout handout;
    handout.setPosition(0.0f, 6.0f);
    ConeHandout other;
    other.setPosition(5.0f, 5.0f);
    Avatar avatar;
    avatar.setPosition(handout.standPoint());
    avatar.goTo(&handout, Avatar::ACTION_USE);
    frame(avatar, {});
    frame(avatar, {});
    ASSERT_TRUE(avatar.isCarrying());
    // This third frame starts the step back.
    frame(avatar, {});
    ASSERT_EQ(avatar.state(), Avatar::WALKING);
    ASSERT_EQ(avatar.actions().get(0).kind, Avatar::ACTION_WALK);
    const math::Vector2D stoppedAt = avatar.position();

    other.clicked(avatar);
    // The click stops the walk at once and leaves the new visit as the only queued action.
    EXPECT_EQ(avatar.state(), Avatar::IDLE);
    ASSERT_EQ(avatar.actions().size(), 1u);
    EXPECT_EQ(avatar.actions().get(0).station, &other);
    frame(avatar, {});
    EXPECT_EQ(avatar.state(), Avatar::WALKING);
    // The update that starts a walk does not move the avatar; the same holds for the first frame
    // in the facing test below.
    EXPECT_EQ(avatar.position(), stoppedAt) << "the walk to the station starts on the update after";
}

TEST_F(ParlourStationTest, ATossWithEmptyHandsIsDroppedAndOneWithAnItemLandsAtTheStation) {
    Catcher bin;
    bin.setPosition(3.0f, 0.0f);
    Avatar avatar;
    avatar.goTo(&bin, Avatar::ACTION_TOSS);
    frame(avatar, {});
    // With nothing to throw, the toss is removed and no interaction begins.
    EXPECT_TRUE(avatar.actions().isEmpty());
    EXPECT_EQ(avatar.state(), Avatar::IDLE);
    EXPECT_EQ(avatar.interaction(), nullptr);

    avatar.giveItem(makeTreat());
    avatar.goTo(&bin, Avatar::ACTION_TOSS);
    frame(avatar, {});
    EXPECT_EQ(avatar.state(), Avatar::TOSSING);
    // The item has moved to the toss, which owns it until it lands at the bin.
    EXPECT_FALSE(avatar.isCarrying()) << "the toss has the item";
    // 40 frames are more than the 31 updates a flight needs.
    for (int i = 0; i < 40 && avatar.state() == Avatar::TOSSING; ++i) frame(avatar, {});
    EXPECT_EQ(avatar.state(), Avatar::IDLE);
    EXPECT_EQ(bin.caught.size(), 1u);
    EXPECT_TRUE(avatar.actions().isEmpty());
}

TEST_F(ParlourStationTest, TheAvatarWalksAFixedStepAnUpdateFacingAwayWithin45DegreesOfUp) {
    struct Case {
        float degrees;   // clockwise from straight up
        bool back;
    };
    const Case cases[] = {{0.0f, true},    {44.0f, true},   {46.0f, false}, {90.0f, false},
                          {180.0f, false}, {314.0f, false}, {316.0f, true}};
    for (const Case& c : cases) {
        ConeHandout station;
        math::Vector2D away(0.0f, 10.0f);
        // The station sits 10 units from the avatar, so ten steps of 0.33 units (3.3 in all) never
        // reach it. The 44° and 316° rows test both edges of the 45° cone around up.
        away.rotate(c.degrees);
        station.setPosition(away);
        Avatar avatar;
        avatar.goTo(&station, Avatar::ACTION_USE);
        frame(avatar, {});
        // The first frame only starts the walk.
        EXPECT_FALSE(avatar.isFacingBack()) << c.degrees << ": only while walking";
        for (int n = 1; n <= 10; ++n) {
            frame(avatar, {});
            // Each update moves the avatar exactly 0.33 units toward the station.
            EXPECT_NEAR(avatar.position().length(), 0.33f * static_cast<float>(n), 1e-4f) << c.degrees;
        }
        EXPECT_EQ(avatar.isFacingBack(), c.back) << c.degrees;
        EXPECT_EQ(avatar.bodySkeletonName(), Symbol(c.back ? u"horatioWalkingBack" : u"horatioWalking")) << c.degrees;
        EXPECT_EQ(avatar.headSkeletonName(), Symbol(c.back ? u"horatioHeadNeutralBack" : u"horatioHeadNeutral"));
        // Any carried item, even a treat, selects the WithCone body skeleton.
        avatar.giveItem(makeTreat());
        EXPECT_EQ(avatar.bodySkeletonName(),
                  Symbol(c.back ? u"horatioWalkingBackWithCone" : u"horatioWalkingWithCone"));
    }
}

TEST_F(ParlourStationTest, AUselessItemIsToldTheTutorialEveryFiveSecondsUntilItIsUseful) {
    minigame::Tutorial* tutorial = engine->tutorial();
    ASSERT_NE(tutorial, nullptr);
    const minigame::TutorialEvent* useless = tutorial->findEvent(Symbol(u"uselessOrder"));
    ASSERT_NE(useless, nullptr);
    Avatar avatar;
    // No customer at the counter can take a cone.
    avatar.giveItem(makeCone(Cone::KID));
    // 5 s are 151.5 updates: told in the 152nd, again 152 updates later.
    for (int i = 0; i < 151; ++i) avatar.update(STEP);
    EXPECT_EQ(useless->count(), 0u);
    avatar.update(STEP);
    EXPECT_EQ(useless->count(), 1u);
    // The watch starts over after telling, so the next event also needs 152 updates.
    for (int i = 0; i < 151; ++i) avatar.update(STEP);
    EXPECT_EQ(useless->count(), 1u);
    avatar.update(STEP);
    EXPECT_EQ(useless->count(), 2u);

    // Useful, or given away: the watch starts over.
    for (int i = 0; i < 100; ++i) avatar.update(STEP);
    Parlour* parlour = engine->normalLevel()->parlour();
    ASSERT_NE(parlour, nullptr);
    parlour->addCustomer(std::make_unique<Customer>(*engine->customerDefinition(CUSTOMER_NORMAL),
                                                    std::make_unique<Cone>(Cone::KID)));
    // A customer's order that a cone can serve makes the cone useful and resets the watch.
    avatar.update(STEP);
    EXPECT_EQ(avatar.uselessTime(), 0.0f) << "a customer still to order";
    avatar.takeItem();
    // 400 updates are about 13.2 s with empty hands, enough for two events if the watch still ran.
    for (int i = 0; i < 400; ++i) avatar.update(STEP);
    EXPECT_EQ(useless->count(), 2u);
}

TEST_F(ParlourStationTest, TheTutorialLevelNeverHearsOfAUselessItem) {
    standOn(TUTORIAL_LEVEL);
    beginLevel(*engine);
    ASSERT_TRUE(engine->normalLevel()->isTutorial());
    Avatar avatar;
    avatar.giveItem(makeCone(Cone::KID));
    // 400 updates are about 13.2 s, which would bring two events on a normal level.
    for (int i = 0; i < 400; ++i) avatar.update(STEP);
    EXPECT_EQ(engine->tutorial()->findEvent(Symbol(u"uselessOrder"))->count(), 0u);
}

}  // namespace parlour_testing
