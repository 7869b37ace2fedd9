/*
 * Implements the minigame tutorial. Tutorial::read builds named TutorialDisplay and TutorialEvent
 * objects from a script dictionary, and it replaces a whole kind only when that kind's array
 * reads. Minigame code calls event or eventAt, and the TutorialEvent counts the call and checks
 * its threshold and the profile's seen record before calling Tutorial::show. Tutorial::show closes
 * any other display, telling the current level, and places the requested one. The Tutorial keeps
 * at most one current display and forwards update, render and input to it. A display's own clock
 * drives the scrim fade, the arrow's pose and the prompt's fade, and it restarts only when a
 * hidden display is shown.
 */
#include "minigame/Tutorial.h"

#include <algorithm>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "math/Size.h"
#include "minigame/MinigameEngine.h"
#include "minigame/MinigameLevel.h"
#include "misc/Log.h"
#include "sceneItems/DialogBalloon.h"
#include "text/FormattedText.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Canvas.h"
#include "video/Scrim.h"
#include "video/Window.h"

namespace minigame {

namespace {

// Reader name passed to every lookup and log report, so failures say which code was reading.
const char16_t* const TUTORIAL_READER = u"minigame::Tutorial::read";

// How long the scrim takes to fade in, and after how long a click may close
// a display (and its prompt shows, fading in over PROMPT_FADE).
constexpr float SCRIM_FADE = 0.3f;
constexpr float CLICK_DELAY = 0.5f;
constexpr float PROMPT_FADE = 0.25f;

// Default box centre and focus for displays and events whose dictionaries give none; it does not
// follow the actual window size.
const math::Vector2D TUTORIAL_SCREEN_MIDDLE(400.0f, 300.0f);

// The window the canvas draws into (the scrim covers it); the application's
// window without one.
math::Vector2D tutorialWindowSize() {
    const video::Window* drawnInto = video::Window::instance();
    const Size2D window = drawnInto ? drawnInto->pixelSize() : framework::videoServices().windowSize();
    return math::Vector2D(static_cast<float>(window.w), static_cast<float>(window.h));
}

// The value kept inside [low, high]; the low end wins when they cross (a box
// larger than the window keeps its lower left corner inside).
float keptBetween(float value, float low, float high) { return std::max(low, std::min(value, high)); }

// A function-local static, so the Symbol is built on first use; read and fire both use it to find
// the profile record of seen events.
Symbol eventsKey() {
    static const Symbol key(u"events");
    return key;
}

// Each dictionary element of the array under the key.
template <class Read>
bool forEachTutorialEntry(const bang::Dictionary& dictionary, Symbol key, Read read) {
    bang::Array elements;
    // A missing or wrongly typed array returns false before any read call, so the caller keeps its
    // old set; non-dictionary elements are logged and skipped, and the result is still true.
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, elements, TUTORIAL_READER)) return false;
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: element %u of '%s' is no dictionary", TUTORIAL_READER, i, key.toNonNullString().text());
            continue;
        }
        read(element.dictionary());
    }
    return true;
}

void warnTutorialLacks(const char* function, const char16_t* what, Symbol name) {
    // Prefixing u"" to __FILE__ makes the file path a char16_t literal.
    error::warning(u"" __FILE__, __LINE__, function,
                   String(u"the tutorial has no ") + what + u" '" + name.toNonNullString() + u"'", false);
}

}  // namespace

// ---- displays ------------------------------------------------------------------------------------------

TutorialDisplay::TutorialDisplay()
    : m_size(410.0f, 120.0f), m_focus(TUTORIAL_SCREEN_MIDDLE), m_scrimColor(0.0f, 0.0f, 0.0f, 0.5f) {
    // Default text style: dark grey with a faint shadow offset 2 right and 2 down (y points up).
    m_text.style().setColor(Color(0.2f, 0.2f, 0.2f, 1.0f));
    m_text.style().setDropShadow(true);
    m_text.style().setDropShadowColor(Color(0.0f, 0.0f, 0.0f, 0.2f));
    m_text.style().setDropShadowPosition(math::Vector2D(2.0f, -2.0f));
    m_text.setAlignment(text::RichText::ALIGN_CENTER);
}

