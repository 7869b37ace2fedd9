// What pages draw on the OpenGL device of an offscreen window, read back as
// pixels: list entries, a page's state animation, an inactive page, a
// button's tooltip, a slider's bevelled frames, a scrolled window's clip, a
// tab strip, a text entry's box, selection and cursor, and a multi-line
// list's selected line.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "framework/InputEvent.h"
#include "gui/Button.h"
#include "gui/List.h"
#include "gui/MultiLine.h"
#include "gui/Page.h"
#include "gui/ScrolledWindow.h"
#include "gui/Slider.h"
#include "gui/TabControl.h"
#include "gui/TextEntry.h"
#include "surface/Surface.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/PixelTesting.h"
#include "video/VideoTesting.h"

namespace {

using video_testing::near;
using video_testing::Rgb;

const Rgb PAGE_BACKGROUND = {51, 102, 153};
const Rgb WHITE = {255, 255, 255};

// A widget that fills its box in one colour.
class FilledBox : public GUI::Widget {
public:
    FilledBox(float width, float height, const Color& color) : m_color(color) {
        setBounds(new math::Rectangle(-width / 2, -height / 2, width, height));
    }
    void renderSelf(video::Canvas& canvas) override { canvas.fillRectangle(localBounds(), m_color); }

private:
    Color m_color;
};

// A list whose entries the test adds itself.
class PlainList : public GUI::List {
public:
    void createItems() override {}
};

// The dictionary a script text leaves, run in a script manager of its own.
bang::Dictionary data(const char16_t* source) {
    bang::ScriptManager manager(nullptr, Symbol(u"data"));
    bang::Interpreter* process = manager.spawnUnnamed(bang::Parser::translate(String(source), String(u"test.!")));
    const bang::Token result = manager.runToCompletion(process);
    EXPECT_EQ(result.type(), bang::TYPE_DICT);
    return result.dictionary();
}

class GuiDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(video_testing::installGLRenderer());
        canvas = video_testing::beginGLCanvas(Color(0.2f, 0.4f, 0.6f, 1));
        ASSERT_NE(canvas, nullptr);
        canvas->setupProjection2D(800, 600);
        video::LayerManager::instance().addLayer(new video::Layer(Symbol(u"menu")));
        page = new GUI::Page();
        page->setName(Symbol(u"menu"));
        page->setLayer(Symbol(u"menu"));
        page->setBounds(new math::Rectangle(-400, -300, 800, 600));
        page->setPosition(math::Vector2D(400, 300));
    }
    void TearDown() override {
        delete page;
        video::LayerManager::destroyInstance();
        delete assets;
        video_testing::removeRenderer();
    }

    // The asset database with a font "fontSystem": "a", "b" and "c", each a
    // black box 6 by 20 standing on the baseline, 4 apart; ascent 16. Lines are
    // drawn with a plain white line texture.
    void addSystemFont() {
        assets = new bang::FrameworkStartUp(false);
        KorveldDatabase& database = assets->database();
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(32, 32, surface::RGBA8888);
        pixels->fill(0, 0, 0, 255);
        auto* ink = new TextureSimple(&database, Symbol(u"ink"), std::move(pixels));
        database.textureManager()->add(ink);
        auto* font = new Font();
        font->setName(Symbol(u"fontSystem"));
        font->setSpacing(4);
        font->setAscent(16);
        for (unsigned code : {97u, 98u, 99u})
            font->addGlyph(code, ink, 0, 1, 0, 20.0f / 32, math::Vector2D(6, 20), math::Vector2D(1, 1),
                           math::Vector2D(0, 0));   // 20 texels tall: the font's height
        database.fontFactory()->addFont(font);
        // The canvas's lines (outlines, rules) in plain white.
        auto line = std::make_unique<surface::Surface>();
        line->allocate(8, 8, surface::RGBA8888);
        line->fill(255, 255, 255, 255);
        database.textureManager()->add(new TextureSimple(&database, Symbol(u"korveldCanvasLine"), std::move(line)));
    }

    void draw() {
        canvas->clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        page->render(*canvas);
        canvas->flushBatch();
    }
    Rgb at(int x, int y) { return video_testing::pixelAt(*canvas, static_cast<float>(x), static_cast<float>(y)); }
    // A list at the page's middle with one entry of 200 by 20: (300, 290) to (500, 310).
    void addListEntry() {
        auto* list = new PlainList();
        page->addChild(list);
        list->addChild(new GUI::ListItem(list, math::Vector2D(200, 20)));
    }

    video::DirectXCanvas* canvas = nullptr;
    GUI::Page* page = nullptr;
    bang::FrameworkStartUp* assets = nullptr;
};

