/*
 * Checks how failed assertions are reported and routed. The default handler and the game's
 * KorveldAssertHandler each write a report, show it in a box and end the process with code 255.
 * The tests watch this in gtest death-test children, where showBoxesOnStandardError turns each box
 * into a line on standard error. One global handler is in use at a time. setAssertHandler installs
 * it and takes ownership, assertHandler creates a default when none is set, and clearAssertHandler
 * deletes the current one. TearDown calls clearAssertHandler, so each test starts without a
 * handler. RecordingHandler stands in for a real handler to show which checks reach it and with
 * what arguments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "error/XAssert.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "string/XString.h"

namespace {

// A regular expression matching `text` literally.
std::string literal(const std::string& text) {
    // Puts a backslash before each regular-expression metacharacter. For example "f(1) g()"
    // becomes "f\(1\) g\(\)", so report text with parentheses, brackets or dots matches character
    // for character.
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// In a child about to report: every message box goes to standard error as
// "[Caption] text (n characters)" so that the parent sees it.
void showBoxesOnStandardError() {
    // The sink replaces the real box, so nothing waits for a user. It prints the text length in
    // UTF-16 units, which lets a test see where a long report was cut.
    platform::setMessageBoxSink([](std::u16string_view caption, std::u16string_view text, platform::MessageBoxButtons) {
        std::fprintf(stderr, "[%s] %s (%zu characters)\n", platform::toUtf8(caption).c_str(),
                     platform::toUtf8(text).c_str(), text.size());
        // Answering OK lets the handler go on past the box to its exit.
        return int(platform::MESSAGE_BOX_OK);
    });
}

class AssertHandlerTest : public ::testing::Test {
protected:
    // Clearing also deletes the handler a test installed, so the next test again starts from the
    // default.
    void TearDown() override { error::clearAssertHandler(); }
};

// ---- the default handler ----------------------------------------------------

TEST_F(AssertHandlerTest, DefaultHandlerReportsOnStandardErrorAndInABoxThenExits) {
    struct Case {
        const char* what;
        void (*report)();
        std::string line;
    };
    // The expected default line is "ASSERT: file(line) function() expression", followed by ":
    // message" when one is given and then a line feed. The member name assert is written in
    // parentheses so that a function-like assert macro cannot expand there.
    const Case cases[] = {
        {"without message",
         [] { (error::assertHandler()->assert)(u"a > b", u"source/x/File", 42, "myFunction"); },
         "ASSERT: source/x/File(42) myFunction() a > b\n"},
        {"with message",
         [] { error::assertHandler()->assertMessage(u"n == 0", u"source/x/File", 7, "f", u"bad count"); },
         "ASSERT: source/x/File(7) f() n == 0: bad count\n"},
        {"message as String",
         [] { (error::assertHandler()->assert)(u"ok", u"file", 1, "g", String(u"from a String")); },
         "ASSERT: file(1) g() ok: from a String\n"},
        {"percent signs are no format",
         [] { error::assertHandler()->assertMessage(u"p % 2", u"f%s", 3, "h", u"100% %d %s done"); },
         "ASSERT: f%s(3) h() p % 2: 100% %d %s done\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The child first writes the report line itself, then the box line with caption "[Error]".
        // The count includes the line feed: "ASSERT: file(1) g() ok: from a String\n" is 38
        // characters.
        EXPECT_EXIT(
            {
                showBoxesOnStandardError();
                c.report();
            },
            ::testing::ExitedWithCode(255),
            literal(c.line + "[Error] " + c.line + " (" + std::to_string(c.line.size()) + " characters)\n"));
    }
}

// The 5000-character message makes the box text stop at 4095 characters, so it ends in m's instead
// of the report's line feed.
TEST_F(AssertHandlerTest, DefaultReportIsCutTo4095Characters) {
    EXPECT_EXIT(
        {
            showBoxesOnStandardError();
            const std::u16string longMessage(5000, u'm');
            error::assertHandler()->assertMessage(u"e", u"f", 1, "g", longMessage.c_str());
        },
        ::testing::ExitedWithCode(255), "\\[Error\\] ASSERT: f\\(1\\) g\\(\\) e: m+ \\(4095 characters\\)\n");
}

// The check reports its own expression text, the file and line where it stands, and the enclosing
// function, which inside a gtest test is TestBody.
TEST_F(AssertHandlerTest, FailedCheckEndsTheProcessThroughTheDefaultHandler) {
    EXPECT_EXIT(
        {
            showBoxesOnStandardError();
            const int count = 2;
            XCHECK(count == 3);
        },
        ::testing::ExitedWithCode(255), "ASSERT: [^\n]*AssertHandlerTest\\.cpp\\([0-9]+\\) TestBody\\(\\) count == 3\n");
    // The pattern spans the end of the report line and the start of the box line, which shows the
    // written report comes before the box.
    EXPECT_EXIT(
        {
            showBoxesOnStandardError();
            XCHECK_MESSAGE(false, u"50% read");
        },
        ::testing::ExitedWithCode(255), "TestBody\\(\\) false: 50% read\n\\[Error\\] ASSERT: ");
}

// ---- the game's handler -----------------------------------------------------

TEST_F(AssertHandlerTest, GameHandlerShowsTheFatalReportThenExits) {
    struct Case {
        const char* what;
        void (*report)();
        std::string text;
    };
    // The game handler's text is "file(line)", a blank line, "function()", a blank line, then the
    // expression with ": message" when a message is given, and a line feed. Percent signs stay as
    // written.
    const Case cases[] = {
        {"without message",
         [] { (error::assertHandler()->assert)(u"buffer.readBytes( &m_x, 16 )", u"math/Rectangle", 383,
                                               "math::Rectangle::deserialize"); },
         "math/Rectangle(383)\n\nmath::Rectangle::deserialize()\n\nbuffer.readBytes( &m_x, 16 )\n"},
        {"with message",
         [] { error::assertHandler()->assertMessage(u"false", u"string/XString", 12, "String::convertToASCII",
                                                    u"invalid char 100%s"); },
         "string/XString(12)\n\nString::convertToASCII()\n\nfalse: invalid char 100%s\n"},
        {"message as String",
         [] { (error::assertHandler()->assert)(u"x", u"f", 5, "g", String(u"msg")); },
         "f(5)\n\ng()\n\nx: msg\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trailing "[^\n]+\n" asks for at least one call-stack line after the box.
        EXPECT_EXIT(
            {
                showBoxesOnStandardError();
                error::setAssertHandler(new error::KorveldAssertHandler());
                c.report();
            },
            ::testing::ExitedWithCode(255),
            // Title, the text and a line feed, the box, then the call stack.
            literal("ASSERTION FAILED\n" + c.text + "\n[Error] " + c.text + " (" + std::to_string(c.text.size()) +
                    " characters)\n") +
                "[^\n]+\n");
    }
}

TEST_F(AssertHandlerTest, FailedCheckWithGameHandlerNamesTheCheck) {
    // The pattern is anchored at the start, so nothing may be written before the title.
    EXPECT_EXIT(
        {
            showBoxesOnStandardError();
            error::setAssertHandler(new error::KorveldAssertHandler());
            XCHECK(1 + 1 == 3);
        },
        ::testing::ExitedWithCode(255), "^ASSERTION FAILED\n[^\n]*AssertHandlerTest\\.cpp\\([0-9]+\\)\n\nTestBody\\(\\)\n\n1 \\+ 1 == 3\n");
}

// ---- installing handlers ----------------------------------------------------

// Records what it is told and returns, so the tests can follow the routing.
struct RecordingHandler : error::AssertHandler {
    // destroyed is optional. When given, the destructor increments it, so a test can count how
    // often the handler was deleted.
    explicit RecordingHandler(int* destroyed = nullptr) : destroyed(destroyed) {}
    ~RecordingHandler() override {
        if (destroyed) ++*destroyed;
    }
    using error::AssertHandler::assert;
    // Overriding one overload of assert would hide the base class's other overloads, such as the
    // one taking a String. The using-declaration above keeps them callable.
    void(assert)(const char16_t* expression, const char16_t* file, int line, const char* function) override {
        calls.push_back("assert " + platform::toUtf8(expression) + " " + function);
        lastFile = platform::toUtf8(file);
        lastLine = line;
    }
    void assertMessage(const char16_t* expression, const char16_t*, int, const char* function,
                       const char16_t* message) override {
        calls.push_back("assertMessage " + platform::toUtf8(expression) + " " + function + " " +
                        platform::toUtf8(message));
    }
    int* destroyed;
    std::vector<std::string> calls;
    std::string lastFile;
    // lastFile and lastLine are set only by the assert without a message.
    int lastLine = 0;
};

// With no handler installed, assertHandler makes a default and returns that same object on later
// calls. The default is not the game's handler.
TEST_F(AssertHandlerTest, AssertHandlerMakesADefaultWhenNoneIsInstalled) {
    error::clearAssertHandler();
    error::AssertHandler* handler = error::assertHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler, error::assertHandler());
    EXPECT_EQ(dynamic_cast<error::KorveldAssertHandler*>(handler), nullptr);
}

// setAssertHandler owns what it is given. Installing the current handler again keeps it,
// installing another deletes the previous one, and clearing deletes the current one.
TEST_F(AssertHandlerTest, InstallingReplacesAndDeletesThePreviousHandler) {
    int firstDestroyed = 0, secondDestroyed = 0;
    auto* first = new RecordingHandler(&firstDestroyed);
    error::setAssertHandler(first);
    EXPECT_EQ(error::assertHandler(), first);

    error::setAssertHandler(first);   // the installed one again: kept alive
    EXPECT_EQ(firstDestroyed, 0);
    EXPECT_EQ(error::assertHandler(), first);

    auto* second = new RecordingHandler(&secondDestroyed);
    error::setAssertHandler(second);
    EXPECT_EQ(firstDestroyed, 1);
    EXPECT_EQ(error::assertHandler(), second);

    error::clearAssertHandler();
    EXPECT_EQ(secondDestroyed, 1);
    EXPECT_NE(error::assertHandler(), second);
}

// In every build, not only where the C library's assert is compiled in.
TEST_F(AssertHandlerTest, InstallingNoHandlerIsFatal) {
    // A null handler is refused by a check that ends the process and names the failed expression,
    // whatever the build settings.
    EXPECT_DEATH(error::setAssertHandler(nullptr), "assertHandler && \"Invalid AssertHandler\"");
}

// Traced: the first XCHECK raises evaluated to 1 and holds. The second raises it to 2, fails and
// is reported. XCHECK_MESSAGE fails without changing it, and the XASSERT lines are not compiled
// in, so their increments never run.
TEST_F(AssertHandlerTest, ChecksReachTheHandlerAndAssertionsAreLeftOutOfTheGame) {
    auto* handler = new RecordingHandler();
    error::setAssertHandler(handler);

    int evaluated = 0;
    XCHECK(++evaluated == 1);                       // holds: nothing reported
    XCHECK(++evaluated == 5);
    XCHECK_MESSAGE(evaluated < 0, u"50% off");
    XASSERT(++evaluated == 100);                    // not compiled into the game
    XASSERT_MESSAGE(++evaluated == 100, u"never");

    EXPECT_EQ(MAROVA2_ASSERTIONS, 0);
    EXPECT_EQ(evaluated, 2);
    ASSERT_EQ(handler->calls.size(), 2u);
    EXPECT_EQ(handler->calls[0], "assert ++evaluated == 5 TestBody");
    EXPECT_EQ(handler->calls[1], "assertMessage evaluated < 0 TestBody 50% off");
    EXPECT_NE(handler->lastFile.find("AssertHandlerTest.cpp"), std::string::npos);
    EXPECT_GT(handler->lastLine, 0);
}

TEST_F(AssertHandlerTest, CheckFailingInsideTheHandlerEndsTheProcess) {
    struct FailingHandler : error::AssertHandler {
        using error::AssertHandler::assert;
        void(assert)(const char16_t*, const char16_t*, int, const char*) override {
            std::fputs("handler running\n", stderr);
            XCHECK(false);   // would report again and again
            std::fputs("handler returned\n", stderr);
        }
    };
    // The std::exit(0) after the check would give code 0, so code 255 with a single "handler
    // running" shows the process ended inside the handler's own failed check. The handler was not
    // entered again and did not return.
    EXPECT_EXIT(
        {
            error::setAssertHandler(new FailingHandler());
            XCHECK(false);
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "^handler running\n$");
}

}  // namespace
