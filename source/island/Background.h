#pragma once
// island::Background: the painted 2D backdrop behind an island's objects, a
// skeleton posed at the running time. The island draws it first every frame,
// centred in the window and moved and scaled with the view's pan and zoom; it
// asks the backdrop for the colour under a point (objects take the colour of
// what lies behind them) and for its bounds (the limits of panning).
//
// Made from a dictionary (the island definition's "background", or the saved
// island's) by its "type":
// - skeleton: the skeleton named by "skeleton";
// - glowwormCave: the unlit cave with its lit picture blended in by the cave
//   lighting's glow;
// - outsetIsland: a fixed picture with caustics playing over it.
// A description without a "type" symbol, or of another type, is reported and
// gives the empty backdrop: no bounds, nothing drawn, white everywhere.
// Skeletons are fetched by name from the asset database each time they are
// needed (a missing one is the skeleton manager's placeholder).

#include <memory>

#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace animation {
class Skeleton;
}
namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace island {

class Lighting;

class Background {
public:
    Background() = default;
    virtual ~Background() = default;
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Draws the backdrop at the time (the framework's running time, seconds)
    // under the island's lighting.
    virtual void render(video::Canvas& canvas, float time, const Lighting& lighting) = 0;
    // "type"; the kinds add their keys.
    virtual void write(bang::Dictionary& dictionary) const;
    // The colour under the point of the backdrop's own frame (window-centred,
    // unzoomed); white where nothing is.
    virtual Color colorAt(float time, const math::Vector2D& point) = 0;
    virtual math::Rectangle bounds() = 0;
    virtual Symbol typeName() const = 0;

    // Never null: see above.
    static std::unique_ptr<Background> parseBackground(const bang::Dictionary& dictionary);

protected:
    // The asset database's skeleton of the name; null without a database.
    static animation::Skeleton* skeleton(Symbol name);
    // The colour of the skeleton's topmost node at the point, posed at the
    // time; white where none is hit (or without a skeleton).
    static Color skeletonColorAt(animation::Skeleton* skeleton, float time, const math::Vector2D& point);
    // Poses the skeleton at the time and draws it.
    static void drawSkeleton(animation::Skeleton* skeleton, video::Canvas& canvas, float time);
};

class BackgroundSkeleton : public Background {
public:
    explicit BackgroundSkeleton(Symbol skeletonName) : m_skeletonName(skeletonName) {}

    // Multiplied by the lighting's background colour.
    void render(video::Canvas& canvas, float time, const Lighting& lighting) override;
    // "type" and "skeleton".
    void write(bang::Dictionary& dictionary) const override;
    Color colorAt(float time, const math::Vector2D& point) override;
    // The skeleton's bounds.
    math::Rectangle bounds() override;
    Symbol typeName() const override;

    Symbol skeletonName() const { return m_skeletonName; }

private:
    Symbol m_skeletonName;
};

class BackgroundGlowwormCave : public Background {
public:
    // The unlit picture while the glow is below 1, then the lit one over it at
    // the glow's opacity while the glow is above 0.
    void render(video::Canvas& canvas, float time, const Lighting& lighting) override;
    // unlit + lit x glow, each component at most 1.
    Color colorAt(float time, const math::Vector2D& point) override;
    // The window, 800 by 600.
    math::Rectangle bounds() override { return math::Rectangle(0.0f, 0.0f, 800.0f, 600.0f); }
    Symbol typeName() const override;
};

class BackgroundOutsetIsland : public Background {
public:
    // The picture multiplied by the lighting's background colour, with
    // caustics across it.
    void render(video::Canvas& canvas, float time, const Lighting& lighting) override;
    Color colorAt(float time, const math::Vector2D& point) override;
    math::Rectangle bounds() override;
    Symbol typeName() const override;
};

// What an island shows when its description names no backdrop it knows.
class BackgroundEmpty : public Background {
public:
    void render(video::Canvas&, float, const Lighting&) override {}
    Color colorAt(float, const math::Vector2D&) override { return Color(); }
    math::Rectangle bounds() override { return math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f); }
    // "none", which reads back as the empty backdrop.
    Symbol typeName() const override;
};

}  // namespace island
