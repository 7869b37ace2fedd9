// The wind song on the danger island, in process on data/, from a profile
// saved at its task: the chest brings the band's instruments, the monkey takes
// up the guitar at the player's click and the crab, Hannah and Horatio join
// in; three verses, each played on by a click on the monkey; the finale's
// tune plays on through the quest log.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "animal/Animal.h"
#include "audio/Music.h"
#include "interaction/DirectorWindSong.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "user/UserManager.h"

namespace marova2_testing {

class WindSongQuestTest : public StoryPlayer {
protected:
    // Whether the tune of the name plays (and is not fading out).
    static bool musicPlays(const char16_t* name) {
        const audio::Music* music = audio::MusicManager::instance()->find(Symbol(name));
        return music && music->isActive() && !music->isFadingOut();
    }
    static interaction::DirectorWindSong* windSong() {
        return dynamic_cast<interaction::DirectorWindSong*>(questDirector());
    }
};

// The band assembles round the monkey's guitar; the verses run in order, each
// waiting for a click near the monkey (a click far from it changes nothing);
// the instruction shows and the island's music is silent while the song is
// worked at; the finale is the four playing together under the wind song's
// tune, which plays on through the quest log; "Close" clears the instruments
// (not what the player bought) and island life begins.
TEST_F(WindSongQuestTest, TheBandPlaysThreeVersesAtTheMonkeysClicksAndTheFinaleLastsThroughTheQuestLog) {
    ASSERT_TRUE(startAtTask(u"windSong")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(island().definition()->name(), Symbol(u"dangerIsland"));

    struct Musician {
        const char16_t* animal;
        const char16_t* instrument;
        bool held;   // else it stands on the island, fixed to its player
    };
    const Musician BAND[] = {{u"monkey", u"guitar", true},
                             {u"crab", u"maracas", true},
                             {u"hannah", u"steelDrums", false},
                             {u"horatio", u"congas", false}};
    std::vector<std::int32_t> states;
    bool assembled = false, farClickIgnored = false;
    std::vector<std::string> problems;
    const auto watch = [&](bool aboutToClick) {
        interaction::DirectorWindSong* director = windSong();
        if (!director) return;
        const std::int32_t state = director->state();
        if (aboutToClick) {
            // A press far from the monkey is taken but plays nothing on.
            animal::Animal* monkey = animalNamed(u"monkey");
            const math::Vector2D near = project(monkey->position());
            click(math::Vector2D(near.x + (near.x < 400.0f ? 250.0f : -250.0f), near.y));
            if (director->state() == state) farClickIgnored = true;
            else problems.push_back("a far click played on from state " + std::to_string(state));
            return;
        }
        // The band has assembled once all four play, each its own instrument.
        if (state == 3 && !assembled)
            assembled = std::all_of(std::begin(BAND), std::end(BAND), [&](const Musician& musician) {
                const animal::Animal* animal = animalNamed(musician.animal);
                const Symbol instrument(musician.instrument);
                return interaction::DirectorWindSong::isPlaying(animal) &&
                       (musician.held ? animal->hasHeldNamed(instrument) : animal->hasFixedNamed(instrument));
            });
        if (!states.empty() && states.back() == state) return;
        states.push_back(state);
        const bool working = state <= 4;
        if (questDrawsAnything() != working) problems.push_back("instruction wrong in state " + std::to_string(state));
        if (audio::MusicManager::instance()->isMuted() != (state >= 1 && state <= 4))
            problems.push_back("the island's music is wrong in state " + std::to_string(state));
        if (state == 5) {
            if (!musicPlays(u"windSong")) problems.push_back("no wind song tune at the finale");
            for (const Musician& musician : BAND)
                if (!animalNamed(musician.animal)->isInInteraction(Symbol(u"windSong")))
                    problems.push_back(String(musician.animal).toUtf8() + " is not in the finale: " +
                                       interactionOf(*animalNamed(musician.animal)));
        }
    };
    ASSERT_TRUE(playWindSong(watch));
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    EXPECT_EQ(states, (std::vector<std::int32_t>{0, 3, 1, 2, 3, 1, 2, 3, 1, 4, 5}));
    EXPECT_TRUE(assembled) << "the four never played together";
    EXPECT_TRUE(farClickIgnored);
    EXPECT_EQ(windSong()->songIndex(), 3);

    // The finale's tune plays on, the island's does not, while the quest log shows.
    GUI::Widget* close = widget(u"questLog", u"close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(secondsUntil([&] { return currentScreen() == "questLog" && close->isVisible(); }, 30.0f))
        << currentScreen();
    for (unsigned frame = 0; frame < 30; ++frame, frames(1)) {
        ASSERT_TRUE(musicPlays(u"windSong")) << "frame " << frame;
        ASSERT_FALSE(musicPlays(u"dangerIsland")) << "frame " << frame;
    }
    ASSERT_TRUE(closeTheDoneTask(nullptr, false)) << currentScreen() << " " << currentTaskName();
    EXPECT_EQ(currentTaskName(), "enjoyOutsetIsland");

    island::Island* danger = island::Islands::instance().islandNamed(Symbol(u"dangerIsland"));
    ASSERT_NE(danger, nullptr);
    for (const Musician& musician : BAND) {
        std::vector<item::Item*> left;
        danger->itemsNamed(Symbol(musician.instrument), left);
        EXPECT_TRUE(left.empty()) << String(musician.instrument).toUtf8();
    }
    for (const char16_t* bought : {u"beachBall", u"kite"}) {
        std::vector<item::Item*> kept;
        danger->itemsNamed(Symbol(bought), kept);
        EXPECT_EQ(kept.size(), 1u) << String(bought).toUtf8();
    }
}

// A profile saved while the band waits after the first verse and read again:
// nobody keeps an instrument, the chest brings the band again, one of each,
// and the song starts over from the guitar (not at the verse it had reached)
// and plays to the end.
TEST_F(WindSongQuestTest, SavedMidSongTheChestBringsTheBandAgainAndTheSongStartsOver) {
    ASSERT_TRUE(startAtTask(u"windSong")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_TRUE(fillTheWindSongChest()) << currentScreen();
    ASSERT_TRUE(playTheWindSong({}, 0));
    ASSERT_EQ(windSong()->state(), 2);
    ASSERT_TRUE(animalNamed(u"monkey")->hasHeldNamed(Symbol(u"guitar")));

    ASSERT_TRUE(user::UserManager::instance().save());
    runScript(u"\"" + std::u16string(PLAYER) + u"\" loadProfile");
    frames(1);
    ASSERT_EQ(currentTaskName(), "windSong");
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "task"; }, 20.0f)) << currentScreen();
    for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"})
        EXPECT_TRUE(animalNamed(name)->accessories().empty()) << String(name).toUtf8();
    ASSERT_EQ(windSong()->state(), 0);
    ASSERT_TRUE(playTheWindSong());
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen() << " " << currentTaskName();
}

}  // namespace marova2_testing
