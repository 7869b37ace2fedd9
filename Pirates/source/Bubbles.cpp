/*
 * Bubbles rise from below the water and turn into rings at the surface. Each bubble keeps an age,
 * a phase used as its animation time, and a state. The emitter spawns them in puffs from a source
 * that moves every few seconds, and spawn adds a scattered group on request. BubbleEmitter::update
 * advances every bubble and erases the finished ones.
 */
#include "Pirates/source/Bubbles.h"

#include <algorithm>
#include <cmath>

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Random.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pirates {

namespace {

// A unit direction in the ground plane at a whole number of degrees.
math::Vector3D flatRandomDirection() {
    // The degrees are turned into radians; cos for x and sin for z give a unit vector with y at 0.
    const float radians = static_cast<float>(math::randomInt(0, 359)) * 3.14159265f / 180.0f;
    return math::Vector3D(std::cos(radians), 0.0f, std::sin(radians));
}

}  // namespace

// A random start phase and a rate from 0.75 to 1.25 keep the bubbles' animations out of step.
Bubble::Bubble() : m_phase(math::randomFloat(0.0f, 1.0f)), m_rate(math::randomFloat(0.75f, 1.25f)) {}

void Bubble::update(float step) {
    m_age += step;
    m_phase += step * m_rate;
    // Age and phase advance in every state, but only a rising bubble moves.
    if (m_state != STATE_RISING) return;
    // Buoyancy adds 16 units per second each second, and the velocity changes before the move.
    m_velocity += math::Vector3D(0.0f, 16.0f * step, 0.0f);
    math::Vector3D at = position() + math::scaled(m_velocity, step);
    // The surface is y = 0: reaching it snaps the bubble there, stops it, and restarts age and
    // phase for the ring animation.
    if (at.y >= 0.0f) {
        m_state = STATE_BURST;
        m_age = 0.0f;
        m_phase = 0.0f;
        at.y = 0.0f;
        m_velocity = math::Vector3D();
    }
    setPosition(at);
}

void Bubble::render(video::Canvas& canvas) {
    static const Symbol swirl(u"bubbleSwirl");
    static const Symbol ring(u"bubbleRing");
    if (isFinished()) return;
    KorveldDatabase* database = db();
    animation::Skeleton* shown =
        database ? database->skeletonManager()->skeleton(m_state == STATE_RISING ? swirl : ring) : nullptr;
    if (!shown) return;
    // A rising bubble grows to 0.05 times its scale over its first 0.25 s; at age 0.1 and scale 2
    // that is 0.05 × 2 × 0.4 = 0.04. A ring is a fixed 0.25 times the scale.
    const float k = m_state == STATE_RISING ? 0.05f * m_scale * std::min(m_age / 0.25f, 1.0f) : 0.25f * m_scale;
    shown->pose(m_phase);
    canvas.pushMatrix();
    canvas.translateVector3D(position());
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(k, k, 1.0f);
    shown->render(canvas);
    canvas.popMatrix();
}

void BubbleEmitter::spawn(const math::Vector3D& point, float count, float spread) {
    // A count below 1 still allows one bubble; otherwise the count is truncated, so 3.7 caps the
    // number made at 3.
    const int most = count < 1.0f ? 1 : static_cast<int>(count);
    const int made = math::randomInt(1, most);
    for (int i = 0; i < made; ++i) {
        const math::Vector3D offset = math::scaled(flatRandomDirection(), math::randomFloat(0.0f, spread));
        auto bubble = std::make_unique<Bubble>();
        // The scatter is horizontal only, because point.y is kept.
        bubble->setPosition(math::Vector3D(point.x + offset.x, point.y, point.z + offset.z));
        m_bubbles.push_back(std::move(bubble));
    }
}

void BubbleEmitter::update(float step) {
    m_burstTimer -= step;
    // Every 4 to 7 s, a new source is picked 100 units out from the origin and 150 below it, and
    // the first puff is set 2 s away. Adding to the timer keeps any overshoot.
    if (m_burstTimer <= 0.0f) {
        m_burstTimer += math::randomFloat(4.0f, 7.0f);
        m_puffTimer = 2.0f;
        const math::Vector3D direction = flatRandomDirection();
        m_source = math::Vector3D(direction.x * 100.0f, -150.0f, direction.z * 100.0f);
    }
    m_puffTimer -= step;
    if (m_puffTimer <= 0.0f) {
        const int puff = math::randomInt(1, 4);
        for (int i = 0; i < puff; ++i) {
            auto bubble = std::make_unique<Bubble>();
            bubble->setPosition(m_source + math::Vector3D(math::randomFloat(-10.0f, 10.0f), 0.0f,
                                                          math::randomFloat(-10.0f, 10.0f)));
            bubble->setScale(math::randomFloat(0.5f, 2.0f));
            m_bubbles.push_back(std::move(bubble));
        }
        // Adding rather than assigning carries the leftover time, so puff timing does not depend
        // on the step size.
        m_puffTimer += math::randomFloat(0.25f, 2.0f);
    }
    // The index only advances when nothing is erased, because erase shifts the later bubbles down
    // into slot i.
    for (std::size_t i = 0; i < m_bubbles.size();) {
        m_bubbles[i]->update(step);
        if (m_bubbles[i]->isFinished())
            m_bubbles.erase(m_bubbles.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void BubbleEmitter::render(video::Canvas& canvas) {
    for (const auto& bubble : m_bubbles) bubble->render(canvas);
}

}  // namespace pirates
