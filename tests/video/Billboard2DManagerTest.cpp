// The 2D billboard manager: placeholders reported once, billboards of plain
// textures, the script list and the token file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billboard/BillboardTesting.h"

namespace {

using namespace billboard_testing;
using math::Vector2D;

// Adds one helper to the shared billboard fixture. It turns the manager's name list into UTF-8
// strings, so expectations can be written as plain string vectors.
class Billboard2DManagerTest : public BillboardFixture {
public:
    // Passes the filter to the manager as a String, then converts each returned Symbol. The
    // default empty filter lists every billboard, and the expectations below give the names in
    // alphabetical order.
    std::vector<std::string> names(const char16_t* filter = u"") {
        container::Vector<Symbol> found;
        billboards()->names(found, String(filter));
        std::vector<std::string> out;
        for (Symbol name : found) out.push_back(name.toString().toUtf8());
        return out;
    }
};

// The second call must return the same pointer, so the database builds the manager once and keeps
// it. A new manager warns about missing names and holds no billboards.
TEST_F(Billboard2DManagerTest, TheDatabaseMakesOneManagerOnFirstUse) {
    Billboard2DManager* first = database->billboard2DManager();
    EXPECT_EQ(database->billboard2DManager(), first);
    EXPECT_EQ(first->database(), database);
    EXPECT_TRUE(first->warnWhenMissing());
    EXPECT_EQ(first->billboardCount(), 0u);
}

TEST_F(Billboard2DManagerTest, AMissingNameGetsAPlaceholderReportedOnce) {
    Texture* stone = addTexture(u"stone", 16);
    // Collects the message boxes shown while it lives. Two lookups of "x" still yield only one
    // billboard report and one texture report.
    BoxRecorder reports;
    // The unknown name is stored as a placeholder. That is why the second call returns the same
    // object and why exists() is then true.
    Billboard2D* first = billboards()->billboard(Symbol(u"x"));
    Billboard2D* again = billboards()->billboard(Symbol(u"x"));
    EXPECT_EQ(first, again);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_TRUE(billboards()->exists(Symbol(u"x")));
    // The texture of the same name is missing too: its own placeholder, its own report.
    EXPECT_EQ(reports.boxes, (std::vector<std::string>{
                                 "Error: Billboard x not found in database framework.  Using placeholder.",
                                 "Error: Texture x not found in database framework.  Using placeholder."}));
    ASSERT_NE(first->texture(), nullptr);
    EXPECT_TRUE(first->texture()->isPlaceholder());
    EXPECT_EQ(first->size(), Vector2D(8, 8));

    // A name with a texture but no billboard: a placeholder on that texture.
    reports.boxes.clear();
    // "stone" has a texture but no billboard, so the result is still a new placeholder and is
    // reported once. It uses the real texture, not a placeholder texture.
    Billboard2D* onStone = billboards()->billboard(Symbol(u"stone"));
    EXPECT_EQ(onStone->texture(), stone);
    EXPECT_EQ(reports.boxes.size(), 1u);

    // Both switches must be off for silence: the billboard manager's warning and the texture
    // manager's own report for the missing "hush" texture.
    billboards()->setWarnWhenMissing(false);
    reports.boxes.clear();
    manager()->setReportMissing(false);
    EXPECT_TRUE(billboards()->billboard(Symbol(u"hush"))->isPlaceholder());
    EXPECT_TRUE(reports.boxes.empty());
}

// Only textures loaded from a file become billboards here. "pixels" and "a1" have no file and
// "ghost" is a placeholder, and the animated "flicker" is not listed either.
TEST_F(Billboard2DManagerTest, PlainTexturesOfAFileAreBillboardsByTheirOwnName) {
    addFileTexture(u"a", "a.png", 32, Texture::SOURCE_PNG_NO_ALPHA);
    addTexture(u"pixels", 16);   // no file
    manager()->setReportMissing(false);
    // With reporting off, this lookup creates a placeholder texture without a message box.
    manager()->texture(Symbol(u"ghost"));   // a placeholder
    addTexture(u"a1", 16);   // the animated texture's one frame
    manager()->add(
        Texture::create(database, dictionary("( type: 'animated' name: 'flicker' base: \"a\" numFrames: 1 )")));
    addFileTexture(u"named", "named.png", 16, Texture::SOURCE_PNG_NO_ALPHA);
    billboards()->addBillboard(Symbol(u"named"), dictionary("( texture: 'a' )"));

    // Runs after "named" is defined, so that name keeps its own definition and does not get a
    // billboard of its same-named texture.
    billboards()->addTextureBillboards();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "named"}));
    Billboard2D* a = billboards()->billboard(Symbol(u"a"));
    EXPECT_FALSE(a->isPlaceholder());
    EXPECT_EQ(a->texture(), manager()->texture(Symbol(u"a")));
    EXPECT_EQ(a->size(), Vector2D(32, 32));
    // A billboard definition of the name wins over its texture.
    EXPECT_EQ(billboards()->billboard(Symbol(u"named"))->texture(), manager()->texture(Symbol(u"a")));
}

