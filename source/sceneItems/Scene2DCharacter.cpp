/*
 * Turns a dictionary's list of key frames into a non-looping frame list and, on each setTime,
 * takes the blended state of the current frame: position, scale, rotation and tint move towards
 * the next frame, while the skeleton name and offset come from the current frame alone. The
 * skeleton is looked up by that name and cached in m_skeleton, which starts null, so render shows
 * nothing until a setTime has found a frame with a skeleton that resolves. render draws that
 * skeleton at the offset, turned, scaled and tinted, and restores the canvas matrix and colour
 * afterwards.
 */
#include "sceneItems/Scene2DCharacter.h"

#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "misc/Log.h"
#include "scene/ComponentServices.h"
#include "video/Canvas.h"

namespace video {

namespace {

// Bounds the frames one character reads from data.
constexpr unsigned MAX_CHARACTER_FRAMES = 4096;

}  // namespace

// ---- key frames --------------------------------------------------------------------------------

Symbol Scene2DCharacter::Frame::typeName() const { return Symbol(u"scene2DCharacterFrame"); }

void Scene2DCharacter::Frame::read(const bang::Dictionary& dictionary) {
    static const Symbol translationKey(u"translation");
    static const Symbol scaleKey(u"scale");
    static const Symbol rotationKey(u"rotation");
    static const Symbol colorKey(u"color");
    static const Symbol skeletonKey(u"skeleton");
    static const Symbol skeletonOffsetKey(u"skeletonOffset");
    static const char16_t* const reader = u"video::Scene2DCharacter::Frame::read";
    // The base frame's keys are read first, then this frame's own fields.
    animation::Frame::read(dictionary);
    bang::lookup(dictionary, translationKey, bang::TYPE_ARRAY, translation, reader);
    bang::lookup(dictionary, scaleKey, bang::TYPE_ARRAY, scale, reader);
    bang::lookup(dictionary, rotationKey, bang::TYPE_NUM, rotation, reader);
    bang::lookup(dictionary, colorKey, bang::TYPE_ARRAY, color, reader);
    bang::lookup(dictionary, skeletonKey, bang::TYPE_SYMBOL, skeleton, reader);
    bang::lookup(dictionary, skeletonOffsetKey, bang::TYPE_ARRAY, skeletonOffset, reader);
}

void Scene2DCharacter::Frame::reset() {
    animation::Frame::reset();
    translation.set(0.0f, 0.0f);
    scale.set(1.0f, 1.0f);
    rotation = 0.0f;
    color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    skeleton = Symbol();
    skeletonOffset.set(0.0f, 0.0f);
}

// Both casts assume that `next` and `out` are Scene2DCharacter frames. Without a next frame the
// whole frame is copied, so the last frame holds. Otherwise f = blend(localTime) weights each
// field: with f = 0.5, a translation going from (0,0) to (10,4) gives (5,2).
void Scene2DCharacter::Frame::evaluate(const animation::Frame* next, float localTime, animation::Frame& out) const {
    Frame& state = static_cast<Frame&>(out);
    const Frame* to = static_cast<const Frame*>(next);
    if (!to) {
        // Copies the base frame's fields as well as this frame's own fields.
        state = *this;
        return;
    }
    const float f = blend(localTime);
    state.translation = lerp(f, translation, to->translation);
    state.scale = lerp(f, scale, to->scale);
    state.rotation = lerp(f, rotation, to->rotation);
    state.color = lerp(f, color, to->color);
    // The skeleton and its offset are not blended, so they change only when the next frame becomes
    // current.
    state.skeleton = skeleton;
    state.skeletonOffset = skeletonOffset;
}

// ---- the character -----------------------------------------------------------------------------

Symbol Scene2DCharacter::typeName() const { return Symbol(u"character"); }

// Without a "frames" key the frames held stay as they are. With the key, they are replaced and
// looping is turned off. Elements past MAX_CHARACTER_FRAMES are dropped with one log line.
// Non-dictionaries are skipped, so list positions can differ from array positions: [dict, 5, dict]
// gives two frames and logs frame 1.
void Scene2DCharacter::read(const bang::Dictionary& dictionary) {
    static const Symbol framesKey(u"frames");
    static const char16_t* const reader = u"video::Scene2DCharacter::read";
    Scene2DItem::read(dictionary);
    bang::Array frames;
    if (!bang::lookup(dictionary, framesKey, bang::TYPE_ARRAY, frames, reader)) return;
    m_frames.clear();
    m_frames.setLooping(false);
    for (unsigned i = 0; i < frames.size(); ++i) {
        if (i >= MAX_CHARACTER_FRAMES) {
            logReportf(u"%s: more than %u frames; the rest are left out", reader, MAX_CHARACTER_FRAMES);
            break;
        }
        const bang::Token& element = frames.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: frame %u is no dictionary; left out", reader, i);
            continue;
        }
        auto* frame = new Frame();
        frame->read(element.dictionary());
        m_frames.add(frame);
    }
}

