/*
 * Runs one dock marble whose kind, 0 to 4, indexes the parallel name tables below. startEntering
 * sets a path that update follows with cosine easing until the marble docks; once docked, update
 * moves it by its last displacement plus gravity, collideWithWall and collide push it out of walls
 * and other marbles, and roll turns it by the distance moved since update stored the previous
 * position. activate starts the kind's agents on the current level.
 */
#include "StoneStacker/source/Special.h"

#include <cmath>
#include <memory>
#include <vector>

#include "StoneStacker/source/RandomPick.h"
#include "StoneStacker/source/SpecialAgentCocoBomb.h"
#include "StoneStacker/source/SpecialAgentFlyer.h"
#include "StoneStacker/source/SpecialAgentHammer.h"
#include "StoneStacker/source/SpecialAgentLightning.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/TowerBuilder.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Color.h"
#include "math/Interpolation.h"
#include "platform/RuntimeRandom.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/RenderState.h"

namespace stoneStacker {

namespace {

// With a step of 1/60 second, this adds -1000/3600, about -0.28 pixels, to the per-frame
// displacement.
constexpr float MARBLE_GRAVITY = -1000.0f;              // pixels per second squared
// 2π x 32, the circumference at radius 32.
constexpr float MARBLE_CIRCUMFERENCE = 201.06194f;      // of a 32-pixel circle

const char16_t* const DOCKED_EVENTS[] = {u"specialDockedHammer", u"specialDockedCocoBomb",
                                         u"specialDockedLightning", u"specialDockedToucan",
                                         u"specialDockedMermaid"};
const char16_t* const ICONS[] = {u"iconMallet", u"iconCocoBomb", u"iconLightning2", u"iconToucan", u"iconMermaid"};
const char16_t* const LIT_ICONS[] = {u"iconMalletOn", u"iconCocoBombOn", u"iconLightningOn", u"iconToucanOn2",
                                     u"iconMermaidOn"};
const char16_t* const LABELS[] = {u"specialHammer", u"specialCocoBomb", u"specialLightning", u"specialToucan",
                                  u"specialMermaid"};

bool knownKind(std::int32_t kind) { return kind >= 0 && kind < 5; }

// Brings an angle into the range from -180 up to but not including 180: 190 gives -170, -190 gives
// 170, and 180 gives -180.
float wrapDegrees(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees - 180.0f;
}

}  // namespace

Special::Special(std::int32_t kind) : m_kind(kind) { setState(ENTERING); }

// Only a real change resets the state clock, so setting the same state again keeps it running.
// Docking sets the previous position to the current one, so docked motion starts from rest instead
// of keeping the last eased step as its velocity.
void Special::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state != DOCKED) return;
    m_previousPosition = position();
    if (StoneStacker* engine = currentEngine(); engine && knownKind(m_kind))
        engine->tutorialEvent(Symbol(DOCKED_EVENTS[m_kind]));
}

void Special::startEntering(const math::Vector2D& target) {
    m_enterTo = target;
    m_enterFrom = position();
    m_enterDuration = 0.6f;
}

bool Special::isUnder(const math::Vector2D& point) const {
    return (point - position()).lengthSquared() <= RADIUS * RADIUS;
}

void Special::collideWithWall(const math::Vector2D& point, const math::Vector2D& normal) {
    // With a unit normal, d is how far the centre lies in front of the wall line. Under RADIUS,
    // the marble is pushed out by RADIUS - d so its centre ends exactly RADIUS away, and roll uses
    // the wall noted here.
    const float d = normal.dot(position()) - normal.dot(point);
    if (d >= RADIUS) return;
    math::Vector2D push = normal;
    push *= RADIUS - d;
    setPosition(position() + push);
    m_touchedWall = true;
    m_wallNormal = normal;
}

