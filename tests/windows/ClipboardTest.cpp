// The program's clipboard calls: text in and out, and failures that go to the
// log and never to a dialog.

#include <gtest/gtest.h>

#include <string>

#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "string/XString.h"
#include "support/TestSupport.h"
#include "windows/Clipboard.h"

namespace {

class WindowsClipboard : public ::testing::Test {
protected:
    // The fixture installs its own TestClipboard and restores the previous one in TearDown, so
    // later tests see the original clipboard.
    void SetUp() override { previous = platform::setTestClipboard(&clipboard); }
    void TearDown() override { platform::setTestClipboard(previous); }
    platform::TestClipboard clipboard;
    platform::TestClipboard* previous = nullptr;
};

TEST_F(WindowsClipboard, AppendsWhatTheClipboardHolds) {
    clipboard.utf8 = "one\r\ntwo";
    String text(u"0 ");
    // Reading appends to the string rather than replacing it, and turns CRLF into LF, so "0 "
    // grows to "0 one\ntwo".
    EXPECT_TRUE(windows::readClipboardText(text));
    EXPECT_EQ(text.toUtf8(), "0 one\ntwo");
    // Text is written as UTF-8, so é becomes the two bytes C3 A9.
    EXPECT_TRUE(windows::writeClipboardText(String(u"caf\u00e9")));
    EXPECT_EQ(clipboard.utf8, "caf\xc3\xa9");

    clipboard.utf8.clear();
    String empty;
    // An empty clipboard makes the read fail and leaves the string empty.
    EXPECT_FALSE(windows::readClipboardText(empty));
    EXPECT_EQ(empty.numChars(), 0u);
}

TEST_F(WindowsClipboard, AFailureIsLoggedAndShowsNoDialog) {
    int dialogs = 0;
    platform::setMessageBoxSink([&](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) {
        ++dialogs;
        return int(platform::MESSAGE_BOX_OK);
    });
    // With the clipboard failing, both calls return false and log a line, while the sink counts
    // any dialog.
    clipboard.failing = true;
    std::string log;
    {
        testing_support::CaptureStream capture;
        String text;
        EXPECT_FALSE(windows::readClipboardText(text));
        EXPECT_FALSE(windows::writeClipboardText(String(u"x")));
        log = capture.text();
    }
    // The sink is removed before the checks, so a failed expectation cannot leave it installed for
    // later tests.
    platform::setMessageBoxSink(nullptr);
    EXPECT_EQ(dialogs, 0);
    EXPECT_NE(log.find("windows::readClipboardText: the clipboard cannot be opened"), std::string::npos) << log;
    EXPECT_NE(log.find("windows::writeClipboardText: the clipboard cannot be opened"), std::string::npos) << log;
}

}  // namespace
