// Removing a player from the title's list on the game's data: the balloon
// asks, "Remove" takes the player's files away and the list shows who is
// left; with nobody left the title greets a new player.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Marova2/GameFixture.h"
#include "gui/Label.h"
#include "gui/game/ProfileList.h"

namespace {

class RemovePlayerTest : public marova2_testing::GameFixture {
protected:
    // Two players, each with a task photo beside their saved file, and the
    // title as the next start shows it.
    void SetUp() override {
        // The base fixture's setup runs first; after a fatal failure there the game is not ready,
        // so the rest of this setup is skipped.
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        // Each player is added and loaded in turn before one save, and the loop below asserts that
        // each got a saved ".!.bin" file.
        runScript(u"\"Ann\" addProfile \"Ann\" loadProfile \"Bob\" addProfile \"Bob\" loadProfile saveGame");
        for (const char* name : {"Ann", "Bob"}) {
            const std::string index = std::to_string(fileIndexOf(name));
            ASSERT_TRUE(std::filesystem::exists(documents.userFile(index + ".!.bin"))) << name;
            // A photo file is written under the same file index, so the tests can tell whether
            // removal takes the photos as well as the saved file.
            std::ofstream(documents.userFile(index + "_settleOutsetIsland.png")) << "photo";
        }
        // The title is shown with its 'welcomeBack' page, and 0.3 s of play lets the page open
        // before it is checked.
        runScript(u"'title' screenSwitch 'welcomeBack' pageEnter");
        play(0.3f);
        ASSERT_TRUE(marova2_testing::isPageOpen(u"welcomeBack"));
    }
    // Finds the index a player's files are named with; an unknown name records a failure and
    // returns 0, so the caller carries on with index 0.
    static unsigned fileIndexOf(const std::string& name) {
        const user::UserManager& users = user::UserManager::instance();
        for (unsigned i = 0; i < users.profileCount(); ++i)
            if (users.profileAt(i).name.toUtf8() == name) return users.profileAt(i).fileIndex;
        ADD_FAILURE() << "no player " << name;
        return 0;
    }
    // True while either file remains, so false means both the saved file and the photo are gone.
    bool hasFiles(unsigned index) const {
        return std::filesystem::exists(documents.userFile(std::to_string(index) + ".!.bin")) ||
               std::filesystem::exists(documents.userFile(std::to_string(index) + "_settleOutsetIsland.png"));
    }
    // The names the title's list shows, and a click on one.
    static std::vector<std::string> listed() {
        // Names come in the order of the list's children; with no list found, such as when
        // 'welcomeBack' is not open, the result is empty.
        std::vector<std::string> names;
        auto* list = dynamic_cast<GUI::ProfileList*>(widget(u"welcomeBack", u"profiles"));
        if (!list) return names;
        for (GUI::Widget* entry : list->children())
            if (auto* item = dynamic_cast<GUI::ProfileItem*>(entry)) names.push_back(item->profileName().toUtf8());
        return names;
    }
    void select(const std::string& name) {
        auto* list = dynamic_cast<GUI::ProfileList*>(widget(u"welcomeBack", u"profiles"));
        ASSERT_NE(list, nullptr);
        for (GUI::Widget* entry : list->children())
            if (auto* item = dynamic_cast<GUI::ProfileItem*>(entry); item && item->profileName().toUtf8() == name) {
                click(pointOf(*item));
                return;
            }
        // FAIL returns from this helper only, so the calling test goes on without a selection.
        FAIL() << "no entry " << name;
    }
    // Confirms with "yes" on the balloon and plays 0.3 s so the balloon can close.
    void removeSelected() {
        clickWidget(u"welcomeBack", u"remove");
        ASSERT_TRUE(marova2_testing::isPageOpen(u"removePlayer"));
        clickWidget(u"removePlayer", u"yes");
        play(0.3f);
    }
};

TEST_F(RemovePlayerTest, TheSelectedPlayerGoesWithTheirFilesAndTheOtherStays) {
    // Both indices are taken before removal, because fileIndexOf fails once a player is gone.
    const unsigned ann = fileIndexOf("Ann");
    const unsigned bob = fileIndexOf("Bob");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "Bob"}));
    select("Ann");
    clickWidget(u"welcomeBack", u"remove");
    ASSERT_TRUE(marova2_testing::isPageOpen(u"removePlayer"));
    auto* asked = dynamic_cast<GUI::Label*>(widget(u"removePlayer", u"name"));
    ASSERT_NE(asked, nullptr);
    // The balloon names the selected player, here "Ann".
    EXPECT_EQ(asked->text().text().toUtf8(), "Ann");
    draw();   // the balloon's pictures all there
    clickWidget(u"removePlayer", u"yes");
    play(0.3f);

    EXPECT_FALSE(marova2_testing::isPageOpen(u"removePlayer"));
    EXPECT_FALSE(hasFiles(ann));
    EXPECT_TRUE(hasFiles(bob));
    EXPECT_EQ(listed(), std::vector<std::string>{"Bob"});
    EXPECT_TRUE(marova2_testing::isPageOpen(u"welcomeBack"));
    // The script answers with a symbol, 'false' once the profile is gone.
    EXPECT_EQ(runScript(u"\"Ann\" profileExists").symbol(), Symbol(u"false"));
}

TEST_F(RemovePlayerTest, KeepingThePlayerRemovesNothing) {
    select("Bob");
    clickWidget(u"welcomeBack", u"remove");
    // Answering "no" must close the balloon and keep both players and Bob's files.
    clickWidget(u"removePlayer", u"no");
    play(0.3f);
    EXPECT_FALSE(marova2_testing::isPageOpen(u"removePlayer"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(hasFiles(fileIndexOf("Bob")));
}

TEST_F(RemovePlayerTest, RemovingTheLastPlayerGreetsANewOne) {
    select("Ann");
    removeSelected();
    select("Bob");
    removeSelected();
    // With nobody left, the title shows 'welcome' instead of 'welcomeBack', so the list is not
    // found and comes back empty.
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(marova2_testing::isPageOpen(u"welcomeBack"));
    EXPECT_TRUE(marova2_testing::isPageOpen(u"welcome"));
    EXPECT_EQ(user::UserManager::instance().profileCount(), 0u);
}

}  // namespace
