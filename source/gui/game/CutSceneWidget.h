#pragma once
// GUI::CutSceneWidget: plays a narrated cut scene inside a page: segments one
// after another, each a cut scene (cutScene/CutScene.h) with an optional line
// of text revealed under it and timed script snippets (audio events) fired as
// it plays. A segment without text moves on by itself when its cut scene is
// finished; a segment with text waits until the text is fully shown, then
// shows the page's "ok" button (a button named "ok" below this widget), and
// the page's script advances. Leaving the last segment, or skipping, fades the
// soundscapes and tells the progression that the introduction is over.
//
// Dictionary form: the widget's keys, then
//   "segments"      [ ( file: "path under the data folder"  text: "markup"
//                   textDelay: seconds  audioEvents: [ ( time: seconds
//                   code: { ... }  cleanup: truth ) ... ] ) ... ]: replaces
//                   every segment; the new ones play from the next "start"
//   "initialMusic"  symbol: the music (music.!) to play from "start"; none
//                   stops every music at once
//   "action"        ( method: 'start' | 'advance' | 'skip' )
// "start" loads every segment's cut scene and plays from the first; "advance"
// leaves the current segment, first firing its pending events marked cleanup
// (the others are dropped); "skip" finishes at once. "start" and "skip" are
// noted in the beta event log with the segment's file.
//
// A single click anywhere on the widget is taken; a double click shows the
// whole text at once.

#include <cstdint>

#include "bang/ScriptFrameList.h"
#include "container/Vector.h"
#include "cutScene/CutScene.h"
#include "gui/Widget.h"
#include "string/XString.h"
#include "text/RichText.h"

namespace GUI {

class Button;

class CutSceneWidget : public Widget {
public:
    // A snippet of script fired at a time of its segment's cut scene ("time",
    // "code"); a cleanup event (any "cleanup" but the symbol false) still runs
    // when the segment is left before its time.
    class AudioEvent : public bang::ScriptFrame {
    public:
        void read(const bang::Dictionary& dictionary) override;
        bool isCleanup() const { return m_cleanup; }

    private:
        bool m_cleanup = false;
    };

    // A cut scene with its text and audio events; its name is the file of the
    // cut scene.
    class Segment : public cutScene::CutScene {
    public:
        Segment();
        // Deletes the events.
        ~Segment() override;

        // "file" (under the default database's folder), "text", "textDelay",
        // "audioEvents" (replacing the events).
        void readSegment(const bang::Dictionary& dictionary);
        // From the first event again.
        void restartEvents() { m_nextAudioEvent = 0; }
        // The pending events whose time has come, in order.
        void fireDueEvents();
        // Every pending event: the cleanup ones run, the others are dropped.
        void fireCleanupEvents();

        const String& text() const { return m_text; }
        float textDelay() const { return m_textDelay; }
        unsigned audioEventCount() const { return m_audioEvents.size(); }
        const AudioEvent* audioEvent(unsigned index) const { return m_audioEvents.get(index); }
        unsigned nextAudioEvent() const { return m_nextAudioEvent; }

    private:
        void deleteEvents();

        String m_text;
        float m_textDelay = 0.0f;
        container::Vector<AudioEvent*> m_audioEvents;
        unsigned m_nextAudioEvent = 0;
    };

    // The text: wrapped at 600, lines centred, its upper-left corner at
    // (100, 110), revealed at 500 pixels of text a second.
    CutSceneWidget();
    // Deletes the segments.
    ~CutSceneWidget() override;

    // The widget update; then, once started, the current segment plays on: its
    // cut scene, the events that have come due, the text from the segment's
    // text delay on; a segment without text is left when its cut scene is
    // finished. While a segment with text shows, "ok" shows once the text is
    // all there. Without segments nothing.
    void update(float seconds) override;
    void read(const bang::Dictionary& dictionary) override;
    // It covers the whole window: never skipped as off screen.
    bool isCullable() const override;
    // The current segment's cut scene (the page's matrices kept across it),
    // then the text.
    void renderSelf(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;

    void start();
    void advance();
    // The soundscapes fade out over a second and the progression hears that
    // the introduction is over. The widget stands still on its segment until
    // it is started again.
    void finish();

    // Null without segments.
    Segment* currentSegment() const;
    std::int32_t segmentIndex() const { return m_segmentIndex; }
    unsigned segmentCount() const { return m_segments.size(); }
    Segment* segment(unsigned index) const { return m_segments.get(index); }
    Symbol initialMusic() const { return m_initialMusic; }
    text::RichText& text() { return m_text; }
    // The button named "ok" below this widget; null when there is none.
    Button* okButton();
    bool isStarted() const { return m_started; }

    static constexpr float TEXT_WRAP_WIDTH = 600.0f;
    static constexpr float TEXT_REVEAL_SPEED = 500.0f;
    static constexpr float FADE_SECONDS = 1.0f;

private:
    void deleteSegments();
    void readSegments(const bang::Array& segments);
    // The current segment from its start; "ok" shows when it has text.
    void show();
    void showOkButton(bool visible);
    // The event with the current segment's file, in the beta event log.
    void logSegmentEvent(const char16_t* event) const;

    container::Vector<Segment*> m_segments;
    std::int32_t m_segmentIndex = 0;
    Symbol m_initialMusic;
    text::RichText m_text;
    // Segments play from "start" until the widget finishes; new segments wait
    // for the next "start".
    bool m_started = false;
    // Above 0 while the widget runs scripts (cut scenes, events): new
    // segments sent by those would delete the segment that runs them, and
    // are refused.
    int m_running = 0;
    // Set while "start" loads the cut scenes: a cut scene's script that
    // started the widget again would load them again, without end.
    bool m_loading = false;
};

}  // namespace GUI
