// The game builtins of the player's profiles and session: sand dollars held
// below a million, the session counts, the sound, feedback and pause flags,
// the e-mail address form, saving, and the profiles' life (add, select, load,
// remove, list); without a profile, or with a name no profile has, they
// report and push nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Marova2/Marova2.h"
#include "game/GameTesting.h"
#include "game/ProfileBuiltins.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace profile_builtins_testing {

using game_testing::Outcome;
using game_testing::reported;

class ProfileBuiltinsTest : public game_testing::GameFixture {
protected:
    // Clears the app's pause flag before the base teardown, so a test that ran "'true' pause" does
    // not leave the app paused.
    void TearDown() override {
        app->setPaused(false);
        GameFixture::TearDown();
    }
};

// Each case sets the amount and reads it back: 1500000 and -1 are both stored as 999999, 12.7 as
// 12, and 999998, 999999 and 0 stay as they are.
TEST_F(ProfileBuiltinsTest, SandDollarsAreTruncatedAndHeldAtMost999999) {
    const user::Profile* profile = newPlayer();
    const struct {
        const char16_t* amount;
        const char* stored;
    } cases[] = {{u"1500000", "999999"}, {u"999998", "999998"}, {u"999999", "999999"}, {u"12.7", "12"},
                 {u"-1", "999999"},      {u"0", "0"}};
    for (const auto& c : cases) {
        // Setting pushes nothing, so the stack holds only the read-back value.
        const Outcome outcome = run((std::u16string(c.amount) + u" setSandDollars sandDollars").c_str());
        EXPECT_EQ(outcome.stack, c.stored) << String(c.amount).toUtf8();
        EXPECT_EQ(outcome.report, "");
        // The builtin writes through to the loaded profile, not only to the script's stack.
        EXPECT_EQ(std::to_string(profile->sandDollars()), c.stored);
    }
}

TEST_F(ProfileBuiltinsTest, SessionsSoundFeedbackAndPause) {
    user::Profile* profile = newPlayer();
    // The manager is counted twice and the profile once, yet profileSession reads 3 and
    // overallSession reads 2, in that stack order.
    user::UserManager::instance().countSession();
    user::UserManager::instance().countSession();
    profile->countSession();
    EXPECT_EQ(run(u"overallSession profileSession").stack, "2 3");

    // 'on' also counts as enabling, and each read pushes a quoted bool symbol.
    EXPECT_EQ(run(u"isSoundEnabled 'false' setSoundEnabled isSoundEnabled 'on' setSoundEnabled isSoundEnabled").stack,
              "'true' 'false' 'true'");
    // The feedback flag comes back as a number, not a bool.
    EXPECT_EQ(run(u"sentFeedback 'true' setSentFeedback sentFeedback").stack, "0 1");
    // Setting 'false' turns the flag back off and sentFeedback reads 0.
    EXPECT_EQ(run(u"'false' setSentFeedback sentFeedback").stack, "0");

    // pause takes a bool symbol and sets the app's flag directly.
    run(u"'true' pause");
    EXPECT_TRUE(app->isPaused());
    run(u"'false' pause");
    EXPECT_FALSE(app->isPaused());
}

TEST_F(ProfileBuiltinsTest, EmailAddressesNeedOneAtSignAndADotWithTextAroundIt) {
    const struct {
        const char16_t* address;
        bool valid;
    } cases[] = {{u"a@b.c", true},   {u"ann.lee@mail.example.org", true}, {u"ab.c", false}, {u"@a.b", false},
                 {u"a@b@c.d", false}, {u"a@.b", false},                    {u"a.b@c", false}, {u"a@b.", false},
                 {u"", false},        {u"a@b", false}};
    for (const auto& c : cases) {
        // The C++ check and the script builtin must agree on every case.
        EXPECT_EQ(game::isEmailAddressForm(String(c.address)), c.valid) << String(c.address).toUtf8();
        // The address is quoted so the script reads it as a string.
        const Outcome outcome = run((u"\"" + std::u16string(c.address) + u"\" validateEmailAddress").c_str());
        EXPECT_EQ(outcome.stack, c.valid ? "'true'" : "'false'") << String(c.address).toUtf8();
    }
}

