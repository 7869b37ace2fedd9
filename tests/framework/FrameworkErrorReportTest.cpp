/*
 * Checks how the framework reports errors. Device failures from Direct3D and DirectSound go to
 * standard error with a call stack and no box. Device result codes and exception codes are turned
 * into names. Warnings either show a message box or fall back to standard error. A small label is
 * drawn on the canvas. Each test runs on FrameworkFixture, which installs a test application, a
 * manual clock and a shell. Output is read with CaptureStream, and a message box sink stands in
 * for the box so a test can see when it is shown. The label test installs a recording TextServices
 * and removes it again at the end.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "error/ErrorReport.h"
#include "framework/FrameworkErrorReport.h"
#include "framework/TextServices.h"
#include "FrameworkTesting.h"
#include "platform/MessageBox.h"
#include "support/TestSupport.h"

namespace {

using framework_testing::FrameworkFixture;

class FrameworkErrorReportTest : public FrameworkFixture {};

// Each device report runs without a box and the run goes on, so one test can make several reports
// in a row.
TEST_F(FrameworkErrorReportTest, DeviceFailuresAreReportedWithoutABoxAndTheRunGoesOn) {
    struct Case {
        void (*report)();
        std::string text;
    };
    // Each expected head is the kind of error, then the file and line, then the function with
    // "()", then the name of the code. A code the table does not know gives "Unknown Error", and
    // zero gives "No Error".
    const Case cases[] = {
        {[] { error::reportDirect3DError(static_cast<std::int32_t>(0x887601C2u), u".\\source\\framework\\DirectXShell",
                                         169, "WndProc"); },
         "Direct3D Error\n.\\source\\framework\\DirectXShell(169)\n\nWndProc()\n\nUnknown Error\n"},
        {[] { error::reportDirect3DError(0, u"canvas", 3, "f"); }, "Direct3D Error\ncanvas(3)\n\nf()\n\nNo Error\n"},
        {[] { error::reportDirectSoundError(static_cast<std::int32_t>(0x88780096u), u"player", 9, "play"); },
         "DirectSound Error\nplayer(9)\n\nplay()\n\nDSERR_BUFFERLOST\n"},
    };
    for (const Case& c : cases) {
        // The capture is made inside the loop, so each case's text is checked on its own.
        testing_support::CaptureStream capture;
        c.report();
        const std::string text = capture.text();
        // Only the head is compared, because the call stack that follows is not fixed text.
        EXPECT_EQ(text.substr(0, c.text.size()), c.text);
        EXPECT_GT(text.size(), c.text.size());   // then the call stack
        // "\nError\n" is the caption a box writes when it falls back to standard error, as the
        // warning test shows. Its absence means no box was opened.
        EXPECT_EQ(text.find("\nError\n"), std::string::npos);   // no box
    }
}

// The codes are kept unsigned in the table and cast to a signed 32-bit value at the call. That way
// a code with the high bit set, such as 0x80004005, reaches directSoundErrorName with the same
// bits. exceptionName takes the unsigned code as it is, and a code it has no name for comes back
// as its decimal digits, for example 1234 gives "1234".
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

// The expected text is the "WARNING" report followed by the box's own "Error" copy of the same
// report. The quotes and the percent sign in the message come out verbatim. isShowingError is
// false afterwards, so warning has returned and no box is left open.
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

// A warning that shows a box must leave full screen before the box appears. The sink records the
// window state at the moment the box is shown.
TEST_F(FrameworkErrorReportTest, ErrorBoxLeavesFullScreenFirst) {
    framework::standin::WindowObject::create(nullptr, 800, 600, true);
    // This starts true, so a sink that is never called also fails the check.
    bool fullScreenWhileShown = true;
    platform::setMessageBoxSink([&](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) {
        fullScreenWhileShown = window().isFullScreen();
        return int(platform::MESSAGE_BOX_OK);
    });
    {
        testing_support::CaptureStream quiet;
        // The final true asks for a box, so the sink is called.
        error::warning(u"f", 1, "g", String(u"look"), true);
    }
    // The sink captures locals of this test by reference, so it is removed before they go out of
    // scope.
    platform::setMessageBoxSink(nullptr);
    EXPECT_FALSE(fullScreenWhileShown);

    // A warning without a box leaves the window as it is.
    framework::standin::WindowObject::create(nullptr, 800, 600, true);
    {
        testing_support::CaptureStream quiet;
        // With false no box is shown, and the window stays full screen.
        error::warning(u"f", 1, "g", u"quiet", false);
    }
    EXPECT_TRUE(window().isFullScreen());
}

// Text services whose lines measure every character as a cell of 10 by 20 and
// record what they were asked to fill and draw, in order.
class LabelTextServices : public framework::TextServices {
public:
    // A Line keeps the text, position and alignment it is given. Its fills and draws are written
    // to the owner's log as text, so a test can compare exact strings.
    class Line : public framework::TextLine {
    public:
        Line(LabelTextServices& owner, Symbol font) : m_owner(owner), m_font(font) {}
        void setText(const String& text) override { m_text = text; }
        // Each character is 10 wide, so "fps 30" (6 characters) is 60 by 20.
        float width() const override { return 10.0f * static_cast<float>(m_text.numChars()); }
        float height() const override { return 20.0f; }
        void setPosition(const math::Vector2D& position) override { m_position = position; }
        void setAlignment(const math::Vector2D& alignment) override { m_alignment = alignment; }
        void setColor(const Color&) override {}
        // The colour's alpha is logged so the test can see the box is half transparent.
        void fillBounds(video::Canvas&, const Color& color, float padX, float padY) override {
            // The box the formatted text fills: its bounds grown by the padding.
            const float x = m_position.x - m_alignment.x * width() - padX;
            // For the first case the label asks for alignment (0, 0.5) at (15, 20) with padding 5
            // and 2.5. That gives x = 15 − 0·60 − 5 = 10 and y = 20 − 0.5·20 − 2.5 = 7.5. x and
            // width are printed as whole numbers, while y and height go through std::to_string as
            // floats, hence "7.500000".
            const float y = m_position.y - m_alignment.y * height() - padY;
            m_owner.log.push_back("fill " + std::to_string(int(x)) + " " + std::to_string(y) + " " +
                                  std::to_string(int(width() + 2 * padX)) + " " + std::to_string(height() + 2 * padY) +
                                  " alpha " + std::to_string(color.m_a));
        }
        void render(video::Canvas&) override {
            m_owner.log.push_back("text " + m_text.toUtf8() + " in " + m_font.toString().toUtf8() + " at " +
                                  std::to_string(int(m_position.x)) + " " + std::to_string(int(m_position.y)));
        }

    private:
        // The owning services object must outlive its lines, because each fill and render appends
        // to its log.
        LabelTextServices& m_owner;
        Symbol m_font;
        String m_text;
        math::Vector2D m_position;
        math::Vector2D m_alignment;
    };

    // Each line remembers the font it was made for, and render prints it. This shows the label
    // asks for fontSystem.
    std::unique_ptr<framework::TextLine> newLine(Symbol font) override { return std::make_unique<Line>(*this, font); }

    // The log is shared by all lines and holds their calls in the order they happened.
    std::vector<std::string> log;
};

TEST_F(FrameworkErrorReportTest, TheLabelDrawsItsBoxAndTextInsideTheWindow) {
    standInWindow(800, 600);
    auto services = std::make_unique<LabelTextServices>();
    LabelTextServices& text = *services;
    framework::installTextServices(std::move(services));
    // The label only hands the canvas on; these lines never touch it.
    alignas(std::max_align_t) unsigned char storage[16] = {};
    // The label only passes the canvas on to these lines, which ignore it. Any non-null pointer is
    // enough to get past the null check shown at the end of the test.
    auto* canvas = reinterpret_cast<video::Canvas*>(storage);

    const struct {
        float x;
        const char* box;
        const char* text;
    } cases[] = {
        // "fps 30": 60 by 20, in a box 70 by 25 centred on y 20.
        {10, "fill 10 7.500000 70 25.000000 alpha 0.500000", "text fps 30 in fontSystem at 15 20"},
        {-20, "fill 0 7.500000 70 25.000000 alpha 0.500000", "text fps 30 in fontSystem at 5 20"},
        {790, "fill 730 7.500000 70 25.000000 alpha 0.500000", "text fps 30 in fontSystem at 735 20"},
    };
    // The box is 70 wide, and the text sits 5 inside it. At x = 10 nothing is clamped. At x = −20
    // the box is pushed to 0, so the text is at 5. At x = 790 the box would pass the 800-wide
    // window, so it starts at 800 − 70 = 730 and the text is at 735.
    for (const auto& c : cases) {
        text.log.clear();
        error::drawLabel(canvas, math::Vector2D(c.x, 20), String(u"fps 30"));
        // Streaming c.x names the failing case.
        EXPECT_EQ(text.log, (std::vector<std::string>{c.box, c.text})) << c.x;
    }
    text.log.clear();
    // A null canvas asks nothing of the text services.
    error::drawLabel(nullptr, math::Vector2D(10, 20), String(u"fps 30"));
    EXPECT_TRUE(text.log.empty());
    // The recording services are removed so later tests do not draw through them.
    framework::installTextServices(nullptr);
}

}  // namespace