void Special::collide(Special& a, Special& b) {
    math::Vector2D r = b.position() - a.position();
    const float squared = r.lengthSquared();
    if (squared >= 4096.0f) return;
    if (squared == 0.0f)
        r = math::Vector2D(64.0f, 0.0f);
    else
        r *= 4096.0f / (squared + 4096.0f) - 0.5f;
    a.setPosition(a.position() - r);
    b.setPosition(b.position() + r);
}

void Special::roll() {
    if (m_state != DOCKED) {
        m_rollAngle = 0.0f;
        return;
    }
    if (m_hovered) {
        m_rollAngle /= 2.0f;
        return;
    }
    if (!m_touchedWall) return;
    const math::Vector2D moved = position() - m_previousPosition;
    // The angle grows by the distance moved over the circumference, so moving 50.27 pixels turns
    // it 90 degrees; the sign of the cross product with the wall normal sets which way it turns.
    const float turn = moved.length() / MARBLE_CIRCUMFERENCE * 360.0f;
    m_rollAngle = wrapDegrees(m_rollAngle + (moved.cross(m_wallNormal) > 0.0f ? turn : -turn));
}

void Special::update(float step) {
    m_stateTime += step;
    m_clock += step;
    if (m_state == ENTERING) {
        // Once the time passes the duration, the marble snaps to its target and docks, so the
        // easing never overshoots.
        if (m_stateTime > m_enterDuration) {
            setPosition(m_enterTo);
            setState(DOCKED);
            return;
        }
        const float t = m_enterDuration > 0.0f ? m_stateTime / m_enterDuration : 1.0f;
        math::Vector2D along = m_enterTo - m_enterFrom;
        along *= math::easeInOutCosine(t);
        setPosition(m_enterFrom + along);
    } else if (m_state == DOCKED) {
        // Position-based motion: what it moved last frame (less while the
        // mouse is over it), and gravity.
        math::Vector2D velocity = position() - m_previousPosition;
        velocity *= m_hovered ? 0.8f : 1.0f;
        // Gravity enters as acceleration times step squared, the displacement it adds in one step.
        velocity += math::Vector2D(0.0f, MARBLE_GRAVITY * step * step);
        m_previousPosition = position();
        setPosition(position() + velocity);
    }
}

void Special::render(video::Canvas& canvas) {
    KorveldDatabase* database = db();
    if (!database || !knownKind(m_kind)) return;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(
        Symbol(m_hovered ? u"powerupMarbleRoll" : u"powerupMarbleIdle"));
    if (!skeleton) return;
    skeleton->pose(m_clock);
    float growth = 1.0f;
    // Growth runs from 0.2 to 1 while entering, so the marble swells into the dock; once docked it
    // is full size.
    if (m_state == ENTERING && m_enterDuration > 0.0f)
        growth = 0.2f + 0.8f * math::easeInOutCosine(std::fmin(1.0f, m_stateTime / m_enterDuration));
    Billboard2D icon(database, Symbol(ICONS[m_kind]));
    Billboard2D lit(database, Symbol(LIT_ICONS[m_kind]));
    Billboard2D litAdded(database, Symbol(LIT_ICONS[m_kind]));
    litAdded.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
    static const Symbol MARBLE(u"marble");
    static const Symbol ICON(u"icon");
    static const Symbol ICON2(u"icon2");
    static const Symbol ICON3(u"icon3");
    for (animation::Node* node : skeleton->renderList()) {
        const Symbol name = node->name();
        // The icon node always shows the kind's icon; icon2 and icon3 show the lit icon only while
        // hovered, with icon3 blended additively.
        if (name == ICON)
            node->setOverride(&icon);
        else if (m_hovered && name == ICON2)
            node->setOverride(&lit);
        else if (m_hovered && name == ICON3)
            node->setOverride(&litAdded);
        canvas.pushMatrix();
        canvas.translateXY(position().x, position().y);
        canvas.scale(0.5f * growth, 0.5f * growth, 1.0f);
        // Only the marble and icon nodes turn with the roll, about -z, so a positive angle turns
        // against canvas.rotate's positive direction; other nodes stay upright.
        if (name == MARBLE || name == ICON || name == ICON2 || name == ICON3) canvas.rotate(m_rollAngle, 0.0f, 0.0f, -1.0f);
        node->render(canvas);
        canvas.popMatrix();
        // Clearing the override after each node keeps the skeleton from pointing at these local
        // billboards once render returns.
        node->setOverride(nullptr);
    }
}

