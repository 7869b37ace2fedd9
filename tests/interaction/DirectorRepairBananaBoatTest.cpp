// The banana boat repair quest: the wreck it marks (and makes when missing),
// restarting with a fresh unpainted wreck, the crew sent to work only while
// the monkey paints (a crab already fetching its hammer is not sent again),
// the painting itself (one splash for each dip of the tail, paint only from
// a moving mouse, the spray at most every tenth of a second, the next paint
// spot once an area is full), the tail steered while painting, the fade and
// the swap to the repaired boat, and everybody idle after completion.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "animal/AnimalDatabase.h"
#include "animal/BehaviorTesting.h"
#include "animal/Behaviors.h"
#include "animal/Horatio.h"
#include "animal/Monkey.h"
#include "animal/Tail.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "interaction/DirectorRepairBananaBoat.h"
#include "interaction/DirectorTesting.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "item/ItemBananaBoatWrecked.h"
#include "item/ItemDatabase.h"
#include "video/VideoTesting.h"

namespace director_testing {

// A huge square over every point of the screen, or (scale 0) nothing.
inline std::u16string bananaBoatCoveringNode(const char16_t* name) {
    // The name is pasted between single quotes as it stands, so it must contain no quote of its
    // own. An initial scale of 1000 on both axes stretches the one 'dot' billboard over the
    // screen, so any projected point lands inside the node.
    return u"( name: '" + std::u16string(name) +
           u"' animation: ( initialScale: [ 1000 1000 ] ) billboardChannel: ( billboard: ( prototype: 'dot' ) ) )";
}

// Requests that say where the animal is to go ("paintBoat", "moveToPosition"),
// with that point.
class BananaBoatPointQuery : public DirectorTestQuery {
public:
    explicit BananaBoatPointQuery(const char16_t* name) : DirectorTestQuery(name) {}
    // Both casts are tried, so a paintBoat or moveToPosition request adds its point and any other
    // kind of args adds nothing. The base validate still decides acceptance and logging, so
    // recording never changes what is made.
    interaction::InteractionArgs* validate(interaction::InteractionArgs& args, std::int32_t level) override {
        if (auto* painting = dynamic_cast<interaction::InteractionArgsPaintBoat*>(&args))
            spots.push_back(painting->position);
        if (auto* moving = dynamic_cast<interaction::InteractionArgsMoveToPosition*>(&args))
            spots.push_back(moving->point);
        return DirectorTestQuery::validate(args, level);
    }
    // Points in the order the requests were validated, oldest first. The tests read back() for the
    // latest spot, or index by request order.
    std::vector<math::Vector3D> spots;
};

class DirectorRepairBananaBoatTest : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        addDot();
        defineAttachments();
        // Registers recordEffect as a script word so the two effects defined next leave lines that
        // effectCount can count.
        startUp->scriptManager().system().insert(Symbol(u"recordEffect"),
                                                 bang::Token(&behavior_testing::recordBehaviorEffect));
        for (const char16_t* effect : {u"paintSplash", u"paintSpray"}) {
            // Each effect body pushes its own name and calls recordEffect, e.g. "'paintSplash'
            // recordEffect".
            const std::u16string body = u"'" + std::u16string(effect) + u"' recordEffect";
            define(effect, body.c_str());
        }
        // Every animal in crew() uses this body, so each one carries the covering 'paint' node
        // that paintNodeShown scales and the tail tip is tested against.
        addSkeletonFrom(u"paintingBody", (u"( root: ( name: 'body' children: [ ( name: 'hand' ) " +
                                          bananaBoatCoveringNode(u"paint") + u" ] ) )")
                                             .c_str());
        // Three patch skeletons, each one covering node, one per paint area.
        for (const char16_t* patch : {u"bananaBoatPaintPatch0", u"bananaBoatPaintPatch1", u"bananaBoatPaintPatch2"})
            addSkeletonFrom(patch, (u"( root: " + bananaBoatCoveringNode(u"patch") + u" )").c_str());
        // The wreck kind needs its own definition class, so it is read from a minimal dictionary
        // and filed in the database by hand rather than through addKind.
        auto* wreckKind = new item::ItemBananaBoatWreckedDefinition();
        wreckKind->read(dictionary(u"( name: 'bananaBoatWrecked' )"));
        item::ItemDatabase::instance().insertDefinition(wreckKind);
        // The loose items that begin() is expected to clear away, all pickUpable.
        for (const char16_t* name : {u"bananaBoat", u"hammer", u"saw", u"paint", u"sail", u"shipsWheel"})
            addKind((u"( name: '" + std::u16string(name) + u"' pickUpable: 'true' )").c_str());
        // Logging queries for every interaction the crew can be given except paintBoat and
        // moveToPosition, which get point-recording queries next.
        for (const char16_t* name :
             {u"idle", u"celebrate", u"fixBoat", u"hammerBoat", u"sawBoat", u"pickUpItem", u"admireBananaBoat"})
            query(name);
        // The registry owns these queries; the fixture keeps only pointers so tests can read the
        // recorded spots.
        paintSpots = &pointQuery(u"paintBoat");
        destinations = &pointQuery(u"moveToPosition");
    }
    void TearDown() override {
        DirectorFixture::TearDown();
        // frame() sets the mouse through Input::instance(), so the input singleton is destroyed
        // after each test and no mouse position carries over.
        framework::Input::destroyInstance();
    }

    // The four animals (the monkey and hannah monkeys, horatio Horatio) on the
    // island; the monkey's kind may say more (its "scale").
    void crew(const std::u16string& monkeyMore = u"") {
        // All four kinds share this action, so each animal gets the paintingBody skeleton.
        const std::u16string actions = u"actions: ( default: ( skeleton: 'paintingBody' ) )";
        auto* monkeyKind = new animal::MonkeyDefinition();
        // monkeyMore goes between the name and the actions, e.g. "scale: 0.5" gives "( name:
        // 'monkey' scale: 0.5 actions: ... )".
        monkeyKind->read(dictionary((u"( name: 'monkey' " + monkeyMore + u" " + actions + u" )").c_str()));
        animal::AnimalDatabase::instance().insertDefinition(monkeyKind);
        auto* hannahKind = new animal::MonkeyDefinition();
        hannahKind->read(dictionary((u"( name: 'hannah' " + actions + u" )").c_str()));
        animal::AnimalDatabase::instance().insertDefinition(hannahKind);
        auto* horatioKind = new animal::HoratioDefinition();
        horatioKind->read(dictionary((u"( name: 'horatio' " + actions + u" )").c_str()));
        animal::AnimalDatabase::instance().insertDefinition(horatioKind);
        // The crab needs no class of its own, so it uses the fixture's plain definition.
        animal::AnimalDefinition* crabKind = addDefinition((u"( name: 'crab' " + actions + u" )").c_str());
        // All four are created and placed at the origin, in the order monkey, hannah, horatio,
        // crab.
        for (animal::AnimalDefinition* kind : {static_cast<animal::AnimalDefinition*>(monkeyKind),
                                               static_cast<animal::AnimalDefinition*>(hannahKind),
                                               static_cast<animal::AnimalDefinition*>(horatioKind), crabKind}) {
            animal::Animal* made = kind->createAnimal();
            island->insertObject(made);
            made->setPosition(math::Vector3D(0, 0, 0));
        }
    }
    animal::Animal* named(const char16_t* name) const { return island->animalNamed(Symbol(name)); }
    // Inserts a fresh item of the named kind at the point given, or at the origin by default.
    item::Item* placed(const char16_t* name, const math::Vector3D& at = math::Vector3D(0, 0, 0)) {
        item::Item* made = item::ItemDatabase::instance().definition(Symbol(name))->createItem();
        made->setPosition(at);
        island->insertObject(made);
        return made;
    }
    interaction::DirectorRepairBananaBoat& quest() {
        // Starts or returns the quest director named "repairBananaBoat" on the fixture's island.
        return useDirector<interaction::DirectorRepairBananaBoat>(u"repairBananaBoat", *island);
    }
    // The monkey in a "paintBoat" interaction whose front is the painting.
    void startPainting(interaction::DirectorRepairBananaBoat& director) {
        animal::Animal* monkey = named(u"monkey");
        interaction::InteractionArgsPaintBoat args(monkey, director.wreck(), math::Vector3D());
        // The request is logged as "paintBoat monkey 3 auto", which the crew test expects first.
        ASSERT_TRUE(director.requestInteraction(Symbol(u"paintBoat"), args, interaction::INTERRUPT_DIRECTOR));
        // Clearing first leaves BehaviorPaintBoat as the monkey's only behavior, so it paints the
        // wreck at once and does not walk to a spot.
        monkey->clearBehaviors();
        monkey->pushBehavior(new animal::BehaviorPaintBoat(*monkey, director.wreck()));
    }
    // One frame of the island's interactions and director, the mouse at the point.
    void frame(float dt, int mouseX = 100, int mouseY = 100) {
        // The mouse is set before the update so the director reads it this frame. Repeating the
        // same coordinates counts as a still mouse.
        framework::Input::instance()->setMousePosition(math::Point(mouseX, mouseY));
        island->interactionManager().update(dt);
    }
    // The lines made, but the idling.
    static std::vector<std::string> madeButIdle() {
        std::vector<std::string> made;
        for (const std::string& line : g_made)
            if (line.rfind("idle ", 0) != 0) made.push_back(line);
        return made;
    }
    static std::size_t effectCount(const std::string& name) {
        return static_cast<std::size_t>(std::count_if(g_animalLog.begin(), g_animalLog.end(), [&](const std::string& l) {
            // Prefix match on name followed by " at", so "paintSplash at ..." counts for
            // paintSplash while "paintSpray at ..." does not.
            return l.rfind(name + " at", 0) == 0;
        }));
    }
    // The monkey's paint node over everything, or nowhere.
    void paintNodeShown(bool shown) {
        animation::Skeleton* body = named(u"monkey")->skeleton();
        ASSERT_NE(body, nullptr);
        // Only scaleX changes; scaleY stays 1000. An X scale of 0 is enough to shrink the node to
        // nothing.
        body->node(Symbol(u"paint"))->animation().setInitialValue(Symbol(u"scaleX"), shown ? 1000.0f : 0.0f);
        // Posing at time 0 applies the new initial value to the node before the next frame tests
        // the tip against it.
        body->pose(0.0f);
    }

    BananaBoatPointQuery& pointQuery(const char16_t* name) {
        auto* made = new BananaBoatPointQuery(name);
        // The registry takes ownership; the name is also kept in registered alongside the
        // fixture's other queries.
        interaction::InteractionQueryRegistry::instance().add(made);
        registered.push_back(made->name());
        return *made;
    }

    BananaBoatPointQuery* paintSpots = nullptr;
    BananaBoatPointQuery* destinations = nullptr;
};

