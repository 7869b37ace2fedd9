/*
 * Keeps a 2D vector and up to three owned key-frame lists (shared, x, y), and turns them into
 * values, copies and the binary form. Every list change goes through replace, so each slot owns
 * its list alone and the old list is deleted when a new one arrives. The duration, looping and
 * settling queries hand the three slots to the value_form helpers. Serialization writes and reads
 * the slots in the fixed order shared, x, y, the same order the flag bits follow, so the reader
 * learns from the flags which lists come next.
 */
#include "math/AnimatedVector2D.h"

#include "file/Serialization.h"
#include "math/AnimatedValueForm.h"
#include "math/FrameList.h"

namespace animation {

namespace {

void replace(math::FrameList*& slot, math::FrameList* frames) {
    // Setting the list a slot already holds must not delete it, because the caller's pointer is
    // that same object; null over null also ends here.
    if (frames == slot) return;
    delete slot;
    slot = frames;
}

}  // namespace

AnimatedVector2D::~AnimatedVector2D() {
    delete m_framesBoth;
    delete m_framesX;
    delete m_framesY;
}

AnimatedVector2D::AnimatedVector2D(const AnimatedVector2D& other)
    : m_value(other.m_value),
      m_framesBoth(value_form::cloneList(other.m_framesBoth)),
      m_framesX(value_form::cloneList(other.m_framesX)),
      m_framesY(value_form::cloneList(other.m_framesY)) {}

AnimatedVector2D& AnimatedVector2D::operator=(const AnimatedVector2D& other) {
    if (&other == this) return *this;
    m_value = other.m_value;
    replace(m_framesBoth, value_form::cloneList(other.m_framesBoth));
    replace(m_framesX, value_form::cloneList(other.m_framesX));
    replace(m_framesY, value_form::cloneList(other.m_framesY));
    return *this;
}

bool AnimatedVector2D::settles(float& from) const { return value_form::allSettle({m_framesBoth, m_framesX, m_framesY}, from); }

bool AnimatedVector2D::isLooping() const { return value_form::anyLooping({m_framesBoth, m_framesX, m_framesY}); }

float AnimatedVector2D::duration() const { return value_form::longestDuration({m_framesBoth, m_framesX, m_framesY}); }

math::Vector2D AnimatedVector2D::value(float time) const {
    // A component's own list wins and the shared list is the fallback. The shared list is
    // evaluated once per component from that component's plain value, so with only a shared list
    // and value (1, 2) the two results may differ.
    const math::FrameList* x = m_framesX ? m_framesX : m_framesBoth;
    const math::FrameList* y = m_framesY ? m_framesY : m_framesBoth;
    return math::Vector2D(x ? x->evaluate(m_value.x, time) : m_value.x, y ? y->evaluate(m_value.y, time) : m_value.y);
}

void AnimatedVector2D::setFrames(math::FrameList* frames) { replace(m_framesBoth, frames); }
void AnimatedVector2D::setFramesX(math::FrameList* frames) { replace(m_framesX, frames); }
void AnimatedVector2D::setFramesY(math::FrameList* frames) { replace(m_framesY, frames); }

bool AnimatedVector2D::isEmpty() const {
    return m_value.x == 0.0f && m_value.y == 0.0f && !value_form::isStored(m_framesBoth) &&
           !value_form::isStored(m_framesX) && !value_form::isStored(m_framesY);
}

bool AnimatedVector2D::hasBinaryForm() const {
    return value_form::hasBinaryForm(m_framesBoth) && value_form::hasBinaryForm(m_framesX) &&
           value_form::hasBinaryForm(m_framesY);
}

bool AnimatedVector2D::serialize(std::FILE* file) const {
    const math::FrameList* lists[3] = {m_framesBoth, m_framesX, m_framesY};
    for (const math::FrameList* list : lists)
        if (!value_form::hasBinaryForm(list)) return list->serialize(file);   // refuses with its log line
    const bool storeValue = m_value.x != 0.0f || m_value.y != 0.0f;
    unsigned char flags = storeValue ? 1u : 0u;
    for (unsigned i = 0; i < 3; ++i)
        if (value_form::isStored(lists[i])) flags |= static_cast<unsigned char>(2u << i);
    if (!file::serializeUChar(flags, file)) return false;
    if (storeValue && !m_value.serialize(file)) return false;
    // The lists follow the value in slot order, so a reader walking the same flag bits finds each
    // list where it expects it.
    for (const math::FrameList* list : lists)
        if (value_form::isStored(list) && !list->serialize(file)) return false;
    return true;
}

bool AnimatedVector2D::deserialize(file::BufferBinary& buffer) {
    m_value = math::Vector2D();
    math::FrameList** slots[3] = {&m_framesBoth, &m_framesX, &m_framesY};
    // Existing lists are deleted before reading, so a failed read never leaves lists from before
    // the call.
    for (math::FrameList** slot : slots) replace(*slot, nullptr);
    unsigned char flags = 0;
    if (!file::deserializeUChar(flags, buffer)) return false;
    if ((flags & 1u) && !m_value.deserialize(buffer)) return false;
    for (unsigned i = 0; i < 3; ++i) {
        if (!(flags & (2u << i))) continue;
        *slots[i] = value_form::readList(buffer);
        // On a failure, the lists read before it stay set and the later slots stay null.
        if (!*slots[i]) return false;
    }
    return true;
}

}  // namespace animation
