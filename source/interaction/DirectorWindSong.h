#pragma once
// interaction::DirectorWindSong: the quest "windSong". Once the monkey holds
// the guitar the band assembles: the crab with the maracas, hannah at the
// steel drums, horatio at the congas. The song runs in three verses, each a
// guitar solo and then a band part; between verses the band waits for a
// click on the monkey, and after the third verse a last click starts the
// finale with its own soundscape. The island's soundscape is silent while
// the verses play.

#include <cstdint>

#include "interaction/QuestDirector.h"

namespace animal {
class Animal;
}

namespace interaction {

class DirectorWindSong : public QuestDirector {
public:
    static constexpr std::int32_t VERSE_COUNT = 3;

    explicit DirectorWindSong(InteractionManager& manager);
    Symbol name() const override;
    // The four instruments go.
    void begin() override;
    // Every animal lets go of what it carries; the instruments and the banana boat go.
    void complete() override;
    // In the waiting states a press near the monkey plays on; once the band
    // has formed every press is taken.
    bool handleInput(const framework::Event& event) override;
    // The band assembles around the monkey's guitar (only while it forms).
    void choosePass() override;
    bool silencesSoundscape() override { return state() >= 1 && state() <= 4; }
    bool keepsSoundscape() override { return state() == 5 || state() == 6; }

    // The verse (0 to 2; 3 once the last band part has played).
    std::int32_t songIndex() const { return m_songIndex; }
    // Whether the animal plays its instrument now.
    static bool isPlaying(const animal::Animal* animal);

    static Director* make(InteractionManager& manager);

protected:
    void enterState(std::int32_t newState) override;
    void checkState() override;
    bool instruction(String& text, math::Vector2D& point) override;
    // Plays the sound once from the default database.
    virtual void playSongSound(Symbol sound);

private:
    // PlayInstrument for the animal with the instrument of the name that it
    // carries, else the island's; nothing when there is neither.
    void requestPlay(animal::Animal* animal, const char16_t* instrument, bool flag);
    // The four in the band's order, the monkey's flag and the others'.
    void requestBandPlay(bool monkeyFlag, bool othersFlag);

    std::int32_t m_songIndex = 0;
};

}  // namespace interaction
