/*
 * Reads, writes and draws an island's backdrop. parseBackground picks a subclass from the
 * dictionary's "type" symbol, and any unknown or missing type falls back to the empty backdrop
 * with a warning. Each subclass writes back its own type through typeName, so whatever it writes
 * parses to the same kind. The skeleton-based backdrops fetch their skeleton by name from the
 * database on each call, pose it at the given time, and then draw it or answer the colour at a
 * point. The glow-worm cave blends an unlit and a lit skeleton by the cave lighting's glow, and
 * the outset island lays caustics over its picture.
 */
#include "island/Background.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "island/Lighting.h"
#include "sceneItems/Caustics.h"
#include "video/Canvas.h"

namespace island {

namespace {

const Symbol& backgroundTypeKey() {
    static const Symbol key(u"type");
    return key;
}
const Symbol& backgroundSkeletonKey() {
    static const Symbol key(u"skeleton");
    return key;
}
const Symbol& skeletonType() {
    static const Symbol type(u"skeleton");
    return type;
}
const Symbol& backgroundGlowwormCaveType() {
    static const Symbol type(u"glowwormCave");
    return type;
}
const Symbol& outsetIslandType() {
    static const Symbol type(u"outsetIsland");
    return type;
}
const Symbol& outsetIslandSkeleton() {
    static const Symbol name(u"homeOutsetIslandBackground");
    return name;
}

const Symbol& emptyBackgroundType() {
    static const Symbol type(u"none");
    return type;
}

}  // namespace

void Background::write(bang::Dictionary& dictionary) const {
    // The base writes only the type; subclasses with more to save call this and then add their own
    // keys.
    dictionary.insert(backgroundTypeKey(), bang::Token(typeName()));
}

std::unique_ptr<Background> Background::parseBackground(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"island::Background::parseBackground";
    Symbol type;
    // Every branch below tests typed, so an absent type never matches a known one by chance.
    const bool typed = bang::lookup(dictionary, backgroundTypeKey(), bang::TYPE_SYMBOL, type, reader);
    if (typed && type == skeletonType()) {
        // The name starts empty, so a record without a "skeleton" entry still gives a skeleton
        // backdrop rather than a parse failure.
        Symbol name = Symbol::empty();
        bang::lookup(dictionary, backgroundSkeletonKey(), bang::TYPE_SYMBOL, name, reader);
        return std::make_unique<BackgroundSkeleton>(name);
    }
    if (typed && type == backgroundGlowwormCaveType()) return std::make_unique<BackgroundGlowwormCave>();
    if (typed && type == outsetIslandType()) return std::make_unique<BackgroundOutsetIsland>();
    // The empty backdrop's own type, as it writes itself: an island without a
    // backdrop, asked for.
    if (typed && type == emptyBackgroundType()) return std::make_unique<BackgroundEmpty>();
    // The message says whether the type was unknown or missing altogether.
    error::warning(u"source/island/Background.cpp", __LINE__, "island::Background::parseBackground",
                   typed ? u"There is no island backdrop of the type '" + type.toString() +
                               u"'; the island has an empty one."
                         : String(u"An island backdrop has no \"type\" symbol; the island has an empty one."),
                   false);
    return std::make_unique<BackgroundEmpty>();
}

animation::Skeleton* Background::skeleton(Symbol name) {
    // Without a database the skeleton is null, and every helper below then draws nothing or
    // answers the default colour.
    KorveldDatabase* database = db();
    return database ? database->skeletonManager()->skeleton(name) : nullptr;
}

Color Background::skeletonColorAt(animation::Skeleton* skeleton, float time, const math::Vector2D& point) {
    Color color;
    if (!skeleton) return color;
    // The skeleton is posed first, so the hit test sees its shape at this time.
    skeleton->pose(time);
    // Where no node lies at the point, the colour is reset to the default, discarding whatever
    // nodeAt may have written.
    if (!skeleton->nodeAt(point, nullptr, color)) color = Color();
    return color;
}

void Background::drawSkeleton(animation::Skeleton* skeleton, video::Canvas& canvas, float time) {
    if (!skeleton) return;
    skeleton->pose(time);
    skeleton->render(canvas);
}

// ---- a named skeleton ---------------------------------------------------------------------------

void BackgroundSkeleton::render(video::Canvas& canvas, float time, const Lighting& lighting) {
    // The push and pop around the lighting tint keep the tint from colouring later drawing.
    canvas.pushColor();
    canvas.multiplyColor(lighting.backgroundColor());
    drawSkeleton(skeleton(m_skeletonName), canvas, time);
    canvas.popColor();
}

void BackgroundSkeleton::write(bang::Dictionary& dictionary) const {
    Background::write(dictionary);
    dictionary.insert(backgroundSkeletonKey(), bang::Token(m_skeletonName));
}

Color BackgroundSkeleton::colorAt(float time, const math::Vector2D& point) {
    return skeletonColorAt(skeleton(m_skeletonName), time, point);
}

math::Rectangle BackgroundSkeleton::bounds() {
    animation::Skeleton* shown = skeleton(m_skeletonName);
    return shown ? shown->bounds() : math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
}

Symbol BackgroundSkeleton::typeName() const { return skeletonType(); }

// ---- the glow-worm cave -------------------------------------------------------------------------

namespace {

const Symbol& unlitCave() {
    static const Symbol name(u"homeGlowwormCave");
    return name;
}
const Symbol& litCave() {
    static const Symbol name(u"homeGlowwormCaveLit");
    return name;
}

}  // namespace

void BackgroundGlowwormCave::render(video::Canvas& canvas, float time, const Lighting&) {
    // At glow 0 only the unlit cave is drawn and at glow 1 only the lit one. In between, both are
    // drawn, with the lit cave on top at alpha glow; at 0.25 the unlit cave is full and the lit
    // one a quarter opaque.
    const float glow = LightingGlowwormCave::glow();
    if (glow < 1.0f) drawSkeleton(skeleton(unlitCave()), canvas, time);
    if (glow > 0.0f) {
        canvas.pushColor();
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, glow));
        drawSkeleton(skeleton(litCave()), canvas, time);
        canvas.popColor();
    }
}

