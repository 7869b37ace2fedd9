/*
 * Reads and plays the cut-scene widget. read fills the segments and dispatches the action. start
 * loads every segment and starts the music. update drives the current segment's cut scene, its due
 * events and its text, and advance and finish move on. m_running is raised around every script run
 * so that readSegments refuses to delete a segment while its own script runs, and m_loading keeps
 * start from re-entering itself during loading.
 */
#include "gui/game/CutSceneWidget.h"

#include "audio/Music.h"
#include "audio/Soundscape.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "cutScene/Dictionaries.h"
#include "framework/BetaLog.h"
#include "framework/InputEvent.h"
#include "gui/Button.h"
#include "gui/WidgetSupport.h"
#include "metagame/Progression.h"
#include "misc/Log.h"
#include "misc/NestingLevel.h"
#include "scene/SceneKeys.h"
#include "text/Reveal.h"

namespace GUI {

namespace {

constexpr const char16_t* WIDGET_READER = u"GUI::CutSceneWidget::read";
constexpr const char16_t* SEGMENT_READER = u"GUI::CutSceneWidget::Segment::read";

}  // namespace

// ---- audio events ------------------------------------------------------------------------------

void CutSceneWidget::AudioEvent::read(const bang::Dictionary& dictionary) {
    static const Symbol CLEANUP(u"cleanup");
    bang::ScriptFrame::read(dictionary);
    // An absent "cleanup" key leaves the event a non-cleanup one, because m_cleanup starts false.
    bang::lookup(dictionary, CLEANUP, bang::TYPE_SYMBOL, m_cleanup, SEGMENT_READER);
}

// ---- segments ----------------------------------------------------------------------------------

CutSceneWidget::Segment::Segment() = default;

CutSceneWidget::Segment::~Segment() { deleteEvents(); }

void CutSceneWidget::Segment::deleteEvents() {
    for (AudioEvent* event : m_audioEvents) delete event;
    m_audioEvents.clear();
    m_nextAudioEvent = 0;
}

void CutSceneWidget::Segment::readSegment(const bang::Dictionary& dictionary) {
    static const Symbol FILE(u"file");
    static const Symbol TEXT(u"text");
    static const Symbol TEXT_DELAY(u"textDelay");
    static const Symbol AUDIO_EVENTS(u"audioEvents");
    String file;
    if (bang::lookup(dictionary, FILE, bang::TYPE_STRING, file, SEGMENT_READER)) {
        const Database* database = Database::defaultDatabase();
        // The database folder and the file are joined with "/". For example, folder "data" and
        // file "intro" give "data/intro". Without a default database the name is "/intro".
        setName((database ? database->path() : String()) + u"/" + file);
    }
    bang::lookup(dictionary, TEXT, bang::TYPE_STRING, m_text, SEGMENT_READER);
    bang::lookup(dictionary, TEXT_DELAY, bang::TYPE_NUM, m_textDelay, SEGMENT_READER);
    bang::Array events;
    if (bang::lookup(dictionary, AUDIO_EVENTS, bang::TYPE_ARRAY, events, SEGMENT_READER)) {
        // Only a present "audioEvents" key replaces the events; deleting them also puts the cursor
        // back to 0.
        deleteEvents();
        cutScene::forEachDictionary(events, SEGMENT_READER, u"audio event", [&](const bang::Dictionary& definition) {
            auto* event = new AudioEvent();
            event->read(definition);
            m_audioEvents.put(event);
        });
    }
}

// An event's code may drive the widget again ("start" rewinds the events), so
// neither loop fires more events than the segment holds.

void CutSceneWidget::Segment::fireDueEvents() {
    // The "left" counter caps the passes at the event count at entry. The loop stops at the first
    // event still in the future, so events are expected in time order. With times 0.5, 2 and 1 at
    // time 1.5, only the first fires, and the third waits behind the second.
    for (unsigned left = m_audioEvents.size(); left > 0 && m_nextAudioEvent < m_audioEvents.size(); --left) {
        AudioEvent* event = m_audioEvents.get(m_nextAudioEvent);
        if (event->time() > time()) return;
        // The cursor moves before run, so an event whose code re-enters this loop does not fire
        // itself again.
        ++m_nextAudioEvent;
        event->run();
    }
}

void CutSceneWidget::Segment::fireCleanupEvents() {
    for (unsigned left = m_audioEvents.size(); left > 0 && m_nextAudioEvent < m_audioEvents.size(); --left) {
        // Every pending event is consumed, whether it runs or not. The cursor ends past the last
        // event unless an event's code rewinds it.
        AudioEvent* event = m_audioEvents.get(m_nextAudioEvent++);
        if (event->isCleanup()) event->run();
    }
}

// ---- the widget --------------------------------------------------------------------------------

CutSceneWidget::CutSceneWidget() : m_initialMusic(Symbol::empty()) {
    m_text.setWrapWidth(TEXT_WRAP_WIDTH);
    m_text.setAlignment(text::RichText::ALIGN_CENTER);
    m_text.setPosition(100.0f, 110.0f);
    auto* reveal = new text::Reveal();
    reveal->speed = TEXT_REVEAL_SPEED;
    m_text.setReveal(reveal);
}

CutSceneWidget::~CutSceneWidget() { deleteSegments(); }

void CutSceneWidget::deleteSegments() {
    for (Segment* segment : m_segments) delete segment;
    m_segments.clear();
}

CutSceneWidget::Segment* CutSceneWidget::currentSegment() const {
    // Any index outside the list, including any index while the list is empty, gives null, and
    // every caller checks for it.
    if (m_segmentIndex < 0 || static_cast<unsigned>(m_segmentIndex) >= m_segments.size()) return nullptr;
    return m_segments.get(static_cast<unsigned>(m_segmentIndex));
}

Button* CutSceneWidget::okButton() {
    static const Symbol OK(u"ok");
    // A widget named "ok" that is not a Button counts as none.
    return dynamic_cast<Button*>(findWidget(OK));
}

void CutSceneWidget::showOkButton(bool visible) {
    if (Button* ok = okButton()) ok->setVisible(visible);
}

void CutSceneWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol SEGMENTS(u"segments");
    static const Symbol INITIAL_MUSIC(u"initialMusic");
    static const Symbol ACTION(u"action");
    static const Symbol METHOD(u"method");
    static const Symbol START(u"start");
    static const Symbol ADVANCE(u"advance");
    static const Symbol SKIP(u"skip");
    Widget::read(dictionary);
    bang::Array segments;
    // readSegments may refuse while scripts run; the initial music and the action below are still
    // read.
    if (bang::lookup(dictionary, SEGMENTS, bang::TYPE_ARRAY, segments, WIDGET_READER)) readSegments(segments);
    bang::lookup(dictionary, INITIAL_MUSIC, bang::TYPE_SYMBOL, m_initialMusic, WIDGET_READER);
    bang::Dictionary action;
    Symbol method;
    if (!bang::lookup(dictionary, ACTION, bang::TYPE_DICT, action, WIDGET_READER) ||
        !bang::lookup(action, METHOD, bang::TYPE_SYMBOL, method, WIDGET_READER))
        return;
    if (method == START) {
        start();
        // Logged after start, so the segment named is the first one.
        logSegmentEvent(u"Cut scene start");
    } else if (method == ADVANCE) {
        advance();
    } else if (method == SKIP) {
        logSegmentEvent(u"Cut scene skip");
        finish();
    }
}

