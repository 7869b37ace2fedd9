// The cut-scene widget: segments that move on by themselves or wait for their
// text, the text's delay and double click, the audio events, skipping, the
// music and soundscapes it starts and fades, and what it does without
// segments or without its "ok" button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Music.h"
#include "audio/Soundscape.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "cutScene/CutSceneTesting.h"
#include "framework/InputEvent.h"
#include "gui/Button.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/game/CutSceneWidget.h"
#include "metagame/Progression.h"
#include "text/Reveal.h"

namespace {

using gui_testing::dictionary;
using gui_testing::takeNotes;
using Notes = std::vector<std::string>;

// The widget the builtin "toWidget" hands its dictionary to.
GUI::CutSceneWidget* addressed = nullptr;

// Pops one token and, only when it is a dictionary and a widget is addressed, hands it to that
// widget's read. Scripts in audio events and cut-scene files can thus drive the widget just as a
// page's source does. In every other case it sets failed to 1 and reads nothing, and the popped
// token is consumed either way.
void builtin_toWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::Token attributes;
    interpreter.pop(attributes);
    if (attributes.type() != bang::TYPE_DICT || !addressed) {
        failed = 1;
        return;
    }
    addressed->read(attributes.dictionary());
}

// Every test gets a font, two cut scenes whose single shot lasts 1 s and 10 s, a counter of
// finished intros and the toWidget builtin.
class CutSceneWidgetTest : public cutscene_testing::CutSceneFixture {
protected:
    void SetUp() override {
        CutSceneFixture::SetUp();
        addDefaultFont();   // 'a' 8 wide, spacing 1
        writeDataFile("cuts/short.!", "( shots: [ ( duration: 1 ) ] )");
        writeDataFile("cuts/long.!", "( shots: [ ( duration: 10 ) ] )");
        // The widget reports the end of its last segment through the progression, so
        // introsFinished counts finishes and a test can tell when the whole cut scene is done.
        metagame::Progression::instance()->setIntroFinishedListener([this] { ++introsFinished; });
        // Defined in the system dictionary, so the code of audio events and of cut-scene files can
        // call it by name.
        bang::defineBuiltin(app->scriptManager().system(), u"toWidget", builtin_toWidget);
    }
    void TearDown() override {
        // Cleared so a later test's script fails in builtin_toWidget rather than reaching a widget
        // from a finished test.
        addressed = nullptr;
        CutSceneFixture::TearDown();
    }

    // The widget read from the source, alone on an open page, with a button
    // "ok" below it.
    GUI::CutSceneWidget* make(const std::u16string& source) {
        // The ok button is added after the source is read, and the tests then check when the
        // widget shows or hides it.
        widget = openPageWith<GUI::CutSceneWidget>(source.c_str());
        ok = gui_testing::boxWidget<GUI::Button>(u"ok", 40, 20);
        widget->addChild(ok);
        // Lets builtin_toWidget reach this widget.
        addressed = widget;
        return widget;
    }
    void act(const char16_t* method) {
        // Builds the same "( action: ( method: ... ) )" dictionary a script would send through
        // toWidget, for example "( action: ( method: 'start' ) )".
        widget->read(dictionary((u"( action: ( method: '" + std::u16string(method) + u"' ) )").c_str()));
    }
    // Elapsed time of the text's reveal; the delay tests compare it with the cut scene's own time.
    float revealTime() { return widget->text().reveal()->time; }

    GUI::CutSceneWidget* widget = nullptr;
    GUI::Button* ok = nullptr;
    int introsFinished = 0;
};

// Forty words of 35 pixels: far more than one second of reveal at 500.
const std::u16string LONG_TEXT = [] {
    std::u16string text;
    // Each word is four 8-pixel letters with three 1-pixel gaps, 32 + 3 = 35 pixels. Forty of them
    // give at least 1400 pixels, or 2.8 s at 500 pixels a second, far past the 0.5 s the tests
    // reveal.
    for (int i = 0; i < 40; ++i) text += u"aaaa ";
    return text;
}();