Color BackgroundGlowwormCave::colorAt(float time, const math::Vector2D& point) {
    // The colour is unlit plus lit times glow, clamped: a channel of 0.8 plus 0.6 × 0.5 gives 1.1,
    // which clamps to 1.
    Color color = skeletonColorAt(skeleton(unlitCave()), time, point);
    Color lit = skeletonColorAt(skeleton(litCave()), time, point);
    lit *= LightingGlowwormCave::glow();
    color += lit;
    color.clamp();
    return color;
}

Symbol BackgroundGlowwormCave::typeName() const { return backgroundGlowwormCaveType(); }

// ---- the outset island --------------------------------------------------------------------------

void BackgroundOutsetIsland::render(video::Canvas& canvas, float time, const Lighting& lighting) {
    canvas.pushColor();
    canvas.multiplyColor(lighting.backgroundColor());
    animation::Skeleton* picture = skeleton(outsetIslandSkeleton());
    drawSkeleton(picture, canvas, time);

    // The light of the water over the picture, made afresh for the frame.
    const math::Rectangle extent = picture ? picture->bounds() : math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    video::Caustics caustics;
    caustics.setMidPercent(0.75f);
    // Width comes from the picture, and depth is half its height.
    caustics.setScale(math::Vector3D(extent.m_w, 1.0f, extent.m_h * 0.5f));
    caustics.setTiles(math::Vector2D(10.0f, 5.0f));
    caustics.setAlpha(0.8f);
    caustics.setTime(time);
    caustics.setColorMid(Color(1.0f, 1.0f, 1.0f, 0.3f));
    // The rotation gets its own matrix push, popped before the colour, so neither the turn nor the
    // tint outlasts this backdrop.
    canvas.pushMatrix();
    canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
    caustics.render3D(canvas, Symbol::empty());
    canvas.popMatrix();
    canvas.popColor();
}

Color BackgroundOutsetIsland::colorAt(float time, const math::Vector2D& point) {
    // The colour is read from the same skeleton that render draws, without the caustics or the
    // lighting tint.
    return skeletonColorAt(skeleton(outsetIslandSkeleton()), time, point);
}

math::Rectangle BackgroundOutsetIsland::bounds() {
    animation::Skeleton* picture = skeleton(outsetIslandSkeleton());
    // An empty rectangle stands for a picture that cannot be found.
    return picture ? picture->bounds() : math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
}

Symbol BackgroundOutsetIsland::typeName() const { return outsetIslandType(); }

// ---- none ---------------------------------------------------------------------------------------

Symbol BackgroundEmpty::typeName() const { return emptyBackgroundType(); }

}  // namespace island
