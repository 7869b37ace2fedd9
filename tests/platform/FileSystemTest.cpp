/*
 * Tests the platform file layer on a case-sensitive disk. Paths written in any letter case, or
 * with backslashes, are matched component by component to the names that exist, and the tested
 * operations accept such paths: open, list, info, times, read-only, make, remove, rename,
 * whole-file read, atomic and streamed writes, and locks. Each test builds its files in its own
 * TempDir and checks the real on-disk names through std::filesystem. The atomic-write tests also
 * confirm that no temporary file is left in the folder.
 */
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Reads in 256-byte chunks until fread returns 0, which happens at end of file and on a read error
// alike.
std::string readAll(std::FILE* file) {
    std::string text;
    char buffer[256];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    return text;
}

// Sorts the names so listings compare regardless of order. The sort is by byte value, which puts
// "B.PNG" before "a.png".
std::vector<std::string> names(const std::vector<platform::DirectoryEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries) result.push_back(entry.name);
    std::sort(result.begin(), result.end());
    return result;
}

// Each of the four spellings must resolve to the one on-disk path: lower case, an upper-case
// folder with backslashes, and the exact name with either separator. The file must also open,
// exist and read through each spelling.
TEST(FileSystemTest, FindsAFileWrittenInAnotherCaseAndWithBackslashes) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("Config/Pages.!"), "pages"));
    const std::string onDisk = dir.path() + "/Config/Pages.!";

    for (const std::string& asWritten : {dir.path() + "/config/pages.!", dir.path() + "\\CONFIG\\pages.!",
                                        dir.path() + "/Config/Pages.!", dir.path() + "\\Config\\Pages.!"}) {
        SCOPED_TRACE(asWritten);
        EXPECT_EQ(platform::resolvePath(asWritten), onDisk);
        std::FILE* file = platform::openFile(asWritten, "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(readAll(file), "pages");
        std::fclose(file);
        EXPECT_TRUE(platform::fileExists(asWritten));
        std::string bytes;
        EXPECT_TRUE(platform::readWholeFile(asWritten, bytes));
        EXPECT_EQ(bytes, "pages");
    }
}

TEST(FileSystemTest, MatchesEveryComponentOfTheFolderPath) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("Data/Sub/Deep/File.TXT"), "x"));
    // Every folder component is matched regardless of case, not only the file name.
    EXPECT_EQ(platform::resolvePath(dir.path() + "/DATA/sub/DEEP/file.txt"), dir.path() + "/Data/Sub/Deep/File.TXT");
    EXPECT_TRUE(platform::isDirectory(dir.path() + "\\data\\SUB"));
    // A trailing separator is kept.
    EXPECT_EQ(platform::resolvePath(dir.path() + "/data/sub/"), dir.path() + "/Data/Sub/");
}

TEST(FileSystemTest, TheExactNameWinsOverACaseVariant) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("dir/a"), "lower"));
    ASSERT_TRUE(writeFile(dir.file("Dir/a"), "upper"));
    ASSERT_TRUE(writeFile(dir.file("Dir/only"), "only in Dir"));

    // When two folders differ only by case, the exactly spelled one is kept and only the file
    // name's case is corrected.
    EXPECT_EQ(platform::resolvePath(dir.path() + "/dir/A"), dir.path() + "/dir/a");
    EXPECT_EQ(platform::resolvePath(dir.path() + "/Dir/A"), dir.path() + "/Dir/a");
    // "dir" exists as written, so it is not swapped for "Dir" to find "only".
    EXPECT_EQ(platform::resolvePath(dir.path() + "/dir/ONLY"), dir.path() + "/dir/ONLY");
    // With no exact folder, one of the variants is chosen, always the same one.
    const std::string chosen = platform::resolvePath(dir.path() + "/DIR/a");
    EXPECT_TRUE(chosen == dir.path() + "/Dir/a" || chosen == dir.path() + "/dir/a") << chosen;
    // A second resolve must agree with the first choice.
    EXPECT_EQ(platform::resolvePath(dir.path() + "/DIR/a"), chosen);
}

