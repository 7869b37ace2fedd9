// The drawing widget: its script runs each time the widget draws, with the
// widget's name and page, before the children; not while the widget is hidden
// or its page inactive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/DrawWidget.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "video/VideoTesting.h"

namespace {

using gui_testing::notes;
using Log = std::vector<std::string>;

class DrawWidgetTest : public gui_testing::GuiFixture {
protected:
    // A drawing widget read from the source with a recording child "child"
    // that logs into the notes, alone on the open page "menu".
    GUI::DrawWidget* padWith(const char16_t* source) {
        auto* pad = openPageWith<GUI::DrawWidget>(source);
        pad->addChild(gui_testing::recordingWidget(notes(), u"child", 10, 10));
        notes().clear();
        return pad;
    }
    void draw() { openedPage->render(canvas); }

    video_testing::RecordingCanvas canvas;
};

TEST_F(DrawWidgetTest, TheScriptRunsOnEveryDrawingBeforeTheChildren) {
    padWith(u"( name: 'pad' onDraw: { this note page note } )");
    draw();
    draw();
    EXPECT_EQ(notes(), (Log{"'pad'", "'menu'", "child drawn", "child overlay", "'pad'", "'menu'", "child drawn",
                         "child overlay"}));
}

TEST_F(DrawWidgetTest, HiddenOrOnAnInactivePageItRunsNothing) {
    GUI::DrawWidget* pad = padWith(u"( name: 'pad' onDraw: { 'drawn' note } )");
    pad->setVisible(false);
    draw();
    pad->setVisible(true);
    openedPage->setState(GUI::PAGE_INACTIVE);
    draw();
    EXPECT_TRUE(notes().empty()) << notes().front();
}

TEST_F(DrawWidgetTest, WithoutAScriptOnlyTheChildrenDraw) {
    GUI::DrawWidget* pad = padWith(u"( name: 'pad' onDraw: 5 )");   // not a procedure: ignored
    EXPECT_EQ(pad->onDraw().size(), 0u);
    draw();
    EXPECT_EQ(notes(), (Log{"child drawn", "child overlay"}));

    // It writes the widget's keys alone.
    bang::Dictionary written;
    padWith(u"( name: 'other' onDraw: { 'drawn' note } )")->write(written);
    EXPECT_EQ(written.lookup(Symbol(u"onDraw")), nullptr);
    EXPECT_NE(written.lookup(Symbol(u"name")), nullptr);
}

}  // namespace
