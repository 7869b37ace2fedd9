/*
 * A scene object that holds the four coefficients of a clip plane and an index. read takes them
 * from "plane" (an array of at least four numbers) and from "index"; write stores both back.
 * During rendering the plane is applied to the canvas after the object's own preparation, and
 * removed after the object's own finishing.
 */
#include "scene/ClipPlane.h"

#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"

namespace scene {

namespace {

const char16_t* const CLIP_PLANE_READER = u"scene::ClipPlane::read";

// Built once, on the first call of clipPlaneKeys.
struct ClipPlaneKeys {
    Symbol className{u"clipPlane"};
    Symbol plane{u"plane"};
    Symbol index{u"index"};
};

const ClipPlaneKeys& clipPlaneKeys() {
    static const ClipPlaneKeys k;
    return k;
}

}  // namespace

ClipPlane::ClipPlane(World* world) : game::Object3D(world) {}

void ClipPlane::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    bang::Array plane;
    if (bang::lookup(dictionary, clipPlaneKeys().plane, bang::TYPE_ARRAY, plane, CLIP_PLANE_READER)) {
        float values[4];
        // Elements past the fourth are ignored; fewer than four makes the plane incomplete from
        // the start.
        bool complete = plane.size() >= 4;
        // The loop stops at the first element that is not a number. Example: [1, 0, "x", 2] fails
        // at i = 2, so the plane is kept and a report is logged.
        for (unsigned i = 0; complete && i < 4; ++i)
            complete = bang::tokenToFloat(plane.get(i), values[i], CLIP_PLANE_READER);
        if (complete)
            setPlane(values[0], values[1], values[2], values[3]);
        else
            logReportf(u"%s: \"plane\" is not four numbers; the plane is kept", CLIP_PLANE_READER);
    }
    // A missing "index" keeps the current value.
    bang::lookup(dictionary, clipPlaneKeys().index, bang::TYPE_NUM, m_index, CLIP_PLANE_READER);
}

void ClipPlane::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    bang::Array plane;
    for (const float value : m_plane) plane.append(bang::Token(value));
    dictionary.insert(clipPlaneKeys().plane, bang::Token(plane));
    // The index is stored as a float number token.
    dictionary.insert(clipPlaneKeys().index, bang::Token(static_cast<float>(m_index)));
}

Symbol ClipPlane::className() const { return clipPlaneKeys().className; }

void ClipPlane::prepareRender(video::Canvas& canvas) {
    game::Object3D::prepareRender(canvas);
    canvas.applyClipPlane(*this);
}

void ClipPlane::finishRender(video::Canvas& canvas) {
    game::Object3D::finishRender(canvas);
    canvas.unapplyClipPlane(*this);
}

// Copies the coefficients out through the references, in stored order.
void ClipPlane::plane(float& a, float& b, float& c, float& d) const {
    a = m_plane[0];
    b = m_plane[1];
    c = m_plane[2];
    d = m_plane[3];
}

void ClipPlane::setPlane(float a, float b, float c, float d) {
    m_plane[0] = a;
    m_plane[1] = b;
    m_plane[2] = c;
    m_plane[3] = d;
}

}  // namespace scene
