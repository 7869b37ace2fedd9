/*
 * Checks the file module's folder listing and file operations against real temporary folders.
 * Listings take a folder text and comma-separated wildcard patterns. They clear the output vector
 * and fill it with matching names sorted by UTF-16 code unit. Path lookups fall back to
 * case-insensitive matching and accept backslashes. Other tests cover open, close, size,
 * modification time as two 32-bit halves, touch, copy, absolutePath, and creating or removing a
 * single folder.
 */
#include "file/XFile.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "string/StringPrinters.h"
#include "string/StringTesting.h"
#include "support/TestSupport.h"

namespace {

using string_testing::text;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Copies each Symbol's text into a std::u16string, so whole lists compare in one EXPECT_EQ and
// print readably on failure.
std::vector<std::u16string> names(const container::Vector<Symbol>& symbols) {
    std::vector<std::u16string> result;
    for (const Symbol& s : symbols) result.emplace_back(s.text());
    return result;
}

// Runs the test body from another current folder and goes back afterwards.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& path) : m_saved(platform::currentDirectory()) {
        EXPECT_TRUE(platform::setCurrentDirectory(path));
    }
    // Each test declares this after its TempDir, so it is destroyed first and the saved folder is
    // current again before the temporary folder is removed. A failed restore goes unreported.
    ~CurrentFolder() { platform::setCurrentDirectory(m_saved); }

private:
    std::string m_saved;
};

TEST(FileListing, ListsMatchingFilesOnlySortedByCodeUnitsOncePerPattern) {
    TempDir dir;
    for (const char* name : {".hidden.png", "a.png", "B.png", "c.jpg", "d.txt", "both.png.jpg", "\u00E9t\u00E9.png"})
        ASSERT_TRUE(writeFile(dir.file(name), "x"));
    ASSERT_TRUE(platform::makeDirectory(dir.file("folder.png")));

    container::Vector<Symbol> files;
    // listFiles empties the vector before filling it, which is why "stale" disappears.
    files.put(Symbol(u"stale"));
    file::listFiles(text(dir.path()), String(u"*.png,*.jpg"), files);
    // The order is by code unit, not alphabet: '.' 0x2E, 'B' 0x42, 'a' 0x61, 'b' 0x62, 'c' 0x63,
    // then 0xE9. The hidden file is listed, but the folder folder.png and d.txt are not.
    EXPECT_EQ(names(files), (std::vector<std::u16string>{u".hidden.png", u"B.png", u"a.png", u"both.png.jpg",
                                                          u"c.jpg", u"\u00E9t\u00E9.png"}));

    // A file that matches two patterns is listed twice; patterns ignore case.
    file::listFiles(text(dir.path()), String(u"*.PNG,both*"), files);
    // both.png.jpg does not end in .png, so it appears once, through both*. c.jpg matches neither
    // pattern.
    EXPECT_EQ(names(files), (std::vector<std::u16string>{u".hidden.png", u"B.png", u"a.png", u"both.png.jpg",
                                                          u"\u00E9t\u00E9.png"}));
    file::listFiles(text(dir.path()), String(u"*.jpg,*.jpg"), files);
    EXPECT_EQ(names(files), (std::vector<std::u16string>{u"both.png.jpg", u"both.png.jpg", u"c.jpg", u"c.jpg"}));

    // A folder ending in a separator.
    file::listFiles(text(dir.path() + "/"), String(u"*.txt"), files);
    EXPECT_EQ(names(files), std::vector<std::u16string>{u"d.txt"});
}

TEST(FileListing, MissingFolderGivesNothing) {
    TempDir dir;
    container::Vector<Symbol> found;
    found.put(Symbol(u"stale"));
    // A missing folder still clears the output, for file listings and folder listings alike.
    file::listFiles(text(dir.file("missing")), String(u"*.*"), found);
    EXPECT_TRUE(found.isEmpty());
    found.put(Symbol(u"stale"));
    file::listSubdirectories(text(dir.file("missing")), found);
    EXPECT_TRUE(found.isEmpty());
}

TEST(FileListing, StarDotStarAlsoMatchesNamesWithoutADot) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("README"), "x"));
    ASSERT_TRUE(writeFile(dir.file("x.!"), "x"));
    container::Vector<Symbol> files;
    file::listFiles(text(dir.path()), String(u"*.*"), files);
    // README has no dot, yet it still matches *.*.
    EXPECT_EQ(names(files), (std::vector<std::u16string>{u"README", u"x.!"}));
}

