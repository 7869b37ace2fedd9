#include "math/ArrayForm.h"

#include "misc/Log.h"

namespace math {

bang::Token makeNumberArray(const float* values, unsigned count) {
    bang::Array array(count);
    for (unsigned i = 0; i < count; ++i) array.put(bang::Token(values[i]), i);
    return bang::Token(array, false);
}

bool isNumberArray(const bang::Token& token, unsigned count, const char16_t* reader) {
    if (token.type() != bang::TYPE_ARRAY) {
        logReportf(u"%s: value is type '%s', should be type 'array' of %u numbers", reader,
                   bang::typeName(token.type()).text(), count);
        return false;
    }
    const bang::Array& array = token.array();
    if (array.size() < count) {
        logReportf(u"%s: value is type 'array' of %u elements, should be type 'array' of %u numbers", reader,
                   array.size(), count);
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        const bang::Token& element = array.get(i);
        if (element.type() != bang::TYPE_NUM) {
            logReportf(u"%s: array element %u is type '%s', should be type 'number'", reader, i,
                       bang::typeName(element.type()).text());
            return false;
        }
    }
    return true;
}

}  // namespace math
