/*
 * Fills one riddle from a parsed dictionary: the hint and answer strings, then the list of other
 * accepted answers.
 */
#include "WaterWords/source/Clue.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "misc/Log.h"
#include "misc/Symbol.h"

namespace waterWords {

void Clue::read(const bang::Dictionary& dictionary) {
    static const Symbol HINT(u"hint");
    static const Symbol ANSWER(u"answer");
    static const Symbol ALTERNATES(u"alternates");
    static const char16_t* const READER = u"waterWords::Clue::read";
    bang::lookup(dictionary, HINT, bang::TYPE_STRING, hint, READER);
    bang::lookup(dictionary, ANSWER, bang::TYPE_STRING, answer, READER);
    bang::Array others;
    // Without an alternates array the function stops here and keeps the existing alternates; with
    // one, they are replaced.
    if (!bang::lookup(dictionary, ALTERNATES, bang::TYPE_ARRAY, others, READER)) return;
    alternates.clear();
    for (unsigned i = 0; i < others.size(); ++i) {
        const bang::Token& other = others.get(i);
        // A non-string entry is logged with its position and skipped; the others are kept.
        if (other.type() == bang::TYPE_STRING)
            alternates.push_back(other.string());
        else
            logReportf(u"%s: alternate %u of the answer '%s' is no string", READER, i, answer.text());
    }
}

}  // namespace waterWords
