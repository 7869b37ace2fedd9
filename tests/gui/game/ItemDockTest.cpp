// The shop's item docks: where the entries sit, the edge scrolling and the
// hover's growth, what a press buys, what is drawn (prices, coins, ticks, the
// background and caps) and the dock label's band and name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/game/ItemDock.h"
#include "gui/game/Marova2ScrolledWindow.h"
#include "gui/game/Marova2Slider.h"
#include "item/ItemDefinition.h"
#include "platform/Format.h"
#include "sceneItems/SandDollar.h"
#include "gui/game/GameWidgetTesting.h"
#include "platform/Text.h"

namespace item_dock_test {

using game_widget_testing::expectNear;
using game_widget_testing::Piece;
using gui_testing::dictionary;
using gui_testing::mouseEvent;
using math::Rectangle;
using math::Vector2D;

// What the previews were asked to draw, one line each: the item, where, how
// large and how.
std::vector<std::string> g_previews;

class RecordingDefinition : public item::ItemDefinition {
public:
    void drawPreview(video::Canvas&, const Vector2D& position, float size, bool growToFit, float scale,
                     bool dropShadow, bool highlight) override {
        g_previews.push_back(String(name().text()).toUtf8() + " at " + platform::toUtf8(platform::format(
                                 u"%g %g size %g scale %g%s%s%s", position.x, position.y, size, scale,
                                 growToFit ? u" grow" : u"", dropShadow ? u" shadow" : u"",
                                 highlight ? u" greyed" : u"")));
    }
};

// White, as the dock's texts are drawn.
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

class ItemDockTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        g_previews.clear();
        for (int k = 0; k < video::SandDollar::FRAME_COUNT; ++k)
            addPicture(platform::format(u"sandDollarGold%02d", k).c_str(), 48.0f, 48.0f);
        addPicture(u"checkMark", 16.0f, 16.0f);
        addPicture(u"shopItemDockEnd", 40.0f, 200.0f);
        addTexture(u"canvasTile");
        define(u"( name: 'shell' displayName: \"Shell\" cost: 1234567 )");
        define(u"( name: 'ball' displayName: \"Ball\" cost: 999 )");
        define(u"( name: 'hat' displayName: \"Hat\" cost: 12345 )");
        page = addPage(u"shopItemDock");
        // The dock's origin at (100, 100) on the screen.
        dock = new GUI::ItemDock();
        dock->read(dictionary(u"( name: 'dockFood' position: [ -300 -200 ] itemSpacingMin: 50 itemSpacingMax: 150 "
                              u"width: 300 height: 100 )"));
        page->addChild(dock);
        page->open();
    }
    void TearDown() override {
        g_previews.clear();
        GameWidgetFixture::TearDown();
    }

    static void define(const char16_t* source) {
        auto* definition = new RecordingDefinition();
        definition->read(dictionary(source));
        item::ItemDatabase::instance().insertDefinition(definition);
    }
    // Contents of the items (each available unless its name starts with '-').
    void offer(std::initializer_list<const char16_t*> items) {
        contents = shop::ItemDockContents();
        for (const char16_t* name : items) {
            const bool available = name[0] != u'-';
            contents.add(Symbol(available ? name : name + 1), available);
        }
        dock->setDockList(&contents);
    }
    // The mouse moves to the point of the dock (its own coordinates).
    bool hover(float x, float y) {
        const Vector2D at = dock->toScreen(Vector2D(x, y));
        return dock->handleEvent(gui_testing::motionEvent(at.x, at.y, 0, 0));
    }
    bool hoverEntry(unsigned index) {
        const Vector2D at = dock->itemPosition(index);
        return hover(at.x, at.y);
    }
    bool press(float x, float y) {
        const Vector2D at = dock->toScreen(Vector2D(x, y));
        return dock->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, at.x, at.y));
    }
    // The entry's point on the screen.
    Vector2D onScreen(unsigned index) const { return dock->toScreen(dock->itemPosition(index)); }

    // What recording widgets note; it outlives the page and its widgets.
    std::vector<std::string> widgetLog;
    GUI::Page* page = nullptr;
    GUI::ItemDock* dock = nullptr;
    shop::ItemDockContents contents;
};