// Once a component matches nothing, the rest are kept as written. New files and folders therefore
// land inside the existing parent of another case instead of beside it.
TEST(FileSystemTest, NewFilesGoIntoTheExistingFolderOfAnotherCase) {
    TempDir dir;
    ASSERT_TRUE(platform::makeDirectories(dir.path() + "/Saves/Profiles"));

    // Components after the first one that matches nothing stay as written.
    EXPECT_EQ(platform::resolvePath(dir.path() + "/saves/profiles/New.sav"), dir.path() + "/Saves/Profiles/New.sav");
    EXPECT_EQ(platform::resolvePath(dir.path() + "/SAVES/Missing/Deeper/x.txt"),
              dir.path() + "/Saves/Missing/Deeper/x.txt");

    ASSERT_TRUE(platform::writeFileAtomically(dir.path() + "/saves/PROFILES/New.sav", "new"));
    EXPECT_EQ(readFile(dir.file("Saves/Profiles/New.sav")), "new");
    std::FILE* file = platform::openFile(dir.path() + "\\saves\\profiles\\other.txt", "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(std::filesystem::exists(dir.file("Saves/Profiles/other.txt")));

    // makeDirectories reuses 'Saves' and creates 'more/levels' as written, so no lower-case
    // 'saves' appears.
    ASSERT_TRUE(platform::makeDirectories(dir.path() + "/saves/more/levels"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Saves/more/levels")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("saves")));
}

// Relative paths stay relative: only the matched components change case, and '.' and '..' pass
// through with the backslashes turned into slashes.
TEST(FileSystemTest, RelativePathsResolveAgainstTheCurrentFolder) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("Work/Notes.txt"), "n"));
    const std::string previous = platform::currentDirectory();
    ASSERT_TRUE(platform::setCurrentDirectory(dir.path() + "/WORK"));
    // The current folder is reported with its on-disk case, although it was set as 'WORK'.
    EXPECT_EQ(platform::currentDirectory(), dir.path() + "/Work");
    EXPECT_EQ(platform::resolvePath("notes.TXT"), "Notes.txt");
    EXPECT_EQ(platform::resolvePath("./NOTES.txt"), "./Notes.txt");
    EXPECT_EQ(platform::resolvePath("..\\work\\notes.txt"), "../Work/Notes.txt");
    ASSERT_TRUE(platform::setCurrentDirectory(previous));
    EXPECT_EQ(platform::currentDirectory(), previous);
    // A folder that does not exist is refused.
    EXPECT_FALSE(platform::setCurrentDirectory(dir.path() + "/nowhere"));
}

// Matching ignores case. '*.*' also matches names without a dot, a trailing '.' in the pattern
// matches only a name with no extension, and '?' takes one character even when it is a surrogate
// pair.
TEST(FileSystemTest, WildcardsFollowWindowsRules) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    const Case cases[] = {
        {u"*", u"anything.txt", true},
        {u"*", u"", true},
        {u"*.*", u"a.txt", true},
        {u"*.*", u"README", true},
        {u"*.*", u"archive.tar.gz", true},
        {u"*.png", u"B.PNG", true},
        {u"*.PNG", u"b.png", true},
        {u"*.png", u"b.pngx", false},
        {u"*.png", u"png", false},
        {u"?", u"a", true},
        {u"?", u"", false},
        {u"?", u"ab", false},
        {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},
        {u"?\u00e9", u"x\u00e9", true},
        {u"?", u"\U0001F600", true},   // one character, two code units
        {u"*.", u"README", true},
        {u"*.", u"a.txt", false},
        {u"readme.", u"README", true},
        {u"readme.*", u"README", true},
        {u"readme.*", u"readme.md", true},
        {u"readme.*", u"readme2", false},
        {u"a*b*c", u"aXXbYYc", true},
        {u"a*b*c", u"aXXbYY", false},
        {u"*b", u"abab", true},
        {u"screen*.jpg", u"Screen01.JPG", true},
        {u"screen*.jpg", u"Screen01.JPG.bak", false},
        {u"", u"", true},
        {u"", u"a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::wildcardMatch(c.pattern, c.name), c.matches)
            << "pattern \"" << platform::toUtf8(c.pattern) << "\", name \"" << platform::toUtf8(c.name) << "\"";
    }
}

