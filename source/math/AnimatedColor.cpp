/*
 * Combines a plain colour with up to four owned key-frame lists, indexed by the Component enum.
 * value evaluates each existing list starting from the plain component. The timing questions pool
 * all four lists through the value_form helpers. serialize and deserialize handle a flag byte,
 * then the colour, then the stored lists. setFrames replaces a slot and deletes the list it held.
 */
#include "math/AnimatedColor.h"

#include "file/Serialization.h"
#include "math/AnimatedValueForm.h"
#include "math/FrameList.h"

namespace animation {

namespace {

// Index 0 maps to red, 1 to green and 2 to blue; every other index falls to alpha.
float& component(Color& color, int index) {
    switch (index) {
    case AnimatedColor::RED:
        return color.m_r;
    case AnimatedColor::GREEN:
        return color.m_g;
    case AnimatedColor::BLUE:
        return color.m_b;
    default:
        return color.m_a;
    }
}

}  // namespace

AnimatedColor::~AnimatedColor() {
    for (math::FrameList* list : m_frames) delete list;
}

AnimatedColor::AnimatedColor(const AnimatedColor& other) : m_value(other.m_value) {
    // Each list is cloned through value_form::cloneList rather than shared, because every
    // AnimatedColor deletes its own lists in its destructor.
    for (int i = 0; i < 4; ++i) m_frames[i] = value_form::cloneList(other.m_frames[i]);
}

AnimatedColor& AnimatedColor::operator=(const AnimatedColor& other) {
    if (&other == this) return *this;
    m_value = other.m_value;
    // setFrames deletes the old list before the slot takes the clone.
    for (int i = 0; i < 4; ++i) setFrames(static_cast<Component>(i), value_form::cloneList(other.m_frames[i]));
    return *this;
}

bool AnimatedColor::settles(float& from) const { return value_form::allSettle({m_frames[0], m_frames[1], m_frames[2], m_frames[3]}, from); }

bool AnimatedColor::isLooping() const {
    return value_form::anyLooping({m_frames[0], m_frames[1], m_frames[2], m_frames[3]});
}

float AnimatedColor::duration() const {
    return value_form::longestDuration({m_frames[0], m_frames[1], m_frames[2], m_frames[3]});
}

Color AnimatedColor::value(float time) const {
    Color result = m_value;
    for (int i = 0; i < 4; ++i) {
        if (m_frames[i]) {
            float& c = component(result, i);
            // The plain component goes in as evaluate's first argument, and the result replaces
            // it; components without a list stay plain.
            c = m_frames[i]->evaluate(c, time);
        }
    }
    return result;
}

void AnimatedColor::setFrames(Component which, math::FrameList* frames) {
    if (frames == m_frames[which]) return;
    delete m_frames[which];
    m_frames[which] = frames;
}

bool AnimatedColor::isEmpty() const {
    // The colour is compared with a default Color, the value serialize leaves out and deserialize
    // resets to.
    if (m_value != Color()) return false;
    for (const math::FrameList* list : m_frames)
        if (value_form::isStored(list)) return false;
    return true;
}

bool AnimatedColor::hasBinaryForm() const {
    for (const math::FrameList* list : m_frames)
        if (!value_form::hasBinaryForm(list)) return false;
    return true;
}

bool AnimatedColor::serialize(std::FILE* file) const {
    for (const math::FrameList* list : m_frames)
        if (!value_form::hasBinaryForm(list)) return list->serialize(file);   // refuses with its log line
    const bool storeValue = m_value != Color();
    unsigned char flags = storeValue ? 1u : 0u;
    for (unsigned i = 0; i < 4; ++i)
        if (value_form::isStored(m_frames[i])) flags |= static_cast<unsigned char>(2u << i);
    if (!file::serializeUChar(flags, file)) return false;
    if (storeValue && !m_value.serialize(file)) return false;
    for (const math::FrameList* list : m_frames)
        if (value_form::isStored(list) && !list->serialize(file)) return false;
    return true;
}

bool AnimatedColor::deserialize(file::BufferBinary& buffer) {
    // The colour is reset first, so a clear flag bit leaves the default. A read failing partway
    // leaves a partly filled colour.
    m_value = Color();
    for (int i = 0; i < 4; ++i) setFrames(static_cast<Component>(i), nullptr);
    unsigned char flags = 0;
    if (!file::deserializeUChar(flags, buffer)) return false;
    if ((flags & 1u) && !m_value.deserialize(buffer)) return false;
    for (unsigned i = 0; i < 4; ++i) {
        if (!(flags & (2u << i))) continue;
        // The slot was emptied above, so assigning directly loses no list.
        m_frames[i] = value_form::readList(buffer);
        // Reading stops at the first list that fails, and lists already read stay in place.
        if (!m_frames[i]) return false;
    }
    return true;
}

}  // namespace animation
