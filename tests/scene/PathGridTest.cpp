/*
 * Tests the grid object, the ruler grid helper functions and the path object. Free helpers collect
 * the lines that the grid and the ruler grid pass to their callbacks, and count the vertices a
 * RecordingCanvas received, from its log lines plus its still-queued batch. The fixture's
 * make<Kind>() creates an object from a script entry, checks its type and keeps the creation log
 * in lastLog. written() and verticesOf() give an object's written form and the number of vertices
 * its prepareRender draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/BSpline3D.h"
#include "math/CatmullRomSpline3D.h"
#include "math/Spline3D.h"
#include "scene/Grid.h"
#include "scene/Path.h"
#include "scene/RulerGrid.h"
#include "scene/SceneTesting.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector3D;
using scene_test::countLines;
using scene_test::logOf;

// A line as (x0, y0, x1, y1): every grid line lies in z = 0.
using Line = std::tuple<float, float, float, float>;

// Sorting makes the result independent of the order in which forEachLine emits lines; duplicate
// lines are kept, which the centre-line checks rely on.
std::vector<Line> gridLines(const Vector3D& unitSize, std::int32_t extents) {
    std::vector<Line> lines;
    scene::Grid::forEachLine(unitSize, extents, [&](const Vector3D& from, const Vector3D& to) {
        // Each endpoint is checked for z = 0, so the tuple can drop z.
        EXPECT_EQ(from.z, 0.0f);
        EXPECT_EQ(to.z, 0.0f);
        lines.emplace_back(from.x, from.y, to.x, to.y);
    });
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Every vertex the canvas was asked to draw: those sent in batches or strips
// and those still queued.
unsigned drawnVertices(video_testing::RecordingCanvas& canvas) {
    // Starts with the vertices still queued, then adds the number after each renderVertexBatch or
    // renderVertexRenderer prefix in the log; for example "renderVertexBatch 12" adds 12.
    unsigned count = canvas.vertexBatch().vertexCount();
    for (const std::string& line : canvas.log)
        for (const std::string prefix : {"renderVertexBatch ", "renderVertexRenderer "})
            if (line.rfind(prefix, 0) == 0) count += static_cast<unsigned>(std::stoul(line.substr(prefix.size())));
    return count;
}

class PathGridTest : public scene_test::SceneTest {
protected:
    template <class Kind>
    std::unique_ptr<Kind> make(const char16_t* text) {
        game::Object3D* made = nullptr;
        // The creation log goes to lastLog and is printed when the type check fails.
        lastLog = logOf([&] { made = create(text); });
        EXPECT_NE(dynamic_cast<Kind*>(made), nullptr) << lastLog;
        return std::unique_ptr<Kind>(static_cast<Kind*>(made));
    }
    static std::string written(const game::Object3D& object) {
        bang::Dictionary out;
        object.write(out);
        // The display string is what tests compare exactly, for example "(class: 'grid' name:
        // 'floor')".
        return bang::Token(out).toDisplayString().toUtf8();
    }
    // The vertices the object's prepareRender draws.
    static unsigned verticesOf(game::Object3D& object) {
        // A fresh canvas on each call keeps counts from adding up across calls.
        video_testing::RecordingCanvas canvas;
        logOf([&] { object.prepareRender(canvas); });
        return drawnVertices(canvas);
    }

    std::string lastLog;
};

// ---- grids ------------------------------------------------------------------------------------------------

TEST_F(PathGridTest, AGridReadsItsSizeColourAndWholeExtents) {
    auto grid = make<scene::Grid>(u"( class: 'grid' )");
    EXPECT_EQ(grid->className(), Symbol(u"grid"));
    // Defaults: unit size 10 on each axis, extents 10, opaque white.
    EXPECT_EQ(grid->unitSize(), Vector3D(10.0f, 10.0f, 10.0f));
    EXPECT_EQ(grid->extents(), 10);
    EXPECT_EQ(grid->color(), Color(1.0f, 1.0f, 1.0f, 1.0f));

    // A partial dictionary changes only the keys it holds; extents stays at 10.
    grid->read(nullptr, scene_test::scriptDictionary(u"( unitSize: [ 1 2 3 ] color: [ 0.5 0 1 0.25 ] )"));
    EXPECT_EQ(grid->unitSize(), Vector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(grid->color(), Color(0.5f, 0.0f, 1.0f, 0.25f));
    EXPECT_EQ(grid->extents(), 10);

    struct Case {
        const char16_t* text;
        std::int32_t extents;
        int logLines;
    };
    // The cases run in order on the same grid, so the rejected 'many' keeps the 7 from the case
    // before it; 2.5 gives 2 and 2.6 gives 3, and the oversized value is set to MAX_EXTENTS with
    // one log line.
    const Case cases[] = {
        {u"( extents: 2.5 )", 2, 0},
        {u"( extents: 2.6 )", 3, 0},
        {u"( extents: 7 )", 7, 0},
        {u"( extents: 'many' )", 7, 1},  // not a number: kept
        {u"( extents: 1000000000 )", scene::Grid::MAX_EXTENTS, 1},
    };
    for (const Case& c : cases) {
        const std::string log = logOf([&] { grid->read(nullptr, scene_test::scriptDictionary(c.text)); });
        EXPECT_EQ(grid->extents(), c.extents) << scene_test::text(Symbol(c.text));
        EXPECT_EQ(countLines(log), c.logLines) << log;
    }
    // Only the object's own keys are written.
    grid->setName(Symbol(u"floor"));
    // unitSize, colour and extents set above do not appear in the written form.
    EXPECT_EQ(written(*grid), "(class: 'grid' name: 'floor')");
}

TEST_F(PathGridTest, GridLinesSpanTheExtentsWithTheZUnitBetweenTheXLines) {
    // unitSize (1, 2, 3), extents 2: lines parallel to y at x = -2..2 reaching
    // y = +-4, lines parallel to x at y = -6, -3, 0, 3, 6 reaching x = +-2; the
    // centre lines twice.
    std::vector<Line> expected;
    // Reach along y is extents times unit y, 2 * 2 = 4; reach along x is 2 * 1 = 2; the lines
    // parallel to x are spaced by unit z, 3, as the test name says.
    for (float x : {0.0f, 0.0f, 1.0f, -1.0f, 2.0f, -2.0f}) expected.emplace_back(x, 4.0f, x, -4.0f);
    for (float y : {0.0f, 0.0f, 3.0f, -3.0f, 6.0f, -6.0f}) expected.emplace_back(2.0f, y, -2.0f, y);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(gridLines(Vector3D(1.0f, 2.0f, 3.0f), 2), expected);

    // Extents 0: only the two centre lines, each twice, reaching 0 units.
    const std::vector<Line> centreOnly(4, Line(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(gridLines(Vector3D(4.0f, 5.0f, 6.0f), 0), centreOnly);
    // Negative extents gives no lines at all.
    EXPECT_TRUE(gridLines(Vector3D(1.0f, 1.0f, 1.0f), -1).empty());

    // The grid draws its lines: three times as many for extents 2 as for 0.
    auto small = make<scene::Grid>(u"( class: 'grid' extents: 0 )");
    auto large = make<scene::Grid>(u"( class: 'grid' extents: 2 )");
    const unsigned few = verticesOf(*small);
    EXPECT_GT(few, 0u);
    EXPECT_EQ(verticesOf(*large), 3 * few);
}

// ---- the ruler grid ------------------------------------------------------------------------------------------

struct RulerLine {
    Vector3D from, to;
    float width;
};

std::vector<RulerLine> rulerLines(const math::Vector2D& centre, const math::Vector2D& size) {
    std::vector<RulerLine> lines;
    // Lines are kept in emission order, unsorted: the checks below expect all the columns first,
    // then all the rows.
    scene::forEachRulerGridLine(centre, size, [&](const Vector3D& from, const Vector3D& to, float width) {
        lines.push_back({from, to, width});
    });
    return lines;
}

TEST_F(PathGridTest, TheRulerGridsSpacingFollowsTheViewWidth) {
    // A view 650 wide gives no lines.
    EXPECT_TRUE(rulerLines(math::Vector2D(0.0f, 0.0f), math::Vector2D(650.0f, 100.0f)).empty());

    struct Case {
        math::Vector2D centre, size;
        int step;
        int x0, x1, y0, y1;
    };
    // In every case the far end is the near end plus the size plus 2, for example -100 + 200 + 2 =
    // 102; the step is 5 for width 200, 10 for widths 400 and 600, and 1 for widths 50 and 70.
    const Case cases[] = {
        // 200 wide: every fifth unit; the corner (-103, -43) moves to (-100, -40).
        {{-3.0f, 7.0f}, {200.0f, 100.0f}, 5, -100, 102, -40, 62},
        {{13.0f, 0.0f}, {200.0f, 100.0f}, 5, -85, 117, -50, 52},
        {{0.0f, 0.0f}, {400.0f, 300.0f}, 10, -200, 202, -150, 152},
        {{0.0f, 0.0f}, {600.0f, 100.0f}, 10, -300, 302, -50, 52},
        {{-7.5f, 0.0f}, {50.0f, 40.0f}, 1, -33, 19, -20, 22},
        {{0.5f, 0.5f}, {70.0f, 10.0f}, 1, -35, 37, -5, 7},
    };
    for (const Case& c : cases) {
        const std::vector<RulerLine> lines = rulerLines(c.centre, c.size);
        // Integer division lets the last line fall short of the far end: (102 - -100) / 5 + 1 = 41
        // columns, the last at x = 100, while each row still runs to x = 102.
        const int columns = (c.x1 - c.x0) / c.step + 1;
        const int rows = (c.y1 - c.y0) / c.step + 1;
        ASSERT_EQ(static_cast<int>(lines.size()), columns + rows) << c.size.x;
        for (int i = 0; i < columns; ++i) {
            const RulerLine& line = lines[i];
            const float x = static_cast<float>(c.x0 + i * c.step);
            EXPECT_EQ(line.from, Vector3D(x, static_cast<float>(c.y0), 0.0f));
            EXPECT_EQ(line.to, Vector3D(x, static_cast<float>(c.y1), 0.0f));
        }
        for (int j = 0; j < rows; ++j) {
            const RulerLine& line = lines[columns + j];
            const float y = static_cast<float>(c.y0 + j * c.step);
            EXPECT_EQ(line.from, Vector3D(static_cast<float>(c.x0), y, 0.0f));
            EXPECT_EQ(line.to, Vector3D(static_cast<float>(c.x1), y, 0.0f));
        }
    }

    // Widths by the line's coordinate.
    for (const RulerLine& line : rulerLines(math::Vector2D(-3.0f, 7.0f), math::Vector2D(200.0f, 100.0f))) {
        // A vertical line is identified by its x, a horizontal one by its y.
        const int c = static_cast<int>(line.from.x == line.to.x ? line.from.x : line.from.y);
        // In this step-5 grid, 0 is 1.5 wide, multiples of 10 are 1.0 and the other multiples of 5
        // are 0.5.
        const float width = c == 0 ? 1.5f : (c % 10 == 0 ? 1.0f : 0.5f);
        EXPECT_EQ(line.width, width) << c;
    }
    // A coordinate that is not a multiple of 5 gets 0.25; negative coordinates follow the same
    // rule as positive ones.
    EXPECT_EQ(scene::rulerLineWidth(7), 0.25f);
    EXPECT_EQ(scene::rulerLineWidth(-15), 0.5f);
    EXPECT_EQ(scene::rulerLineWidth(-20), 1.0f);

    // Sizes beyond reason draw a bounded number of lines or none.
    EXPECT_LE(rulerLines(math::Vector2D(0.0f, 0.0f), math::Vector2D(10.0f, 1e9f)).size(),
              static_cast<std::size_t>(2 * scene::RULER_GRID_MAX_LINES));
    // A negative size or a NaN width gives no lines, while a NaN centre still gives at most the
    // bound.
    EXPECT_TRUE(rulerLines(math::Vector2D(0.0f, 0.0f), math::Vector2D(-5.0f, -5.0f)).empty());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(rulerLines(math::Vector2D(0.0f, 0.0f), math::Vector2D(nan, 10.0f)).empty());
    EXPECT_LE(rulerLines(math::Vector2D(nan, nan), math::Vector2D(10.0f, 10.0f)).size(),
              static_cast<std::size_t>(2 * scene::RULER_GRID_MAX_LINES));

    // The same canvas serves both calls, so the second count also holds whatever the first drew,
    // which must be nothing.
    video_testing::RecordingCanvas canvas;
    logOf([&] { scene::drawRulerGrid2D(canvas, math::Vector2D(0.0f, 0.0f), math::Vector2D(650.0f, 10.0f), Color()); });
    EXPECT_EQ(drawnVertices(canvas), 0u);
    logOf([&] { scene::drawRulerGrid2D(canvas, math::Vector2D(0.0f, 0.0f), math::Vector2D(20.0f, 10.0f), Color()); });
    EXPECT_GT(drawnVertices(canvas), 0u);
}

// ---- paths ----------------------------------------------------------------------------------------------------

TEST_F(PathGridTest, APathReadsItsSplineByKindAndKeepsItForAnUnknownKind) {
    auto path = make<scene::Path>(
        u"( class: 'path' name: 'route'"
        u"  spline: ( type: 'bSpline3D' points: [ [ 0 0 0 ] [ 1 0 0 ] [ 2 1 0 ] [ 3 0 0 ] ] )"
        u"  format: ( lineWidthStart: 2 steps: 8 ) )");
    EXPECT_EQ(path->className(), Symbol(u"path"));
    ASSERT_NE(path->spline(), nullptr);
    EXPECT_EQ(path->spline()->typeName(), Symbol(u"bSpline3D"));
    EXPECT_EQ(path->spline()->numPoints(), 4u);
    EXPECT_FLOAT_EQ(path->format().m_lineWidthStart, 2.0f);
    EXPECT_EQ(path->format().m_steps, 8);

    // Reading a spline of another kind replaces the spline, here with one point.
    path->read(nullptr, scene_test::scriptDictionary(u"( spline: ( type: 'catmullRom3D' points: [ [ 0 0 0 ] ] ) )"));
    EXPECT_EQ(path->spline()->typeName(), Symbol(u"catmullRom3D"));
    EXPECT_EQ(path->spline()->numPoints(), 1u);
    EXPECT_FLOAT_EQ(path->format().m_lineWidthStart, 2.0f);  // absent keys keep their values

    const math::Spline3D* kept = path->spline();
    // An unknown kind and a spline without a type each log one line and keep the same spline
    // object.
    for (const char16_t* text : {u"( spline: ( type: 'bSpline2D' ) )", u"( spline: ( points: [ ] ) )"}) {
        const std::string log = logOf([&] { path->read(nullptr, scene_test::scriptDictionary(text)); });
        EXPECT_EQ(path->spline(), kept);
        EXPECT_EQ(countLines(log), 1) << log;
    }
}

TEST_F(PathGridTest, AWrittenPathReadsBackTheSame) {
    auto path = make<scene::Path>(
        u"( class: 'path' name: 'route' transform: ( translation: [ 0 1 0 ] )"
        u"  spline: ( type: 'catmullRom3D' points: [ [ 0 0 0 ] [ 1 0 0 ] [ 2 1 0 ] [ 3 0 0 ] ] )"
        u"  format: ( lineWidthEnd: 3 alignment: 'xy' ) )");
    bang::Dictionary out;
    path->write(out);
    // The path is disconnected before the copy is made, as the copy carries the same name 'route'.
    path->disconnect();
    const std::string form = bang::Token(out).toDisplayString().toUtf8();
    EXPECT_NE(out.lookup(Symbol(u"spline")), nullptr) << form;
    EXPECT_NE(out.lookup(Symbol(u"format")), nullptr) << form;
    // A path is made here with no database at all.
    std::unique_ptr<game::Object3D> again(game::ObjectFactory::instance().create(nullptr, world, out));
    ASSERT_NE(again, nullptr);
    auto& back = static_cast<scene::Path&>(*again);
    EXPECT_EQ(back.spline()->typeName(), Symbol(u"catmullRom3D"));
    EXPECT_EQ(back.format().m_alignment, video::LineStyle::ALIGN_XY);
    // Writing the copy gives the same display string as the first write.
    EXPECT_EQ(written(back), form);

    // Without a spline only the format is added.
    auto bare = make<scene::Path>(u"( class: 'path' )");
    EXPECT_EQ(bare->spline(), nullptr);
    bang::Dictionary plain;
    bare->write(plain);
    EXPECT_EQ(plain.lookup(Symbol(u"spline")), nullptr);
    EXPECT_NE(plain.lookup(Symbol(u"format")), nullptr);
}

TEST_F(PathGridTest, APathDrawsItsCurveOnlyWhenEnabled) {
    auto path = make<scene::Path>(
        u"( class: 'path' transform: ( translation: [ 5 0 0 ] )"
        u"  spline: ( type: 'catmullRom3D' points: [ [ 0 0 0 ] [ 1 0 0 ] [ 2 1 0 ] [ 3 0 0 ] ] ) )");
    EXPECT_GT(verticesOf(*path), 0u);

    // A disabled path draws nothing, and the world matrix left on top still maps the origin to
    // itself, so the translation (5, 0, 0) is not left applied.
    path->setEnabled(false);
    video_testing::RecordingCanvas canvas;
    logOf([&] { path->prepareRender(canvas); });
    EXPECT_EQ(drawnVertices(canvas), 0u);
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD).transformPoint(Vector3D()), Vector3D());

    auto bare = make<scene::Path>(u"( class: 'path' )");
    // A path without a spline draws no vertices.
    EXPECT_EQ(verticesOf(*bare), 0u);
}

}  // namespace