// The listing takes the folder path in any case and with backslashes. It includes '.' and '..',
// both flagged as folders.
TEST(FileSystemTest, ListsAFolderWithDotEntries) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("Pics/a.png"), "a"));
    ASSERT_TRUE(writeFile(dir.file("Pics/B.PNG"), "b"));
    ASSERT_TRUE(platform::makeDirectory(dir.path() + "/Pics/Sub"));

    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::listDirectory(dir.path() + "\\pics", entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{".", "..", "B.PNG", "Sub", "a.png"}));
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.isDirectory, entry.name == "." || entry.name == ".." || entry.name == "Sub") << entry.name;
    }

    // A listing of a missing folder fails and empties the vector, so the stale entry pushed here
    // must be gone. Listing a file also fails.
    entries.push_back({"stale", false});
    EXPECT_FALSE(platform::listDirectory(dir.path() + "/missing", entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(platform::listDirectory(dir.path() + "/Pics/a.png", entries));
}

// fileInfo gives the size, the folder and read-only flags and a positive creation time; a missing
// path returns false.
TEST(FileSystemTest, FileInfoAndTimes) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("File.bin"), std::string(1000, 'x')));

    platform::FileInfo info;
    ASSERT_TRUE(platform::fileInfo(dir.path() + "/file.BIN", info));
    EXPECT_FALSE(info.isDirectory);
    EXPECT_FALSE(info.isReadOnly);
    EXPECT_EQ(info.size, 1000u);
    EXPECT_GT(info.createdSeconds, 0);
    EXPECT_FALSE(platform::fileInfo(dir.path() + "/none", info));
    ASSERT_TRUE(platform::fileInfo(dir.path(), info));
    EXPECT_TRUE(info.isDirectory);

    struct TimeCase {
        std::int64_t seconds, nanoseconds, expectSeconds, expectNanoseconds;
    };
    // Nanoseconds outside 0..999999999 carry into the seconds. 100 s with 1500000000 ns becomes
    // 101 s and 500000000 ns, and 100 s with -1 ns becomes 99 s and 999999999 ns. 4102444800 is
    // past what a signed 32-bit second count holds.
    const TimeCase times[] = {
        {1234567890, 123456789, 1234567890, 123456789},
        {1000000000, 0, 1000000000, 0},
        {100, 1500000000, 101, 500000000},
        {100, -1, 99, 999999999},
        {4102444800, 7, 4102444800, 7},   // after 2038
    };
    for (const TimeCase& t : times) {
        ASSERT_TRUE(platform::setModifiedTime(dir.path() + "/FILE.bin", t.seconds, t.nanoseconds));
        ASSERT_TRUE(platform::fileInfo(dir.path() + "/File.bin", info));
        EXPECT_EQ(info.modifiedSeconds, t.expectSeconds);
        EXPECT_EQ(info.modifiedNanoseconds, t.expectNanoseconds);
    }
    // The form without nanoseconds fails on a missing file too.
    EXPECT_FALSE(platform::setModifiedTime(dir.path() + "/none", 1));
}

// The flag is set, cleared and read back, through a differently cased path each time.
TEST(FileSystemTest, ReadOnlyFlag) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("Locked.txt"), "x"));
    platform::FileInfo info;
    ASSERT_TRUE(platform::setReadOnly(dir.path() + "/locked.txt", true));
    ASSERT_TRUE(platform::fileInfo(dir.path() + "/Locked.txt", info));
    EXPECT_TRUE(info.isReadOnly);
    ASSERT_TRUE(platform::setReadOnly(dir.path() + "/LOCKED.TXT", false));
    ASSERT_TRUE(platform::fileInfo(dir.path() + "/Locked.txt", info));
    EXPECT_FALSE(info.isReadOnly);
    EXPECT_FALSE(platform::setReadOnly(dir.path() + "/none", true));
}

// makeDirectory succeeds for a folder that exists in another case without making a second one, and
// fails when the parent is missing. makeDirectories builds the whole chain and accepts an existing
// one in any case.
TEST(FileSystemTest, FoldersAreMadeAndRemoved) {
    TempDir dir;
    EXPECT_TRUE(platform::makeDirectory(dir.path() + "/One"));
    EXPECT_TRUE(platform::makeDirectory(dir.path() + "/one"));   // exists already, in another case
    EXPECT_FALSE(std::filesystem::exists(dir.file("one")));
    EXPECT_FALSE(platform::makeDirectory(dir.path() + "/Missing/Two"));
    EXPECT_TRUE(platform::makeDirectories(dir.path() + "/A/B/C"));
    EXPECT_TRUE(platform::makeDirectories(dir.path() + "/a/b/c"));
    EXPECT_TRUE(platform::isDirectory(dir.path() + "/A/B/C"));

    ASSERT_TRUE(writeFile(dir.file("A/file"), "f"));
    // A path through a regular file is neither made nor reported as a folder.
    EXPECT_FALSE(platform::makeDirectory(dir.path() + "/A/file"));
    EXPECT_FALSE(platform::makeDirectories(dir.path() + "/A/file/below"));
    EXPECT_FALSE(platform::isDirectory(dir.path() + "/A/file"));

    // removeDirectory refuses a folder that still has contents. removeFile fails the second time,
    // once the file is gone.
    EXPECT_FALSE(platform::removeDirectory(dir.path() + "/a/b"));   // not empty
    EXPECT_TRUE(platform::removeDirectory(dir.path() + "/a/b/c"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("A/B/C")));
    EXPECT_TRUE(platform::removeFile(dir.path() + "/a/FILE"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("A/file")));
    EXPECT_FALSE(platform::removeFile(dir.path() + "/a/file"));
}

