/*
 * Forwards every call to lookupOfType unchanged, so both names give the same typed read of one
 * dictionary entry.
 */
#include "math/DictionaryValue.h"

#include "math/DictionaryForm.h"

namespace math {

const bang::Token* dictionaryValue(const bang::Dictionary& dictionary, Symbol key, bang::TokenType type,
                                   const char16_t* reader) {
    return lookupOfType(dictionary, key, type, reader);
}

}  // namespace math
