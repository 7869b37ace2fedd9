#include "scene/ChildEntries.h"

#include "bang/Lookup.h"
#include "misc/Log.h"

namespace scene {

void readChildEntries(const bang::Dictionary& entry, const char16_t* reader,
                      const std::function<void(const bang::Dictionary&)>& make) {
    bang::Array children;
    if (!bang::lookup(entry, keys::children(), bang::TYPE_ARRAY, children, reader)) return;
    for (unsigned i = 0; i < children.size(); ++i) {
        const bang::Token& element = children.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: child %u is a %s, not a dictionary; skipped", reader, i,
                       bang::typeName(element.type()).text());
            continue;
        }
        make(element.dictionary());
    }
}

}  // namespace scene
