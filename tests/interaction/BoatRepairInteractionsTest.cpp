// The boat repair and quest actions: who may do each and with which tool,
// what each queues (horatio alone puts down what he holds), when the work's
// effects come (the first dust 2 seconds into the work, the first blow of the
// hammer at once, the conch once at 0.7 seconds), when the player may take
// the animal away, and the pearl placed in front of its palace piece: the
// matching one repairs it and is used up, any other stays in the hand, and
// empty hands on arrival change nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interaction/BoatRepairInteractions.h"
#include "interaction/InteractionKindTesting.h"
#include "island/Islands.h"
#include "item/ItemPalacePiece.h"

namespace interaction_kind_testing {

// Tests the fix, hammer, paint, conch and pearl actions on the InteractionKindTest fixture. SetUp
// defines the four effect scripts so that each one records its name in g_animalLog, where
// effects() finds it by the prefix "name at". Animals are made by name from cached kinds whose
// work actions all play one-second skeletons, and tools are attached as held items. heartPiece
// makes palace pieces with the heart icon that start RUINED. Tests start interactions at given
// interrupt levels, step them with completeFront or manager updates, and check queues,
// availability and logged effects.
class BoatRepairInteractionsTest : public InteractionKindTest {
protected:
    void SetUp() override {
        InteractionKindTest::SetUp();
        for (const char16_t* effect : {u"workDustClouds", u"hammerBoat", u"blowConch", u"repairPalacePiece"}) {
            // Each effect body is the quoted name followed by recordEffect, for example
            // 'hammerBoat' recordEffect.
            const std::u16string body = u"'" + std::u16string(effect) + u"' recordEffect";
            define(effect, body.c_str());
        }
        requestWorld();
    }

    // An animal of the name on the current island at the point, every work
    // action playing the one-second skeleton.
    // (A kind read again would replace, and delete, the one its animals use.)
    animal::Animal& boatAnimal(const char16_t* name, const Vector3D& at = Vector3D(0, 0, 0)) {
        // Kinds are cached by name in m_animalKinds, so a second call for a name makes only a new
        // animal.
        animal::AnimalDefinition*& kind = m_animalKinds[utf8(Symbol(name))];
        if (!kind)
            kind = addMover(name, 100, 100, 0,
                            u"workOnBoat: ( skeleton: 'second' ) hammerBoat: ( skeleton: 'second' ) "
                            u"blowConch: ( skeleton: 'second' ) paintBoat: ( skeleton: 'second' ) "
                            u"putDownItem: ( skeleton: 'second' ) default: ( skeleton: 'second' ) ");
        animal::Animal* made = kind->createAnimal();
        island::Islands::instance().currentIsland()->insertObject(made);
        made->setPosition(at);
        return *made;
    }
    NoticingItem* hold(animal::Animal& animal, const char16_t* itemName) {
        // Item kinds are cached by name in the same way, and each call places a new item.
        NoticingKind*& kind = m_itemKinds[utf8(Symbol(itemName))];
        if (!kind) {
            const std::u16string script = u"( name: '" + std::u16string(itemName) + u"' pickUpable: 'true' )";
            kind = &noticingKind(script.c_str());
        }
        // Any held item is dropped first, so the new one becomes the only thing held.
        if (animal.hasHeld()) animal.dropHeld();
        NoticingItem* made = place(*kind, animal.position());
        // EXPECT is used instead of ASSERT so the helper still returns the item, and the failure
        // names it.
        EXPECT_TRUE(animal.attachItem(made, Symbol(u"heldItem"))) << utf8(Symbol(itemName));
        return made;
    }
    // Ends the walk and the turn: the work animation is then the front.
    void arriveAtWork(animal::Animal& animal) {
        // completeFront runs until a skeleton or paint-boat behaviour is at the front, or the
        // queue is empty. This finishes the walk and turn steps that come before the work.
        while (animal.hasBehaviors() && !animal.isFrontBehavior(animal::SIMPLE_SKELETON) &&
               !animal.isFrontBehavior(animal::PAINT_BOAT))
            completeFront(animal);
    }
    std::vector<std::string> effects(const std::string& name) const {
        std::vector<std::string> found;
        // rfind with position 0 is a prefix test, so only lines that begin with the name followed
        // by " at" count.
        for (const std::string& line : g_animalLog)
            if (line.rfind(name + " at", 0) == 0) found.push_back(line);
        return found;
    }
    // The palace piece with the symbol "heart", standing at (10, 20, -300).
    item::ItemPalacePiece& heartPiece() {
        // One definition is read and inserted on the first call. Every later call creates another
        // piece from it, fixed at (10,20,-300).
        if (!m_pieceKind) {
            m_pieceKind = new item::ItemPalacePieceDefinition();
            m_pieceKind->read(dictionary(u"( name: 'pagodaFar' icon: 'heart' fixedPosition: [ 10 20 -300 ] )"));
            item::ItemDatabase::instance().insertDefinition(m_pieceKind);
        }
        auto* piece = static_cast<item::ItemPalacePiece*>(m_pieceKind->createItem());
        island::Islands::instance().currentIsland()->insertObject(piece);
        return *piece;
    }

