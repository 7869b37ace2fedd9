/*
 * Keeps script dictionaries by name in a hash table, fills it from one dictionary whose values are
 * dictionaries, and makes text animations from named entries. A name that is missing yields an
 * empty dictionary, so a text animation made from it keeps its defaults.
 */
#include "video/NamedDictionaryTable.h"

#include "bang/Token.h"
#include "misc/Log.h"
#include "video/TextAnimation.h"

void NamedDictionaryTable::insert(Symbol name, const bang::Dictionary& dictionary) {
    m_dictionaries.insert(name, dictionary);
}

void NamedDictionaryTable::fill(const bang::Dictionary& dictionaries) {
    for (const bang::Dictionary::Node& node : dictionaries) {
        // Values of any other type are logged with their key and type name and then skipped; the
        // walk goes on.
        if (node.m_value.type() != bang::TYPE_DICT) {
            logReportf(u"NamedDictionaryTable::fill: '%s' is a %s, not a dictionary; skipped", node.m_key.text(),
                       bang::typeName(node.m_value.type()).text());
            continue;
        }
        insert(node.m_key, node.m_value.dictionary());
    }
}

bang::Dictionary NamedDictionaryTable::lookup(Symbol name) const {
    if (const bang::Dictionary* dictionary = m_dictionaries.findValue(name)) return *dictionary;
    return bang::Dictionary();
}

text::TextAnimation* NamedDictionaryTable::createTextAnimation(Symbol name) const {
    // A new animation on each call; the caller deletes it.
    auto* animation = new text::TextAnimation();
    animation->read(lookup(name));
    return animation;
}
