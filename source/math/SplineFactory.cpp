/*
 * Builds a 2D or 3D spline from its script dictionary. kindOf reads the "type" symbol, and each
 * factory matches it against its two kind names. It then allocates the matching spline and lets
 * that spline's read() take the rest of the same dictionary. A missing, unreadable or unknown kind
 * yields null; otherwise the caller owns the spline returned.
 */
#include "math/SplineFactory.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/CatmullRomSpline2D.h"
#include "math/CatmullRomSpline3D.h"
#include "misc/Log.h"

namespace math {

namespace {

// The kind symbol under "type"; the empty symbol (logged) when there is none.
Symbol kindOf(const bang::Dictionary& dictionary, const char16_t* reader) {
    static const Symbol TYPE(u"type");
    if (!dictionary.lookup(TYPE)) {
        logReportf(u"%s: no spline type given", reader);
        return Symbol();
    }
    Symbol kind;
    bang::lookup(dictionary, TYPE, bang::TYPE_SYMBOL, kind, reader);
    return kind;
}

}  // namespace

Spline2D* createSpline2D(const bang::Dictionary& dictionary) {
    static const Symbol B_SPLINE(u"bSpline2D");
    static const Symbol CATMULL_ROM(u"catmullRom2D");
    const char16_t* reader = u"math::createSpline2D";
    const Symbol kind = kindOf(dictionary, reader);
    Spline2D* spline = nullptr;
    if (kind == B_SPLINE)
        spline = new BSpline2D;
    else if (kind == CATMULL_ROM)
        spline = new CatmullRomSpline2D;
    else {
        // An empty kind means "type" could not be had and was already dealt with in kindOf, so
        // only a named but unknown kind is reported here.
        if (kind != Symbol()) logReportf(u"%s: unknown spline type '%s'", reader, kind.text());
        return nullptr;
    }
    spline->read(dictionary);
    return spline;
}

Spline3D* createSpline3D(const bang::Dictionary& dictionary) {
    static const Symbol B_SPLINE(u"bSpline3D");
    static const Symbol CATMULL_ROM(u"catmullRom3D");
    const char16_t* reader = u"math::createSpline3D";
    const Symbol kind = kindOf(dictionary, reader);
    Spline3D* spline = nullptr;
    if (kind == B_SPLINE)
        spline = new BSpline3D;
    else if (kind == CATMULL_ROM)
        spline = new CatmullRomSpline3D;
    else {
        if (kind != Symbol()) logReportf(u"%s: unknown spline type '%s'", reader, kind.text());
        return nullptr;
    }
    spline->read(dictionary);
    return spline;
}

}  // namespace math
