// The text entry: editing by key and character scripts, the limits and the
// filter, undo, the mouse and the focus, the clipboard (a stand-in that can
// fail, and one trip through the system's), and what it reads and writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/TextEntry.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "support/TestSupport.h"
#include "text/TextTesting.h"

namespace {

using framework::Event;
using gui_testing::keyEvent;
using gui_testing::mouseEvent;
using gui_testing::takeNotes;
using Notes = std::vector<std::string>;

// These are the left-side modifier bits passed to key(); the scripts use Shift for selection and
// Ctrl for the shortcuts.
constexpr int SHIFT = framework::MODIFIER_LEFT_SHIFT;
constexpr int CTRL = framework::MODIFIER_LEFT_CTRL;

// One step of a script: a key press (with modifiers) or a typed character,
// and whether the entry consumed it.
struct Step {
    Event event;
    // This is compared with what the page's handleEvent returns for the event.
    bool consumed;
};

// A key press counts as consumed by default; pass false for keys the entry must let through.
Step key(int code, int modifiers = 0, bool consumed = true) {
    return {keyEvent(Event::KEY_DOWN, code, modifiers), consumed};
}
Step character(char16_t c, bool consumed = true) { return {keyEvent(Event::CHARACTER, c), consumed}; }
// Each character of the text typed as its key, then as its character.
std::vector<Step> typed(const char16_t* text) {
    std::vector<Step> steps;
    for (const char16_t* c = text; *c; ++c) {
        // Each typed character costs two steps. A rejected character has to be refused in both
        // forms, as the filter case shows with 'a' and 'Q'.
        steps.push_back(key(*c));
        steps.push_back(character(*c));
    }
    return steps;
}

// Fixture that opens entries in the fixed-width font and swaps in a test clipboard for each test,
// putting the previous one back in TearDown.
class TextEntryTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        addFont(u"entryFont");   // every character 10 wide
        // setTestClipboard returns the clipboard it replaces. It is kept so TearDown and the
        // system clipboard test can put it back.
        previousClipboard = platform::setTestClipboard(&clipboard);
    }
    void TearDown() override {
        platform::setTestClipboard(previousClipboard);
        TextFixture::TearDown();
    }

    // An entry 200 by 30 around the page's middle (400, 300), its text
    // starting at the origin, with the keyboard focus; its scripts note
    // "change" and "enter".
    GUI::TextEntry* focusedEntry(const std::u16string& keys = u"") {
        const std::u16string source = u"( name: 'entry' font: 'entryFont' boxSize: [ 200 30 ] alignment: [ 0 0.5 ] "
                                      u"onChange: { 'change' note } onEnter: { 'enter' note } " +
                                      keys + u" )";
        GUI::TextEntry* entry = openPageWith<GUI::TextEntry>(source.c_str());
        // Focus is given directly, so key events reach the entry without a click. Notes from
        // opening are then cleared.
        openedPage->setKeyboardFocus(entry);
        gui_testing::notes().clear();
        return entry;
    }
    // Runs the steps through the page, checking each one's consumption.
    void run(const std::vector<Step>& steps, const std::string& what) {
        // The failure message names the case, the step index and the key code, so the failing step
        // can be found in its list.
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(openedPage->handleEvent(steps[i].event), steps[i].consumed)
                << what << ", step " << i << " (key " << steps[i].event.key() << ")";
    }

    // The entry copies to and pastes from this clipboard in most tests. Its utf8 and failing
    // members are set and read directly.
    platform::TestClipboard clipboard;
    platform::TestClipboard* previousClipboard = nullptr;
};