// ---- layout ----------------------------------------------------------------------------------------------

TEST_F(ItemDockTest, EntriesShareTheWidthWithinTheSpacingLimits) {
    struct Case {
        const char* what;
        unsigned count;
        const char16_t* limits;
        float spacing, dockWidth, firstX;
    };
    const Case cases[] = {
        {"between the limits", 3, u"( itemSpacingMin: 50 itemSpacingMax: 150 )", 100, 340, 70},
        {"held at the minimum", 10, u"( itemSpacingMin: 50 itemSpacingMax: 150 )", 50, 540, 45},
        // One entry sits in the middle of the dock.
        {"held at the maximum", 1, u"( itemSpacingMin: 50 itemSpacingMax: 150 )", 150, 300, 150},
        {"a maximum below the minimum", 2, u"( itemSpacingMin: 200 itemSpacingMax: 100 )", 100, 300, 100},
        {"no entries", 0, u"( itemSpacingMin: 50 itemSpacingMax: 150 )", 150, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dock->read(dictionary(c.limits));
        contents = shop::ItemDockContents();
        for (unsigned i = 0; i < c.count; ++i) contents.add(Symbol(u"shell"));
        dock->setDockList(&contents);
        EXPECT_EQ(dock->count(), c.count);
        EXPECT_FLOAT_EQ(dock->spacing(), c.spacing);
        EXPECT_FLOAT_EQ(dock->dockWidth(), c.dockWidth);
        EXPECT_EQ(dock->localBounds(), Rectangle(0, -50, c.dockWidth, 100));
        for (unsigned i = 0; i < c.count; ++i) {
            EXPECT_FLOAT_EQ(dock->itemPosition(i).x, c.firstX + i * c.spacing) << "entry " << i;
            EXPECT_FLOAT_EQ(dock->itemPosition(i).y, -10.0f);
        }
        if (c.count > 0) {
            EXPECT_EQ(dock->itemRectangle(0), Rectangle(c.firstX - c.spacing / 2, -60, c.spacing, 100));
        }
    }
    // Without contents the dock is as wide as its width.
    dock->setDockList(nullptr);
    EXPECT_EQ(dock->count(), 0u);
    EXPECT_FLOAT_EQ(dock->dockWidth(), 300.0f);
}

TEST_F(ItemDockTest, ADockWiderThanItsWindowScrollsThereWhileTheCursorIsAtAnEdge) {
    GUI::Marova2ScrolledWindow* window = GUI::Marova2ScrolledWindow::create();
    page->addChild(window);
    window->setSize(Vector2D(400, 150));
    page->detachChild(dock);
    window->addContent(dock);

    offer({u"shell", u"ball", u"hat"});   // 340 wide: fits
    window->layoutChanged();
    EXPECT_FLOAT_EQ(window->scrollRange().x, 0.0f);
    EXPECT_FALSE(window->horizontalBar().isVisible());

    offer({u"shell", u"shell", u"shell", u"shell", u"shell", u"shell", u"shell", u"shell", u"shell", u"shell"});
    window->layoutChanged();   // 540 wide in a window 400 wide
    ASSERT_GT(window->scrollRange().x, 0.0f);
    EXPECT_TRUE(window->horizontalBar().isVisible());
    window->setScroll(Vector2D(1, 0), true, true);

    putCursor(0, 100);
    dock->update(0.05f);   // 40 pixels to the left
    EXPECT_NEAR(window->percent().x, 1.0f - 40.0f / window->scrollRange().x, 1e-4f);
    putCursor(0, 131);
    dock->update(0.05f);
    EXPECT_NEAR(window->percent().x, 1.0f - 40.0f / window->scrollRange().x, 1e-4f);
}

// A parent that notes what its children ask it to scroll by.
class ScrollRecorder : public GUI::Widget {
public:
    void scrollBy(const Vector2D& offset) override { offsets.push_back(offset); }
    std::vector<Vector2D> offsets;
};

TEST_F(ItemDockTest, TheCursorNearTheLeftOrRightEdgeAsksForAScrollEveryFrame) {
    auto* parent = new ScrollRecorder();
    page->addChild(parent);
    page->detachChild(dock);
    parent->addChild(dock);
    offer({u"shell"});

    struct Case {
        float x, y;
        float offset;   // per second; 0: no request
    };
    const Case cases[] = {
        {0, 100, -800}, {-5, 50, -800}, {10, 100, -400}, {19, 130, -40}, {790, 100, 400}, {800, 100, 800},
        {850, 0, 800},  {400, 100, 0},  {20, 100, 0},   {780, 100, 0},   {0, 131, 0},     {800, 131, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor at " << c.x << ", " << c.y);
        parent->offsets.clear();
        putCursor(c.x, c.y);
        dock->update(0.05f);
        dock->update(0.05f);
        if (c.offset == 0.0f) {
            EXPECT_TRUE(parent->offsets.empty());
            continue;
        }
        ASSERT_EQ(parent->offsets.size(), 2u);
        for (const Vector2D& offset : parent->offsets) expectNear(offset, Vector2D(c.offset * 0.05f, 0));
    }
}

TEST_F(ItemDockTest, TheHoveredEntryGrowsTo1Point5AndShrinksBackTo1) {
    offer({u"shell", u"ball"});
    EXPECT_EQ(dock->itemScale(0), 0.0f) << "nothing before the first update";
    dock->update(0.1f);
    EXPECT_FLOAT_EQ(dock->itemScale(0), 1.0f);
    EXPECT_FLOAT_EQ(dock->itemScale(1), 1.0f);

    hoverEntry(1);
    EXPECT_EQ(dock->hoverIndex(), 1);
    const float growing[] = {1.45f, 1.5f, 1.5f};
    for (float expected : growing) {
        dock->update(0.1f);
        EXPECT_NEAR(dock->itemScale(1), expected, 1e-5f);
        EXPECT_FLOAT_EQ(dock->itemScale(0), 1.0f);
    }
    hover(-100, 0);   // off the dock
    EXPECT_EQ(dock->hoverIndex(), -1);
    const float shrinking[] = {1.05f, 1.0f, 1.0f};
    for (float expected : shrinking) {
        dock->update(0.1f);
        EXPECT_NEAR(dock->itemScale(1), expected, 1e-5f);
    }

    // New contents start from nothing again, without a hover.
    hoverEntry(0);
    offer({u"hat"});
    EXPECT_EQ(dock->hoverIndex(), -1);
    EXPECT_EQ(dock->itemScale(0), 0.0f);
}

// ---- input ---------------------------------------------------------------------------------------------------

TEST_F(ItemDockTest, MotionFindsTheEntryUnderTheMouseAndOffTheDockClearsIt) {
    std::vector<std::string>& log = widgetLog;
    // A child of the dock beside it, that takes everything it gets.
    GUI::Widget* beside = gui_testing::recordingWidget(log, u"beside", 40, 40, -50, 0);
    static_cast<gui_testing::RecordingWidget*>(beside)->consumes = true;
    dock->addChild(beside);
    offer({u"shell", u"ball", u"-hat"});

    for (unsigned i = 0; i < 3; ++i) {
        hoverEntry(i);
        EXPECT_EQ(dock->hoverIndex(), static_cast<int>(i));
        EXPECT_TRUE(dock->hasHover());
    }
    hover(5, -10);   // on the dock, left of the first entry's rectangle
    EXPECT_EQ(dock->hoverIndex(), -1);
    hoverEntry(1);
    // Off the dock: the hover goes and the motion takes the widget's way.
    log.clear();
    EXPECT_TRUE(hover(-50, 0));
    EXPECT_EQ(dock->hoverIndex(), -1);
    EXPECT_FALSE(dock->hasHover());
    EXPECT_EQ(log, std::vector<std::string>({"beside mouseMove"}));

    // A press off the dock is not taken, and goes nowhere else.
    log.clear();
    EXPECT_FALSE(press(-50, 0));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(shop::Shop::instance().sandDollarDisplay().flashTime(), 0.0f);
}

TEST_F(ItemDockTest, APressOnTheHoveredAvailableEntryBuysIt) {
    offer({u"shell", u"ball", u"-hat"});
    // Without a player the shop finds every item too expensive: its display blinks.
    const auto blinking = [] { return shop::Shop::instance().sandDollarDisplay().flashTime() > 0.0f; };

    hoverEntry(1);
    EXPECT_TRUE(press(dock->itemPosition(1).x, -10));
    EXPECT_TRUE(blinking());
    forgetShopFlash();

    // Unavailable, or no hover: not taken, nothing bought.
    hoverEntry(2);
    EXPECT_FALSE(press(dock->itemPosition(2).x, -10));
    hover(5, -10);
    EXPECT_FALSE(press(5, -10));
    EXPECT_FALSE(blinking());

    // A dock that takes no input does nothing, not even hovering.
    hoverEntry(0);
    dock->setVisible(false);
    EXPECT_FALSE(press(dock->itemPosition(0).x, -10));
    EXPECT_FALSE(hoverEntry(1));
    EXPECT_EQ(dock->hoverIndex(), 0);
    EXPECT_FALSE(blinking());
}

// ---- drawing -------------------------------------------------------------------------------------------------

TEST_F(ItemDockTest, PricesHaveThousandsSeparatorsAndACoinToTheirLeft) {
    struct Case {
        const char16_t* item;
        std::string price;
    };
    const Case cases[] = {{u"shell", "1,234,567"}, {u"ball", "999"}, {u"hat", "12,345"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        offer({c.item});
        dock->update(0.1f);
        drawnBy(*page);
        EXPECT_EQ(drawing.textIn(WHITE), c.price);
        // The price's centre 8 to the right of the entry and 40 below it; the
        // coin half the price's width and 8 more to the left.
        const Vector2D entry = onScreen(0);
        const float width = 6.0f * static_cast<float>(c.price.size());
        const Rectangle text = game_widget_testing::extentOfAll(drawing.glyphsIn(WHITE));
        EXPECT_NEAR(text.m_x + text.m_w / 2, entry.x + 8, 1e-3f);
        EXPECT_NEAR(text.m_w, width, 1e-3f);
        const std::vector<Piece> coins = drawing.quadsOf("sandDollarGold00");
        ASSERT_EQ(coins.size(), 1u);
        expectNear(coins[0].center(), Vector2D(entry.x - width / 2 - 8, entry.y - 40));
        EXPECT_NEAR(coins[0].extent().m_w, 48.0f * 0.4f, 1e-3f);
        // Behind the price, the same text in half-black one pixel down and left.
        const std::vector<Piece> shadow = drawing.glyphsIn(text_testing::packed(0, 0, 0, 0.5f));
        ASSERT_EQ(shadow.size(), c.price.size());
        EXPECT_NEAR(game_widget_testing::extentOfAll(shadow).m_x, text.m_x - 1, 1e-3f);
    }
}

TEST_F(ItemDockTest, OnlyTheHoveredEntrysCoinSpinsAndItsEntryIsDrawnLast) {
    offer({u"shell", u"ball", u"hat"});
    app->update(0.5f);   // the running time: 0.5 s at 270 degrees a turn is picture 9 (14.4 degrees each)
    dock->update(0.1f);
    hoverEntry(0);
    dock->update(0.1f);
    dock->update(0.1f);
    drawnBy(*page);

    EXPECT_EQ(g_previews, std::vector<std::string>({"ball at 170 -10 size 75 scale 1 grow shadow",
                                                    "hat at 270 -10 size 75 scale 1 grow shadow",
                                                    "shell at 70 -10 size 75 scale 1.5 grow shadow"}));
    EXPECT_EQ(drawing.quadsOf("sandDollarGold00").size(), 2u);
    const std::vector<Piece> spinning = drawing.quadsOf("sandDollarGold09");
    ASSERT_EQ(spinning.size(), 1u);
    EXPECT_NEAR(spinning[0].extent().m_w, 48.0f * 0.4f * 1.5f, 1e-3f);
    EXPECT_NEAR(spinning[0].center().y, onScreen(0).y - 40, 1e-3f);
    EXPECT_EQ(drawing.textIn(WHITE), "99912,3451,234,567");
}

TEST_F(ItemDockTest, AnUnavailableEntryIsGreyedSmallerAndTickedOffWithoutAPrice) {
    offer({u"-shell", u"ball"});
    dock->update(0.1f);
    hoverEntry(0);
    dock->update(0.1f);
    drawnBy(*page);
    EXPECT_EQ(g_previews, std::vector<std::string>({"ball at 245 -10 size 75 scale 1 grow shadow",
                                                    "shell at 95 -10 size 75 scale 0.8 grow shadow greyed"}));
    const std::vector<Piece> ticks = drawing.quadsOf("checkMark");
    ASSERT_EQ(ticks.size(), 1u);
    expectNear(ticks[0].center(), onScreen(0) + Vector2D(0, -40));
    EXPECT_EQ(drawing.textIn(WHITE), "999");
    EXPECT_EQ(drawing.quadsOf("sandDollarGold00").size(), 1u);
}

TEST_F(ItemDockTest, TheBackgroundRepeatsItsTextureAndTheCapsCloseBothEnds) {
    offer({u"shell", u"ball", u"hat"});   // 340 wide, 100 high
    drawnBy(*page);
    const std::vector<Piece> tiles = drawing.quadsOf("canvasTile");
    ASSERT_EQ(tiles.size(), 1u);
    const Vector2D origin = dock->toScreen(Vector2D(0, 0));
    expectNear(tiles[0].extent(), Rectangle(origin.x, origin.y - 80, 340, 120));
    // Texture coordinates in texels of the 64-texel texture: the size in pixels.
    expectNear(tiles[0].texCoord(0), Vector2D(0, 0));
    expectNear(tiles[0].texCoord(2), Vector2D(340 / 64.0f, 120 / 64.0f));

    const std::vector<Piece> caps = drawing.quadsOf("shopItemDockEnd");
    ASSERT_EQ(caps.size(), 2u);
    // Turned by 90 degrees: 200 across, 40 high.
    expectNear(caps[0].extent(), Rectangle(origin.x - 100, origin.y - 120, 200, 40));
    expectNear(caps[1].extent(), Rectangle(origin.x + 240, origin.y - 120, 200, 40));
    // The second is flipped vertically.
    expectNear(caps[1].texCoord(0), caps[0].texCoord(1));
    expectNear(caps[1].texCoord(1), caps[0].texCoord(0));
}

TEST_F(ItemDockTest, AnEntryOfAnUnknownItemIsLeftOutWithOneReport) {
    offer({u"shell", u"ghost", u"ball"});
    dock->update(0.1f);
    hoverEntry(1);
    const std::string log = logOf([&] {
        drawnBy(*page);
        drawnBy(*page);
    });
    EXPECT_EQ(lineCount(log), 1) << log;
    EXPECT_NE(log.find("ghost"), std::string::npos) << log;
    EXPECT_EQ(g_previews.size(), 4u);
    EXPECT_EQ(drawing.textIn(WHITE), "1,234,567999");
    // New contents: reported again.
    offer({u"ghost"});
    EXPECT_EQ(lineCount(logOf([&] { drawnBy(*page); })), 1);
}

// ---- the label ----------------------------------------------------------------------------------------------

class ItemDockLabelTest : public ItemDockTest {
protected:
    void SetUp() override {
        ItemDockTest::SetUp();
        label = new GUI::ItemDockLabel();
        label->read(dictionary(u"( name: 'dockLabel' dockName: 'dockFood' )"));
        page->addChild(label);   // its origin at (400, 300)
        offer({u"shell", u"ball", u"hat"});
    }

    // The label alone, drawn where its page puts it.
    void drawLabel() {
        drawing.clear();
        drawing.pushMatrix();
        drawing.translateXY(400, 300);
        label->render(drawing);
        drawing.popMatrix();
        drawing.all();
    }

    GUI::ItemDockLabel* label = nullptr;
};

TEST_F(ItemDockLabelTest, TheHoveredEntrysNameStandsOnABandAboveIt) {
    drawLabel();
    EXPECT_TRUE(drawing.all().empty()) << "nothing without a hover";

    hoverEntry(1);
    drawLabel();
    EXPECT_EQ(drawing.textIn(WHITE), "Ball");
    // Centred 35 above the entry's row: (270, 135) on the screen, 24 wide and 20 high.
    const Rectangle text = game_widget_testing::extentOfAll(drawing.glyphsIn(WHITE));
    EXPECT_NEAR(text.m_x + text.m_w / 2, 270.0f, 1e-3f);
    EXPECT_NEAR(text.m_w, 24.0f, 1e-3f);

    // The band, drawn in the label's own coordinates: the text's box
    // (258, 125, 24, 20) on the screen less the label's origin, 2 taller at
    // both edges and 30 wider at both sides, in two halves that darken
    // towards the middle.
    const std::vector<Piece> band = drawing.stripsDrawn();
    ASSERT_EQ(band.size(), 2u);
    expectNear(band[0].extent(), Rectangle(258 - 400 - 30, 125 - 300 - 2, 12 + 30, 24));
    expectNear(band[1].extent(), Rectangle(270 - 400, 125 - 300 - 2, 12 + 30, 24));
    const std::uint32_t clear = text_testing::packed(0, 0, 0, 0), half = text_testing::packed(0, 0, 0, 0.5f);
    for (bool top : {true, false}) {
        EXPECT_EQ(band[0].cornerColor(true, top), clear);
        EXPECT_EQ(band[0].cornerColor(false, top), half);
        EXPECT_EQ(band[1].cornerColor(true, top), half);
        EXPECT_EQ(band[1].cornerColor(false, top), clear);
    }
    EXPECT_LT(drawing.firstIndexOf(""), drawing.firstIndexOf("glyphs")) << "the band goes under the text";
}

TEST_F(ItemDockLabelTest, TheNameIsKeptInsideTheWindow) {
    struct Case {
        const char* what;
        Vector2D dockAt;     // in the page
        Vector2D expected;   // the text's centre on the screen
    };
    const Case cases[] = {
        // The first entry 10 from the left edge: the text's left edge 25 inside.
        {"left", {-460, -200}, {25 + 15, 135}},
        // 35 above the entry at 595: the text's top 10 inside.
        {"top", {-300, 260}, {170, 580}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dock->setPosition(c.dockAt);
        hoverEntry(0);
        drawLabel();
        ASSERT_EQ(drawing.textIn(WHITE), "Shell");
        const Rectangle text = game_widget_testing::extentOfAll(drawing.glyphsIn(WHITE));
        EXPECT_NEAR(text.m_x + text.m_w / 2, c.expected.x, 1e-3f);
        const Rectangle band = drawing.stripsDrawn().at(0).extent();
        EXPECT_NEAR(band.m_y + band.m_h / 2 + 300, c.expected.y, 1e-3f);
    }
}

TEST_F(ItemDockLabelTest, ALabelWhoseDockIsNoItemDockOfItsPageDrawsNothingWithOneReport) {
    page->addChild(gui_testing::boxWidget(u"plain", 10, 10));
    hoverEntry(0);
    for (const char16_t* named : {u"( dockName: 'nowhere' )", u"( dockName: 'plain' )"}) {
        SCOPED_TRACE(String(named).toUtf8());
        label->read(dictionary(named));
        const std::string log = logOf([&] {
            drawLabel();
            drawLabel();
        });
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_TRUE(drawing.all().empty());
    }
    // A dock of that name again: the name is drawn.
    label->read(dictionary(u"( dockName: 'dockFood' )"));
    drawLabel();
    EXPECT_EQ(drawing.textIn(WHITE), "Shell");
}

}  // namespace item_dock_test
