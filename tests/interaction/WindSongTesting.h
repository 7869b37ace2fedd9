#pragma once
// The wind-song quest as its tests run it: the sounds of the verses noted in
// place of being played.

#include <string>
#include <vector>

#include "interaction/DirectorTesting.h"
#include "interaction/DirectorWindSong.h"

namespace director_testing {

class RecordingWindSongDirector : public interaction::DirectorWindSong {
public:
    using interaction::DirectorWindSong::DirectorWindSong;
    std::vector<std::string> sounds;

protected:
    void playSongSound(Symbol sound) override { sounds.push_back(utf8(sound)); }
};

}  // namespace director_testing