void TutorialDisplay::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol TEXT(u"text");
    static const Symbol SIZE(u"size");
    static const Symbol PAUSE(u"pause");
    static const Symbol SCRIM(u"scrim");
    static const Symbol SPOTLIGHT(u"spotlight");
    static const Symbol ARROW(u"arrow");
    static const Symbol CLICK_TO_CONTINUE(u"clickToContinue");
    static const Symbol MODAL(u"modal");
    static const Symbol SPOTLIGHT_RADIUS(u"spotlightRadius");
    static const Symbol SCRIM_COLOR(u"scrimColor");
    static const Symbol FONT(u"font");
    static const char16_t* const READER = u"minigame::TutorialDisplay::read";
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, READER);
    String markup;
    // hasText and hasSize are kept because the font and wrap width are reset only when one of them
    // is given; a dictionary of flags alone leaves the layout as it was.
    const bool hasText = bang::lookup(dictionary, TEXT, bang::TYPE_STRING, markup, READER);
    const bool hasSize = bang::lookup(dictionary, SIZE, bang::TYPE_ARRAY, m_size, READER);
    bang::lookup(dictionary, PAUSE, bang::TYPE_SYMBOL, m_pause, READER);
    bang::lookup(dictionary, SCRIM, bang::TYPE_SYMBOL, m_scrim, READER);
    bang::lookup(dictionary, SPOTLIGHT, bang::TYPE_SYMBOL, m_spotlight, READER);
    bang::lookup(dictionary, ARROW, bang::TYPE_SYMBOL, m_arrow, READER);
    bang::lookup(dictionary, CLICK_TO_CONTINUE, bang::TYPE_SYMBOL, m_clickToContinue, READER);
    bang::lookup(dictionary, MODAL, bang::TYPE_SYMBOL, m_modal, READER);
    bang::lookup(dictionary, SPOTLIGHT_RADIUS, bang::TYPE_NUM, m_spotlightRadius, READER);
    bang::lookup(dictionary, SCRIM_COLOR, bang::TYPE_ARRAY, m_scrimColor, READER);
    if (hasText || hasSize) {
        m_text.style().setFont(db(), FONT);
        // The wrap width is the box width less 40: the default 410 wraps at 370 pixels.
        m_text.setWrapWidth(m_size.x - 40.0f);
        if (hasText) m_text.setText(markup);
    }
}

void TutorialDisplay::showAt(const math::Vector2D& focus, const math::Vector2D& position) {
    const math::Vector2D window = tutorialWindowSize();
    // For an 800-wide window and a 410-wide box, x is kept between 205 and 595, so 700 becomes
    // 595. A 900-wide box gives low 450 and high 350, and the result is always 450.
    setPosition(keptBetween(position.x, m_size.x / 2.0f, window.x - m_size.x / 2.0f),
                keptBetween(position.y, m_size.y / 2.0f, window.y - m_size.y / 2.0f));
    m_focus = focus;
    // Re-showing a display that is already shown only moves it, so the scrim fade and the click
    // delay do not restart.
    if (!m_shown) m_time = 0.0f;
    m_shown = true;
}

void TutorialDisplay::update(float step) {
    m_time += step;
    m_text.update(step);
}

void TutorialDisplay::render(video::Canvas& canvas) {
    // Drawing order matters: the scrim darkens what lies behind, then come the arrow, the box, the
    // text and the prompt on top.
    if (m_scrim) renderScrim(canvas);
    if (m_arrow) renderArrow(canvas);
    video::drawDialogBalloon(canvas, Color(1.0f, 1.0f, 1.0f, 1.0f), position(), m_size, video::DIALOG_TAIL_NONE,
                             0.0f);
    renderText(canvas);
    if (m_clickToContinue && m_time > CLICK_DELAY) renderPrompt(canvas);
}

