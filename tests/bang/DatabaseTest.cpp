/*
 * Tests the database registry, the default-database lookup, the database kinds and each database's
 * table of script managers, along with the start-up that makes a default database and manager
 * together. The registry is a single shared instance, which the fixture destroys before and after
 * every test so that nothing one test adds is seen by the next. A manager built with a table
 * enters itself there under its name when it is made and takes that name out when it is destroyed;
 * the tests check this through the table's find and names.
 */
#include <string>

#include <gtest/gtest.h>

#include "bang/Database.h"
#include "bang/DatabaseRegistry.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "ScriptTesting.h"

namespace {

// Joins the names as UTF-8 text with one space between them and none before the first, so an empty
// vector gives an empty string.
std::string joined(const container::Vector<Symbol>& names) {
    std::string text;
    for (Symbol name : names) {
        if (!text.empty()) text += ' ';
        text += name.toString().toUtf8();
    }
    return text;
}

// Every test starts and ends with a fresh registry.
class DatabaseTest : public testing::Test {
protected:
    void SetUp() override { DatabaseRegistry::destroyInstance(); }
    void TearDown() override { DatabaseRegistry::destroyInstance(); }
};

// Registering a database is not enough: the default is found only while the default name matches a
// registered database, and a name that no database has still gives null.
TEST_F(DatabaseTest, DefaultDatabaseNeedsTheDefaultNameRegistered) {
    DatabaseRegistry& registry = DatabaseRegistry::instance();
    registry.add(new Database(Symbol(u"data"), String(u".")));
    EXPECT_EQ(Database::defaultDatabase(), nullptr);
    registry.setDefaultName(Symbol(u"other"));
    EXPECT_EQ(Database::defaultDatabase(), nullptr);
    registry.setDefaultName(Symbol(u"data"));
    ASSERT_NE(Database::defaultDatabase(), nullptr);
    EXPECT_EQ(Database::defaultDatabase()->name(), Symbol(u"data"));
}

// The names count is two because the registry is fresh at the start of the test.
TEST_F(DatabaseTest, RegistryFindsRemovesAndNames) {
    DatabaseRegistry& registry = DatabaseRegistry::instance();
    auto* a = new Database(Symbol(u"a"), String(u"/a"));
    auto* b = new Database(Symbol(u"b"), String(u"/b"));
    registry.add(a);
    registry.add(b);
    EXPECT_EQ(registry.find(Symbol(u"a")), a);
    EXPECT_TRUE(registry.contains(Symbol(u"b")));
    EXPECT_EQ(registry.names().size(), 2u);

    // Removing only takes the database out of the registry, so the test has to delete a itself
    // afterwards.
    registry.remove(a);
    EXPECT_EQ(registry.find(Symbol(u"a")), nullptr);
    EXPECT_EQ(a->path(), String(u"/a"));   // still alive: removing does not delete
    delete a;
}

// asKorveldDatabase gives null for a plain Database and, reached through a base reference, the
// object itself for a KorveldDatabase.
TEST_F(DatabaseTest, PathAndKind) {
    Database plain(Symbol(u"plain"), String(u"."));
    plain.setPath(String(u"/data"));
    EXPECT_EQ(plain.path(), String(u"/data"));
    EXPECT_EQ(plain.asKorveldDatabase(), nullptr);
    KorveldDatabase assets(Symbol(u"assets"), String(u"."));
    Database& asDatabase = assets;
    EXPECT_EQ(asDatabase.asKorveldDatabase(), &assets);
}

// The table is made on the first call, and later calls return the same pointer.
TEST_F(DatabaseTest, ScriptManagerTableIsMadeOnceAndKnowsItsOwner) {
    Database database(Symbol(u"d"), String(u"."));
    ScriptManagerTable* table = database.scriptManagers();
    EXPECT_EQ(database.scriptManagers(), table);
    EXPECT_EQ(table->owner(), &database);
}

TEST_F(DatabaseTest, ManagersRegisterByName) {
    Database database(Symbol(u"d"), String(u"."));
    ScriptManagerTable* table = database.scriptManagers();
    {
        bang::ScriptManager zeta(table, Symbol(u"zeta"));
        bang::ScriptManager alpha(table, Symbol(u"alpha"));
        bang::ScriptManager upper(table, Symbol(u"Beta"));
        EXPECT_EQ(table->find(Symbol(u"alpha")), &alpha);
        // The names come out in code-unit order, so the upper-case "Beta" sorts before "alpha".
        EXPECT_EQ(joined(table->names()), "Beta alpha zeta");
    }
    // Leaving the scope destroys all three managers, and each destructor takes its own name out of
    // the table.
    EXPECT_EQ(table->names().size(), 0u);

    // Two managers of one name: the table holds the later; destroying either
    // removes the name.
    auto* first = new bang::ScriptManager(table, Symbol(u"twin"));
    auto* second = new bang::ScriptManager(table, Symbol(u"twin"));
    EXPECT_EQ(table->find(Symbol(u"twin")), second);
    // Deleting the first manager removes the name even though the table held the second one.
    delete first;
    EXPECT_EQ(table->find(Symbol(u"twin")), nullptr);
    delete second;
}

TEST_F(DatabaseTest, FrameworkStartUpMakesTheDefaultDatabaseAndManager) {
    bang::FrameworkStartUp startUp(false);
    Database* database = Database::defaultDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->name(), Symbol(u"framework"));
    EXPECT_EQ(database->path(), String(u"."));
    EXPECT_EQ(database->asKorveldDatabase(), &startUp.database());
    bang::ScriptManager& manager = startUp.scriptManager();
    EXPECT_EQ(database->scriptManagers()->find(Symbol(u"framework")), &manager);
    // Start-up fills the system dictionary with 125 names, while the globals start empty.
    EXPECT_EQ(manager.system().keyVector().size(), 125u);
    EXPECT_TRUE(manager.globals().isEmpty());

    // The unnamed process runs to its end with a budget of 0; currentScriptManager pushes the
    // manager's name as an executable symbol.
    bang::Interpreter* process = manager.spawnUnnamed(bang_test::code(u"currentScriptManager"));
    process->run(0, 0.0f);
    ASSERT_EQ(process->stackSize(), 1u);
    EXPECT_EQ(process->top()->symbol(), Symbol(u"framework"));
    EXPECT_TRUE(process->top()->isExecutable());
    EXPECT_EQ(process->database(), database);
}

}  // namespace
