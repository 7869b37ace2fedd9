#pragma once
// GUI::Porthole: the round window on the world map (gui/game/WorldMap.h).
// With nothing previewed it shows an idle underwater scene chosen by the
// local hour; a previewed minigame's skeleton fades in over it (0.2 s) and out
// again (0.25 s); the preview "newGame" shows the empty scene with the
// settings text "newGameRevealed" instead. A rim is drawn over the scene and
// a pointer on the rim turns towards the mouse, or, in the "newGame" view,
// towards the point the map gives (with a glow on its node "glow"). The
// pointer skeleton's animation holds the directions over one time unit: it is
// posed at the angle (degrees, from the direction to the target to straight
// up) divided by 360. Every other skeleton is posed at the porthole's own time.
//
// Idle scenes by the hour: 22 to 3 "portholeIdleMoon", 4 and 5 and 19 to 21
// "portholeIdleSunset", 6 to 10 "portholeIdleCoral", 11 to 15
// "portholeIdle", 16 to 18 "portholeIdleShallows".
//
// Dictionary form: the widget's keys, then "startPreview" (symbol: that
// preview fades in), "endPreview" (symbol: that preview, when it is the one
// shown, fades out) and "action" ( method: 'reset' ): the preview is gone at
// once, its name kept. Other methods do nothing.

#include "gui/Widget.h"
#include "math/Vector2D.h"

namespace GUI {

class Porthole : public Widget {
public:
    Porthole();
    ~Porthole() override;

    // The widget update, the fade, the time; outside the "newGame" view the
    // pointer's target becomes the cursor position.
    void update(float seconds) override;
    void read(const bang::Dictionary& dictionary) override;
    // It draws its scene beyond its bounds: never skipped as off screen.
    bool isCullable() const override;
    void renderSelf(video::Canvas& canvas) override;

    // ---- what the world map asks ----------------------------------------------------------
    // The preview of the name fades in from its current opacity (nothing when
    // it is already fading in or shown).
    void showPreview(Symbol name);
    void hidePreview();
    // No preview at all, at once.
    void reset();
    // The "newGame" view, shown at once, the pointer turned to the position
    // (a point of the window).
    void showNewGame(const math::Vector2D& position);

    Symbol preview() const { return m_preview; }
    float fade() const { return m_fade; }
    bool isEnding() const { return m_ending; }
    float time() const { return m_time; }
    const math::Vector2D& pointerTarget() const { return m_pointerTarget; }

private:
    bool isNewGame() const;
    void drawPointer(video::Canvas& canvas);

    Symbol m_preview;
    float m_fade = 0.0f;
    bool m_ending = true;
    float m_time = 0.0f;
    math::Vector2D m_pointerTarget{0.0f, 0.0f};
};

}  // namespace GUI
