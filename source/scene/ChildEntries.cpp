#include "scene/ChildEntries.h"

#include "bang/Lookup.h"
#include "misc/Log.h"

namespace scene {

bool readDictionaryList(const bang::Dictionary& entry, Symbol key, const char16_t* reader,
                        const std::function<void(const bang::Dictionary&)>& make) {
    bang::Array elements;
    if (!bang::lookup(entry, key, bang::TYPE_ARRAY, elements, reader)) return false;
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: \"%s\" entry %u is a %s, not a dictionary; skipped", reader, key.text(), i,
                       bang::typeName(element.type()).text());
            continue;
        }
        make(element.dictionary());
    }
    return true;
}

}  // namespace scene
