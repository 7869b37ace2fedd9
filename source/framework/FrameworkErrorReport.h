#pragma once
// The framework's part of the error reports (the reporting path itself,
// errorReport, reportError and warning, is in error/ErrorReport.h): device
// failure reports, the crash report for the beta event log, the error label,
// and the hooks that join the framework's window, input and event log to the
// reporting path.

#include <cstdint>

#include "math/Color.h"
#include "math/Vector2D.h"
#include "string/XString.h"

namespace video {
class Canvas;
}

namespace error {

// A device failure: "<file>(<line>)\n\n<function>()\n\n<result name>\n" with the
// title "Direct3D Error", no box. Returns; the caller goes on.
void reportDirect3DError(std::int32_t result, const char16_t* file, int line, const char* function);
// The same with the DirectSound name of the code and the title "DirectSound Error".
void reportDirectSoundError(std::int32_t result, const char16_t* file, int line, const char* function);

// The device context's name of a result code: "No Error" for 0, "Unknown Error"
// for the codes it has no name for.
String direct3DErrorName(std::int32_t result);
// "No Error" for 0, the DSERR_ names, "Unknown Error" otherwise.
String directSoundErrorName(std::int32_t result);

// With the beta event log on: the event "crash" with the exception's name, the
// operating system and the memory status, then uploads the log.
void crashReport(std::uint32_t exceptionCode);
// "access violation" and the other names of the system's exception codes; the
// code in decimal for any other.
String exceptionName(std::uint32_t exceptionCode);

// A text label at a position: the text in the font "fontSystem" (through the
// framework's text services) in a box of the colour 10 pixels wider and 5
// higher than the text, its left edge at the position's x (kept inside the
// window), centred on the position's y. Nothing without a canvas. The second
// form in (1, 1, 1, 0.5).
void drawLabel(video::Canvas* canvas, const math::Vector2D& position, const String& text, const Color& color);
void drawLabel(video::Canvas* canvas, const math::Vector2D& position, const String& text);

// Joins the framework to the reporting path: before an error box opens the
// input lets the mouse go and the window leaves full screen; each report is
// copied into the beta event log when that is on. The Framework installs them.
void installFrameworkReportHooks();

}  // namespace error