TEST_F(DirectorRepairBananaBoatTest, TheQuestMarksTheWreckAndABeginStartsOverWithAFreshOne) {
    crew();
    // The tools are marked special beforehand so the test can check that starting the quest clears
    // the mark.
    item::Item* hammer = placed(u"hammer");
    hammer->setSpecial(true);
    item::Item* saw = placed(u"saw");
    saw->setSpecial(true);
    auto& director = quest();
    EXPECT_TRUE(madeButIdle().empty()) << "the animals are left to what they do";
    EXPECT_FALSE(hammer->isSpecial());
    EXPECT_FALSE(saw->isSpecial());
    item::ItemBananaBoatWrecked* first = director.wreck();
    ASSERT_NE(first, nullptr) << "made when missing";
    EXPECT_TRUE(first->isSpecial());
    EXPECT_EQ(director.wreck(), first) << "one wreck";
    // Paint on the first wreck shows that the wreck made by begin() starts with no paint at all.
    first->paint(0.6f);

    std::vector<item::Item*> old = {hammer, saw, placed(u"paint"), placed(u"sail"), placed(u"shipsWheel"),
                                    placed(u"bananaBoat")};
    // begin() must remove all six loose items and the old wreck, then place a new one.
    director.begin();
    for (item::Item* item : old) EXPECT_TRUE(item->isMarkedForRemoval()) << utf8(item->definitionName());
    EXPECT_TRUE(first->isMarkedForRemoval());
    item::ItemBananaBoatWrecked* fresh = director.wreck();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->currentPaintArea(), 0);
    for (std::int32_t area = 0; area < 3; ++area) EXPECT_EQ(fresh->paintLayer(area).progress(), 0.0f);
    // The fresh wreck stands at x 120, z -180, at the island's surface height at that point.
    const math::Vector3D at(120, island->definition()->surfaceHeight(math::Vector3D(120, 0, -180)), -180);
    EXPECT_EQ(fresh->position(), at);
}