TEST_F(CutSceneWidgetTest, ASegmentWithoutTextMovesOnWhenItsCutSceneIsFinishedAndNeverShowsOk) {
    make(u"( segments: [ ( file: \"cuts/short.!\" ) ( file: \"cuts/long.!\" text: \"aaaa\" ) ] )");
    // A segment's name is its file's path as the fixture's directory resolves it.
    EXPECT_EQ(widget->segment(0)->name().toUtf8(), dir.file("cuts/short.!"));
    act(u"start");
    EXPECT_EQ(widget->segmentIndex(), 0);
    // The duration comes from the cut scene's shot list, here one shot of 1 s.
    EXPECT_EQ(widget->segment(0)->duration(), 1.0f);
    EXPECT_FALSE(ok->isVisible());
    widget->update(0.5f);
    EXPECT_EQ(widget->segmentIndex(), 0);
    EXPECT_FALSE(ok->isVisible());

    // Two steps of 0.5 bring the time to exactly the duration of 1, and a segment without text
    // moves on by itself.
    widget->update(0.5f);   // its cut scene ends
    EXPECT_EQ(widget->segmentIndex(), 1);
    EXPECT_FALSE(ok->isVisible()) << "the text has only begun";
    widget->update(0.5f);   // 35 pixels of text need 0.07 s
    EXPECT_TRUE(ok->isVisible());
    // The second segment's cut scene lasts 10 s and it has text, so the widget has not finished.
    EXPECT_EQ(introsFinished, 0);
}

TEST_F(CutSceneWidgetTest, TheTextRevealsFromItsDelayAndADoubleClickShowsItAll) {
    make(u"( segments: [ ( file: \"cuts/long.!\" textDelay: 2 text: \"" + LONG_TEXT + u"\" ) ] )");
    act(u"start");
    // 1.5 s in, still short of the text delay of 2.
    for (int i = 0; i < 3; ++i) widget->update(0.5f);
    EXPECT_EQ(revealTime(), 0.0f);
    widget->update(0.5f);   // the cut scene's time reaches 2: this whole step reveals
    EXPECT_FLOAT_EQ(revealTime(), 0.5f);
    EXPECT_FALSE(ok->isVisible());

    // A single click is taken and changes nothing; other events are not taken.
    using framework::Event;
    // The extra arguments of the call at 121 (1, 2) make a double click, and this single press is
    // taken yet leaves the reveal as it was.
    EXPECT_TRUE(widget->handleEvent(gui_testing::mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100)));
    EXPECT_FALSE(widget->handleEvent(gui_testing::mouseEvent(Event::MOUSE_BUTTON_UP, 100, 100)));
    EXPECT_FLOAT_EQ(revealTime(), 0.5f);
    EXPECT_TRUE(widget->text().isRevealing());

    EXPECT_TRUE(widget->handleEvent(gui_testing::mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100, 1, 2)));
    EXPECT_FALSE(widget->text().isRevealing());
    // The ok button's visibility changes in update, not in handleEvent.
    EXPECT_FALSE(ok->isVisible()) << "until the next update";
    widget->update(0.1f);
    EXPECT_TRUE(ok->isVisible());

    // A closed page's widget takes nothing.
    openedPage->close();
    EXPECT_FALSE(widget->handleEvent(gui_testing::mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100)));
}

// The two events at time 0 fire on the first update in their list order. Events at 5 to 8 s are
// still pending when the first segment is advanced at 1.1 s. The advance runs only those marked
// cleanup 'true' or 'yes'; those with 'false' or no cleanup are dropped.
TEST_F(CutSceneWidgetTest, AudioEventsFireInListOrderAndAdvanceRunsOnlyThePendingCleanupOnes) {
    make(u"( segments: [ ( file: \"cuts/long.!\" text: \"aaaa\" audioEvents: [ "
         u"( time: 0 code: { 'first' note } ) ( time: 0 code: { 'second' note } ) "
         u"( time: 5 code: { 'late' note } cleanup: 'true' ) ( time: 6 code: { 'dropped' note } ) "
         u"( time: 7 code: { 'later' note } cleanup: 'yes' ) ( time: 8 code: { 'kept off' note } cleanup: 'false' ) "
         u"] ) ( file: \"cuts/long.!\" text: \"aaaa\" ) ] )");
    act(u"start");
    widget->update(0.1f);
    EXPECT_EQ(takeNotes(), (Notes{"first", "second"}));
    widget->update(1.0f);
    EXPECT_EQ(takeNotes(), Notes{});

    act(u"advance");
    EXPECT_EQ(takeNotes(), (Notes{"late", "later"}));
    EXPECT_EQ(widget->segmentIndex(), 1);
    // The next segment starts from time 0.
    EXPECT_EQ(widget->segment(1)->time(), 0.0f);
    // The second segment has no events and the first's dropped events never come back. Although 12
    // s passes its 10 s cut scene, the segment has text and waits for an advance, so nothing
    // finishes.
    for (int i = 0; i < 12; ++i) widget->update(1.0f);
    EXPECT_EQ(takeNotes(), Notes{});
    EXPECT_EQ(introsFinished, 0);

    // Advancing from the last segment finishes; the widget stays on it.
    act(u"advance");
    EXPECT_EQ(introsFinished, 1);
    EXPECT_EQ(widget->segmentIndex(), 1);
}

