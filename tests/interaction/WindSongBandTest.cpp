// The wind-song band forming around the monkey's guitar: who is asked to play
// which instrument and in what order, the one whose instrument is nowhere
// left out, the verses starting only once all four play their own
// instruments, and the finale with the drums and congas the two play.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "framework/InputEvent.h"
#include "interaction/DirectorWindSong.h"
#include "interaction/QuestBandTesting.h"
#include "interaction/WindSongInteraction.h"
#include "interaction/WindSongTesting.h"
#include "island/Island.h"
#include "video/Camera.h"

namespace quest_director_testing {

class WindSongBandTest : public QuestBandFixture {
protected:
    void SetUp() override {
        QuestBandFixture::SetUp();
        query(u"idle");
        audio::MusicManager::instance();
        band = putBand();
        monkey = band[0];
        band.erase(band.begin());
        // "<animal> <instrument> <flag>" for every play request.
        recordQuery(u"playInstrument").onValidate = [this](interaction::InteractionArgs& args) {
            auto* play = dynamic_cast<interaction::InteractionArgsPlayInstrument*>(&args);
            ASSERT_NE(play, nullptr);
            auto* played = dynamic_cast<item::Item*>(play->item);
            plays.push_back(animalText(play->animal) + " " + (played ? utf8(played->definitionName()) : "none") +
                            " " + (play->flag ? "1" : "0"));
        };
    }
    void TearDown() override {
        audio::MusicManager::destroyInstance();
        QuestBandFixture::TearDown();
    }
    // An instrument every test animal can play with its default action.
    item::Item* instrument(const char16_t* name) {
        return putItem(name, math::Vector3D(),
                       u"pickUpable: 'true' playAction: 'default' playRestAction: 'default'");
    }

    animal::Animal* monkey = nullptr;
    std::vector<animal::Animal*> band;  // the crab, hannah, horatio
    std::vector<std::string> plays;
};

TEST_F(WindSongBandTest, TheBandFormsAroundTheGuitarWithTheSteelDrumsAndCongasThirdAndFourth) {
    item::Item* guitar = instrument(u"guitar");
    item::Item* maracas = instrument(u"maracas");
    item::Item* drums = instrument(u"steelDrums");
    auto& quest = useDirector<RecordingWindSongDirector>(u"windSong", *island);

    // The guitar lies on the island: nobody is asked to play.
    for (int frame = 0; frame < 3; ++frame) quest.update(0.1f);
    EXPECT_TRUE(plays.empty());

    // The monkey holds it: the others are asked first, then the monkey; the
    // congas are nowhere, so horatio is left out.
    ASSERT_TRUE(monkey->attachItem(guitar, Symbol(u"heldItem")));
    quest.update(0.1f);
    EXPECT_EQ(plays, (std::vector<std::string>{"crab maracas 1", "hannah steelDrums 1", "monkey guitar 1"}));

    // The congas turn up: only horatio, who does not play yet, is asked.
    item::Item* congas = instrument(u"congas");
    plays.clear();
    quest.update(0.1f);
    EXPECT_EQ(plays, (std::vector<std::string>{"horatio congas 1"}));
    plays.clear();
    quest.update(0.1f);
    EXPECT_TRUE(plays.empty()) << "all four are playing already";

    // Playing needs an instrument in hand: three of four is no band yet.
    item::Item* const carried[] = {maracas, drums, congas};
    for (std::size_t i = 0; i < band.size(); ++i) {
        EXPECT_EQ(quest.state(), 0) << i << " of the others carry theirs";
        ASSERT_TRUE(band[i]->attachItem(carried[i], Symbol(u"heldItem")));
        quest.update(0.1f);
    }
    // All four play: the first guitar solo, the others asked with the
    // instruments they carry.
    EXPECT_EQ(quest.state(), 3);
    EXPECT_EQ(quest.sounds, std::vector<std::string>{"windSongGuitar0"});
    EXPECT_EQ(plays, (std::vector<std::string>{"monkey guitar 0", "crab maracas 1", "hannah steelDrums 1",
                                               "horatio congas 1"}));
    EXPECT_TRUE(interaction::DirectorWindSong::isPlaying(monkey));
}

TEST_F(WindSongBandTest, NoBandWithoutTheGuitarEvenWhenTheOthersPlay) {
    const char16_t* const instruments[] = {u"maracas", u"steelDrums", u"congas"};
    auto& quest = useDirector<RecordingWindSongDirector>(u"windSong", *island);
    for (std::size_t i = 0; i < band.size(); ++i) {
        item::Item* held = instrument(instruments[i]);
        ASSERT_TRUE(band[i]->attachItem(held, Symbol(u"heldItem")));
        interaction::InteractionArgsPlayInstrument args(band[i], held, -1.0f, true);
        ASSERT_TRUE(quest.requestInteraction(Symbol(u"playInstrument"), args, interaction::INTERRUPT_DIRECTOR));
    }
    // The monkey holds something else: the band is not asked to form round it.
    ASSERT_TRUE(monkey->attachItem(instrument(u"drum"), Symbol(u"heldItem")));
    for (animal::Animal* player : band) {
        EXPECT_TRUE(interaction::DirectorWindSong::isPlaying(player)) << animalText(player);
    }
    plays.clear();
    for (int frame = 0; frame < 3; ++frame) quest.update(0.1f);
    EXPECT_EQ(quest.state(), 0);
    EXPECT_TRUE(plays.empty());
    EXPECT_TRUE(quest.sounds.empty());
}

TEST_F(WindSongBandTest, TheFinaleIsPlayedOnTheDrumsAndCongasThatHannahAndHoratioCarry) {
    const char16_t* const instruments[] = {u"maracas", u"steelDrums", u"congas"};
    std::vector<item::Item*> carried;
    for (std::size_t i = 0; i < band.size(); ++i) {
        carried.push_back(instrument(instruments[i]));
        ASSERT_TRUE(band[i]->attachItem(carried.back(), Symbol(u"heldItem")));
    }
    ASSERT_TRUE(monkey->attachItem(instrument(u"guitar"), Symbol(u"heldItem")));
    std::vector<std::string> finale;
    recordQuery(u"windSong").onValidate = [&finale](interaction::InteractionArgs& args) {
        auto* song = dynamic_cast<interaction::InteractionArgsWindSong*>(&args);
        ASSERT_NE(song, nullptr);
        for (const item::Item* played : {song->thirdInstrument, song->fourthInstrument})
            finale.push_back(played ? utf8(played->definitionName()) : "none");
    };
    auto& quest = useDirector<RecordingWindSongDirector>(u"windSong", *island);
    quest.update(0.1f);  // all four are asked to play
    quest.update(0.1f);
    ASSERT_EQ(quest.state(), 3) << "the band has formed";

    quest.setState(4);
    const math::Vector2D atMonkey = island->camera().project(monkey->position());
    EXPECT_TRUE(quest.handleInput(framework::Event(
        framework::Event::MOUSE_BUTTON_DOWN, math::Point(static_cast<int>(atMonkey.x), static_cast<int>(atMonkey.y)),
        1)));
    EXPECT_EQ(quest.state(), 5);
    EXPECT_EQ(finale, (std::vector<std::string>{"steelDrums", "congas"}));
    EXPECT_TRUE(band[1]->hasItem(carried[1])) << "hannah keeps her drums";
}

}  // namespace quest_director_testing
