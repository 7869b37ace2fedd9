/*
 * Holds the shared pieces used to read skeleton dictionaries: the key symbols, and small readers
 * that look a key up and then convert or reject its token. readFlag and readName return false and
 * leave their output untouched when the key is missing. readName also returns false, logging one
 * line, for a token type it cannot use. dataWarning writes to standard error, not to the log.
 */
#include "animation/SkeletonForms.h"

#include <cstdio>

#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"

namespace animation {

namespace keys {

// Each generated function holds a static symbol built on its first call; the macro is undefined
// after use.
#define SKELETON_KEY(function, text)     \
    const Symbol& function() {          \
        static const Symbol key(text);  \
        return key;                     \
    }

SKELETON_KEY(name, u"name")
SKELETON_KEY(root, u"root")
SKELETON_KEY(boundsHint, u"boundsHint")
SKELETON_KEY(renderList, u"renderList")
SKELETON_KEY(children, u"children")
SKELETON_KEY(billboardChannel, u"billboardChannel")
SKELETON_KEY(skeletonChannel, u"skeletonChannel")
SKELETON_KEY(eventChannel, u"eventChannel")
SKELETON_KEY(animation, u"animation")
SKELETON_KEY(loop, u"loop")
SKELETON_KEY(frames, u"frames")
SKELETON_KEY(events, u"events")
SKELETON_KEY(time, u"time")
SKELETON_KEY(billboard, u"billboard")
SKELETON_KEY(skeleton, u"skeleton")
SKELETON_KEY(skeletonAge, u"skeletonAge")
SKELETON_KEY(continueAge, u"continueAge")
SKELETON_KEY(type, u"type")

#undef SKELETON_KEY

}  // namespace keys

bool readFlag(const bang::Dictionary& dictionary, Symbol key, bool& out) {
    const bang::Token* value = dictionary.lookup(key);
    if (!value) return false;
    // A present key returns true whatever tokenToBool makes of the token.
    bang::tokenToBool(*value, out);
    return true;
}

bool readName(const bang::Dictionary& dictionary, Symbol key, Symbol& out) {
    const bang::Token* value = dictionary.lookup(key);
    if (!value) return false;
    switch (value->type()) {
        case bang::TYPE_SYMBOL: out = value->symbol(); return true;
        case bang::TYPE_STRING: out = Symbol(value->string().text()); return true;
        // A number becomes a name through its text form, so a token 12 names "12".
        case bang::TYPE_NUM: out = Symbol(value->toString().text()); return true;
        default:
            // Any other token type leaves the output unchanged and logs one line.
            logReportf(u"animation: key '%s' holds a %s, which names nothing; left as it was", key.text(),
                       bang::typeName(value->type()).text());
            return false;
    }
}

const bang::Array* dictionaryArray(const bang::Dictionary& dictionary, Symbol key, const char16_t* reader) {
    const bang::Token* value = bang::lookupValue(dictionary, key, bang::TYPE_ARRAY, reader);
    // Null whenever lookupValue returns no value for the key.
    return value ? &value->array() : nullptr;
}

bool isDictionaryElement(const bang::Token& element, unsigned index, const char16_t* reader) {
    if (element.type() == bang::TYPE_DICT) return true;
    // The message uses the index the caller passes; the caller leaves the element out when this
    // returns false.
    logReportf(u"%s: element %d is a %s, not a dictionary; left out", reader, static_cast<int>(index),
               bang::typeName(element.type()).text());
    return false;
}

void dataWarning(const char* text) {
    std::fputs("WARNING - ", stderr);
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    // Flushed so the warning appears at once, in order with other output on standard error.
    std::fflush(stderr);
}

}  // namespace animation
