/*
 * Test support for the GUI tests, built around GuiFixture. SetUp binds the note and widget-making
 * builtins into the framework's system dictionary and adds the "background" and "menu" layers, so
 * scripts that use them must run after SetUp. The note builtin and takeNotes share one
 * function-local vector that SetUp empties. The script helpers run source text to completion in
 * the framework's script manager, and the event helpers fill in framework events. file() records
 * the widget-table ids that TearDown later removes and deletes, after it destroys the page and
 * layer manager singletons.
 */
#include "gui/GuiTesting.h"

#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "gui/Button.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/WidgetTable.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

namespace gui_testing {

namespace {

// Pops exactly one token and keeps its display text as UTF-8. It never sets the failure flag, so
// noting any value succeeds.
void builtin_note(bang::Interpreter& interpreter, std::int32_t&) {
    bang::Token value;
    interpreter.pop(value);
    notes().push_back(value.toDisplayString().toUtf8());
}

// Pops the attribute token; anything but a dictionary sets failed to 1 and pushes nothing.
// Otherwise a new W reads the dictionary and is filed under a fresh widget-table id, which is
// pushed; the id is not added to filedIds.
template <class W>
void makeWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::Token attributes;
    interpreter.pop(attributes);
    if (attributes.type() != bang::TYPE_DICT) {
        failed = 1;
        return;
    }
    auto* widget = new W();
    widget->read(attributes.dictionary());
    interpreter.push(bang::Token(GUI::WidgetTable::instance().addWithNewId(widget)));
}

}  // namespace

// A function-local static shared by builtin_note, takeNotes and the tests, and it outlives each
// test; SetUp clears it.
std::vector<std::string>& notes() {
    static std::vector<std::string> recorded;
    return recorded;
}

// Drops the first and last character of every note two or more characters long, e.g. "'saves'"
// becomes "saves", keeps shorter notes whole, then empties the shared vector.
std::vector<std::string> takeNotes() {
    std::vector<std::string> taken;
    for (const std::string& note : notes())
        taken.push_back(note.size() >= 2 ? note.substr(1, note.size() - 2) : note);
    notes().clear();
    return taken;
}

// The source is translated under the file name "test.!", spawned as an unnamed process and run to
// completion; its result token is returned.
bang::Token runScriptText(const char16_t* source) {
    bang::ScriptManager& manager = Framework::instance()->scriptManager();
    bang::Interpreter* process = manager.spawnUnnamed(bang::Parser::translate(String(source), String(u"test.!")));
    return manager.runToCompletion(process);
}

bang::Dictionary dictionary(const char16_t* source) {
    const bang::Token result = runScriptText(source);
    EXPECT_EQ(result.type(), bang::TYPE_DICT) << String(source).toUtf8();
    return result.dictionary();
}

// boxBounds(20, 10) gives ( type: 'rectangle' size: [ 20 10 ] ).
bang::Dictionary boxBounds(float width, float height) {
    bang::Dictionary bounds;
    bounds.insert(Symbol(u"type"), bang::Token(Symbol(u"rectangle")));
    bang::Array size;
    size.append(bang::Token(width));
    size.append(bang::Token(height));
    bounds.insert(Symbol(u"size"), bang::Token(size));
    return bounds;
}

framework::Event mouseEvent(std::int32_t kind, float x, float y, std::int32_t button, std::int32_t clicks) {
    // On a button-up no button is held (0); otherwise the given button is also the held state. The
    // button itself is set either way, and the coordinates are truncated, so 130.7 becomes 130.
    const std::int32_t held = kind == framework::Event::MOUSE_BUTTON_UP ? 0 : button;
    framework::Event event(kind, math::Point(static_cast<int>(x), static_cast<int>(y)), held);
    event.setButton(button);
    event.setClickCount(clicks);
    return event;
}

framework::Event motionEvent(float x, float y, int dx, int dy) {
    // Button 0, so neither a held nor a pressed button is reported.
    framework::Event event = mouseEvent(framework::Event::MOUSE_MOTION, x, y, 0);
    event.setDelta(math::Point(dx, dy));
    return event;
}

framework::Event keyEvent(std::int32_t kind, std::int32_t key, std::int32_t modifiers) {
    // Key events carry no position and no held button.
    framework::Event event(kind, math::Point(0, 0), 0);
    event.setKey(key);
    event.setModifiers(modifiers);
    return event;
}

// Only the name and bounds go through read; the position is set directly afterwards.
GUI::Widget* shapeAsBox(GUI::Widget* widget, const char16_t* name, float width, float height, float x, float y) {
    bang::Dictionary definition;
    definition.insert(Symbol(u"name"), bang::Token(Symbol(name)));
    definition.insert(Symbol(u"bounds"), bang::Token(boxBounds(width, height)));
    widget->read(definition);
    widget->setPosition(math::Vector2D(x, y));
    return widget;
}

RecordingWidget* recordingWidget(std::vector<std::string>& log, const char16_t* name, float width, float height,
                                 float x, float y) {
    // The log is held by reference and written in the destructor, so it must outlive the widget.
    auto* widget = new RecordingWidget(log);
    shapeAsBox(widget, name, width, height, x, y);
    return widget;
}

// The base SetUp comes first because `app` and its script manager are made there. Clearing the
// notes keeps notes from earlier tests out.
void GuiFixture::SetUp() {
    FrameworkFixture::SetUp();
    standInWindow(800, 600);
    notes().clear();
    bang::Dictionary& system = app->scriptManager().system();
    bang::defineBuiltin(system, u"note", builtin_note);
    bang::defineBuiltin(system, u"testWidget", makeWidget<GUI::Widget>);
    bang::defineBuiltin(system, u"testButton", makeWidget<GUI::Button>);
    bang::defineBuiltin(system, u"testPage", makeWidget<GUI::Page>);
    video::LayerManager& layers = video::LayerManager::instance();
    layers.addLayer(new video::Layer(Symbol(u"background")));
    layers.addLayer(new video::Layer(Symbol(u"menu")));
}

// Each filed id is removed from the widget table and whatever remove hands back is deleted.
void GuiFixture::TearDown() {
    GUI::PageManager::destroyInstance();
    video::LayerManager::destroyInstance();
    for (Symbol id : filedIds) delete GUI::WidgetTable::instance().remove(id);
    filedIds.clear();
    FrameworkFixture::TearDown();
}

// Returns the fresh id so it can go straight into a "children" array.
Symbol GuiFixture::file(GUI::Widget* widget) {
    const Symbol id = GUI::WidgetTable::instance().addWithNewId(widget);
    filedIds.push_back(id);
    return id;
}

// Ids are filed and appended in list order, so the children keep that order.
bang::Array GuiFixture::childIds(std::initializer_list<GUI::Widget*> widgets) {
    bang::Array ids;
    for (GUI::Widget* widget : widgets) ids.append(bang::Token(file(widget)));
    return ids;
}

GUI::Page* GuiFixture::newPage(const char16_t* name, float width, float height) {
    // (400, 300) is the middle of the 800 by 600 window made in SetUp.
    auto* page = boxWidget<GUI::Page>(name, width, height, 400.0f, 300.0f);
    page->setLayer(Symbol(u"menu"));
    return page;
}

GUI::Page* GuiFixture::addPage(const char16_t* name, float width, float height) {
    GUI::Page* page = newPage(name, width, height);
    // The page manager is destroyed in TearDown, which is where a page added here goes away.
    GUI::PageManager::instance()->addPage(page);
    return page;
}

}  // namespace gui_testing
