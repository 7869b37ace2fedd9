/*
 * Tests for RenderGroup and RenderGroupTable. An update walks the members in order, and a member
 * that is done when its update returns is deleted at once. Members added during the walk are
 * updated in the same pass, and emptying the group from inside an update ends the walk. Render
 * only draws and never removes anything. The table is a singleton holding one group per name: a
 * later add under the same name replaces the earlier one, and remove goes by name. Each Member
 * logs its updates, draws and deletion into the fixture's log, so the tests can check the order of
 * events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "video/RenderableObject.h"
#include "video/VideoTesting.h"

namespace {

using video::RenderGroup;
using video::RenderGroupTable;

// A member that logs its updates, draws and deletion, and may finish during an
// update (or do something else then).
class Member : public video::RenderableObject {
public:
    // The log pointer must outlive the member, because the group deletes it and the destructor
    // writes to the log.
    Member(std::string name, std::vector<std::string>* log, bool finishOnUpdate = false)
        : name(std::move(name)), log(log), finishOnUpdate(finishOnUpdate) {}
    // The "delete" entry shows the exact point in the walk where the group destroyed this member.
    ~Member() override { log->push_back("delete " + name); }
    void update(float) override {
        log->push_back("update " + name);
        // This marks the member done before onUpdate runs, so a callback that adds or clears
        // members sees it as finished.
        if (finishOnUpdate) markDone();
        // Last: it may delete this member.
        if (onUpdate) onUpdate();
    }
    void render(video::Canvas&) override { log->push_back("render " + name); }

    std::string name;
    std::vector<std::string>* log;
    bool finishOnUpdate;
    std::function<void()> onUpdate;
};

class RenderGroupTest : public ::testing::Test {
protected:
    // This destroys the singleton table after each test so entries do not carry over to the next
    // test.
    void TearDown() override { RenderGroupTable::destroyInstance(); }

    std::vector<std::string> log;
    video_testing::RecordingCanvas canvas;
};

TEST_F(RenderGroupTest, ARenderableObjectOnlyEverBecomesDone) {
    Member member("m", &log);
    EXPECT_FALSE(member.isDone());
    // A second markDone leaves the member done; nothing here turns it back.
    member.markDone();
    member.markDone();
    EXPECT_TRUE(member.isDone());
}

TEST_F(RenderGroupTest, MembersThatFinishInTheirUpdateAreDeletedAtOnceAndTheOthersKeepTheirOrder) {
    RenderGroup group(Symbol(u"effects"));
    group.add(new Member("a", &log));
    group.add(new Member("b", &log, true));
    group.add(new Member("c", &log));
    // b finishes in its own update and is deleted before c updates, so "delete b" sits between
    // "update b" and "update c".
    group.update(0.033f);
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "update b", "delete b", "update c"}));
    ASSERT_EQ(group.count(), 2u);

    log.clear();
    group.render(canvas);
    // Only a and c remain to draw, still in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"render a", "render c"}));
}

TEST_F(RenderGroupTest, AGroupWhoseMembersAllFinishIsEmptyAfterOneUpdate) {
    RenderGroup group(Symbol(u"effects"));
    // Every member finishes in its update, so one pass leaves the group empty and render draws
    // nothing.
    for (const char* name : {"a", "b", "c"}) group.add(new Member(name, &log, true));
    group.update(0.033f);
    EXPECT_EQ(group.count(), 0u);
    log.clear();
    group.render(canvas);
    EXPECT_TRUE(log.empty());
}

TEST_F(RenderGroupTest, AMemberMarkedDoneFromOutsideGoesAtTheNextUpdate) {
    RenderGroup group(Symbol(u"effects"));
    auto* member = new Member("a", &log);
    group.add(member);
    member->markDone();
    // A member marked done from outside is still drawn, and it is updated once more before the
    // group deletes it.
    group.render(canvas);   // drawing does not remove it
    EXPECT_EQ(group.count(), 1u);
    group.update(0.033f);
    EXPECT_EQ(log, (std::vector<std::string>{"render a", "update a", "delete a"}));
}

TEST_F(RenderGroupTest, AMemberAddedDuringTheWalkIsUpdatedInTheSamePass) {
    RenderGroup group(Symbol(u"effects"));
    auto* spawner = new Member("spawner", &log, true);
    // The spawner finishes and adds a member during its own update; the new member is updated
    // later in the same pass, after the spawner's deletion.
    spawner->onUpdate = [&] { group.add(new Member("spawned", &log)); };
    group.add(spawner);
    group.update(0.033f);
    EXPECT_EQ(log, (std::vector<std::string>{"update spawner", "delete spawner", "update spawned"}));
    EXPECT_EQ(group.count(), 1u);
}

TEST_F(RenderGroupTest, AMemberThatEmptiesItsGroupDuringItsUpdateEndsTheWalkSafely) {
    RenderGroup group(Symbol(u"effects"));
    auto* clearer = new Member("clearer", &log);
    // deleteRenderables inside an update deletes both members, and the walk stops without updating
    // "next".
    clearer->onUpdate = [&] { group.deleteRenderables(); };
    group.add(clearer);
    group.add(new Member("next", &log));
    group.update(0.033f);
    EXPECT_EQ(log, (std::vector<std::string>{"update clearer", "delete clearer", "delete next"}));
    EXPECT_EQ(group.count(), 0u);
}

TEST_F(RenderGroupTest, EmptyingAndDeletingTheGroupDeleteTheMembersButLeaveTheTableEntry) {
    auto* group = new RenderGroup(Symbol(u"effects"));
    group->add(new Member("a", &log));
    // deleteRenderables deletes the members but keeps the group usable; b is added to it
    // afterwards.
    group->deleteRenderables();
    EXPECT_EQ(log, (std::vector<std::string>{"delete a"}));
    EXPECT_EQ(group->count(), 0u);

    log.clear();
    group->add(new Member("b", &log));
    RenderGroupTable::instance().add(group);
    // Deleting the group deletes b. The table still holds the now-deleted pointer, which is only
    // compared and never dereferenced.
    delete group;
    EXPECT_EQ(log, (std::vector<std::string>{"delete b"}));
    // The entry stays until removed; removing goes by the name alone.
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"effects")), group);
    RenderGroup sameName(Symbol(u"effects"));
    // A different group with the same name removes the entry, because removal looks only at the
    // name.
    EXPECT_TRUE(RenderGroupTable::instance().remove(&sameName));
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"effects")), nullptr);
}

TEST_F(RenderGroupTest, TheTableHoldsOneGroupPerNameAndRemovesByName) {
    RenderGroupTable& table = RenderGroupTable::instance();
    EXPECT_EQ(&table, &RenderGroupTable::instance());
    RenderGroup first(Symbol(u"scene")), second(Symbol(u"scene")), other(Symbol(u"cursor"));
    EXPECT_EQ(table.group(Symbol(u"scene")), nullptr);

    table.add(&first);
    table.add(&other);
    // second is added after first under "scene" and replaces it, so the lookup returns second.
    table.add(&second);
    EXPECT_EQ(table.group(Symbol(u"scene")), &second);
    EXPECT_EQ(table.group(Symbol(u"cursor")), &other);

    // Removing either group of the name removes the one entry.
    EXPECT_TRUE(table.remove(&first));
    EXPECT_EQ(table.group(Symbol(u"scene")), nullptr);
    EXPECT_FALSE(table.remove(&second));
    EXPECT_EQ(table.group(Symbol(u"cursor")), &other);

    // After destroyInstance, exists reports false, and instance() makes a new, empty table with no
    // "cursor" entry.
    RenderGroupTable::destroyInstance();
    EXPECT_FALSE(RenderGroupTable::exists());
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"cursor")), nullptr);
}

}  // namespace
