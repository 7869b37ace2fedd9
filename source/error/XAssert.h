#pragma once
// Assertions and checks, reported through the process-wide assertion handler.
//
// XCHECK: compiled into both programs; guards conditions that must hold in every
//         build (mostly binary file reading and writing).
// XASSERT: compiled into the postcard program's build only (MAROVA2_POSTCARD_BUILD);
//          the game omits it entirely, the expression is not evaluated.
// The _MESSAGE forms add a message (const char16_t*); the handler never uses a
// message as a format.
//
// Every installed handler ends the process with exit code -1: a failed assertion
// or check never returns to its caller.
//
// The handler's operation is called `assert`, like the C library's macro. It is
// declared with its name in parentheses so that this header works whether or not
// <cassert> was included first; code that calls it directly in a file that also
// includes <cassert> writes the name in parentheses too: (handler->assert)(...).

class String;

namespace error {

// The default handler: writes "ASSERT: <file>(<line>) <function>() <expression>"
// (and ": <message>") to standard error, shows the same text in a message box
// captioned "Error" and ends the process with exit code -1.
class AssertHandler {
public:
    virtual ~AssertHandler();
    virtual void(assert)(const char16_t* expression, const char16_t* file, int line, const char* function);
    // Forwards to assertMessage with the message's text.
    virtual void(assert)(const char16_t* expression, const char16_t* file, int line, const char* function,
                         const String& message);
    virtual void assertMessage(const char16_t* expression, const char16_t* file, int line, const char* function,
                               const char16_t* message);
};

// The game's handler: reports through error::errorReport with the title
// "ASSERTION FAILED" and a message box, then ends the process with exit code -1.
class KorveldAssertHandler : public AssertHandler {
public:
    ~KorveldAssertHandler() override;
    using AssertHandler::assert;
    void(assert)(const char16_t* expression, const char16_t* file, int line, const char* function) override;
    void assertMessage(const char16_t* expression, const char16_t* file, int line, const char* function,
                       const char16_t* message) override;

    // Forwards to assertFailedMessage without a message.
    void assertFailed(const char16_t* expression, const char16_t* file, int line, const char* function);
    // The report: "<file>(<line>)\n\n<function>()\n\n<expression>[: <message>]\n".
    void assertFailedMessage(const char16_t* expression, const char16_t* file, int line, const char* function,
                             const char16_t* message);
};

// The installed handler; when none is installed, a default AssertHandler is made
// and installed.
AssertHandler* assertHandler();
// Deletes the installed handler and installs `handler`, which the process then
// owns. A null handler is a fatal error of the C library's own assertion.
void setAssertHandler(AssertHandler* handler);
// Deletes the installed handler and leaves none.
void clearAssertHandler();

// Reports a failed test to the installed handler (which ends the process): to
// assert when message is null, to assertMessage otherwise.
void reportFailedAssertion(const char16_t* expression, const char16_t* file, int line, const char* function,
                           const char16_t* message);

}  // namespace error

#define XCHECK(expr)                                                                                   \
    do {                                                                                               \
        if (!(expr)) ::error::reportFailedAssertion(u"" #expr, u"" __FILE__, __LINE__, __func__, nullptr); \
    } while (0)

#define XCHECK_MESSAGE(expr, message)                                                                  \
    do {                                                                                               \
        if (!(expr)) ::error::reportFailedAssertion(u"" #expr, u"" __FILE__, __LINE__, __func__, (message)); \
    } while (0)

#if defined(MAROVA2_POSTCARD_BUILD)
#define MAROVA2_ASSERTIONS 1
#define XASSERT(expr) XCHECK(expr)
#define XASSERT_MESSAGE(expr, message) XCHECK_MESSAGE(expr, message)
#else
#define MAROVA2_ASSERTIONS 0
#define XASSERT(expr) ((void)0)
#define XASSERT_MESSAGE(expr, message) ((void)0)
#endif
