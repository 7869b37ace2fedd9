/*
 * Turns device result codes and system exception codes into names for reports, and ties the
 * framework into the shared reporting path. Device failures go through reportDeviceError, which
 * builds the place text with reportPlace, appends the code's name and hands it to errorReport. The
 * two hooks that installFrameworkReportHooks registers run around each report. beforeErrorBox lets
 * the mouse go and leaves full screen before a box opens. afterReport copies the report and its
 * stack into the beta event log. crashReport and afterReport both return at once while that log is
 * off, and both end by uploading it.
 */
#include "framework/FrameworkErrorReport.h"

#include <algorithm>
#include <memory>

#include "error/ErrorReport.h"
#include "bang/Token.h"
#include "framework/BetaLog.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/TextServices.h"
#include "framework/VideoServices.h"
#include "misc/Log.h"
#include "misc/Symbol.h"
#include "windows/MemoryStatus.h"
#include "windows/WindowsVersion.h"

namespace error {

namespace {

// One row of a lookup table: a result code and the name reports give it.
struct CodeName {
    std::uint32_t code;
    const char16_t* name;
};

// The DirectSound result codes by their names.
constexpr CodeName DIRECT_SOUND_ERRORS[] = {
    {0x80004002u, u"DSERR_NOINTERFACE"},        {0x80004005u, u"DSERR_GENERIC"},
    {0x80040110u, u"DSERR_NOAGGREGATION"},      {0x80070005u, u"DSERR_ACCESSDENIED"},
    {0x8007000Eu, u"DSERR_OUTOFMEMORY"},        {0x80070057u, u"DSERR_INVALIDPARAM"},
    {0x8878000Au, u"DSERR_ALLOCATED"},          {0x8878001Eu, u"DSERR_CONTROLUNAVAIL"},
    {0x88780032u, u"DSERR_INVALIDCALL"},        {0x88780046u, u"DSERR_PRIOLEVELNEEDED"},
    {0x88780064u, u"DSERR_BADFORMAT"},          {0x88780078u, u"DSERR_NODRIVER"},
    {0x88780082u, u"DSERR_ALREADYINITIALIZED"}, {0x88780096u, u"DSERR_BUFFERLOST"},
    {0x887800A0u, u"DSERR_OTHERAPPHASPRIO"},    {0x887800AAu, u"DSERR_UNINITIALIZED"},
};

// The system's exception codes by the names the crash report gives them.
constexpr CodeName EXCEPTIONS[] = {
    {0xC0000005u, u"access violation"},       {0xC000008Cu, u"array bounds exceeded"},
    {0x80000002u, u"datatype misalignment"},  {0xC000008Du, u"float denormal operand"},
    {0xC000008Eu, u"float divide by zero"},   {0x80000001u, u"guard page violation"},
    {0xC000001Du, u"illegal instruction"},    {0xC0000094u, u"int divide by zero"},
    {0xC00000FDu, u"stack overflow"},
};

// Walks the table in order and returns the first row whose code matches, or null, so each caller
// picks its own fallback text.
template <std::size_t N>
const char16_t* findName(const CodeName (&table)[N], std::uint32_t code) {
    for (const CodeName& entry : table)
        if (entry.code == code) return entry.name;
    return nullptr;
}

// Shared body of both device reports; the final false tells errorReport not to open a box, so the
// caller carries on after the report.
void reportDeviceError(const char16_t* title, const String& name, const char16_t* file, int line,
                       const char* function) {
    String text = reportPlace(file, line, function);
    text.concat(name);
    text.concat(u"\n");
    errorReport(Symbol(title), text, false);
}

void beforeErrorBox() {
    // The input is touched only once a Framework exists, and full screen is left only when there
    // is a window, so this hook does nothing harmful early in start-up.
    if (Framework::exists()) framework::Input::instance()->grabMouse(false);
    if (framework::videoServices().hasWindow()) framework::videoServices().setFullScreen(false);
}

// Runs after every report and records nothing while the log is off. The stack frames are joined
// with a newline between them and none after the last: frames a and b give "a\nb", and no frames
// give an empty event.
void afterReport(Symbol title, const String& message, const container::Vector<String>& stack) {
    BetaLog* log = BetaLog::instance();
    if (!log->isEnabled()) return;
    log->addEvent(title, bang::Token(message));
    String joined;
    for (unsigned i = 0; i < stack.size(); ++i) {
        if (i > 0) joined.concat(u"\n");
        joined.concat(stack.get(i));
    }
    log->addEvent(Symbol(u"stackTrace"), bang::Token(joined));
    log->upload();
}

}  // namespace

void reportDirect3DError(std::int32_t result, const char16_t* file, int line, const char* function) {
    reportDeviceError(u"Direct3D Error", direct3DErrorName(result), file, line, function);
}

void reportDirectSoundError(std::int32_t result, const char16_t* file, int line, const char* function) {
    reportDeviceError(u"DirectSound Error", directSoundErrorName(result), file, line, function);
}

// No table here, unlike the sound codes: the video services name the code.
String direct3DErrorName(std::int32_t result) { return framework::videoServices().errorName(result); }

String directSoundErrorName(std::int32_t result) {
    // Zero is answered first because the table has no row for it.
    if (result == 0) return String(u"No Error");
    // The signed result is reinterpreted as unsigned, so a negative result matches the table by
    // its bit pattern.
    const char16_t* name = findName(DIRECT_SOUND_ERRORS, static_cast<std::uint32_t>(result));
    return String(name ? name : u"Unknown Error");
}

String exceptionName(std::uint32_t exceptionCode) {
    const char16_t* name = findName(EXCEPTIONS, exceptionCode);
    // A code with no name still reaches the report, as its decimal number.
    return name ? String(name) : string::fromUInt(exceptionCode);
}

void crashReport(std::uint32_t exceptionCode) {
    BetaLog* log = BetaLog::instance();
    if (!log->isEnabled()) return;
    log->addEvent(Symbol(u"crash"), bang::Token(exceptionName(exceptionCode)));
    log->addEvent(Symbol(u"OS version"), bang::Token(windows::versionName()));
    // The memory status is taken once, so the three memory events describe the same moment.
    const windows::MemoryStatus memory = windows::memoryStatus();
    log->addEvent(Symbol(u"memory: percent used"), bang::Token(string::fromFloat(memory.memoryLoad)));
    log->addEvent(Symbol(u"memory: total physical"), bang::Token(string::fromUInt(memory.totalPhysical)));
    log->addEvent(Symbol(u"memory: free physical"), bang::Token(string::fromUInt(memory.availablePhysical)));
    log->upload();
}

void drawLabel(video::Canvas* canvas, const math::Vector2D& position, const String& text, const Color& color) {
    // The font symbol is built on the first call only and reused afterwards.
    static const Symbol FONT(u"fontSystem");
    if (!canvas) return;
    const std::unique_ptr<framework::TextLine> label = framework::textServices().newLine(FONT);
    label->setText(text);
    label->setAlignment(math::Vector2D(0.0f, 0.5f));
    // The box is 10 wider than the text, and x is clamped so the box stays inside the window.
    // Example: in a window 800 wide with text 90 wide, boxWidth is 100, so x = 750 becomes 700 and
    // x = -20 becomes 0. When the box is wider than the window, min gives a negative value and max
    // pins it to 0.
    const float boxWidth = label->width() + 10.0f;
    const float windowWidth = static_cast<float>(framework::videoServices().windowSize().w);
    const float x = std::max(0.0f, std::min(position.x, windowWidth - boxWidth));
    // The text starts 5 past the box's left edge, matching the 5 the fill adds on each side.
    label->setPosition(math::Vector2D(x + 5.0f, position.y));
    // The text's box grown by 5 to the sides and 2.5 up and down: box width =
    // text width + 10 and box height = text height + 5, centred on the position's y.
    label->fillBounds(*canvas, color, 5.0f, 2.5f);
    label->render(*canvas);
}

void drawLabel(video::Canvas* canvas, const math::Vector2D& position, const String& text) {
    drawLabel(canvas, position, text, Color(1.0f, 1.0f, 1.0f, 0.5f));
}

// Sets both hooks in one call, replacing whatever hooks were installed before.
void installFrameworkReportHooks() {
    ReportHooks hooks;
    hooks.beforeErrorBox = beforeErrorBox;
    hooks.afterReport = afterReport;
    setReportHooks(hooks);
}

}  // namespace error