// The list alternates names and definition dictionaries. "7 ( )" has a number for a name and
// 'lonely' has no dictionary, so both are logged and skipped.
TEST_F(Billboard2DManagerTest, TheScriptListAddsNamedDefinitionsThenTheTextureBillboards) {
    addTexture(u"wood", 64);
    addFileTexture(u"leaf", "leaf.png", 16, Texture::SOURCE_PNG_NO_ALPHA);
    // Defined before loading. Its absence afterwards shows that loading drops every billboard that
    // was there.
    billboards()->addBillboard(Symbol(u"old"), dictionary("( texture: 'wood' )"));
    testing_support::writeFile(dir.file("config/billboards.!"),
                               "[ 'button' ( texture: 'wood' size: [ 10 20 ] ) "
                               "  'knob' ( prototype: 'button' initialScale: [ 2 2 ] ) "
                               "  7 ( ) 'lonely' ]");
    testing_support::CaptureStream log;
    billboards()->loadDefinitions(text(dir.file("config/billboards.!")));
    // "wood" has no file, so only "leaf" is added after the script's definitions.
    EXPECT_EQ(names(), (std::vector<std::string>{"button", "knob", "leaf"}));
    const Billboard2D* knob = billboards()->billboard(Symbol(u"knob"));
    // A billboard built on a prototype reports the prototype's name. The size comes from "button"
    // and the initial scale from knob's own entry.
    EXPECT_EQ(knob->name(), Symbol(u"button"));
    EXPECT_EQ(knob->size(), Vector2D(10, 20));
    EXPECT_EQ(knob->initialScale(), Vector2D(2, 2));
    // Entries are counted from 0 over name and definition pairs, so the numbered name is entry 2.
    EXPECT_TRUE(contains(log.text(), "entry 2 of"));
    EXPECT_TRUE(contains(log.text(), "has no definition"));
    // The upper-case filter still finds "button", so the match ignores case. Neither "knob" nor
    // "leaf" contains it.
    EXPECT_EQ(names(u"UT"), (std::vector<std::string>{"button"}));

    // A list that cannot be run leaves only the texture billboards.
    billboards()->loadDefinitions(text(dir.file("config/none.!")));
    // config/none.! is never written, so loading fails. The old definitions are still removed and
    // the texture billboards are still added.
    EXPECT_EQ(names(), (std::vector<std::string>{"leaf"}));
}

TEST_F(Billboard2DManagerTest, TheTokenFileHoldsNamesAndRecordsToItsEnd) {
    addTexture(u"wood", 64);
    // "button" is built straight on the texture and a heap copy is handed to the manager, so
    // "knob" below can be built on it as a prototype.
    Billboard2D button(manager()->texture(Symbol(u"wood")));
    button.setSize(Vector2D(10, 20));
    billboards()->add(Symbol(u"button"), new Billboard2D(button));
    Billboard2D knob(database, Symbol(u"button"));
    knob.setPosition(3, 4);
    // The stream holds name and record pairs back to back with no count, so the reader goes on
    // until the data ends.
    const std::string list = nameBytes("button") + record(button) + nameBytes("knob") + record(knob);
    // Removed so that deserialize has to recreate it from the stream.
    billboards()->removeBillboard(Symbol(u"button"));
    EXPECT_FALSE(billboards()->exists(Symbol(u"button")));

    // The records are read in order, so "knob" finds its prototype.
    file::BufferBinary in = buffer(list);
    EXPECT_TRUE(billboards()->deserialize(in));
    EXPECT_EQ(names(), (std::vector<std::string>{"button", "knob"}));
    const Billboard2D* read = billboards()->billboard(Symbol(u"knob"));
    // Size and texture come from the prototype read just before; the position comes from knob's
    // own record.
    EXPECT_EQ(read->size(), Vector2D(10, 20));
    EXPECT_EQ(read->position(), Vector2D(3, 4));
    EXPECT_EQ(read->texture(), manager()->texture(Symbol(u"wood")));

    // Cut short in the second record: the first stays, the reader says so.
    testing_support::CaptureStream log;
    // Dropping the last three bytes cuts into knob's record, so button is read whole and knob is
    // not.
    file::BufferBinary cut = buffer(list.substr(0, list.size() - 3));
    EXPECT_FALSE(billboards()->deserialize(cut));
    EXPECT_EQ(names(), (std::vector<std::string>{"button"}));
    EXPECT_TRUE(contains(log.text(), "ends in a bad entry after 1 billboards"));
}

TEST_F(Billboard2DManagerTest, AddingUnderAHeldNameReplacesTheBillboard) {
    addTexture(u"wood", 64);
    addTexture(u"stone", 16);
    // Gives the first definition a non-default value, centered 'false', so the test can show that
    // nothing of it survives.
    billboards()->addBillboard(Symbol(u"sign"), dictionary("( texture: 'wood' centered: 'false' )"));
    Billboard2D* held = billboards()->billboard(Symbol(u"sign"));
    // The same object is reused and its fields are reset from the new dictionary, so pointers that
    // callers hold stay valid.
    billboards()->addBillboard(Symbol(u"sign"), dictionary("( texture: 'stone' )"));
    EXPECT_EQ(billboards()->billboardCount(), 1u);
    // Whoever holds the billboard sees the new definition, nothing of the old one.
    EXPECT_EQ(billboards()->billboard(Symbol(u"sign")), held);
    EXPECT_EQ(held->texture(), manager()->texture(Symbol(u"stone")));
    EXPECT_TRUE(held->isCentered());
    // Removing a name that is already gone changes nothing.
    billboards()->removeBillboard(Symbol(u"sign"));
    billboards()->removeBillboard(Symbol(u"sign"));
    EXPECT_EQ(billboards()->billboardCount(), 0u);
}

}  // namespace
