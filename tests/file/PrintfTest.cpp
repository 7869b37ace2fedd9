/*
 * Checks that file::printf formats UTF-16 text with printf-style conversions and writes it as
 * UTF-8. The printed helper returns the exact bytes one call leaves in a temporary file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "file/Printf.h"
#include "support/TestSupport.h"

namespace {

std::string printed(const std::function<void(std::FILE*)>& print) {
    testing_support::TempDir dir;
    const std::string path = dir.file("report.txt");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    print(file);
    std::fclose(file);
    return testing_support::readFile(path);
}

TEST(FilePrintfTest, WritesFormattedTextAsUtf8) {
    EXPECT_EQ(printed([](std::FILE* f) { file::printf(f, u"%s at %.2f,%d\n", u"caf\u00e9", 1.5, -3); }),
              "caf\xC3\xA9 at 1.50,-3\n");
}

TEST(FilePrintfTest, CutsLongTextAt4095Characters) {
    const std::u16string longText(5000, u'x');
    // 5000 characters go in and exactly 4095 come out, with no error reported.
    EXPECT_EQ(printed([&](std::FILE* f) { file::printf(f, u"%s", longText.c_str()); }), std::string(4095, 'x'));
}

// This test passes if the call returns without writing to the null stream.
TEST(FilePrintfTest, NullStreamWritesNothing) { file::printf(nullptr, u"%d", 1); }

}  // namespace
