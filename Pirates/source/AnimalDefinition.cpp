/*
 * Fills one animal kind from its dictionary. Each lookup writes its field only when the key is
 * present with the expected type, so the defaults otherwise stand.
 */
#include "Pirates/source/AnimalDefinition.h"

#include "bang/Lookup.h"

namespace pirates {

void AnimalDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol nameKey(u"name");
    static const Symbol skeletonsKey(u"skeletons");
    static const Symbol artScaleKey(u"artScale");
    static const char16_t* const reader = u"pirates::AnimalDefinition::read";
    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, name, reader);
    bang::lookup(dictionary, skeletonsKey, bang::TYPE_DICT, skeletons, reader);
    bang::lookup(dictionary, artScaleKey, bang::TYPE_NUM, artScale, reader);
}

}  // namespace pirates
