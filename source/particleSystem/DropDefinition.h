#pragma once
// DropDefinition: one kind of drop (particleSystem/Drop.h), read from the drop
// list of the asset database and shared by every drop of its kind.
//
// Dictionary keys, each optional (read in this order; an absent key keeps the
// field):
//   "name"            symbol       the definition's name
//   "lifespan"        number       seconds; the drop ends once its age exceeds
//                                  it; negative: never (default 0)
//   "rotation"        number       degrees per second: 0 flies from start to
//                                  destination, otherwise circles the centre
//   "delay"           number       seconds before the drop starts to move
//   "alignToVelocity" truth value  turns the drop along its line of flight
//   "center"          2 numbers    the centre of circling (default (320, 240))
//   "billboard"       dictionary   a 2D billboard (replaces the one before)
//   "skeleton"        symbol       the skeleton manager's skeleton of the name
//   "oscillator"      dictionary   one more oscillator (DropOscillator)
//   "formattedText"   dictionary   text in the font "font" names (the font
//                                  named "font" without it)
//   "particleSystem"  symbol       the particle-system factory's definition
//   "animation"       dictionary   an animation definition (replaces)
//   "scriptChannel"   dictionary   timed script frames (replaces)
//
// The definition owns its billboard, text, animation, script channel and
// oscillators; the skeleton and the particle-system definition belong to
// their managers.

#include <cstdint>

#include "container/Vector.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

class Billboard2D;
class Drop;
class DropText;
class KorveldDatabase;
class ParticleSystemDefinition;

namespace animation {
class AnimationDefinition;
class Skeleton;
}  // namespace animation
namespace bang {
class Dictionary;
class ScriptFrameList;
}  // namespace bang
namespace video {
class Canvas;
}

// A wobble of one drawing value: v = initialValue + m sin(t f + offset), with
// m = max(0, magnitude - t magnitudeDecay) and f = max(0, frequency - t
// frequencyDecay) at the drop's age t. Keys: "target" and the field names.
class DropOscillator {
public:
    // What the value drives: the colour (all four components, or one), the
    // scale (both axes or one) or the rotation (degrees); TARGET_NONE: nothing.
    enum Target : std::int32_t {
        TARGET_COLOR = 0,
        TARGET_RED = 1,
        TARGET_GREEN = 2,
        TARGET_BLUE = 3,
        TARGET_ALPHA = 4,
        TARGET_SCALE = 5,
        TARGET_X = 6,
        TARGET_Y = 7,
        TARGET_ROTATION = 8,
        TARGET_NONE = 9,
    };

    // "target": "color", "r", "g", "b", "a", "scale", "x", "y", "rotation"
    // (exact, case-sensitive); any other symbol drives nothing.
    void read(const bang::Dictionary& dictionary);
    static std::int32_t targetOf(Symbol name);

    float valueAt(float t) const;
    // The lifespan (when not negative) is below t; otherwise the stored
    // magnitude is not above 0.
    bool isFinished(float t) const;
    // Pushes the colour or the matrix and changes it by the value at t; undo
    // pops what apply pushed.
    void apply(video::Canvas& canvas, float t) const;
    void undo(video::Canvas& canvas) const;

    std::int32_t target = TARGET_SCALE;
    float initialValue = 1.0f;
    float magnitude = 1.0f;
    float magnitudeDecay = 0.0f;
    float frequency = 1.0f;   // radians per second
    float frequencyDecay = 0.0f;
    float offset = 0.0f;      // radians
    float lifespan = -1.0f;   // seconds
};

class DropDefinition {
public:
    // The initial values (see the top of this file).
    DropDefinition();
    // Deletes the billboard, the text, the animation, the script channel and
    // every oscillator.
    ~DropDefinition();
    DropDefinition(const DropDefinition&) = delete;
    DropDefinition& operator=(const DropDefinition&) = delete;

    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    // A new drop of this kind at the position; the caller owns it.
    Drop* create(const math::Vector2D& position);

    Symbol name() const { return m_name; }
    float lifespan() const { return m_lifespan; }
    float rotation() const { return m_rotation; }
    float delay() const { return m_delay; }
    bool alignsToVelocity() const { return m_alignToVelocity; }
    const math::Vector2D& center() const { return m_center; }
    Billboard2D* billboard() const { return m_billboard; }
    animation::Skeleton* skeleton() const { return m_skeleton; }
    unsigned oscillatorCount() const { return m_oscillators.size(); }
    DropOscillator* oscillator(unsigned index) const { return m_oscillators.get(index); }
    ParticleSystemDefinition* particleSystem() const { return m_particleSystem; }
    DropText* text() const { return m_text; }
    animation::AnimationDefinition* animation() const { return m_animation; }
    bang::ScriptFrameList* scriptChannel() const { return m_scriptChannel; }

    // Each replaces (and deletes) what it held, taking ownership; the skeleton
    // and the particle-system definition are not owned.
    void setName(Symbol name) { m_name = name; }
    void setLifespan(float seconds) { m_lifespan = seconds; }
    void setRotation(float degreesPerSecond) { m_rotation = degreesPerSecond; }
    void setDelay(float seconds) { m_delay = seconds; }
    void setAlignToVelocity(bool align) { m_alignToVelocity = align; }
    void setBillboard(Billboard2D* billboard);
    void setSkeleton(animation::Skeleton* skeleton) { m_skeleton = skeleton; }
    void addOscillator(DropOscillator* oscillator) { m_oscillators.put(oscillator); }
    void setParticleSystem(ParticleSystemDefinition* definition) { m_particleSystem = definition; }
    void setText(DropText* text);
    void setAnimation(animation::AnimationDefinition* animation);
    void setScriptChannel(bang::ScriptFrameList* channel);

private:
    Symbol m_name;
    float m_lifespan = 0.0f;
    float m_rotation = 0.0f;
    float m_delay = 0.0f;
    bool m_alignToVelocity = false;
    math::Vector2D m_center{320.0f, 240.0f};
    Billboard2D* m_billboard = nullptr;
    animation::Skeleton* m_skeleton = nullptr;
    container::Vector<DropOscillator*> m_oscillators;
    ParticleSystemDefinition* m_particleSystem = nullptr;
    DropText* m_text = nullptr;
    animation::AnimationDefinition* m_animation = nullptr;
    bang::ScriptFrameList* m_scriptChannel = nullptr;
};
