/*
 * Tests the framework's key tables: key codes to names and back, modifier masks to names and back,
 * scan codes to key codes, and the modifier bit that each modifier key drives. The tables are
 * built on first use and can be cleared, after which the next lookup builds them again. The
 * fixture clears both tables after every test, so no test depends on tables left by another.
 * Lookups outside a table give UNKNOWN, NONE or 0 rather than failing.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/KeyCodes.h"
#include "string/StringTesting.h"

namespace {

using string_testing::symbolText;

class KeyCodesTest : public ::testing::Test {
protected:
    void TearDown() override {
        framework::clearKeyNames();
        framework::clearModifierNames();
    }
};

TEST_F(KeyCodesTest, EveryNamedCodeMapsBackToItself) {
    // Codes named UNKNOWN are skipped: that name is shared by every unnamed code, so it cannot map
    // back to each of them.
    int named = 0;
    for (int code = 0; code < framework::KEY_COUNT; ++code) {
        const Symbol name = framework::keyName(code);
        // keyName never gives a null text, even for an unnamed code.
        ASSERT_NE(name.text(), nullptr) << code;
        if (symbolText(name) == u"UNKNOWN") continue;
        ++named;
        EXPECT_EQ(framework::keyCode(name), code) << code;
    }
    // 89 printable keys, 8 other keys below 128, 17 on the number pad, 9 for
    // moving, 15 function keys and 23 from Num Lock to Undo.
    EXPECT_EQ(named, 89 + 8 + 17 + 9 + 15 + 23);
}

TEST_F(KeyCodesTest, NamesOfCodes) {
    struct Case {
        int code;
        const char16_t* name;
    };
    // Printable codes are named by their own character with case kept (65 is A, 122 is z), and
    // higher keys have spelled-out names. Gaps inside the table and codes outside it are UNKNOWN.
    const Case cases[] = {
        {8, u"Backspace"},         {13, u"Return"},       {27, u"Escape"},       {32, u"Space"},
        {33, u"!"},                {34, u"\""},           {36, u"$"},            {38, u"&"},
        {48, u"0"},                {64, u"@"},            {65, u"A"},            {92, u"\\"},
        {96, u"`"},                {122, u"z"},           {127, u"Delete"},      {256, u"0 (Num pad)"},
        {266, u". (Num pad)"},     {271, u"Enter (Num pad)"}, {272, u"= (Num pad)"}, {276, u"Left"},
        {281, u"Page Down"},       {282, u"F1"},          {296, u"F15"},         {303, u"Right Shift"},
        {311, u"Left Super"},      {312, u"Right Super"}, {322, u"Undo"},
        // Codes without names, and codes outside the table.
        {0, u"UNKNOWN"},           {7, u"UNKNOWN"},       {37, u"UNKNOWN"},      {123, u"UNKNOWN"},
        {126, u"UNKNOWN"},         {128, u"UNKNOWN"},     {255, u"UNKNOWN"},     {297, u"UNKNOWN"},
        {299, u"UNKNOWN"},         {-1, u"UNKNOWN"},      {323, u"UNKNOWN"},     {100000, u"UNKNOWN"},
    };
    for (const Case& c : cases) EXPECT_EQ(symbolText(framework::keyName(c.code)), std::u16string(c.name)) << c.code;
}

TEST_F(KeyCodesTest, CodesOfNames) {
    struct Case {
        const char16_t* name;
        int code;
    };
    const Case cases[] = {
        {u"F1", 282},
        {u"a", 97},
        {u"A", 65},
        {u"Enter (Num pad)", 271},
        // The name shared by the unnamed codes keeps the highest of them.
        {u"UNKNOWN", 299},
        // Not key names: the names are exact.
        {u"f1", 0},
        {u"%", 0},
        {u"Enter", 0},
        {u"", 0},
    };
    // Names are matched exactly, case included, and a name that is no key gives 0.
    for (const Case& c : cases) EXPECT_EQ(framework::keyCode(Symbol(c.name)), c.code);
    // A default Symbol also gives 0.
    EXPECT_EQ(framework::keyCode(Symbol()), 0);
}

TEST_F(KeyCodesTest, ClearedTablesAreBuiltAgainOnTheNextUse) {
    EXPECT_EQ(framework::keyCode(Symbol(u"Space")), 32);
    // Alt is 48, the left alt bit 16 and the right alt bit 32 together.
    EXPECT_EQ(framework::modifierMask(Symbol(u"Alt")), 48);
    framework::clearKeyNames();
    framework::clearModifierNames();
    // Both lookups work again after clearing, because the tables are rebuilt on demand.
    EXPECT_EQ(symbolText(framework::keyName(32)), u"Space");
    EXPECT_EQ(framework::keyCode(Symbol(u"Space")), 32);
    EXPECT_EQ(symbolText(framework::modifierName(48)), u"Alt");
}

TEST_F(KeyCodesTest, ModifierNamesAndMasks) {
    struct Case {
        int mask;
        const char16_t* name;
    };
    // Each single bit names one key. 3, 12, 48 and 192 each name a left-and-right pair of bits,
    // every name maps back to its mask, and NONE maps to 0.
    const Case cases[] = {
        {0, u"NONE"},          {1, u"Left Shift"}, {2, u"Right Shift"}, {4, u"Left Ctrl"},
        {8, u"Right Ctrl"},    {16, u"Left Alt"},  {32, u"Right Alt"},  {64, u"Left Meta"},
        {128, u"Right Meta"},  {256, u"Num Lock"}, {512, u"Caps Lock"}, {1024, u"Mode"},
        {12, u"Ctrl"},         {3, u"Shift"},      {48, u"Alt"},        {192, u"Meta"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(symbolText(framework::modifierName(c.mask)), std::u16string(c.name)) << c.mask;
        EXPECT_EQ(framework::modifierMask(Symbol(c.name)), c.mask) << c.mask;
    }
    // Only exact masks have names; other names have no mask.
    EXPECT_EQ(symbolText(framework::modifierName(5)), u"NONE");
    // 2048 lies above every named bit.
    EXPECT_EQ(symbolText(framework::modifierName(2048)), u"NONE");
    EXPECT_EQ(framework::modifierMask(Symbol(u"Control")), 0);
    EXPECT_EQ(framework::modifierMask(Symbol(u"ctrl")), 0);
}

TEST_F(KeyCodesTest, ScanCodesGiveKeyCodes) {
    struct Case {
        int scanCode;
        int key;
    };
    // Scan code 157 gives right ctrl (305), while 29 gives left ctrl (306); 43 and 86 both give
    // backslash (92).
    const Case cases[] = {
        {1, 27},    {2, 49},    {10, 57},   {11, 48},   {14, 8},    {16, 113},  {25, 112},  {28, 13},
        {29, 306},  {30, 97},   {38, 108},  {41, 96},   {42, 304},  {43, 92},   {44, 122},  {50, 109},
        {53, 47},   {54, 303},  {55, 268},  {57, 32},   {59, 282},  {68, 291},  {71, 263},  {82, 256},
        {83, 266},  {86, 92},   {87, 292},  {88, 293},  {102, 296}, {141, 272}, {156, 271}, {157, 305},
        {181, 267}, {183, 317}, {184, 307}, {197, 19},  {200, 273}, {208, 274}, {211, 127}, {222, 320},
        // Scan codes without keys, and values that are no scan codes.
        {0, 0},     {84, 0},    {85, 0},    {219, 0},   {255, 0},   {-1, 0},    {256, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(framework::scanCodeKey(c.scanCode), c.key) << c.scanCode;
}

TEST_F(KeyCodesTest, ModifierKeysDriveTheirBits) {
    struct Case {
        int key;
        int bit;
    };
    // Each modifier key drives the bit its modifier name holds, such as 305, right ctrl, driving
    // 8. Key 311, Left Super, and ordinary keys such as 97 drive none.
    const Case cases[] = {
        {304, 1},  {303, 2},   {306, 4},   {305, 8},    {308, 16}, {307, 32}, {310, 64},
        {309, 128}, {300, 256}, {301, 512}, {313, 1024}, {311, 0},  {302, 0},  {97, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(framework::modifierOfKey(c.key), c.bit) << c.key;
}

}  // namespace
