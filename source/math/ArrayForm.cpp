/*
 * Builds and checks script arrays of numbers. The two numberArrayProblem overloads produce the
 * wording: first the token's type, then the array's length, then each element's type.
 * isNumberArray turns a non-empty problem into one log line.
 */
#include "math/ArrayForm.h"

#include "misc/Log.h"
#include "platform/Format.h"

namespace math {

bang::Token makeNumberArray(const float* values, unsigned count) {
    bang::Array array(count);
    for (unsigned i = 0; i < count; ++i) array.put(bang::Token(values[i]), i);
    return bang::Token(array, false);
}

String numberArrayProblem(const bang::Array& array, unsigned count) {
    // Only a shortage fails the length check. With count 2, the three-element array [1, 2, "a"]
    // passes, because elements past count are never looked at.
    if (array.size() < count)
        return String(platform::format(u"value is type 'array' of %u elements, should be type 'array' of %u numbers",
                                       array.size(), count)
                          .c_str());
    for (unsigned i = 0; i < count; ++i) {
        const bang::Token& element = array.get(i);
        if (element.type() != bang::TYPE_NUM)
            return String(platform::format(u"array element %u is type '%s', should be type 'number'", i,
                                           bang::typeName(element.type()).text())
                              .c_str());
    }
    return String();
}

String numberArrayProblem(const bang::Token& token, unsigned count) {
    if (token.type() != bang::TYPE_ARRAY)
        return String(platform::format(u"value is type '%s', should be type 'array' of %u numbers",
                                       bang::typeName(token.type()).text(), count)
                          .c_str());
    return numberArrayProblem(token.array(), count);
}

bool isNumberArray(const bang::Token& token, unsigned count, const char16_t* reader) {
    const String problem = numberArrayProblem(token, count);
    // An empty problem string is how numberArrayProblem signals success.
    if (problem.numChars() == 0) return true;
    logReportf(u"%s: %s", reader, problem.text());
    return false;
}

}  // namespace math