// The source resolves to 'Old.txt' and the target to the existing 'Target.txt', which is replaced,
// so no lower-case 'target.txt' appears. Renaming the vanished source fails.
TEST(FileSystemTest, RenameReplacesTheTarget) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("Old.txt"), "old"));
    ASSERT_TRUE(writeFile(dir.file("Target.txt"), "target"));
    ASSERT_TRUE(platform::renameFile(dir.path() + "/old.TXT", dir.path() + "/target.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Old.txt")));
    EXPECT_EQ(readFile(dir.file("Target.txt")), "old");
    EXPECT_FALSE(std::filesystem::exists(dir.file("target.txt")));
    EXPECT_FALSE(platform::renameFile(dir.path() + "/old.txt", dir.path() + "/x.txt"));
}

// NUL, CR LF and 0xFF come back unchanged. The output is replaced, not appended to, and is emptied
// when the file is missing. A folder cannot be read.
TEST(FileSystemTest, ReadsWholeFiles) {
    TempDir dir;
    const std::string binary("a\0b\r\n\xff", 6);
    ASSERT_TRUE(writeFile(dir.file("bin.dat"), binary));
    ASSERT_TRUE(writeFile(dir.file("empty.dat"), ""));
    std::string bytes = "stale";
    ASSERT_TRUE(platform::readWholeFile(dir.path() + "/BIN.dat", bytes));
    EXPECT_EQ(bytes, binary);
    ASSERT_TRUE(platform::readWholeFile(dir.path() + "/empty.dat", bytes));
    EXPECT_EQ(bytes, "");
    bytes = "stale";
    EXPECT_FALSE(platform::readWholeFile(dir.path() + "/none.dat", bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(platform::readWholeFile(dir.path(), bytes));
}

// A reader thread keeps reading while 30 atomic writes alternate between 1048576 'a' bytes and
// 700003 bytes ending in "end". A failed read, or content that is neither whole version, counts as
// torn.
TEST(FileSystemTest, AtomicWriteNeverShowsAPartialFile) {
    TempDir dir;
    const std::string path = dir.file("save.dat");
    const std::string first(1 << 20, 'a');
    const std::string second = std::string(700000, 'b') + "end";
    ASSERT_TRUE(platform::writeFileAtomically(path, first));

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    std::thread reader([&] {
        std::string bytes;
        while (!done.load()) {
            if (!platform::readWholeFile(path, bytes)) {
                ++torn;   // the file must always be there
            } else if (bytes != first && bytes != second) {
                ++torn;
            }
            ++reads;
        }
    });
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(platform::writeFileAtomically(path, i % 2 ? first : second));
    }
    while (reads.load() < 5) std::this_thread::yield();
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";

    // Nothing but the target is left in the folder.
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::listDirectory(dir.path(), entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{".", "..", "save.dat"}));
}

