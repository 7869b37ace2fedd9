#pragma once
// microgame::pirateScrolls::PirateScrolls: the pirate-scrolls microgame (type
// 0). The monkey rides a sea turtle through an underwater scene where scrolls
// lie about; the player clicks where the turtle should swim, and it picks up
// the scroll it was sent to. Once every scroll is found it celebrates and the
// level is complete: played in the shipwreck quest (the current task
// "searchShipwreck" awaiting its interaction) the quest takes a photo of the
// turtle for the quest log, otherwise the page "levelComplete" opens.
//
// Its data lie in the data folder's "/config/microgame/pirateScrolls":
// scripts.!, pages.! and the level scripts (the quest's is "pirateScrolls.!").

#include "microgame/Microgame.h"

namespace microgame::pirateScrolls {

class Level;

class PirateScrolls : public Microgame {
public:
    explicit PirateScrolls(const String& levelFileName);
    // Deletes the level.
    ~PirateScrolls() override;

    // Nothing unless running; the microgame's update; then, while the level
    // is complete, the quest's photo of the turtle (once) or the page
    // "levelComplete".
    void update(float step) override;
    // The level's answer, else the microgame's.
    bool handleEvent(const framework::Event& event) override;
    MicrogameLevel* level() override;
    bool hasLevel() override { return m_level != nullptr; }
    String configPath() override;
    // A new level, for the quest when the current task is "searchShipwreck"
    // awaiting its interaction.
    MicrogameLevel* createLevel() override;

    Level* pirateLevel() const { return m_level; }

private:
    // The rectangle of 200 by 200 around the turtle on the screen goes to the
    // current task as its photo; nothing of the microgame is used after it.
    void handOverPhoto();

    Level* m_level = nullptr;
    bool m_photoTaken = false;
};

}  // namespace microgame::pirateScrolls
