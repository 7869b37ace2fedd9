/*
 * Implements Image, Line and ScrimWidget. Image owns an optional Billboard2D, built from the
 * "billboard" dictionary or from the binary record through the default database's Korveld view. It
 * draws the billboard under its colour, optionally with a pixel-snapped translation. Line derives
 * its bounds from its ends and width. ScrimWidget fills the window or hands a cut-out scrim to
 * drawScrimWithCutout.
 */
#include "gui/Image.h"

#include <algorithm>

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "gui/WidgetSupport.h"
#include "math/Bounds2D.h"
#include "misc/Log.h"
#include "texture/Texture.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/Scrim.h"
#include "video/Window.h"

namespace GUI {

namespace {

constexpr const char16_t* IMAGE_READER = u"GUI::Image::read";
// These are the flag bits of the byte after the billboard record; the colour floats follow only
// when bit 1 is set.
constexpr unsigned char IMAGE_SNAP_FLAG = 1;
constexpr unsigned char IMAGE_COLOR_FLAG = 2;

// Null when there is no default database; the billboard code receives it as it is.
KorveldDatabase* imageDatabase() {
    Database* database = Database::defaultDatabase();
    return database ? database->asKorveldDatabase() : nullptr;
}

}  // namespace

// ---- image ----------------------------------------------------------------------------------------------------

Image::Image() = default;

Image::~Image() { delete m_billboard; }

void Image::preload() {
    // The texture's device objects are made before the base preload runs.
    if (m_billboard && m_billboard->texture()) m_billboard->texture()->createDeviceObjects();
    Widget::preload();
}

math::Rectangle Image::localBounds() const {
    if (bounds()) return Widget::localBounds();
    if (!m_billboard) return math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    const math::Vector2D& size = m_billboard->size();
    // A 64 × 32 billboard gives (-32, -16, 64, 32).
    return math::Rectangle(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
}

bool Image::serialize(std::FILE* file) const {
    if (!Widget::serialize(file)) return false;
    // An image without a billboard stores an empty one, so the form is always whole.
    const Billboard2D empty;
    const Billboard2D& billboard = m_billboard ? *m_billboard : empty;
    if (!billboard.serialize(imageDatabase(), file)) return false;
    unsigned char flags = 0;
    if (m_snapTranslation) flags |= IMAGE_SNAP_FLAG;
    // Opaque white is the colour deserialize starts from, so it is left out of the record.
    if (!isOpaqueWhite(m_color)) flags |= IMAGE_COLOR_FLAG;
    if (!file::serializeUChar(flags, file)) return false;
    if (!(flags & IMAGE_COLOR_FLAG)) return true;
    return file::serializeFloat(m_color.m_r, file) && file::serializeFloat(m_color.m_g, file) &&
           file::serializeFloat(m_color.m_b, file) && file::serializeFloat(m_color.m_a, file);
}

bool Image::deserialize(file::BufferBinary& buffer) {
    if (!Widget::deserialize(buffer)) return false;
    // The billboard is read into a fresh object first; on failure the old billboard stays and
    // nothing else changes.
    auto* billboard = new Billboard2D();
    if (!billboard->deserialize(imageDatabase(), buffer)) {
        delete billboard;
        logReportf(u"GUI::Image::deserialize: the billboard of image '%s' is cut short", name().text());
        return false;
    }
    // From here the new billboard is kept even if the flags or colour below are cut short; snap
    // and colour then keep their old values.
    delete m_billboard;
    m_billboard = billboard;
    unsigned char flags = 0;
    // This starts at opaque white, the colour that serialize omits.
    Color color(1.0f, 1.0f, 1.0f, 1.0f);
    bool whole = file::deserializeUChar(flags, buffer);
    if (whole && (flags & IMAGE_COLOR_FLAG))
        whole = file::deserializeFloat(color.m_r, buffer) && file::deserializeFloat(color.m_g, buffer) &&
                file::deserializeFloat(color.m_b, buffer) && file::deserializeFloat(color.m_a, buffer);
    if (!whole) {
        logReportf(u"GUI::Image::deserialize: the state of image '%s' is cut short", name().text());
        return false;
    }
    // Snap and colour are set only once the whole record has been read.
    m_snapTranslation = (flags & IMAGE_SNAP_FLAG) != 0;
    m_color = color;
    return true;
}

void Image::read(const bang::Dictionary& dictionary) {
    static const Symbol BILLBOARD(u"billboard");
    static const Symbol SNAP_TRANSLATION(u"snapTranslation");
    static const Symbol COLOR(u"color");
    Widget::read(dictionary);
    bang::Dictionary definition;
    // A new billboard is built only when the key is present; without it the current one stays.
    if (bang::lookup(dictionary, BILLBOARD, bang::TYPE_DICT, definition, IMAGE_READER)) {
        delete m_billboard;
        m_billboard = new Billboard2D();
        m_billboard->read(imageDatabase(), definition);
    }
    bang::lookup(dictionary, SNAP_TRANSLATION, bang::TYPE_SYMBOL, m_snapTranslation, IMAGE_READER);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, IMAGE_READER);
}

void Image::renderSelf(video::Canvas& canvas) {
    if (!m_billboard) return;
    // The snap alters the translation, so the matrix is pushed first and popped after drawing.
    if (m_snapTranslation) {
        canvas.pushMatrix();
        canvas.snapTranslation();
    }
    // The tint is pushed and popped so it reaches only the billboard.
    canvas.pushColor();
    canvas.multiplyColor(m_color);
    m_billboard->render(canvas);
    canvas.popColor();
    if (m_snapTranslation) canvas.popMatrix();
}

// ---- line -----------------------------------------------------------------------------------------------------

math::Rectangle Line::localBounds() const {
    if (bounds()) return Widget::localBounds();
    // Start (10, 20), end (0, 5) and width 2 give x 0, y 5, w 10, h 15, so the rectangle is (-2,
    // 3, 14, 19).
    const float x = std::min(m_start.x, m_end.x);
    const float y = std::min(m_start.y, m_end.y);
    const float w = std::max(m_start.x, m_end.x) - x;
    const float h = std::max(m_start.y, m_end.y) - y;
    return math::Rectangle(x - m_width, y - m_width, w + 2.0f * m_width, h + 2.0f * m_width);
}

void Line::read(const bang::Dictionary& dictionary) {
    static const Symbol START(u"start");
    static const Symbol END(u"end");
    static const Symbol COLOR(u"color");
    static const Symbol WIDTH(u"width");
    constexpr const char16_t* reader = u"GUI::Line::read";
    Widget::read(dictionary);
    bang::lookup(dictionary, START, bang::TYPE_ARRAY, m_start, reader);
    bang::lookup(dictionary, END, bang::TYPE_ARRAY, m_end, reader);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, reader);
    bang::lookup(dictionary, WIDTH, bang::TYPE_NUM, m_width, reader);
}