// Replacing the file keeps the old file's mode 0640. A missing folder or an empty path makes the
// write fail.
TEST(FileSystemTest, AtomicWriteKeepsPermissionsAndFailsCleanly) {
    TempDir dir;
    const std::string path = dir.file("shared.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(platform::writeFileAtomically(path, "new"));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0640));

    EXPECT_FALSE(platform::writeFileAtomically(dir.path() + "/missing/file.txt", "x"));
    EXPECT_FALSE(platform::writeFileAtomically("", "x"));
}

// A write killed half-way leaves its temporary file behind; the next write of
// the same file removes such files: those of a process that no longer runs and
// those over an hour old. Others are left alone.
TEST(FileSystemTest, AtomicWriteRemovesTemporariesLeftBehind) {
    TempDir dir;
    // The id of a process that has exited marks its temporaries as abandoned, while this test's
    // own id marks a write still under way.
    const std::string ended = std::to_string(testing_support::endedProcessId());
    const std::string running = std::to_string(::getpid());
    // A temporary's name is a dot, the target's name, '.tmp', a process id, '_' and a counter.
    // Only entries matching that pattern for save.dat are candidates for removal.
    const struct {
        std::string name;
        bool old;
        bool removed;
    } files[] = {
        {".save.dat.tmp" + ended + "_3", false, true},
        {".save.dat.tmp" + running + "_900", true, true},
        {".save.dat.tmp" + running + "_901", false, false},   // a write under way
        {".other.dat.tmp" + ended + "_1", false, false},      // another file's
        {".save.dat.tmp" + ended, false, false},              // not a temporary's name
        {"save.dat.tmp" + ended + "_2", false, false},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(writeFile(dir.file(f.name), "part of a write"));
        if (f.old) {
            // Two hours back, past the hour after which even a running process's temporary is
            // removed.
            ASSERT_TRUE(platform::setModifiedTime(dir.file(f.name), std::time(nullptr) - 7200));
        }
    }
    ASSERT_TRUE(platform::writeFileAtomically(dir.file("save.dat"), "whole"));
    for (const auto& f : files) EXPECT_EQ(platform::fileExists(dir.file(f.name)), !f.removed) << f.name;
    EXPECT_EQ(readFile(dir.file("save.dat")), "whole");
}

// The same in steps: the old file stays until the commit, and a commit that
// fails (the disk full half-way) or a discard leaves it and nothing else.
TEST(FileSystemTest, StreamedAtomicWrite) {
    TempDir dir;
    const std::string path = dir.file("record.bin");
    ASSERT_TRUE(writeFile(path, "old"));
    std::string temporary;
    // Returns the open stream and fills in the temporary's path, which lies in the same folder and
    // starts with '.record.bin.tmp'.
    std::FILE* file = platform::openTemporaryBeside(path, temporary);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(temporary.rfind(dir.path() + "/.record.bin.tmp", 0), 0u) << temporary;
    std::fputs("new", file);
    EXPECT_EQ(readFile(path), "old");
    // Only the commit makes the new bytes visible at the target.
    ASSERT_TRUE(platform::commitTemporary(file, temporary, path));
    EXPECT_EQ(readFile(path), "new");

    file = platform::openTemporaryBeside(path, temporary);
    ASSERT_NE(file, nullptr);
    std::fputs("never", file);
    // Discarding drops the written bytes, and the target keeps its committed contents.
    platform::discardTemporary(file, temporary);
    EXPECT_EQ(readFile(path), "new");

    file = platform::openTemporaryBeside(path, temporary);
    ASSERT_NE(file, nullptr);
    {
        // The size limit stops the buffered 100000 bytes from reaching the disk. The commit must
        // fail and remove its temporary, and the limit is lifted before the listing.
        const testing_support::ScopedFileSizeLimit limit(1000);
        const std::string large(100000, 'x');
        std::fwrite(large.data(), 1, large.size(), file);
        EXPECT_FALSE(platform::commitTemporary(file, temporary, path));
    }
    EXPECT_EQ(readFile(path), "new");
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::listDirectory(dir.path(), entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{".", "..", "record.bin"}));
    // A temporary cannot be opened in a missing folder.
    EXPECT_EQ(platform::openTemporaryBeside(dir.path() + "/missing/file.txt", temporary), nullptr);
}

// Two streams open the same file through different spellings. The second lock is refused while the
// first stream holds it and granted once that stream closes; a null stream fails.
TEST(FileSystemTest, ExclusiveLockIsRefusedWhileHeld) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("Instance.lock"), ""));
    std::FILE* first = platform::openFile(dir.path() + "/instance.lock", "rb");
    std::FILE* second = platform::openFile(dir.path() + "/INSTANCE.LOCK", "rb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(platform::lockFileExclusive(first));
    EXPECT_FALSE(platform::lockFileExclusive(second));
    std::fclose(first);
    EXPECT_TRUE(platform::lockFileExclusive(second));
    std::fclose(second);
    EXPECT_FALSE(platform::lockFileExclusive(nullptr));
}

// The program folder has no trailing slash and holds the test binary. TMPDIR loses its trailing
// slash, and when it is unset the folder falls back to /tmp.
TEST(FileSystemTest, ProgramAndTemporaryFolders) {
    const std::string programFolder = platform::executableDirectory();
    ASSERT_FALSE(programFolder.empty());
    EXPECT_NE(programFolder.back(), '/');
    EXPECT_TRUE(platform::fileExists(programFolder + "/test_platform"));

    {
        const testing_support::ScopedEnvironment temporary("TMPDIR", "/var/tmp/");
        EXPECT_EQ(platform::temporaryDirectory(), "/var/tmp");
    }
    {
        const testing_support::ScopedEnvironment temporary("TMPDIR", nullptr);
        EXPECT_EQ(platform::temporaryDirectory(), "/tmp");
    }
}

}  // namespace
