// What pages draw on the OpenGL device of an offscreen window, read back as
// pixels: list entries, a page's state animation, an inactive page and a
// button's tooltip.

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
#include "gui/Page.h"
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

const Rgb BACKGROUND = {51, 102, 153};
const Rgb WHITE = {255, 255, 255};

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
    // black box 6 by 20 standing on the baseline, 4 apart; ascent 16.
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
    EXPECT_TRUE(near(at(298, 300), BACKGROUND, 3));
    EXPECT_TRUE(near(at(502, 300), BACKGROUND, 3));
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
    EXPECT_TRUE(near(at(400, 300), BACKGROUND, 3));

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
    EXPECT_TRUE(near(at(400, 300), BACKGROUND, 3));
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
    EXPECT_TRUE(near(at(440, 270), BACKGROUND, 3));
}

}  // namespace
