// The rich-text markup reader: the trees it builds from text and tags, the
// attributes it runs, and the errors it composes (and reads past).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "text/Font.h"
#include "text/RichTextNodes.h"
#include "text/RichTextParser.h"
#include "text/TextTesting.h"

namespace {

using namespace text::richText;
using text_testing::describe;

class RichTextParserTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        addFont(u"font");
    }
    // The tree of the markup in brief, with the errors.
    std::string read(const char16_t* markup) {
        // Errors are cleared on each call, so each case sees only its own messages.
        errors.clear();
        container::Vector<String> found;
        // parse hands back a tree that the caller deletes; the unique_ptr deletes it when read
        // returns.
        std::unique_ptr<Node> root(parse(String(markup), &found));
        for (const String& error : found) errors.push_back(error.toUtf8());
        // In the brief form, quoted items are words, _ is a run of whitespace of any length, / is
        // a line break, and a letter with brackets is a tag's node holding its children.
        return describe(root.get());
    }

    std::vector<std::string> errors;
};

TEST_F(RichTextParserTest, TextAndTagsMakeTheirNodes) {
    const struct {
        const char16_t* markup;
        const char* tree;
    } cases[] = {
        {u"", "P[]"},
        {u"hello world", "P['hello' _ 'world']"},
        {u"  a  b\t\n", "P[_ 'a' _ 'b' _]"},
        {u"a<br/>b", "P['a' / 'b']"},
        {u"a<br   />b", "P['a' / 'b']"},
        {u"a > b / c", "P['a' _ '>' _ 'b' _ '/' _ 'c']"},   // a stray > or / is text
        {u"<underline>u</underline> x", "P[U['u'] _ 'x']"},
        {u"<format { ( ) }><color { [ 0 1 0 1 ] }>x y</color>z</format>", "P[F[C['x' _ 'y'] 'z']]"},
        {u"<billboard2D { ( size: [ 30 10 ] ) }/>!", "P[B '!']"},
        {u"a</color>b", "P['a']"},   // an end tag with nothing open ends the text
    };
    // Empty markup gives a root with no children, and spaces before "/>" in a br are allowed.
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.markup), c.tree) << String(c.markup).toUtf8();
        // None of these markups reports an error, not even the stray end tag, which drops the "b"
        // after it.
        EXPECT_TRUE(errors.empty()) << String(c.markup).toUtf8() << ": " << (errors.empty() ? "" : errors[0]);
    }
}

TEST_F(RichTextParserTest, AttributesRunAndGiveTheirValues) {
    // The colour given as 5 is no colour array, so its node falls back to red.
    std::unique_ptr<Node> root(
        parse(String(u"<format { ( scale: [ 2 3 ] underline: 1 ) }>a</format><color { [ 0 1 0 0.5 ] }>b</color>"
                     u"<color { 5 }>c</color><billboard2D { ( size: [ 30 10 ] initialScale: [ 2 1 ] ) }/>")));
    ASSERT_EQ(root->childCount(), 4u);
    const auto* format = dynamic_cast<const NodeFormat*>(root->child(0));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->style().scale(), math::Vector2D(2, 3));
    EXPECT_EQ(format->style().underline(), 1.0f);
    // A format's style keeps alignment 0, 0 and the default font where the attribute sets neither.
    EXPECT_EQ(format->style().alignment(), math::Vector2D(0, 0));
    EXPECT_NE(format->style().font(), nullptr);   // the default font
    const auto* green = dynamic_cast<const NodeColor*>(root->child(1));
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->color(), Color(0, 1, 0, 0.5f));
    const auto* red = dynamic_cast<const NodeColor*>(root->child(2));   // no colour: red
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->color(), Color(1, 0, 0, 1));
    const auto* picture = dynamic_cast<const NodeBillboard2D*>(root->child(3));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->billboard().size(), math::Vector2D(30, 10));
    EXPECT_EQ(picture->width(format->style()), 60.0f);
}

