/*
 * Drives the mermaid as a timed state machine: setState enters a state once, resetting the state
 * clock and choosing a skeleton, and update advances both clocks and moves on when a state's time
 * or animation runs out. She shares the selector's held fish with the selector: while she is busy
 * she updates and draws it at her hand, and halfway through the swap animation she asks the
 * selector for a new one. Her positions come from the level's current room, and pointOf maps
 * skeleton nodes into the world with the same mirrored scale that render draws with.
 */
#include "FishSwap/source/Mermaid.h"

#include <cmath>

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/Selector.h"
#include "animation/Skeleton.h"
#include "math/Interpolation.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Canvas.h"

namespace fishSwap {

namespace {

const Symbol& swapSkeleton() {
    static const Symbol NAME(u"mermaidSwap");
    return NAME;
}
const Symbol& openFanSkeleton() {
    static const Symbol NAME(u"mermaidOpenFan");
    return NAME;
}
const Symbol& fanRaisedSkeleton() {
    static const Symbol NAME(u"mermaidFanRaised");
    return NAME;
}

// Without an engine nothing runs; runNow is passed on to the engine unchanged.
void runMermaidScript(Symbol name, const math::Vector3D& at, bool runNow) {
    if (FishSwap* engine = currentEngine()) engine->callScriptAtWorldPosition(name, at, runNow);
}

}  // namespace

// m_state starts at 7, outside every state, so this setState(IDLE) is not skipped as a repeat and
// picks the first skeleton.
Mermaid::Mermaid(Level& level) : m_level(level) { setState(IDLE); }

void Mermaid::setSkeleton(Symbol name) {
    // Choosing the skeleton already shown keeps its clock, so only a change of skeleton restarts
    // an animation.
    if (name == m_skeleton) return;
    m_skeleton = name;
    m_skeletonTime = 0.0f;
}

float Mermaid::skeletonDuration() const {
    animation::Skeleton* skeleton = game::creatureSkeleton(m_skeleton);
    return skeleton ? skeleton->duration() : 0.0f;
}

void Mermaid::setState(int state) {
    static const Symbol PRE_DISCARD_FISH(u"preDiscardFish");
    static const Symbol DISCARD_FISH(u"discardFish");
    static const Symbol LONELY_FISH(u"lonelyFish");
    static const Symbol SWIM(u"mermaidSwim");
    static const Symbol CELEBRATE(u"mermaidCelebrate");
    if (state == m_state) return;
    m_state = state;
    m_time = 0.0f;
    switch (state) {
    // Coming out of a swap she keeps the fan raised; otherwise, as at construction, she opens it
    // first, and update switches to the raised fan when that animation ends.
    case IDLE: setSkeleton(m_skeleton == swapSkeleton() ? fanRaisedSkeleton() : openFanSkeleton()); break;
    case PRE_DISCARD:
        if (Fish* held = m_level.selector().fish()) {
            held->setAttracted(true);
            runMermaidScript(PRE_DISCARD_FISH, held->position(), false);
        }
        break;
    case DISCARD:
        if (FishSwap* engine = currentEngine()) engine->tutorialEvent(LONELY_FISH);
        // m_swapped guards the single exchange that update makes halfway through this animation.
        m_swapped = false;
        setSkeleton(swapSkeleton());
        if (Fish* held = m_level.selector().fish()) runMermaidScript(DISCARD_FISH, held->position(), false);
        break;
    case MOVING:
    case SWIMMING_AWAY:
        // Both states play the swim skeleton, and she is turned to face right whatever the room.
        m_facingRight = true;
        setSkeleton(SWIM);
        break;
    case CELEBRATING: setSkeleton(CELEBRATE); break;
    default: break;
    }
}

void Mermaid::placeInRoom() {
    const Room* room = m_level.currentRoom();
    if (!room) return;
    m_position = room->mermaidPosition();
    // For example, a mermaid point at x 100 with the camera at x 400 makes her face right.
    m_facingRight = room->mermaidPosition().x < room->cameraPosition().x;
}

void Mermaid::goIdle() {
    setState(IDLE);
    placeInRoom();
}

void Mermaid::celebrate() {
    setState(CELEBRATING);
    placeInRoom();
}

void Mermaid::moveToCurrentRoom() {
    setState(MOVING);
    // The offset from where she is now to the new room's point; update eases it away over
    // mermaidMoveDuration.
    if (const Room* room = m_level.currentRoom()) m_offset = room->mermaidPosition() - m_position;
}

math::Vector3D Mermaid::pointOf(Symbol skeleton, Symbol node, float time) {
    animation::Skeleton* posed = game::creatureSkeleton(skeleton);
    math::Vector3D at;
    // A missing skeleton or node falls back to her own position.
    if (!posed || !game::posedNodeOrigin(*posed, time, node, at)) return m_position;
    // Node x is mirrored with her facing and x and y are scaled, but z is not: a node at (10, 20,
    // 5) facing left lands at her position plus (-8.5, 17, 5).
    const float scaleX = m_facingRight ? SCALE : -SCALE;
    return m_position + math::Vector3D(at.x * scaleX, at.y * SCALE, at.z);
}

math::Vector3D Mermaid::swapPoint() {
    static const Symbol SWAP(u"swap");
    return pointOf(swapSkeleton(), SWAP, 0.0f);
}

void Mermaid::update(float step) {
    static const Symbol BUBBLES(u"bubbles");
    static const Symbol DISCARD_TRANSFORMED(u"discardFishTransformed");
    // A gone mermaid also stops both clocks.
    if (m_state == GONE) return;
    m_time += step;
    m_skeletonTime += step;
    Selector& selector = m_level.selector();
    switch (m_state) {
    case IDLE:
        // Only the opening fan ends by itself; its bubbles script runs at the node's place at the
        // animation's end.
        if (m_skeleton == openFanSkeleton() && m_skeletonTime >= skeletonDuration()) {
            runMermaidScript(openFanSkeleton(), pointOf(openFanSkeleton(), BUBBLES, m_skeletonTime), true);
            setSkeleton(fanRaisedSkeleton());
        }
        break;
    case PRE_DISCARD:
        // The selector leaves its fish alone while she is busy, so she updates it here.
        if (Fish* held = selector.fish()) held->update(step);
        if (m_time > 2.0f) setState(DISCARD);
        break;
    case DISCARD: {
        const math::Vector3D hand = swapPoint();
        if (Fish* held = selector.fish()) {
            held->setHome(hand);
            held->update(step);
        }
        const float duration = skeletonDuration();
        // With a 1.2 s swap animation the new fish appears after 0.6 s, once.
        if (m_skeletonTime > duration / 2.0f && !m_swapped) {
            runMermaidScript(DISCARD_TRANSFORMED, hand, true);
            selector.giveNewFish();
            if (Fish* fresh = selector.fish()) fresh->setPosition(hand);
            m_swapped = true;
        }
        // goIdle then picks the raised fan, since the current skeleton is still the swap.
        if (m_skeletonTime > duration) goIdle();
        break;
    }
    case MOVING: {
        const Room* room = m_level.currentRoom();
        const float duration = options().mermaidMoveDuration;
        if (m_time > duration) {
            // The level's state is read only when the glide ends, choosing celebration or idling.
            if (m_level.state() == LevelServices::COMPLETING)
                celebrate();
            else
                goIdle();
        } else if (room) {
            // u runs from 1 down to 0, so she starts at her old position (the full offset) and
            // ends on the room's point.
            const float u = 1.0f - m_time / duration;
            m_position = room->mermaidPosition() - math::scaled(m_offset, math::easeInOutCosine(u));
        }
        break;
    }
    case CELEBRATING:
        if (m_time > 3.0f) setState(SWIMMING_AWAY);
        break;
    case SWIMMING_AWAY:
        // 400 units a second for 5 s carries her about 2000 units to the right.
        m_position.x += 400.0f * step;
        if (m_time > 5.0f) setState(GONE);
        break;
    default: break;
    }
}

void Mermaid::render(video::Canvas& canvas) {
    if (m_state == GONE) return;
    // The held fish is drawn before her skeleton, so she appears over it.
    if (isBusy())
        if (Fish* held = m_level.selector().fish()) held->render(canvas);
    animation::Skeleton* skeleton = game::creatureSkeleton(m_skeleton);
    if (!skeleton) return;
    skeleton->pose(m_skeletonTime);
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    canvas.scale(m_facingRight ? SCALE : -SCALE, SCALE, 1.0f);
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace fishSwap
