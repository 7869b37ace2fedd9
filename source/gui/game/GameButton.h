#pragma once
// GUI::GameButton: a minigame's button on the world map (gui/game/WorldMap.h),
// drawn as an animated skeleton posed at the button's time in its state.
// While the current profile has not revealed the minigame, the button shows
// its "locked" skeleton in every state and does not move when pressed;
// revealed, it shows its "on" skeleton while hovered or pressed (pressed,
// moved by (1, -1)) and its "off" skeleton otherwise. Activated, it runs the
// button's action and, when the minigame is revealed, has the world map zoom
// towards it.
//
// Hit test: the "bounds" shape alone when the button has one; otherwise the
// pictures of the "off" skeleton (whatever the state) and the extra rectangle.
//
// Dictionary form: the button's keys, then "game" (symbol), "skeletonOn",
// "skeletonOff", "skeletonLocked" (skeleton names) and "extraBounds"
// [x y width height]. An absent key leaves its field as it was.

#include "gui/Button.h"
#include "gui/game/WorldMapSupport.h"

namespace GUI {

class GameButton : public Button {
public:
    GameButton();
    ~GameButton() override;

    bool contains(const math::Vector2D& screenPoint) const override;
    void read(const bang::Dictionary& dictionary) override;
    // It draws its skeleton beyond its bounds: never skipped as off screen.
    bool isCullable() const override;
    void renderSelf(video::Canvas& canvas) override;
    void activate() override;

    Symbol game() const { return m_game; }
    Symbol skeletonLocked() const { return m_skeletonLocked; }
    const MapButtonLooks& looks() const { return m_looks; }
    // The current profile has revealed the minigame (false without a profile).
    bool isRevealed() const;

private:
    Symbol m_game = Symbol::empty();
    MapButtonLooks m_looks;
    Symbol m_skeletonLocked = Symbol::empty();
};

}  // namespace GUI
