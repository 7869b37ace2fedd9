/*
 * Helpers for widgets: clipping drawing to a widget-local rectangle through the window's 2D
 * viewport stack, reading rectangles and named choices from dictionaries, saving and restoring the
 * canvas's world, view and projection matrix stacks, and finding asset databases and skeletons by
 * name. Each pushClip that returns true needs a matching popClip.
 */
#include "gui/WidgetSupport.h"

#include <cmath>

#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/DatabaseRegistry.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "gui/Widget.h"
#include "math/Numeric.h"
#include "misc/Log.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace GUI {

bool pushClip(const Widget& widget, const math::Rectangle& local) {
    video::Window* window = video::Window::instance();
    if (!window) return false;
    // The rectangle's corner moves to the screen and is rounded to whole pixels, while the size
    // stays unrounded. Example: local x 2.4 at origin x 10.3 gives 12.7, which rounds to 13.
    const math::Vector2D origin = widget.toScreen(math::Vector2D(0.0f, 0.0f));
    const float x = static_cast<float>(math::round(local.m_x + origin.x));
    const float y = static_cast<float>(math::round(local.m_y + origin.y));
    window->pushViewport2D(math::Rectangle(x, y, local.m_w, local.m_h));
    return true;
}

void popClip() {
    if (video::Window* window = video::Window::instance()) window->popViewport2D();
}

bool readRectangle(const bang::Dictionary& dictionary, Symbol key, math::Rectangle& out, const char16_t* reader) {
    bang::Array numbers;
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, numbers, reader)) return false;
    float values[4] = {};
    // At least four entries are needed and extras are ignored. The first entry that fails to
    // convert stops the loop, and `out` then keeps its old value.
    bool whole = numbers.size() >= 4;
    for (unsigned i = 0; whole && i < 4; ++i) whole = bang::tokenToFloat(numbers.get(i), values[i], reader);
    if (!whole) {
        logReportf(u"%s: '%s' needs four numbers; kept the old rectangle", reader, key.text());
        return false;
    }
    out = math::Rectangle(values[0], values[1], values[2], values[3]);
    return true;
}

bool readNamedChoice(const bang::Dictionary& dictionary, Symbol key, std::initializer_list<const char16_t*> names,
                     std::int32_t& out, const char16_t* reader) {
    Symbol chosen;
    if (!bang::lookup(dictionary, key, bang::TYPE_SYMBOL, chosen, reader)) return false;
    // Gives the position of the first equal name; for names {"left", "right"} the symbol right
    // gives 1. An unlisted symbol gives false without a log line and leaves `out` alone.
    std::int32_t index = 0;
    for (const char16_t* name : names) {
        if (chosen == Symbol(name)) {
            out = index;
            return true;
        }
        ++index;
    }
    return false;
}

namespace {

constexpr int SAVED_MODES[] = {video::Canvas::WORLD, video::Canvas::VIEW, video::Canvas::PROJECTION};

}  // namespace

SavedMatrices::SavedMatrices(const video::Canvas& canvas) {
    for (int i = 0; i < 3; ++i) m_stacks[i] = canvas.matrixStack(SAVED_MODES[i]);
}

void SavedMatrices::restore(video::Canvas& canvas) const {
    // Each stack can only be assigned while its mode is current, so the caller's mode is restored
    // afterwards.
    const int current = canvas.matrixMode();
    for (int i = 0; i < 3; ++i) {
        canvas.setMatrixMode(SAVED_MODES[i]);
        canvas.currentMatrixStack() = m_stacks[i];
    }
    canvas.setMatrixMode(current);
}

bool isOpaqueWhite(const Color& color) { return color == Color(1.0f, 1.0f, 1.0f, 1.0f); }

bool allFinite(std::initializer_list<float> values) {
    for (float value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

KorveldDatabase* assetDatabase(Symbol databaseName) {
    // A null or empty name picks the default database. A name missing from the registry, or a
    // database that is not a KorveldDatabase, gives null.
    const bool named = databaseName.text() && databaseName.text()[0];
    Database* database = named ? DatabaseRegistry::instance().find(databaseName) : Database::defaultDatabase();
    return database ? database->asKorveldDatabase() : nullptr;
}

animation::Skeleton* namedSkeleton(Symbol name) {
    // A null or empty name gives null before any database lookup.
    if (!name.text() || !name.text()[0]) return nullptr;
    KorveldDatabase* database = db();
    return database ? database->skeletonManager()->skeleton(name) : nullptr;
}

}  // namespace GUI
