/*
 * Keeps one preview name, a fade between 0 and 1, an ending flag, a running time and a pointer
 * target, all in window terms. The read, showPreview, hidePreview, reset and showNewGame calls
 * only change those fields. update then moves the fade towards 1, or towards 0 while ending, and
 * renderSelf draws from them in order: the idle scene, the faded preview or new-game view, the rim
 * and the pointer.
 */
#include "gui/game/Porthole.h"

#include <algorithm>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "gui/WidgetSupport.h"
#include "gui/game/WorldMapSupport.h"
#include "platform/Clock.h"
#include "text/RichText.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// Passed as the reader's name to every lookup and to the action-method read below.
constexpr const char16_t* PORTHOLE_READER = u"GUI::Porthole::read";

// Per second, while fading in and out.
constexpr float PORTHOLE_FADE_IN_RATE = 5.0f;
// Applied per update and clamped, so while ending a fade of 0.5 drops to 0.3 after a 0.05 s
// update.
constexpr float PORTHOLE_FADE_OUT_RATE = 4.0f;

// Built once on first use; isNewGame and showNewGame compare against this same symbol.
const Symbol& portholeNewGameName() {
    static const Symbol NEW_GAME(u"newGame");
    return NEW_GAME;
}

// The idle scene for the hour of the day.
Symbol portholeIdleScene(int hour) {
    // The first test takes the wrap over midnight (22, 23 and 0 to 3), so later tests only see 4
    // to 21 and "hour <= 5" means 4 or 5; hour 19 falls through to the last return.
    if (hour >= 22 || hour <= 3) return Symbol(u"portholeIdleMoon");
    if (hour <= 5) return Symbol(u"portholeIdleSunset");
    if (hour <= 10) return Symbol(u"portholeIdleCoral");
    if (hour <= 15) return Symbol(u"portholeIdle");
    if (hour <= 18) return Symbol(u"portholeIdleShallows");
    return Symbol(u"portholeIdleSunset");
}

// The skeleton drawn in white at the opacity.
void drawPortholeFaded(video::Canvas& canvas, Symbol name, float time, float opacity) {
    // The push and pop keep the opacity to this skeleton alone; without the pop the rim and
    // pointer drawn afterwards would be faded too.
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, opacity));
    drawSkeletonAt(canvas, name, time);
    canvas.popColor();
}

}  // namespace

// m_ending starts true and m_fade at 0, so this name shows nothing until a preview is started.
Porthole::Porthole() : m_preview(u"previewOutsetIsland") {}

Porthole::~Porthole() = default;

bool Porthole::isNewGame() const { return m_preview == portholeNewGameName(); }

void Porthole::update(float seconds) {
    // The fade stays within 0 to 1, which renderSelf relies on to skip the idle scene at exactly 1
    // and the preview at exactly 0.
    Widget::update(seconds);
    if (m_ending)
        m_fade = std::max(m_fade - PORTHOLE_FADE_OUT_RATE * seconds, 0.0f);
    else
        m_fade = std::min(m_fade + PORTHOLE_FADE_IN_RATE * seconds, 1.0f);
    m_time += seconds;
    // In the new-game view the target stays where showNewGame put it.
    if (!isNewGame()) m_pointerTarget = framework::Input::instance()->cursorPosition();
}

void Porthole::read(const bang::Dictionary& dictionary) {
    static const Symbol START_PREVIEW(u"startPreview");
    static const Symbol END_PREVIEW(u"endPreview");
    static const Symbol RESET(u"reset");
    Widget::read(dictionary);
    Symbol name;
    // Unlike showPreview, a repeated start of the shown name still clears the ending flag; the
    // fade is not reset, so it rises from its current value.
    if (bang::lookup(dictionary, START_PREVIEW, bang::TYPE_SYMBOL, name, PORTHOLE_READER)) {
        m_preview = name;
        m_ending = false;
    }
    // An end for any other name is ignored, so it cannot hide a preview started since.
    if (bang::lookup(dictionary, END_PREVIEW, bang::TYPE_SYMBOL, name, PORTHOLE_READER) && name == m_preview)
        m_ending = true;
    // Unlike reset(), this keeps m_preview.
    if (mapActionMethod(dictionary, PORTHOLE_READER) == RESET) {
        m_ending = true;
        m_fade = 0.0f;
    }
}

