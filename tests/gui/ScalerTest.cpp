// The scaler: dragging and resetting the number in its parent text entry
// within its bounds, its onMove script left to the script manager's time
// slices, and a parent that is not editable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/ScriptManager.h"
#include "framework/InputEvent.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/Scaler.h"
#include "gui/TextEntry.h"

namespace {

using framework::Event;
using gui_testing::motionEvent;
using gui_testing::mouseEvent;
using Notes = std::vector<std::string>;

// Each test builds its widgets through scalerIn, sends events through run, and reads notes through
// takeNotes; page and entry point at what the last scalerIn built.
class ScalerTest : public gui_testing::GuiFixture {
protected:
    // A text entry 200 by 30 around the page's middle (400, 300) whose onEnter
    // notes "enter", and in it a scaler of 20 by 20 at (520, 300), beside the
    // box; its onDown notes "down" and its onMove "move".
    GUI::Scaler* scalerIn(const char16_t* entryKeys, const char16_t* scalerKeys) {
        page = addPage(u"menu");
        entry = new GUI::TextEntry();
        entry->read(gui_testing::dictionary(
            (std::u16string(u"( boxSize: [ 200 30 ] onEnter: { 'enter' note } ") + entryKeys + u" )").c_str()));
        auto* scaler = gui_testing::boxWidget<GUI::Scaler>(u"scaler", 20, 20, 120, 0);
        scaler->read(gui_testing::dictionary(
            (std::u16string(u"( onDown: { 'down' note } onMove: { 'move' note } ") + scalerKeys + u" )").c_str()));
        entry->addChild(scaler);
        page->addChild(entry);
        page->open();
        // Cleared so that the first step of a test sees only the notes its own event causes.
        gui_testing::notes().clear();
        return scaler;
    }
    // The notes so far, then those of the processes the script manager runs
    // in its next time slices.
    Notes takeNotes() {
        Notes taken = gui_testing::takeNotes();
        bang::ScriptManager& manager = app->scriptManager();
        // Four slices of 100 with a step of 0.033 give the onMove process time to note; its notes
        // come back after the immediate ones such as "down" and "enter", marked "then ".
        for (int slice = 0; slice < 4; ++slice) manager.update(100, 0.033f);
        manager.removeHalted();
        for (const std::string& note : gui_testing::takeNotes()) taken.push_back("then " + note);
        return taken;
    }

    // One event, labelled by what, with what must follow it: whether the page consumed it, the
    // entry's text afterwards, and the notes takeNotes returns.
    struct Step {
        const char* what;
        Event event;
        bool consumed;
        std::string text;
        Notes notes;
    };
    // Steps run in order on the same widgets, and takeNotes empties the notes each time, so each
    // step's expected notes are only those its own event caused.
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            EXPECT_EQ(page->handleEvent(step.event), step.consumed) << step.what;
            EXPECT_EQ(entry->text().toUtf8(), step.text) << step.what;
            EXPECT_EQ(takeNotes(), step.notes) << step.what;
        }
    }

    GUI::Page* page = nullptr;
    GUI::TextEntry* entry = nullptr;
};

TEST_F(ScalerTest, DraggingChangesTheParentsNumberWithinTheBounds) {
    // Worked: with scale 0.5, 4 pixels up gives 3 + 4 × 0.5 = 5; 20 more would give 15 but stops
    // at max 10; 230 down gives 10 − 115 = −105, which stops at min 0; 3 up then gives 1.5.
    // onEnter notes only when the text changes, while onMove runs for each vertical motion during
    // the drag, even at a bound.
    GUI::Scaler* scaler = scalerIn(u"text: \"3\"", u"scale: 0.5 min: 0 max: 10");
    run({
        {"a press starts the drag", mouseEvent(Event::MOUSE_BUTTON_DOWN, 520, 300), true, "3", {"down"}},
        {"4 pixels up", motionEvent(520, 304, 0, 4), true, "5", {"enter", "then move"}},
        {"20 pixels up stops at the maximum", motionEvent(520, 324, 0, 20), true, "10", {"enter", "then move"}},
        {"further up changes nothing but still moves", motionEvent(520, 330, 0, 6), true, "10", {"then move"}},
        {"sideways is taken and does nothing", motionEvent(530, 330, 10, 0), true, "10", {}},
        {"down past the bottom stops at the minimum", motionEvent(530, 100, 0, -230), true, "0",
         {"enter", "then move"}},
        {"half steps print as script numbers", motionEvent(530, 103, 0, 3), true, "1.5", {"enter", "then move"}},
        {"the release ends it", mouseEvent(Event::MOUSE_BUTTON_UP, 530, 103), true, "1.5", {}},
        {"motion without a press is no drag", motionEvent(520, 300, 0, 10), false, "1.5", {}},
    });
    // The last motion, at (520, 300), lies on the scaler, which spans 510 to 530 across, so it is
    // hovered; (600, 300) is off it.
    EXPECT_EQ(scaler->visualState(), GUI::Button::STATE_HOVER);
    page->handleEvent(motionEvent(600, 300, 80, 0));
    EXPECT_EQ(scaler->visualState(), GUI::Button::STATE_NORMAL);

    // The written dictionary is expected to hold the scale but no min, although min: 0 was read.
    bang::Dictionary written;
    scaler->write(written);
    EXPECT_EQ(*written.lookup(Symbol(u"scale")), bang::Token(0.5f));
    EXPECT_EQ(written.lookup(Symbol(u"min")), nullptr);
}

TEST_F(ScalerTest, TheSecondButtonResetsToTheMinimumOrZero) {
    // With no bounds given, the reset goes to 0; here the text is already 0, so neither onDown nor
    // onEnter runs, yet onMove still does.
    scalerIn(u"text: \"0\"", u"");
    run({
        {"at 0 already: no press action, but onMove", mouseEvent(Event::MOUSE_BUTTON_DOWN, 520, 300, 4), true, "0",
         {"then move"}},
    });
    entry->setText(String(u"7"));
    run({
        {"from 7 to 0", mouseEvent(Event::MOUSE_BUTTON_DOWN, 520, 300, 4), true, "0", {"down", "enter", "then move"}},
        {"a press beside it is not the scaler's", mouseEvent(Event::MOUSE_BUTTON_DOWN, 560, 300, 4), false, "0", {}},
    });

    // The page manager is torn down before scalerIn builds a new "menu" page, this time with min:
    // 2 and no max, so the reset from 7 lands on 2.
    GUI::PageManager::destroyInstance();
    scalerIn(u"text: \"7\"", u"min: 2");
    run({{"to the minimum", mouseEvent(Event::MOUSE_BUTTON_DOWN, 520, 300, 4), true, "2",
          {"down", "enter", "then move"}}});
}

TEST_F(ScalerTest, AParentThatIsNotEditableIsLeftAlone) {
    // With editable 'false', the reset and the drag are not consumed and leave "3"; a plain press
    // is still consumed and runs onDown, but no onMove follows.
    scalerIn(u"text: \"3\" editable: 'false'", u"");
    run({
        {"the reset", mouseEvent(Event::MOUSE_BUTTON_DOWN, 520, 300, 4), false, "3", {}},
        {"the press", mouseEvent(Event::MOUSE_BUTTON_DOWN, 520, 300), true, "3", {"down"}},
        {"the drag", motionEvent(520, 310, 0, 10), false, "3", {}},
    });
}

}  // namespace
