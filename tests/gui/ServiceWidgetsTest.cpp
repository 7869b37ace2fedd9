// The widgets that connect a page to a framework service (the game engine and
// the soundscapes) and the variable widget.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Soundscape.h"
#include "bang/Array.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "gui/GameEngineWidget.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/Variable.h"
#include "support/TestSupport.h"
#include "video/SizedWindow.h"
#include "video/VideoTesting.h"

namespace {

using framework::Event;
using gui_testing::mouseEvent;

// An engine that notes its updates and drawing and consumes events when told.
class NotingEngine : public video_testing::TestEngine {
public:
    // Stores only a reference to the fixture's log, so the log must outlive the engine. The
    // fixture deletes the engine in TearDown while its log member still exists.
    explicit NotingEngine(std::vector<std::string>& log) : TestEngine(u"notingEngine"), m_log(log) {}
    void update(float) override { m_log.push_back("engine update"); }
    void render(video::Canvas*) override { m_log.push_back("engine render"); }
    bool handleEvent(const Event&) override {
        m_log.push_back("engine event");
        // The answer comes from the public flag below. The first test sets it before each event to
        // choose between the engine keeping an event and passing it on.
        return consumes;
    }
    bool consumes = false;

private:
    std::vector<std::string>& m_log;
};

class ServiceWidgetsTest : public gui_testing::GuiFixture {
protected:
    // Deleting the engine first has no effect when a test made none, because deleting a null
    // pointer does nothing. The manager and window singletons are destroyed last because the tests
    // create them through instance() and install().
    void TearDown() override {
        delete engine;
        GuiFixture::TearDown();
        audio::SoundscapeManager::destroyInstance();
        video::Window::destroyInstance();
    }
    std::vector<std::string> log;   // outlives the pages
    // Created only by tests that need an engine, and owned by the fixture from then on.
    NotingEngine* engine = nullptr;
};

TEST_F(ServiceWidgetsTest, TheGameEngineWidgetGivesEventsToTheEngineFirst) {
    engine = new NotingEngine(log);
    // The engine has to be current before the widget handles anything. All of the engine's log
    // lines below come through the widget.
    framework::setCurrentGameEngine(engine);
    GUI::Page* page = addPage(u"menu");
    auto* widget = new GUI::GameEngineWidget();
    // The 800 by 600 child covers the press at (400, 300), so only the engine's answer decides
    // whether the child sees it.
    widget->addChild(gui_testing::recordingWidget(log, u"child", 800, 600));
    page->addChild(widget);
    page->open();

    engine->consumes = true;
    // With consumes set, the page reports the press as handled and the child is never asked.
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_EQ(log, std::vector<std::string>{"engine event"});
    log.clear();
    engine->consumes = false;
    // The page still answers false, because the recording child notes the press without consuming
    // it.
    EXPECT_FALSE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_EQ(log, (std::vector<std::string>{"engine event", "child mouseDown"}));
    log.clear();

    // The engine's update stands in for the widget's own; it draws before the children.
    page->update(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"engine update"});
    log.clear();
    video_testing::RecordingCanvas canvas;
    page->render(canvas);
    EXPECT_EQ(log, (std::vector<std::string>{"engine render", "child drawn", "child overlay"}));

    // Without bounds it covers the window.
    video_testing::SizedWindow::install(640, 480);
    EXPECT_EQ(widget->localBounds(), math::Rectangle(0, 0, 640, 480));
}

TEST_F(ServiceWidgetsTest, TheSoundscapeWidgetPlaysItsNameAndFadesTheOthers) {
    testing_support::TempDir dir;
    // Two soundscapes with empty sound lists are enough, because only their active and fading
    // states are checked.
    testing_support::writeFile(dir.file("soundscapes.!"),
                               "[ ( name: 'beach' sounds: [ ] ) ( name: 'forest' sounds: [ ] ) ]");
    audio::SoundscapeManager* manager = audio::SoundscapeManager::instance();
    manager->load(string::fromUtf8(dir.file("soundscapes.!")));
    audio::Soundscape* beach = manager->find(Symbol(u"beach"));
    audio::Soundscape* forest = manager->find(Symbol(u"forest"));
    ASSERT_TRUE(beach && forest);
    // Forest is already playing when the widget opens, so naming beach has to start it fading out.
    manager->play(Symbol(u"forest"));

    GUI::Page* page = addPage(u"menu");
    auto* widget = new GUI::SoundscapeWidget();
    widget->read(gui_testing::dictionary(u"( name: 'beach' )"));
    page->addChild(widget);
    page->open();
    EXPECT_EQ(widget->soundscapeName(), Symbol(u"beach"));
    // The states below are checked after one update.
    page->update(0.1f);
    EXPECT_TRUE(beach->isActive());
    EXPECT_FALSE(beach->isFadingOut());
    EXPECT_TRUE(forest->isFadingOut());

    // Named again while fading, a soundscape stops fading and plays on.
    widget->read(gui_testing::dictionary(u"( name: 'forest' )"));
    page->update(0.1f);
    EXPECT_TRUE(forest->isActive());
    EXPECT_FALSE(forest->isFadingOut());
    EXPECT_TRUE(beach->isFadingOut());
}

TEST_F(ServiceWidgetsTest, AVariableKeepsItsValueAndSharesArrays) {
    GUI::Variable variable;
    bang::Dictionary written;
    // A default variable still writes a value key, whose token has the empty token's type.
    variable.write(written);
    ASSERT_NE(written.lookup(Symbol(u"value")), nullptr);
    EXPECT_EQ(written.lookup(Symbol(u"value"))->type(), bang::Token().type());   // the empty token

    variable.read(gui_testing::dictionary(u"( name: 'score' value: 5 )"));
    variable.write(written);
    // The number 5 read from the dictionary comes back as a float token.
    EXPECT_EQ(*written.lookup(Symbol(u"value")), bang::Token(5.0f));

    // The dictionary is const, yet the change made through the written token shows in it, so the
    // array is held and not copied.
    const bang::Dictionary withArray = gui_testing::dictionary(u"( value: [ 1 2 ] )");
    variable.read(withArray);
    variable.write(written);
    bang::Token* value = written.lookup(Symbol(u"value"));
    ASSERT_EQ(value->type(), bang::TYPE_ARRAY);
    // The very array that was read: a change through one shows in the other.
    value->array().get(0) = bang::Token(9.0f);
    EXPECT_EQ(withArray.lookup(Symbol(u"value"))->array().get(0), bang::Token(9.0f));
}

}  // namespace
