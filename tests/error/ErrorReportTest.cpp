/*
 * Checks the error report that warnings, errors and failed assertions share. errorReport writes a
 * title line, the text and a call stack to the output. When asked, it also shows the text in a box
 * captioned "Error" with only an OK button. reportError and warning build on it. BoxRecorder swaps
 * in a recording message-box sink for its lifetime, and CaptureStream collects what is written.
 * Further tests cover the isShowingError counter across nested boxes, the report hooks, and the
 * lines the stack walker collects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/ErrorReport.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

// Records the boxes shown while it lives.
class BoxRecorder {
public:
    // The sink captures this, so the recorder must outlive every box shown. The destructor removes
    // the sink again.
    BoxRecorder() {
        platform::setMessageBoxSink(
            [this](std::u16string_view caption, std::u16string_view text, platform::MessageBoxButtons buttons) {
                boxes.push_back(std::u16string(caption) + u"|" + std::u16string(text));
                // okOnly stays true only while every box asked for just an OK button.
                okOnly = okOnly && buttons == platform::MessageBoxButtons::Ok;
                return int(platform::MESSAGE_BOX_OK);
            });
    }
    ~BoxRecorder() { platform::setMessageBoxSink(nullptr); }

    std::vector<std::u16string> boxes;
    bool okOnly = true;
};

// The number of lines after the first `skip` characters.
int linesAfter(const std::string& text, std::size_t skip) {
    // Counts the line feeds from position skip to the end. For example "ab\ncd\n" with skip 3
    // gives 1.
    int lines = 0;
    for (std::size_t i = skip; i < text.size(); ++i) lines += text[i] == '\n';
    return lines;
}

TEST(ErrorReport, WithoutBoxWritesTitleTextAsItIsAndCallStack) {
    BoxRecorder recorder;
    testing_support::CaptureStream capture;
    // Without a box, the text follows the title exactly as given: no line feed is added and "%s"
    // is not treated as a format.
    error::errorReport(Symbol(u"WARNING"), String(u"no line feed 100%s"), false);
    const std::string text = capture.text();

    const std::string head = "WARNING\nno line feed 100%s";
    ASSERT_EQ(text.substr(0, head.size()), head);
    EXPECT_GE(linesAfter(text, head.size()), 2);   // the rest of the line, then a frame per line
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST(ErrorReport, WithBoxHandsTheTextToTheErrorBox) {
    BoxRecorder recorder;
    testing_support::CaptureStream capture;
    error::errorReport(Symbol(u"ASSERTION FAILED"), String(u"file(3)\n\nf()\n\nx\n"), true);
    const std::string text = capture.text();

    // With a box, an empty line separates the text from the call stack. The box shows the text
    // alone, without the title.
    const std::string head = "ASSERTION FAILED\nfile(3)\n\nf()\n\nx\n\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    EXPECT_GE(linesAfter(text, head.size()), 1);   // the call stack
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0], u"Error|file(3)\n\nf()\n\nx\n");
    EXPECT_TRUE(recorder.okOnly);
}

TEST(ErrorReport, ErrorWritesTheTextAndShowsItCaptionedError) {
    BoxRecorder recorder;
    testing_support::CaptureStream capture;
    // The line is written as UTF-8, so é becomes the two bytes C3 A9. A line feed is added.
    error::reportError(String(u"Could not open caf\u00e9.bin"));
    EXPECT_EQ(capture.text(), "Could not open caf\xc3\xa9.bin\n");
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0], u"Error|Could not open caf\u00e9.bin");
}

// warning builds "file(line)", a blank line, "function()", a blank line and the message, under the
// title "WARNING". The form without the last argument shows a box, false suppresses it. The box
// holds the built text including its trailing empty line.
TEST(ErrorReport, WarningTextNamesThePlaceAndTheMessage) {
    struct Case {
        bool box;
        void (*report)();
    };
    const std::string text = "misc/Timer(7)\n\nmisc::Timer::elapsed()\n\nclock 100%s back\n\n";
    const Case cases[] = {
        {false, [] { error::warning(u"misc/Timer", 7, "misc::Timer::elapsed", u"clock 100%s back", false); }},
        {true, [] { error::warning(u"misc/Timer", 7, "misc::Timer::elapsed", String(u"clock 100%s back")); }},
    };
    for (const Case& c : cases) {
        BoxRecorder recorder;
        testing_support::CaptureStream capture;
        c.report();
        const std::string head = "WARNING\n" + text + (c.box ? "\n" : "");
        EXPECT_EQ(capture.text().substr(0, head.size()), head);
        ASSERT_EQ(recorder.boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(recorder.boxes[0], u"Error|" + platform::fromUtf8(text));
        }
    }
}

// isShowingError is true while any error box is open. It stays true after the inner box closes
// because the outer one is still open, and it is false again once both are closed.
TEST(ErrorReport, CounterTellsWhileTheErrorBoxIsOpen) {
    EXPECT_FALSE(error::isShowingError());
    std::vector<bool> showing;
    platform::setMessageBoxSink([&](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) {
        showing.push_back(error::isShowingError());
        // The size guard lets only the first box open an inner one. Otherwise each new box would
        // open another without end.
        if (showing.size() == 1) error::reportError(String(u"inner"));   // a box from inside a box
        showing.push_back(error::isShowingError());
        return int(platform::MESSAGE_BOX_OK);
    });
    {
        testing_support::CaptureStream quiet;
        error::reportError(String(u"outer"));
    }
    platform::setMessageBoxSink(nullptr);
    EXPECT_EQ(showing, (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(error::isShowingError());
}

// Records what the hooks receive.
std::vector<std::string> s_hookCalls;

// beforeErrorBox runs only for the report with a box. afterReport runs for every report, after the
// box, with the title, the message and a non-empty stack. The previous hooks are put back so later
// tests run without these.
TEST(ErrorReport, HooksRunBeforeTheBoxAndAfterTheReport) {
    s_hookCalls.clear();
    error::ReportHooks hooks;
    hooks.beforeErrorBox = [] { s_hookCalls.push_back("before box"); };
    hooks.afterReport = [](Symbol title, const String& message, const container::Vector<String>& stack) {
        s_hookCalls.push_back(platform::toUtf8(title.text()) + "|" + message.toUtf8() + "|" +
                              (stack.size() > 0 ? "stack" : "no stack"));
    };
    const error::ReportHooks previous = error::setReportHooks(hooks);
    BoxRecorder recorder;
    {
        testing_support::CaptureStream quiet;
        error::errorReport(Symbol(u"T"), String(u"m"), true);
        error::errorReport(Symbol(u"U"), String(u"n"), false);
    }
    error::setReportHooks(previous);
    EXPECT_EQ(s_hookCalls, (std::vector<std::string>{"before box", "T|m|stack", "U|n|stack"}));
}

// collect fills one non-empty line per frame, with no line feeds in a line and more than one frame
// in all.
TEST(ErrorReport, StackWalkerCollectsOneLinePerFrame) {
    container::Vector<String> lines;
    error::XStackWalker walker;
    walker.collect(lines);
    ASSERT_GT(lines.size(), 1u);
    for (unsigned i = 0; i < lines.size(); ++i) {
        EXPECT_GT(lines.get(i).numChars(), 0u);
        EXPECT_LT(lines.get(i).indexOf(u'\n'), 0);
        // The walker's own frames are left out, whatever the build.
        EXPECT_EQ(lines.get(i).toUtf8().find("XStackWalker"), std::string::npos) << lines.get(i).toUtf8();
        EXPECT_EQ(lines.get(i).toUtf8().find("callStack"), std::string::npos) << lines.get(i).toUtf8();
    }
}

}  // namespace
