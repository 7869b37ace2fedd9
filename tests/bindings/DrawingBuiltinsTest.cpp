// The immediate drawing builtins on the OpenGL device of an offscreen window,
// read back as pixels: lines that move the pen, rectangles, billboards and the
// current matrix; and drawing widgets on a page, whose scripts draw once per
// frame where the widget is and cannot start a frame inside one.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/BuiltinRegistration.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptTesting.h"
#include "GuiBindingsTesting.h"
#include "RendererBindingsTesting.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace {

using bindings_testing::reported;
using bindings_testing::typeCheck;
using video_testing::Rgb;

const Rgb BACKGROUND = {51, 102, 153};
const Rgb RED = {255, 0, 0};
const Rgb GREEN = {0, 255, 0};
const Rgb BLUE = {0, 0, 255};
const Rgb YELLOW = {255, 255, 0};

// What the builtin "note" was given, as display text.
std::vector<std::string>& notes() {
    static std::vector<std::string> seen;
    return seen;
}

void builtin_note(bang::Interpreter& interpreter, std::int32_t&) {
    bang::Token value;
    interpreter.pop(value);
    notes().push_back(value.toDisplayString().toUtf8());
}

class DrawingBuiltins : public bindings_testing::GuiBindingsFixtureOn<bindings_testing::RendererBindingsFixture> {
protected:
    void SetUp() override {
        GuiBindingsFixtureOn::SetUp();
        // The shared offscreen window and its OpenGL device.
        framework::Shell::destroyInstance();
        auto* testShell = new video_testing::TestShell();
        testShell->window = video_testing::sharedWindow();
        ASSERT_NE(testShell->window, nullptr);
        framework::Shell::setInstance(testShell);
        canvas = video_testing::beginGLCanvas(Color(0.2f, 0.4f, 0.6f, 1));
        ASSERT_NE(canvas, nullptr);
        canvas->setupProjection2D(800, 600);
        notes().clear();
        bang::defineBuiltin(app->scriptManager().system(), u"note", builtin_note);
        addTexture(u"korveldCanvasLine", 255, 255, 255);   // what lines are drawn with
    }

    // An 8 by 8 texture of one opaque colour in the main asset database.
    static void addTexture(const char16_t* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(8, 8, surface::RGBA8888);
        pixels->fill(r, g, b, 255);
        db()->textureManager()->add(new TextureSimple(db(), Symbol(name), std::move(pixels)));
    }

    Rgb at(int x, int y) {
        canvas->flushBatch();
        return video_testing::pixelAt(*canvas, static_cast<float>(x), static_cast<float>(y));
    }
    // The pixels at the points, each expected in its colour.
    void expectPixels(std::initializer_list<std::pair<std::pair<int, int>, Rgb>> points, const std::string& where) {
        for (const auto& [point, colour] : points)
            EXPECT_TRUE(video_testing::near(at(point.first, point.second), colour, 8))
                << where << ": pixel " << point.first << " " << point.second;
    }
    // Clears and draws every layer, as a frame does between its start and its end.
    void drawLayers() {
        canvas->clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        video::LayerManager::instance().render(*canvas);
    }
    const math::Matrix& world() const { return canvas->topMatrix(video::Canvas::WORLD); }

    video::DirectXCanvas* canvas = nullptr;
};

TEST_F(DrawingBuiltins, LinesDrawFromThePenAndMoveIt) {
    EXPECT_EQ(run(u"'pen' ( x: 10 y: 20 ) def 30 40 pen lineto pen 'x' lookup pen 'y' lookup "
                  "5 -5 pen rlineto pen 'x' lookup pen 'y' lookup"),
              "30 40 35 35");
    canvas->clearBuffers(video::Canvas::CLEAR_COLOR);
    EXPECT_EQ(run(u"'pen' ( x: 100 y: 100 color: [ 1 0 0 1 ] lineWidth: 2 ) def "
                  "300 100 pen lineto 0 100 pen rlineto pen 'x' lookup pen 'y' lookup"),
              "300 200");
    expectPixels({{{200, 100}, RED}, {{300, 150}, RED}, {{200, 150}, BACKGROUND}, {{200, 106}, BACKGROUND}},
                 "lines");
}