// The skeleton time is the local time inside the current frame, so each frame's skeleton animation
// starts at 0. When there is no current frame, only m_skeleton is cleared, and the position, scale
// and tint keep their last values.
void Scene2DCharacter::setTime(float time) {
    m_frames.setTime(time);
    m_skeletonTime = m_frames.localTime();
    if (!m_frames.currentFrame()) {
        // Nothing to show without frames.
        m_skeleton = nullptr;
        return;
    }
    Frame state;
    m_frames.evaluate(state);
    // A name that resolves to no skeleton leaves m_skeleton null, and render then draws nothing.
    m_skeleton = game::skeletonNamed(state.skeleton);
    // The blended translation is a world position; setPosition stores the matching layer position
    // by the parallax rule.
    setPosition(state.translation);
    m_scale = state.scale;
    m_rotation = state.rotation;
    m_color = state.color;
    m_skeletonOffset = state.skeletonOffset;
}

// The offset is applied first, then the rotation about -z, then the scale, so the offset is not
// turned or scaled. Rotation and scale calls are skipped when they would change nothing. Tint is
// pushed only when the colour is not opaque white, and every push here has a matching pop.
void Scene2DCharacter::render(Canvas& canvas) {
    if (!m_skeleton) return;
    static const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    canvas.pushMatrix();
    canvas.translateXY(m_skeletonOffset.x, m_skeletonOffset.y);
    if (m_rotation != 0.0f) canvas.rotate(m_rotation, 0.0f, 0.0f, -1.0f);
    if (m_scale.x != 1.0f || m_scale.y != 1.0f) canvas.scale(m_scale.x, m_scale.y, 1.0f);
    const bool tinted = !(m_color == white);
    if (tinted) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
    }
    game::skeletonServices().render(*m_skeleton, m_skeletonTime, canvas);
    if (tinted) canvas.popColor();
    canvas.popMatrix();
}

// setTime(0) places the item at frame 0's position and offset. Clearing m_skeleton afterwards
// hides it until the next setTime, and scale, rotation and colour go back to their defaults.
void Scene2DCharacter::resetTime() {
    setTime(0.0f);
    m_skeleton = nullptr;
    m_skeletonTime = 0.0f;
    m_scale.set(1.0f, 1.0f);
    m_rotation = 0.0f;
    m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// The static_cast relies on read adding only Scene2DCharacter frames. Names that resolve to no
// skeleton are skipped.
void Scene2DCharacter::preload() {
    for (unsigned i = 0; i < m_frames.count(); ++i) {
        const auto* frame = static_cast<const Frame*>(m_frames.frame(i));
        if (animation::Skeleton* skeleton = game::skeletonNamed(frame->skeleton)) skeleton->preload(db());
    }
}

// The point is divided by the scale, the offset is subtracted, and the result is turned back by
// the rotation. For example, (10,4) with scale (2,2), offset (1,1) and rotation 0 gives (4,1). A
// zero scale component returns the point unchanged instead of dividing by zero.
math::Vector2D Scene2DCharacter::toLocal(const math::Vector2D& point) const {
    if (m_scale.x == 0.0f || m_scale.y == 0.0f) return point;
    math::Vector2D local(point.x / m_scale.x - m_skeletonOffset.x, point.y / m_scale.y - m_skeletonOffset.y);
    local.rotate(-m_rotation);
    return local;
}

}  // namespace video
