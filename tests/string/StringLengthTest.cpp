// Lengths of texts are bounded: every operation that lengthens a String checks
// the new length (as a 64-bit sum, so no length wraps) against maxLength() and
// refuses a longer result, leaving the String as it was, with a log line. The
// bound is lowered here; the real one is 2^28 - 1 characters.

#include "string/XString.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

class ScopedMaxLength {
public:
    explicit ScopedMaxLength(unsigned n) : m_saved(String::setMaxLength(n)) {}
    ~ScopedMaxLength() { String::setMaxLength(m_saved); }
    ScopedMaxLength(const ScopedMaxLength&) = delete;
    ScopedMaxLength& operator=(const ScopedMaxLength&) = delete;

private:
    unsigned m_saved;
};

std::string utf8(const String& s) { return s.toUtf8(); }

TEST(StringLength, TheBound) {
    EXPECT_EQ(String::maxLength(), (1u << 28) - 1);
    EXPECT_TRUE(String::lengthFits(String::maxLength()));
    EXPECT_FALSE(String::lengthFits(String::maxLength() + 1ull));
    // Sums of two 32-bit lengths are never cut to 32 bits.
    EXPECT_FALSE(String::lengthFits(0xFFFFFFFFull + 0xFFFFFFFFull));
}

// The bound is lowered to 8192 characters (no lower: the log's own lines are
// Strings too).
constexpr unsigned LIMIT = 8192;

String filled(unsigned n, char16_t c = u'x') { return String(std::u16string(n, c).c_str()); }
// Texts too long for a String.
const std::u16string& tooLong() {
    static const std::u16string text(LIMIT + 1, u'z');
    return text;
}

TEST(StringLength, LongerResultsAreRefusedAndChangeNothing) {
    const struct {
        const char* name;
        void (*change)(String&);
    } cases[] = {
        {"concat of a text", [](String& s) { s.concat(filled(100).text()); }},
        {"concat of a String", [](String& s) { s.concat(filled(100)); }},
        {"concat of itself", [](String& s) { s.concat(s.text()); }},
        {"concat of a character", [](String& s) {
             s.copy(filled(LIMIT).text());
             s.concat(u'y');
         }},
        {"insert", [](String& s) {
             s.copy(filled(LIMIT).text());
             s.insert(1, u'y');
         }},
        {"copy of a counted text", [](String& s) { s.copy(tooLong().c_str(), LIMIT + 1); }},
        {"copy of a text", [](String& s) { s.copy(tooLong().c_str()); }},
        {"setNumChars", [](String& s) { s.setNumChars(LIMIT + 1); }},
        {"escape", [](String& s) {
             s.copy(filled(LIMIT - 2, u'"').text());
             s.escape();
         }},
        {"from ASCII", [](String& s) { s.convertFromASCII(std::string(LIMIT + 1, 'a').c_str()); }},
        {"reserve", [](String& s) { EXPECT_FALSE(s.reserve(LIMIT + 2)); }},
    };
    for (const auto& c : cases) {
        const ScopedMaxLength limit(LIMIT);
        String s = filled(LIMIT - 50, u'a');
        testing_support::CaptureStream log;
        c.change(s);
        const std::string text = log.text();
        EXPECT_LE(s.numChars(), LIMIT) << c.name;
        if (s.numChars() == LIMIT - 50) {
            EXPECT_EQ(utf8(s), utf8(filled(LIMIT - 50, u'a'))) << c.name;
        }
        EXPECT_NE(text.find("is longer than the 8192 a text may have; left unchanged"), std::string::npos)
            << c.name << ": " << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << ": " << text;
    }
    // Up to the bound everything works.
    const ScopedMaxLength limit(LIMIT);
    String s = filled(LIMIT - 1);
    s.concat(u'y');
    EXPECT_EQ(s.numChars(), LIMIT);
    EXPECT_TRUE(s.reserve(LIMIT + 1));
    String escaped = filled(LIMIT / 2, u'"');
    escaped.escape();
    EXPECT_EQ(escaped.numChars(), LIMIT);
}

TEST(StringLength, OnlyTheFirstRefusalsAreLogged) {
    const ScopedMaxLength limit(LIMIT);
    testing_support::CaptureStream log;
    String s = filled(LIMIT);
    for (int i = 0; i < 1000; ++i) s.concat(u'x');
    const std::string text = log.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10) << text;
    EXPECT_NE(text.find("further texts refused are not logged"), std::string::npos);
    EXPECT_EQ(s.numChars(), LIMIT);
}

}  // namespace