    std::map<std::string, animal::AnimalDefinition*> m_animalKinds;
    std::map<std::string, NoticingKind*> m_itemKinds;
    item::ItemPalacePieceDefinition* m_pieceKind = nullptr;
};

TEST_F(BoatRepairInteractionsTest, EachActionIsOneAnimalsWithItsToolAndNeverProposed) {
    animal::Animal& horatio = boatAnimal(u"horatio");
    animal::Animal& crab = boatAnimal(u"crab");
    animal::Animal& monkey = boatAnimal(u"monkey");
    interaction::InteractionQueryFixBoat fix;
    interaction::InteractionQueryHammerBoat hammer;
    interaction::InteractionQueryPaintBoat paint;
    interaction::InteractionQueryBlowConch blow;
    interaction::InteractionQueryPlacePearl pearl;
    item::ItemPalacePiece& piece = heartPiece();

    // Each pair holds the right animal's record and a record for another animal that must be
    // refused.
    interaction::InteractionArgsFixBoat fixArgs(&horatio, nullptr), fixByCrab(&crab, nullptr);
    interaction::InteractionArgsHammerBoat hammerArgs(&crab, nullptr), hammerByMonkey(&monkey, nullptr);
    interaction::InteractionArgsPaintBoat paintArgs(&monkey, nullptr, Vector3D(1, 2, 3)),
        paintByCrab(&crab, nullptr, Vector3D());
    interaction::InteractionArgsAnimal blowArgs(&monkey), blowByHoratio(&horatio);
    interaction::InteractionArgsPlacePearl pearlArgs(&monkey, &piece), pearlByCrab(&crab, &piece),
        pearlNowhere(&monkey, nullptr);
    const struct {
        interaction::InteractionQuery* query;
        const char* name;
        interaction::InteractionArgs* right;
        interaction::InteractionArgs* otherAnimal;
        const char16_t* tool;  // what the right animal holds for it; null: none needed
    } cases[] = {
        {&fix, "fixBoat", &fixArgs, &fixByCrab, nullptr},
        {&hammer, "hammerBoat", &hammerArgs, &hammerByMonkey, u"hammer"},
        {&paint, "paintBoat", &paintArgs, &paintByCrab, u"paint"},
        {&blow, "blowConch", &blowArgs, &blowByHoratio, u"conchShell"},
        {&pearl, "placePearl", &pearlArgs, &pearlByCrab, u"pearlStar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(c.query->name()), c.name);
        // Across every goal below GOAL_NONE, only blowConch with GOAL_PLAY reports true.
        for (std::int32_t goal = 0; goal < interaction::GOAL_NONE; ++goal)
            EXPECT_EQ(c.query->servesGoal(goal), std::string(c.name) == "blowConch" && goal == interaction::GOAL_PLAY);
        // propose returns null for all three animals, so these actions start only from a validated
        // record.
        for (animal::Animal* animal : {&horatio, &crab, &monkey})
            EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(c.query->propose(*animal, 0)), nullptr);
        // The wrong animal is refused even at level 3.
        EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(c.query->validate(*c.otherAnimal, 3)), nullptr);
        if (c.tool) {
            EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(c.query->validate(*c.right, 0)), nullptr)
                << "without the tool";
            // The static_cast assumes each record here derives from InteractionArgsOneAnimal.
            animal::Animal* holder = static_cast<interaction::InteractionArgsOneAnimal*>(c.right)->animal;
            hold(*holder, u"stick");
            EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(c.query->validate(*c.right, 0)), nullptr)
                << "holding something else";
            hold(*holder, c.tool);
        }
        std::unique_ptr<interaction::InteractionArgs> copy(c.query->validate(*c.right, 0));
        ASSERT_NE(copy, nullptr);
        // Validate returns a new record, not the one it was given, carrying the same animal.
        EXPECT_NE(copy.get(), c.right) << "a fresh copy";
        EXPECT_EQ(static_cast<interaction::InteractionArgsOneAnimal&>(*copy).animal,
                  static_cast<interaction::InteractionArgsOneAnimal*>(c.right)->animal);
    }
    hold(monkey, u"paint");
    std::unique_ptr<interaction::InteractionArgs> painting(paint.validate(paintArgs, 0));
    ASSERT_NE(painting, nullptr);
    // The paint copy keeps the position (1,2,3) it was given.
    EXPECT_EQ(static_cast<interaction::InteractionArgsPaintBoat&>(*painting).position, Vector3D(1, 2, 3));
    EXPECT_EQ(pearl.validate(pearlNowhere, 0), nullptr) << "no piece to walk to";

    // Busy in something only the director may take the animal from.
    TestInteraction busy(u"busy");
    // While horatio belongs to another interaction, level 2 is refused and level 3 is accepted.
    busy.assignParticipant(&horatio);
    EXPECT_EQ(fix.validate(fixArgs, 2), nullptr);
    EXPECT_NE(std::unique_ptr<interaction::InteractionArgs>(fix.validate(fixArgs, 3)), nullptr);
    busy.releaseParticipants();
}

