// The widget table: identifiers, claiming and the process-wide counter.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/Button.h"
#include "gui/Page.h"
#include "gui/WidgetTable.h"
#include "string/StringTesting.h"

namespace {

using GUI::WidgetTable;
using string_testing::utf8Text;

// The number inside "#widget-N#", or -1 when the text has another form.
long idNumber(Symbol id) {
    const std::string t = utf8Text(id);
    const std::string prefix = "#widget-";
    if (t.size() < prefix.size() + 2 || t.compare(0, prefix.size(), prefix) != 0 || t.back() != '#') return -1;
    const std::string digits = t.substr(prefix.size(), t.size() - prefix.size() - 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    if (digits.size() > 1 && digits[0] == '0') return -1;
    return std::stol(digits);
}

// Files widgets of three classes, then one more after a removal, and ends the
// process with 0 when they got the first four identifiers of the run.
[[noreturn]] void fileTheFirstWidgetsAndExit() {
    WidgetTable& table = WidgetTable::instance();
    GUI::Widget* made[] = {new GUI::Page(), new GUI::Widget(), new GUI::Button()};
    const Symbol ids[] = {table.addWithNewId(made[0]), table.addWithNewId(made[1]), table.addWithNewId(made[2])};
    delete table.remove(ids[1]);
    const Symbol later = table.addWithNewId(new GUI::Widget());   // removal frees no number
    const bool right = ids[0] == Symbol(u"#widget-0#") && ids[1] == Symbol(u"#widget-1#") &&
                       ids[2] == Symbol(u"#widget-2#") && later == Symbol(u"#widget-3#");
    if (!right)
        std::fprintf(stderr, "identifiers %s %s %s %s\n", utf8Text(ids[0]).c_str(), utf8Text(ids[1]).c_str(),
                     utf8Text(ids[2]).c_str(), utf8Text(later).c_str());
    std::fflush(stderr);
    std::_Exit(right ? 0 : 1);
}

// The counter belongs to the whole process and never goes back, so the first
// identifiers of a run can only be seen in a process where no widget was filed
// yet: this runs in a death-test child, which the test main starts as a fresh
// run of the test program ("threadsafe" style).
TEST(WidgetTableDeathTest, TheFirstIdentifiersOfARunCountFromZeroWhateverTheClass) {
    EXPECT_EXIT(fileTheFirstWidgetsAndExit(), ::testing::ExitedWithCode(0), "");
}

TEST(WidgetTableTest, EachWidgetGetsTheNextNumberAndIsClaimedOnce) {
    WidgetTable& table = WidgetTable::instance();
    auto* first = new GUI::Widget();
    auto* second = new GUI::Button();
    const unsigned before = table.count();
    const Symbol firstId = table.addWithNewId(first);
    EXPECT_TRUE(table.contains(firstId));
    const Symbol secondId = table.addWithNewId(second);
    ASSERT_GE(idNumber(firstId), 0) << utf8Text(firstId);
    EXPECT_EQ(idNumber(secondId), idNumber(firstId) + 1) << utf8Text(secondId);
    EXPECT_EQ(table.count(), before + 2);

    EXPECT_EQ(table.remove(firstId), first);
    EXPECT_FALSE(table.contains(firstId));
    EXPECT_EQ(table.remove(firstId), nullptr);
    EXPECT_TRUE(table.contains(secondId));
    EXPECT_EQ(table.remove(secondId), second);
    EXPECT_EQ(table.count(), before);
    EXPECT_EQ(table.remove(Symbol(u"#widget-never#")), nullptr);
    EXPECT_FALSE(table.contains(Symbol(u"")));
    delete first;
    delete second;
}

}  // namespace
