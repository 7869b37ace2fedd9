/*
 * Moves the toucan between its shown and hidden places with the sand-dollar display's cosine ease,
 * carrying the shop page's button "done" along on every position change. Its perch and bird
 * skeletons are posed on a clock that runs with the updates. Each dialog call first brings the
 * toucan into view, and all but the sell offer chirp, before opening or calling its page.
 */
#include "shop/Toucan.h"

#include <algorithm>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "audio/Player.h"
#include "bang/Array.h"
#include "bang/KorveldDatabase.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/Widget.h"
#include "gui/WidgetSupport.h"
#include "math/Random.h"
#include "shop/ShopSandDollarDisplay.h"
#include "video/Canvas.h"

namespace shop {

namespace {

// Returns null without a page manager, so the dialog calls then reach no page.
GUI::Page* toucanPage(const char16_t* name) {
    return GUI::PageManager::exists() ? GUI::PageManager::instance()->requiredPage(Symbol(name), u"shop::Toucan")
                                      : nullptr;
}

}  // namespace

// m_state starts SHOWN while the slide runs from hidden to shown, so the first updates bring the
// toucan into view.
Toucan::Toucan() : m_slideFrom(positionForState(HIDDEN)), m_slideTo(positionForState(SHOWN)) {
    // The position is set directly, not through setPosition, so constructing the toucan never
    // looks for or moves the button "done".
    m_position = positionForState(HIDDEN);
}

math::Vector2D Toucan::positionForState(std::int32_t state) {
    switch (state) {
    case SHOWN: return math::Vector2D(70.0f, 570.0f);
    case HIDDEN: return math::Vector2D(70.0f, 745.0f);
    default: return math::Vector2D(0.0f, 0.0f);
    }
}

void Toucan::setPosition(float x, float y) { setPosition(math::Vector2D(x, y)); }

// The button is looked up by name on each call; without the page manager or the widget, only the
// toucan moves.
void Toucan::setPosition(const math::Vector2D& position) {
    m_position = position;
    if (GUI::Widget* done = GUI::PageManager::exists() ? GUI::findPageWidget(Symbol(u"shop"), Symbol(u"done")) : nullptr)
        done->setPosition(position + doneButtonOffset());
}

void Toucan::setState(std::int32_t state) {
    if (state == m_state) return;
    m_slideFrom = positionForState(m_state);
    m_slideTo = positionForState(state);
    m_state = state;
    m_slideTime = 0.0f;
}

void Toucan::update(float dt) {
    m_slideTime += dt;
    // The animation clock runs whether or not a slide is under way.
    m_animationTime += dt;
    if (m_slideTime > SLIDE_SECONDS) return;
    const float t = std::clamp(m_slideTime / SLIDE_SECONDS, 0.0f, 1.0f);
    setPosition(ShopSandDollarDisplay::ease(m_slideFrom.x, m_slideTo.x, t),
                ShopSandDollarDisplay::ease(m_slideFrom.y, m_slideTo.y, t));
}

void Toucan::render(video::Canvas& canvas) {
    animation::Skeleton* perch = GUI::namedSkeleton(Symbol(u"shopToucanPerch"));
    if (!perch) return;
    animation::Skeleton* bird = GUI::namedSkeleton(Symbol(u"toucanPerchedInShopAmbient"));
    perch->pose(m_animationTime);
    // The bird is posed on the same clock and set as the override of the perch's node "toucan", so
    // it is drawn there with the perch. A missing bird, or one that is the perch itself, is
    // skipped.
    if (bird && bird != perch) {
        bird->pose(m_animationTime);
        if (animation::Node* seat = perch->node(Symbol(u"toucan"))) seat->setOverride(bird);
    }
    canvas.pushMatrix();
    canvas.translateVector2D(position());
    perch->render(canvas);
    canvas.popMatrix();
}

Toucan::ChirpSound Toucan::drawChirp() {
    // For example, a draw of exactly 0.85 comes back as 0.8499999.
    const float volume = math::randomFloat(0.8f, 0.85f);
    const float pitch = math::randomFloat(0.95f, 1.05f);
    // The generator reaches its upper end; the ranges leave it out.
    return ChirpSound{std::min(volume, 0.8499999f), std::min(pitch, 1.0499999f)};
}

void Toucan::chirp() {
    const ChirpSound sound = drawChirp();
    // Without an audio player the chirp is silent.
    if (audio::Player::exists())
        audio::Player::instance()->playSound(db(), Symbol(u"bird4"), false, sound.volume, 0.0f, sound.pitch, 0);
}

void Toucan::openDialog(const char16_t* page) {
    // Showing first starts the slide into view as the page opens.
    show();
    chirp();
    if (GUI::Page* dialog = toucanPage(page)) dialog->open();
}

void Toucan::callDialog(const char16_t* page, const String& text) {
    show();
    chirp();
    bang::Array values;
    // The text is the only value handed to the page's "show".
    values.append(bang::Token(text));
    if (GUI::Page* dialog = toucanPage(page)) dialog->callMethod(Symbol(u"show"), values);
}

void Toucan::showIntroDialog() { openDialog(u"shopToucanDialogIntro"); }
void Toucan::showTooExpensiveDialog() { openDialog(u"shopToucanDialogTooExpensive"); }
void Toucan::showTooCrowdedDialog() { openDialog(u"shopToucanDialogTooCrowded"); }
void Toucan::showTaskIncrementDialog(const String& text) { callDialog(u"shopToucanDialogTaskIncrement", text); }
void Toucan::showTaskReadyDialog(const String& text) { callDialog(u"shopToucanDialogTaskReady", text); }

void Toucan::showSellDialog(const String& name, std::uint32_t price) {
    show();
    bang::Array values;
    values.append(bang::Token(name));
    // The price goes to the page as a float token.
    values.append(bang::Token(static_cast<float>(price)));
    if (GUI::Page* dialog = toucanPage(u"shopToucanDialogSell")) dialog->callMethod(Symbol(u"show"), values);
}

// The toucan stays where it is; only the page closes.
void Toucan::closeTaskIncrementDialog() {
    if (GUI::Page* dialog = toucanPage(u"shopToucanDialogTaskIncrement")) dialog->close();
}

}  // namespace shop