void CutSceneWidget::logSegmentEvent(const char16_t* event) const {
    const Segment* segment = currentSegment();
    BetaLog::instance()->logEvent(String(event), segment ? segment->name() : String());
}

void CutSceneWidget::readSegments(const bang::Array& segments) {
    // Non-zero only when this call comes from a script the widget itself is running.
    if (m_running > 0) {
        logReportf(u"%s: cut scene '%s' is running its scripts; its segments stay", WIDGET_READER,
                   name().text() ? name().text() : u"");
        return;
    }
    deleteSegments();
    // New segments play from the first, but only after the next "start".
    m_segmentIndex = 0;
    m_started = false;
    cutScene::forEachDictionary(segments, WIDGET_READER, u"segment", [&](const bang::Dictionary& definition) {
        auto* segment = new Segment();
        segment->readSegment(definition);
        m_segments.put(segment);
    });
}

void CutSceneWidget::start() {
    if (m_loading) {
        logReportf(u"GUI::CutSceneWidget::start: cut scene '%s' is loading its cut scenes; not started again",
                   name().text() ? name().text() : u"");
        return;
    }
    // Counts as running scripts while the cut scenes load, so a script that sends new segments
    // cannot delete the list this loop walks.
    const misc::NestingLevel running(m_running);
    m_segmentIndex = 0;
    m_started = true;
    m_loading = true;
    for (Segment* segment : m_segments) segment->load(segment->name());
    m_loading = false;
    audio::SoundscapeManager::instance()->fadeOutAll(FADE_SECONDS);
    // No initial music stops every music at once; otherwise the named music is played with the
    // one-second fade.
    if (scene::isEmptyName(m_initialMusic))
        audio::MusicManager::instance()->stopAll();
    else
        audio::MusicManager::instance()->play(m_initialMusic, true, FADE_SECONDS);
    show();
}

