#pragma once
// cutScene::forEachDictionary: how the cut scenes and their widget read their
// lists (shots, camera frames, segments, audio events): each element of the
// array that is a dictionary is handed to `take`, in order; any other element
// is left out with one log line "<reader>: <what> <index> is a <type>, not a
// dictionary; left out".

#include "bang/Array.h"
#include "bang/Token.h"
#include "misc/Log.h"

namespace cutScene {

template <class Take>
void forEachDictionary(const bang::Array& array, const char16_t* reader, const char16_t* what, Take take) {
    for (unsigned i = 0; i < array.size(); ++i) {
        const bang::Token& element = array.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: %s %u is a %s, not a dictionary; left out", reader, what, i,
                       bang::typeName(element.type()).text());
            continue;
        }
        take(element.dictionary());
    }
}

}  // namespace cutScene