bool Porthole::isCullable() const { return false; }

void Porthole::showPreview(Symbol name) {
    // Returning here leaves a running fade-in alone; a name that is still shown but ending passes
    // and fades back in.
    if (name == m_preview && !m_ending) return;
    m_preview = name;
    m_ending = false;
}

void Porthole::hidePreview() { m_ending = true; }

void Porthole::reset() {
    m_ending = true;
    m_fade = 0.0f;
    // With an empty name isNewGame is false, so the pointer follows the cursor again.
    m_preview = Symbol::empty();
}

void Porthole::showNewGame(const math::Vector2D& position) {
    showPreview(portholeNewGameName());
    // Set even when showPreview returned early, so the view is at full opacity at once.
    m_fade = 1.0f;
    m_pointerTarget = position;
}

void Porthole::renderSelf(video::Canvas& canvas) {
    static const Symbol IDLE_EMPTY(u"portholeIdleEmpty");
    static const Symbol NEW_GAME_TEXT(u"newGameRevealed");
    static const Symbol RIM(u"portholeRim");
    // The preview covers the idle scene as it fades in.
    if (m_fade < 1.0f) drawSkeletonAt(canvas, portholeIdleScene(platform::localHour()), m_time);
    if (m_fade > 0.0f) {
        if (isNewGame()) {
            drawPortholeFaded(canvas, IDLE_EMPTY, m_time, m_fade);
            text::RichText text;
            // 160 wide at x -80, so the text spans -80 to 80 around the widget's origin.
            text.setWrapWidth(160.0f);
            text.setAlignment(text::RichText::ALIGN_CENTER);
            // Without a framework the text is empty.
            text.setText(Framework::exists() ? Framework::instance()->settingString(NEW_GAME_TEXT, u"GUI::Porthole")
                                             : String());
            text.setPosition(-80.0f, 60.0f);
            text.render(canvas);
        } else {
            drawPortholeFaded(canvas, m_preview, m_time, m_fade);
        }
    }
    // Drawn on every frame and after the scene, so the rim and pointer lie over it.
    drawSkeletonAt(canvas, RIM, m_time);
    drawPointer(canvas);
}

void Porthole::drawPointer(video::Canvas& canvas) {
    static const Symbol POINTER(u"portholePointer");
    static const Symbol GLOW(u"portholePointerGlow");
    static const Symbol GLOW_NODE(u"glow");
    animation::Skeleton* pointer = namedSkeleton(POINTER);
    // Without the pointer skeleton no pointer and no glow are drawn.
    if (!pointer) return;
    // The target is a point of the window, as the cursor is.
    const math::Vector2D here = toScreen(math::Vector2D(0.0f, 0.0f));
    const math::Vector2D towards(m_pointerTarget.x - here.x, m_pointerTarget.y - here.y);
    const float angle = towards.angleTo(math::Vector2D(0.0f, 1.0f));
    // The glow needs the new-game view, a "glow" node on the pointer and the glow skeleton;
    // missing any of them, the pointer is drawn plain.
    animation::Node* glowNode = isNewGame() ? pointer->node(GLOW_NODE) : nullptr;
    animation::Skeleton* glow = glowNode ? namedSkeleton(GLOW) : nullptr;
    if (glow) {
        glow->pose(m_time);
        glowNode->setOverride(glow);
    }
    // For example, an angle of 90 degrees poses the pointer at 0.25.
    pointer->pose(angle / 360.0f);
    pointer->render(canvas);
    // Also when the node is not in the drawing order: the glow is for this drawing only.
    if (glow) glowNode->setOverride(nullptr);
}

}  // namespace GUI
