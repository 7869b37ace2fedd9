/*
 * The dock owns its marbles and runs their physics. Each frame every marble updates, then four
 * relaxation passes push docked marbles out of the five walls and apart from one another, and only
 * then does each marble roll from its net motion. Marbles still flying in are left out of
 * collisions. Drawing layers the trough's back, the marbles, the trough's front and the hover
 * labels, and a click takes a marble out before using it.
 */
#include "StoneStacker/source/SpecialDock.h"

#include <algorithm>

#include "StoneStacker/source/Special.h"
#include "StoneStacker/source/StoneStacker.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "framework/InputEvent.h"
#include "video/Canvas.h"

namespace stoneStacker {

namespace {

// Returns a rotated copy and leaves the caller's vector unchanged.
math::Vector2D turned(math::Vector2D v, float degrees) {
    v.rotate(degrees);
    return v;
}

void renderTrough(video::Canvas& canvas, const char16_t* name, const math::Vector2D& at) {
    KorveldDatabase* database = db();
    animation::Skeleton* skeleton = database ? database->skeletonManager()->skeleton(Symbol(name)) : nullptr;
    if (!skeleton) return;
    const StoneStacker* engine = currentEngine();
    // Posed by the engine's clock, so the back and front pictures move in step; without an engine
    // both show time 0.
    skeleton->pose(engine ? engine->time() : 0.0f);
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace

SpecialDock::SpecialDock() {
    const math::Vector2D up(0.0f, 1.0f);
    // Wall points are offsets from the dock's position and are added each frame, so moving the
    // dock moves the walls; the floor and end normals point into the trough.
    m_walls = {
        {math::Vector2D(0.0f, -20.0f), up},                      // the floor
        {math::Vector2D(160.0f, 25.0f), turned(up, -60.0f)},     // the right slope
        {math::Vector2D(140.0f, 0.0f), turned(up, -40.0f)},      // the lower right slope
        {math::Vector2D(180.0f, 0.0f), math::Vector2D(-1.0f, 0.0f)},   // the right end
        {math::Vector2D(-220.0f, 0.0f), math::Vector2D(1.0f, 0.0f)},   // the left end
    };
}

SpecialDock::~SpecialDock() = default;

math::Vector2D SpecialDock::entryPoint() const {
    math::Vector2D entry = position() + math::Vector2D(145.0f, 200.0f);
    for (const std::unique_ptr<Special>& special : m_specials) {
        // An entering marble counts at its target, so marbles added in one frame stack up instead
        // of sharing a spot.
        const float y = special->state() == Special::ENTERING ? special->enterTarget().y : special->position().y;
        // 64 is two RADIUS: with the dock at (0, 0) and a marble at y 180, the entry y is max(200,
        // 244) = 244, and a marble added next aims for 308.
        entry.y = std::max(entry.y, y + 64.0f);
    }
    return entry;
}

void SpecialDock::add(std::unique_ptr<Special> special) {
    // The target is taken before the marble joins the list, so its own position does not raise the
    // entry point.
    special->startEntering(entryPoint());
    m_specials.push_back(std::move(special));
}

void SpecialDock::update(float step) {
    for (const std::unique_ptr<Special>& special : m_specials) special->update(step);
    // Several passes let a push travel through a row of touching marbles, settling them against
    // both walls and neighbours.
    for (int pass = 0; pass < 4; ++pass) {
        for (const std::unique_ptr<Special>& special : m_specials) {
            if (special->state() != Special::DOCKED) continue;
            for (const Wall& wall : m_walls) special->collideWithWall(wall.point + position(), wall.normal);
        }
        for (std::size_t i = 0; i < m_specials.size(); ++i) {
            // Each pair is handled once per pass, with j always after i, and only when both
            // marbles are docked.
            if (m_specials[i]->state() != Special::DOCKED) continue;
            for (std::size_t j = i + 1; j < m_specials.size(); ++j)
                if (m_specials[j]->state() == Special::DOCKED) Special::collide(*m_specials[i], *m_specials[j]);
        }
    }
    // Rolling comes after all pushes, so it reflects where the marble really ended up.
    for (const std::unique_ptr<Special>& special : m_specials) special->roll();
}

void SpecialDock::render(video::Canvas& canvas) {
    renderTrough(canvas, u"powerupTroughBack", position());
    for (const std::unique_ptr<Special>& special : m_specials) special->render(canvas);
    // The front trough is drawn over the marbles, and the labels after it so they stay above it.
    renderTrough(canvas, u"powerupTroughFront", position());
    for (const std::unique_ptr<Special>& special : m_specials)
        if (special->isHovered()) special->renderLabel(canvas);
}

bool SpecialDock::handleEvent(const framework::Event& event) {
    if (event.kind() == framework::Event::MOUSE_MOTION) {
        for (const std::unique_ptr<Special>& special : m_specials)
            special->setHovered(special->state() == Special::DOCKED && special->isUnder(event.position()));
        // Motion is not consumed, so other handlers still see it.
        return false;
    }
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN) return false;
    // Any button down counts; the first docked marble under the pointer, in list order, is used.
    for (std::size_t i = 0; i < m_specials.size(); ++i) {
        if (m_specials[i]->state() != Special::DOCKED || !m_specials[i]->isUnder(event.position())) continue;
        // Out of the dock first: the agent it starts may look at the dock.
        std::unique_ptr<Special> used = std::move(m_specials[i]);
        m_specials.erase(m_specials.begin() + static_cast<std::ptrdiff_t>(i));
        used->activate();
        // used goes out of scope here, deleting the marble after its activation.
        return true;
    }
    return false;
}

}  // namespace stoneStacker
