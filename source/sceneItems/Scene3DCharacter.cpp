/*
 * The 3D counterpart of the 2D character. Key frames hold a 3D translation and skeleton offset, a
 * 2D scale, a rotation, a colour and a skeleton name, and the list can be made to loop by "loop".
 * setTime places the item at the frame's translation plus offset and stores only the skeleton's
 * name. render3D, localBounds and hitTest each look the skeleton up again through currentSkeleton.
 * Drawing happens only in the pass equal to Symbol::empty().
 */
#include "sceneItems/Scene3DCharacter.h"

#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/LookupTruth.h"
#include "misc/Log.h"
#include "scene/ComponentServices.h"
#include "video/Canvas.h"

namespace video {

namespace {

// Bounds the key frames one 3D character reads from data.
constexpr unsigned MAX_SCENE3D_CHARACTER_FRAMES = 4096;

}  // namespace

// ---- key frames --------------------------------------------------------------------------------

Symbol Scene3DCharacter::Frame::typeName() const { return Symbol(u"scene3DCharacterFrame"); }

void Scene3DCharacter::Frame::read(const bang::Dictionary& dictionary) {
    static const Symbol translationKey(u"translation");
    static const Symbol scaleKey(u"scale");
    static const Symbol rotationKey(u"rotation");
    static const Symbol colorKey(u"color");
    static const Symbol skeletonKey(u"skeleton");
    static const Symbol skeletonOffsetKey(u"skeletonOffset");
    static const char16_t* const reader = u"video::Scene3DCharacter::Frame::read";
    // The base frame's keys are read first, then this frame's own fields.
    animation::Frame::read(dictionary);
    bang::lookup(dictionary, translationKey, bang::TYPE_ARRAY, translation, reader);
    bang::lookup(dictionary, scaleKey, bang::TYPE_ARRAY, scale, reader);
    bang::lookup(dictionary, rotationKey, bang::TYPE_NUM, rotation, reader);
    bang::lookup(dictionary, colorKey, bang::TYPE_ARRAY, color, reader);
    bang::lookup(dictionary, skeletonKey, bang::TYPE_SYMBOL, skeleton, reader);
    bang::lookup(dictionary, skeletonOffsetKey, bang::TYPE_ARRAY, skeletonOffset, reader);
}

void Scene3DCharacter::Frame::reset() {
    animation::Frame::reset();
    translation.set(0.0f, 0.0f, 0.0f);
    scale.set(1.0f, 1.0f);
    rotation = 0.0f;
    color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    skeleton = Symbol();
    skeletonOffset.set(0.0f, 0.0f, 0.0f);
}

// Both casts assume that `next` and `out` are Scene3DCharacter frames. Without a next frame the
// whole frame is copied. The translation blends in 3D through lerpVector3D, while the skeleton
// name and offset come from this frame unblended.
void Scene3DCharacter::Frame::evaluate(const animation::Frame* next, float localTime, animation::Frame& out) const {
    Frame& state = static_cast<Frame&>(out);
    const Frame* to = static_cast<const Frame*>(next);
    if (!to) {
        state = *this;
        return;
    }
    const float f = blend(localTime);
    state.translation = lerpVector3D(f, translation, to->translation);
    state.scale = lerp(f, scale, to->scale);
    state.rotation = lerp(f, rotation, to->rotation);
    state.color = lerp(f, color, to->color);
    state.skeleton = skeleton;
    state.skeletonOffset = skeletonOffset;
}

// ---- the character -----------------------------------------------------------------------------

Symbol Scene3DCharacter::typeName() const { return Symbol(u"character"); }

// "frames", when present, replaces the frames held, up to MAX_SCENE3D_CHARACTER_FRAMES, and skips
// non-dictionaries with a log line. Unlike the 2D character, replacing the frames does not change
// looping.
void Scene3DCharacter::read(const bang::Dictionary& dictionary) {
    static const Symbol framesKey(u"frames");
    static const Symbol loopKey(u"loop");
    static const char16_t* const reader = u"video::Scene3DCharacter::read";
    Scene3DItem::read(dictionary);
    bang::Array frames;
    if (bang::lookup(dictionary, framesKey, bang::TYPE_ARRAY, frames, reader)) {
        m_frames.clear();
        for (unsigned i = 0; i < frames.size(); ++i) {
            if (i >= MAX_SCENE3D_CHARACTER_FRAMES) {
                logReportf(u"%s: more than %u frames; the rest are left out", reader, MAX_SCENE3D_CHARACTER_FRAMES);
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
    // Looping changes only when "loop" is present, whether or not "frames" is.
    bool loop = false;
    if (bang::lookupTruth(dictionary, loopKey, loop)) m_frames.setLooping(loop);
}

// The skeleton time is the current frame's local time. With no current frame only the name is
// cleared, and the placement, scale and tint keep their last values.
void Scene3DCharacter::setTime(float time) {
    m_frames.setTime(time);
    m_skeletonTime = m_frames.localTime();
    if (!m_frames.currentFrame()) {
        // Nothing to show without frames.
        m_skeletonName = Symbol();
        return;
    }
    Frame state;
    m_frames.evaluate(state);
    const math::Vector3D& at = state.translation;
    const math::Vector3D& offset = state.skeletonOffset;
    // The offset is folded into the position here rather than applied while drawing. For example,
    // translation (1,2,3) and offset (0,1,0) place the item at (1,3,3).
    setPosition(math::Vector3D(at.x + offset.x, at.y + offset.y, at.z + offset.z));
    m_scale = state.scale;
    m_rotation = state.rotation;
    m_color = state.color;
    m_skeletonName = state.skeleton;
}

// The skeleton is looked up by name on every call, not cached.
animation::Skeleton* Scene3DCharacter::currentSkeleton() const { return game::skeletonNamed(m_skeletonName); }

// Any other pass draws nothing. applyPlacement sets the transform inside the pushed matrix. Tint
// is pushed only for a colour other than opaque white, and is popped before the matrix.
void Scene3DCharacter::render3D(Canvas& canvas, Symbol pass) {
    if (pass != Symbol::empty()) return;
    animation::Skeleton* skeleton = currentSkeleton();
    if (!skeleton) return;
    static const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    canvas.pushMatrix();
    applyPlacement(canvas);
    const bool tinted = !(m_color == white);
    if (tinted) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
    }
    game::skeletonServices().render(*skeleton, m_skeletonTime, canvas);
    if (tinted) canvas.popColor();
    canvas.popMatrix();
}

// dynamic_cast skips any frame of another type instead of assuming the type.
void Scene3DCharacter::preload() {
    for (unsigned i = 0; i < m_frames.count(); ++i) {
        const auto* frame = dynamic_cast<const Frame*>(m_frames.frame(i));
        if (!frame) continue;
        if (animation::Skeleton* skeleton = game::skeletonNamed(frame->skeleton)) skeleton->preload(db());
    }
}

// Returns the skeleton's bounds hint, or a default-constructed Rectangle when no skeleton
// resolves.
math::Rectangle Scene3DCharacter::localBounds() const {
    animation::Skeleton* skeleton = currentSkeleton();
    return skeleton ? skeleton->boundsHint() : math::Rectangle();
}

// The skeleton is posed at the current skeleton time first, so nodeAt tests the pose that was
// drawn. With a skeleton the `shape` argument is not used; without one the base hitTest decides.
bool Scene3DCharacter::hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color& color) {
    animation::Skeleton* skeleton = currentSkeleton();
    if (!skeleton) return Scene3DItem::hitTest(point, shape, color);
    skeleton->pose(m_skeletonTime);
    return skeleton->nodeAt(point, nullptr, color) != nullptr;
}

}  // namespace video