TEST_F(DirectorRepairBananaBoatTest, TheCrewWorksOnlyWhileTheMonkeyPaintsAndFetchesEachToolOnce) {
    crew();
    item::Item* hammer = placed(u"hammer");
    placed(u"saw");
    auto& director = quest();
    // The monkey is not painting yet, so no one but idlers gets a request.
    frame(0.1f);
    EXPECT_TRUE(madeButIdle().empty()) << "nobody works while the monkey does not paint";

    g_made.clear();
    startPainting(director);
    frame(0.1f);
    // One painting frame: horatio fixes the boat while the crab and hannah are sent to fetch
    // tools, logged in this order.
    EXPECT_EQ(madeButIdle(), (std::vector<std::string>{"paintBoat monkey 3 auto", "fixBoat horatio 3 auto",
                                                        "pickUpItem crab 3 auto", "pickUpItem hannah 3 auto"}));

    // The crab is on its way to the hammer: it is not sent again; hannah,
    // whose fetching knows nothing of the saw here, is.
    animal::Animal* crab = named(u"crab");
    // The crab now has a pickup of the hammer in progress.
    crab->pushBehavior(new animal::BehaviorPickUpItem(*crab, hammer, false));
    g_made.clear();
    frame(0.1f);
    // Only hannah is asked again; the crab's running pickup keeps it from being sent a second
    // time.
    EXPECT_EQ(madeButIdle(), (std::vector<std::string>{"pickUpItem hannah 3 auto"}));

    // With the hammer in its claw the crab hammers, and is then left alone.
    crab->clearBehaviors();
    // The hammer is moved to the crab before attaching, so the crab holds it where it stands.
    hammer->setPosition(crab->position());
    ASSERT_TRUE(crab->attachItem(hammer, Symbol(u"heldItem")));
    g_made.clear();
    frame(0.1f);
    // Holding the hammer, the crab is given hammerBoat. Hannah is still sent to fetch every frame.
    EXPECT_EQ(madeButIdle(), (std::vector<std::string>{"hammerBoat crab 3 auto", "pickUpItem hannah 3 auto"}));
    g_made.clear();
    // A frame later the crab's hammering is still running, so only hannah's request appears.
    frame(0.1f);
    EXPECT_EQ(madeButIdle(), (std::vector<std::string>{"pickUpItem hannah 3 auto"}));
}