// A skip on the first segment finishes at once, without moving to the second and without the
// pending cleanup event, and it logs the skipped file's path.
TEST_F(CutSceneWidgetTest, SkippingTheFirstSegmentFinishesAtOnceWithoutItsEvents) {
    make(u"( segments: [ ( file: \"cuts/long.!\" text: \"aaaa\" audioEvents: [ "
         u"( time: 5 code: { 'pending' note } cleanup: 'true' ) ] ) ( file: \"cuts/short.!\" ) ] )");
    act(u"start");
    widget->update(1.0f);
    const std::string log = logOf([&] { act(u"skip"); });
    EXPECT_NE(log.find("Cut scene skip: " + dir.file("cuts/long.!")), std::string::npos) << log;
    EXPECT_EQ(introsFinished, 1);
    EXPECT_EQ(widget->segmentIndex(), 0);
    EXPECT_EQ(takeNotes(), Notes{});

    // Finished, it stands still: no events, no second finish.
    for (int i = 0; i < 12; ++i) widget->update(1.0f);
    EXPECT_EQ(takeNotes(), Notes{});
    EXPECT_EQ(introsFinished, 1);
    // The time stays at the 1 s it had reached before the skip, since a finished widget no longer
    // advances its segment.
    EXPECT_EQ(widget->segment(0)->time(), 1.0f);
}

// Starting fades the running soundscape out. With initial music, that music starts and the old one
// fades. Without it, the old music stops at once. The end of the last segment fades soundscapes
// again.
TEST_F(CutSceneWidgetTest, StartingAndFinishingFadeTheSoundscapesAndStartTheInitialMusic) {
    writeDataFile("soundscapes.!", "[ ( name: 'beach' sounds: [ ( sound: 'waves' immediateStart: 'true' "
                                   "intervalStart: 100 intervalEnd: 100 ) ] ) ]");
    writeDataFile("music.!", "[ ( name: 'theme' elements: [ ( sound: 'tune' infinite: 'true' ) ] ) "
                             "( name: 'old' elements: [ ( sound: 'song' infinite: 'true' ) ] ) ]");
    audio::SoundscapeManager* soundscapes = audio::SoundscapeManager::instance();
    audio::MusicManager* music = audio::MusicManager::instance();
    soundscapes->load(string::fromUtf8(dir.file("soundscapes.!")));
    music->load(string::fromUtf8(dir.file("music.!")));
    audio::Soundscape* beach = soundscapes->find(Symbol(u"beach"));
    audio::Music* theme = music->find(Symbol(u"theme"));
    audio::Music* old = music->find(Symbol(u"old"));

    struct Case {
        const char16_t* initialMusic;   // null: none given
        bool oldFades;                  // else stopped at once
    };
    for (const Case& c : {Case{u"theme", true}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.initialMusic ? "with initial music" : "without");
        soundscapes->start(Symbol(u"beach"));
        music->play(Symbol(u"old"), false, 0.0f);
        std::u16string source = u"( segments: [ ( file: \"cuts/short.!\" ) ] ";
        if (c.initialMusic) source += u"initialMusic: '" + std::u16string(c.initialMusic) + u"' ";
        make(source + u")");
        act(u"start");
        EXPECT_TRUE(beach->isFadingOut());
        EXPECT_EQ(theme->isActive(), c.initialMusic != nullptr);
        EXPECT_FALSE(theme->isFadingOut());
        EXPECT_EQ(old->isActive(), c.oldFades);
        EXPECT_EQ(old->isFadingOut(), c.oldFades);
        soundscapes->update(0.5f);
        music->update(0.5f);
        // Half the fade after 0.5 s: a fade of one second, which the further 0.6 s (1.1 in all)
        // completes.
        EXPECT_FLOAT_EQ(beach->fadeFactor(), 0.5f);
        if (c.oldFades) {
            EXPECT_FLOAT_EQ(old->fadeFactor(), 0.5f);
        }
        soundscapes->update(0.6f);
        EXPECT_FALSE(beach->isActive());

        // The end of the last segment fades them again.
        soundscapes->start(Symbol(u"beach"));
        // The short segment has no text, so its 1 s cut scene ends the widget and finishes the
        // intro.
        widget->update(1.0f);
        EXPECT_EQ(introsFinished, 1);
        EXPECT_TRUE(beach->isFadingOut());
        soundscapes->update(0.25f);
        // 0.25 s into the one-second fade leaves 0.75.
        EXPECT_FLOAT_EQ(beach->fadeFactor(), 0.75f);
        soundscapes->update(1.0f);
        music->stopAll();
        introsFinished = 0;
        // The rest of the loop body ends the fade, stops the music, resets the counter and
        // destroys the page manager's instance before the next case opens its page.
        GUI::PageManager::destroyInstance();
    }
}

