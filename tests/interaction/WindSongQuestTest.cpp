// The wind-song quest: no band without the monkey's guitar, the verses'
// timeline with the clicks between them (far ones swallowed), the sounds of
// each part, the island's music muted while the verses play and the
// finale's soundscape kept.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "framework/InputEvent.h"
#include "interaction/DirectorTesting.h"
#include "interaction/DirectorWindSong.h"
#include "island/Island.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "video/Camera.h"

namespace director_testing {

namespace {

// Notes the sounds it plays in place of playing them.
class RecordingWindSongDirector : public interaction::DirectorWindSong {
public:
    using interaction::DirectorWindSong::DirectorWindSong;
    // Sound names in the order they would play; the tests compare the whole list.
    std::vector<std::string> sounds;

protected:
    // Overrides the play hook, so no audio plays; each call appends the name as UTF-8.
    void playSongSound(Symbol sound) override { sounds.push_back(utf8(sound)); }
};

}  // namespace

class WindSongQuestTest : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        query(u"idle");
        // Creates the music manager so muting can be checked; TearDown destroys it, so each test
        // starts unmuted.
        audio::MusicManager::instance();
    }
    void TearDown() override {
        audio::MusicManager::destroyInstance();
        DirectorFixture::TearDown();
    }
    void addInstrument(const char16_t* name) {
        auto* kind = new item::ItemDefinition();
        // A definition with only a name; createItem then yields a plain item of that kind.
        kind->read(dictionary((String(u"( name: '") + name + u"' )").text()));
        item::ItemDatabase::instance().insertDefinition(kind);
        item::Item* made = kind->createItem();
        // Every instrument lies at the same point, 30 along x.
        made->setPosition(math::Vector3D(30, 0, 0));
        island->insertObject(made);
    }
    static framework::Event press(const math::Vector2D& at) {
        // The projected point is rounded to the nearest pixel; the trailing 1 is the button given
        // to the event.
        return framework::Event(framework::Event::MOUSE_BUTTON_DOWN,
                                math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))),
                                1);
    }
};

TEST_F(WindSongQuestTest, TheBandDoesNotFormWithoutTheMonkeysGuitar) {
    // The monkey is there but holds nothing, while all four instruments lie on the island.
    putAnimal(u"monkey", *island);
    putAnimal(u"crab", *island);
    query(u"playInstrument");
    for (const char16_t* instrument : {u"guitar", u"maracas", u"steelDrums", u"congas"}) addInstrument(instrument);
    auto& quest = useDirector<RecordingWindSongDirector>(u"windSong", *island);
    // Cleared, so any playInstrument in g_made comes from the three updates below.
    island->interactionManager().clear();
    g_made.clear();
    for (int frame = 0; frame < 3; ++frame) quest.update(0.1f);
    for (const std::string& made : g_made) EXPECT_EQ(made.find("playInstrument"), std::string::npos) << made;
    EXPECT_EQ(quest.state(), 0);
    EXPECT_FALSE(audio::MusicManager::instance()->isMuted());
    EXPECT_FALSE(quest.silencesSoundscape());
    EXPECT_FALSE(quest.keepsSoundscape());
}

TEST_F(WindSongQuestTest, ThreeVersesWithClicksOnTheMonkeyBetweenThemThenTheFinale) {
    animal::Animal* monkey = putAnimal(u"monkey", *island);
    auto& quest = useDirector<RecordingWindSongDirector>(u"windSong", *island);
    const math::Vector2D atMonkey = island->camera().project(monkey->position());
    // 150 pixels to the right of the monkey on screen: a press there is taken but counts for
    // nothing.
    const math::Vector2D farAway(atMonkey.x + 150.0f, atMonkey.y);

    // The band has formed: the first guitar solo starts.
    quest.setState(3);
    struct Part {
        std::int32_t state;
        float seconds;  // how long it lasts; 0 for a wait for the click
    };
    // State 3 is a guitar solo, 1 the band's part, 2 a wait for a click, and 4 the last wait,
    // which a click ends in the finale. The first solo lasts 6 seconds, 120 frames of 0.05.
    const Part timeline[] = {{3, 6.0f}, {1, 3.0f}, {2, 0.0f}, {3, 4.0f}, {1, 2.5f},
                             {2, 0.0f}, {3, 4.0f}, {1, 2.5f}, {4, 0.0f}};
    const float step = 0.05f;
    for (const Part& part : timeline) {
        SCOPED_TRACE(::testing::Message() << "state " << part.state << " for " << part.seconds);
        ASSERT_EQ(quest.state(), part.state);
        if (part.seconds > 0.0f) {
            int frames = 0;
            // The cap of 1000 frames (50 seconds) ends the loop should a part never end.
            while (quest.state() == part.state && frames < 1000) {
                quest.update(step);
                ++frames;
                EXPECT_EQ(audio::MusicManager::instance()->isMuted(), quest.state() != 0) << "muted while it plays";
            }
            // The tolerance of one and a half steps allows for the frame on which the switch
            // falls.
            EXPECT_NEAR(static_cast<float>(frames) * step, part.seconds, step * 1.5f);
        } else {
            // Waiting: a press far from the monkey is taken and changes nothing.
            for (int frame = 0; frame < 40; ++frame) quest.update(step);
            EXPECT_EQ(quest.state(), part.state);
            EXPECT_TRUE(audio::MusicManager::instance()->isMuted());
            EXPECT_TRUE(quest.handleInput(press(farAway)));
            EXPECT_EQ(quest.state(), part.state);
            // The press on the monkey moves on; the next part's ASSERT checks the new state.
            EXPECT_TRUE(quest.handleInput(press(atMonkey)));
        }
    }
    EXPECT_EQ(quest.sounds, (std::vector<std::string>{"windSongGuitar0", "windSongBand0", "windSongGuitar1",
                                                      "windSongBand1", "windSongGuitar2", "windSongBand2"}));
    // Three verses, each with one guitar and one band sound.
    EXPECT_EQ(quest.songIndex(), 3);

    // The finale: its own soundscape stays, the island's music no longer muted.
    EXPECT_EQ(quest.state(), 5);
    EXPECT_TRUE(quest.keepsSoundscape());
    EXPECT_FALSE(quest.silencesSoundscape());
    quest.update(step);
    EXPECT_FALSE(audio::MusicManager::instance()->isMuted());
    EXPECT_TRUE(quest.handleInput(press(atMonkey))) << "every press is taken once the band has formed";
    EXPECT_EQ(quest.state(), 5);
    for (int frame = 0; frame < 100; ++frame) quest.update(step);
    // Still six sounds after 100 more frames in the finale.
    EXPECT_EQ(quest.sounds.size(), 6u) << "the verse tables are not read again";

    g_made.clear();
    quest.complete();
    EXPECT_EQ(quest.state(), 6);
    EXPECT_TRUE(quest.keepsSoundscape());
    // As in the treasure quests, completing makes only the idle scene.
    EXPECT_EQ(g_made, (std::vector<std::string>{"idle monkey 3 auto"}));
}

}  // namespace director_testing
