#pragma once
// Key codes and modifier bits, and their names.
//
// The engine names keys by its own codes, 0 to 322, never by the platform's
// scan codes: the printable keys by the code of their character ("a" is 97,
// "\" is 92), the rest as listed below. Data and scripts name keys and
// modifiers by text; the tables here turn codes into names and back. A code
// without a name of its own is "UNKNOWN" (so "UNKNOWN" maps back to 299, the
// highest such code).
//
// The input turns each keyboard scan code (the PC's set-1 codes, 0 to 255,
// extended keys + 128) into a key code with scanCodeKey, and keeps the modifier
// keys as a word of modifier bits.
//
// The name tables are built on first use and live until the input's destructor
// clears them; they are rebuilt on the next use. Main thread only.

#include <cstdint>

#include "misc/Symbol.h"

namespace framework {

enum Key : std::int32_t {
    KEY_NONE = 0,
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_CLEAR = 12,
    KEY_RETURN = 13,
    KEY_PAUSE = 19,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_DELETE = 127,
    // 33 to 126: the printable keys, by their character.
    KEY_KEYPAD_0 = 256,   // to KEY_KEYPAD_0 + 9
    KEY_KEYPAD_PERIOD = 266,
    KEY_KEYPAD_DIVIDE = 267,
    KEY_KEYPAD_MULTIPLY = 268,
    KEY_KEYPAD_MINUS = 269,
    KEY_KEYPAD_PLUS = 270,
    KEY_KEYPAD_ENTER = 271,
    KEY_KEYPAD_EQUALS = 272,
    KEY_UP = 273,
    KEY_DOWN = 274,
    KEY_RIGHT = 275,
    KEY_LEFT = 276,
    KEY_INSERT = 277,
    KEY_HOME = 278,
    KEY_END = 279,
    KEY_PAGE_UP = 280,
    KEY_PAGE_DOWN = 281,
    KEY_F1 = 282,   // to KEY_F1 + 14 (F15)
    KEY_F15 = 296,
    KEY_NUM_LOCK = 300,
    KEY_CAPS_LOCK = 301,
    KEY_SCROLL_LOCK = 302,
    KEY_RIGHT_SHIFT = 303,
    KEY_LEFT_SHIFT = 304,
    KEY_RIGHT_CTRL = 305,
    KEY_LEFT_CTRL = 306,
    KEY_RIGHT_ALT = 307,
    KEY_LEFT_ALT = 308,
    KEY_RIGHT_META = 309,
    KEY_LEFT_META = 310,
    KEY_LEFT_SUPER = 311,
    KEY_RIGHT_SUPER = 312,
    KEY_MODE = 313,
    KEY_COMPOSE = 314,
    KEY_HELP = 315,
    KEY_PRINT = 316,
    KEY_SYSREQ = 317,
    KEY_BREAK = 318,
    KEY_MENU = 319,
    KEY_POWER = 320,
    KEY_EURO = 321,
    KEY_UNDO = 322,
    KEY_COUNT = 323,   // codes 0 to 322
};

enum Modifier : std::int32_t {
    MODIFIER_NONE = 0,
    MODIFIER_LEFT_SHIFT = 1,
    MODIFIER_RIGHT_SHIFT = 2,
    MODIFIER_LEFT_CTRL = 4,
    MODIFIER_RIGHT_CTRL = 8,
    MODIFIER_LEFT_ALT = 16,
    MODIFIER_RIGHT_ALT = 32,
    MODIFIER_LEFT_META = 64,
    MODIFIER_RIGHT_META = 128,
    MODIFIER_NUM_LOCK = 256,
    MODIFIER_CAPS_LOCK = 512,
    MODIFIER_MODE = 1024,
    MODIFIER_SHIFT = MODIFIER_LEFT_SHIFT | MODIFIER_RIGHT_SHIFT,
    MODIFIER_CTRL = MODIFIER_LEFT_CTRL | MODIFIER_RIGHT_CTRL,
    MODIFIER_ALT = MODIFIER_LEFT_ALT | MODIFIER_RIGHT_ALT,
    MODIFIER_META = MODIFIER_LEFT_META | MODIFIER_RIGHT_META,
};

// ---- key names ----------------------------------------------------------------------
// The name of a key code; "UNKNOWN" for codes without a name and for codes
// outside 0 to 322.
Symbol keyName(int code);
// The code of a key name; 0 when it names no key.
int keyCode(Symbol name);
// Frees the code-to-name array and empties the name-to-code table.
void clearKeyNames();

// ---- modifier names --------------------------------------------------------------------
// The name of exactly this mask; "NONE" for a mask not in the table.
Symbol modifierName(int mask);
// The mask of a modifier name; 0 for any other name.
int modifierMask(Symbol name);
// Empties both modifier tables.
void clearModifierNames();

// ---- keyboard scan codes -------------------------------------------------------------------
constexpr int SCAN_CODE_COUNT = 256;
// The key code of a keyboard scan code; 0 for scan codes without a key and for
// anything outside 0 to 255.
int scanCodeKey(int scanCode);
// The modifier bit a key drives (set while it is down); 0 for other keys.
int modifierOfKey(int code);

}  // namespace framework
