#pragma once
// Drop: a short-lived 2D effect fired at a screen position: its definition's
// picture, skeleton and text, and its own particle system, flying from a start
// to a destination (or circling a centre), wobbling by the definition's
// oscillators and running its timed script frames, until its lifespan ends. A
// drop lives in a render group, which deletes it once it is done.
//
// Motion, once the age passes the definition's delay:
//   rotation 0: position = start + (destination - start) x e(t), with
//     t = (age - delay) / (lifespan - delay) (0 when lifespan <= delay) and the
//     easing e: 0 none (0), 1 linear (t), 2 in and out ((1 - cos(pi t)) / 2),
//     3 in (1 - cos(pi t / 2)), 4 out (sin(pi t / 2)); any other value as 0;
//   rotation r: position = center + (start - center) turned by r x (age - delay)
//     degrees.
// With inWorldSpace the position is in the coordinates of the current game
// engine's 2D view (video::Canvas::engineView) and mapped to the screen for
// drawing and for the particle system.

#include <cstdint>

#include "math/Color.h"
#include "math/Vector2D.h"
#include "string/XString.h"
#include "video/RenderableObject.h"

class DropDefinition;
class DropText;
class ParticleSystem;

class Drop : public video::RenderableObject {
public:
    enum Easing : std::int32_t {
        EASING_NONE = 0,
        EASING_LINEAR = 1,
        EASING_IN_OUT = 2,
        EASING_IN = 3,
        EASING_OUT = 4,
    };

    // At the position (start, destination and position); the definition's
    // centre; a particle system from the definition's at the position with
    // parameter 0, and a copy of its text, when it has them. The definition is
    // not owned and must outlive the drop.
    Drop(const DropDefinition& definition, const math::Vector2D& position);
    // Deletes the particle system and the text.
    ~Drop() override;
    Drop(const Drop&) = delete;
    Drop& operator=(const Drop&) = delete;

    // ---- video::RenderableObject ------------------------------------------------------------
    // Nothing while inactive. Ages; once the lifespan (when not negative) has
    // passed and removeWhenExpired is set, the drop is done and nothing else
    // happens. Otherwise moves (after the delay), then moves and updates the
    // particle system, updates the text and fires the script frames up to the
    // age.
    void update(float step) override;
    // Nothing while inactive. At the position (turned along the flight with
    // alignToVelocity), under the animation's state, the oscillators and the
    // colour: the billboard, the skeleton posed at the age, the text; then the
    // particle system, in the colour.
    void render(video::Canvas& canvas) override;

    // ---- setters ------------------------------------------------------------------------------
    // The start and the current position.
    void setStart(const math::Vector2D& start);
    void setDestination(const math::Vector2D& destination) { m_destination = destination; }
    void setColor(const Color& color) { m_color = color; }
    // The text's content; nothing for a drop without text.
    void setTextContent(const String& text);
    // Replaces (and deletes) the text; the drop takes ownership.
    void setText(DropText* text);
    void setInWorldSpace(bool inWorldSpace) { m_inWorldSpace = inWorldSpace; }
    // Both the age and the time up to which the script frames have run.
    void setAge(float age);
    void setEasing(std::int32_t easing) { m_easing = easing; }
    void setActive(bool active) { m_active = active; }
    void setRemoveWhenExpired(bool remove) { m_removeWhenExpired = remove; }
    void setCenter(const math::Vector2D& center) { m_center = center; }

    // ---- fields -------------------------------------------------------------------------------
    const DropDefinition& definition() const { return *m_definition; }
    float age() const { return m_age; }
    bool isActive() const { return m_active; }
    bool removesWhenExpired() const { return m_removeWhenExpired; }
    float scriptTime() const { return m_scriptTime; }
    const math::Vector2D& start() const { return m_start; }
    const math::Vector2D& destination() const { return m_destination; }
    std::int32_t easing() const { return m_easing; }
    const math::Vector2D& position() const { return m_position; }
    const math::Vector2D& center() const { return m_center; }
    const Color& color() const { return m_color; }
    ParticleSystem* particleSystem() const { return m_particleSystem; }
    DropText* text() const { return m_text; }
    bool isInWorldSpace() const { return m_inWorldSpace; }

    // The eased fraction of the easing kind at t.
    static float ease(std::int32_t easing, float t);

private:
    // The position on the screen.
    math::Vector2D screenPosition() const;

    const DropDefinition* m_definition;
    float m_age = 0.0f;
    bool m_active = true;
    bool m_removeWhenExpired = true;
    float m_scriptTime = 0.0f;
    math::Vector2D m_start;
    math::Vector2D m_destination;
    std::int32_t m_easing = EASING_LINEAR;
    math::Vector2D m_position;
    math::Vector2D m_center;
    Color m_color;
    ParticleSystem* m_particleSystem = nullptr;
    DropText* m_text = nullptr;
    bool m_inWorldSpace = false;
};