TEST_F(GuiDrawingTest, AListEntryIsAWhiteBoxWithADarkerEdge) {
    addListEntry();
    page->setState(GUI::PAGE_ACTIVE);
    draw();
    EXPECT_TRUE(near(at(400, 300), WHITE, 3));
    EXPECT_TRUE(near(at(302, 291), WHITE, 3));
    EXPECT_TRUE(near(at(298, 300), PAGE_BACKGROUND, 3));
    EXPECT_TRUE(near(at(502, 300), PAGE_BACKGROUND, 3));
    // The edge, black at half strength: over the white on the box's outer
    // pixels (the canvas's lines are two pixels across, so the pixel outside
    // darkens too).
    EXPECT_TRUE(near(at(300, 300), {128, 128, 128}, 3));
    EXPECT_TRUE(near(at(400, 290), {128, 128, 128}, 3));
    EXPECT_TRUE(near(at(299, 300), {26, 51, 77}, 3));
}

TEST_F(GuiDrawingTest, TheStateAnimationTintsAndMovesThePage) {
    addListEntry();
    page->read(data(u"( animation: ( active: ( initialColor: [ 1 0 0 1 ] initialTranslation: [ 0 100 ] ) ) )"));
    page->setState(GUI::PAGE_ACTIVE);
    draw();
    EXPECT_TRUE(near(at(400, 400), {255, 0, 0}, 3));
    EXPECT_TRUE(near(at(400, 300), PAGE_BACKGROUND, 3));

    // Exiting without an animation of its own: untinted, in place.
    page->setStateDuration(GUI::PAGE_EXIT, 1.0f);
    page->setState(GUI::PAGE_EXIT);
    draw();
    EXPECT_TRUE(near(at(400, 300), WHITE, 3));
}

TEST_F(GuiDrawingTest, AnInactivePageDrawsNothing) {
    addListEntry();
    page->setState(GUI::PAGE_INACTIVE);
    draw();
    EXPECT_TRUE(near(at(400, 300), PAGE_BACKGROUND, 3));
}

TEST_F(GuiDrawingTest, AHoveredButtonsTooltipIsABoxWithAShadow) {
    addSystemFont();
    auto* button = new GUI::Button();
    button->setBounds(new math::Rectangle(-20, -10, 40, 20));
    button->read(data(u"( tooltip: \"abc\" )"));
    page->addChild(button);
    page->setState(GUI::PAGE_ACTIVE);
    framework::Event motion(framework::Event::MOUSE_MOTION, math::Point(400, 300), 0);
    page->handleEvent(motion);
    ASSERT_EQ(button->visualState(), GUI::Button::STATE_HOVER);
    page->update(0.6f);
    draw();
    // "abc" is 26 by 20 anchored at (400, 270): the box spans (398, 258) to
    // (428, 282), its shadow 4 pixels right and down; the black letters stand
    // from y 262 (half the ascent down), a from x 400, b from 410.
    EXPECT_TRUE(near(at(403, 270), {0, 0, 0}, 3));
    EXPECT_TRUE(near(at(408, 270), WHITE, 3));
    EXPECT_TRUE(near(at(413, 275), {0, 0, 0}, 3));
    EXPECT_TRUE(near(at(405, 260), WHITE, 3));
    const Rgb shadow = at(430, 256);
    EXPECT_TRUE(near(shadow, {36, 71, 107}, 6)) << shadow.r << " " << shadow.g << " " << shadow.b;
    EXPECT_TRUE(near(at(440, 270), PAGE_BACKGROUND, 3));
}

