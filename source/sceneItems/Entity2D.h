#pragma once
// video::Entity2D: the small insects that wander over 2D scenes as decorations
// (a blinking firefly, a dragonfly, a ladybug). A 2D scene's "extra" item owns
// at most one, made by createEntity2D from its "entity" dictionary, and
// updates, draws and resets it. Each insect drifts on smooth noise from its
// owner's drawing origin, one step per update (the step is not scaled by the
// time step), and starts again from the origin once it has flown above its
// reset height.
//
// Dictionary form: "type" (symbol: "firefly", "dragonfly" or "ladybug") and
// "position" (array of two numbers, written only when not (0, 0)).

#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace bang {
class Dictionary;
}

namespace video {

class Entity2D : public Renderable {
public:
    // The height above which an insect starts again from the origin.
    static constexpr float RESET_HEIGHT = 740.0f;

    Entity2D() = default;
    Entity2D(const Entity2D&) = delete;
    Entity2D& operator=(const Entity2D&) = delete;

    // time += step.
    void update(float step) override;
    void render(Canvas&) override {}
    virtual Symbol typeName() const = 0;
    // "position" when present.
    virtual void read(const bang::Dictionary& dictionary);
    // "type" and, when not (0, 0), "position".
    virtual void write(bang::Dictionary& dictionary) const;
    // time = 0 (the insects also go back to the origin with a new phase).
    virtual void reset();

    float time() const { return m_time; }
    const math::Vector2D& position() const { return m_position; }
    void setPosition(const math::Vector2D& position) { m_position = position; }

protected:
    // The noise of the insects' paths at (s, 1.234, 2.345).
    static float pathNoise(float s);
    // Back to the origin at time 0 with a new random phase.
    void restartPath();
    // Adds the step of heading `degrees` and speed `speed` from the unit vector,
    // then resets when above the reset height.
    void step(math::Vector2D unit, float degrees, float speed, bool mirrored);

    float m_time = 0.0f;
    math::Vector2D m_position{0.0f, 0.0f};
    float m_phase = 0.0f;
    float m_resetHeight = RESET_HEIGHT;
};

class Firefly : public Entity2D {
public:
    Firefly();
    // Blinks, then moves (heading noise x 180 degrees from straight up).
    void update(float step) override;
    // Lit: three passes of "fuzzyDot" (two additive glows and a white core);
    // dark: one small dim pass.
    void render(Canvas& canvas) override;
    Symbol typeName() const override;
    void reset() override;

    bool isLit() const { return m_lit; }
    float blinkTimer() const { return m_blinkTimer; }

private:
    float m_blinkTimer = 1.0f;
    bool m_lit = true;
};

class Dragonfly : public Entity2D {
public:
    Dragonfly();
    void update(float step) override;
    // The skeleton "dragonflyHoverSide" at 0.4 scale.
    void render(Canvas& canvas) override;
    Symbol typeName() const override;
    void reset() override;
};

class Ladybug : public Entity2D {
public:
    Ladybug();
    // Heading noise x 90 - 30 degrees from the right, the x negated when
    // facing left.
    void update(float step) override;
    // The skeleton "ladybugHover" at 0.4 scale (mirrored when facing left),
    // tilted by the path noise.
    void render(Canvas& canvas) override;
    Symbol typeName() const override;
    // Keeps the facing.
    void reset() override;

    bool isFacingLeft() const { return m_facingLeft; }
    void setFacingLeft(bool left) { m_facingLeft = left; }

private:
    bool m_facingLeft = false;
};

// A new insect of the dictionary's "type", which has read the dictionary;
// null (with one log line) for a type without an insect. The caller owns it.
Entity2D* createEntity2D(const bang::Dictionary& dictionary);

}  // namespace video
