#pragma once
// stoneStacker::Stone: one stone of the stacking level. It lies in the
// tableau (obscured or revealed), flies to the builder, is held, is stacked
// on a tower, or flies back home after a wrong placement. Its top and bottom
// edges carry connection types; a stone fits on another when its bottom
// matches the other's top, or either is wild (`fits`, the one stacking rule).
// It may hide a special, collected into the level's dock when the stone is
// revealed while the dock has room. It draws itself as a picture in the 3D
// scene: the picture "stone<bottom>_<top>", buried in sand while obscured,
// with glows that show which edges connect and, for a wild stone, a wavy
// overlay per half.
//
// A stone's position is its bottom centre. States: 6 made, 0 obscured,
// 1 revealed, 2 flying to the builder, 3 held, 4 stacked, 5 flying back home.
// Feedback cues (engine-script procedures at the stone's position, run at
// once): "stoneLiftOff", "stoneRejected", "specialAcquired".

#include <memory>

#include "math/Rectangle.h"
#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Renderable.h"

namespace video {
class Camera;
class Canvas;
class Effect3D;
}  // namespace video

namespace stoneStacker {

class Stone : public math::Spatial3D, public video::Renderable {
public:
    enum State : int {
        OBSCURED = 0,
        REVEALED = 1,
        FLYING_TO_BUILDER = 2,
        HELD = 3,
        STACKED = 4,
        FLYING_TO_TABLEAU = 5,
        MADE = 6,
    };
    // Special types 0 to 4; this one means none.
    static constexpr int NO_SPECIAL = 5;

    Stone(int section, int index);
    ~Stone() override;
    Stone(const Stone&) = delete;
    Stone& operator=(const Stone&) = delete;

    // ---- state ---------------------------------------------------------------------------------
    // Nothing for the current state. Entering 1 collects the special; entering
    // 0 buries the stone when "obscureInTableau" is on.
    void setState(int state);
    int state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // "obscured", "revealed", ... for the debug display.
    static const char16_t* stateName(int state);

    int section() const { return m_section; }
    int index() const { return m_index; }
    const math::Vector3D& home() const { return m_home; }
    // The home becomes the current position.
    void setHome() { m_home = position(); }

    int special() const { return m_special; }
    void setSpecial(int type) { m_special = type; }
    float angle() const { return m_angle; }
    void setAngle(float degrees) { m_angle = degrees; }
    float sand() const { return m_sand; }
    float shake() const { return m_shake; }
    void setShake(float value) { m_shake = value; }

    // ---- connections and halves -----------------------------------------------------------------
    // (64, 64), or (64, 32) for a half stone.
    math::Vector2D size() const;
    bool isHalf() const { return !(m_hasTop && m_hasBottom); }
    bool hasTop() const { return m_hasTop; }
    bool hasBottom() const { return m_hasBottom; }
    int topConnection() const { return m_top; }
    int bottomConnection() const { return m_bottom; }
    void setTopConnection(int connection) { m_top = connection; }
    void setBottomConnection(int connection) { m_bottom = connection; }
    // The tower's base stone: a top half only.
    void setTopOnly();
    void setWild(bool wild);
    bool isWild() const { return m_wild; }
    // This stone has a bottom half, `below` a top half, and either is wild or
    // this bottom matches that top.
    bool fits(const Stone& below) const;

    // ---- flights -------------------------------------------------------------------------------
    // Off to the builder: state 2, a flight of distance / 960 s, within [0.3, 0.5].
    void liftOff(const math::Vector3D& target);
    // Back home: state 5, a flight of at least 0.4 s.
    void reject();
    void hold() { setState(HELD); }
    bool flightDone() const { return m_state == FLYING_TO_BUILDER && m_stateTime >= m_flightDuration; }
    float flightDuration() const { return m_flightDuration; }

    // ---- glows and locks ------------------------------------------------------------------------
    void showTopGlow(int connection);
    void showTopGlow() { m_topGlowOn = true; }
    void hideTopGlow() { m_topGlowOn = false; }
    void showBottomGlow(int connection);
    void showBottomGlow() { m_bottomGlowOn = true; }
    void hideBottomGlow() { m_bottomGlowOn = false; }
    void lockTop(int connection);
    void lockBottom(int connection);
    void unlockTop();
    void unlockBottom();
    bool topGlowOn() const { return m_topGlowOn; }
    bool bottomGlowOn() const { return m_bottomGlowOn; }
    float topGlow() const { return m_topGlow; }
    float bottomGlow() const { return m_bottomGlow; }
    float topWildAlpha() const { return m_topWildAlpha; }
    float bottomWildAlpha() const { return m_bottomWildAlpha; }
    bool topLocked() const { return m_topLocked; }
    bool bottomLocked() const { return m_bottomLocked; }
    video::Effect3D* sparkle() const { return m_sparkle.get(); }

    // ---- screen --------------------------------------------------------------------------------
    // The rectangle (lower-left corner, positive size; window pixels, y up)
    // around the projections of the stone's body shrunk to the scale about
    // its middle height. Picking and covering use scale 0.9.
    math::Rectangle screenRectangle(video::Camera& camera, float scale) const;

    // ---- renderable ----------------------------------------------------------------------------
    void update(float step) override;
    void render(video::Canvas& canvas) override;
    // The soft shadow on the floor under the stone, when the level has one there.
    void drawShadow(video::Canvas& canvas);

    // The special, when the stone hides one and the level's dock has room,
    // goes to the dock as a marble; "specialAcquired" runs.
    void collectSpecial();

private:
    void refreshSparkle();
    void updateSand(float step);
    void updateGlows(float step);
    void renderPlain(video::Canvas& canvas, float angle);
    void renderWild(video::Canvas& canvas, float angle);
    void renderGlows(video::Canvas& canvas, float angle);
    // The connection numbers and the state name, when the options ask for them.
    void renderDebugTexts(video::Canvas& canvas);

    int m_state = MADE;
    float m_stateTime = 0.0f;
    int m_section = 0;
    int m_index = 0;
    math::Vector3D m_home;
    int m_special = NO_SPECIAL;
    float m_angle = 0.0f;
    int m_top = 0;
    int m_bottom = 0;
    bool m_hasTop = true;
    bool m_hasBottom = true;
    bool m_wild = false;
    float m_topWildAlpha = 1.0f;
    float m_bottomWildAlpha = 1.0f;
    bool m_topLocked = false;
    bool m_bottomLocked = false;
    float m_sand = 0.0f;
    bool m_topGlowOn = false;
    bool m_bottomGlowOn = false;
    float m_topGlow = 0.0f;
    float m_bottomGlow = 0.0f;
    float m_shake = 0.0f;
    std::unique_ptr<video::Effect3D> m_sparkle;
    math::Vector3D m_flightStart;
    math::Vector3D m_flightEnd;
    float m_flightDuration = 0.0f;
};

}  // namespace stoneStacker