// Each case opens a fresh entry with its own settings, runs its steps, and checks the text, the
// anchor, the cursor and the notes.
TEST_F(TextEntryTest, KeyAndCharacterScripts) {
    const struct Case {
        const char* what;
        const char16_t* keys;
        std::vector<Step> steps;
        std::string text;
        // The anchor is where a selection starts and the cursor where it ends; they are equal when
        // nothing is selected. For example, with anchor 4 and cursor 2, a plain Left lands at 1,
        // one left of the cursor.
        unsigned anchor, cursor;
        // Notes are in run order, and each undo notes a change. Typing n over a selected "old" and
        // then Ctrl+Z twice gives three change notes and ends at "n".
        Notes notes;
    } cases[] = {
        {"maxChars 3 swallows the fourth character", u"maxChars: 3", typed(u"abcd"), "abc", 3, 3,
         {"change", "change", "change"}},
        // 10 pixels a character: a fifth would make the text 50 wide.
        {"maxWidth 50", u"maxWidth: 50", typed(u"abcdef"), "abcd", 4, 4, {"change", "change", "change", "change"}},
        {"a digit filter", u"filter: \"0123456789\"",
         {key('a', 0, false), character(u'a', false), key('5'), character(u'5'), key('Q', SHIFT, false),
          character(u'Q', false)},
         "5", 1, 1, {"change"}},
        {"Backspace at the start and Delete at the end", u"text: \"ab\"",
         {key(framework::KEY_DELETE), key(framework::KEY_HOME), key(framework::KEY_BACKSPACE)}, "ab", 0, 0, {}},
        {"Backspace and Delete inside", u"text: \"abcd\"",
         {key(framework::KEY_LEFT), key(framework::KEY_BACKSPACE), key(framework::KEY_DELETE)}, "ab", 2, 2,
         {"change", "change"}},
        {"Return runs onEnter, then onChange", u"text: \"ab\"", {key(framework::KEY_RETURN)}, "ab", 2, 2,
         {"enter", "change"}},
        {"keypad Enter too", u"", {key(framework::KEY_KEYPAD_ENTER)}, "", 0, 0, {"enter", "change"}},
        {"Shift+Left twice from the end selects two characters", u"text: \"abcd\"",
         {key(framework::KEY_LEFT, SHIFT), key(framework::KEY_LEFT, SHIFT)}, "abcd", 4, 2, {}},
        {"then Left without Shift collapses onto the new cursor", u"text: \"abcd\"",
         {key(framework::KEY_LEFT, SHIFT), key(framework::KEY_LEFT, SHIFT), key(framework::KEY_LEFT)}, "abcd", 1,
         1, {}},
        {"Ctrl+Left and Shift+End", u"text: \"abcd\"", {key(framework::KEY_LEFT, CTRL), key(framework::KEY_END, SHIFT)},
         "abcd", 0, 4, {}},
        {"a typed character replaces the selection", u"text: \"abcd\"",
         {key(framework::KEY_LEFT, SHIFT), key(framework::KEY_LEFT, SHIFT), character(u'x')}, "abx", 3, 3,
         {"change"}},
        {"Ctrl+Z twice: back and forth", u"text: \"old\" selectAll: 'true'",
         {character(u'n'), key('z', CTRL), key('z', CTRL)}, "n", 1, 1, {"change", "change", "change"}},
        {"Ctrl+Z after typing returns to the last saved text", u"text: \"ab\"",
         {character(u'c'), character(u'd'), key('z', CTRL)}, "ab", 2, 2, {"change", "change", "change"}},
        {"Ctrl+X cuts the selection", u"text: \"abcd\"", {key(framework::KEY_HOME, 0), key(framework::KEY_RIGHT, SHIFT), key('x', CTRL)},
         "bcd", 0, 0, {"change"}},
        {"keys without a character are not consumed", u"", {key(framework::KEY_UP, 0, false), key(framework::KEY_F1, 0, false),
         key(framework::KEY_ESCAPE, 0, false)}, "", 0, 0, {}},
    };
    for (const Case& c : cases) {
        GUI::TextEntry* entry = focusedEntry(c.keys);
        run(c.steps, c.what);
        EXPECT_EQ(entry->text().toUtf8(), c.text) << c.what;
        EXPECT_EQ(entry->anchor(), c.anchor) << c.what;
        EXPECT_EQ(entry->cursor(), c.cursor) << c.what;
        EXPECT_EQ(takeNotes(), c.notes) << c.what;
        // Removing the page manager drops the page, so the next case's focusedEntry starts afresh.
        GUI::PageManager::destroyInstance();
    }
    // Home then Shift+Right selected "a"; the cut left "bcd" and put "a" on the clipboard, and no
    // later case wrote to it.
    EXPECT_EQ(clipboard.utf8, "a");   // what Ctrl+X cut
}

TEST_F(TextEntryTest, ANonEditableEntryCopiesAndSelectsButEditsNothing) {
    GUI::TextEntry* entry = focusedEntry(u"text: \"fixed\" editable: 'false'");
    clipboard.utf8 = "pasted";
    // Ctrl+V, Ctrl+X and Ctrl+Z are still consumed but change nothing. Typing, Backspace and
    // Return pass through unconsumed.
    run({key(framework::KEY_LEFT, SHIFT), key(framework::KEY_LEFT, SHIFT), key('c', CTRL), key('v', CTRL),
         key('x', CTRL), key('z', CTRL), character(u'q', false), key(framework::KEY_BACKSPACE, 0, false),
         key(framework::KEY_RETURN, 0, false)},
        "not editable");
    EXPECT_EQ(entry->text().toUtf8(), "fixed");
    EXPECT_EQ(entry->selectedText().toUtf8(), "ed");
    // Copy replaced "pasted" with the selected "ed", and the paste that followed inserted nothing.
    EXPECT_EQ(clipboard.utf8, "ed");
    EXPECT_EQ(takeNotes(), Notes{});
    // Home then Right leaves cursor and anchor both at 1: moving without Shift drops the
    // selection.
    run({key(framework::KEY_HOME), key(framework::KEY_RIGHT)}, "moving");
    EXPECT_EQ(entry->cursor(), 1u);
    EXPECT_EQ(entry->anchor(), 1u);

    bang::Dictionary written;
    entry->write(written);
    EXPECT_EQ(*written.lookup(Symbol(u"editable")), bang::Token::fromBool(false));
    EXPECT_EQ(*written.lookup(Symbol(u"text")), bang::Token(String(u"fixed")));
    entry->read(gui_testing::dictionary(u"( editable: 'true' )"));
    bang::Dictionary editable;
    entry->write(editable);
    // An editable entry writes no editable entry at all; only the false value is written.
    EXPECT_EQ(editable.lookup(Symbol(u"editable")), nullptr);
}

