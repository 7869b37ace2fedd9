/*
 * Draws the puffer fish of the chains and moves two short-lived objects, the emptied puffer and
 * the shower pellet. The local helpers share one pattern: translate the canvas to a position, turn
 * it toward the camera when there is one, and draw either a billboard with a faint shadow or a
 * posed skeleton, restoring the matrix afterwards. Puffer picks its picture from its heading
 * through lookAt and shakes while frozen. PufferDepleted leaps and sinks under its own velocity;
 * Pellet flies to its target popping bubbles of every track, then splashes and fades.
 */
#include "PufferPopper/source/Puffer.h"

#include <cmath>

#include "PufferPopper/source/Bubble.h"
#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "billboard/Billboard3D.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pufferPopper {

namespace {

constexpr float SKELETON_SCALE = 0.03125f;

// Without a camera the picture keeps the current orientation.
void faceTheCamera(video::Canvas& canvas) {
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
}

// A billboard of the texture, `size` square, at the point of the current
// matrix, scaled and tinted.
void renderFlat(video::Canvas& canvas, Symbol texture, float size, const math::Vector3D& at,
                const math::Vector2D& scale, const Color& tint) {
    // A billboard is made for each draw; its position is relative to the current matrix.
    Billboard3D picture(db()->textureManager()->texture(texture));
    picture.setSize(math::Vector2D(size, size));
    picture.setPosition(at);
    picture.setInitialScale(scale);
    picture.setInitialColor(tint);
    picture.render(canvas);
}

// A picture with its faint shadow half as high below it.
void renderWithShadow(video::Canvas& canvas, Symbol texture, float size, const math::Vector2D& scale) {
    // The shadow is drawn first, 0.5 below, at half height, in black at alpha 0.2, so the picture
    // lies over it.
    renderFlat(canvas, texture, size, math::Vector3D(0.0f, -0.5f, 0.0f), math::Vector2D(1.0f, 0.5f),
               Color(0.0f, 0.0f, 0.0f, 0.2f));
    renderFlat(canvas, texture, size, math::Vector3D(), scale, Color());
}

void renderSkeletonAt(video::Canvas& canvas, Symbol name, float age, const math::Vector3D& at) {
    animation::Skeleton* skeleton = db()->skeletonManager()->skeleton(name);
    // A missing skeleton draws nothing and leaves the matrix untouched.
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(at);
    faceTheCamera(canvas);
    canvas.scale(SKELETON_SCALE, SKELETON_SCALE, SKELETON_SCALE);
    // The skeleton is posed at the given age, so the animation follows the caller's clock.
    skeleton->pose(age);
    skeleton->render(canvas);
    canvas.popMatrix();
}

void startMotion(Symbol procedure, const math::Vector3D& at) {
    // Without a current engine no script starts.
    if (PufferPopper* engine = currentEngine()) engine->startMotionScript(procedure, at, 0.0f, math::Vector3D());
}

}  // namespace

// ---- the chain's puffer ------------------------------------------------------------------------

Puffer::Look Puffer::lookAt(float heading) {
    static const Symbol SMALL(u"pufferSmall");
    static const Symbol BACK(u"pufferBack");
    Look look;
    look.texture = SMALL;
    // Bounds are strict: 180 gives "pufferBack", 135 and 90 give "pufferSmall" mirrored, and 270
    // or 0 give it unmirrored.
    if (heading > 135.0f && heading < 225.0f) {
        look.texture = BACK;
    } else if (heading > 0.0f && heading < 180.0f) {
        look.mirrored = true;
    }
    return look;
}

void Puffer::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol RISE(u"pufferRise");
    // A rising puffer shows only the rise skeleton, with no shadow or ice.
    if (isRising()) {
        renderSkeletonAt(canvas, RISE, m_age, m_position);
        return;
    }
    const Look look = lookAt(m_heading);
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    faceTheCamera(canvas);
    if (isFrozen()) {
        PufferPopper* engine = currentEngine();
        const float t = engine ? engine->time() : 0.0f;
        // bubbleWiggle 0.1 gives a shake of up to 5 degrees, the same angle about both axes,
        // following the engine's clock (0 without an engine) plus the freeze phase.
        const float a = 50.0f * options().bubbleWiggle * std::sin(4.0f * (phase() + t));
        canvas.rotate(a, 0.0f, 0.0f, -1.0f);
        canvas.rotate(a, 0.0f, 1.0f, 0.0f);
    }
    // A scale of -1 in x mirrors the picture.
    renderWithShadow(canvas, look.texture, 2.0f, math::Vector2D(look.mirrored ? -1.0f : 1.0f, 1.0f));
    // The ice is drawn after the puffer and slightly larger, 2.2 against 2.0.
    if (isFrozen()) renderIce(canvas, 2.2f);
    canvas.popMatrix();
}

