#pragma once
// waterWords::Options: the word game's tunable options, process-wide values
// that outlive the engine. The engine's options file ("options.!" in its
// configuration folder) carries them by key:
//
//   "initialSwaps"             number, read as an integer   1     swaptopuses out of their bottles at the start
//   "seedWords"                number, read as an integer   1     kept in the file; nothing reads it
//   "bonusCountdown"           number (seconds)             10    the bonus rounds' wait
//   "bonusTimeLimit"           number (seconds)             10    the speed-find round's time
//   "challengeReplaceLetters"  true / false                 true  every letter of a challenge word is replaced
//   "challengeShowKeyWord"     true / false                 false kept in the file; nothing reads it
//   "debug3D"                  true / false                 false a debug grid on the level's 3D scene
//
// Reading keeps the value of a key that is absent or holds another type (one
// log line); a true/false option is true unless it holds the symbol false.
// Writing writes all seven.

namespace minigame {
class OptionList;
}

namespace waterWords {

struct Options {
    int initialSwaps = 1;
    int seedWords = 1;
    float bonusCountdown = 10.0f;
    float bonusTimeLimit = 10.0f;
    bool challengeReplaceLetters = true;
    bool challengeShowKeyWord = false;
    bool debug3D = false;
};

// The options of the process (the defaults until an engine reads its file).
Options& options();
// The table of the keys above, in their order, reading into and writing from options().
const minigame::OptionList& optionTable();

}  // namespace waterWords