TEST_F(DirectorRepairBananaBoatTest, PaintComesFromAMovingMouseOneSplashPerDipAndASprayEveryTenthOfASecond) {
    crew();
    auto& director = quest();
    startPainting(director);
    // Shown at scale 1000, the paint covers the tail tip wherever it is.
    paintNodeShown(true);
    item::ItemBananaBoatWrecked* wreck = director.wreck();
    animal::Monkey* monkey = static_cast<animal::Monkey*>(named(u"monkey"));
    EXPECT_EQ(monkey->tail().painted(), 0.0f);

    frame(0.05f, 100, 100);
    EXPECT_EQ(effectCount("paintSplash"), 1u);
    EXPECT_EQ(monkey->tail().painted(), 1.0f) << "dipped";
    const float afterFirst = wreck->paintLayer(0).progress();
    // Progress equals the time of the painting frame: 0.05 seconds of moving mouse adds 0.05.
    EXPECT_FLOAT_EQ(afterFirst, 0.05f) << "the mouse came to the point: it moved";
    // Five more frames at the same point: the mouse does not move, so no paint and no new dip.
    for (int i = 0; i < 5; ++i) frame(0.05f, 100, 100);
    EXPECT_FLOAT_EQ(wreck->paintLayer(0).progress(), afterFirst) << "a still mouse paints nothing";
    EXPECT_EQ(effectCount("paintSplash"), 1u) << "the tip stayed in the paint: one splash";

    // Out of the paint and back: a second splash.
    paintNodeShown(false);
    frame(0.05f, 100, 100);
    EXPECT_FALSE(director.splashShown());
    paintNodeShown(true);
    frame(0.05f, 100, 100);
    EXPECT_EQ(effectCount("paintSplash"), 2u);

    // A mouse moving every frame: every frame paints, the spray keeps its pace.
    g_animalLog.clear();
    const float before = wreck->paintLayer(0).progress();
    // x goes 101..125, a new point each frame; 25 frames of 0.02 s add 0.5 to the progress.
    for (int i = 1; i <= 25; ++i) frame(0.02f, 100 + i, 100);
    EXPECT_NEAR(wreck->paintLayer(0).progress(), before + 25 * 0.02f, 1e-4f);
    const std::size_t sprays = effectCount("paintSpray");
    // At most one spray every 0.1 s over 0.5 s gives about five; the range allows one either way
    // for where the spray timer stood.
    EXPECT_GE(sprays, 4u);
    EXPECT_LE(sprays, 6u) << "half a second of spraying, at most one every tenth";

    // A full area sends the monkey to the next area's spot.
    g_made.clear();
    // Frames of 0.1 s with a moving mouse until area 0 is full, capped at 20 frames so a broken
    // quest cannot loop forever.
    for (int i = 0; i < 20 && wreck->currentPaintArea() == 0; ++i) frame(0.1f, 200 + i, 100);
    ASSERT_EQ(wreck->currentPaintArea(), 1);
    // The frame after the area changes is when the director sends the monkey on. The last
    // paintBoat point must be area 1's spot, and exactly one paintBoat request is logged since the
    // clear.
    frame(0.1f, 300, 100);
    EXPECT_EQ(director.paintArea(), 1);
    ASSERT_FALSE(paintSpots->spots.empty());
    EXPECT_EQ(paintSpots->spots.back(), interaction::DirectorRepairBananaBoat::paintSpot(1));
    EXPECT_EQ(std::count(g_made.begin(), g_made.end(), "paintBoat monkey 3 auto"), 1);
}

