/*
 * Saves the rendered window as a numbered sequence of pictures and, while capturing, draws a
 * pointer billboard so the cursor appears in them. read fills the settings from a dictionary and
 * may switch capture on. render draws the pointer during the frame, and frameRendered runs after
 * it. frameRendered reads the window through the Canvas singleton, converts the result to RGB888,
 * writes a JPEG or PNG, then advances the number. m_frame and m_skipCounter carry the sequence
 * from one call to the next.
 */
#include "video/Capture.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "file/XFile.h"
#include "framework/Input.h"
#include "math/Rectangle.h"
#include "math/Size.h"
#include "surface/JPEGLoader.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

namespace {

constexpr const char16_t* CAPTURE_READER = u"video::Capture::read";
// The place the capture's warnings name.
constexpr const char16_t* REPORT_FILE = u".\\source\\video\\Capture";
constexpr const char* REPORT_FUNCTION = "video::Capture::frameRendered";
constexpr int FOLDER_LINE = 124;
constexpr int JPEG_LINE = 139;
constexpr int PNG_LINE = 143;

// At least four digits, zero-padded.
String pictureNumber(std::uint32_t frame) {
    // Zeros are put in front until the text is four wide, and longer numbers stay whole: 7 gives
    // "0007", 12345 gives "12345".
    String digits = string::fromUInt(frame);
    while (digits.numChars() < 4) digits = u'0' + digits;
    return digits;
}

}  // namespace

void Capture::read(const bang::Dictionary& settings) {
    bang::lookup(settings, Symbol(u"folder"), bang::TYPE_STRING, m_folder, CAPTURE_READER);
    bang::lookup(settings, Symbol(u"base"), bang::TYPE_STRING, m_base, CAPTURE_READER);
    bang::lookup(settings, Symbol(u"frame"), bang::TYPE_NUM, m_frame, CAPTURE_READER);
    bang::lookup(settings, Symbol(u"skip"), bang::TYPE_NUM, m_skip, CAPTURE_READER);
    bang::lookup(settings, Symbol(u"showMouse"), bang::TYPE_SYMBOL, m_showMouse, CAPTURE_READER);
    Symbol format;
    if (bang::lookup(settings, Symbol(u"format"), bang::TYPE_SYMBOL, format, CAPTURE_READER)) {
        // The extension keeps the symbol's text as written, and only the format test ignores case:
        // "PNG" gives extension "PNG" with FORMAT_PNG, while "bmp" sets extension "bmp" and leaves
        // m_format as it was.
        m_extension = format.toString();
        const String lower = m_extension.lowerCase();
        if (lower == String(u"png"))
            m_format = FORMAT_PNG;
        else if (lower == String(u"jpg") || lower == String(u"jpeg"))
            m_format = FORMAT_JPEG;
    }
    bool enabled = false;
    // This is read last and goes through setEnabled, so switching capture on also zeroes the skip
    // counter and the very next frameRendered saves a picture.
    if (bang::lookup(settings, Symbol(u"enabled"), bang::TYPE_SYMBOL, enabled, CAPTURE_READER)) setEnabled(enabled);
}

void Capture::setEnabled(bool enabled) {
    m_enabled = enabled;
    m_skipCounter = 0;
}

void Capture::render(Canvas& canvas) {
    if (!m_enabled || !m_showMouse) return;
    KorveldDatabase* assets = db();
    if (!assets) return;
    Billboard2D* pointer = assets->billboard2DManager()->billboard(Symbol(u"korveldPointer"));
    // Without an input system the pointer is placed at the origin.
    const framework::Input* input = framework::Input::exists() ? framework::Input::instance() : nullptr;
    pointer->setPosition(input ? input->cursorPosition() : math::Vector2D(0.0f, 0.0f));
    pointer->render(canvas);
}

void Capture::frameRendered() {
    if (!m_enabled) return;
    // Skip countdown: with skip 2 a picture is saved and the counter becomes 2, the next two calls
    // only count it down to 0, and the third saves again, so one frame in three is kept.
    if (m_skipCounter != 0) {
        --m_skipCounter;
        return;
    }

    // The whole window; an empty picture when there is nothing to read.
    surface::Surface shot;
    const Window* window = Window::instance();
    Canvas* canvas = Canvas::instance();
    // If the window or canvas is missing, or the screenshot fails, shot is an empty surface; the
    // save below then fails on the invalid picture, is warned about, and the number still
    // advances.
    if (window && canvas) {
        const Size2D size = window->pixelSize();
        if (!canvas->screenshot(math::Rectangle(0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h)),
                                shot))
            shot = surface::Surface();
    }
    // Both writers get plain, opaque colour.
    surface::Surface picture;
    if (shot.isValid()) picture.convertFrom(shot, surface::RGB888, false);

    Database* data = Database::defaultDatabase();
    // The folder lies under the default database's path, or under "." when there is no database; a
    // failed creation is warned about, but the save is still attempted.
    const String folder = (data ? data->path() : String(u".")) + u"/" + m_folder;
    if (!file::Directory::exists(folder) && !file::Directory::createDirectory(folder))
        error::warning(REPORT_FILE, FOLDER_LINE, REPORT_FUNCTION,
                       String(u"Failed to create folder to save video: ") + folder, false);
    const String file = folder + u"/" + m_base + pictureNumber(m_frame) + u"." + m_extension;

    if (m_format == FORMAT_PNG) {
        if (!picture.isValid() || !surface::PNGLoader::savePNG(file, picture, -1))
            error::warning(REPORT_FILE, PNG_LINE, REPORT_FUNCTION, String(u"Failed to save PNG video frame: ") + file,
                           false);
    } else {
        if (!picture.isValid() || !surface::JPEGLoader::saveJPEG(file, picture, 100, false))
            error::warning(REPORT_FILE, JPEG_LINE, REPORT_FUNCTION,
                           String(u"Failed to save JPEG video frame: ") + file, false);
    }
    // The number and the countdown advance whether or not the save worked, so a failed frame
    // leaves its number unused.
    ++m_frame;
    m_skipCounter = m_skip;
}

}  // namespace video
