#pragma once
// waterWords::Clue: one riddle of the word game's bonus rounds, an element of
// the configuration folder's "clues.!" (an array of clue dictionaries):
// "hint" (string), "answer" (string) and "alternates" (array of strings, the
// other answers that count).

#include <vector>

#include "string/XString.h"

namespace bang {
class Dictionary;
}

namespace waterWords {

struct Clue {
    String hint;
    String answer;
    std::vector<String> alternates;

    // The keys above; a missing key leaves its field empty, an alternate that
    // is no string is left out (one log line).
    void read(const bang::Dictionary& dictionary);
};

}  // namespace waterWords
