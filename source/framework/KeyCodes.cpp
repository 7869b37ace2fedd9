/*
 * Builds the name tables for key codes and modifier masks, answers lookups in both directions, and
 * holds the fixed scan-code and modifier-key tables. The key names live in an array indexed by
 * code and in a hash table from name to code. buildKeyNames creates both together on the first
 * keyName or keyCode call, and clearKeyNames frees them, so the next lookup builds them again. The
 * modifier tables are filled the same way, the reverse table from the forward one. The scan-code
 * table is filled at compile time, so scanCodeKey needs no set-up.
 */
#include "framework/KeyCodes.h"

#include "container/HashTable.h"

namespace framework {

namespace {

// One row of a name table: a code or mask, and its name as a null-terminated UTF-16 literal.
struct NamedCode {
    std::int32_t code;
    const char16_t* name;
};

// The keys whose name is not their character.
constexpr NamedCode KEY_NAMES[] = {
    {8, u"Backspace"},
    {9, u"Tab"},
    {12, u"Clear"},
    {13, u"Return"},
    {19, u"Pause"},
    {27, u"Escape"},
    {32, u"Space"},
    {127, u"Delete"},
    {256, u"0 (Num pad)"},
    {257, u"1 (Num pad)"},
    {258, u"2 (Num pad)"},
    {259, u"3 (Num pad)"},
    {260, u"4 (Num pad)"},
    {261, u"5 (Num pad)"},
    {262, u"6 (Num pad)"},
    {263, u"7 (Num pad)"},
    {264, u"8 (Num pad)"},
    {265, u"9 (Num pad)"},
    {266, u". (Num pad)"},
    {267, u"/ (Num pad)"},
    {268, u"* (Num pad)"},
    {269, u"- (Num pad)"},
    {270, u"+ (Num pad)"},
    {271, u"Enter (Num pad)"},
    {272, u"= (Num pad)"},
    {273, u"Up"},
    {274, u"Down"},
    {275, u"Right"},
    {276, u"Left"},
    {277, u"Insert"},
    {278, u"Home"},
    {279, u"End"},
    {280, u"Page Up"},
    {281, u"Page Down"},
    {282, u"F1"},
    {283, u"F2"},
    {284, u"F3"},
    {285, u"F4"},
    {286, u"F5"},
    {287, u"F6"},
    {288, u"F7"},
    {289, u"F8"},
    {290, u"F9"},
    {291, u"F10"},
    {292, u"F11"},
    {293, u"F12"},
    {294, u"F13"},
    {295, u"F14"},
    {296, u"F15"},
    {300, u"Num Lock"},
    {301, u"Caps Lock"},
    {302, u"Scroll Lock"},
    {303, u"Right Shift"},
    {304, u"Left Shift"},
    {305, u"Right Ctrl"},
    {306, u"Left Ctrl"},
    {307, u"Right Alt"},
    {308, u"Left Alt"},
    {309, u"Right Meta"},
    {310, u"Left Meta"},
    {311, u"Left Super"},
    {312, u"Right Super"},
    {313, u"Mode"},
    {314, u"Compose"},
    {315, u"Help"},
    {316, u"Print"},
    {317, u"SysReq"},
    {318, u"Break"},
    {319, u"Menu"},
    {320, u"Power"},
    {321, u"Euro"},
    {322, u"Undo"},
};

// The modifier masks and their names, in table order.
constexpr NamedCode MODIFIER_NAMES[] = {
    {MODIFIER_NONE, u"NONE"},
    {MODIFIER_LEFT_SHIFT, u"Left Shift"},
    {MODIFIER_RIGHT_SHIFT, u"Right Shift"},
    {MODIFIER_LEFT_CTRL, u"Left Ctrl"},
    {MODIFIER_RIGHT_CTRL, u"Right Ctrl"},
    {MODIFIER_LEFT_ALT, u"Left Alt"},
    {MODIFIER_RIGHT_ALT, u"Right Alt"},
    {MODIFIER_LEFT_META, u"Left Meta"},
    {MODIFIER_RIGHT_META, u"Right Meta"},
    {MODIFIER_NUM_LOCK, u"Num Lock"},
    {MODIFIER_CAPS_LOCK, u"Caps Lock"},
    {MODIFIER_MODE, u"Mode"},
    {MODIFIER_CTRL, u"Ctrl"},
    {MODIFIER_SHIFT, u"Shift"},
    {MODIFIER_ALT, u"Alt"},
    {MODIFIER_META, u"Meta"},
};

// The modifier bit each modifier key drives.
constexpr std::int32_t MODIFIER_KEYS[][2] = {
    {KEY_LEFT_SHIFT, MODIFIER_LEFT_SHIFT}, {KEY_RIGHT_SHIFT, MODIFIER_RIGHT_SHIFT}, {KEY_LEFT_CTRL, MODIFIER_LEFT_CTRL},
    {KEY_RIGHT_CTRL, MODIFIER_RIGHT_CTRL}, {KEY_LEFT_ALT, MODIFIER_LEFT_ALT},       {KEY_RIGHT_ALT, MODIFIER_RIGHT_ALT},
    {KEY_LEFT_META, MODIFIER_LEFT_META},   {KEY_RIGHT_META, MODIFIER_RIGHT_META},   {KEY_NUM_LOCK, MODIFIER_NUM_LOCK},
    {KEY_CAPS_LOCK, MODIFIER_CAPS_LOCK},   {KEY_MODE, MODIFIER_MODE},
};

// Keyboard scan code to key code; the scan codes not listed have no key.
constexpr std::int32_t SCAN_CODE_KEYS[][2] = {
    {1, 27},    {2, 49},    {3, 50},    {4, 51},    {5, 52},    {6, 53},    {7, 54},    {8, 55},    {9, 56},
    {10, 57},   {11, 48},   {12, 45},   {13, 61},   {14, 8},    {15, 9},    {16, 113},  {17, 119},  {18, 101},
    {19, 114},  {20, 116},  {21, 121},  {22, 117},  {23, 105},  {24, 111},  {25, 112},  {26, 91},   {27, 93},
    {28, 13},   {29, 306},  {30, 97},   {31, 115},  {32, 100},  {33, 102},  {34, 103},  {35, 104},  {36, 106},
    {37, 107},  {38, 108},  {39, 59},   {40, 39},   {41, 96},   {42, 304},  {43, 92},   {44, 122},  {45, 120},
    {46, 99},   {47, 118},  {48, 98},   {49, 110},  {50, 109},  {51, 44},   {52, 46},   {53, 47},   {54, 303},
    {55, 268},  {56, 308},  {57, 32},   {58, 301},  {59, 282},  {60, 283},  {61, 284},  {62, 285},  {63, 286},
    {64, 287},  {65, 288},  {66, 289},  {67, 290},  {68, 291},  {69, 300},  {70, 302},  {71, 263},  {72, 264},
    {73, 265},  {74, 269},  {75, 260},  {76, 261},  {77, 262},  {78, 270},  {79, 257},  {80, 258},  {81, 259},
    {82, 256},  {83, 266},  {86, 92},   {87, 292},  {88, 293},  {100, 294}, {101, 295}, {102, 296}, {141, 272},
    {145, 64},  {146, 58},  {156, 271}, {157, 305}, {181, 267}, {183, 317}, {184, 307}, {197, 19},  {199, 278},
    {200, 273}, {201, 280}, {203, 276}, {205, 275}, {207, 279}, {208, 274}, {209, 281}, {210, 277}, {211, 127},
    {222, 320},
};

Symbol* s_keyNames = nullptr;                                   // KEY_COUNT names, by code
container::HashTable<Symbol, Key>* s_keyCodes = nullptr;        // name to code
// Keyed by the exact mask, so combined masks such as MODIFIER_SHIFT (3) have a row of their own.
container::HashTable<std::int32_t, Symbol> s_modifierNames;     // mask to name
container::HashTable<Symbol, Modifier> s_modifierMasks;         // name to mask

// First gives every code "UNKNOWN". Then codes 33 to 122, except 37, get a one-character name made
// from their own character, and KEY_NAMES overrides the rest. For example, 97 becomes "a", 273
// becomes "Up" and 299 stays "UNKNOWN". A second call does nothing while the array exists.
void buildKeyNames() {
    if (s_keyNames) return;
    const Symbol unknown(u"UNKNOWN");
    s_keyNames = new Symbol[KEY_COUNT];
    for (int code = 0; code < KEY_COUNT; ++code) s_keyNames[code] = unknown;
    for (int code = 33; code <= 122; ++code) {
        if (code == 37) continue;
        // The trailing zero ends the one-character string handed to Symbol.
        const char16_t name[2] = {static_cast<char16_t>(code), 0};
        s_keyNames[code] = Symbol(name);
    }
    for (const NamedCode& key : KEY_NAMES) s_keyNames[key.code] = Symbol(key.name);

    // A name shared by several codes ("UNKNOWN") keeps the highest of them.
    s_keyCodes = new container::HashTable<Symbol, Key>();
    for (int code = 0; code < KEY_COUNT; ++code) s_keyCodes->insert(s_keyNames[code], static_cast<Key>(code));
}

// Builds only while both tables are empty; the name-to-mask table is filled by walking the
// mask-to-name one, so both hold the same pairs.
void buildModifierNames() {
    if (!s_modifierNames.isEmpty() || !s_modifierMasks.isEmpty()) return;
    for (const NamedCode& modifier : MODIFIER_NAMES) s_modifierNames.insert(modifier.code, Symbol(modifier.name));
    for (const auto& entry : s_modifierNames) s_modifierMasks.insert(entry.m_value, static_cast<Modifier>(entry.m_key));
}

// Turns SCAN_CODE_KEYS into a 256-entry array during constant evaluation. Entries for unlisted
// scan codes stay 0, so 84 gives 0 while 30 gives 97. A listed scan code of 256 or more would stop
// compilation.
struct ScanCodeTable {
    std::int32_t keys[SCAN_CODE_COUNT] = {};
    constexpr ScanCodeTable() {
        for (const auto& entry : SCAN_CODE_KEYS) keys[entry[0]] = entry[1];
    }
};
constexpr ScanCodeTable SCAN_CODE_TABLE;

}  // namespace

// Out-of-range codes get the name of code 0, which no table names, so they read "UNKNOWN".
Symbol keyName(int code) {
    buildKeyNames();
    if (code < 0 || code >= KEY_COUNT) return s_keyNames[0];   // "UNKNOWN"
    return s_keyNames[code];
}

// Looks the name up in the hash table built beside the array; a name not in it gives 0.
int keyCode(Symbol name) {
    buildKeyNames();
    const Key* code = s_keyCodes->findValue(name);
    return code ? *code : 0;
}

// Nulls both pointers so that the next keyName or keyCode call sees no array and rebuilds both.
void clearKeyNames() {
    delete[] s_keyNames;
    s_keyNames = nullptr;
    delete s_keyCodes;
    s_keyCodes = nullptr;
}

// Matches the whole mask only: 3 gives "Shift", while 5 (1 | 4) has no row and gives "NONE", as 0
// does through its own row.
Symbol modifierName(int mask) {
    buildModifierNames();
    const Symbol* name = s_modifierNames.findValue(mask);
    return name ? *name : Symbol(u"NONE");
}

// "NONE" and any unknown name both give 0, so the result cannot tell them apart.
int modifierMask(Symbol name) {
    buildModifierNames();
    const Modifier* mask = s_modifierMasks.findValue(name);
    return mask ? *mask : 0;
}

// The next modifierName or modifierMask call refills both, since the build runs only on empty
// tables.
void clearModifierNames() {
    s_modifierNames.clear();
    s_modifierMasks.clear();
}

// The range is checked before indexing: 203 gives 276 (KEY_LEFT), and 300 gives 0.
int scanCodeKey(int scanCode) {
    if (scanCode < 0 || scanCode >= SCAN_CODE_COUNT) return 0;
    return SCAN_CODE_TABLE.keys[scanCode];
}

// Linear search over the eleven modifier-key rows: 304 (KEY_LEFT_SHIFT) gives 1, while Scroll Lock
// (302) and the Super keys have no row and give 0.
int modifierOfKey(int code) {
    for (const auto& entry : MODIFIER_KEYS)
        if (entry[0] == code) return entry[1];
    return 0;
}

}  // namespace framework
