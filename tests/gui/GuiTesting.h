#pragma once
// Test helpers of the GUI toolkit: a fixture with the framework (and so the
// script manager "framework"), an 800 by 600 window object, the layers
// "background" and "menu", and script builtins that record what scripts did
// and make widgets the way the widget-making builtins do.
//
// Builtins, bound in the framework's system dictionary for the test:
//   note        value --      appends the value's display text to notes()
//   testWidget  dict -- id    a GUI::Widget read from the dictionary, filed in the widget table
//   testButton  dict -- id    the same for a GUI::Button
//   testPage    dict -- id    the same for a GUI::Page

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "framework/FrameworkTesting.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/Widget.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"

namespace GUI {
class Page;
}

namespace gui_testing {

// What the note builtin recorded, in order.
std::vector<std::string>& notes();
// The notes so far without the quotes around the symbols and strings noted;
// they are forgotten.
std::vector<std::string> takeNotes();

// The dictionary (or other value) a script text leaves, run in the framework's
// script manager.
bang::Token runScriptText(const char16_t* source);
bang::Dictionary dictionary(const char16_t* source);

// A rectangle bounds dictionary of the size centred on the origin.
bang::Dictionary boxBounds(float width, float height);

// Events as the input makes them.
framework::Event mouseEvent(std::int32_t kind, float x, float y, std::int32_t button = framework::MOUSE_BUTTON_LEFT,
                            std::int32_t clicks = 1);
framework::Event keyEvent(std::int32_t kind, std::int32_t key, std::int32_t modifiers = 0);
// A motion event at the point that moved the cursor by (dx, dy), no button held.
framework::Event motionEvent(float x, float y, int dx, int dy);

// Reads the name and a centred box of the size into the widget and puts it
// at the position; answers the widget.
GUI::Widget* shapeAsBox(GUI::Widget* widget, const char16_t* name, float width, float height, float x, float y);

// A new widget of the class, shaped so.
template <class W = GUI::Widget>
W* boxWidget(const char16_t* name, float width, float height, float x = 0.0f, float y = 0.0f) {
    auto* widget = new W();
    shapeAsBox(widget, name, width, height, x, y);
    return widget;
}

// A widget that records its event slots, drawing and removal notices into a
// shared log as "<name> <what>", and consumes events when told to.
class RecordingWidget : public GUI::Widget {
public:
    explicit RecordingWidget(std::vector<std::string>& log) : m_log(log) {}
    ~RecordingWidget() override { m_log.push_back(name().toString().toUtf8() + " deleted"); }

    bool mouseDown(const framework::Event&) override { return record("mouseDown"); }
    bool mouseUp(const framework::Event&) override { return record("mouseUp"); }
    bool mouseMove(const framework::Event&) override { return record("mouseMove"); }
    bool characterTyped(const framework::Event&) override { return record("characterTyped"); }
    bool keyDown(const framework::Event& event) override { return record("keyDown") || GUI::Widget::keyDown(event); }
    bool keyUp(const framework::Event&) override { return record("keyUp"); }
    void renderSelf(video::Canvas&) override { record("drawn"); }
    void renderOverlay(video::Canvas&) override { record("overlay"); }
    void childRemoved(GUI::Widget* child) override {
        record("lost " + child->name().toString().toUtf8());
    }
    void keyboardFocusGained() override { record("focus gained"); }
    void keyboardFocusLost() override { record("focus lost"); }
    void loseMouseCapture() override { record("capture lost"); }
    bool isCullable() const override { return cullable; }

    bool consumes = false;
    bool cullable = true;

private:
    bool record(const std::string& what) {
        m_log.push_back(name().toString().toUtf8() + " " + what);
        return consumes;
    }
    std::vector<std::string>& m_log;
};

// A recording widget of the name with a centred box.
RecordingWidget* recordingWidget(std::vector<std::string>& log, const char16_t* name, float width, float height,
                                 float x = 0.0f, float y = 0.0f);

class GuiFixture : public framework_testing::FrameworkFixture {
protected:
    void SetUp() override;
    // Deletes the pages, the layers and whatever the test left in the widget table.
    void TearDown() override;

    // Files the widget in the widget table and keeps its id, so that TearDown
    // deletes it when nothing adopted it.
    Symbol file(GUI::Widget* widget);
    // The ids of the widgets, filed in order, as a "children" array.
    bang::Array childIds(std::initializer_list<GUI::Widget*> widgets);
    // A page of the name in the layer "menu", a box of the size around the
    // window's middle (not added to the page manager).
    GUI::Page* newPage(const char16_t* name, float width = 800.0f, float height = 600.0f);
    // The page added to the page manager, which owns it from then on.
    GUI::Page* addPage(const char16_t* name, float width = 800.0f, float height = 600.0f);
    // A new widget of the class read from the source, alone on a new open
    // page "menu" (kept in `openedPage`).
    template <class W>
    W* openPageWith(const char16_t* source) {
        openedPage = addPage(u"menu");
        auto* widget = new W();
        widget->read(dictionary(source));
        openedPage->addChild(widget);
        openedPage->open();
        return widget;
    }

    std::vector<Symbol> filedIds;
    GUI::Page* openedPage = nullptr;
};

}  // namespace gui_testing
