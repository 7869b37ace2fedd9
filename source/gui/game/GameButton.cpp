/*
 * Implements a world-map button whose look and action depend on whether the current profile has
 * revealed its minigame. isRevealed is checked on each draw and each activation, and
 * MapButtonLooks supplies the skeleton per state and the hit test.
 */
#include "gui/game/GameButton.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "user/Profile.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr const char16_t* GAME_BUTTON_READER = u"GUI::GameButton::read";

}  // namespace

GameButton::GameButton() = default;

GameButton::~GameButton() = default;

bool GameButton::isRevealed() const {
    const user::Profile* profile = mapProfile();
    // Without a profile the minigame counts as unrevealed.
    return profile && profile->isGameRevealed(m_game);
}

bool GameButton::contains(const math::Vector2D& screenPoint) const {
    // A "bounds" shape overrides the skeleton's hit test; otherwise the point is taken into local
    // coordinates and tested against the pose at the button's time in its state.
    if (bounds()) return Widget::contains(screenPoint);
    return m_looks.hits(fromScreen(screenPoint), timeInVisualState());
}

void GameButton::read(const bang::Dictionary& dictionary) {
    static const Symbol GAME(u"game");
    static const Symbol SKELETON_LOCKED(u"skeletonLocked");
    Button::read(dictionary);
    bang::lookup(dictionary, GAME, bang::TYPE_SYMBOL, m_game, GAME_BUTTON_READER);
    m_looks.read(dictionary, GAME_BUTTON_READER);
    bang::lookup(dictionary, SKELETON_LOCKED, bang::TYPE_SYMBOL, m_skeletonLocked, GAME_BUTTON_READER);
}

bool GameButton::isCullable() const { return false; }

void GameButton::renderSelf(video::Canvas& canvas) {
    const bool revealed = isRevealed();
    canvas.pushMatrix();
    // The pressed shift sits between push and pop, so it never reaches the children or the rest of
    // the page.
    if (revealed && visualState() == STATE_PRESSED) canvas.translateXY(1.0f, -1.0f);
    drawSkeletonAt(canvas, revealed ? m_looks.forState(visualState()) : m_skeletonLocked, timeInVisualState());
    canvas.popMatrix();
}

void GameButton::activate() {
    // A disabled button does nothing at all, not even the button's own action.
    if (isDisabled()) return;
    Button::activate();
    // The zoom follows the button's action and happens only for a revealed minigame.
    if (isRevealed()) zoomWorldMapTo(m_game, u"GUI::GameButton::activate");
}

}  // namespace GUI