void CutSceneWidget::show() {
    Segment* segment = currentSegment();
    if (!segment) return;
    segment->rewind();
    segment->restartEvents();
    m_text.setText(segment->text());
    m_text.reveal()->time = 0.0f;
    // "ok" is shown at once for a segment with text; update hides it again until the reveal is
    // complete.
    showOkButton(segment->text().numChars() > 0);
}

void CutSceneWidget::advance() {
    const misc::NestingLevel running(m_running);
    Segment* segment = currentSegment();
    if (!segment) return;
    // Cleanup events run even when this is the last segment.
    segment->fireCleanupEvents();
    if (static_cast<unsigned>(m_segmentIndex) + 1 >= m_segments.size()) {
        // On the last segment the index stays put, so currentSegment stays valid, and update stops
        // playing because finish clears m_started.
        finish();
        return;
    }
    ++m_segmentIndex;
    show();
}

void CutSceneWidget::finish() {
    m_started = false;
    audio::SoundscapeManager::instance()->fadeOutAll(FADE_SECONDS);
    metagame::Progression::instance()->finishIntro();
}

void CutSceneWidget::update(float seconds) {
    Widget::update(seconds);
    Segment* segment = currentSegment();
    if (!m_started || !segment) return;
    {
        const misc::NestingLevel running(m_running);
        segment->update(seconds);
        segment->fireDueEvents();
        // The text stands still until the segment's time reaches its delay. For example, with
        // textDelay 2, the reveal starts once the cut scene reaches 2 seconds.
        if (!(segment->textDelay() > segment->time())) m_text.update(seconds);
        // A segment without text moves on by itself once its cut scene is finished.
        if (segment->text().numChars() == 0 && segment->isFinished()) advance();
    }
    // Read again because advance may have moved to another segment, or finished.
    segment = currentSegment();
    if (segment && segment->text().numChars() > 0) showOkButton(!m_text.isRevealing());
}

void CutSceneWidget::renderSelf(video::Canvas& canvas) {
    if (Segment* segment = currentSegment()) {
        // The segment's cut scene resets the canvas matrices; they are put back so the text and
        // the rest of the page draw as before.
        const SavedMatrices saved(canvas);
        segment->render(canvas);
        saved.restore(canvas);
    }
    m_text.render(canvas);
}

bool CutSceneWidget::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    if (Widget::handleEvent(event)) return true;
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN) return false;
    // Every mouse-down is taken, so nothing below sees it; a double click also completes the
    // reveal.
    if (event.clickCount() > 1) m_text.finishReveal();
    return true;
}

bool CutSceneWidget::isCullable() const { return false; }

}  // namespace GUI
