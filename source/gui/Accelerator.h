#pragma once
// GUI::Accelerator: the keyboard shortcut of a button, a key together with
// modifier keys. It is read from a button's "accelerator" dictionary:
//   "key" (symbol: a name of the input's key-name table; 0 for an unknown name),
//   "modifiers" (array of modifier names: the mask is rebuilt from them; an
//   unknown name adds nothing).
// The display text reads "Ctrl+", "Alt+", "Shift+" (in that order, for the
// modifiers held), then the key's name, for example "Ctrl+Shift+F5".
//
// A key-down event matches when it has the key and holds Ctrl, Shift and Alt
// exactly as the accelerator does; left and right keys count alike, and the
// other modifiers (Meta, Num Lock, Caps Lock, Mode) are ignored.

#include <cstdint>

#include "string/XString.h"

namespace bang {
class Dictionary;
}
namespace framework {
class Event;
}

namespace GUI {

class Accelerator {
public:
    void read(const bang::Dictionary& dictionary);
    void updateText();
    bool matches(const framework::Event& event) const;

    std::int32_t key() const { return m_key; }
    std::uint32_t modifiers() const { return m_modifiers; }
    const String& text() const { return m_text; }
    void set(std::int32_t key, std::uint32_t modifiers) {
        m_key = key;
        m_modifiers = modifiers;
        updateText();
    }

private:
    std::int32_t m_key = 0;
    std::uint32_t m_modifiers = 0;
    String m_text;
};

}  // namespace GUI
