/*
 * Reads a shortcut from a dictionary, builds its display text, and tests key events against it.
 * read fills the key and the modifier mask and then calls updateText, so the text always follows
 * the last read or set.
 */
#include "gui/Accelerator.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"

namespace GUI {

namespace {

// Passed to every lookup so that its reports name this reader.
constexpr const char16_t* ACCELERATOR_READER = u"GUI::Accelerator::read";

// Any shared bit counts, so either bit of a two-key modifier mask means the modifier is held.
bool holdsAcceleratorPair(std::uint32_t mask, std::uint32_t pair) { return (mask & pair) != 0; }

}  // namespace

void Accelerator::read(const bang::Dictionary& dictionary) {
    static const Symbol KEY(u"key");
    static const Symbol MODIFIERS(u"modifiers");
    Symbol keyName;
    // The key changes only when "key" is present as a symbol; otherwise the old key stays.
    if (bang::lookup(dictionary, KEY, bang::TYPE_SYMBOL, keyName, ACCELERATOR_READER))
        m_key = framework::keyCode(keyName);
    bang::Array names;
    if (bang::lookup(dictionary, MODIFIERS, bang::TYPE_ARRAY, names, ACCELERATOR_READER)) {
        // The mask is cleared only when "modifiers" is present. Entries that are not symbols are
        // skipped.
        m_modifiers = 0;
        for (unsigned i = 0; i < names.size(); ++i) {
            const bang::Token& name = names.get(i);
            if (name.type() == bang::TYPE_SYMBOL)
                m_modifiers |= static_cast<std::uint32_t>(framework::modifierMask(name.symbol()));
        }
    }
    updateText();
}

void Accelerator::updateText() {
    m_text.copy(u"");
    if (holdsAcceleratorPair(m_modifiers, framework::MODIFIER_CTRL)) m_text.concat(u"Ctrl+");
    if (holdsAcceleratorPair(m_modifiers, framework::MODIFIER_ALT)) m_text.concat(u"Alt+");
    if (holdsAcceleratorPair(m_modifiers, framework::MODIFIER_SHIFT)) m_text.concat(u"Shift+");
    m_text.concat(framework::keyName(m_key).text());
}

bool Accelerator::matches(const framework::Event& event) const {
    if (event.kind() != framework::Event::KEY_DOWN || event.key() != m_key) return false;
    const auto mask = static_cast<std::uint32_t>(event.modifiers());
    // Only Ctrl, Shift and Alt are compared; any other bits in the event's mask do not matter.
    for (std::uint32_t pair : {std::uint32_t{framework::MODIFIER_CTRL}, std::uint32_t{framework::MODIFIER_SHIFT},
                               std::uint32_t{framework::MODIFIER_ALT}}) {
        // A modifier that is held but not wanted fails the match just as a missing one does. For
        // example, Ctrl+Shift+F5 does not match Ctrl+F5.
        if (holdsAcceleratorPair(mask, pair) != holdsAcceleratorPair(m_modifiers, pair)) return false;
    }
    return true;
}

}  // namespace GUI
