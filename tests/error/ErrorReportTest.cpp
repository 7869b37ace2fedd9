#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/ErrorReport.h"
#include "platform/MessageBox.h"
#include "support/TestSupport.h"

namespace {

// Records the boxes shown while it lives.
class BoxRecorder {
public:
    BoxRecorder() {
        platform::setMessageBoxSink(
            [this](std::u16string_view caption, std::u16string_view text, platform::MessageBoxButtons buttons) {
                boxes.push_back(std::u16string(caption) + u"|" + std::u16string(text));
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
    int lines = 0;
    for (std::size_t i = skip; i < text.size(); ++i) lines += text[i] == '\n';
    return lines;
}

TEST(ErrorReport, WithoutBoxWritesTitleTextAsItIsAndCallStack) {
    BoxRecorder recorder;
    testing_support::CaptureStream capture;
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
    error::reportError(String(u"Could not open caf\u00e9.bin"));
    EXPECT_EQ(capture.text(), "Could not open caf\xc3\xa9.bin\n");
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0], u"Error|Could not open caf\u00e9.bin");
}

}  // namespace
