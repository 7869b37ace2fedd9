/*
 * Converts a cell address to an array token of two numbers and back. fromArray checks the token's
 * shape before changing either coordinate.
 */
#include "math/GridAddress.h"

#include "math/ArrayForm.h"

namespace math {

bang::Token GridAddress::toArray() const {
    // Coordinates above 2^24 lose low bits as floats.
    const float values[2] = {static_cast<float>(x), static_cast<float>(y)};
    return makeNumberArray(values, 2);
}

bool GridAddress::fromArray(const bang::Token& token) {
    if (!isNumberArray(token, 2, u"math::GridAddress::fromArray")) return false;
    const bang::Array& array = token.array();
    set(array.get(0).asUnsigned(), array.get(1).asUnsigned());
    return true;
}

}  // namespace math