TEST_F(BoatRepairInteractionsTest, HoratioPutsDownWhatHeHoldsTheCrabAndTheMonkeyKeepTheirTools) {
    animal::Animal& horatio = boatAnimal(u"horatio");
    animal::Animal& crab = boatAnimal(u"crab");
    animal::Animal& monkey = boatAnimal(u"monkey");
    hold(horatio, u"coconut");
    hold(crab, u"hammer");
    hold(monkey, u"paint");
    interaction::InteractionQueryFixBoat fix;
    interaction::InteractionQueryHammerBoat hammer;
    interaction::InteractionQueryPaintBoat paint;
    interaction::InteractionArgsFixBoat fixArgs(&horatio, nullptr);
    interaction::InteractionArgsHammerBoat hammerArgs(&crab, nullptr);
    interaction::InteractionArgsPaintBoat paintArgs(&monkey, nullptr, Vector3D(20, 0, 0));
    // Fix and hammer start at level 3, and paint starts at level 2.
    ASSERT_NE(start(fix, fixArgs, 3), nullptr);
    ASSERT_NE(start(hammer, hammerArgs, 3), nullptr);
    interaction::Interaction* painting = start(paint, paintArgs, 2);
    ASSERT_NE(painting, nullptr);

    EXPECT_EQ(queueOf(horatio), (std::vector<std::string>{"putDownItem", "moveToNode", "setOrientation",
                                                           "simpleSkeleton workOnBoat"}));
    EXPECT_EQ(queueOf(crab), (std::vector<std::string>{"moveToNode", "setOrientation", "simpleSkeleton hammerBoat"}));
    EXPECT_EQ(queueOf(monkey), (std::vector<std::string>{"moveToNode", "setOrientation", "paintBoat"}));
    const auto* walk = dynamic_cast<const animal::BehaviorMoveToNode*>(crab.behaviorAt(0));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(placeText(walk->point()), "104 23.7 -97.8");
    // Horatio's turn has facing 1 and the crab's has facing 0, which the messages call left and
    // right.
    EXPECT_EQ(dynamic_cast<const animal::BehaviorSetOrientation&>(*horatio.behaviorAt(2)).facing(), 1) << "left";
    EXPECT_EQ(dynamic_cast<const animal::BehaviorSetOrientation&>(*crab.behaviorAt(1)).facing(), 0) << "right";

    // Working goes on until something else is asked (of any level); painting
    // is the director's alone to break off.
    for (animal::Animal* worker : {&horatio, &crab}) {
        ASSERT_NE(worker->currentInteraction(), nullptr);
        // Requests at level 1 or 2 can take the workers, while the painting monkey is free only at
        // level 3.
        EXPECT_TRUE(worker->isAvailable(1));
        EXPECT_TRUE(worker->isAvailable(2));
    }
    EXPECT_FALSE(monkey.isAvailable(1));
    EXPECT_FALSE(monkey.isAvailable(2));
    EXPECT_TRUE(monkey.isAvailable(3));
    arriveAtWork(monkey);
    ASSERT_TRUE(monkey.isFrontBehavior(animal::PAINT_BOAT));
    // Completing the paint behaviour ends the interaction.
    completeFront(monkey);
    EXPECT_EQ(monkey.currentInteraction(), nullptr) << "the painting ends with its behaviour";
}