TEST_F(ProfileBuiltinsTest, AddedProfilesAreSelectedAndLoadedOnlyByLoadProfile) {
    testing_support::CaptureStream quiet;
    // With no profile, both flags are false and the selected name is the empty string.
    EXPECT_EQ(run(u"isProfileSelected isProfileLoaded selectedProfileName").stack, "'false' 'false' \"\"");
    // Adding selects the new profile but does not load it; only loadProfile below makes it
    // current.
    EXPECT_EQ(run(u"\"Ann\" addProfile isProfileSelected isProfileLoaded selectedProfileName").stack,
              "'true' 'false' \"Ann\"");
    // Names match regardless of case, so "ANN" and "ann" both find "Ann".
    EXPECT_EQ(run(u"\"ANN\" profileExists \"ann\" profileExists \"Bo\" profileExists").stack, "'true' 'true' 'false'");
    EXPECT_EQ(run(u"\"Ann\" loadProfile isProfileLoaded").stack, "'true'");
    ASSERT_NE(user::UserManager::currentProfile(), nullptr);
    EXPECT_EQ(user::UserManager::currentProfile()->name().toUtf8(), "Ann");

    run(u"\"bo\" addProfile \"Cy\" addProfile");
    // The list keeps the case each name was added with, in the order of adding.
    EXPECT_EQ(run(u"listAllProfiles").stack, "[\"Ann\" \"bo\" \"Cy\"]");
    // Removal also matches case-insensitively, so "BO" removes "bo".
    run(u"\"BO\" removeProfile");
    EXPECT_EQ(run(u"listAllProfiles \"bo\" profileExists").stack, "[\"Ann\" \"Cy\"] 'false'");
}

TEST_F(ProfileBuiltinsTest, SaveGameWritesTheManagerAndTheProfile) {
    user::Profile* profile = newPlayer();
    profile->setSandDollars(321);
    // An empty report means the save raised no error.
    EXPECT_EQ(run(u"saveGame").report, "");
    // Both the manager's file and the profile's file, chosen by its fileIndex, get a ".bin"
    // suffix.
    EXPECT_TRUE(std::filesystem::exists(user::UserManager::filePath().toUtf8() + ".bin"));
    EXPECT_TRUE(std::filesystem::exists(user::UserManager::profilePath(profile->fileIndex()).toUtf8() + ".bin"));
}

TEST_F(ProfileBuiltinsTest, UnlockAllGivesEveryMinigameKeyAndTheFarIslands) {
    const user::Profile* profile = newPlayer();
    {
        testing_support::CaptureStream quiet;
        EXPECT_EQ(run(u"unlockAll").report, "");
    }
    // Every minigame in the shared list must have its key.
    for (const char16_t* game : game_testing::MINIGAMES) EXPECT_TRUE(profile->hasKey(Symbol(game))) << String(game).toUtf8();
    for (const char16_t* island : {u"shipwreckShoal", u"coralCastle", u"glowwormCave", u"dangerIsland"})
        EXPECT_TRUE(profile->hasAccessToIsland(Symbol(island))) << String(island).toUtf8();
}

TEST_F(ProfileBuiltinsTest, WithoutAProfileOrWithAnUnknownNameTheyReportAndPushNothing) {
    const char16_t* const scripts[] = {u"sandDollars",      u"5 setSandDollars",          u"profileSession",
                                       u"isSoundEnabled",   u"'true' setSoundEnabled",   u"unlockAll"};
    for (const char16_t* script : scripts) {
        const std::string text = String(script).toUtf8();
        // The builtin's name is the text after the last space: "5 setSandDollars" gives
        // "setSandDollars", and for "sandDollars" rfind gives npos, npos + 1 wraps to 0, and the
        // whole text is kept.
        const std::string name = text.substr(text.rfind(' ') + 1);
        const Outcome outcome = run(script);
        EXPECT_EQ(outcome.report, reported("builtin_" + name + ": no player profile is loaded")) << name;
        EXPECT_EQ(outcome.stack, "") << name;
    }
    const Outcome load = run(u"\"Nobody\" loadProfile");
    EXPECT_EQ(load.report, reported("builtin_loadProfile: there is no player profile named Nobody"));
    EXPECT_EQ(load.stack, "");
    // A failed load leaves no current profile.
    EXPECT_EQ(user::UserManager::currentProfile(), nullptr);
    // A number where a bool or a name belongs is a type error, the argument taken.
    EXPECT_EQ(run(u"\"x\" 3 pause").stack, "\"x\"");
    // The 4 is consumed and no profile is added, so none is selected.
    EXPECT_EQ(run(u"4 addProfile isProfileSelected").stack, "'false'");
}

}  // namespace profile_builtins_testing