void TutorialDisplay::renderScrim(video::Canvas& canvas) const {
    static const Symbol CUTOUT(u"scrimCutoutCircle");
    Color color = m_scrimColor;
    // A linear fade: at 0.15 s the default alpha of 0.5 becomes 0.25, and it is full from 0.3 s.
    color.m_a *= std::min(m_time / SCRIM_FADE, 1.0f);
    if (m_spotlight) {
        // The cutout is given as a square of twice the radius centred on the focus; the default
        // 128 gives 256 by 256.
        const float side = 2.0f * m_spotlightRadius;
        video::drawScrimWithCutout(canvas, color, CUTOUT, m_focus, math::Vector2D(side, side), color);
    } else {
        canvas.fillScreen(color);
    }
}

void TutorialDisplay::renderArrow(video::Canvas& canvas) const {
    static const Symbol ARROW(u"mapArrow");
    KorveldDatabase* database = db();
    // Without a database no arrow is drawn.
    if (!database) return;
    animation::Skeleton* arrow = database->skeletonManager()->skeleton(ARROW);
    math::Vector2D at = m_focus;
    float turn = 0.0f;
    if (m_spotlight) {
        // With a spotlight, the arrow sits half the radius out from the focus towards the box,
        // turned by the angle from straight up. A box directly above gives turn 0 and, for radius
        // 128, a position of focus + (0, 64). Without a spotlight it sits on the focus, unturned.
        math::Vector2D towardsBox = position() - m_focus;
        // A box centred on its focus: the arrow stands above it.
        if (towardsBox.normalize() == 0.0f) towardsBox = math::Vector2D(0.0f, 1.0f);
        turn = towardsBox.angleTo(math::Vector2D(0.0f, 1.0f));
        towardsBox *= m_spotlightRadius / 2.0f;
        at = m_focus + towardsBox;
    }
    canvas.pushMatrix();
    canvas.translateVector2D(at);
    // The turn is about -z; a zero turn skips the call.
    if (turn != 0.0f) canvas.rotate(turn, 0.0f, 0.0f, -1.0f);
    // The pose follows the display's clock, so the arrow's animation restarts with each new
    // showing.
    arrow->pose(m_time);
    arrow->render(canvas);
    canvas.popMatrix();
}

void TutorialDisplay::renderText(video::Canvas& canvas) {
    const math::Rectangle laidOut = m_text.bounds();
    const math::Vector2D centre = position();
    // The text block is centred horizontally, and y is raised by half its height. For a box at
    // (400, 300) and text 200 by 40 this gives (300, 320), or (300, 340) with click-to-continue to
    // leave room for the prompt.
    m_text.setPosition(centre.x - laidOut.m_w / 2.0f,
                       centre.y + laidOut.m_h / 2.0f + (m_clickToContinue ? 20.0f : 0.0f));
    m_text.render(canvas);
}

void TutorialDisplay::renderPrompt(video::Canvas& canvas) const {
    static const Symbol PROMPT(u"clickToContinue");
    static const Symbol FONT(u"fontSmall");
    // settingString needs the framework, so there is no prompt without one.
    if (!Framework::exists()) return;
    text::FormattedText prompt(db(), FONT);
    prompt.setText(Framework::instance()->settingString(PROMPT, u"minigame::Tutorial"));
    prompt.style().setAlignment(math::Vector2D(0.5f, 0.0f));
    prompt.setColor(Color(0.0f, 0.0f, 0.0f, 0.8f * std::min((m_time - CLICK_DELAY) / PROMPT_FADE, 1.0f)));
    const math::Vector2D centre = position();
    // The prompt sits 25 pixels above the box's lower edge: a 120-high box centred at y 300 puts
    // it at y 265, centred in x by the alignment above.
    prompt.setPosition(centre.x, centre.y - m_size.y / 2.0f + 25.0f);
    // Fitted to the box width less 20, which is 390 for the default box.
    prompt.fitWidth(m_size.x - 20.0f, true);
    prompt.render(canvas);
}

// ---- events --------------------------------------------------------------------------------------------

