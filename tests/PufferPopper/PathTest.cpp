/*
 * Covers how dictionaries become paths: the 'bspline' type with a uniform cubic B-spline or a
 * Catmull-Rom spline, its ends, length and points found by distance, the refusal of bad
 * descriptions, the default path along x, and the ribbon mesh built along a spline. createPath
 * hands back a new path or null, which the fixture wraps in a unique_ptr. Ribbons are reached
 * through asSplinePath; buildRibbon reports whether a mesh was made, and ribbon() stays null when
 * it was not.
 */
#include <cmath>
#include <memory>
#include <string>

#include "PufferPopper/source/Path.h"
#include "PufferPopperTesting.h"
#include "math/Interpolation.h"
#include "mesh/MeshDefinition.h"

namespace pufferpopper_testing {
namespace {

using pufferPopper::BSplinePath;

// The control points of the test paths.
const char16_t* const POINTS = u"points: [ [ 0 0 0 ] [ 2 0 1 ] [ 4 1 0 ] [ 6 0 -2 ] [ 9 0 0 ] [ 10 2 1 ] ]";

class PathTest : public PufferPopperTest {
protected:
    // Parses the script into a dictionary and takes ownership of what createPath returns, which is
    // null when the description is refused.
    std::unique_ptr<pufferPopper::Path> path(const std::u16string& script) {
        return std::unique_ptr<pufferPopper::Path>(pufferPopper::createPath(dictionary(script.c_str())));
    }
    // Builds a 'bspline' path of the given spline kind, by default over the six shared points.
    std::unique_ptr<pufferPopper::Path> splinePath(const char16_t* kind, const char16_t* points = POINTS) {
        return path(u"( type: 'bspline' spline: ( type: '" + std::u16string(kind) + u"' " + points + u" ) )");
    }
};

// Compares each component within 2e-4, adding the label to any failure.
void expectNear(const math::Vector3D& actual, const math::Vector3D& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 2e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 2e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 2e-4f) << what;
}

TEST_F(PathTest, PointsAndLengthsMatchTheTextbookBases) {
    // From an evaluation in Python of the uniform cubic B-spline and
    // Catmull-Rom bases on the points above: the ends, the length as twelve
    // chords a span, and the points at 30 % and 77 % of it, found by the
    // chord enclosing the distance.
    struct Case {
        const char16_t* kind;
        math::Vector3D start, end;
        float length;
        math::Vector3D at30, at77;
    };
    const Case cases[] = {
        {u"bSpline3D", {2.0f, 1.0f / 6, 2.0f / 3}, {26.0f / 3, 1.0f / 3, -1.0f / 6}, 7.6735185f,
         {4.0261397f, 0.6664970f, -0.1863547f}, {7.1948249f, 0.0575213f, -1.0755595f}},
        {u"catmullRom3D", {2, 0, 1}, {9, 0, 0}, 9.2777927f,
         {4.2000748f, 0.9754009f, -0.1823525f}, {7.3630964f, -0.1776344f, -1.3390407f}},
    };
    for (const Case& c : cases) {
        const std::string kind = String(c.kind).toUtf8();
        std::unique_ptr<pufferPopper::Path> made = splinePath(c.kind);
        ASSERT_NE(made, nullptr) << kind;
        EXPECT_EQ(made->typeName(), Symbol(u"bspline"));
        EXPECT_TRUE(made->hasControlPoints());
        expectNear(made->startPoint(), c.start, kind + " start");
        expectNear(made->endPoint(), c.end, kind + " end");
        EXPECT_NEAR(made->length(), c.length, 2e-4f) << kind;
        expectNear(made->pointAt(c.length * 0.3f), c.at30, kind + " at 30 %");
        expectNear(made->pointAt(c.length * 0.77f), c.at77, kind + " at 77 %");
        // At or below 0 control point 1; at or beyond the length control point count - 2.
        expectNear(made->pointAt(0.0f), math::Vector3D(2, 0, 1), kind + " at 0");
        expectNear(made->pointAt(-3.0f), math::Vector3D(2, 0, 1), kind + " before");
        expectNear(made->pointAt(c.length), math::Vector3D(9, 0, 0), kind + " at the length");
        expectNear(made->pointAt(c.length + 5.0f), math::Vector3D(9, 0, 0), kind + " beyond");
        expectNear(made->lastControlPoint(), math::Vector3D(10, 2, 1), kind + " last");
    }
}

TEST_F(PathTest, PathsOfAnotherTypeOrWithoutASplineAreRefused) {
    // Refusals are logged rather than thrown. The captured log names the unknown type 'line' and
    // reports a path without a "spline".
    testing_support::CaptureStream log;
    EXPECT_EQ(path(u"( type: 'line' )"), nullptr);
    EXPECT_EQ(path(u"( type: 'bspline' )"), nullptr);
    EXPECT_EQ(path(u"( spline: ( type: 'bSpline3D' ) )"), nullptr);
    const std::string text = log.text();
    EXPECT_NE(text.find("'line'"), std::string::npos) << text;
    EXPECT_NE(text.find("without a \"spline\""), std::string::npos) << text;
}

TEST_F(PathTest, TheDefaultPathRunsAlongX) {
    BSplinePath made;
    // makeDefault gives a 12-unit path from x = −6 to 6 along the x axis.
    made.makeDefault();
    expectNear(made.startPoint(), math::Vector3D(-6, 0, 0), "start");
    expectNear(made.endPoint(), math::Vector3D(6, 0, 0), "end");
    EXPECT_NEAR(made.length(), 12.0f, 1e-3f);
}

TEST_F(PathTest, TheRibbonHasTwelveCrossSectionsASpanOfConstantWidthWithoutNoise) {
    addTexture(u"pathSand");
    math::ColorGradient depth;
    depth.read(dictionary(u"( frames: [ ( position: 0 color: [ 0 0 0 1 ] ) ( position: 1 color: [ 1 1 1 1 ] ) ] )"));
    pufferPopper::RibbonStyle style;
    style.width = 1.5f;
    style.gradient = &depth;
    style.zNear = -2.0f;
    style.zFar = 1.0f;
    // The points zigzag (x = 2i, z alternating −1 and 1). There are count − 3 spans, each cut into
    // 12 chords, giving 12·(count − 3) + 1 cross-sections: 13, 25 and 37 for 4, 5 and 6 points.
    // Each cross-section holds a left and a right vertex.
    for (unsigned count : {4u, 5u, 6u}) {
        std::u16string points = u"points: [ ";
        for (unsigned i = 0; i < count; ++i)
            points += string::fromUtf8("[ " + std::to_string(2 * i) + (i % 2 ? " 0 1 ] " : " 0 -1 ] ")).text();
        std::unique_ptr<pufferPopper::Path> made = splinePath(u"bSpline3D", (points + u"]").c_str());
        BSplinePath* spline = made->asSplinePath();
        ASSERT_TRUE(spline->buildRibbon(style)) << count;
        const mesh::MeshDefinition& ribbon = *spline->ribbon();
        ASSERT_EQ(ribbon.vertexCount(), 2 * (12 * count - 35)) << count;
        for (std::uint32_t v = 0; v < ribbon.vertexCount(); v += 2) {
            const math::Vector3D left = ribbon.position(v);
            const math::Vector3D right = ribbon.position(v + 1);
            // Without noise, every cross-section is exactly style.width (1.5) wide in the xz
            // plane. Both vertices sit at the same height, v is 0 on the left and 1 on the right,
            // and u is shared and strictly rising.
            EXPECT_NEAR(std::hypot(left.x - right.x, left.z - right.z), 1.5f, 1e-4f) << count << " " << v;
            EXPECT_EQ(left.y, right.y);
            EXPECT_FLOAT_EQ(ribbon.texCoord(v).y, 0.0f);
            EXPECT_FLOAT_EQ(ribbon.texCoord(v + 1).y, 1.0f);
            EXPECT_EQ(ribbon.texCoord(v).x, ribbon.texCoord(v + 1).x);
            if (v > 0) { EXPECT_GT(ribbon.texCoord(v).x, ribbon.texCoord(v - 2).x); }
        }
        // The gradient at the depth between the path's nearest and farthest z;
        // both vertices of the first cross-section take its centre's colour.
        const math::Vector3D centre = math::scaled(ribbon.position(0) + ribbon.position(1), 0.5f);
        // The depth fraction is (z − zNear) / (zFar − zNear) = (z + 2) / 3.
        EXPECT_EQ(ribbon.color(0), depth.evaluate((centre.z + 2.0f) / 3.0f).toPackedARGB()) << count;
        EXPECT_EQ(ribbon.color(1), ribbon.color(0));
        const math::Vector3D later = ribbon.position(7);
        // Vertex 7 is the right vertex of the fourth cross-section; its fraction is clamped to [0,
        // 1] before the gradient is looked up.
        EXPECT_EQ(ribbon.color(7), depth.evaluate(math::clamp((later.z + 2.0f) / 3.0f, 0.0f, 1.0f)).toPackedARGB());
    }
    std::unique_ptr<pufferPopper::Path> three =
        splinePath(u"bSpline3D", u"points: [ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] ]");
    // Three control points make no full span, so there is no ribbon to build and ribbon() stays
    // null.
    EXPECT_FALSE(three->asSplinePath()->buildRibbon(style));
    EXPECT_EQ(three->asSplinePath()->ribbon(), nullptr);
}

TEST_F(PathTest, NoiseVariesTheRibbonsWidth) {
    addTexture(u"pathSand");
    std::unique_ptr<pufferPopper::Path> made = splinePath(u"catmullRom3D");
    pufferPopper::RibbonStyle style;
    // Noise 0.8 must spread the widths, from the second cross-section on, by more than 0.05.
    style.noise = 0.8f;
    ASSERT_TRUE(made->asSplinePath()->buildRibbon(style));
    const mesh::MeshDefinition& ribbon = *made->asSplinePath()->ribbon();
    float narrowest = 10.0f;
    float widest = 0.0f;
    for (std::uint32_t v = 2; v < ribbon.vertexCount(); v += 2) {
        const float width = std::hypot(ribbon.position(v).x - ribbon.position(v + 1).x,
                                       ribbon.position(v).z - ribbon.position(v + 1).z);
        narrowest = std::min(narrowest, width);
        widest = std::max(widest, width);
    }
    EXPECT_GT(widest - narrowest, 0.05f);
}

TEST_F(PathTest, AFlatPathColoursByWhetherAPointLiesBeyondItsDepth) {
    math::ColorGradient depth;
    depth.read(dictionary(u"( frames: [ ( position: 0 color: [ 0 0 0 1 ] ) ( position: 1 color: [ 1 1 1 1 ] ) ] )"));
    pufferPopper::RibbonStyle style;
    style.gradient = &depth;
    // When zNear equals zFar, there is no range to interpolate over: z at or before 2 takes the
    // gradient's start (value 0) and z beyond it takes the end (value 1).
    style.zNear = style.zFar = 2.0f;
    EXPECT_FLOAT_EQ(style.colorAt(math::Vector3D(0, 0, 2.5f)).value(), 1.0f);
    EXPECT_FLOAT_EQ(style.colorAt(math::Vector3D(0, 0, 2.0f)).value(), 0.0f);
    style.zFar = 4.0f;
    // With zFar at 4, z = 3 gives (3 − 2) / 2 = 0.5, and z = 9 clamps to 1.
    EXPECT_FLOAT_EQ(style.colorAt(math::Vector3D(0, 0, 3.0f)).value(), 0.5f);
    EXPECT_FLOAT_EQ(style.colorAt(math::Vector3D(0, 0, 9.0f)).value(), 1.0f);
}

}  // namespace
}  // namespace pufferpopper_testing
