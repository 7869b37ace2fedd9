/*
 * Holds the bubble colour and pickup tables and the per-bubble motion, popping and drawing logic.
 * update moves a bubble along its track distance, decays its offset and eases its radius towards a
 * target. pop marks the bubble and runs a script with its screen and world positions, colour and
 * pickup or tint; if it carries a pickup, the level activates that pickup. render3D draws a
 * camera-facing billboard that wobbles, fades near the far edge and takes a pickup or ice layer
 * when needed.
 */
#include "PufferPopper/source/Bubble.h"

#include <cmath>

#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "billboard/Billboard3D.h"
#include "texture/TextureManager.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pufferPopper {

namespace {

struct ColorEntry {
    const char16_t* name;
    Color tint;
    const char16_t* surfaceTexture;
    const char16_t* fullTexture;
};

// Indexed by colour number; validColor guards each lookup, so invalid numbers give an empty name
// or the default Color.
const ColorEntry COLORS[COLOR_COUNT] = {
    {u"red", Color(1.0f, 0.3f, 0.3f, 1.0f), u"bubbleRed", u"bubbleFullRed"},
    {u"green", Color(0.3f, 1.0f, 0.3f, 1.0f), u"bubbleGreen", u"bubbleFullGreen"},
    {u"blue", Color(0.3f, 0.3f, 1.0f, 1.0f), u"bubbleBlue", u"bubbleFullBlue"},
    {u"magenta", Color(1.0f, 0.3f, 1.0f, 1.0f), u"bubbleMagenta", u"bubbleFullMagenta"},
    {u"yellow", Color(1.0f, 1.0f, 0.3f, 1.0f), u"bubbleYellow", u"bubbleFullYellow"},
    {u"teal", Color(0.3f, 1.0f, 1.0f, 1.0f), u"bubbleTeal", u"bubbleFullTeal"},
    {u"white", Color(1.0f, 1.0f, 1.0f, 1.0f), u"bubbleWhite", u"bubbleFullWhite"},
};

// The fill (null: none) and icon textures of the pickup kinds 1 to 10.
const char16_t* const PICKUP_TEXTURES[PICKUP_KIND_COUNT][2] = {
    {nullptr, nullptr},
    {u"pickupCocoBombFill", u"pickupCocoBomb"},
    {u"pickupPebblesFill", u"pickupPebbles"},
    {u"pickupStarfishFill", u"pickupStarfish"},
    {u"pickupColorBombFill", u"pickupColorBomb"},
    {u"pickupFreezeFill", u"pickupFreeze"},
    {nullptr, u"pickupSlow"},
    {u"pickupShowerFill", u"pickupShower"},
    {u"pickupPenguinFill", u"pickupPenguin"},
    {u"pickupWhirlwindFill", u"pickupWhirlwind"},
    {u"pickupTreasureFill", u"pickupTreasure"},
};

// A colour is valid only in the range 0 to COLOR_COUNT-1.
bool validColor(std::int32_t index) { return index >= 0 && index < COLOR_COUNT; }

// A square billboard of the texture, `size` wide, tinted.
void renderPicture(video::Canvas& canvas, const char16_t* texture, float size, const Color& tint,
                   const math::Vector2D& scale = math::Vector2D(1.0f, 1.0f)) {
    // Assumes db() is non-null, unlike drawBeam, which checks first.
    Billboard3D picture(db()->textureManager()->texture(Symbol(texture)));
    picture.setSize(math::Vector2D(size, size));
    picture.setInitialScale(scale);
    picture.setInitialColor(tint);
    picture.render(canvas);
}

float engineTime() {
    PufferPopper* engine = currentEngine();
    return engine ? engine->time() : 0.0f;
}

void faceCamera(video::Canvas& canvas) {
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
}

}  // namespace

Symbol colorName(std::int32_t index) { return validColor(index) ? Symbol(COLORS[index].name) : Symbol::empty(); }

Color colorOf(std::int32_t index) { return validColor(index) ? COLORS[index].tint : Color(); }

// Returns 0 for n ≤ 0, which avoids a modulo by zero.
std::int32_t randomBelow(std::int32_t n) { return n > 0 ? math::random() % n : 0; }

// The drawn point is the track position pushed along the offset direction.
math::Vector3D Bubble::renderPosition() const { return m_position + math::scaled(m_offsetDirection, m_offsetAmount); }

float Bubble::effectiveRadius() const {
    // Half the offset is taken from the radius, clamped at 0. For example, radius 0.5 with offset
    // 0.4 gives 0.3.
    const float room = m_radius - m_offsetAmount * 0.5f;
    return room > 0.0f ? room : 0.0f;
}

void Bubble::update(float step) {
    const float moved = m_distance + m_velocity * step;
    // Track distance never goes below 0, even with a negative velocity.
    m_distance = moved > 0.0f ? moved : 0.0f;
    if (m_offsetAmount != 0.0f) {
        const float left = m_offsetAmount - 5.0f * step;
        // The offset decays by 5 per second; for example, 0.4 reaches 0 after 0.08 s.
        m_offsetAmount = left > 0.0f ? left : 0.0f;
    }
    if (m_radius != m_targetRadius) {
        const float most = 1.5f * step;
        const float difference = m_targetRadius - m_radius;
        // The radius moves towards the target by at most 1.5 per second. For example, at step 0.1
        // a radius of 0.25 aiming for 0.5 rises by 0.15 to 0.4.
        m_radius += difference > most ? most : (difference < -most ? -most : difference);
    }
}

