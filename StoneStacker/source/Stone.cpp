/*
 * A stone of the tableau and tower carries connection indices at its top and bottom ends. It may
 * be a half stone with only one end, may be wild and match anything, and may hide a special.
 * setState drives its life (obscured, revealed, flying to the builder, held, stacked, flying
 * back), and update advances flights, sand, glows, shake and sparkle. render draws the connection
 * picture, wild overlays and glows in the stone's own frame, with sand fading over them. Its
 * special goes to the dock when the stone is revealed and the dock has room.
 */
#include "StoneStacker/source/Stone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "StoneStacker/source/BlankName.h"
#include "StoneStacker/source/Special.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/WildOverlay.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "math/Random.h"
#include "platform/Format.h"
#include "shape/Shape.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"

namespace stoneStacker {

namespace {

constexpr float STONE_PI = 3.14159265358979f;
constexpr float FLIGHT_SPEED = 960.0f;   // world units per second
// At 4 per second a glow goes from 0 to 1 in 0.25 s.
constexpr float GLOW_RATE = 4.0f;        // per second
// The glow quad's size, as fractions of a stone's width.
constexpr float STONE_GLOW_WIDTH = 1.15625f * STONE_WIDTH;
constexpr float STONE_GLOW_HEIGHT = 0.296875f * STONE_WIDTH;
constexpr float PIVOT_HEIGHT = 0.046875f;   // of the stone's height: its bottom edge above the picture's

// Moves value toward target by at most amount, never past it: approach(0.9, 1, 0.25) gives 1, and
// approach(0.5, 0, 0.25) gives 0.25.
float approach(float value, float target, float amount) {
    if (value < target) return std::min(target, value + amount);
    return std::max(target, value - amount);
}

float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Builds the picture name for a pair of ends, bottom first: bottom 2 and top 3 give "stone2_3".
Symbol stonePictureName(int bottom, int top) {
    char16_t name[48];
    char narrow[48];
    std::snprintf(narrow, sizeof(narrow), "stone%d_%d", bottom, top);
    std::size_t i = 0;
    // The ASCII text is widened one character at a time; the bound keeps room for the terminator.
    for (; narrow[i] && i + 1 < sizeof(name) / sizeof(name[0]); ++i) name[i] = static_cast<char16_t>(narrow[i]);
    name[i] = 0;
    return Symbol(name);
}

// The same widening for a prefix and a number: "stoneGlowTop" and 4 give "stoneGlowTop4".
Symbol numberedName(const char* prefix, int number) {
    char narrow[48];
    std::snprintf(narrow, sizeof(narrow), "%s%d", prefix, number);
    char16_t name[48];
    std::size_t i = 0;
    for (; narrow[i] && i + 1 < 48; ++i) name[i] = static_cast<char16_t>(narrow[i]);
    name[i] = 0;
    return Symbol(name);
}

Texture* stoneTexture(Symbol name) {
    KorveldDatabase* database = db();
    TextureManager* textures = database ? database->textureManager() : nullptr;
    // Null without a database or a texture manager.
    return textures ? textures->texture(name) : nullptr;
}

void callStoneScript(const char16_t* procedure, const math::Vector3D& position) {
    // Every stone cue runs at once (runNow true) at a world position.
    if (StoneStacker* engine = currentEngine()) engine->callScriptAtWorldPosition(Symbol(procedure), position, true);
}

}  // namespace


Stone::Stone(int section, int index) : m_section(section), m_index(index) {}

Stone::~Stone() = default;

// Names for the debug text; a state outside 0 to 5 gets an empty name.
const char16_t* Stone::stateName(int state) {
    static const char16_t* const NAMES[] = {u"obscured", u"revealed", u"flyingToBuilder", u"held", u"stacked",
                                            u"flyingToTableau"};
    return state >= 0 && state < 6 ? NAMES[state] : u"";
}

void Stone::setState(int state) {
    // A repeated state is ignored, so the clock and side effects run only on a real change.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // Revealing is the moment a hidden special leaves the stone.
    if (state == REVEALED) collectSpecial();
    // With the option on, an obscured stone is covered in sand at once.
    if (state == OBSCURED && options().obscureInTableau) m_sand = 1.0f;
}

void Stone::collectSpecial() {
    // Only kinds from 0 up to NO_SPECIAL minus one are collected; NO_SPECIAL or a negative value
    // means nothing is hidden.
    if (m_special < 0 || m_special >= NO_SPECIAL) return;
    Level* level = currentStackingLevel();
    // With the dock full the special stays in the stone; a later call, such as the one smash
    // makes, tries again.
    if (!level || !level->dockHasRoom()) return;
    math::Vector3D where = position();
    where.y += size().y / 2.0f;
    auto special = std::make_unique<Special>(m_special);
    // The marble starts where the stone's middle appears on screen; without an engine it keeps its
    // default position.
    if (StoneStacker* engine = currentEngine()) special->setPosition(engine->projectToScreen(where));
    level->addSpecialToDock(std::move(special));
    callStoneScript(u"specialAcquired", where);
    // Cleared last so the special is handed over only once.
    m_special = NO_SPECIAL;
}

math::Vector2D Stone::size() const {
    // A half stone is half as tall but just as wide.
    return isHalf() ? math::Vector2D(STONE_WIDTH, STONE_HEIGHT / 2.0f) : math::Vector2D(STONE_WIDTH, STONE_HEIGHT);
}

void Stone::setTopOnly() {
    m_hasTop = true;
    m_hasBottom = false;
    // The sparkle effect depends on isHalf, so it is rebuilt after the ends change.
    refreshSparkle();
}

void Stone::setWild(bool wild) {
    m_wild = wild;
    refreshSparkle();
}

bool Stone::fits(const Stone& below) const {
    // Both touching ends must exist; then a wild stone on either side matches anything, otherwise
    // the indices must be equal, e.g. a bottom 2 on a top 2.
    if (!m_hasBottom || !below.m_hasTop) return false;
    return m_wild || below.m_wild || m_bottom == below.m_top;
}

void Stone::liftOff(const math::Vector3D& target) {
    // setState comes first so the flight clock starts from zero.
    setState(FLYING_TO_BUILDER);
    // The start is remembered as home, where reject sends the stone back.
    m_home = position();
    m_flightStart = position();
    m_flightEnd = target;
    // Flight time follows distance at 960 per second, held between 0.3 s and 0.5 s: 240 units give
    // 0.25, raised to 0.3; 960 give 1.0, cut to 0.5.
    m_flightDuration = std::clamp((target - position()).length() / FLIGHT_SPEED, 0.3f, 0.5f);
    callStoneScript(u"stoneLiftOff", position());
}

void Stone::reject() {
    setState(FLYING_TO_TABLEAU);
    m_flightStart = position();
    m_flightEnd = m_home;
    // The way back has no upper limit: 480 units take 0.5 s, and anything shorter than 384 units
    // takes 0.4 s.
    m_flightDuration = std::max(0.4f, (m_home - position()).length() / FLIGHT_SPEED);
    callStoneScript(u"stoneRejected", position());
}

void Stone::showTopGlow(int connection) {
    // A wild stone takes on the connection it is being matched to, so its own picture shows the
    // right end while glowing.
    if (m_wild) m_top = connection;
    m_topGlowOn = true;
}

void Stone::showBottomGlow(int connection) {
    if (m_wild) m_bottom = connection;
    m_bottomGlowOn = true;
}

void Stone::lockTop(int connection) {
    // Only wild stones lock; a locked end draws its own picture at full strength in place of the
    // wild overlay.
    if (!m_wild) return;
    m_top = connection;
    m_topLocked = true;
}

void Stone::lockBottom(int connection) {
    if (!m_wild) return;
    m_bottom = connection;
    m_bottomLocked = true;
}

void Stone::unlockTop() {
    // Unlocking keeps the index that was last locked.
    if (m_wild) m_topLocked = false;
}

void Stone::unlockBottom() {
    if (m_wild) m_bottomLocked = false;
}

void Stone::refreshSparkle() {
    // Any old sparkle goes first, so a stone that stops being wild loses it.
    m_sparkle.reset();
    if (!m_wild) return;
    static const Symbol SMALL(u"lightDotsWildContinuousSmall");
    static const Symbol LARGE(u"lightDotsWildContinuous");
    m_sparkle = std::make_unique<video::Effect3D>(isHalf() ? SMALL : LARGE, -1.0f);
    // An obscured stone starts with the emitter off; update switches it on once the stone leaves
    // that state.
    if (m_state == OBSCURED) m_sparkle->setEmitting(false);
}

math::Rectangle Stone::screenRectangle(video::Camera& camera, float scale) const {
    const math::Vector2D s = size();
    const math::Vector3D at = position();
    // scale shrinks the box about the stone's middle: the width becomes scale times w and the
    // height is trimmed by h(1 − scale)/2 at each end, so scale 0.5 on a 64-tall stone spans y +
    // 16 to y + 48.
    const math::Vector3D low(at.x - scale * s.x / 2.0f, at.y + s.y * (1.0f - scale) / 2.0f, at.z);
    const math::Vector3D high(at.x + scale * s.x / 2.0f, at.y + s.y - s.y * (1.0f - scale) / 2.0f, at.z);
    const math::Vector2D a = camera.project(low);
    const math::Vector2D b = camera.project(high);
    // Min and max of the projected corners give a valid rectangle even if the camera flips an
    // axis.
    const float left = std::min(a.x, b.x);
    const float bottom = std::min(a.y, b.y);
    return math::Rectangle(left, bottom, std::max(a.x, b.x) - left, std::max(a.y, b.y) - bottom);
}

// ---- update ----------------------------------------------------------------------------------

void Stone::updateSand(float step) {
    // A buried stone keeps its sand; update holds it at 1.
    const bool buried = m_state == OBSCURED && options().obscureInTableau;
    if (buried) return;
    // A stone in hand or on the tower is always clean.
    if (m_state == HELD || m_state == STACKED) {
        m_sand = 0.0f;
        return;
    }
    if (m_sand <= 0.0f) return;
    // Sand wears off at 2 per second, or 4 while flying to the builder: full sand is gone in 0.5 s
    // or in 0.25 s.
    m_sand = std::max(0.0f, m_sand - (m_state == FLYING_TO_BUILDER ? 4.0f : 2.0f) * step);
    if (m_sand <= 0.0f) return;
    static const Symbol SAND_DOTS_0(u"sandDots0");
    static const Symbol SAND_DOTS_1(u"sandDots1");
    static const Symbol DEFAULT_LAYER(u"default");
    Symbol effect;
    // sandDots0 comes 15% of the time; otherwise a second draw gives sandDots1 20% of the time,
    // 17% overall, and 68% of updates spawn nothing.
    if (math::randomFloat(0.0f, 1.0f) < 0.15f)
        effect = SAND_DOTS_0;
    else if (math::randomFloat(0.0f, 1.0f) < 0.2f)
        effect = SAND_DOTS_1;
    Level* level = currentStackingLevel();
    if (isBlank(effect) || !level) return;
    const math::Vector2D s = size();
    // The grains start anywhere across the stone's width and in its top 40 percent.
    math::Vector3D where = position();
    where.x += math::randomFloat(-s.x / 2.0f, s.x / 2.0f);
    where.y += math::randomFloat(0.6f * s.y, s.y);
    level->addEffect(effect, where, 1.0f, DEFAULT_LAYER);
}

void Stone::updateGlows(float step) {
    const float amount = GLOW_RATE * step;
    if (!m_wild) {
        // A plain stone's glows simply fade toward their flags.
        m_topGlow = approach(m_topGlow, m_topGlowOn ? 1.0f : 0.0f, amount);
        m_bottomGlow = approach(m_bottomGlow, m_bottomGlowOn ? 1.0f : 0.0f, amount);
        return;
    }
    // Each half cross-fades between its glow and its wavy overlay: the one
    // wanted rises first, the other falls once it is full.
    auto crossFade = [amount](bool on, float& glow, float& overlay) {
        // E.g. on, with glow 0.5 and amount 0.25: glow becomes 0.75 and the overlay waits; once
        // glow reaches 1 the overlay starts falling.
        if (on) {
            if (glow < 1.0f)
                glow = approach(glow, 1.0f, amount);
            else
                overlay = approach(overlay, 0.0f, amount);
        } else {
            if (overlay < 1.0f)
                overlay = approach(overlay, 1.0f, amount);
            else
                glow = approach(glow, 0.0f, amount);
        }
        glow = clampUnit(glow);
        overlay = clampUnit(overlay);
    };
    crossFade(m_topGlowOn, m_topGlow, m_topWildAlpha);
    crossFade(m_bottomGlowOn, m_bottomGlow, m_bottomWildAlpha);
}

void Stone::update(float step) {
    m_stateTime += step;
    updateSand(step);
    if (m_state == FLYING_TO_BUILDER || m_state == FLYING_TO_TABLEAU) {
        // At the end the stone snaps to the target; a flight home ends revealed, while a flight to
        // the builder stays FLYING_TO_BUILDER here.
        if (m_stateTime >= m_flightDuration) {
            setPosition(m_flightEnd);
            if (m_state == FLYING_TO_TABLEAU) setState(REVEALED);
        } else {
            // The zero-duration guard avoids dividing by zero.
            const float t = m_flightDuration > 0.0f ? std::min(1.0f, m_stateTime / m_flightDuration) : 1.0f;
            const math::Vector3D d = m_flightEnd - m_flightStart;
            // Across and in depth the stone moves linearly, while its height eases in: at t = 0.5
            // it is halfway across but only 29% of the way up or down.
            const float easeIn = 1.0f - std::cos(t * STONE_PI / 2.0f);
            setPosition(math::Vector3D(m_flightStart.x + d.x * t, m_flightStart.y + d.y * easeIn,
                                       m_flightStart.z + d.z * t));
        }
    } else if (m_state == OBSCURED && options().obscureInTableau) {
        // Keeps a buried stone fully covered every frame.
        m_sand = 1.0f;
    }
    updateGlows(step);
    // Shake dies at 4 per second: a shake of 1 is gone in 0.25 s, so the hammer and the bomb set
    // it again on each frame they hover.
    m_shake = std::max(0.0f, m_shake - 4.0f * step);
    if (m_sparkle) {
        // The sparkle emits in any state but obscured and follows the stone's middle.
        m_sparkle->setEmitting(m_state != OBSCURED);
        math::Vector3D where = position();
        where.y += size().y / 2.0f;
        m_sparkle->setPosition(where);
        m_sparkle->update(step);
    }
}

// ---- drawing ---------------------------------------------------------------------------------

namespace {

// A picture of the stone's size standing on the stone's position (its pivot
// at the bottom edge's middle), turned by the angle; a half stone shows the
// half of the texture it has.
void drawStoneQuad(video::Canvas& canvas, Texture* texture, const math::Vector2D& size, float angle, float alpha,
                   int halves) {
    Billboard3D quad(texture);
    quad.setSize(size);
    quad.setCentered(false);
    quad.setCenter(math::Vector2D(size.x / 2.0f, size.y * PIVOT_HEIGHT));
    quad.setInitialRotation(angle);
    quad.setInitialColor(Color(1.0f, 1.0f, 1.0f, alpha));
    if (halves == 1) {   // the top half only
        quad.setTexCoord(0, math::Vector2D(0.0f, 0.0f));
        quad.setTexCoord(1, math::Vector2D(0.0f, 0.5f));
        quad.setTexCoord(2, math::Vector2D(1.0f, 0.5f));
        quad.setTexCoord(3, math::Vector2D(1.0f, 0.0f));
    } else if (halves == 2) {   // the bottom half only
        quad.setTexCoord(0, math::Vector2D(0.0f, 0.5f));
        quad.setTexCoord(1, math::Vector2D(0.0f, 1.0f));
        quad.setTexCoord(2, math::Vector2D(1.0f, 1.0f));
        quad.setTexCoord(3, math::Vector2D(1.0f, 0.5f));
    }
    quad.render(canvas);
}

}  // namespace

void Stone::renderGlows(video::Canvas& canvas, float angle) {
    KorveldDatabase* database = db();
    if (!database) return;
    const math::Vector2D s = size();
    const math::Vector2D glowSize(STONE_GLOW_WIDTH, STONE_GLOW_HEIGHT);
    if (m_hasBottom && m_bottomGlow > 0.0f) {
        // The bottom glow picture is chosen by the bottom index, e.g. "stoneGlowBottom2".
        Billboard3D glow(database, numberedName("stoneGlowBottom", m_bottom));
        glow.setSize(glowSize);
        glow.setCentered(false);
        // The pivot is at 0.28125 of the glow's height, so about 28% of the glow lies below the
        // stone's foot and the rest above it.
        glow.setCenter(math::Vector2D(glowSize.x / 2.0f, 0.28125f * glowSize.y));
        glow.setInitialRotation(angle);
        glow.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
        glow.setInitialColor(Color(1.0f, 1.0f, 1.0f, m_bottomGlow));
        glow.render(canvas);
    }
    if (m_hasTop && m_topGlow > 0.0f) {
        Billboard3D glow(database, numberedName("stoneGlowTop", m_top));
        glow.setSize(glowSize);
        glow.setCentered(false);
        // A negative pivot height lifts the whole quad: its bottom starts s.y minus 0.3 stone
        // widths above the foot, so the glow sits on the top end of a full or half stone.
        glow.setCenter(math::Vector2D(glowSize.x / 2.0f, -(s.y - 0.3f * STONE_WIDTH)));
        glow.setInitialRotation(angle);
        glow.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
        glow.setInitialColor(Color(1.0f, 1.0f, 1.0f, m_topGlow));
        glow.render(canvas);
    }
}

void Stone::renderPlain(video::Canvas& canvas, float angle) {
    // A half stone draws only the texture half for the end it has, 1 for a top end and 2 for a
    // bottom end; full stones use the whole picture.
    const int halves = isHalf() ? (m_hasTop ? 1 : 2) : 0;
    drawStoneQuad(canvas, stoneTexture(stonePictureName(m_bottom, m_top)), size(), angle, 1.0f, halves);
    renderGlows(canvas, angle);
}

void Stone::renderWild(video::Canvas& canvas, float angle) {
    Texture* wildTexture = stoneTexture(Symbol(u"stoneWild"));
    Texture* ownTexture = stoneTexture(stonePictureName(m_bottom, m_top));
    // On a full stone the top overlay is raised by half the height; a half stone draws its single
    // overlay unraised.
    const float raise = isHalf() ? 0.0f : size().y / 2.0f;
    auto drawOverlay = [&](bool top, Texture* texture, float alpha) {
        // The overlay shape gets its texture and colour before every draw, since each draw here
        // changes them.
        shape::Shape* overlay = wildOverlay(top);
        if (!overlay || alpha <= 0.0f) return;
        overlay->setTexture(texture);
        overlay->setColor(Color(1.0f, 1.0f, 1.0f, alpha));
        canvas.pushMatrix();
        canvas.rotate(angle, 0.0f, 0.0f, 1.0f);
        if (top) canvas.translateVector3D(math::Vector3D(0.0f, raise, 0.0f));
        overlay->render(canvas);
        canvas.popMatrix();
    };
    // Wild overlays go down first, then the stone's own picture over them, at its glow level or at
    // full strength when locked.
    if (m_hasTop && !m_topLocked) drawOverlay(true, wildTexture, m_topWildAlpha);
    if (m_hasBottom && !m_bottomLocked) drawOverlay(false, wildTexture, m_bottomWildAlpha);
    if (m_hasTop && (m_topGlow > 0.0f || m_topLocked)) drawOverlay(true, ownTexture, m_topLocked ? 1.0f : m_topGlow);
    if (m_hasBottom && (m_bottomGlow > 0.0f || m_bottomLocked))
        drawOverlay(false, ownTexture, m_bottomLocked ? 1.0f : m_bottomGlow);
    renderGlows(canvas, angle);
}

void Stone::renderDebugTexts(video::Canvas& canvas) {
    const Options& values = options();
    KorveldDatabase* database = db();
    // Nothing is drawn unless one of the debug options is on.
    if ((!values.showConnectionIndices && !values.showStoneStates) || !database) return;
    const math::Vector2D s = size();
    auto drawText = [&](const char16_t* fontName, const String& text, float x, float y) {
        Font* font = database->fontFactory()->fontForReader(Symbol(fontName), u"stoneStacker::Stone::render");
        if (!font) return;
        text::FormattedText line(font);
        line.setText(text);
        line.setPosition(x, y);
        line.render(canvas);
    };
    if (values.showConnectionIndices) {
        // Texts sit in the stone's frame: the top index 15 below the top, the bottom index 15
        // above the foot, the state at mid-height.
        if (m_hasTop) drawText(u"font", String(platform::format(u"%d", m_top).c_str()), 0.0f, s.y - 15.0f);
        if (m_hasBottom) drawText(u"font", String(platform::format(u"%d", m_bottom).c_str()), 0.0f, 15.0f);
    }
    if (values.showStoneStates) drawText(u"fontSmall", String(stateName(m_state)), 0.0f, s.y / 2.0f);
}

void Stone::render(video::Canvas& canvas) {
    float angle = m_angle;
    if (m_shake > 0.0f) {
        const StoneStacker* engine = currentEngine();
        const float time = engine ? engine->time() : 0.0f;
        // The wobble follows sin(15 × engine time) with a size of 2 × shake, so it shrinks as the
        // shake decays.
        angle += std::sin(time * 15.0f) * 2.0f * m_shake;
    }
    canvas.pushMatrix();
    canvas.translateVector3D(position());
    // Sand below 1 shows the picture, and sand above 0 lays the solid picture over it at alpha
    // sand, so in between the two cross-fade.
    if (m_sand < 1.0f) {
        if (m_wild)
            renderWild(canvas, angle);
        else
            renderPlain(canvas, angle);
    }
    if (m_sand > 0.0f) drawStoneQuad(canvas, stoneTexture(Symbol(u"stoneSolid")), size(), angle, m_sand, 0);
    renderDebugTexts(canvas);
    canvas.popMatrix();
    // The sparkle is drawn after popMatrix because it is already placed at a world position.
    if (m_sparkle) m_sparkle->render3D(canvas, Symbol::empty());
}

void Stone::drawShadow(video::Canvas& canvas) {
    Level* level = currentStackingLevel();
    KorveldDatabase* database = db();
    math::Vector3D floor;
    // No shadow without a surface below the stone.
    if (!level || !database || !level->findSurfaceBelow(position(), floor)) return;
    static const Symbol SHADOW(u"shadow");
    Billboard3D shadow(database, SHADOW);
    shadow.setAlignment(Billboard3D::ALIGN_XZ);
    shadow.setPosition(floor);
    // A zero-width shadow picture counts as width 1 to avoid dividing by zero.
    const float ownWidth = shadow.size().x > 0.0f ? shadow.size().x : 1.0f;
    const float factor = size().x / ownWidth;
    // The shadow comes out 1.4 stone widths across and 0.6 deep.
    shadow.setInitialScale(math::Vector2D(1.4f * factor, 0.6f * factor));
    const float above = position().y - floor.y;
    // Alpha is 0.5 on the floor and fades linearly to 0 at 320 above it: 160 above gives 0.25, and
    // anything higher clamps to 0.
    shadow.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.5f * clampUnit((320.0f - above) / 320.0f)));
    shadow.render(canvas);
}

}  // namespace stoneStacker
