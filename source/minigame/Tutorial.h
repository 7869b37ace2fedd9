#pragma once
// Minigame tutorials. Every minigame engine owns one, read from the dictionary
// its "defineTutorial" procedure leaves. A tutorial is a set of named
// displays (a text box, optionally a darkened screen with a spotlight on a
// point, an arrow, a click-to-continue prompt) and a set of named events.
// Minigame code reports events as they happen (the engine's tutorialEvent and
// tutorialEventAt); an event shows its display once it happened often enough
// (its threshold), and may be limited to once per player, which the player's
// profile remembers under the minigame's "events". At most one display shows
// at a time. The engine draws and updates the tutorial after the level, gives
// it input before the level, and stops the level's clock while a pausing
// display shows.
//
// Tutorial dictionary:
//   displays: [ display ... ]   replaces every display
//   events: [ event ... ]       replaces every event
// Display dictionary (window pixels, origin at the lower left, y up):
//   name: 'firstMatch'
//   text: "Match <b>three</b>!"   rich-text markup, laid out to size x - 40
//   size: [ 410 120 ]             the box
//   pause: 'false'                while shown, the level and its clocks stand
//   scrim: 'true'                 darken the window behind the box
//   spotlight: 'true'             leave a circle around the focus undarkened
//   arrow: 'true'                 an arrow ("mapArrow") pointing at the focus
//   clickToContinue: 'false'      a click after 0.5 s closes it; a prompt shows
//   modal: 'false'                the display takes the game's clicks and keys
//   spotlightRadius: 128
//   scrimColor: [ 0 0 0 0.5 ]
// (the six flags: any symbol but false is true).
// Event dictionary:
//   name: 'firstMatch'
//   display: 'firstMatch'         the display it shows
//   threshold: 0                  how often it must happen first
//   onceOnly: 'true'              show it only once per player
//   displayPosition: [ 400 300 ]  the box's centre (kept inside the window)
//   displayFocus: [ 400 300 ]     what the display points at

#include <cstdint>

#include "container/HashTable.h"
#include "framework/EventHandler.h"
#include "math/Color.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "text/RichText.h"
#include "video/Renderable.h"

namespace bang {
class Dictionary;
}

namespace minigame {

class MinigameEngine;
class Tutorial;

// A display: its position (math::Spatial2D) is the centre of its box.
class TutorialDisplay : public video::Renderable, public math::Spatial2D {
public:
    TutorialDisplay();
    ~TutorialDisplay() override = default;
    TutorialDisplay(const TutorialDisplay&) = delete;
    TutorialDisplay& operator=(const TutorialDisplay&) = delete;

    // time += step.
    void update(float step) override;
    // Scrim (fading in over 0.3 s; with the spotlight, the picture
    // "scrimCutoutCircle" around the focus), arrow, box without tail, text
    // centred on the box (20 pixels higher with click-to-continue), and the
    // prompt "clickToContinue" of the game's strings from 0.5 s on.
    void render(video::Canvas& canvas) override;

    // The keys above; absent keys keep what was there.
    void read(const bang::Dictionary& dictionary);
    // The box centre becomes the position kept inside the window, the focus
    // the given point; the clock starts again unless it was already showing.
    void showAt(const math::Vector2D& focus, const math::Vector2D& position);
    void stopShowing() { m_shown = false; }

    Symbol name() const { return m_name; }
    bool isShown() const { return m_shown; }
    float time() const { return m_time; }
    const math::Vector2D& size() const { return m_size; }
    const math::Vector2D& focus() const { return m_focus; }
    bool pauses() const { return m_pause; }
    bool hasScrim() const { return m_scrim; }
    bool hasSpotlight() const { return m_spotlight; }
    bool hasArrow() const { return m_arrow; }
    bool clickToContinue() const { return m_clickToContinue; }
    bool isModal() const { return m_modal; }
    float spotlightRadius() const { return m_spotlightRadius; }
    const Color& scrimColor() const { return m_scrimColor; }
    text::RichText& text() { return m_text; }

private:
    void renderScrim(video::Canvas& canvas) const;
    void renderArrow(video::Canvas& canvas) const;
    void renderText(video::Canvas& canvas);
    void renderPrompt(video::Canvas& canvas) const;

