/*
 * A scene object that draws a 3D spline in a format. read replaces the spline only when the
 * "spline" dictionary yields one, and reads "format" into the held format. write gives each of
 * them back only when it produces a non-empty dictionary. The curve is drawn in prepareRender
 * after the base has applied the local transform, so it lies in the object's space.
 */
#include "scene/Path.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/Spline3D.h"
#include "math/SplineFactory.h"
#include "video/Canvas.h"

namespace scene {

namespace {

const Symbol& pathClass() {
    static const Symbol NAME(u"path");
    return NAME;
}

const Symbol& splineKey() {
    static const Symbol NAME(u"spline");
    return NAME;
}

const Symbol& formatKey() {
    static const Symbol NAME(u"format");
    return NAME;
}

}  // namespace

Path::Path(World* world) : game::Object3D(world) {}

// The spline is owned and deleted here, and the format releases what it owns.
Path::~Path() {
    delete m_spline;
    m_spline = nullptr;
    m_format.releaseOwned();
}

Symbol Path::className() const { return pathClass(); }

void Path::read(Database* database, const bang::Dictionary& dictionary) {
    const char16_t* const reader = u"scene::Path::read";
    game::Object3D::read(database, dictionary);
    bang::Dictionary spline;
    if (bang::lookup(dictionary, splineKey(), bang::TYPE_DICT, spline, reader)) {
        // An unknown kind gives no spline (logged by the factory) and keeps the
        // current one.
        if (math::Spline3D* made = math::createSpline3D(spline)) {
            delete m_spline;
            m_spline = made;
        }
    }
    bang::Dictionary format;
    if (bang::lookup(dictionary, formatKey(), bang::TYPE_DICT, format, reader)) m_format.read(database, format);
}

void Path::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    if (m_spline) {
        bang::Dictionary spline;
        m_spline->write(spline);
        // Empty dictionaries are left out, so the written entry holds only keys that carry data.
        if (!spline.isEmpty()) dictionary.insert(splineKey(), bang::Token(spline));
    }
    bang::Dictionary format;
    m_format.write(format);
    if (!format.isEmpty()) dictionary.insert(formatKey(), bang::Token(format));
}

void Path::prepareRender(video::Canvas& canvas) {
    // A disabled path records no transform or depth and draws nothing.
    if (!isEnabled()) return;
    game::Object3D::prepareRender(canvas);
    if (m_spline) canvas.drawCurve(*m_spline, m_format);
}

}  // namespace scene