TutorialEvent::TutorialEvent(Symbol game)
    : m_game(game), m_displayPosition(TUTORIAL_SCREEN_MIDDLE), m_displayFocus(TUTORIAL_SCREEN_MIDDLE) {}

void TutorialEvent::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol THRESHOLD(u"threshold");
    static const Symbol ONCE_ONLY(u"onceOnly");
    static const Symbol DISPLAY(u"display");
    static const Symbol DISPLAY_POSITION(u"displayPosition");
    static const Symbol DISPLAY_FOCUS(u"displayFocus");
    static const char16_t* const READER = u"minigame::TutorialEvent::read";
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, READER);
    bang::lookup(dictionary, THRESHOLD, bang::TYPE_NUM, m_threshold, READER);
    bang::lookup(dictionary, ONCE_ONLY, bang::TYPE_SYMBOL, m_onceOnly, READER);
    bang::lookup(dictionary, DISPLAY, bang::TYPE_SYMBOL, m_display, READER);
    bang::lookup(dictionary, DISPLAY_POSITION, bang::TYPE_ARRAY, m_displayPosition, READER);
    bang::lookup(dictionary, DISPLAY_FOCUS, bang::TYPE_ARRAY, m_displayFocus, READER);
    // The seen flag is looked up only for onceOnly events. It is cleared first, so a re-read whose
    // profile has no record does not keep an earlier true.
    if (!m_onceOnly) return;
    m_seen = false;
    const user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) return;
    bang::Dictionary seenEvents;
    // The game's profile record holds "events", a dictionary from event names to symbols.
    if (bang::lookup(profile->subDictionary(m_game), eventsKey(), bang::TYPE_DICT, seenEvents, READER))
        bang::lookup(seenEvents, m_name, bang::TYPE_SYMBOL, m_seen, READER);
}

void TutorialEvent::fire(Tutorial& tutorial, const math::Vector2D& focus, const math::Vector2D& position) {
    // The count saturates instead of wrapping to 0, which would drop it below the threshold again.
    // It also counts fires of events already seen.
    if (m_count < 0xFFFFFFFFu) ++m_count;
    if (m_onceOnly && m_seen) return;
    // A threshold of 0 or 1 shows on the first fire, and 3 shows from the third. A repeatable
    // event shows again on every later fire.
    if (m_count < m_threshold) return;
    tutorial.show(m_display, focus, position);
    // Set for every event, though only onceOnly events consult it.
    m_seen = true;
    if (!m_onceOnly) return;
    user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) return;
    bang::Dictionary record = profile->subDictionary(m_game);
    bang::Dictionary seenEvents;
    if (!bang::lookup(record, eventsKey(), bang::TYPE_DICT, seenEvents, u"minigame::TutorialEvent::fire")) {
        seenEvents = bang::Dictionary();
        record.insert(eventsKey(), bang::Token(seenEvents));
    }
    seenEvents.insert(m_name, bang::Token(Symbol(u"true")));
    // The whole game record is written back to the profile.
    profile->storeSubDictionary(m_game, record);
}

// ---- the tutorial ----------------------------------------------------------------------------------------

Tutorial::Tutorial(MinigameEngine& engine) : m_engine(engine) {}

// The tables own their values; m_current only points into m_displays.
Tutorial::~Tutorial() {
    m_displays.deleteAllValues();
    m_events.deleteAllValues();
}

