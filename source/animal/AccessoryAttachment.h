#pragma once
// animal::AccessoryAttachment: a place on an animal where it carries an item,
// one element of what the script procedure "defineAccessoryAttachments"
// returns: the skeleton node the item sits at ("node", also the attachment's
// name), or else a parent node ("parent") and an offset from it
// ("positionAsChild"), and how the item is carried ("type": "held", "worn" or
// "fixed").
//
// The attachments form one table for the whole process, filled once by the
// loader and kept until the process ends.

#include <cstdint>

#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace animal {

struct AccessoryAttachment {
    enum Type : std::int32_t { HELD = 0, WORN = 1, FIXED = 2, OTHER = 3 };

    // "node", "parent", "positionAsChild" and "type" when present.
    void read(const bang::Dictionary& dictionary);

    Symbol node;
    Symbol parent;
    math::Vector2D positionAsChild;
    std::int32_t type = OTHER;
};

// "held", "worn" or "fixed" for the three types; "" for any other.
const char16_t* attachmentTypeName(std::int32_t type);

// Empties the table, runs "defineAccessoryAttachments" in the framework's
// script manager and files each dictionary of the array it leaves under its
// node name (a later one of the same name replaces the earlier). A result
// that is no array, or an element that is no dictionary, is logged and
// skipped.
void defineAccessoryAttachments();
// The attachment of that name; null when the table lacks it.
const AccessoryAttachment* attachment(Symbol name);
bool hasAttachment(Symbol name);
// Empties the table (tests and the end of the program).
void destroyAttachments();

}  // namespace animal
