// The interaction manager's director: made by name, kept while the name stays,
// replaced by another, and run and drawn once per frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/IslandTesting.h"

namespace {

using namespace island_testing;

class InteractionManagerTest : public IslandFixture {};

TEST_F(InteractionManagerTest, TheDirectorIsMadeByNameAndKeptWhileTheNameStays) {
    // The recording directors are registered before the island is built; the island made at 182
    // without them has no director at all, so the default director here comes from this
    // registration.
    registerRecordingDirectors();
    island::Island island;
    interaction::InteractionManager& manager = island.interactionManager();
    ASSERT_NE(manager.director(), nullptr);
    EXPECT_EQ(manager.director()->name(), Symbol(u"default")) << "an island starts with the default director";
    EXPECT_EQ(&manager.director()->manager(), &manager);
    EXPECT_EQ(&manager.island(), &island);

    interaction::Director* first = manager.director();
    // Asking for the name the current director already has keeps the same object and deletes
    // nothing, so the log stays empty.
    manager.setDirector(Symbol(u"default"));
    EXPECT_EQ(manager.director(), first);
    EXPECT_TRUE(g_directorLog.empty());

    // Switching to another name deletes the old director first, which the recording director logs
    // as "deleted default".
    manager.setDirector(Symbol(u"recording"));
    EXPECT_EQ(manager.director()->name(), Symbol(u"recording"));
    EXPECT_EQ(g_directorLog, std::vector<std::string>{"deleted default"});

    // The capture collects what is written while it lives, and the warning for the unknown name is
    // found in its text.
    testing_support::CaptureStream warnings;
    manager.setDirector(Symbol(u"noSuchQuest"));
    EXPECT_EQ(manager.director()->name(), Symbol(u"recording")) << "a name without a director changes nothing";
    EXPECT_NE(warnings.text().find("no director 'noSuchQuest'"), std::string::npos);

    // The log is cleared so only this frame's entries remain; the update entry carries dt as
    // std::to_string prints it, six decimals.
    g_directorLog.clear();
    DrawingRecorder canvas;
    manager.update(0.5f);
    manager.draw(canvas);
    EXPECT_EQ(g_directorLog, (std::vector<std::string>{"update 0.500000", "draw"}));
}

// With no directors registered the island has none, and update and draw must still run without
// one.
TEST_F(InteractionManagerTest, WithoutADefaultDirectorThereIsNone) {
    island::Island island;
    EXPECT_EQ(island.interactionManager().director(), nullptr);
    DrawingRecorder canvas;
    island.interactionManager().update(0.5f);
    island.interactionManager().draw(canvas);
    registerRecordingDirectors();
    {
        testing_support::CaptureStream warnings;
        // Unlike at 171, where an unknown name kept the current director, here there is none to
        // keep, so the manager falls back to the default.
        island.interactionManager().setDirector(Symbol(u"noSuchQuest"));
    }
    ASSERT_NE(island.interactionManager().director(), nullptr) << "an unknown name makes the default director";
    EXPECT_EQ(island.interactionManager().director()->name(), Symbol(u"default"));
    island.interactionManager().setDirector(Symbol(u"recording"));
    ASSERT_NE(island.interactionManager().director(), nullptr);
}

}  // namespace
