/*
 * Turns a dictionary into a path whose curve is a spline object owned by BSplinePath, and draws
 * that curve as a strip mesh. createPath checks the type and the "spline" entry before it makes
 * the path and lets it read the dictionary. The query methods forward to the spline and return
 * zero values while there is none. render calls buildRibbon on every call. buildRibbon samples the
 * curve twelve times a span, keeps the strip mesh and its data until the vertex count changes, and
 * rewrites every vertex's position, colour and texture coordinate.
 */
#include "PufferPopper/source/Path.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/BSpline3D.h"
#include "math/CatmullRomSpline3D.h"
#include "math/Interpolation.h"
#include "math/Noise.h"
#include "math/SplineFactory.h"
#include "math/Vector2D.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Primitives.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"

namespace pufferPopper {

namespace {

// Samples a span is measured and drawn with.
constexpr int SPAN_STEPS = 12;

// A function-local static, built on first use; typeName and createPath both compare against this
// one symbol.
const Symbol& bsplineName() {
    static const Symbol NAME(u"bspline");
    return NAME;
}

// The half-width offset across a ribbon heading from one point to the next,
// in the x-z plane.
math::Vector2D acrossRibbon(const math::Vector3D& from, const math::Vector3D& to, float width) {
    // The heading is taken in x-z only, so a rise or fall between the points does not tilt the
    // ribbon.
    math::Vector2D direction(to.x - from.x, to.z - from.z);
    direction.normalize();
    // The offset always has length width / 2; rotating it by the heading's angle from (0, -1)
    // turns it with the ribbon, and the two edges are the centre plus and minus it.
    math::Vector2D across(-width * 0.5f, 0.0f);
    across.rotate(direction.angleTo(math::Vector2D(0.0f, -1.0f)));
    return across;
}

// The texture's width in pixels; 0 without one.
float texturePixels(Texture* texture) {
    if (!texture) return 0.0f;
    TextureSimple* image = texture->simpleTexture();
    if (!image) return 0.0f;
    // A texture reporting size 0 is asked for its pixel buffer and then measured again, so the
    // width returned is the one after that call.
    if (image->size() == 0) image->pixelBuffer();
    return static_cast<float>(image->size());
}

}  // namespace

Color RibbonStyle::colorAt(const math::Vector3D& point) const {
    if (!gradient) return Color();
    float f = 0.0f;
    // Equal near and far would divide by zero, so the fraction becomes a step: 1 past zNear, else
    // 0. Otherwise zNear 0 and zFar 10 give 0.25 at z 2.5, and z -3 clamps to 0.
    if (zFar == zNear) {
        f = point.z > zNear ? 1.0f : 0.0f;
    } else {
        f = math::clamp((point.z - zNear) / (zFar - zNear), 0.0f, 1.0f);
    }
    return gradient->evaluate(f);
}

BSplinePath::BSplinePath() = default;

BSplinePath::~BSplinePath() = default;

Symbol BSplinePath::typeName() const { return bsplineName(); }

void BSplinePath::read(const bang::Dictionary& dictionary) {
    static const Symbol SPLINE(u"spline");
    bang::Dictionary spline;
    // Without a "spline" dictionary the old spline, or none, is kept.
    if (!bang::lookup(dictionary, SPLINE, bang::TYPE_DICT, spline, u"pufferPopper::BSplinePath::read")) return;
    // The old spline is destroyed and replaced by whatever the factory returns.
    m_spline.reset(math::createSpline3D(spline));
}

unsigned BSplinePath::controlPointCount() const { return m_spline ? m_spline->numPoints() : 0; }

math::Vector3D BSplinePath::controlPoint(unsigned index) const {
    return m_spline ? m_spline->controlPoint(index) : math::Vector3D();
}

math::Vector3D BSplinePath::startPoint() const { return m_spline ? m_spline->startPoint() : math::Vector3D(); }

math::Vector3D BSplinePath::endPoint() const { return m_spline ? m_spline->endPoint() : math::Vector3D(); }

float BSplinePath::length() const { return m_spline ? m_spline->length() : 0.0f; }

math::Vector3D BSplinePath::pointAt(float distance) const {
    return m_spline ? m_spline->pointAtDistance(distance) : math::Vector3D();
}

math::Vector3D BSplinePath::lastControlPoint() const {
    const unsigned count = controlPointCount();
    return count > 0 ? controlPoint(count - 1) : math::Vector3D();
}

void BSplinePath::makeDefault() {
    auto* spline = new math::CatmullRomSpline3D();
    // Four points give a Catmull-Rom curve over the middle two; the outer pair only shapes its
    // ends.
    for (const math::Vector3D& point : {math::Vector3D(-8, 0, 0), math::Vector3D(-6, 0, 0), math::Vector3D(6, 0, 0),
                                        math::Vector3D(8, 0, 0)})
        spline->m_point.put(point);
    spline->rebuild();
    m_spline.reset(spline);
}

bool BSplinePath::buildRibbon(const RibbonStyle& style) {
    // Only a spline of the BSpline3D type gets a ribbon; any other kind, or no spline, returns
    // false and leaves any earlier mesh as it was.
    const auto* curve = dynamic_cast<const math::BSpline3D*>(m_spline.get());
    const unsigned count = controlPointCount();
    if (!curve || count < 4) return false;
    // One section starts the strip and spans 2 to n - 2 add twelve each: 1 + 12(n - 3) = 12n - 35,
    // so 4 points give 13 sections and 26 vertices. The guard above keeps n at 4 or more, where
    // the unsigned result cannot wrap.
    const std::uint32_t sections = SPAN_STEPS * count - 35;
    if (!m_ribbonData || m_ribbonData->vertexCount() != 2 * sections) {
        // The mesh is dropped before the data it was created from is replaced.
        m_ribbon.reset();
        m_ribbonData.reset(mesh::makeStrip(mesh::MeshDefinition::KIND_COLORS, sections));
        if (!m_ribbonData) return false;
        m_ribbon.reset(mesh::Mesh::create(m_ribbonData.get()));
    }
    KorveldDatabase* database = db();
    Texture* texture = database ? database->textureManager()->texture(style.texture) : nullptr;
    m_ribbonData->applyTexture(texture);
    // With no texture, or one of width 0, u never advances and every texture coordinate along the
    // ribbon is 0.
    const float pixels = texturePixels(texture);

    mesh::MeshDefinition& data = *m_ribbonData;
    float u = 0.0f;
    // Section s fills vertices 2s and 2s + 1, one per edge, with v 0 and 1; u is captured by
    // reference, so each section takes the running value at the moment it is placed.
    const auto place = [&](std::uint32_t section, const math::Vector3D& centre, const math::Vector2D& across,
                           const Color& first, const Color& second) {
        const std::uint32_t v = 2 * section;
        data.position(v) = math::Vector3D(centre.x + across.x, centre.y, centre.z + across.y);
        data.position(v + 1) = math::Vector3D(centre.x - across.x, centre.y, centre.z - across.y);
        data.color(v) = first.toPackedARGB();
        data.color(v + 1) = second.toPackedARGB();
        data.texCoord(v) = math::Vector2D(u, 0.0f);
        data.texCoord(v + 1) = math::Vector2D(u, 1.0f);
    };
    // The first section is the start of span 2, offset across the heading from control point 0
    // toward it and coloured by its centre on both edges.
    math::Vector3D previous = curve->evaluate(2, 0.0f);
    const Color startColor = style.colorAt(previous);
    place(0, previous, acrossRibbon(curve->controlPoint(0), previous, style.width), startColor, startColor);
    std::uint32_t section = 1;
    for (std::int32_t span = 2; span <= static_cast<std::int32_t>(count) - 2; ++span) {
        for (int step = 1; step <= SPAN_STEPS; ++step) {
            const math::Vector3D centre = curve->evaluate(span, static_cast<float>(step) / SPAN_STEPS);
            float width = style.width;
            // With noise 0.2 and a noise value of 0.5 the width grows by 10%.
            if (style.noise != 0.0f) width *= 1.0f + style.noise * math::noise3D(centre);
            // u advances by textureScale times the chord from the last sample over the texture
            // width: scale 128, width 256 and a chord of 0.5 add 0.25.
            if (pixels > 0.0f) u += style.textureScale * (centre - previous).length() / pixels;
            const math::Vector2D across = acrossRibbon(previous, centre, width);
            const math::Vector3D left(centre.x + across.x, centre.y, centre.z + across.y);
            const math::Vector3D right(centre.x - across.x, centre.y, centre.z - across.y);
            // Each edge takes the colour of its own z, so a ribbon lying across the depth range is
            // shaded across its width.
            place(section++, centre, across, style.colorAt(left), style.colorAt(right));
            previous = centre;
        }
    }
    return true;
}

void BSplinePath::render(video::Canvas& canvas, const RibbonStyle& style) {
    // The ribbon is rebuilt from the style on every call; a failed build draws nothing.
    if (!buildRibbon(style) || !m_ribbon) return;
    canvas.renderMesh(*m_ribbon);
}

Path* createPath(const bang::Dictionary& dictionary) {
    static const Symbol TYPE(u"type");
    static const Symbol SPLINE(u"spline");
    const char16_t* const reader = u"pufferPopper::createPath";
    Symbol type;
    // The lookup's result is not checked; a missing "type" leaves type as constructed, which is
    // refused below unless it equals "bspline".
    bang::lookup(dictionary, TYPE, bang::TYPE_SYMBOL, type, reader);
    if (type != bsplineName()) {
        logReport(String(reader) + u": type '" + type.toNonNullString() + u"' is no path kind (bspline); no path");
        return nullptr;
    }
    // Only the presence of "spline" is checked here; read still requires it to be a dictionary.
    if (!dictionary.lookup(SPLINE)) {
        logReport(String(reader) + u": a bspline path without a \"spline\"; no path");
        return nullptr;
    }
    auto* path = new BSplinePath();
    path->read(dictionary);
    // The new path is returned as a raw pointer; nothing here keeps it.
    return path;
}

}  // namespace pufferPopper
