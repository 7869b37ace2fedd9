// The skeleton manager on a data folder of the test's own, in both modes:
// loading, placeholders, the stored-name warning, refreshing in place, the
// name lists, the index file and the asset database's skeleton step; and
// skeleton tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/SkeletonAssets.h"
#include "animation/SkeletonTable.h"
#include "animation/SkeletonTesting.h"
#include "framework/AssetLists.h"

namespace {

using namespace skeleton_testing;
using animation::Skeleton;
using animation::SkeletonManager;

// Converts each symbol to UTF-8, keeping the order, so name lists can be compared with plain
// std::vector literals and print readably when an expectation fails.
std::vector<std::string> texts(const container::Vector<Symbol>& names) {
    std::vector<std::string> out;
    for (Symbol name : names) out.push_back(name.toString().toUtf8());
    return out;
}

class SkeletonManagerTest : public SkeletonFixture {
public:
    // Each call goes through the fixture's database, so skeletons read, placeholders made and the
    // index loaded stay in the same manager for the whole test.
    SkeletonManager& manager() { return *database->skeletonManager(); }

    // The record of a skeleton stored under `name` with one root node of that name.
    std::string recordOf(const std::string& stored, const std::string& root = "root") {
        // The skeleton is built from dictionary text and encoded as a record. Giving a stored name
        // or root name that differs from the file name lets a test tell which name the manager
        // kept and which record it read.
        auto skeleton = skeletonFrom("( name: '" + stored + "' root: ( name: '" + root + "' ) )");
        return skeletonRecord(*skeleton);
    }
    void writeIndex(std::initializer_list<const char16_t*> names) {
        // Names go into the file in the order given. The index test shows the reader still finds
        // names written out of order.
        container::Vector<Symbol> symbols;
        for (const char16_t* name : names) symbols.put(Symbol(name));
        testing_support::writeFile(dir.file("config/skeletons/index.bin"), "");   // makes the folders
        // ASSERT_TRUE in a void helper returns only from the helper, so a failed write marks the
        // test failed while the calling test carries on.
        ASSERT_TRUE(SkeletonManager::writeIndexFile(string::fromUtf8(dir.file("config/skeletons/index.bin")), symbols));
    }
    void useMonolithicFile() {
        // The settings file in the data folder turns on reading all skeletons from one file.
        // loadSettings must run before the manager's load() for the switch to take effect, and the
        // assert confirms that it did.
        dataBytes("database.!", "( loadMonolithicSkeletonFile: 'true' )");
        database->loadSettings();
        ASSERT_TRUE(database->loadsMonolithicSkeletons());
    }
    // Each recordOf call gives a distinct root name, so the root's name shows which record a
    // skeleton was filled from.
    static std::string rootName(Skeleton* skeleton) { return skeleton->root().name().toString().toUtf8(); }
};

TEST_F(SkeletonManagerTest, PerFileSkeletonsAreReadWhenFirstAskedFor) {
    // The index lists two names, but only crab gets a binary file; gull exists in name only.
    writeIndex({u"crab", u"gull"});
    dataBytes("config/skeletons/crab.bin", recordOf("crab", "shell"));
    manager().load();
    EXPECT_TRUE(manager().exists(Symbol(u"gull")));   // the index answers without reading
    // A count of zero after load() shows that loading per file reads no skeleton until one is
    // requested.
    EXPECT_EQ(manager().count(), 0u);

    // The first request reads crab.bin. The second returns the same pointer and the count is then
    // one, so a skeleton is read once and then kept.
    Skeleton* crab = manager().skeleton(Symbol(u"crab"));
    EXPECT_EQ(rootName(crab), "shell");
    EXPECT_EQ(manager().skeleton(Symbol(u"crab")), crab);
    EXPECT_EQ(manager().count(), 1u);
    // An empty filter lists every index entry, including gull, which was never read.
    EXPECT_EQ(texts([&] {
                  container::Vector<Symbol> names;
                  manager().names(names, String(u""));
                  return names;
              }()),
              (std::vector<std::string>{"crab", "gull"}));
}

TEST_F(SkeletonManagerTest, AMissingSkeletonGetsOnePlaceholderReportedOnce) {
    manager().load();
    // The recorder starts after load(), so it collects only the boxes raised by the requests
    // below.
    BoxRecorder boxes;
    EXPECT_FALSE(manager().exists(Symbol(u"yeti")));
    Skeleton* yeti = manager().skeleton(Symbol(u"yeti"));
    ASSERT_NE(yeti, nullptr);
    // The placeholder is kept under the requested name, so the second request returns it again and
    // exists() turns true.
    EXPECT_EQ(manager().skeleton(Symbol(u"yeti")), yeti);
    EXPECT_TRUE(manager().exists(Symbol(u"yeti")));
    // Two requests but one box: the report comes only when the placeholder is first made.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], "Error: Skeleton 'yeti' not found in database framework.  Using placeholder.");
    // The placeholder is named as asked, draws nothing and lasts no time.
    EXPECT_EQ(yeti->name(), Symbol(u"yeti"));
    EXPECT_FLOAT_EQ(yeti->duration(), 0.0f);
    // Per file, the names are the index's, not the placeholders'.
    container::Vector<Symbol> names;
    manager().names(names, String(u""));
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(SkeletonManagerTest, AStoredNameThatDiffersIsKeptUnderTheRequestedNameWithAWarning) {
    // The file name is capitalised but the record inside stores the lower-case name.
    dataBytes("config/skeletons/Crab.bin", recordOf("crab", "shell"));
    manager().load();
    testing_support::CaptureStream error;
    Skeleton* crab = manager().skeleton(Symbol(u"Crab"));
    EXPECT_NE(error.text().find("Stored skeleton name (crab) does not match requested skeleton name (Crab). Make sure "
                                "filename and stored name match."),
              std::string::npos);
    EXPECT_EQ(rootName(crab), "shell");
    // The second request returns the kept pointer without another read or warning check.
    EXPECT_EQ(manager().skeleton(Symbol(u"Crab")), crab);
}

TEST_F(SkeletonManagerTest, ABadSkeletonFileGivesThePlaceholderAndAnErrorReport) {
    const std::string good = recordOf("reef");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"cut short", good.substr(0, good.size() / 2)}, {"empty", ""}, {"nonsense", "\x01\x09zz"}};
    for (const auto& c : cases) {
        // Clearing before each case makes the manager read reef.bin again instead of returning the
        // skeleton kept from the previous case.
        manager().clear();
        dataBytes("config/skeletons/reef.bin", c.bytes);
        BoxRecorder boxes;
        Skeleton* reef = manager().skeleton(Symbol(u"reef"));
        ASSERT_NE(reef, nullptr) << c.name;
        EXPECT_EQ(reef->name(), Symbol(u"reef")) << c.name;
        // A placeholder's root has no children, whatever part of the damaged record came before
        // the fault.
        EXPECT_EQ(reef->root().childCount(), 0u) << c.name;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.name;
        EXPECT_NE(boxes.boxes[0].find("could not be read"), std::string::npos) << c.name;
    }
}

