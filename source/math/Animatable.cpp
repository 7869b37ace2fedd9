/*
 * Reads a "channels" dictionary into freshly allocated key-frame lists and hands each one to the
 * virtual setChannel. The base setChannel deletes the list, so a derived class that overrides it
 * owns each list it accepts and must pass unknown names back or delete them.
 */
#include "math/Animatable.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/FrameList.h"
#include "misc/Log.h"

namespace math {

void Animatable::read(const bang::Dictionary& dictionary) {
    static const Symbol CHANNELS(u"channels");
    bang::Dictionary channels;
    if (!bang::lookup(dictionary, CHANNELS, bang::TYPE_DICT, channels, u"math::Animatable::read")) return;
    for (const bang::Dictionary::Node& node : channels) {
        if (node.m_value.type() != bang::TYPE_DICT) {
            logReportf(u"math::Animatable::read: channel '%s' is a %s, not a dictionary; skipped", node.m_key.text(),
                       bang::typeName(node.m_value.type()).text());
            continue;
        }
        // Ownership passes to setChannel as soon as the list is read, whether or not the read
        // found keys.
        auto* list = new FrameList();
        list->read(node.m_value.dictionary());
        setChannel(node.m_key, list);
    }
}

FrameList* Animatable::channel(Symbol) const { return nullptr; }

void Animatable::setChannel(Symbol, FrameList* list) { delete list; }

}  // namespace math
