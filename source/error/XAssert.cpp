#include "error/XAssert.h"

#include <cstdio>
#include <cstdlib>

#include "error/ErrorReport.h"
#include "misc/Symbol.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "string/XString.h"
#include "windows/MessageBox.h"

namespace error {

namespace {

AssertHandler* s_handler = nullptr;
bool s_reporting = false;

// Ends the process the way every handler does.
[[noreturn]] void endProcess() { std::exit(-1); }

const char16_t* orEmpty(const char16_t* text) { return text ? text : u""; }

// The default handler's report: the text goes to standard error as UTF-8 and
// into a box captioned "Error"; never used as a format itself.
[[noreturn]] void reportAndEnd(const char16_t* text) {
    std::fputs(platform::toUtf8(text).c_str(), stderr);
    std::fflush(stderr);
    windows::messageBox(u"Error", text);
    endProcess();
}

}  // namespace

// ---- AssertHandler --------------------------------------------------------

AssertHandler::~AssertHandler() = default;

void(AssertHandler::assert)(const char16_t* expression, const char16_t* file, int line, const char* function) {
    char16_t buffer[4096];
    platform::formatInto(buffer, 4096, u"ASSERT: %s(%d) %hs() %s\n", file, line, function, expression);
    reportAndEnd(buffer);
}

void(AssertHandler::assert)(const char16_t* expression, const char16_t* file, int line, const char* function,
                            const String& message) {
    assertMessage(expression, file, line, function, message.text());
}

void AssertHandler::assertMessage(const char16_t* expression, const char16_t* file, int line,
                                  const char* function, const char16_t* message) {
    char16_t buffer[4096];
    platform::formatInto(buffer, 4096, u"ASSERT: %s(%d) %hs() %s: %s\n", file, line, function, expression,
                         message);
    reportAndEnd(buffer);
}

// ---- KorveldAssertHandler -------------------------------------------------

KorveldAssertHandler::~KorveldAssertHandler() = default;

void(KorveldAssertHandler::assert)(const char16_t* expression, const char16_t* file, int line,
                                   const char* function) {
    assertFailed(expression, file, line, function);
}

void KorveldAssertHandler::assertMessage(const char16_t* expression, const char16_t* file, int line,
                                         const char* function, const char16_t* message) {
    assertFailedMessage(expression, file, line, function, message);
}

void KorveldAssertHandler::assertFailed(const char16_t* expression, const char16_t* file, int line,
                                        const char* function) {
    assertFailedMessage(expression, file, line, function, nullptr);
}

void KorveldAssertHandler::assertFailedMessage(const char16_t* expression, const char16_t* file, int line,
                                               const char* function, const char16_t* message) {
    static const Symbol title(u"ASSERTION FAILED");

    String text(orEmpty(file));
    text.concat(u"(");
    text.concat(string::fromInt(line));
    text.concat(u")\n\n");
    for (const char* p = function ? function : ""; *p; ++p) {
        text.concat(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    }
    text.concat(u"()\n\n");
    text.concat(orEmpty(expression));
    if (message) {
        text.concat(u": ");
        text.concat(message);
    }
    text.concat(u"\n");

    errorReport(title, text, true);
    endProcess();
}

// ---- the installed handler ------------------------------------------------

AssertHandler* assertHandler() {
    if (!s_handler) s_handler = new AssertHandler();
    return s_handler;
}

void setAssertHandler(AssertHandler* assertHandler) {
    // Fatal in every build, not only where the C library's assert is compiled in.
    if (!assertHandler) {
        std::fprintf(stderr, "%s:%d: %s: Assertion `assertHandler && \"Invalid AssertHandler\"' failed.\n", __FILE__,
                     __LINE__, __func__);
        std::fflush(stderr);
        std::abort();
    }
    if (assertHandler == s_handler) return;   // installing the installed one again must not free it
    delete s_handler;
    s_handler = assertHandler;
}

void clearAssertHandler() {
    delete s_handler;
    s_handler = nullptr;
}

void reportFailedAssertion(const char16_t* expression, const char16_t* file, int line, const char* function,
                           const char16_t* message) {
    // A test that fails while a report is being made (inside the handler itself)
    // would report again and again; end the process at once instead.
    if (s_reporting) endProcess();
    s_reporting = true;
    AssertHandler* handler = assertHandler();
    if (message) {
        handler->assertMessage(expression, file, line, function, message);
    } else {
        (handler->assert)(expression, file, line, function);
    }
    s_reporting = false;
}

}  // namespace error
