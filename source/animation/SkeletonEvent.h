#pragma once
// animation::SkeletonEvent: a moment in a skeleton node's animation that names
// something for whoever plays the skeleton to do: a sound (with volume and
// frequency), a particle system (with scale and colour), a cue key, or the end
// of the channel (the final event, never handed out). The skeleton only keeps
// the events, preloads what they need and hands out copies when asked
// (animation/EventChannel.h).
//
// Kinds, by number and "type" name:
//   0 "sound"           SkeletonEventSound           sound, volume 1, frequency 1
//   1 "particleSystem"  SkeletonEventParticleSystem  system, scale 1, color white
//   2 "generic"         SkeletonEventGeneric         key
//   3 "final"           SkeletonEventFinal           nothing
//
// Dictionary form: "type" (symbol) and "time" (number; written when not 0),
// then the kind's keys ("sound" and "system" take any token as a name; "volume",
// "frequency" and "scale" are numbers, written when not 1; "color" is four
// numbers, written when not white; "key" is a symbol, written when not empty).
//
// Event record (binary, little-endian): the kind number (uint8), the time
// (float32), then the kind's fields: sound: Symbol, float32 volume, float32
// frequency; particle system: Symbol, float32 scale, four float32 r, g, b, a;
// generic: Symbol key; final: nothing.

#include <cstdint>
#include <cstdio>

#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

class KorveldDatabase;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

namespace animation {

class SkeletonEvent {
public:
    enum Kind : std::uint8_t { SOUND = 0, PARTICLE_SYSTEM = 1, GENERIC = 2, FINAL = 3, KIND_COUNT = 4 };

    SkeletonEvent() = default;
    virtual ~SkeletonEvent() = default;

    virtual Kind type() const = 0;
    // "time" (a number).
    virtual void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    // "type" and "time" when not 0.
    virtual void write(bang::Dictionary& dictionary) const;
    // The time (the kind number has been read by the factory). False when the
    // bytes run out.
    virtual bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    // The kind number and the time.
    virtual bool serialize(std::FILE* file) const;
    // A new event of the same kind with every field copied; the caller owns it.
    virtual SkeletonEvent* clone() const = 0;
    // Makes ready what the event needs when it is played; nothing in the base.
    virtual void preload(KorveldDatabase* database) {}

    // A new event of the dictionary's "type", having read the dictionary; the
    // caller owns it. Null, with one log line, when "type" is missing, is no
    // symbol or names no kind.
    static SkeletonEvent* parseEvent(KorveldDatabase* database, const bang::Dictionary& dictionary);
    // A new event of the record's kind, having read the record; the caller owns
    // it. Null, with one log line, when the kind number is unknown or the record
    // is cut short.
    static SkeletonEvent* deserializeEvent(KorveldDatabase* database, file::BufferBinary& buffer);
    // The "type" name of a kind.
    static Symbol kindName(Kind kind);

    float time() const { return m_time; }
    void setTime(float time) { m_time = time; }
    const math::Vector2D& position() const { return m_position; }
    void setPosition(const math::Vector2D& position) { m_position = position; }

protected:
    SkeletonEvent(const SkeletonEvent&) = default;
    SkeletonEvent& operator=(const SkeletonEvent&) = default;

private:
    math::Vector2D m_position{0.0f, 0.0f};
    float m_time = 0.0f;
};

class SkeletonEventSound : public SkeletonEvent {
public:
    SkeletonEventSound() = default;
    Kind type() const override { return SOUND; }
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    SkeletonEvent* clone() const override { return new SkeletonEventSound(*this); }
    // Loads the device buffer of the database's sound of that name.
    void preload(KorveldDatabase* database) override;

    Symbol sound = Symbol::empty();
    float volume = 1.0f;
    float frequency = 1.0f;
};

class SkeletonEventParticleSystem : public SkeletonEvent {
public:
    SkeletonEventParticleSystem() = default;
    Kind type() const override { return PARTICLE_SYSTEM; }
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    SkeletonEvent* clone() const override { return new SkeletonEventParticleSystem(*this); }
    // Fetches the particle-system definition (its placeholder when missing).
    void preload(KorveldDatabase* database) override;

    Symbol system = Symbol::empty();
    float scale = 1.0f;
    Color color;
};

class SkeletonEventGeneric : public SkeletonEvent {
public:
    SkeletonEventGeneric() = default;
    Kind type() const override { return GENERIC; }
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    SkeletonEvent* clone() const override { return new SkeletonEventGeneric(*this); }

    Symbol key = Symbol::empty();
};

class SkeletonEventFinal : public SkeletonEvent {
public:
    SkeletonEventFinal() = default;
    Kind type() const override { return FINAL; }
    SkeletonEvent* clone() const override { return new SkeletonEventFinal(*this); }
};

}  // namespace animation