TEST_F(SkeletonManagerTest, TheMonolithicFileHoldsEverySkeletonAndNothingElseIsRead) {
    useMonolithicFile();
    // Three records in one file, two of them named a. The count of two shows that a name appears
    // only once.
    dataBytes("config/skeletons.bin", recordOf("b", "second") + recordOf("a", "first") + recordOf("a", "again"));
    // A per-file skeleton is put next to the single file; in this mode it is never read, so c
    // turns into a placeholder with an empty root name and one box.
    dataBytes("config/skeletons/c.bin", recordOf("c"));
    manager().load();
    EXPECT_EQ(manager().count(), 2u);
    EXPECT_EQ(rootName(manager().skeleton(Symbol(u"a"))), "again");   // a later record replaces
    EXPECT_EQ(rootName(manager().skeleton(Symbol(u"b"))), "second");
    BoxRecorder boxes;
    Skeleton* c = manager().skeleton(Symbol(u"c"));
    EXPECT_EQ(c->root().name(), Symbol::empty());
    EXPECT_EQ(boxes.boxes.size(), 1u);
    container::Vector<Symbol> names;
    manager().names(names, String(u""));
    // With the single file, names lists what is loaded, including the placeholder c. Per file, the
    // placeholders are left out.
    EXPECT_EQ(texts(names), (std::vector<std::string>{"a", "b", "c"}));
    // A filter of "b" narrows the same list to that one name.
    manager().names(names, String(u"b"));
    EXPECT_EQ(texts(names), (std::vector<std::string>{"b"}));

    // A faulty record ends the reading: the records before it stay.
    dataBytes("config/skeletons.bin", recordOf("x") + "\x01\x01y");
    testing_support::CaptureStream log;
    // Loading again drops everything from before, including the placeholder c: the count
    // afterwards is just the one record read before the fault.
    manager().load();
    EXPECT_NE(log.text().find("cannot be read"), std::string::npos);
    EXPECT_EQ(manager().count(), 1u);
    EXPECT_TRUE(manager().exists(Symbol(u"x")));

    // Without the file every request makes a placeholder.
    testing_support::writeFile(dir.file("config/skeletons.bin"), "");
    // The single file is removed, so the next load finds none, logs "No skeletons: " and holds no
    // skeletons.
    std::remove(dir.file("config/skeletons.bin").c_str());
    testing_support::CaptureStream missing;
    manager().load();
    EXPECT_NE(missing.text().find("No skeletons: "), std::string::npos);
    EXPECT_EQ(manager().count(), 0u);
}

