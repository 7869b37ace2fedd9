#include <gtest/gtest.h>

#include <string>

#include "error/ErrorReport.h"
#include "framework/FrameworkErrorReport.h"
#include "FrameworkTesting.h"
#include "platform/MessageBox.h"
#include "support/TestSupport.h"

namespace {

using framework_testing::FrameworkFixture;

class FrameworkErrorReportTest : public FrameworkFixture {};

TEST_F(FrameworkErrorReportTest, DeviceFailuresAreReportedWithoutABoxAndTheRunGoesOn) {
    struct Case {
        void (*report)();
        std::string text;
    };
    const Case cases[] = {
        {[] { error::reportDirect3DError(static_cast<std::int32_t>(0x887601C2u), u".\\source\\framework\\DirectXShell",
                                         169, "WndProc"); },
         "Direct3D Error\n.\\source\\framework\\DirectXShell(169)\n\nWndProc()\n\nUnknown Error\n"},
        {[] { error::reportDirect3DError(0, u"canvas", 3, "f"); }, "Direct3D Error\ncanvas(3)\n\nf()\n\nNo Error\n"},
        {[] { error::reportDirectSoundError(static_cast<std::int32_t>(0x88780096u), u"player", 9, "play"); },
         "DirectSound Error\nplayer(9)\n\nplay()\n\nDSERR_BUFFERLOST\n"},
    };
    for (const Case& c : cases) {
        testing_support::CaptureStream capture;
        c.report();
        const std::string text = capture.text();
        EXPECT_EQ(text.substr(0, c.text.size()), c.text);
        EXPECT_GT(text.size(), c.text.size());   // then the call stack
        EXPECT_EQ(text.find("\nError\n"), std::string::npos);   // no box
    }
}

TEST(DeviceErrorNamesTest, DirectSoundAndExceptionNames) {
    struct Case {
        std::uint32_t code;
        const char16_t* name;
    };
    const Case sound[] = {
        {0, u"No Error"},
        {0x80004002u, u"DSERR_NOINTERFACE"},
        {0x80004005u, u"DSERR_GENERIC"},
        {0x80070057u, u"DSERR_INVALIDPARAM"},
        {0x88780032u, u"DSERR_INVALIDCALL"},
        {0x887800AAu, u"DSERR_UNINITIALIZED"},
        {0x88780001u, u"Unknown Error"},
    };
    for (const Case& c : sound)
        EXPECT_EQ(std::u16string(error::directSoundErrorName(static_cast<std::int32_t>(c.code)).text()), c.name);

    const Case exceptions[] = {
        {0xC0000005u, u"access violation"},
        {0x80000001u, u"guard page violation"},
        {0xC00000FDu, u"stack overflow"},
        {0xC0000094u, u"int divide by zero"},
        {1234u, u"1234"},
    };
    for (const Case& c : exceptions) EXPECT_EQ(std::u16string(error::exceptionName(c.code).text()), c.name);
}

TEST_F(FrameworkErrorReportTest, WarningWithoutDialogsGoesToStandardErrorAndReturns) {
    // No sink: with MAROVA2_NO_DIALOGS the box itself writes to standard error.
    testing_support::CaptureStream capture;
    error::warning(u"island/Island", 42, "island::Island::read", u"no \"paths\" in 100% of it");
    const std::string text = capture.text();
    const std::string report = "island/Island(42)\n\nisland::Island::read()\n\nno \"paths\" in 100% of it\n\n";
    const std::string head = "WARNING\n" + report + "\nError\n" + report + "\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_FALSE(error::isShowingError());
}

TEST_F(FrameworkErrorReportTest, ErrorBoxLeavesFullScreenFirst) {
    framework::standin::WindowObject::create(nullptr, 800, 600, true);
    bool fullScreenWhileShown = true;
    platform::setMessageBoxSink([&](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) {
        fullScreenWhileShown = window().isFullScreen();
        return int(platform::MESSAGE_BOX_OK);
    });
    {
        testing_support::CaptureStream quiet;
        error::warning(u"f", 1, "g", String(u"look"), true);
    }
    platform::setMessageBoxSink(nullptr);
    EXPECT_FALSE(fullScreenWhileShown);

    // A warning without a box leaves the window as it is.
    framework::standin::WindowObject::create(nullptr, 800, 600, true);
    {
        testing_support::CaptureStream quiet;
        error::warning(u"f", 1, "g", u"quiet", false);
    }
    EXPECT_TRUE(window().isFullScreen());
}

TEST_F(FrameworkErrorReportTest, LabelTextGoesToTheLog) {
    testing_support::CaptureStream capture;
    error::drawLabel(nullptr, math::Vector2D(10, 20), String(u"fps 30"));
    const std::string text = capture.text();
    EXPECT_NE(text.find("elapsed ticks): fps 30\n"), std::string::npos) << text;
}

}  // namespace