TEST_F(BoatRepairInteractionsTest, TheWorkEffectsComeOnlyWhileTheWorkAnimationRuns) {
    const struct {
        const char16_t* animal;
        const char16_t* tool;
        const char* script;
        float firstAfter;  // seconds of the work animation
        float maxInterval;
    } cases[] = {
        {u"horatio", nullptr, "workDustClouds", 2.0f, 1.4f},
        {u"crab", u"hammer", "hammerBoat", 0.0f, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        g_animalLog.clear();
        animal::Animal& worker = boatAnimal(c.animal, Vector3D(10, 0, 10));
        if (c.tool) hold(worker, c.tool);
        interaction::Interaction* working = nullptr;
        if (c.tool) {
            interaction::InteractionQueryHammerBoat query;
            interaction::InteractionArgsHammerBoat hammerArgs(&worker, nullptr);
            working = start(query, hammerArgs, 3);
        } else {
            interaction::InteractionQueryFixBoat query;
            interaction::InteractionArgsFixBoat fixArgs(&worker, nullptr);
            working = start(query, fixArgs, 3);
        }
        ASSERT_NE(working, nullptr);
        EXPECT_TRUE(effects(c.script).empty()) << "not while walking";
        arriveAtWork(worker);
        ASSERT_TRUE(worker.isFrontBehavior(animal::SIMPLE_SKELETON));
        // The turn's end was the step in which the work began.
        float worked = 0.0f;
        // The loop polls in 0.25 s steps up to 5 s, and worked is the time until the first effect.
        // For the hammer that time is 0, because its first blow came in the step that finished the
        // turn.
        while (effects(c.script).empty() && worked < 5.0f) {
            manager().update(0.25f);
            worked += 0.25f;
        }
        if (c.firstAfter == 0.0f) {
            EXPECT_EQ(worked, 0.0f) << "at once";
        } else {
            EXPECT_FLOAT_EQ(worked, c.firstAfter);
        }
        ASSERT_EQ(effects(c.script).size(), 1u);
        // The effect is logged at the worker's position (10,0,10).
        EXPECT_EQ(effects(c.script)[0], std::string(c.script) + " at 10 0 10") << "where the worker stands";
        // The next ones come within the upper bound of the timer, for good.
        for (int i = 0; i < 20; ++i) manager().update(0.1f);
        // Twenty steps of 0.1 s cover 2 s. At least 1 + floor(2 / maxInterval) effects are
        // expected, which is 1 + 1 = 2 for both 1.4 and 1.5.
        EXPECT_GE(effects(c.script).size(), 1u + static_cast<std::size_t>(2.0f / c.maxInterval));
        EXPECT_EQ(worker.currentInteraction(), working) << "the work never ends by itself";
        manager().clear();
    }
}

TEST_F(BoatRepairInteractionsTest, TheConchSoundsOnceAtSevenTenthsAndThePlayerWaitsForTheWholeBlow) {
    // The blowConch skeleton is made 2 s long, which is the wait the player sees.
    addSkeletonFrom(u"monkeyBlowConch", bodyLasting(u"2").c_str());
    interaction::InteractionQueryBlowConch blow;
    const struct {
        float abortAt;  // seconds; negative: never aborted
        std::size_t sounds;
    } cases[] = {{-1.0f, 1u}, {0.6f, 0u}};
    for (const auto& c : cases) {
        g_animalLog.clear();
        animal::Animal& monkey = boatAnimal(u"monkey");
        hold(monkey, u"conchShell");
        interaction::InteractionArgsAnimal args(&monkey);
        auto* blowing = static_cast<interaction::InteractionBlowConch*>(start(blow, args, 3));
        ASSERT_NE(blowing, nullptr);
        EXPECT_EQ(queueOf(monkey), (std::vector<std::string>{"setOrientation", "simpleSkeleton blowConch"}));
        std::vector<float> soundedAt;
        float t = 0.0f;
        bool aborted = false;
        for (int step = 0; step < 30; ++step) {
            // The abort fires once, at the first step where t has reached abortAt, with 1e-4 of
            // slack for sums of 0.1.
            if (c.abortAt >= 0.0f && t >= c.abortAt - 1e-4f && !aborted) {
                blowing->abort();
                aborted = true;
            }
            const std::size_t before = effects("blowConch").size();
            manager().update(0.1f);
            t += 0.1f;
            // Each sound is stamped with the time after its step, so a sound in the step from 0.6
            // to 0.7 reads as 0.7.
            if (effects("blowConch").size() > before) soundedAt.push_back(t);
            if (c.abortAt < 0.0f) {
                // The player may take the monkey only after the blowing's 2 seconds.
                if (std::fabs(t - 2.0f) > 0.05f) {
                    EXPECT_EQ(monkey.isAvailable(2), t > 2.0f) << t;
                }
                EXPECT_EQ(monkey.currentInteraction(), blowing);
            }
        }
        ASSERT_EQ(soundedAt.size(), c.sounds) << c.abortAt;
        if (c.sounds) {
            EXPECT_NEAR(soundedAt[0], 0.7f, 1e-4f);
        }
        manager().clear();
    }
}

TEST_F(BoatRepairInteractionsTest, APearlIsPlacedInFrontOfItsPieceAndOnlyTheMatchingOneRepairsIt) {
    const struct {
        const char16_t* held;  // null: the hands are emptied on the way
        bool repaired;
    } cases[] = {
        {u"pearlHeart", true},
        {u"pearlStar", false},
        {nullptr, false},
    };
    interaction::InteractionQueryPlacePearl query;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held ? utf8(Symbol(c.held)) : "empty hands");
        g_animalLog.clear();
        item::ItemPalacePiece& piece = heartPiece();
        // Each case makes a new piece, so each case starts from RUINED.
        ASSERT_EQ(piece.state(), item::ItemPalacePiece::RUINED);
        // The monkey stands behind the piece: it comes out in front of it.
        animal::Animal& monkey = boatAnimal(u"monkey", Vector3D(0, 0, -600));
        // In the empty-hands case a pearlHeart is held so the start is accepted, and it is dropped
        // only after the start.
        NoticingItem* pearl = hold(monkey, c.held ? c.held : u"pearlHeart");
        interaction::InteractionArgsPlacePearl args(&monkey, &piece);
        auto* placing = static_cast<interaction::InteractionPlacePearl*>(start(query, args, 2));
        ASSERT_NE(placing, nullptr);
        // The piece stands at z -300, so the placing point is at -150 or beyond.
        EXPECT_GE(placing->placingPoint().z, piece.position().z + 150.0f);
        EXPECT_FALSE(monkey.isAvailable(2));
        EXPECT_EQ(queueOf(monkey), std::vector<std::string>{"moveToNode"});
        if (!c.held) monkey.dropHeld();

        // Completing the walk ends the interaction, and the repair is decided by what is held on
        // arrival.
        completeFront(monkey);
        EXPECT_EQ(monkey.currentInteraction(), nullptr) << "it ends on arrival";
        EXPECT_EQ(piece.state(), c.repaired ? item::ItemPalacePiece::REPAIRING : item::ItemPalacePiece::RUINED);
        EXPECT_EQ(effects("repairPalacePiece").size(), c.repaired ? 1u : 0u);
        if (c.held) {
            EXPECT_EQ(monkey.hasHeld(), !c.repaired) << "a matching pearl is used up, another kept";
            if (!c.repaired) {
                EXPECT_EQ(monkey.firstHeld(), pearl);
            }
        }
        manager().clear();
    }
}

TEST_F(BoatRepairInteractionsTest, ThePlacingPointIsNeverCloserToThePieceThan150) {
    item::ItemPalacePiece& piece = heartPiece();
    // In front of the piece the monkey's own depth holds; behind or beside it
    // the point comes forward to the piece's depth + 150.
    const struct {
        float monkeyZ;
        float placingZ;
    } cases[] = {{-600.0f, -150.0f}, {-300.0f, -150.0f}, {-100.0f, -100.0f}};
    interaction::InteractionQueryPlacePearl query;
    for (const auto& c : cases) {
        animal::Animal& monkey = boatAnimal(u"monkey", Vector3D(0, 0, c.monkeyZ));
        // The circle pearl does not match the heart piece, yet the walk still starts and its
        // placing point is checked.
        hold(monkey, u"pearlCircle");
        interaction::InteractionArgsPlacePearl args(&monkey, &piece);
        auto* placing = static_cast<interaction::InteractionPlacePearl*>(start(query, args, 3));
        ASSERT_NE(placing, nullptr);
        EXPECT_NEAR(placing->placingPoint().z, c.placingZ, 0.01f) << c.monkeyZ;
        manager().clear();
    }
}

}  // namespace interaction_kind_testing