TEST_F(SkeletonManagerTest, TheIndexIsReadToItsEndAndSearchedByHalving) {
    // The count says 1, three names follow, out of order.
    dataBytes("config/skeletons/index.bin", std::string("\x01\x00", 2) + nameBytes("walrus") + nameBytes("ant") +
                                                nameBytes("moth"));
    manager().load();
    // All three names are found although the count says 1, so the reader goes by the file's end,
    // not by the stored count.
    for (const char16_t* name : {u"ant", u"moth", u"walrus"}) EXPECT_GE(manager().indexOf(Symbol(name)), 0);
    // ant was written second but sits at position 0, so indexOf gives positions in sorted order,
    // not in file order.
    EXPECT_EQ(manager().indexOf(Symbol(u"ant")), 0);
    // mot is the start of moth but is not found: only whole names match.
    EXPECT_EQ(manager().indexOf(Symbol(u"mot")), -1);
    EXPECT_EQ(manager().indexOf(Symbol(u"zebra")), -1);
    // A name cut short ends the index; the names before it stay.
    dataBytes("config/skeletons/index.bin", std::string("\x02\x00", 2) + nameBytes("ant") + "\x01mo");
    manager().load();
    // The second name is cut short, so only ant stays in the index.
    EXPECT_EQ(manager().indexOf(Symbol(u"ant")), 0);
    EXPECT_FALSE(manager().exists(Symbol(u"mo")));

    // What the writer writes the reader reads.
    writeIndex({u"Zed", u"alpha"});
    // The written bytes are a two-byte count followed by the names exactly as given.
    EXPECT_EQ(testing_support::readFile(dir.file("config/skeletons/index.bin")),
              std::string("\x02\x00", 2) + nameBytes("Zed") + nameBytes("alpha"));
    manager().load();
    // alpha comes after Zed at position 1, which fits ordering by code unit, where 'Z' comes
    // before 'a'.
    EXPECT_EQ(manager().indexOf(Symbol(u"alpha")), 1);

    testing_support::CaptureStream log;
    std::remove(dir.file("config/skeletons/index.bin").c_str());
    // With the index file gone, load logs the missing index and empties it, so a name found before
    // is no longer found.
    manager().load();
    EXPECT_NE(log.text().find("No skeleton index: "), std::string::npos);
    EXPECT_EQ(manager().indexOf(Symbol(u"alpha")), -1);
}

TEST_F(SkeletonManagerTest, ARefreshReadsTheLoadedSkeletonsAgainInPlace) {
    writeIndex({u"crab"});
    dataBytes("config/skeletons/crab.bin", recordOf("crab", "old"));
    // crab has both a source (.!) file and a binary file.
    dataBytes("config/skeletons/crab.!", "( name: 'crab' )");
    // stale has a binary file but no source.
    dataBytes("config/skeletons/stale.bin", recordOf("stale", "kept"));
    // unbuilt has a source but no binary file yet.
    dataBytes("config/skeletons/unbuilt.!", "( name: 'unbuilt' )");
    manager().load();
    Skeleton* crab = manager().skeleton(Symbol(u"crab"));
    Skeleton* stale = manager().skeleton(Symbol(u"stale"));
    Skeleton* unbuilt = manager().skeleton(Symbol(u"unbuilt"));   // a placeholder: no binary file yet
    // crab.bin is rewritten after the first read, so only a real re-read during the refresh can
    // give the root "new".
    dataBytes("config/skeletons/crab.bin", recordOf("crab", "new"));

    testing_support::CaptureStream error;
    manager().refreshSkeletons();
    const std::string written = error.text();
    // The pointer stays the same while its contents change, so anything holding the skeleton sees
    // the new tree without asking again.
    EXPECT_EQ(manager().skeleton(Symbol(u"crab")), crab);
    EXPECT_EQ(rootName(crab), "new");
    // A skeleton with no source keeps what it had, and the refresh logs that it no longer exists.
    EXPECT_EQ(rootName(stale), "kept");
    EXPECT_NE(written.find("Skeleton no longer exists: stale"), std::string::npos);
    EXPECT_NE(written.find("Skeleton file not found during refresh: "), std::string::npos);
    EXPECT_EQ(unbuilt->name(), Symbol(u"unbuilt"));
    // The index now lists the sources.
    container::Vector<Symbol> names;
    manager().names(names, String(u""));
    // After the refresh the index is built from the source files: crab and unbuilt, with no stale.
    EXPECT_EQ(texts(names), (std::vector<std::string>{"crab", "unbuilt"}));
}