TEST_F(CutSceneWidgetTest, DrawingShowsTheCutSceneAndTheTextAndKeepsThePagesMatrices) {
    make(u"( segments: [ ( file: \"cuts/long.!\" text: \"ab\" ) ] )");
    act(u"start");
    // After 1 s the two letters of "ab" are fully revealed.
    widget->update(1.0f);
    canvas.forget();
    canvas.setupProjection2D(800, 600);
    canvas.pushMatrix();
    // A pushed, translated world matrix that is not the identity, so a render that reset the
    // matrices instead of restoring them would be seen.
    canvas.translateXY(7.0f, 9.0f);
    using video::Canvas;
    const unsigned depth = canvas.matrixStack(Canvas::WORLD).size();
    const math::Matrix world = canvas.topMatrix(Canvas::WORLD);
    const math::Matrix projection = canvas.topMatrix(Canvas::PROJECTION);
    widget->render(canvas);
    EXPECT_EQ(canvas.strips().size(), 2u) << "the letterbox";
    EXPECT_EQ(canvas.glyphText(), "ab");
    EXPECT_EQ(canvas.matrixStack(Canvas::WORLD).size(), depth);
    EXPECT_EQ(canvas.topMatrix(Canvas::WORLD), world);
    EXPECT_EQ(canvas.topMatrix(Canvas::PROJECTION), projection);
    canvas.popMatrix();
}

TEST_F(CutSceneWidgetTest, WithoutSegmentsOrWithoutOkNothingHappens) {
    // A widget with no segments: start, advance and update must neither finish an intro nor draw
    // anything.
    auto* empty = openPageWith<GUI::CutSceneWidget>(u"( )");
    addressed = empty;
    for (const char16_t* method : {u"start", u"advance"}) {
        empty->read(dictionary((u"( action: ( method: '" + std::u16string(method) + u"' ) )").c_str()));
        empty->update(1.0f);
    }
    empty->render(canvas);
    EXPECT_TRUE(canvas.seen().empty());
    EXPECT_EQ(empty->currentSegment(), nullptr);
    EXPECT_EQ(introsFinished, 0);

    // A widget whose page gives it no ok child. After 2 s its 1 s segment is over and its four
    // letters are revealed, even with no ok button to show.
    auto* alone = openPageWith<GUI::CutSceneWidget>(u"( segments: [ ( file: \"cuts/short.!\" text: \"aaaa\" ) ] )");
    alone->read(dictionary(u"( action: ( method: 'start' ) )"));
    alone->update(2.0f);
    EXPECT_EQ(alone->okButton(), nullptr);
    EXPECT_FALSE(alone->text().isRevealing());
}

TEST_F(CutSceneWidgetTest, ScriptsOfTheWidgetCannotReplaceItsSegmentsOrLoopForEver) {
    // Events at 0: one that sends new segments is refused; one that starts
    // the widget again (and so its events) ends the update's events.
    make(u"( segments: [ ( file: \"cuts/long.!\" audioEvents: [ "
         u"( time: 0 code: { ( segments: [ ] ) toWidget } ) "
         u"( time: 0 code: { 'again' note ( action: ( method: 'start' ) ) toWidget } ) ] ) ] )");
    act(u"start");
    // The first event's empty segment list is refused with a log line and produces no note. The
    // second event notes and restarts the widget, which stops that update's events, so "again"
    // comes once.
    const std::string log = logOf([&] { widget->update(0.1f); });
    EXPECT_EQ(takeNotes(), Notes{"again"});
    EXPECT_NE(log.find("its segments stay"), std::string::npos) << log;
    EXPECT_EQ(widget->segmentCount(), 1u);
    widget->update(0.1f);
    // The restart put the segment back to time 0, so the next update runs the time-0 events again,
    // once more.
    EXPECT_EQ(takeNotes(), Notes{"again"});

    // A cut scene whose script starts the widget while it loads.
    writeDataFile("cuts/restart.!", "( action: ( method: 'start' ) ) toWidget ( shots: [ ( duration: 3 ) ] )");
    // Segments read from outside the widget's own events are taken, replacing the list.
    widget->read(dictionary(u"( segments: [ ( file: \"cuts/restart.!\" ) ] )"));
    const std::string restarted = logOf([&] { act(u"start"); });
    // The script of the file starts the widget again while the start is loading it. That nested
    // start is refused with a log line, and the load still completes with the file's duration of
    // 3.
    EXPECT_NE(restarted.find("not started again"), std::string::npos) << restarted;
    EXPECT_EQ(widget->segment(0)->duration(), 3.0f);
}

}  // namespace