TEST_F(GuiDrawingTest, ASliderTrackIsSunkenAndItsHandleRaised) {
    auto* slider = new GUI::Slider(new GUI::SliderHandle(), new GUI::SliderArrow(), new GUI::SliderArrow());
    page->addChild(slider);   // the track spans (390, 200) to (410, 400)
    slider->setExtent(100);
    slider->setPercentVisible(0.5f);
    slider->setPercent(0);   // the handle spans y 300 to 380, the up arrow 380 to 400
    page->setState(GUI::PAGE_ACTIVE);
    draw();
    const Rgb pale = {230, 230, 230};
    const Rgb grey = {204, 204, 204};
    // The track between the handle and the down arrow: a dark left edge, a
    // light right one, each shaded over its two pixels toward the pale inside.
    EXPECT_TRUE(near(at(400, 250), pale, 3));
    EXPECT_TRUE(near(at(390, 250), {96, 96, 96}, 6));
    EXPECT_TRUE(near(at(409, 250), {248, 248, 248}, 6));
    // The handle: a light left edge, a dark right edge, grey inside.
    EXPECT_TRUE(near(at(400, 340), grey, 3));
    EXPECT_TRUE(near(at(390, 340), {242, 242, 242}, 6));
    EXPECT_TRUE(near(at(409, 340), {89, 89, 89}, 6));
    // The top edge of the handle is light too, its bottom edge dark.
    EXPECT_GT(at(400, 379).r, 235);
    EXPECT_LT(at(400, 300).r, 100);
    // The down arrow's triangle points down: dark under its middle, grey at its lower corners.
    EXPECT_TRUE(near(at(400, 208), {51, 51, 51}, 6));
    EXPECT_TRUE(near(at(395, 205), grey, 3));
    EXPECT_TRUE(near(at(385, 250), PAGE_BACKGROUND, 3));
}

TEST_F(GuiDrawingTest, AScrolledWindowClipsItsContentsToItsWholePixels) {
    auto* window = new GUI::ScrolledWindow(
        new GUI::Slider(new GUI::SliderHandle(), new GUI::SliderArrow(), new GUI::SliderArrow()),
        new GUI::Slider(new GUI::SliderHandle(), new GUI::SliderArrow(), new GUI::SliderArrow()));
    page->addChild(window);
    window->setPosition(math::Vector2D(0.4f, -0.4f));   // the corner at (350.4, 249.6): clipped from (350, 250)
    window->read(data(u"( size: [ 100 100 ] enableSliderH: 'false' enableSliderV: 'false' alignH: 'center' "
                      u"alignV: 'center' color: [ 0 0 0 0 ] borderColor: [ 0 0 0 0 ] )"));
    window->addContent(new FilledBox(400, 400, Color(1, 0, 0, 1)));
    window->layoutChanged();
    page->setState(GUI::PAGE_ACTIVE);
    video::Window* screen = video::Window::instance();
    ASSERT_NE(screen, nullptr);
    const math::Rectangle viewport = screen->viewport();
    draw();
    const Rgb red = {255, 0, 0};
    EXPECT_TRUE(near(at(400, 300), red, 3));
    EXPECT_TRUE(near(at(350, 250), red, 3));
    EXPECT_TRUE(near(at(449, 349), red, 3));
    EXPECT_TRUE(near(at(349, 300), PAGE_BACKGROUND, 3));
    EXPECT_TRUE(near(at(400, 249), PAGE_BACKGROUND, 3));
    EXPECT_TRUE(near(at(450, 300), PAGE_BACKGROUND, 3));
    EXPECT_TRUE(near(at(400, 350), PAGE_BACKGROUND, 3));
    EXPECT_TRUE(near(at(250, 300), PAGE_BACKGROUND, 3));
    // The clip is lifted afterwards, and the viewport was never touched.
    EXPECT_FALSE(screen->hasClip());
    EXPECT_EQ(screen->viewport(), viewport);
    canvas->fillRectangle(10, 10, 20, 20, Color(0, 1, 0, 1));
    canvas->flushBatch();
    EXPECT_TRUE(near(at(20, 20), {0, 255, 0}, 3));

    // Without the scissor the contents spill out.
    window->read(data(u"( useScissor: 'false' )"));
    draw();
    EXPECT_TRUE(near(at(250, 300), red, 3));
}

TEST_F(GuiDrawingTest, TheSquareBetweenTwoBarsTakesTheBorderColour) {
    auto* window = new GUI::ScrolledWindow(
        new GUI::Slider(new GUI::SliderHandle(), new GUI::SliderArrow(), new GUI::SliderArrow()),
        new GUI::Slider(new GUI::SliderHandle(), new GUI::SliderArrow(), new GUI::SliderArrow()));
    page->addChild(window);
    window->read(data(u"( size: [ 200 200 ] color: [ 0 0 0 0 ] borderColor: [ 0 0 1 1 ] )"));
    window->addContent(new FilledBox(190, 300, Color(1, 0, 0, 1)));
    window->layoutChanged();
    page->setState(GUI::PAGE_ACTIVE);
    draw();
    EXPECT_TRUE(near(at(490, 210), {0, 0, 255}, 3));
    EXPECT_TRUE(near(at(400, 300), {255, 0, 0}, 3));
}