// A monkey drawn at a scale of its kind's: the tip dips where the paint is
// drawn, not where the unscaled skeleton would put it.
TEST_F(DirectorRepairBananaBoatTest, TheTipDipsInThePaintWhereTheScaledMonkeyDrawsIt) {
    // The monkey's kind draws it at half size.
    crew(u"scale: 0.5");
    auto* monkey = static_cast<animal::Monkey*>(named(u"monkey"));
    auto& director = quest();
    startPainting(director);
    animation::Skeleton* body = monkey->skeleton();
    ASSERT_NE(body, nullptr);
    // A small blob of paint right under the tail's tip as drawn at half size.
    math::Vector2D tip;
    // The tip's screen point is mapped into the monkey's skeleton space.
    ASSERT_TRUE(monkey->toSkeletonSpace(island->camera().project(monkey->tail().tipPosition()), tip));
    // Each coordinate is doubled, e.g. (15, -12) becomes (30, -24). The blob is then placed where
    // the half-size drawing puts the tip.
    tip = math::Vector2D(tip.x / 0.5f, tip.y / 0.5f);
    ASSERT_GT(tip.length(), 20.0f) << "the tip lies too near the monkey to tell the scales apart";
    animation::AnimationDefinition& blob = body->node(Symbol(u"paint"))->animation();
    // A scale of 4 instead of 1000 keeps the blob small, so a tip placed by the unscaled skeleton
    // would miss it. The translation puts the blob on the computed tip.
    for (const auto& [key, value] : {std::pair{u"scaleX", 4.0f}, std::pair{u"scaleY", 4.0f},
                                     std::pair{u"translationX", tip.x}, std::pair{u"translationY", tip.y}})
        blob.setInitialValue(Symbol(key), value);
    // Posing applies the new scale and translation before the frame tests the tip.
    body->pose(0.0f);
    frame(0.05f);
    EXPECT_EQ(effectCount("paintSplash"), 1u);
    EXPECT_EQ(monkey->tail().painted(), 1.0f);
}