void Line::renderSelf(video::Canvas& canvas) {
    canvas.drawLine(m_start, m_end, m_color, m_width, false, video::RenderState::BLEND_NORMAL);
}

// ---- scrim ----------------------------------------------------------------------------------------------------

void ScrimWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol COLOR(u"color");
    static const Symbol CUTOUT_TEXTURE(u"cutoutTexture");
    static const Symbol CUTOUT_POSITION(u"cutoutPosition");
    static const Symbol CUTOUT_SIZE(u"cutoutSize");
    static const Symbol CUTOUT_COLOR(u"cutoutColor");
    constexpr const char16_t* reader = u"GUI::ScrimWidget::read";
    Widget::read(dictionary);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, reader);
    bang::lookup(dictionary, CUTOUT_TEXTURE, bang::TYPE_SYMBOL, m_cutoutTexture, reader);
    bang::lookup(dictionary, CUTOUT_POSITION, bang::TYPE_ARRAY, m_cutoutPosition, reader);
    bang::lookup(dictionary, CUTOUT_SIZE, bang::TYPE_ARRAY, m_cutoutSize, reader);
    bang::lookup(dictionary, CUTOUT_COLOR, bang::TYPE_ARRAY, m_cutoutColor, reader);
}

void ScrimWidget::renderSelf(video::Canvas& canvas) {
    // With no cut-out texture the whole window is filled from the origin of the canvas's current
    // transform; with no window nothing is drawn.
    if (m_cutoutTexture == Symbol::empty()) {
        const video::Window* window = video::Window::instance();
        if (!window) return;
        const math::Vector2D size = window->size();
        canvas.fillRectangle(0.0f, 0.0f, size.x, size.y, m_color, video::RenderState::BLEND_NORMAL);
        return;
    }
    // Otherwise the drawing is left entirely to drawScrimWithCutout.
    video::drawScrimWithCutout(canvas, m_color, m_cutoutTexture, m_cutoutPosition, m_cutoutSize, m_cutoutColor);
}

}  // namespace GUI
