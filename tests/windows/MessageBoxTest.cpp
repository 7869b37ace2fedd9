/*
 * windows::messageBox passes the caption and text to the installed sink, always with a single OK
 * button, and null pointers become empty strings. With no sink installed, as in the second test,
 * it writes the caption and text on separate lines to standard error and returns without waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "support/TestSupport.h"
#include "windows/MessageBox.h"

namespace {

TEST(WindowsMessageBox, ShowsCaptionAndTextWithOneOkButton) {
    std::vector<std::u16string> shown;
    platform::setMessageBoxSink(
        [&](std::u16string_view caption, std::u16string_view text, platform::MessageBoxButtons buttons) {
            shown.push_back(std::u16string(caption) + u"|" + std::u16string(text) +
                            (buttons == platform::MessageBoxButtons::Ok ? u"|OK" : u"|other"));
            return int(platform::MESSAGE_BOX_OK);
        });
    windows::messageBox(u"Error", u"50% done \u2600");
    // Null caption and text reach the sink as empty strings.
    windows::messageBox(nullptr, nullptr);
    platform::setMessageBoxSink(nullptr);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], u"Error|50% done \u2600|OK");
    EXPECT_EQ(shown[1], u"||OK");
}

TEST(WindowsMessageBox, WithoutDialogsReturnsAtOnceAfterWritingToStandardError) {
    testing_support::CaptureStream capture;
    windows::messageBox(u"WARNING", u"No .bin for /scripts/a.!");
    EXPECT_EQ(capture.text(), "WARNING\nNo .bin for /scripts/a.!\n");
}

}  // namespace