TEST_F(SkeletonManagerTest, TheAssetDatabaseLoadsTheSkeletonsInItsSkeletonStep) {
    // Registering the skeleton assets puts the manager into the database's loading steps. Only
    // then can loadAll reach the skeleton step.
    animation::registerSkeletonAssets();
    writeIndex({u"crab"});
    // The mask has only the skeleton step's bit set, so this load runs that step alone.
    database->loadAll(1u << KorveldDatabase::STEP_SKELETONS);
    EXPECT_TRUE(database->isLoaded());
    EXPECT_TRUE(manager().exists(Symbol(u"crab")));
    // The list manager for the skeleton step is the database's own skeleton manager.
    EXPECT_EQ(database->listManager(KorveldDatabase::STEP_SKELETONS), database->skeletonManager());
    // Registering null under the same names replaces the skeleton hooks, so the global registry
    // does not carry them into other tests.
    framework::registerAssetManager(u"skeletons", nullptr);
    framework::registerAssetListLoader(u"skeletons", nullptr);
}

// ---- skeleton tables ------------------------------------------------------------------------------------

TEST_F(SkeletonManagerTest, ASkeletonTableFallsBackToItsFirstActionWithAWarningEachTime) {
    // The table maps actions to skeleton names. walk and run share crabWalk, and odd maps to a
    // number rather than a name.
    animation::SkeletonTable table(dictionary("( walk: 'crabWalk' run: 'crabWalk' wave: 'crabWave' odd: 3 )"));
    EXPECT_EQ(table.skeleton(Symbol(u"run")), Symbol(u"crabWalk"));
    // The first key depends on the table's key order. The expected answer is worked out from it:
    // the key's symbol, or the empty name if that first entry is the number.
    const Symbol first = table.keyVector().get(0);
    // Asking twice shows the warning is written on every fallback, not only the first.
    for (int i = 0; i < 2; ++i) {
        testing_support::CaptureStream error;
        const Symbol answer = table.skeleton(Symbol(u"swim"));
        EXPECT_EQ(answer, table.lookup(first)->type() == bang::TYPE_SYMBOL ? table.lookup(first)->symbol()
                                                                            : Symbol::empty());
        EXPECT_NE(error.text().find("No skeleton exists for action 'swim', using action '" +
                                    first.toString().toUtf8() + "'"),
                  std::string::npos);
    }
    container::Vector<Symbol> names;
    // skeletonNames gives crabWalk once although two actions use it, and leaves out the number.
    // The list is sorted first because its order is not fixed.
    table.skeletonNames(names);
    std::vector<std::string> sorted = texts(names);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"crabWalk", "crabWave"}));

    // An empty table answers the empty name.
    animation::SkeletonTable empty;
    testing_support::CaptureStream error;
    // With no actions there is nothing to fall back to, so the answer is the empty name while the
    // warning is still written.
    EXPECT_EQ(empty.skeleton(Symbol(u"swim")), Symbol::empty());
    EXPECT_NE(error.text().find("No skeleton exists for action 'swim'"), std::string::npos);
    // A name longer than any formatting buffer goes through whole.
    const std::string longName(2000, 'q');
    testing_support::CaptureStream longError;
    empty.skeleton(Symbol(string::fromUtf8(longName).text()));
    EXPECT_NE(longError.text().find(longName), std::string::npos);
}

}  // namespace