// Pasted characters pass through the same rules as typed ones: the tab and the line break are
// dropped, and the limit of six cuts the rest.
TEST_F(TextEntryTest, PastingTakesTheCharactersThroughTheFilterAndLimits) {
    GUI::TextEntry* entry = focusedEntry(u"maxChars: 6");
    // CR LF reads as LF, which is no character the entry takes.
    clipboard.utf8 = "ab\r\ncd\tef\xc3\xa9\xe2\x82\xac";
    run({key('v', CTRL)}, "paste");
    EXPECT_EQ(entry->text().toUtf8(), "abcdef");
    EXPECT_EQ(entry->cursor(), 6u);
    EXPECT_EQ(entry->anchor(), 6u);
    EXPECT_EQ(takeNotes(), Notes{"change"});   // once for the whole paste

    // Characters up to 256 are taken: an e with an accent is, a euro sign is not.
    GUI::PageManager::destroyInstance();
    // The same clipboard goes into a fresh entry without maxChars, so only the character rule
    // limits it.
    entry = focusedEntry();
    run({key('v', CTRL)}, "paste");
    EXPECT_EQ(entry->text(), String(u"abcdef\u00e9"));
}

// A failing clipboard is reported in the log without any message box, and typing still works.
TEST_F(TextEntryTest, AClipboardFailureIsLoggedAndTypingGoesOn) {
    int dialogs = 0;
    // The sink counts every message box, so the test can require that none was shown.
    platform::setMessageBoxSink([&](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) {
        ++dialogs;
        return int(platform::MESSAGE_BOX_OK);
    });
    GUI::TextEntry* entry = focusedEntry(u"text: \"abc\" selectAll: 'true'");
    clipboard.failing = true;
    std::string log;
    {
        testing_support::CaptureStream capture;
        // Copy and paste both fail, but the selection of "abc" remains, so typing z replaces it
        // all.
        run({key('c', CTRL), key('v', CTRL), character(u'z')}, "failing clipboard");
        log = capture.text();
    }
    platform::setMessageBoxSink(nullptr);
    EXPECT_EQ(dialogs, 0);
    // The log names both the write and the read function, one for each failed operation.
    EXPECT_NE(log.find("windows::writeClipboardText"), std::string::npos) << log;
    EXPECT_NE(log.find("windows::readClipboardText"), std::string::npos) << log;
    EXPECT_EQ(entry->text().toUtf8(), "z");
    // There is a single change note, from typing z; the failed paste noted nothing.
    EXPECT_EQ(takeNotes(), Notes{"change"});
}

TEST_F(TextEntryTest, OneTripThroughTheSystemClipboard) {
    platform::setTestClipboard(previousClipboard);   // the real one
    GUI::TextEntry* entry = focusedEntry(u"text: \"caf\u00e9 au lait\"");
    // Home and four Shift+Right select "café", including the accented character. That text is
    // copied and then pasted at the end.
    run({key(framework::KEY_HOME), key(framework::KEY_RIGHT, SHIFT), key(framework::KEY_RIGHT, SHIFT),
         key(framework::KEY_RIGHT, SHIFT), key(framework::KEY_RIGHT, SHIFT), key('c', CTRL),
         key(framework::KEY_END), key('v', CTRL)},
        "copy and paste");
    EXPECT_EQ(entry->text(), String(u"caf\u00e9 au laitcaf\u00e9"));
    std::u16string onTheClipboard;
    // Reading the system clipboard directly shows the text went through it, not only through the
    // entry.
    ASSERT_EQ(platform::readClipboardText(onTheClipboard), platform::ClipboardRead::TEXT);
    EXPECT_EQ(onTheClipboard, u"caf\u00e9");
    // The test clipboard is set again so the fixture's state matches what TearDown expects to
    // replace.
    platform::setTestClipboard(&clipboard);
}

