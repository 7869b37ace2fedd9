#pragma once
// What the parlour's targets share: an upgrade offer mostly of its own form.

#include <iterator>

#include "FuzzDictionaryBytes.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"

namespace iceCreamParlour_fuzzing {

// An upgrade offer mostly of its own form: a mode, a category, the title, the
// text (now and then a value of any type in place of `text`) and the options
// that `options()` makes; now and then a key left out.
template <class Options>
bang::Dictionary offerFrom(fuzzing::DictionaryBytes& bytes, const char16_t* text, Options&& options) {
    static const char16_t* const MODES[] = {u"add", u"addAuto", u"scripted"};
    static const char16_t* const CATEGORIES[] = {u"flavor", u"topping", u"cone", u"other"};
    bang::Dictionary offer = bytes.dictionary(2);
    const auto sometimes = [&](const char16_t* key, const bang::Token& value) {
        if (bytes.byte() % 8 != 0) offer.insert(Symbol(key), value);
    };
    sometimes(u"mode", bang::Token(Symbol(MODES[bytes.byte() % std::size(MODES)])));
    sometimes(u"category", bang::Token(Symbol(CATEGORIES[bytes.byte() % std::size(CATEGORIES)])));
    sometimes(u"title", bang::Token(u"New"));
    sometimes(u"text", bytes.byte() % 5 == 0 ? bytes.value(2) : bang::Token(text));
    sometimes(u"options", options());
    return offer;
}

}  // namespace iceCreamParlour_fuzzing