TEST_F(RichTextParserTest, ErrorsAreComposedAndReadPast) {
    const struct {
        const char* name;
        const char16_t* markup;
        const char* tree;
        std::vector<std::string> errors;
    } cases[] = {
        {"a br closed by > alone", u"a<br>b", "P['a' / 'b']",
         {"parse error at line 1: expected '/>' at this point"}},
        // The format's end check eats "</u", the rest of that tag is text in the
        // underline, whose own end check then meets the end of the text.
        {"an underline ended inside a format", u"<underline>a<format { ( ) }>b</underline>",
         "P[U['a' F['b'] 'nderline>']]",
         {"parse error at line 1: expected '</format>' at this point",
          "parse error at line 1: expected '</underline>' at this point"}},
        {"tag names are case-sensitive", u"x<Color { [ 0 1 0 1 ] }>y</Color>",
         "P['x' _ '{' _ '[' _ '0' _ '1' _ '0' _ '1' _ ']' _ '}>y']",
         {"parse error at line 1: unrecognized tag: Color"}},
        {"a format without its attribute", u"<format>x</format>", "P[F[]]",
         {"parse error at line 1: parse failed in attribute (expected array)",
          "parse error at line 1: expected '>' at this point",
          "parse error at line 1: expected '</format>' at this point"}},
        {"an attribute that is no value", u"<color }>x</color>", "P[C['x']]",
         {"parse error at line 1: parse failed in attribute"}},
        {"line numbers count the line feeds read", u"one\ntwo\n<bogus/>\n<br>", "P['one' _ 'two' _ '/>' _ /]",
         {"parse error at line 3: unrecognized tag: bogus", "parse error at line 4: expected '/>' at this point"}},
        {"an unclosed tag at the end", u"<underline>open", "P[U['open']]",
         {"parse error at line 1: expected '</underline>' at this point"}},
    };
    for (const auto& c : cases) {
        testing_support::CaptureStream quiet(testing_support::CaptureStream::Output);   // the script parser's
        EXPECT_EQ(read(c.markup), c.tree) << c.name;
        EXPECT_EQ(errors, c.errors) << c.name;
    }
}

TEST_F(RichTextParserTest, NestingIsBounded) {
    std::u16string markup;
    // Three tags more than MAX_NESTING are opened; only MAX_NESTING underline nodes are expected
    // in the tree.
    for (unsigned i = 0; i < MAX_NESTING + 3; ++i) markup += u"<underline>";
    markup += u"deep";
    for (unsigned i = 0; i < MAX_NESTING + 3; ++i) markup += u"</underline>";
    // A null error list is accepted, and the tree is still built.
    std::unique_ptr<Node> root(parse(String(markup.c_str()), nullptr));
    unsigned depth = 0;
    const Node* node = root.get();
    // The loop follows first children while they are underline nodes and counts how deep the chain
    // goes.
    while (node->childCount() > 0 && dynamic_cast<const NodeUnderline*>(node->child(0))) {
        node = node->child(0);
        ++depth;
    }
    EXPECT_EQ(depth, MAX_NESTING);
    container::Vector<String> found;
    // The second parse is only for its messages, and its tree is deleted at once.
    delete parse(String(markup.c_str()), &found);
    ASSERT_GE(found.size(), 1u);
    // The first message names the tag that went too deep.
    EXPECT_EQ(found.get(0).toUtf8(), "parse error at line 1: tags nested too deeply: underline");
}

TEST_F(RichTextParserTest, AnAttributeThatRunsOnIsStopped) {
    testing_support::CaptureStream log;
    // The attribute's procedure calls itself without end. It is stopped with a logged message, and
    // the colour node is still made with its child.
    EXPECT_EQ(read(u"<color { f: { f } def f }>x</color>"), "P[C['x']]");
    EXPECT_NE(log.text().find("did not finish"), std::string::npos);
}

TEST_F(RichTextParserTest, TheBuilderSplitsTextAndClosesWhatIsOpen) {
    TreeBuilder builder;
    // addText splits at whitespace, so the double space becomes one _ item.
    builder.addText(String(u"a  b"));
    builder.beginUnderline();
    builder.lineBreak();
    builder.endUnderline();
    builder.endFormat();   // nothing open: the paragraph stays
    std::unique_ptr<Node> tree(builder.finish());
    // The break lands inside the underline because it was added while the underline was open.
    EXPECT_EQ(describe(tree.get()), "P['a' _ 'b' U[/]]");

    // Unbalanced: the innermost open node comes out alone.
    builder.addText(String(u"lost"));
    builder.beginColor(Color(0, 0, 1, 1));
    builder.beginUnderline();
    builder.addText(String(u"kept"));
    testing_support::CaptureStream quiet;
    // With a colour and an underline still open, finish gives back only the innermost node: the
    // underline with "kept".
    std::unique_ptr<Node> inner(builder.finish());
    EXPECT_EQ(describe(inner.get()), "U['kept']");
    // After that finish the builder still reports a depth of 1.
    EXPECT_EQ(builder.depth(), 1u);
    std::unique_ptr<Node> fresh(builder.finish());
    // The next finish starts fresh, and neither "lost" nor the colour node appears in it.
    EXPECT_EQ(describe(fresh.get()), "P[]");
}

}  // namespace