    Symbol m_name;
    bool m_shown = false;
    float m_time = 0.0f;
    text::RichText m_text;
    math::Vector2D m_size;
    math::Vector2D m_focus;
    bool m_pause = false;
    bool m_scrim = true;
    bool m_spotlight = true;
    bool m_arrow = true;
    bool m_clickToContinue = false;
    bool m_modal = false;
    float m_spotlightRadius = 128.0f;
    Color m_scrimColor;
};

class TutorialEvent {
public:
    // `game` names the minigame whose record in the profile keeps the events
    // seen (the engine's name).
    explicit TutorialEvent(Symbol game);

    // The keys above; then, for a onceOnly event, whether the player saw it
    // before (the profile's "events" of the game).
    void read(const bang::Dictionary& dictionary);
    // Counts the event; from its threshold on (for a onceOnly event only when
    // not seen before) the tutorial shows its display at the focus and
    // position, and a onceOnly event is remembered in the player's profile.
    void fire(Tutorial& tutorial, const math::Vector2D& focus, const math::Vector2D& position);

    Symbol name() const { return m_name; }
    Symbol game() const { return m_game; }
    std::uint32_t threshold() const { return m_threshold; }
    std::uint32_t count() const { return m_count; }
    bool onceOnly() const { return m_onceOnly; }
    Symbol display() const { return m_display; }
    const math::Vector2D& displayPosition() const { return m_displayPosition; }
    const math::Vector2D& displayFocus() const { return m_displayFocus; }
    bool seen() const { return m_seen; }

private:
    Symbol m_name;
    Symbol m_game;
    std::uint32_t m_threshold = 0;
    std::uint32_t m_count = 0;
    bool m_onceOnly = true;
    Symbol m_display;
    math::Vector2D m_displayPosition;
    math::Vector2D m_displayFocus;
    bool m_seen = false;
};

class Tutorial : public video::Renderable, public framework::EventHandler {
public:
    explicit Tutorial(MinigameEngine& engine);
    // Deletes the displays and the events.
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // "displays" and "events", each replacing all of its kind when present;
    // the events belong to the engine's game.
    void read(const bang::Dictionary& dictionary);

    // ---- video::Renderable: the current display's -----------------------------------------------
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // ---- framework::EventHandler ---------------------------------------------------------------
    // Without a display: not consumed. A button press closes a
    // click-to-continue display shown for more than 0.5 s; presses, releases
    // and key presses are consumed when the display is modal; motion, held
    // buttons, key releases and characters never are.
    bool handleEvent(const framework::Event& event) override;

    // The display shows at the focus with its box at the position; another
    // one showing goes first (the level hears of it). Showing the current one
    // again only moves it. A name the tutorial lacks: one warning, nothing
    // changes.
    void show(Symbol displayName, const math::Vector2D& focus, const math::Vector2D& position);
    // The current display goes; the level's onTutorialDisplayClosed hears its name.
    void hide();
    // Fires the event at its own focus and position, or at those given. A
    // name the tutorial lacks: one warning, nothing shown.
    void event(Symbol eventName);
    void eventAt(Symbol eventName, const math::Vector2D& focus, const math::Vector2D& position);
    // False while the current display pauses the game.
    bool isIdle() const;

    // Null when the tutorial lacks the name.
    TutorialDisplay* display(Symbol name) const;
    TutorialEvent* findEvent(Symbol name) const;
    // The display showing; null when none.
    TutorialDisplay* current() const { return m_current; }
    MinigameEngine& engine() const { return m_engine; }

private:
    // The current display stops showing and the level hears of it.
    void closeCurrent();
    TutorialEvent* requireEvent(Symbol eventName) const;

    MinigameEngine& m_engine;
    TutorialDisplay* m_current = nullptr;
    container::HashTable<Symbol, TutorialDisplay*> m_displays;
    container::HashTable<Symbol, TutorialEvent*> m_events;
};

}  // namespace minigame