TEST_F(DrawingBuiltins, RectanglesStandOnThePenAndLeaveItWhereItIs) {
    EXPECT_EQ(run(u"'pen' ( x: 400 y: 300 color: [ 0 1 0 1 ] ) def 100 50 pen fillRect "
                  "'outline' ( x: 100 y: 100 color: [ 0 0 1 1 ] lineWidth: 2 ) def 80 60 outline strokeRect "
                  "pen 'x' lookup outline 'y' lookup"),
              "400 100");
    expectPixels({{{450, 325}, GREEN},
                  {{390, 325}, BACKGROUND},
                  {{450, 355}, BACKGROUND},
                  {{100, 130}, BLUE},
                  {{180, 130}, BLUE},
                  {{140, 160}, BLUE},
                  {{140, 130}, BACKGROUND}},
                 "rectangles");
}

TEST_F(DrawingBuiltins, TheMatrixBuiltinsChangeTheCurrentMatrix) {
    const math::Matrix before = world();
    // A rectangle 40 by 10 at the pen, turned clockwise about the translated origin.
    EXPECT_EQ(run(u"pushMatrix 400 300 translateMatrix 90 rotateMatrix "
                  "40 10 ( x: 0 y: 0 color: [ 1 0 0 1 ] ) fillRect popMatrix"),
              "");
    EXPECT_EQ(world(), before);
    EXPECT_EQ(run(u"pushMatrix 100 100 translateMatrix 2 3 scaleMatrix "
                  "10 10 ( x: 0 y: 0 color: [ 0 1 0 1 ] ) fillRect popMatrix"),
              "");
    expectPixels({{{405, 270}, RED},
                  {{420, 305}, BACKGROUND},
                  {{115, 125}, GREEN},
                  {{125, 115}, BACKGROUND}},
                 "turned and scaled");

    EXPECT_EQ(run(u"0 rotateMatrix"), "");
    EXPECT_EQ(world(), before);
    run(u"90 rotateMatrix -90 rotateMatrix");
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(world().m[i], before.m[i], 1e-5f) << i;
    canvas->loadMatrix(before, video::Canvas::WORLD);

    // One number is taken as y; x is missing and nothing changes.
    expectFailures({
        {u"5", u"translateMatrix", "", "builtin_translateMatrix: stack underflow"},
        {u"1 'two'", u"scaleMatrix", "1", "builtin_scaleMatrix: " + typeCheck("y", "'two'", "symbol", "number")},
        {u"[ ]", u"rotateMatrix", "", "builtin_rotateMatrix: " + typeCheck("angle", "[]", "array", "number")},
    });
    EXPECT_EQ(world(), before);
}

TEST_F(DrawingBuiltins, ABadPenIsReportedAndLeavesTheNumbersBelow) {
    expectFailures({
        {u"30 40 5", u"lineto", "30 40", "builtin_lineto: " + typeCheck("pen", "5", "number", "dictionary")},
        {u"1 ( )", u"rlineto", "", "builtin_rlineto: stack underflow"},
        {u"'w' 2 ( )", u"strokeRect", "", "builtin_strokeRect: " + typeCheck("width", "'w'", "symbol", "number")},
        {u"( ) [ ]", u"drawBillboard", "()", "builtin_drawBillboard: " + typeCheck("pen", "[]", "array", "dictionary")},
        {u"5 ( )", u"drawBillboard", "", "builtin_drawBillboard: " + typeCheck("bb", "5", "number", "dictionary")},
    });
    canvas->clearBuffers(video::Canvas::CLEAR_COLOR);
    // A pen without its keys draws in white from the origin with width 1.
    EXPECT_EQ(run(u"'pen' ( ) def 40 30 pen fillRect pen"), "()");
    expectPixels({{{20, 15}, {255, 255, 255}}, {{50, 15}, BACKGROUND}}, "a pen of defaults");
}

