#include "misc/Symbol.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "string/StringPrinters.h"

namespace {

// Made during static initialisation, possibly before the table of any other
// translation unit's constants: the table must exist by then.
const Symbol s_staticPosition(u"position");

TEST(Symbol, ChainIndices) {
    struct Case {
        const char16_t* text;
        int index;
    } cases[] = {{u"", 0}, {u"a", 97}, {u"ab", 2429}, {u"abc", 6674}, {u"position", 7564}};
    for (const Case& c : cases)
        EXPECT_EQ(SymbolSet::hash(c.text, SymbolSet::SIZE), c.index) << platform::toUtf8(c.text);
}

TEST(Symbol, ChainIndexStaysInRangeForHighCharacters) {
    std::u16string text(200, u'\uffff');
    int index = SymbolSet::hash(text.c_str(), SymbolSet::SIZE);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, SymbolSet::SIZE);
}

TEST(Symbol, EqualTextsShareOneCopy) {
    std::u16string held = u"position";
    Symbol a(u"position");
    Symbol b(held.c_str());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.text(), b.text());
    EXPECT_NE(a.text(), held.c_str());
    EXPECT_EQ(a, s_staticPosition);
    held[0] = u'P';   // the interned copy does not follow the caller's buffer
    EXPECT_EQ(std::u16string(a.text()), u"position");
}

TEST(Symbol, CaseAndTextMatter) {
    EXPECT_NE(Symbol(u"Position"), Symbol(u"position"));
    EXPECT_NE(Symbol(u"pos"), Symbol(u"position"));
    EXPECT_FALSE(Symbol(u"x") == Symbol(u"y"));
    EXPECT_TRUE(Symbol(u"x") != Symbol(u"y"));
}

TEST(Symbol, EmptySymbol) {
    EXPECT_EQ(Symbol(u""), Symbol::empty());
    EXPECT_EQ(Symbol::empty(), Symbol::empty());
    ASSERT_NE(Symbol::empty().text(), nullptr);
    EXPECT_EQ(Symbol::empty().text()[0], 0);
    EXPECT_NE(Symbol(), Symbol::empty());
    EXPECT_EQ(Symbol(), Symbol());
    EXPECT_EQ(Symbol().text(), nullptr);
}

TEST(Symbol, FromTextAndToString) {
    Symbol s(u"one");
    Symbol::fromText(s, u"two");
    EXPECT_EQ(s, Symbol(u"two"));
    EXPECT_EQ(s.toString(), String(u"two"));
    EXPECT_EQ(Symbol().toString().numChars(), 0u);
}

TEST(Symbol, CollidingTextsKeepTheirOwnCopies) {
    // Many texts share chains once there are more than the chain count; every
    // one must still come back as itself.
    std::vector<std::u16string> texts;
    for (int i = 0; i < 12000; ++i) texts.push_back(u"name" + std::u16string(1, char16_t(u'A' + i % 26)) +
                                                    platform::fromUtf8(std::to_string(i)));
    std::vector<const char16_t*> interned;
    for (const std::u16string& t : texts) interned.push_back(Symbol(t.c_str()).text());
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(Symbol(texts[i].c_str()).text(), interned[i]);
        ASSERT_EQ(std::u16string(interned[i]), texts[i]);
    }
}

TEST(SymbolDeathTest, DestroyedTableIsMadeAgainOnNextUse) {
    // In a child process: destroying the table invalidates every Symbol made so far.
    EXPECT_EXIT(
        {
            Symbol before(u"before");
            Symbol::destroySymbolSet();
            Symbol after(u"after");
            Symbol again(u"after");
            std::exit(after == again && std::u16string(after.text()) == u"after" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