TEST_F(DirectorRepairBananaBoatTest, EveryEventSteersTheTailWhileTheMonkeyPaints) {
    crew();
    auto& director = quest();
    animal::Monkey* monkey = static_cast<animal::Monkey*>(named(u"monkey"));
    // A motion event at (10, 10) with no button.
    const framework::Event motion(framework::Event::MOUSE_MOTION, math::Point(10, 10), 0);
    // The flag is set first so the test can see handleInput clear it while the monkey is not
    // painting.
    monkey->tail().setTipFollowsMouse(true);
    EXPECT_FALSE(director.handleInput(motion)) << "not painting: the island's handling, which ignores motion";
    EXPECT_FALSE(monkey->tail().tipFollowsMouse());
    startPainting(director);
    // While painting, the same motion is consumed and turns the tail's mouse-following on.
    EXPECT_TRUE(director.handleInput(motion));
    EXPECT_TRUE(monkey->tail().tipFollowsMouse());
}

TEST_F(DirectorRepairBananaBoatTest, AFullWreckFadesOutSwapsTheBoatInTheDarkAndFadesInOnTheCrew) {
    crew();
    auto& director = quest();
    // The sail, the wheel and the paint in the monkey's hand must all be gone once the screen is
    // black.
    placed(u"sail");
    placed(u"shipsWheel");
    item::Item* paint = placed(u"paint");
    animal::Animal* monkey = named(u"monkey");
    ASSERT_TRUE(monkey->attachItem(paint, Symbol(u"heldItem")));
    startPainting(director);
    paintNodeShown(true);
    item::ItemBananaBoatWrecked* wreck = director.wreck();
    // Three paintings of 1.5 fill all three areas, as the isPainted assertion confirms.
    wreck->paint(1.5f);
    wreck->paint(1.5f);
    wreck->paint(1.5f);
    ASSERT_TRUE(wreck->isPainted());

    // The monkey is sent to the last area's spot; painting there finds the wreck full.
    frame(0.1f, 100, 100);
    EXPECT_EQ(director.state(), interaction::DirectorRepairBananaBoat::PAINTING);
    startPainting(director);
    // Painting again with the mouse moved to 110 finds the wreck full and starts the fade.
    frame(0.1f, 110, 100);
    ASSERT_EQ(director.state(), interaction::DirectorRepairBananaBoat::FADING_OUT);
    g_made.clear();
    // after is how long the director stays in the current state before it moves to next.
    const struct {
        float after;  // seconds in the state before
        std::int32_t next;
    } steps[] = {
        {1.0f, interaction::DirectorRepairBananaBoat::BLACK},
        {1.0f, interaction::DirectorRepairBananaBoat::FADING_IN},
        {3.0f, interaction::DirectorRepairBananaBoat::CELEBRATING},
    };
    for (const auto& step : steps) {
        const std::int32_t was = director.state();
        // Runs after*4 rounded, less one, quarter-second frames: 1.0 s gives 3 frames (0.75 s),
        // 3.0 s gives 11 frames (2.75 s). The state must not change yet; the next frame reaches
        // the full time.
        for (int i = 0; i < static_cast<int>(step.after * 4 + 0.5f) - 1; ++i) frame(0.25f);
        EXPECT_EQ(director.state(), was) << "a quarter second early";
        frame(0.25f);
        EXPECT_EQ(director.state(), step.next);
        // The swap happens as the screen turns black, while it cannot be seen.
        if (step.next == interaction::DirectorRepairBananaBoat::BLACK) {
            EXPECT_TRUE(wreck->isMarkedForRemoval());
            item::Item* boat = island->firstItemNamed(Symbol(u"bananaBoat"));
            ASSERT_NE(boat, nullptr);
            // The repaired boat stands at (205, 0, -685).
            EXPECT_EQ(boat->position(), math::Vector3D(205, 0, -685));
            EXPECT_EQ(island->firstItemNamed(Symbol(u"sail")), nullptr);
            EXPECT_EQ(island->firstItemNamed(Symbol(u"shipsWheel")), nullptr);
            EXPECT_FALSE(monkey->hasHeld()) << "the paint is gone";
            // The monkey admires the boat and the other three walk off, their requests logged in
            // the order crab, hannah, horatio.
            EXPECT_EQ(madeButIdle(),
                      (std::vector<std::string>{"admireBananaBoat monkey 3 auto", "moveToPosition crab 3 auto",
                                                "moveToPosition hannah 3 auto", "moveToPosition horatio 3 auto"}));
            // The three destinations are in request order: crab, hannah, horatio.
            ASSERT_EQ(destinations->spots.size(), 3u);
            EXPECT_EQ(behavior_testing::placeText(destinations->spots[0]), "61 23.8 -90.2");
            EXPECT_EQ(behavior_testing::placeText(destinations->spots[1]), "180.1 23.4 -99.5");
            EXPECT_EQ(behavior_testing::placeText(destinations->spots[2]), "205.4 23.8 -133.1");
        }
    }
    // The crew celebrates as each is free.
    g_made.clear();
    // Aborting hannah's walk frees her, so the next frame gives her, and only her, a celebrate.
    named(u"hannah")->currentInteraction()->abort();
    frame(0.1f);
    EXPECT_EQ(madeButIdle(), (std::vector<std::string>{"celebrate hannah 3 auto"}));

    g_made.clear();
    // complete() sets IDLE and idles all four animals, in the order monkey, crab, hannah, horatio.
    director.complete();
    EXPECT_EQ(director.state(), interaction::DirectorRepairBananaBoat::IDLE);
    EXPECT_EQ(g_made, (std::vector<std::string>{"idle monkey 3 auto", "idle crab 3 auto", "idle hannah 3 auto",
                                                "idle horatio 3 auto"}));
}