std::int32_t Bubble::pop() {
    static const Symbol SCREEN_POSITION(u"screenPosition");
    static const Symbol WORLD_POSITION(u"worldPosition");
    static const Symbol COLOR(u"color");
    static const Symbol PICKUP(u"pickup");
    static const Symbol RGBA(u"rgba");
    static const Symbol PICKUP_POP(u"bubblePickupPop");
    static const Symbol POP(u"bubblePop");
    // The flags are set before the engine check, so a pop with no engine still marks the bubble
    // and returns 0.
    m_opensGap = true;
    m_popped = true;
    PufferPopper* engine = currentEngine();
    if (!engine) return 0;
    Level* level = engine->normalLevel();
    const math::Vector2D screen = level ? level->camera()->project(m_position) : math::Vector2D();
    bang::Dictionary arguments;
    arguments.insert(SCREEN_POSITION, screen.toArray());
    arguments.insert(WORLD_POSITION, m_position.toArray());
    arguments.insert(COLOR, bang::Token(colorName(m_color)));
    // Pickup bubbles pass their pickup name; plain bubbles pass their RGBA tint instead.
    if (m_pickup != 0) arguments.insert(PICKUP, bang::Token(pickupName(m_pickup), true));
    else arguments.insert(RGBA, colorOf(m_color).toArray());
    bang::ScriptManager& scripts = engine->scriptManager();
    if (bang::Interpreter* process = scripts.spawnByName(m_pickup != 0 ? PICKUP_POP : POP)) {
        process->push(bang::Token(arguments));
        // The pop script runs to completion before returning.
        scripts.runToCompletion(process);
    }
    // Only pickup bubbles with a level return the activation result; all others return 0.
    if (m_pickup != 0 && level) return level->activatePickup(this, m_pickup, m_color, m_position);
    return 0;
}

void Bubble::render3D(video::Canvas& canvas, Symbol pass) {
    // Only a pass with an empty name draws, and a bubble with an invalid colour is skipped.
    if ((pass.text() && *pass.text()) || !validColor(m_color)) return;
    if (m_pickup != 0) {
        renderPickup(canvas);
        return;
    }
    const Options& tunables = options();
    const float t = engineTime();
    // Wiggle squashes one billboard axis while stretching the other; frozen bubbles do not wiggle.
    const float wiggle = isFrozen() ? 0.0f : tunables.bubbleWiggle * std::sin(6.0f * t + m_distance);
    float alpha = 1.0f;
    PufferPopper* engine = currentEngine();
    if (Level* level = engine ? engine->normalLevel() : nullptr) {
        const float y = level->camera()->project(renderPosition()).y;
        const math::FloatRange& band = level->fadeoutScreenY();
        if (y > band.m_first) {
            // Past the first fade line, alpha falls linearly to 0 over 50 screen units towards the
            // second. For example, 25 units before the second line gives 0.5.
            alpha = (band.m_second - y) / 50.0f;
            if (alpha < 0.0f) alpha = 0.0f;
        }
    }
    canvas.pushMatrix();
    canvas.translateVector3D(renderPosition());
    faceCamera(canvas);
    if (isFrozen()) {
        // Frozen bubbles rock by a rotation whose amplitude is 50 times the wiggle amount, shifted
        // by phase().
        const float a = 50.0f * tunables.bubbleWiggle * std::sin(6.0f * (phase() + t) + m_distance);
        canvas.rotate(a, 0.0f, 0.0f, -1.0f);
        canvas.rotate(a, 0.0f, 1.0f, 0.0f);
    }
    const ColorEntry& entry = COLORS[m_color];
    renderPicture(canvas, isAtSurface() ? entry.surfaceTexture : entry.fullTexture, 2.5f * m_radius,
                  Color(1.0f, 1.0f, 1.0f, alpha), math::Vector2D(1.0f + wiggle, 1.0f - wiggle));
    if (isFrozen()) renderIce(canvas, 3.0f * m_radius);
    canvas.popMatrix();
}

void Bubble::renderPickup(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.translateVector3D(renderPosition());
    faceCamera(canvas);
    const float size = 2.5f * m_radius;
    // The base colour picture is drawn, then a fill tinted in the bubble's colour if the kind has
    // one, then the kind's icon on top.
    renderPicture(canvas, COLORS[m_color].fullTexture, size, Color());
    // Kind 0 and out-of-range kinds draw only the base picture.
    if (m_pickup > 0 && m_pickup < PICKUP_KIND_COUNT) {
        if (const char16_t* fill = PICKUP_TEXTURES[m_pickup][0]) renderPicture(canvas, fill, size, colorOf(m_color));
        renderPicture(canvas, PICKUP_TEXTURES[m_pickup][1], size, Color());
    }
    if (isFrozen()) renderIce(canvas, 3.125f * m_radius);
    canvas.popMatrix();
}

}  // namespace pufferPopper
