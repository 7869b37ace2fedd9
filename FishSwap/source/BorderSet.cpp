/*
 * Reads a border set from a script dictionary: a name, a thickness, and one billboard name per
 * piece kind, each looked up under the kind's name. prototype and kindName answer by kind index
 * and give empty results outside the range.
 */
#include "FishSwap/source/BorderSet.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace fishSwap {

namespace {

const char16_t* const BORDER_SET_READER = u"fishSwap::BorderSet::read";

// This order must match the Kind enumeration, since one kind index picks both the key and the
// prototype slot.
const char16_t* const KIND_NAMES[BorderSet::KIND_COUNT] = {
    u"straightN",       u"straightS",       u"straightE",       u"straightW",       u"cornerOutsideNE",
    u"cornerOutsideNW", u"cornerOutsideSE", u"cornerOutsideSW", u"cornerInsideNE",  u"cornerInsideNW",
    u"cornerInsideSE",  u"cornerInsideSW",  u"uN",              u"uS",              u"uE",
    u"uW",              u"block",
};

}  // namespace

BorderSet::BorderSet() {
    // Every slot starts as the empty symbol, so a kind that is never read has no billboard.
    for (Symbol& prototype : m_prototypes) prototype = Symbol::empty();
}

void BorderSet::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol THICKNESS(u"thickness");
    static const Symbol PROTOTYPES(u"prototypes");
    // The keys are built once, on the first read, from KIND_NAMES.
    static const auto kindKeys = [] {
        struct Keys {
            Symbol key[KIND_COUNT];
        } made;
        for (int kind = 0; kind < KIND_COUNT; ++kind) made.key[kind] = Symbol(KIND_NAMES[kind]);
        return made;
    }();

    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, BORDER_SET_READER);
    bang::lookup(dictionary, THICKNESS, bang::TYPE_ARRAY, m_thickness, BORDER_SET_READER);
    bang::Dictionary prototypes;
    // Without a prototypes dictionary the read stops after name and thickness. Kinds absent from
    // the dictionary keep their previous names.
    if (!bang::lookup(dictionary, PROTOTYPES, bang::TYPE_DICT, prototypes, BORDER_SET_READER)) return;
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        bang::lookup(prototypes, kindKeys.key[kind], bang::TYPE_SYMBOL, m_prototypes[kind], BORDER_SET_READER);
}

Symbol BorderSet::prototype(int kind) const {
    // Any index outside 0..KIND_COUNT-1, KIND_COUNT included, gives the empty name.
    return kind >= 0 && kind < KIND_COUNT ? m_prototypes[kind] : Symbol::empty();
}

const char16_t* BorderSet::kindName(int kind) { return kind >= 0 && kind < KIND_COUNT ? KIND_NAMES[kind] : u""; }

}  // namespace fishSwap
