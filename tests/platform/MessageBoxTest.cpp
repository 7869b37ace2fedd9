/*
 * With dialogs off, showMessageBox writes the caption and the text to standard error in UTF-8 and
 * answers with the first button. An installed sink receives every box instead, and its return
 * value becomes the answer. Setting the sink to null sends boxes back to standard error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/MessageBox.h"
#include "support/TestSupport.h"

namespace {

TEST(MessageBox, WithoutDialogsTheTextGoesToStandardErrorAndAnswersFirstButton) {
    ASSERT_FALSE(platform::dialogsEnabled());   // the test main sets MAROVA2_NO_DIALOGS=1
    testing_support::CaptureStream capture;
    // The caption and the text each get their own line, with the UTF-16 é written as its two UTF-8
    // bytes. The first button is OK by default and YES for YesNo.
    EXPECT_EQ(platform::showMessageBox(u"WARNING", u"Missing file: caf\u00e9.bin"), platform::MESSAGE_BOX_OK);
    EXPECT_EQ(platform::showMessageBox(u"Question", u"Go on?", platform::MessageBoxButtons::YesNo),
              platform::MESSAGE_BOX_YES);
    EXPECT_EQ(capture.text(), "WARNING\nMissing file: caf\xc3\xa9.bin\nQuestion\nGo on?\n");
}

TEST(MessageBox, SinkReceivesEveryBoxAndCanBeRemoved) {
    std::u16string seen;
    platform::setMessageBoxSink([&](std::u16string_view caption, std::u16string_view text, platform::MessageBoxButtons) {
        seen = std::u16string(caption) + u"|" + std::u16string(text);
        return int(platform::MESSAGE_BOX_NO);
    });
    EXPECT_EQ(platform::showMessageBox(u"Error", u"text", platform::MessageBoxButtons::YesNo), platform::MESSAGE_BOX_NO);
    EXPECT_EQ(seen, u"Error|text");
    // Removing the sink matters beyond this test: left in place, it would take the boxes of every
    // later test in the process.
    platform::setMessageBoxSink(nullptr);

    testing_support::CaptureStream capture;
    platform::showMessageBox(u"After", u"removal");
    EXPECT_EQ(capture.text(), "After\nremoval\n");
}

}  // namespace
