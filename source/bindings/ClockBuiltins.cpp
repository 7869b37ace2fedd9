/*
 * Builtins for the wall clock, the frame-rate cap, the cursor, the window size and quitting. Only
 * the builtins that need the application object, or that can fail on the clock, build
 * BuiltinArguments. The mouse, resolution, centre and full-screen builtins push at once and never
 * touch the failure flag. Window sizes are read from the video services on every call, never
 * cached here.
 */
#include "bindings/ClockBuiltins.h"

#include <ctime>
#include <string>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bindings/BuiltinLookups.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/VideoServices.h"
#include "math/Size.h"
#include "misc/TimeStamp.h"
#include "platform/Clock.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

void insertTimeField(bang::Dictionary& dictionary, const char16_t* key, int value) {
    // Script numbers are floats, so each integer field of the time is pushed as a float.
    dictionary.insert(Symbol(key), Token(static_cast<float>(value)));
}

Size2D clockBuiltinsWindowSize() { return framework::videoServices().windowSize(); }

}  // namespace

void builtin_localTime(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_localTime");
    const std::int64_t seconds = platform::calendarSeconds();
    std::tm local{};
    // When the seconds cannot be converted, the report carries the seconds count as decimal text,
    // and nothing is pushed.
    if (!misc::localTime(seconds, local)) {
        failNotFound(arguments, u"local time", string::fromUtf8(std::to_string(seconds)));
        return;
    }
    bang::Dictionary time;
    time.insert(Symbol(u"ascii"), Token(misc::timeStamp(local)));
    // The std::tm values go out unchanged: the year counts from 1900 and the month from 0, so year
    // 1900 + 110 is pushed as 110 and January as 0.
    insertTimeField(time, u"year", local.tm_year);
    insertTimeField(time, u"month", local.tm_mon);
    insertTimeField(time, u"dayOfWeek", local.tm_wday);
    insertTimeField(time, u"dayOfYear", local.tm_yday);
    insertTimeField(time, u"day", local.tm_mday);
    insertTimeField(time, u"hour", local.tm_hour);
    insertTimeField(time, u"minute", local.tm_min);
    insertTimeField(time, u"second", local.tm_sec);
    interpreter.push(Token(time));
}

void builtin_capFramerate(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_capFramerate");
    Symbol enable;
    if (!arguments.popSymbol(u"enable", enable)) return;
    // Every symbol but `false` turns the cap on.
    if (Framework* application = requireFramework(arguments))
        application->setFramerateCapped(enable != bang::falseSymbol());
}

void builtin_isFramerateCapped(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_isFramerateCapped");
    // Pushes the framework's current cap as a script boolean.
    if (Framework* application = requireFramework(arguments))
        interpreter.push(Token::fromBool(application->isFramerateCapped()));
}

void builtin_mouseX(bang::Interpreter& interpreter, std::int32_t&) {
    // One coordinate per builtin, taken from the input singleton's cursor position at the time of
    // the call.
    interpreter.push(Token(framework::Input::instance()->cursorPosition().x));
}

void builtin_mouseY(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(framework::Input::instance()->cursorPosition().y));
}

void builtin_resolutionX(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(static_cast<float>(clockBuiltinsWindowSize().w)));
}

void builtin_resolutionY(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(static_cast<float>(clockBuiltinsWindowSize().h)));
}

void builtin_resolution(bang::Interpreter& interpreter, std::int32_t&) {
    // The size is pushed as a single array, not as two numbers.
    interpreter.push(clockBuiltinsWindowSize().toArray());
}

void builtin_screenCenterX(bang::Interpreter& interpreter, std::int32_t&) {
    // Kept as a float: a window 1025 pixels wide gives 512.5.
    interpreter.push(Token(static_cast<float>(clockBuiltinsWindowSize().w) * 0.5f));
}

void builtin_screenCenterY(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(static_cast<float>(clockBuiltinsWindowSize().h) * 0.5f));
}

void builtin_screenCenter(bang::Interpreter& interpreter, std::int32_t&) {
    // Whole pixels: an odd size loses its half pixel here, unlike screenCenterX and Y.
    const Size2D size = clockBuiltinsWindowSize();
    // Integer division: 1025 / 2 gives 512, and 769 / 2 gives 384.
    interpreter.push(Size2D(size.w / 2, size.h / 2).toArray());
}

void builtin_quit(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_quit");
    // The rest of the frame still runs; the main loop stops before its next pass.
    if (Framework* application = requireFramework(arguments)) application->requestQuit();
}

void builtin_fullScreenEnabled(bang::Interpreter& interpreter, std::int32_t&) {
    // Needs no arguments and never fails; it asks the video services directly.
    interpreter.push(Token::fromBool(framework::videoServices().isFullScreen()));
}

}  // namespace bindings
