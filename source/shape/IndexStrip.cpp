/*
 * Fills an index strip from a data dictionary's "corners" array, one number per index.
 */
#include "shape/IndexStrip.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"

namespace shape {

void IndexStrip::read(const bang::Dictionary& dictionary) {
    static const Symbol CORNERS(u"corners");
    const char16_t* const reader = u"shape::IndexStrip::read";
    bang::Array corners;
    // Without a "corners" array the strip keeps its indices, since allocate runs only after the
    // array is found.
    if (!bang::lookup(dictionary, CORNERS, bang::TYPE_ARRAY, corners, reader)) return;
    const unsigned count = corners.size();
    allocate(count);
    bool reported = false;
    for (unsigned i = 0; i < count; ++i) {
        const bang::Token& corner = corners.get(i);
        if (corner.type() != bang::TYPE_NUM) {
            // Only the first non-number is logged; it and any later ones keep the 0 that allocate
            // wrote.
            if (!reported)
                logReportf(u"%s: corner %u is %s, should be a number; it gives 0", reader, i,
                           bang::typeName(corner.type()).text());
            reported = true;
            continue;
        }
        // asInt truncates toward zero and stops at the ends of the 32-bit range.
        set(i, static_cast<std::uint32_t>(corner.asInt()));
    }
}

}  // namespace shape