TEST(FileListing, EmptyFolderTextMeansTheCurrentFolder) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("one.!"), "x"));
    ASSERT_TRUE(writeFile(dir.file("two.bin"), "x"));
    CurrentFolder inside(dir.path());
    container::Vector<Symbol> files;
    // A default String as the folder lists the current folder, which CurrentFolder has set to the
    // temporary one.
    file::listFiles(String(), String(u"*.!"), files);
    EXPECT_EQ(names(files), std::vector<std::u16string>{u"one.!"});
}

TEST(FileListing, SubdirectoriesIncludeDotAndDotDot) {
    TempDir dir;
    ASSERT_TRUE(platform::makeDirectory(dir.file("Zeta")));
    ASSERT_TRUE(platform::makeDirectory(dir.file("alpha")));
    ASSERT_TRUE(writeFile(dir.file("file.txt"), "x"));
    container::Vector<Symbol> folders;
    file::listSubdirectories(text(dir.path()), folders);
    // . and .. are listed as entries. Sorting by code unit puts Zeta before alpha, and the plain
    // file is left out.
    EXPECT_EQ(names(folders), (std::vector<std::u16string>{u".", u"..", u"Zeta", u"alpha"}));
}

TEST(FileListing, TheOnlyDriveIsTheRoot) {
    container::Vector<Symbol> drives;
    drives.put(Symbol(u"C:\\"));
    // Any earlier entry is replaced, leaving only the root.
    file::listDrives(drives);
    EXPECT_EQ(names(drives), std::vector<std::u16string>{u"/"});
}

TEST(FileOperations, ExistsForFilesAndFoldersDirectoryExistsForFoldersOnly) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("Config/Options.!"), "x"));
    // exists is true for files and folders, while Directory::exists is true only for folders. An
    // empty path is neither.
    struct Case {
        std::string path;
        bool exists;
        bool isFolder;
    } cases[] = {
        {dir.file("Config/Options.!"), true, false},
        {dir.file("config/options.!"), true, false},       // case-insensitive when not exact
        {dir.path() + "\\config\\options.!", true, false},   // backslashes
        {dir.file("Config"), true, true},
        {dir.file("Config/*.!"), true, false},              // wildcards in the last component
        {dir.file("Config/*.bin"), false, false},
        {dir.file("Conf*"), true, true},
        {dir.file("missing"), false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file::exists(text(c.path)), c.exists);
        EXPECT_EQ(file::Directory::exists(text(c.path)), c.isFolder);
    }
}

TEST(FileOperations, OpenReadsAndWritesThroughUtf8Paths) {
    TempDir dir;
    const std::string name = dir.file("\u00FCber \u263A.txt");
    std::FILE* out = file::open(text(name), String(u"wb"));
    ASSERT_NE(out, nullptr);
    std::fputs("hello", out);
    EXPECT_EQ(file::close(out), 0);
    EXPECT_EQ(readFile(name), "hello");   // the UTF-8 name, not the low bytes

    // Backslashes and a differently cased name still reach the same file.
    std::FILE* in = file::open(text(dir.path() + "\\\u00FCBER \u263A.TXT"), String(u"rb"));
    ASSERT_NE(in, nullptr);
    file::close(in);
    EXPECT_EQ(file::open(text(dir.file("missing.txt")), String(u"rb")), nullptr);
    // Opening a folder gives null, like a missing file. Closing null returns EOF.
    EXPECT_EQ(file::open(text(dir.path()), String(u"rb")), nullptr);
    EXPECT_EQ(file::close(nullptr), EOF);
}

TEST(FileOperations, SizeTimeAndRemove) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("f.bin"), std::string(1234, 'x')));
    // 0x100000005 seconds splits into a high half of 1 and a low half of 5, the two 32-bit values
    // modificationTime returns. The uppercase F.BIN below still finds the file.
    ASSERT_TRUE(platform::setModifiedTime(dir.file("f.bin"), 0x100000005LL));

    int bytes = -1;
    ASSERT_TRUE(file::size(text(dir.file("f.bin")), bytes));
    EXPECT_EQ(bytes, 1234);
    std::uint32_t low = 0, high = 0;
    ASSERT_TRUE(file::modificationTime(text(dir.file("F.BIN")), low, high));
    EXPECT_EQ(low, 5u);
    EXPECT_EQ(high, 1u);

    EXPECT_TRUE(file::remove(text(dir.file("f.bin"))));
    EXPECT_FALSE(file::remove(text(dir.file("f.bin"))));
    // The first remove succeeded and the second fails. The failed size call leaves bytes at -1.
    bytes = -1;
    EXPECT_FALSE(file::size(text(dir.file("f.bin")), bytes));
    EXPECT_EQ(bytes, -1);
    EXPECT_FALSE(file::modificationTime(text(dir.file("f.bin")), low, high));
}