// ---- the waiting puffer ------------------------------------------------------------------------

void PufferSubmerged::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol PICTURE(u"pufferSubmerged");
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    faceTheCamera(canvas);
    // The scale is applied before drawing, so the shadow is scaled with the picture.
    canvas.scale(m_scale.x, m_scale.y, 1.0f);
    renderWithShadow(canvas, PICTURE, 1.0f, math::Vector2D(1.0f, 1.0f));
    canvas.popMatrix();
}

// ---- the emptied puffer ------------------------------------------------------------------------

void PufferDepleted::startSinking() {
    // Clearing the velocity drops the leap; the age restarts so isFinished counts from here.
    m_velocity = math::Vector3D();
    m_sinking = true;
    m_age = 0.0f;
}

void PufferDepleted::update(float step) {
    static const Symbol SPLASH(u"chainEmpty");
    m_age += step;
    // Gravity of 20 units/s²: from the starting upward speed of 10, the leap peaks after 0.5 s and
    // is back at y 0 after about 1 s.
    m_velocity += math::Vector3D(0.0f, -20.0f * step, 0.0f);
    // While sinking the velocity is cut to 80% on every update, not per second.
    if (m_sinking) m_velocity *= 0.8f;
    m_position += math::scaled(m_velocity, step);
    // The splash is caught once, on the first update whose move leaves the puffer falling below y
    // 0; the velocity is halved and the sinking age starts at 0.
    if (!m_sinking && m_velocity.y < 0.0f && m_position.y < 0.0f) {
        startMotion(SPLASH, m_position);
        m_velocity *= 0.5f;
        m_sinking = true;
        m_age = 0.0f;
    }
}

void PufferDepleted::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol SINK(u"pufferSink");
    static const Symbol DEPLETED(u"pufferDepleted");
    renderSkeletonAt(canvas, m_sinking ? SINK : DEPLETED, m_age, m_position);
}

// ---- the shower pellet -------------------------------------------------------------------------

void Pellet::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Pellet::update(float step) {
    static const Symbol SPLASH(u"showerPelletSplash");
    m_stateTime += step;
    if (m_state == SPLASHING) {
        // The splash lasts 0.5 s before the pellet is finished.
        if (m_stateTime > 0.5f) setState(FINISHED);
        return;
    }
    if (m_state != FALLING) return;
    math::Vector3D move = m_target - m_position;
    const float most = options().showerSpeed * step;
    const float length = move.length();
    // Each update moves at most showerSpeed × step: speed 20 and step 0.05 allow 1 unit, so a
    // target 4 away is reached in four updates and the splash comes on the next. A gap under that
    // limit but over 0.1 is covered whole.
    if (length > most) {
        move *= most / length;
    } else if (length < 0.1f) {
        m_position = m_target;
        move = math::Vector3D();
        startMotion(SPLASH, m_position);
        setState(SPLASHING);
    }
    m_position += move;
    // Bubbles are checked after every falling move, including the update that splashes.
    popBubblesNear();
}

void Pellet::popBubblesNear() {
    PufferPopper* engine = currentEngine();
    Level* level = engine ? engine->normalLevel() : nullptr;
    if (!level) return;
    for (unsigned t = 0; t < level->trackCount(); ++t) {
        Track& track = level->track(t);
        for (unsigned c = 0; c < track.chainCount(); ++c) {
            Chain& chain = track.chain(c);
            for (unsigned b = 0; b < chain.bubbleCount(); ++b) {
                Bubble& bubble = chain.bubbleAt(b);
                if (!bubble.isPopped() && (bubble.position() - m_position).lengthSquared() < 1.0f) bubble.pop();
            }
        }
    }
}

void Pellet::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol PICTURE(u"showerPellet");
    if (m_state == FINISHED) return;
    // The alpha falls from 1 to 0 over the 0.5 s splash: 0.25 s into it, it is 0.5.
    const float alpha = m_state == FALLING ? 1.0f : 1.0f - m_stateTime / 0.5f;
    Billboard3D pellet;
    pellet.setDefinition(db(), PICTURE);
    pellet.setAlignment(2);
    pellet.setPosition(m_position);
    pellet.setInitialRotation(45.0f);
    // The first draw is a long thin streak at half the alpha, the second a small square at full
    // alpha, both from the same billboard.
    pellet.setInitialScale(math::Vector2D(0.015625f, 0.125f));
    pellet.setInitialColor(Color(1.0f, 1.0f, 1.0f, alpha * 0.5f));
    pellet.render(canvas);
    pellet.setInitialScale(math::Vector2D(0.03125f, 0.03125f));
    pellet.setInitialColor(Color(1.0f, 1.0f, 1.0f, alpha));
    pellet.render(canvas);
}

}  // namespace pufferPopper