void Tutorial::read(const bang::Dictionary& dictionary) {
    static const Symbol DISPLAYS(u"displays");
    static const Symbol EVENTS(u"events");
    // When the key is absent, the current displays stay. When it is present but not an array, they
    // also stay, and the newly built ones are deleted.
    if (dictionary.lookup(DISPLAYS)) {
        container::HashTable<Symbol, TutorialDisplay*> displays;
        if (forEachTutorialEntry(dictionary, DISPLAYS, [&](const bang::Dictionary& form) {
                auto* display = new TutorialDisplay();
                display->read(form);
                // With duplicate names the later entry wins and the earlier object is deleted.
                if (TutorialDisplay* earlier = displays.findPointer(display->name())) delete earlier;
                displays.insert(display->name(), display);
            })) {
            // m_current is dropped before the old displays are deleted because it points into
            // them; closeCurrent is not called, so the level is not told.
            m_current = nullptr;
            m_displays.deleteAllValues();
            m_displays.clear();
            for (auto& entry : displays) m_displays.insert(entry.m_key, entry.m_value);
        } else {
            displays.deleteAllValues();
        }
    }
    if (dictionary.lookup(EVENTS)) {
        container::HashTable<Symbol, TutorialEvent*> events;
        if (forEachTutorialEntry(dictionary, EVENTS, [&](const bang::Dictionary& form) {
                // Each event carries the engine's name, so seen records are kept per game in the
                // profile.
                auto* event = new TutorialEvent(m_engine.name());
                event->read(form);
                if (TutorialEvent* earlier = events.findPointer(event->name())) delete earlier;
                events.insert(event->name(), event);
            })) {
            // The new event objects start their counts at 0.
            m_events.deleteAllValues();
            m_events.clear();
            for (auto& entry : events) m_events.insert(entry.m_key, entry.m_value);
        } else {
            events.deleteAllValues();
        }
    }
}

void Tutorial::update(float step) {
    if (m_current) m_current->update(step);
}

void Tutorial::render(video::Canvas& canvas) {
    if (m_current) m_current->render(canvas);
}

bool Tutorial::handleEvent(const framework::Event& event) {
    if (!m_current) return false;
    switch (event.kind()) {
        case framework::Event::MOUSE_BUTTON_DOWN: {
            // Modality is read before closing because closeCurrent nulls m_current; a press that
            // closes a modal display is still consumed.
            const bool modal = m_current->isModal();
            if (m_current->clickToContinue() && m_current->time() > CLICK_DELAY) closeCurrent();
            return modal;
        }
        case framework::Event::MOUSE_BUTTON_UP:
        // Only a modal display consumes releases and key presses.
        case framework::Event::KEY_DOWN: return m_current->isModal();
        default: return false;
    }
}

void Tutorial::closeCurrent() {
    // m_current is cleared before the level is notified, so a display the level shows from
    // onTutorialDisplayClosed stays current.
    TutorialDisplay* closing = m_current;
    if (!closing) return;
    closing->stopShowing();
    m_current = nullptr;
    // With no current level there is no notification.
    if (MinigameLevel* level = m_engine.currentLevel()) level->onTutorialDisplayClosed(closing->name());
}

void Tutorial::show(Symbol displayName, const math::Vector2D& focus, const math::Vector2D& position) {
    TutorialDisplay* shown = display(displayName);
    if (!shown) {
        warnTutorialLacks("minigame::Tutorial::show", u"display", displayName);
        return;
    }
    // Showing the current display again skips closing, so the level hears nothing and the
    // display's clock keeps running.
    if (m_current && m_current != shown) closeCurrent();
    m_current = shown;
    shown->showAt(focus, position);
}

void Tutorial::hide() { closeCurrent(); }

// Shared by event and eventAt; the warning names minigame::Tutorial::event for both.
TutorialEvent* Tutorial::requireEvent(Symbol eventName) const {
    TutorialEvent* found = findEvent(eventName);
    if (!found) warnTutorialLacks("minigame::Tutorial::event", u"event", eventName);
    return found;
}

void Tutorial::event(Symbol eventName) {
    if (TutorialEvent* fired = requireEvent(eventName))
        fired->fire(*this, fired->displayFocus(), fired->displayPosition());
}

void Tutorial::eventAt(Symbol eventName, const math::Vector2D& focus, const math::Vector2D& position) {
    if (TutorialEvent* fired = requireEvent(eventName)) fired->fire(*this, focus, position);
}

// True with no current display, or when the current one does not pause.
bool Tutorial::isIdle() const { return !(m_current && m_current->pauses()); }

TutorialDisplay* Tutorial::display(Symbol name) const { return m_displays.findPointer(name); }

TutorialEvent* Tutorial::findEvent(Symbol name) const { return m_events.findPointer(name); }

}  // namespace minigame
