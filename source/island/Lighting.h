#pragma once
// island::Lighting: how bright an island looks. Every frame the island tints
// each of its objects with the lighting's object colour at the object's
// position and gives each 3D scene item the scene colour at its position; the
// backdrop multiplies its drawing by the background colour. Most islands use
// one constant colour; the glow-worm cave darkens everything and brightens
// step by step as the player gets past the cave's tasks.
//
// Made from a dictionary (the island definition's "lighting", or the saved
// island's): "type" constant (with "color", an array of four numbers) or
// glowwormCave. A description without a "type" symbol, or of another type,
// is reported and lights everything white.

#include <memory>

#include "math/Color.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace island {

class Island;

class Lighting {
public:
    Lighting() = default;
    virtual ~Lighting() = default;
    Lighting(const Lighting&) = delete;
    Lighting& operator=(const Lighting&) = delete;

    // The tint of an island object at the world position.
    virtual Color objectColor(const math::Vector3D& position, Island& island) const = 0;
    // The colour of a 3D scene item at the world position.
    virtual Color sceneColor(const math::Vector3D& position, Island& island) const = 0;
    // What the backdrop is multiplied by.
    virtual Color backgroundColor() const = 0;
    // "type"; the kinds add their keys.
    virtual void write(bang::Dictionary& dictionary) const;
    virtual Symbol typeName() const = 0;

    // Never null: a description that names no known type is reported and
    // gives the constant white lighting.
    static std::unique_ptr<Lighting> parseLighting(const bang::Dictionary& dictionary);
};

// One colour everywhere.
class LightingConstant : public Lighting {
public:
    explicit LightingConstant(const Color& color = Color()) : m_color(color) {}

    Color objectColor(const math::Vector3D&, Island&) const override { return m_color; }
    Color sceneColor(const math::Vector3D&, Island&) const override { return m_color; }
    Color backgroundColor() const override { return m_color; }
    // "type" and "color".
    void write(bang::Dictionary& dictionary) const override;
    Symbol typeName() const override;

    const Color& color() const { return m_color; }

private:
    Color m_color;
};

// The glow-worm cave: its stage follows the progression. Past the task
// "caveFireflies" it is at stage 1, past "caveCrystals" at 2, past
// "startWaterfall" at 3 (a task the list does not have counts as the first).
class LightingGlowwormCave : public Lighting {
public:
    Color objectColor(const math::Vector3D& position, Island& island) const override;
    Color sceneColor(const math::Vector3D& position, Island& island) const override;
    // White: the cave backdrop blends in its lit picture by the glow instead.
    Color backgroundColor() const override { return Color(); }
    Symbol typeName() const override;

    // 0 to 3, asked afresh each time.
    static int stage();
    // 0, 0.2, 0.6 or 1 by the stage.
    static float glow();
};

}  // namespace island
