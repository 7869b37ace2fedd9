/*
 * Checks that the memory figures are plausible, and that lastErrorMessage reports errno in a
 * message box.
 */
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "windows/LastError.h"
#include "windows/MemoryStatus.h"

namespace {

TEST(WindowsMemoryStatus, GivesPlausibleFigures) {
    const windows::MemoryStatus status = windows::memoryStatus();
    EXPECT_GT(status.totalPhysical, 0u);
    EXPECT_LE(status.availablePhysical, status.totalPhysical);
    EXPECT_GE(status.memoryLoad, 0.0f);
    EXPECT_LE(status.memoryLoad, 100.0f);
}

TEST(WindowsLastError, ShowsTheCodeAndItsTextInAnErrorBox) {
    std::vector<std::u16string> shown;
    // The sink captures each box as "caption|text" and answers OK, so no box is actually shown.
    platform::setMessageBoxSink([&](std::u16string_view caption, std::u16string_view text, platform::MessageBoxButtons) {
        shown.push_back(std::u16string(caption) + u"|" + std::u16string(text));
        return int(platform::MESSAGE_BOX_OK);
    });
    errno = ENOENT;
    windows::lastErrorMessage();
    // The sink is removed before the assertions, so a failed ASSERT cannot leave it installed for
    // later tests.
    platform::setMessageBoxSink(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    // ENOENT is reported as code 2, followed by a non-empty description.
    EXPECT_EQ(shown[0].rfind(u"Error|Last error 2: ", 0), 0u);
    EXPECT_GT(shown[0].size(), std::u16string(u"Error|Last error 2: ").size());
}

}  // namespace