TEST_F(GuiDrawingTest, TheSelectedTabIsWhiteOverTheStripAndTheOthersGrey) {
    auto* control = new GUI::TabControl(new GUI::TabBox(), new GUI::TabPanel());
    page->addChild(control);
    control->read(data(u"( size: [ 300 200 ] tabSize: [ 80 20 ] tabs: [ ( ) ( ) ( visible: 'false' ) ] )"));
    page->setState(GUI::PAGE_ACTIVE);
    control->update(0.0f);   // the tabs along y 380 to 400 from x 250, 80 wide
    control->selectTab(1);
    draw();
    const Rgb grey = {128, 128, 128};
    EXPECT_TRUE(near(at(290, 390), grey, 3));
    EXPECT_TRUE(near(at(370, 390), WHITE, 3));
    EXPECT_TRUE(near(at(450, 390), PAGE_BACKGROUND, 3));   // the hidden tab takes no room
    EXPECT_TRUE(near(at(500, 377), WHITE, 3));        // the strip below the tabs
    EXPECT_TRUE(near(at(500, 370), PAGE_BACKGROUND, 3));
}

TEST_F(GuiDrawingTest, ATextEntryClipsItsTextToItsBoxUnderTheSelectionBand) {
    addSystemFont();
    auto* entry = new GUI::TextEntry();
    page->addChild(entry);
    entry->read(data(u"( font: 'fontSystem' boxSize: [ 100 30 ] alignment: [ 0 0.5 ] text: \"abcabcabcabc\" )"));
    entry->setSelection(0, 3);   // "abc": from x 400 to 426
    page->setState(GUI::PAGE_ACTIVE);
    page->setKeyboardFocus(entry);
    entry->update(0.01f);
    draw();
    // The box (350, 285) to (450, 315) is white in a black frame one pixel wide.
    EXPECT_TRUE(near(at(360, 300), WHITE, 3));
    EXPECT_TRUE(near(at(349, 300), {0, 0, 0}, 3));
    EXPECT_TRUE(near(at(345, 300), PAGE_BACKGROUND, 3));
    // The letters stand on y 292, "a" at x 400, "b" at 410; the band (a half
    // transparent blue) lies over both the letters and the white between.
    EXPECT_TRUE(near(at(413, 298), {64, 64, 128}, 6));
    EXPECT_TRUE(near(at(408, 298), {191, 191, 255}, 6));
    EXPECT_TRUE(near(at(433, 298), {0, 0, 0}, 3));       // the fourth letter, out of the band
    // The cursor after the third letter, two pixels wide, is not clipped.
    EXPECT_TRUE(near(at(427, 300), {0, 0, 0}, 3));
    // The sixth letter would start at x 450: the box's edge clips it.
    EXPECT_TRUE(near(at(452, 298), PAGE_BACKGROUND, 3));
}

TEST_F(GuiDrawingTest, AMultiLineListMarksItsSelectedLine) {
    addSystemFont();
    auto* list = new GUI::MultiLine();
    page->addChild(list);
    list->read(data(u"( windowSize: [ 100 100 ] contents: [ \"a\" \"b\" \"c\" ] percent: 0 selectionIndex: 1 )"));
    page->setState(GUI::PAGE_ACTIVE);
    draw();
    // The window spans (350, 200) to (450, 300); line 1 the band y 260 to 280.
    EXPECT_TRUE(near(at(420, 270), {179, 179, 255}, 3));
    EXPECT_TRUE(near(at(420, 279), {77, 77, 179}, 3));   // its darker edge
    EXPECT_TRUE(near(at(420, 250), WHITE, 3));
    EXPECT_TRUE(near(at(420, 220), WHITE, 3));
    EXPECT_TRUE(near(at(400, 275), {0, 0, 0}, 3));       // "b" in the middle
    EXPECT_TRUE(near(at(420, 240), {128, 128, 128}, 10)); // the line under line 2
    EXPECT_TRUE(near(at(340, 250), PAGE_BACKGROUND, 3));

    // A selection past the lines marks none.
    list->read(data(u"( selectionIndex: 5 )"));
    draw();
    EXPECT_TRUE(near(at(420, 270), WHITE, 3));
}

}  // namespace
