// The monkey on the lines of the home island's items: on each line it takes,
// climb after climb, every posture the line offers it, moves along it in the
// line's own way, and leaves a palm frond it hangs from with a jump, or drops
// from it when it only has to fall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "animal/Action.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"
#include "island/Area.h"
#include "item/AttachLine.h"

namespace marova2_testing {

class LinePostureTest : public GameFixture {
protected:
    void start() {
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
        monkey = animalNamed(u"monkey");
        ASSERT_NE(monkey, nullptr);
        // Only the test's requests move the animals: none chooses for itself
        // between them.
        holdStill(*monkey);
        if (animal::Animal* crab = animalNamed(u"crab")) holdStill(*crab);
    }
    std::string actionOf() const { return monkey->action() ? monkey->action()->name().toNonNullString().toUtf8() : ""; }
    // The still posture the line chose for the monkey when it came onto it.
    std::string postureOf() const {
        switch (monkey->lineSeat().stillPosture) {
            case 1: return "hang";
            case 2: return "hangUpsideDown";
            case 4: return "cling";
            case 8: return "stand";
            case 16: return "sit";
            case 32: return "recline";
            default: return "none";
        }
    }
    // Plays until the monkey's interaction of that name is over, noting each
    // action it takes on the way (in `actions`, a repeated one once).
    bool playThrough(const char16_t* interaction, float limit) {
        actions.clear();
        const auto note = [&] {
            if (actions.empty() || actions.back() != actionOf()) actions.push_back(actionOf());
        };
        const auto took = secondsUntil([&] {
            note();
            return !monkey->isInInteraction(Symbol(interaction));
        }, limit);
        note();
        return took.has_value();
    }
    bool request(const char16_t* name, interaction::InteractionArgs& args) {
        return island().interactionManager().director()->requestInteraction(Symbol(name), args,
                                                                            interaction::INTERRUPT_USER);
    }
    // As the player's click on the item does: the monkey goes to the point of
    // the item's lines nearest to the line's point at that part of its
    // length; true once it is there.
    bool climbTo(item::AttachLine& line, float part) {
        const math::Vector3D target = line.pointAt(line.positionAtDistance(part * line.length()));
        interaction::InteractionArgsClimbItem args(monkey, line.item(), false, true, target);
        if (!request(u"climbItem", args)) return false;
        return playThrough(u"climbItem", 30.0f) && monkey->isOnAttachLine() &&
               (monkey->position() - target).length() < 5.0f;
    }
    // The monkey walks (or jumps down) to the ground point; true once it is there.
    bool goTo(const math::Vector3D& ground) {
        interaction::InteractionArgsMoveToPosition args(monkey, island().area(), ground);
        if (!request(u"moveToPosition", args)) return false;
        return playThrough(u"moveToPosition", 30.0f) && !monkey->isOnAttachLine();
    }
    // The area's cell at the ground point the item stands at plus the offset.
    math::Vector3D groundBy(const item::Item& item, float x, float z) {
        return island().area()->cellAt(item.position() + math::Vector3D(x, 0.0f, z))->position;
    }
    bool took(const char* action) const { return std::find(actions.begin(), actions.end(), action) != actions.end(); }

    animal::Animal* monkey = nullptr;
    std::vector<std::string> actions;
};

// Climb after climb from the ground (each climb draws the still posture anew),
// the monkey takes every still posture of the line, and moving along it from
// one point to another plays the line's move posture.
TEST_F(LinePostureTest, EachLineGivesEveryPostureItOffers) {
    start();
    struct Case {
        const char16_t* item;
        const char16_t* line;
        std::set<std::string> still;
        const char* move;
    };
    const Case cases[] = {
        {u"palmTree", u"trunk", {"cling", "stand", "sit"}, "walk"},
        {u"hammock", u"cloth", {"sit", "recline"}, "walk"},
        {u"palmTree", u"frond", {"hang", "hangUpsideDown"}, "brachiate"},
    };
    // Enough climbs that every one of three postures comes up, whatever the
    // numbers drawn (a posture missing from 24 draws is a chance of 1 in 5000).
    constexpr unsigned CLIMBS = 24;
    for (const Case& row : cases) {
        SCOPED_TRACE(String(row.line).toUtf8());
        item::Item* item = itemNamed(row.item);
        ASSERT_NE(item, nullptr);
        item::AttachLine* line = item->attachLineNamed(Symbol(row.line));
        ASSERT_NE(line, nullptr);
        std::set<std::string> taken;
        bool moved = false;
        for (unsigned climb = 0; climb < CLIMBS && (taken != row.still || !moved); ++climb) {
            SCOPED_TRACE(climb);
            ASSERT_TRUE(goTo(groundBy(*item, -60.0f, 40.0f)));
            ASSERT_TRUE(climbTo(*line, 0.3f));
            const std::string posture = postureOf();
            EXPECT_TRUE(took(posture.c_str())) << posture << " is played";
            taken.insert(posture);
            ASSERT_TRUE(climbTo(*line, 0.9f));
            moved = moved || took(row.move);
            EXPECT_EQ(postureOf(), posture) << "the posture stays while it is on the line";
            EXPECT_TRUE(took(posture.c_str())) << posture << " is played again where it stops";
        }
        EXPECT_EQ(taken, row.still);
        EXPECT_TRUE(moved) << row.move;
    }
}

// Hanging from the frond, the monkey sent on to the hammock, a long leap
// away, pushes off ('jumpFromHang') and then flies; sent to the palm's trunk
// below, or down to the ground, it only has to let go and drop
// ('dropFromHang').
TEST_F(LinePostureTest, TheMonkeyJumpsOffTheFrondOrDropsFromIt) {
    start();
    item::Item* palm = itemNamed(u"palmTree");
    item::Item* hammock = itemNamed(u"hammock");
    ASSERT_NE(palm, nullptr);
    ASSERT_NE(hammock, nullptr);
    item::AttachLine* frond = palm->attachLineNamed(Symbol(u"frond"));
    item::AttachLine* trunk = palm->attachLineNamed(Symbol(u"trunk"));
    item::AttachLine* cloth = hammock->attachLineNamed(Symbol(u"cloth"));
    ASSERT_NE(frond, nullptr);
    ASSERT_NE(trunk, nullptr);
    ASSERT_NE(cloth, nullptr);
    struct Case {
        const char* to;
        std::function<bool()> go;
        std::vector<std::string> leaving;
    };
    const Case cases[] = {
        {"the hammock", [&] { return climbTo(*cloth, 0.5f); }, {"jumpFromHang", "jump"}},
        {"the trunk", [&] { return climbTo(*trunk, 0.5f); }, {"dropFromHang"}},
        {"the ground", [&] { return goTo(groundBy(*palm, 150.0f, 60.0f)); }, {"dropFromHang"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.to);
        bool hanging = false;
        for (unsigned climb = 0; climb < 24 && !hanging; ++climb) {
            ASSERT_TRUE(goTo(groundBy(*palm, -60.0f, 40.0f)));
            ASSERT_TRUE(climbTo(*frond, 0.9f));
            hanging = postureOf() == "hang" && took("hang");
        }
        ASSERT_TRUE(hanging);
        ASSERT_TRUE(row.go());
        ASSERT_GT(actions.size(), row.leaving.size());
        EXPECT_EQ(std::vector<std::string>(actions.begin(), actions.begin() + row.leaving.size()), row.leaving);
    }
}

}  // namespace marova2_testing
