// The home island's options on the game's data: the sound switch and what the
// saved profile keeps of it, the screen saver, "Save", and the island that
// stands still while the options are open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "audio/Player.h"
#include "bang/Dictionary.h"
#include "gui/PushButton.h"
#include "user/UserFiles.h"

namespace {

class OptionsPageTest : public marova2_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
    }
    void openOptions() {
        clickWidget(u"homeInterface", u"optionsButton");
        play(0.5f);   // the options open out of the middle
        ASSERT_TRUE(marova2_testing::isPageOpen(u"options"));
    }
    static bool isChecked(const char16_t* name) {
        auto* box = dynamic_cast<GUI::CheckButton*>(widget(u"options", name));
        return box && box->isChecked();
    }
    // What the player's saved file holds: its dictionary, run as the game reads it.
    static bang::Dictionary savedProfile() {
        const user::UserManager& users = user::UserManager::instance();
        container::Vector<bang::Token> left;
        for (unsigned i = 0; i < users.profileCount(); ++i) {
            if (users.profileAt(i).name != u"Tester") continue;
            if (user::runSavedFile(user::UserManager::profilePath(users.profileAt(i).fileIndex), left) && left.size() == 1 &&
                left.get(0).type() == bang::TYPE_DICT)
                return left.get(0).dictionary();
        }
        ADD_FAILURE() << "no saved file of the player";
        return bang::Dictionary();
    }
    static float masterVolume() { return audio::Player::instance()->masterVolume(); }
};

// Sound off silences the game and "Save" keeps it so: the next load of the
// player starts silent. Sound on again brings the volume back.
TEST_F(OptionsPageTest, SoundOffIsSavedAndTheNextLoadStaysSilent) {
    openOptions();
    ASSERT_TRUE(isChecked(u"sound"));
    clickWidget(u"options", u"sound");
    EXPECT_EQ(masterVolume(), 0.0f);
    EXPECT_FALSE(player()->isSoundEnabled());
    clickWidget(u"options", u"save");
    const bang::Dictionary saved = savedProfile();
    const bang::Token* sound = saved.lookup(Symbol(u"sound"));
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->asBool());

    // The next start: the volume as the program begins, the player read from its file.
    audio::Player::instance()->setMasterVolume(1.0f);
    user::UserManager::destroyInstance();
    user::UserManager::instance().load();
    runScript(u"\"Tester\" loadProfile");
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(masterVolume(), 0.0f);
    EXPECT_FALSE(player()->isSoundEnabled());
}

TEST_F(OptionsPageTest, SoundBackOnRaisesTheVolume) {
    openOptions();
    clickWidget(u"options", u"sound");
    clickWidget(u"options", u"sound");
    EXPECT_EQ(masterVolume(), 1.0f);
    EXPECT_TRUE(player()->isSoundEnabled());
}

// The screen-saver box installs the game as the screen saver; clearing the
// box cannot take it out again, so the box shows it still installed.
TEST_F(OptionsPageTest, TheScreenSaverSwitchInstallsTheGame) {
    openOptions();
    EXPECT_FALSE(isChecked(u"screensaver"));
    EXPECT_EQ(runScript(u"isScreensaverEnabled").symbol(), Symbol(u"false"));
    clickWidget(u"options", u"screensaver");
    EXPECT_EQ(runScript(u"isScreensaverEnabled").symbol(), Symbol(u"true"));
    EXPECT_TRUE(app->isScreenSaverInstalled());
    EXPECT_TRUE(isChecked(u"screensaver"));
    clickWidget(u"options", u"screensaver");
    EXPECT_TRUE(isChecked(u"screensaver"));
}

// "Save" writes what the player has now.
TEST_F(OptionsPageTest, SaveWritesTheProfile) {
    runScript(u"777 setSandDollars");
    openOptions();
    clickWidget(u"options", u"save");
    const bang::Dictionary saved = savedProfile();
    const bang::Token* sandDollars = saved.lookup(Symbol(u"sandDollars"));
    ASSERT_NE(sandDollars, nullptr);
    EXPECT_EQ(sandDollars->number(), 777.0f);
}

// While the options are open the game is paused and the island's animals
// stand where they were for a hundred steps; closing them lets the island
// go on. Drawn all the while, the opening's pair of viewports stays balanced.
TEST_F(OptionsPageTest, TheIslandStandsStillWhileTheOptionsAreOpen) {
    const auto positions = [] {
        std::vector<math::Vector3D> at;
        for (animal::Animal* animal = island().firstAnimal(); animal; animal = island().nextAnimal(animal))
            at.push_back(animal->position());
        return at;
    };
    clickWidget(u"homeInterface", u"optionsButton");
    EXPECT_TRUE(app->isPaused());
    const std::vector<math::Vector3D> before = positions();
    ASSERT_FALSE(before.empty());
    for (int step = 0; step < 100; ++step) {
        frames(1);
        if (step % 10 == 0) draw();
    }
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(log().find("nothing in its page closes"), std::string::npos) << "the viewports are unpaired";
    clickWidget(u"options", u"close");
    EXPECT_FALSE(app->isPaused());
    EXPECT_FALSE(marova2_testing::isPageOpen(u"options"));
    EXPECT_TRUE(secondsUntil([&] { return positions() != before; }, 30.0f)) << "nothing moves after the options close";
}

}  // namespace
