/*
 * Reads numbers and two- or three-number vectors stored under dictionary keys. Each reader first
 * checks the key's type through lookupOfType. The vector readers also check their leading elements
 * with isNumberArray. Any failure returns false and leaves `out` untouched.
 */
#include "math/DictionaryForm.h"

#include "math/ArrayForm.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Log.h"

namespace math {

const bang::Token* lookupOfType(const bang::Dictionary& dictionary, Symbol key, bang::TokenType type,
                                const char16_t* reader) {
    const bang::Token* value = dictionary.lookup(key);
    // An absent key returns null silently; only a present value of the wrong type is logged.
    if (!value || value->type() == type) return value;
    logReportf(u"%s: key '%s' is type '%s', should be type '%s'", reader, key.text(),
               bang::typeName(value->type()).text(), bang::typeName(type).text());
    return nullptr;
}

bool readNumber(const bang::Dictionary& dictionary, Symbol key, float& out, const char16_t* reader) {
    const bang::Token* value = lookupOfType(dictionary, key, bang::TYPE_NUM, reader);
    if (!value) return false;
    out = value->number();
    return true;
}

namespace {

// The elements of an array under `key` when its first `count` are numbers.
const bang::Array* numbersUnder(const bang::Dictionary& dictionary, Symbol key, unsigned count,
                                const char16_t* reader) {
    const bang::Token* value = lookupOfType(dictionary, key, bang::TYPE_ARRAY, reader);
    if (!value) return nullptr;
    // The log prefix names both the reader and the key.
    const String where = String(reader) + u" key '" + String(key.text()) + u"'";
    if (!isNumberArray(*value, count, where.text())) return nullptr;
    return &value->array();
}

}  // namespace

bool readVector2D(const bang::Dictionary& dictionary, Symbol key, Vector2D& out, const char16_t* reader) {
    const bang::Array* array = numbersUnder(dictionary, key, 2, reader);
    if (!array) return false;
    // Elements past the first two are ignored.
    out.set(array->get(0).number(), array->get(1).number());
    return true;
}

bool readVector3D(const bang::Dictionary& dictionary, Symbol key, Vector3D& out, const char16_t* reader) {
    const bang::Array* array = numbersUnder(dictionary, key, 3, reader);
    if (!array) return false;
    out.set(array->get(0).number(), array->get(1).number(), array->get(2).number());
    return true;
}

}  // namespace math