TEST_F(DirectorRepairBananaBoatTest, TheScreenFadesToBlackAndBack) {
    // No crew is needed: only the director's state, clock and drawing are tested.
    auto& director = quest();
    const struct {
        std::int32_t state;
        float seconds;  // into the state
        int alpha;      // of the black over the window; -1: nothing drawn
    } cases[] = {
        {interaction::DirectorRepairBananaBoat::FADING_OUT, 0.25f, 64},
        {interaction::DirectorRepairBananaBoat::FADING_OUT, 0.75f, 191},
        {interaction::DirectorRepairBananaBoat::BLACK, 0.5f, 255},
        {interaction::DirectorRepairBananaBoat::FADING_IN, 0.25f, 191},
        {interaction::DirectorRepairBananaBoat::FADING_IN, 2.5f, 0},
        {interaction::DirectorRepairBananaBoat::CELEBRATING, 0.5f, -1},
        {interaction::DirectorRepairBananaBoat::IDLE, 0.5f, -1},
    };
    for (const auto& c : cases) {
        // Passing through PAINTING means setState(c.state) is always a change of state, even when
        // the previous case left the same state, as happens with the two FADING_OUT and two
        // FADING_IN cases.
        director.setState(interaction::DirectorRepairBananaBoat::PAINTING);
        director.setState(c.state);
        // These durations are short enough that no case leaves its state, as the assertion below
        // checks.
        director.update(c.seconds);
        ASSERT_EQ(director.state(), c.state);
        video_testing::RecordingCanvas canvas;
        director.draw(canvas);
        // Flushing moves any pending vertices into batches so they can be inspected.
        canvas.flushBatch();
        // -1 marks states that draw nothing over the window.
        if (c.alpha < 0) {
            EXPECT_TRUE(canvas.batches.empty()) << c.state;
            continue;
        }
        ASSERT_FALSE(canvas.batches.empty()) << c.state;
        const auto& vertices = canvas.batches.back().vertices;
        ASSERT_FALSE(vertices.empty());
        for (const auto& vertex : vertices) {
            EXPECT_EQ(vertex.red() + vertex.green() + vertex.blue(), 0) << c.state;
            // The alpha follows time into the fade: 0.25 s out gives about 0.25 × 255 ≈ 64, and
            // 0.25 s in gives about 0.75 × 255 ≈ 191. A tolerance of 1 allows for rounding.
            EXPECT_NEAR(vertex.alpha(), c.alpha, 1) << c.state << " " << c.seconds;
        }
    }
}

}  // namespace director_testing