TEST(FileOperations, TouchSetsNowOnExistingFilesAndCreatesNothing) {
    TempDir dir;
    // touch never creates a file, and it fails on a folder.
    EXPECT_FALSE(file::touch(text(dir.file("missing.txt"))));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.txt")));
    EXPECT_FALSE(file::touch(text(dir.path())));

    ASSERT_TRUE(writeFile(dir.file("old.txt"), "keep"));
    ASSERT_TRUE(platform::setModifiedTime(dir.file("old.txt"), 1000));
    // The time of the touch lies between the clock's readings before and
    // after it (the file's time is kept in whole seconds, from the system's
    // coarser clock, which may still show the second before).
    const auto secondsNow = [] {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    const std::int64_t before = secondsNow();
    ASSERT_TRUE(file::touch(text(dir.file("old.txt"))));
    const std::int64_t after = secondsNow();
    std::uint32_t low = 0, high = 0;
    ASSERT_TRUE(file::modificationTime(text(dir.file("old.txt")), low, high));
    // Rejoins the two halves into the 64-bit second count.
    const std::int64_t touched = (static_cast<std::int64_t>(high) << 32) | low;
    EXPECT_GE(touched, before - 1);
    EXPECT_LE(touched, after);
    // touch changes only the time, not the contents.
    EXPECT_EQ(readFile(dir.file("old.txt")), "keep");
}

TEST(FileOperations, CopyReplacesTheTargetWholeOrNotAtAll) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("source.dat"), "new contents"));
    ASSERT_TRUE(platform::setModifiedTime(dir.file("source.dat"), 2000));
    ASSERT_TRUE(writeFile(dir.file("target.dat"), "old"));

    ASSERT_TRUE(file::copy(text(dir.file("source.dat")), text(dir.file("target.dat"))));
    EXPECT_EQ(readFile(dir.file("target.dat")), "new contents");
    std::uint32_t low = 0, high = 0;
    ASSERT_TRUE(file::modificationTime(text(dir.file("target.dat")), low, high));
    // The copy also takes over the source's modification time of 2000.
    EXPECT_EQ(low, 2000u);

    // A failed copy leaves the target as it was and no temporary file behind.
    EXPECT_FALSE(file::copy(text(dir.file("missing.dat")), text(dir.file("target.dat"))));
    EXPECT_FALSE(file::copy(text(dir.path()), text(dir.file("target.dat"))));
    EXPECT_FALSE(file::copy(text(dir.file("source.dat")), text(dir.file("no/such/folder.dat"))));
    EXPECT_EQ(readFile(dir.file("target.dat")), "new contents");
    // Only source.dat and target.dat remain, so none of the failed copies left a temporary file.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 2u);
}

TEST(FileOperations, AbsolutePathIsWorkedOutFromTheText) {
    TempDir dir;
    CurrentFolder inside(dir.path());
    const std::u16string current = platform::fromUtf8(platform::currentDirectory());
    // Paths are resolved as text. "." and ".." are folded, repeated slashes collapse, a trailing
    // slash stays, and backslashes become slashes. ".." at the root stays at the root, and the
    // path need not exist.
    struct Case {
        std::u16string path;
        std::u16string absolute;
    } cases[] = {
        {u"", current},
        {u".", current},
        {u"data/x.!", current + u"/data/x.!"},
        {u"data\\sub\\..\\x.!", current + u"/data/x.!"},
        {u"/a/./b//c/", u"/a/b/c/"},
        {u"/a/../../b", u"/b"},
        {u"/", u"/"},
        {u"not/there/yet", current + u"/not/there/yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.path));
        String absolute = file::absolutePath(String(c.path.c_str()));
        EXPECT_EQ(std::u16string(absolute.text()), c.absolute);
    }
}

TEST(FileOperations, CreateDirectoryMakesOnlyTheLastLevel) {
    TempDir dir;
    // createDirectory makes only the last component, so a/b fails until a exists. A folder that
    // already exists also counts as a failure.
    EXPECT_FALSE(file::Directory::createDirectory(text(dir.file("a/b"))));
    EXPECT_TRUE(file::Directory::createDirectory(text(dir.file("a"))));
    EXPECT_FALSE(file::Directory::createDirectory(text(dir.file("a"))));   // exists already
    EXPECT_TRUE(file::Directory::createDirectory(text(dir.file("a/b"))));
    EXPECT_TRUE(file::Directory::exists(text(dir.file("a/b"))));

    EXPECT_FALSE(file::Directory::removeDirectory(text(dir.file("a"))));   // not empty
    EXPECT_TRUE(file::Directory::removeDirectory(text(dir.file("a/b"))));
    EXPECT_TRUE(file::Directory::removeDirectory(text(dir.file("a"))));
    EXPECT_FALSE(file::Directory::exists(text(dir.file("a"))));
}

}  // namespace
