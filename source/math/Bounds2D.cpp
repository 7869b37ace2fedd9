/*
 * Base area tests that all answer false, and a factory that builds a circle or a rectangle from a
 * dictionary's "type" symbol.
 */
#include "math/Bounds2D.h"

#include "math/Circle.h"
#include "math/DictionaryForm.h"
#include "math/Rectangle.h"
#include "misc/Log.h"

namespace math {

Bounds2D::~Bounds2D() = default;

void Bounds2D::read(const bang::Dictionary&) {}
bool Bounds2D::intersects(const Rectangle&) const { return false; }
bool Bounds2D::intersects(const Circle&) const { return false; }
bool Bounds2D::contains(const Vector2D&) const { return false; }
bool Bounds2D::contains(const Point&) const { return false; }

Bounds2D* makeBounds2D(const bang::Dictionary& dictionary) {
    // Built once, on the first call.
    static const Symbol TYPE(u"type");
    static const Symbol CIRCLE(u"circle");
    static const Symbol RECTANGLE(u"rectangle");
    const char16_t* reader = u"math::makeBounds2D";

    // A missing key is reported here with its own message before lookupOfType checks the type.
    if (!dictionary.lookup(TYPE)) {
        logReportf(u"%s: no bounds type given", reader);
        return nullptr;
    }
    const bang::Token* type = lookupOfType(dictionary, TYPE, bang::TYPE_SYMBOL, reader);
    if (!type) return nullptr;
    Bounds2D* bounds = nullptr;
    if (type->symbol() == CIRCLE)
        bounds = new Circle;
    else if (type->symbol() == RECTANGLE)
        bounds = new Rectangle;
    else {
        logReportf(u"%s: unknown bounds type '%s'", reader, type->symbol().text());
        return nullptr;
    }
    // Read after construction, so keys the dictionary lacks keep the new object's defaults.
    bounds->read(dictionary);
    return bounds;
}

}  // namespace math
