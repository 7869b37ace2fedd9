/*
 * Runs the rainbow-missile charge meter as a small state machine: addCharge raises the target
 * charge m_charge, and update drains it while the mode runs and moves the displayed m_shownCharge
 * toward it at a limited rate. When the shown charge touches 1 or 0, activate or deactivate flips
 * m_active, tells the normal level and starts a one-shot animation; update then chains one-shot
 * animations by their skeleton durations. draw poses the skeleton of the current animation with
 * this object installed on its node "meter", so the node calls render, which builds the two-half
 * bar from billboards in that node's frame.
 */
#include "PufferPopper/source/Supercharger.h"

#include <algorithm>
#include <cmath>

#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Canvas.h"

namespace pufferPopper {

namespace {

// Only the three one-shot animations and CHARGING have their own skeletons; IDLE, DISCHARGING and
// any other value fall to the plain "pufferPopperMeter" skeleton.
Symbol meterSkeleton(std::int32_t animation) {
    switch (animation) {
        case Supercharger::CHARGING: return Symbol(u"pufferPopperMeterCharging");
        case Supercharger::DISCHARGE_BEGIN: return Symbol(u"pufferPopperMeterDischargeBegin");
        case Supercharger::DISCHARGING: return Symbol(u"pufferPopperMeterDischarging");
        case Supercharger::DISCHARGE_END: return Symbol(u"pufferPopperMeterDischargeEnd");
        default: return Symbol(u"pufferPopperMeter");
    }
}

// Null when there is no engine or it has no normal level; every caller checks before notifying.
Level* meterLevel() {
    PufferPopper* engine = currentEngine();
    return engine ? engine->normalLevel() : nullptr;
}

// Keeps the left fraction of the picture.
void keepLeft(Billboard2D& picture, float fraction) {
    // Corners 0 and 3 give the left and right u; corners 2 and 3 move in to u. For example, left
    // 0.2, right 0.6 and fraction 0.5 give u 0.4 and half the width; the position is unchanged, so
    // the picture shrinks toward its left edge.
    const float left = picture.texCoord(0).x;
    const float right = picture.texCoord(3).x;
    const float u = left + (right - left) * fraction;
    picture.setTexCoord(2, math::Vector2D(u, picture.texCoord(2).y));
    picture.setTexCoord(3, math::Vector2D(u, picture.texCoord(3).y));
    picture.setSize(math::Vector2D(picture.size().x * fraction, picture.size().y));
}

// Keeps the right fraction of the picture.
void keepRight(Billboard2D& picture, float fraction) {
    const float left = picture.texCoord(0).x;
    const float right = picture.texCoord(3).x;
    const float u = right - (right - left) * fraction;
    picture.setTexCoord(0, math::Vector2D(u, picture.texCoord(0).y));
    picture.setTexCoord(1, math::Vector2D(u, picture.texCoord(1).y));
    // Moving the position right by the dropped width keeps the right edge in place; for example,
    // width 100 and fraction 0.25 move the position by 75 and leave a width of 25.
    picture.setPosition(picture.position().x + picture.size().x * (1.0f - fraction), picture.position().y);
    picture.setSize(math::Vector2D(picture.size().x * fraction, picture.size().y));
}

}  // namespace

// Built once; without a database or definition m_particleSystem stays null, and update and draw
// check it before use.
Supercharger::Supercharger() {
    if (KorveldDatabase* database = db())
        if (ParticleSystemDefinition* definition =
                database->particleSystemFactory()->particleSystemDefinition(Symbol(u"pufferPopperMeter")))
            m_particleSystem.reset(definition->create());
}

Supercharger::~Supercharger() = default;

void Supercharger::addCharge(float amount) {
    // A NaN or infinite amount is dropped before it can reach the clamp and stick in m_charge.
    if (!std::isfinite(amount)) return;
    m_charge = std::clamp(m_charge + amount * options().rainbowMissileModeChargeScale, 0.0f, 1.0f);
    // The snap to exactly 1 matters because update only activates when the shown charge equals 1;
    // for example, 0.9 plus a scaled 0.06 gives 0.96, which becomes 1.
    if (m_charge > 0.95f) m_charge = 1.0f;
    // setAnimation ignores a repeat, so charges landing during CHARGING do not restart it.
    if (!m_active) setAnimation(CHARGING);
    if (PufferPopper* engine = currentEngine()) engine->tutorialEvent(Symbol(u"introSupercharger"));
}

void Supercharger::update(float step) {
    m_time += step;
    m_cooldown = std::fmax(m_cooldown - step, 0.0f);
    if (m_active) {
        if (m_particleSystem) m_particleSystem->update(step);
        const float duration = options().rainbowMissileModeDischargeDuration;
        // Drain is a fraction per step; duration 5 s and step 0.1 drain 0.02, and a non-positive
        // duration empties the charge in one step.
        const float drain = duration > 0.0f ? step / duration : 1.0f;
        m_charge = std::clamp(m_charge - drain, 0.0f, 1.0f);
    }
    m_animationTime += step;
    // A negative length marks IDLE and DISCHARGING, which never end on their own; a length of 0
    // (no skeleton) ends on the first positive step.
    if (m_animationLength >= 0.0f && m_animationLength < m_animationTime) {
        if (m_animation == CHARGING || m_animation == DISCHARGE_END) setAnimation(IDLE);
        else if (m_animation == DISCHARGE_BEGIN) setAnimation(DISCHARGING);
    }
    // Leaves before the activation checks, so m_active only changes on a frame where the shown
    // charge moved.
    if (m_shownCharge == m_charge) return;
    // At 60 steps a second the limit is about 0.0056 per step, so an empty bar takes about 3 s to
    // fill.
    const float limit = 0.333f * step;
    m_shownCharge = std::clamp(m_shownCharge + std::clamp(m_charge - m_shownCharge, -limit, limit), 0.0f, 1.0f);
    // The inner clamp stops exactly at m_charge, so a snapped charge of 1 makes the shown charge
    // exactly 1, and a fully drained charge brings it to exactly 0. Resetting m_time restarts the
    // glow pulse and the border animation at phase 0.
    if (m_shownCharge == 1.0f && !m_active) {
        m_active = true;
        m_time = 0.0f;
        activate();
    } else if (m_shownCharge == 0.0f && m_active) {
        m_active = false;
        m_time = 0.0f;
        deactivate();
    }
}

// Lengths come from skeleton durations only for the one-shot animations; a missing database or
// skeleton gives 0, so update moves on at once.
void Supercharger::setAnimation(std::int32_t animation) {
    if (animation == m_animation) return;
    m_animation = animation;
    m_animationTime = 0.0f;
    m_animationLength = -1.0f;
    if (animation == CHARGING || animation == DISCHARGE_BEGIN || animation == DISCHARGE_END) {
        animation::Skeleton* skeleton = db() ? db()->skeletonManager()->skeleton(meterSkeleton(animation)) : nullptr;
        m_animationLength = skeleton ? skeleton->duration() : 0.0f;
    }
}

void Supercharger::activate() {
    setAnimation(DISCHARGE_BEGIN);
    // Clearing the cooldown lets mayFire be true on the first frame of the mode.
    m_cooldown = 0.0f;
    if (Level* level = meterLevel()) level->superchargerActivated();
    if (PufferPopper* engine = currentEngine()) engine->tutorialEvent(Symbol(u"superchargerActivated"));
}

void Supercharger::deactivate() {
    setAnimation(DISCHARGE_END);
    if (Level* level = meterLevel()) level->superchargerDeactivated();
}

void Supercharger::draw(video::Canvas& canvas) {
    animation::Skeleton* skeleton = db() ? db()->skeletonManager()->skeleton(meterSkeleton(m_animation)) : nullptr;
    if (skeleton) {
        animation::Node* meter = skeleton->node(Symbol(u"meter"));
        // The override is set only while this skeleton renders and is removed afterwards, so the
        // shared skeleton's node does not keep pointing at this meter.
        if (meter) meter->setOverride(this);
        skeleton->pose(m_animationTime);
        skeleton->render(canvas);
        if (meter) meter->setOverride(nullptr);
    }
    if (m_active && m_particleSystem) m_particleSystem->render(canvas);
}

void Supercharger::render(video::Canvas& canvas) {
    KorveldDatabase* database = db();
    if (!database) return;
    // Pictures are rebuilt on every call, so keepLeft and keepRight always trim full-size pictures
    // rather than those trimmed on the previous frame.
    auto picture = [&](const char16_t* name) { return Billboard2D(database, Symbol(name)); };
    Billboard2D emptyLeft = picture(u"pufferPopperMeterEmptyLeft");
    Billboard2D emptyRight = picture(u"pufferPopperMeterEmptyRight");
    const float widthLeft = emptyLeft.size().x;
    const float widthRight = emptyRight.size().x;
    const float gap = 5.0f;
    const float total = widthLeft + widthRight + gap;
    // pulse stays in 0..1, starts at 0.5 when m_time is 0 and repeats every 2π/6, about 1.05 s.
    const float pulse = 1.0f - (std::sin(6.0f * m_time) + 1.0f) * 0.5f;
    struct Half {
        const char16_t* fill[2];
        const char16_t* glow[2];
        const char16_t* back[2];
    };
    // Index the outer array by side (0 left, 1 right) and each pair by mode (0 charging, 1
    // active).
    const Half halves[2] = {
        {{u"pufferPopperMeterChargingLeft", u"pufferPopperMeterDischargingLeft"},
         {u"pufferPopperMeterChargingLeft", u"pufferPopperMeterDischarging2Left"},
         {u"pufferPopperMeterEmptyLeft", u"pufferPopperMeterEmptyGlowLeft"}},
        {{u"pufferPopperMeterChargingRight", u"pufferPopperMeterDischargingRight"},
         {u"pufferPopperMeterChargingRight", u"pufferPopperMeterDischarging2Right"},
         {u"pufferPopperMeterEmptyRight", u"pufferPopperMeterEmptyGlowRight"}},
    };
    const int mode = m_active ? 1 : 0;
    for (int side = 0; side < 2; ++side) {
        Billboard2D fill = picture(halves[side].fill[mode]);
        Billboard2D glow = picture(halves[side].glow[mode]);
        Billboard2D back = picture(halves[side].back[mode]);
        float keep = 0.0f;
        float shift = 0.0f;
        if (side == 0) {
            // The left half fills against the whole bar length. For example, with widths 100 and
            // 100, total is 205, so a shown charge of 0.25 keeps 51.25 / 100 = 0.5125 and the left
            // half is full near 0.49. The right half fills over the second half of the charge:
            // 0.75 keeps 0.5.
            keep = fill.size().x > 0.0f ? m_shownCharge * total / fill.size().x : 0.0f;
            shift = -(widthLeft + gap) * 0.5f + 5.0f;
        } else {
            keep = (m_shownCharge - 0.5f) * 2.0f;
            shift = (widthRight + gap) * 0.5f;
        }
        keep = std::clamp(keep, 0.0f, 1.0f);
        // The back picture keeps the complement from the right, so fill and back together cover
        // the whole half; the right fill is stretched 1%, capped at 1.
        keepLeft(fill, side == 0 ? keep : std::fmin(keep * 1.01f, 1.0f));
        keepLeft(glow, side == 0 ? keep : std::fmin(keep * 1.01f, 1.0f));
        keepRight(back, 1.0f - keep);
        canvas.pushMatrix();
        canvas.translate(shift, 0.0f, 0.0f);
        fill.render(canvas);
        if (m_active) {
            canvas.pushColor();
            canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, pulse));
            glow.render(canvas);
            canvas.popColor();
        }
        back.render(canvas);
        canvas.popMatrix();
    }
    // The moving border appears only away from empty, full and the middle gap. Its x maps charge 0
    // to -total/2 and 1 to +total/2; for example, total 205 and charge 0.25 put it at -51.25.
    if ((m_shownCharge > 0.0f && m_shownCharge < 0.48f) || (m_shownCharge > 0.52f && m_shownCharge < 0.97f)) {
        if (animation::Skeleton* border = database->skeletonManager()->skeleton(Symbol(u"pufferPopperMeterBorder"))) {
            canvas.pushMatrix();
            canvas.translate(m_shownCharge * total - total * 0.5f, 4.0f, 0.0f);
            canvas.scale(1.0f, 0.65f, 1.0f);
            border->pose(m_time);
            border->render(canvas);
            canvas.popMatrix();
        }
    }
}

}  // namespace pufferPopper
