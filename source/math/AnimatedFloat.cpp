/*
 * Keeps a plain float and at most one owned key-frame list. value evaluates the list from the
 * plain value, or returns the plain value alone. The binary form is a flag byte (1 for a non-zero
 * value, 2 for a stored list), then the float, then the list. deserialize resets to zero and no
 * list before it reads.
 */
#include "math/AnimatedFloat.h"

#include "file/Serialization.h"
#include "math/AnimatedValueForm.h"
#include "math/FrameList.h"

namespace animation {

AnimatedFloat::~AnimatedFloat() { delete m_frames; }

AnimatedFloat::AnimatedFloat(const AnimatedFloat& other)
    : m_value(other.m_value), m_frames(value_form::cloneList(other.m_frames)) {}

AnimatedFloat& AnimatedFloat::operator=(const AnimatedFloat& other) {
    if (&other == this) return *this;
    m_value = other.m_value;
    setFrames(value_form::cloneList(other.m_frames));
    return *this;
}

bool AnimatedFloat::settles(float& from) const { return value_form::allSettle({m_frames}, from); }

bool AnimatedFloat::isLooping() const { return value_form::anyLooping({m_frames}); }

float AnimatedFloat::duration() const { return value_form::longestDuration({m_frames}); }

// Without a list, the plain value is returned for every time.
float AnimatedFloat::value(float time) const { return m_frames ? m_frames->evaluate(m_value, time) : m_value; }

void AnimatedFloat::setFrames(math::FrameList* frames) {
    if (frames == m_frames) return;
    delete m_frames;
    m_frames = frames;
}

// Zero is the value serialize omits and deserialize defaults to.
bool AnimatedFloat::isEmpty() const { return m_value == 0.0f && !value_form::isStored(m_frames); }

bool AnimatedFloat::hasBinaryForm() const { return value_form::hasBinaryForm(m_frames); }

bool AnimatedFloat::serialize(std::FILE* file) const {
    // This is checked before the flag byte, so a refused list writes nothing.
    if (!hasBinaryForm()) return m_frames->serialize(file);   // refuses with its log line
    const bool storeValue = m_value != 0.0f;
    const bool storeFrames = value_form::isStored(m_frames);
    // A value of 1.5 with a stored list gives flags 3. A value of 0 with no list gives 0 and
    // writes only that byte.
    const unsigned char flags = (storeValue ? 1u : 0u) | (storeFrames ? 2u : 0u);
    if (!file::serializeUChar(flags, file)) return false;
    if (storeValue && !file::serializeFloat(m_value, file)) return false;
    if (storeFrames && !m_frames->serialize(file)) return false;
    return true;
}

bool AnimatedFloat::deserialize(file::BufferBinary& buffer) {
    m_value = 0.0f;
    // Resetting deletes any old list, so a flag byte without bit 1 leaves none.
    setFrames(nullptr);
    unsigned char flags = 0;
    if (!file::deserializeUChar(flags, buffer)) return false;
    if ((flags & 1u) && !file::deserializeFloat(m_value, buffer)) return false;
    if (flags & 2u) {
        // setFrames has just emptied the slot, so assigning directly loses nothing.
        m_frames = value_form::readList(buffer);
        // A failed list read returns false with the value already read kept.
        if (!m_frames) return false;
    }
    return true;
}

}  // namespace animation