TEST_F(DrawingBuiltins, ABillboardIsDrawnAtThePen) {
    addTexture(u"leaf", 0, 255, 0);
    EXPECT_EQ(run(u"( texture: 'leaf' size: [ 20 20 ] ) ( x: 600 y: 400 ) drawBillboard"), "");
    expectPixels({{{605, 405}, GREEN}, {{640, 400}, BACKGROUND}, {{600, 440}, BACKGROUND}}, "billboard");
}

// A page "board" in the layer "menu" with a drawing widget "pad" at (200, 150).
const char* const BOARD =
    "( board: ( name: 'board' layer: 'menu' state: 'active'\n"
    "           children: [ ( name: 'pad' position: [ 200 150 ] onDraw: { this note page note\n"
    "                           50 50 ( x: 0 y: 0 color: [ 1 1 0 1 ] ) fillRect }\n"
    "                         children: [ ( name: 'cover' position: [ 10 10 ] onDraw: {\n"
    "                           10 10 ( x: 0 y: 0 color: [ 0 0 1 1 ] ) fillRect } ) drawArea ] ) drawArea ] ) page )\n";

TEST_F(DrawingBuiltins, AWidgetsScriptDrawsWhereTheWidgetIsUnderItsChildren) {
    ASSERT_EQ(loadPages(BOARD).size(), 1u);
    drawLayers();
    expectPixels({{{225, 175}, YELLOW}, {{215, 165}, BLUE}, {{190, 140}, BACKGROUND}, {{255, 175}, BACKGROUND}},
                 "at the widget");
    EXPECT_EQ(notes(), (std::vector<std::string>{"'pad'", "'board'"}));

    EXPECT_EQ(run(u"'board' [ 100 0 ] pageSetPosition"), "");
    drawLayers();
    expectPixels({{{325, 175}, YELLOW}, {{225, 175}, BACKGROUND}}, "after the page moved");
}

TEST_F(DrawingBuiltins, TheScriptRunsOncePerFrameAndCannotStartAnother) {
    ASSERT_EQ(loadPages(BOARD).size(), 1u);
    app->render();
    app->render();
    EXPECT_EQ(notes().size(), 4u);   // "pad" and "board" for each frame
    // Hidden, it runs nothing.
    run(u"[ 'board' 'pad' ] ( visible: 'false' ) readDictPathed");
    app->render();
    EXPECT_EQ(notes().size(), 4u);
}

TEST_F(DrawingBuiltins, AFrameCannotStartInsideAnother) {
    // The frame asked for from inside a frame is refused and the script goes
    // on; one asked for outside is drawn.
    ASSERT_EQ(loadPages("( board: ( name: 'board' layer: 'menu' state: 'active' children: [\n"
                        "    ( onDraw: { 'drawing' note refreshScreen 'after' note } ) drawArea ] ) page )\n")
                  .size(),
              1u);
    app->log.clear();
    std::string errors;
    {
        bang_test::ErrorOutput output;
        app->render();
        errors = output.text();
    }
    EXPECT_EQ(app->log, std::vector<std::string>{"render"});
    EXPECT_EQ(notes(), (std::vector<std::string>{"'drawing'", "'after'"}));
    const std::string refused =
        bang_test::report("framework", "onDraw", "builtin_refreshScreen: refused while the layers are being drawn");
    EXPECT_NE(errors.find(refused), std::string::npos) << errors;
    EXPECT_EQ(run(u"refreshScreen"), "");
    EXPECT_EQ(app->log, (std::vector<std::string>{"render", "render"}));
}

}  // namespace
