/*
 * Checks RenderState's conversions between numeric codes and their symbol names for blend styles,
 * texture colour operations, shade models, compare functions, stencil operations and pixel
 * formats. The conversions are checked both ways, along with what comes back for names and values
 * outside each table. It also checks how six 4-bit codes pack into one texture style and split
 * back out, and how compare and stencil codes map onto the graphics device's constants. Each table
 * is one NamedCode array walked by one loop, so a new code needs one new entry and no new test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/GraphicsDevice.h"
#include "string/StringTesting.h"
#include "video/RenderState.h"

namespace {

using string_testing::symbolText;
using video::RenderState;
namespace g = platform::graphics;

// Holds one table row. The code is 64-bit so that one type fits both the small enum values and the
// 24-bit packed texture styles, and compares directly with what the FromName functions return.
struct NamedCode {
    std::int64_t code;
    const char16_t* name;
};

TEST(RenderStateNames, EveryCodeAndItsNameConvertBothWays) {
    const NamedCode blendStyles[] = {{0, u"sourceOnly"}, {1, u"normal"}, {2, u"additive"}, {3, u"modulate"}};
    for (const NamedCode& entry : blendStyles) {
        // Each row is checked in both directions, so a name that parses to a different code than
        // it was printed from fails here.
        EXPECT_EQ(symbolText(RenderState::blendStyleName(static_cast<RenderState::BlendStyle>(entry.code))),
                  entry.name);
        EXPECT_EQ(RenderState::blendStyleFromName(Symbol(entry.name)), entry.code);
    }
    // Texture styles are packed values rather than small indices: 0x102102 is makeTextureStyle(1,
    // 0, 2, 1, 0, 2), and these five differ only in their top two nibbles.
    const NamedCode textureStyles[] = {{0x102102, u"normal"},
                                       {0x042102, u"constantColorOverlay"},
                                       {0x022102, u"primaryColorOverlay"},
                                       {0x202102, u"addColor"},
                                       {0x302102, u"subtractColor"}};
    for (const NamedCode& entry : textureStyles) {
        EXPECT_EQ(symbolText(RenderState::textureColorOpName(static_cast<RenderState::TextureStyle>(entry.code))),
                  entry.name);
        EXPECT_EQ(RenderState::textureColorOpFromName(Symbol(entry.name)), entry.code);
    }
    const NamedCode shadeModels[] = {{0, u"smooth"}, {1, u"flat"}};
    for (const NamedCode& entry : shadeModels) {
        EXPECT_EQ(symbolText(RenderState::shadeModelName(static_cast<RenderState::ShadeModel>(entry.code))),
                  entry.name);
        EXPECT_EQ(RenderState::shadeModelFromName(Symbol(entry.name)), entry.code);
    }
    const NamedCode compareFunctions[] = {{0, u"never"},        {1, u"always"},         {2, u"less"},
                                          {3, u"lessOrEqual"},  {4, u"equal"},          {5, u"greaterOrEqual"},
                                          {6, u"greater"},      {7, u"notEqual"}};
    for (const NamedCode& entry : compareFunctions) {
        EXPECT_EQ(symbolText(RenderState::compareFunctionName(static_cast<RenderState::CompareFunction>(entry.code))),
                  entry.name);
        EXPECT_EQ(RenderState::compareFunctionFromName(Symbol(entry.name)), entry.code);
    }
    const NamedCode stencilOperations[] = {{0, u"keep"},      {1, u"zero"},      {2, u"replace"},
                                           {3, u"increment"}, {4, u"decrement"}, {5, u"invert"}};
    for (const NamedCode& entry : stencilOperations) {
        EXPECT_EQ(symbolText(RenderState::stencilOperationName(static_cast<RenderState::StencilOperation>(entry.code))),
                  entry.name);
        EXPECT_EQ(RenderState::stencilOperationFromName(Symbol(entry.name)), entry.code);
    }
    // Pixel formats are plain 32-bit values with no enum type, so the cast goes to std::uint32_t.
    const NamedCode pixelFormats[] = {{0, u"rgb555"},   {1, u"rgb565"}, {2, u"rgba5551"},
                                      {3, u"rgba4444"}, {4, u"rgb888"}, {5, u"rgba8888"}};
    for (const NamedCode& entry : pixelFormats) {
        EXPECT_EQ(symbolText(RenderState::pixelFormatName(static_cast<std::uint32_t>(entry.code))), entry.name);
        EXPECT_EQ(RenderState::pixelFormatFromName(Symbol(entry.name)), entry.code);
    }
}

// Each FromName has its own fallback, and the fallback is not always code 0: blend styles fall
// back to normal (1), compare functions to never, and pixel formats to 6.
TEST(RenderStateNames, UnknownNamesFallBackAndCaseMatters) {
    // "Additive" differs from "additive" only in case, yet it gets the fallback BLEND_NORMAL (1),
    // not additive (2), so the lookup is case-sensitive.
    EXPECT_EQ(RenderState::blendStyleFromName(Symbol(u"Additive")), RenderState::BLEND_NORMAL);
    // The empty symbol is handled like any other unknown name.
    EXPECT_EQ(RenderState::blendStyleFromName(Symbol::empty()), RenderState::BLEND_NORMAL);
    // A misspelt depth function makes the test fail everywhere.
    EXPECT_EQ(RenderState::compareFunctionFromName(Symbol(u"lesOrEqual")), RenderState::COMPARE_NEVER);
    // "addcolor" differs from the table's "addColor" only in case.
    EXPECT_EQ(RenderState::textureColorOpFromName(Symbol(u"addcolor")), RenderState::TEXTURE_STYLE_NORMAL);
    EXPECT_EQ(RenderState::shadeModelFromName(Symbol(u"Flat")), RenderState::SHADE_SMOOTH);
    EXPECT_EQ(RenderState::stencilOperationFromName(Symbol(u"wrap")), RenderState::STENCIL_KEEP);
    EXPECT_EQ(RenderState::pixelFormatFromName(Symbol(u"rgba8889")), 6u);
    EXPECT_EQ(RenderState::pixelFormatFromName(Symbol(u"none")), 6u);
}

// Values past either end of a table, including negative ones, give the empty symbol rather than a
// neighbouring name.
TEST(RenderStateNames, ValuesWithoutANameGiveTheEmptySymbol) {
    EXPECT_EQ(RenderState::blendStyleName(4), Symbol::empty());
    EXPECT_EQ(RenderState::blendStyleName(-1), Symbol::empty());
    EXPECT_EQ(RenderState::shadeModelName(2), Symbol::empty());
    EXPECT_EQ(RenderState::compareFunctionName(8), Symbol::empty());
    EXPECT_EQ(RenderState::stencilOperationName(6), Symbol::empty());
    EXPECT_EQ(RenderState::pixelFormatName(6), Symbol::empty());
    // A style that is not one of the five has no name, so writing it back gives an empty name.
    EXPECT_EQ(RenderState::textureColorOpName(RenderState::makeTextureStyle(1, 2, 2, 1, 0, 2)), Symbol::empty());
}

// Codes are packed four bits apiece, the first one highest: (1, 0, 2, 1, 0, 2) becomes 0x102102,
// with the first code in bits 20 to 23 and the last in bits 0 to 3.
TEST(RenderStateTextureStyles, PackAndSplitSixCodes) {
    EXPECT_EQ(RenderState::makeTextureStyle(1, 0, 2, 1, 0, 2), 0x102102u);
    EXPECT_EQ(RenderState::makeTextureStyle(0, 4, 2, 1, 0, 2), RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    EXPECT_EQ(RenderState::makeTextureStyle(0, 2, 2, 1, 0, 2), RenderState::TEXTURE_STYLE_PRIMARY_COLOR_OVERLAY);
    EXPECT_EQ(RenderState::makeTextureStyle(2, 0, 2, 1, 0, 2), RenderState::TEXTURE_STYLE_ADD_COLOR);
    EXPECT_EQ(RenderState::makeTextureStyle(3, 0, 2, 1, 0, 2), RenderState::TEXTURE_STYLE_SUBTRACT_COLOR);
    // Only the low four bits of each code are kept.
    EXPECT_EQ(RenderState::makeTextureStyle(17, 0, 2, 1, 0, 2), 0x102102u);
    // The largest code in every slot gives 0xFFFFFF, so a packed style never uses more than 24
    // bits.
    EXPECT_EQ(RenderState::makeTextureStyle(15, 15, 15, 15, 15, 15), 0xFFFFFFu);

    // splitTextureStyle writes exactly six codes into the array, the first taken from the top
    // nibble, mirroring makeTextureStyle's argument order.
    std::uint32_t codes[6];
    RenderState::splitTextureStyle(0x302102, codes);
    const std::uint32_t expected[6] = {3, 0, 2, 1, 0, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(codes[i], expected[i]) << i;
    RenderState::splitTextureStyle(0xFF123456, codes);   // bits 24 to 31 play no part
    // The remaining 0x123456 splits nibble by nibble from the top, giving 1 through 6 in order.
    const std::uint32_t low[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(codes[i], low[i]) << i;
}

// The device table is indexed by the same codes as the compareFunctions names above, 0 for never
// through 7 for notEqual.
TEST(RenderStateDeviceValues, CompareFunctionsAndStencilOperationsMapToTheDevice) {
    const std::uint32_t compare[8] = {g::CMP_NEVER,         g::CMP_ALWAYS,  g::CMP_LESS,   g::CMP_LESS_EQUAL,
                                      g::CMP_EQUAL,         g::CMP_GREATER_EQUAL, g::CMP_GREATER, g::CMP_NOT_EQUAL};
    for (int code = 0; code < 8; ++code) EXPECT_EQ(RenderState::deviceCompareFunction(code), compare[code]) << code;
    // An out-of-range compare code maps to CMP_ALWAYS on the device, while an unknown compare name
    // parses to COMPARE_NEVER. Both ends of the range are checked.
    EXPECT_EQ(RenderState::deviceCompareFunction(8), g::CMP_ALWAYS);
    EXPECT_EQ(RenderState::deviceCompareFunction(-1), g::CMP_ALWAYS);

    const std::uint32_t stencil[6] = {g::STENCIL_KEEP, g::STENCIL_ZERO, g::STENCIL_REPLACE,
                                      g::STENCIL_INCR, g::STENCIL_DECR, g::STENCIL_INVERT};
    for (int code = 0; code < 6; ++code) EXPECT_EQ(RenderState::deviceStencilOperation(code), stencil[code]) << code;
    // The first stencil code past the table maps to STENCIL_KEEP, the same as code 0.
    EXPECT_EQ(RenderState::deviceStencilOperation(6), g::STENCIL_KEEP);
}

}  // namespace