TEST_F(TextEntryTest, TheMouseSelectsAndTiesGoToTheLaterCharacter) {
    GUI::TextEntry* entry = focusedEntry(u"text: \"abcd\"");
    // The text starts at the entry's origin, x 400 on the screen; boundaries every 10 pixels.
    const struct {
        float x;
        unsigned index;
    } points[] = {{380, 0}, {400, 0}, {404, 0}, {405, 1}, {414, 1}, {415, 2}, {425, 3}, {436, 4}, {600, 4}};
    for (const auto& p : points)
        EXPECT_EQ(entry->characterIndexAt(math::Vector2D(p.x, 300)), p.index) << "x " << p.x;

    // Press at 1, drag to 3, release; motion after the release moves nothing.
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 411, 300)));
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_MOTION, 429, 300)));
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_UP, 429, 300)));
    // After the release, the motion to 440 leaves the selection at "bc".
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_MOTION, 440, 300)));
    EXPECT_EQ(entry->selectedText().toUtf8(), "bc");

    // A double click selects everything; a character replaces it all.
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 411, 300, framework::MOUSE_BUTTON_LEFT, 2)));
    EXPECT_EQ(entry->selectedText().toUtf8(), "abcd");
    run({character(u'x')}, "replace");
    EXPECT_EQ(entry->text().toUtf8(), "x");

    // A right press inside takes the focus but places nothing.
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300, framework::MOUSE_BUTTON_RIGHT)));
    // The cursor stays at 1, just after the x that replaced the text.
    EXPECT_EQ(entry->cursor(), 1u);
}

TEST_F(TextEntryTest, APressOutsideTakesTheFocusAwayAndCollapsesTheSelection) {
    GUI::TextEntry* entry = focusedEntry(u"text: \"abcd\" selectAll: 'true'");
    // The entry spans y 285 to 315, so y 100 is outside it. The press is not consumed, yet it
    // clears the focus.
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 100)));
    EXPECT_EQ(openedPage->keyboardFocus(), nullptr);
    EXPECT_EQ(entry->selectedText().toUtf8(), "");
    // Without the focus, keys and characters pass by.
    run({key('a', 0, false), character(u'a', false)}, "unfocused");
    EXPECT_EQ(entry->text().toUtf8(), "abcd");
    // A press inside takes it again and shows the cursor at once.
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_EQ(openedPage->keyboardFocus(), entry);
    EXPECT_TRUE(entry->isCursorShown());
}

TEST_F(TextEntryTest, TheCursorBlinksAndFollowsTheText) {
    GUI::TextEntry* entry = focusedEntry(u"text: \"abc\"");
    struct Frame {
        float step;
        bool shown;
    };
    // The accumulated times 0.3, 0.6, 1.1 and 1.2 give shown, hidden, hidden, shown.
    const Frame frames[] = {{0.3f, true}, {0.3f, false}, {0.5f, false}, {0.1f, true}};
    for (const Frame& frame : frames) {
        openedPage->update(frame.step);
        EXPECT_EQ(entry->isCursorShown(), frame.shown);
    }
    // Three characters of 10 pixels end at x 30, and the cursor is drawn at 31.
    EXPECT_EQ(entry->cursorPosition(), math::Vector2D(31, 0));
    openedPage->update(0.6f);
    ASSERT_FALSE(entry->isCursorShown());
    // The key shows the cursor again even though the blink was in its hidden phase.
    run({key(framework::KEY_LEFT)}, "a key shows it");
    EXPECT_TRUE(entry->isCursorShown());
}

TEST_F(TextEntryTest, ReadingTextAndEnteredRunsTheEnterScript) {
    GUI::TextEntry* entry = focusedEntry();
    // Reading text moves the cursor to the end and saves the text as the undo text. entered true
    // runs onEnter during the read.
    entry->read(gui_testing::dictionary(u"( text: \"12\" entered: 'true' )"));
    EXPECT_EQ(entry->text().toUtf8(), "12");
    EXPECT_EQ(entry->cursor(), 2u);
    EXPECT_EQ(entry->undoText().toUtf8(), "12");
    EXPECT_EQ(takeNotes(), Notes{"enter"});
    // entered false runs nothing, while changed true runs onChange.
    entry->read(gui_testing::dictionary(u"( changed: 'true' entered: 'false' style: 'underline' )"));
    EXPECT_EQ(takeNotes(), Notes{"change"});
    EXPECT_EQ(entry->style(), GUI::TextEntry::STYLE_UNDERLINE);
    // The unknown style name leaves the style as it was, while boxSize still applies: 40 by 20
    // gives bounds from (-20, -10).
    entry->read(gui_testing::dictionary(u"( style: 'fancy' boxSize: [ 40 20 ] )"));
    EXPECT_EQ(entry->style(), GUI::TextEntry::STYLE_UNDERLINE);
    EXPECT_EQ(entry->localBounds(), math::Rectangle(-20, -10, 40, 20));
    EXPECT_EQ(entry->typeName(), Symbol(u"textEntry"));
}

}  // namespace