void Special::renderLabel(video::Canvas& canvas) {
    StoneStacker* engine = currentEngine();
    KorveldDatabase* database = db();
    if (!engine || !database || !knownKind(m_kind)) return;
    Font* font = database->fontFactory()->fontForReader(Symbol(u"fontBig"), u"stoneStacker::Special::renderLabel");
    if (!font) return;
    text::FormattedText label(font);
    label.setText(engine->string(Symbol(LABELS[m_kind])));
    label.setPosition(position() + math::Vector2D(0.0f, 50.0f));
    label.setPosition(label.clampToScreen(10.0f, 10.0f));
    label.render(canvas);
}

void Special::activate() {
    StoneStacker* engine = currentEngine();
    if (engine) engine->callScriptAtScreenPosition(Symbol(u"specialClicked"), position(), true);
    Level* level = currentStackingLevel();
    if (!level) return;
    switch (m_kind) {
    case 0:
    case 1: {
        std::unique_ptr<SpecialAgent> agent;
        if (m_kind == 0)
            agent = std::make_unique<SpecialAgentHammer>();
        else
            agent = std::make_unique<SpecialAgentCocoBomb>();
        agent->setPosition(position());
        agent->setState(SpecialAgent::ATTACHED);
        level->setActiveAgent(std::move(agent));
        break;
    }
    case 2: {
        const TowerBuilder& builder = level->builder();
        // Lightning agents carry the connection type of the builder's top stone, or a random one
        // when the builder is empty or has no top stone.
        const int type = builder.height() != 0 && builder.topStone() ? builder.topStone()->topConnection()
                                                                       : level->randomConnection();
        std::vector<Stone*> candidates;
        for (Stone* stone : level->stones())
            if (stone->state() == Stone::REVEALED && !stone->isWild()) candidates.push_back(stone);
        // At most five distinct revealed stones that are not wild each get an agent at the screen
        // point of their vertical middle.
        for (int made = 0; made < 5 && !candidates.empty(); ++made) {
            Stone* stone = takeRandom(candidates);
            math::Vector3D middle = stone->position();
            middle.y += stone->size().y / 2.0f;
            auto agent = std::make_unique<SpecialAgentLightning>(level->camera()->project(middle), type);
            agent->setState(SpecialAgent::ACTIVATING);
            level->addAgent(std::move(agent));
        }
        level->startFlash(1.0f, Color(1.0f, 1.0f, 1.0f, 0.5f), Color(1.0f, 1.0f, 1.0f, 0.0f));
        level->startBackFlash(1.5f, Color(0.0f, 0.0f, 0.0f, 0.5f), Color(0.0f, 0.0f, 0.0f, 0.0f));
        break;
    }
    case 3:
    case 4: {
        math::Vector2D from = m_kind == 3 ? math::Vector2D(-100.0f, 550.0f) : math::Vector2D(-200.0f, 550.0f);
        math::Vector2D to = m_kind == 3 ? math::Vector2D(900.0f, 550.0f) : math::Vector2D(1000.0f, 550.0f);
        // On an even random value the flyer crosses from right to left; the mermaid's path reaches
        // 100 pixels further out at both ends.
        if (platform::runtimeRandom() % 2 == 0) std::swap(from, to);
        std::unique_ptr<SpecialAgent> agent;
        if (m_kind == 3)
            agent = std::make_unique<SpecialAgentToucan>(from, to);
        else
            agent = std::make_unique<SpecialAgentMermaid>(from, to);
        agent->setState(SpecialAgent::ACTIVATING);
        level->addAgent(std::move(agent));
        break;
    }
    default: break;
    }
}

}  // namespace stoneStacker
