#include "video/AnimationDefinition.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/FrameList.h"
#include "video/AnimationState.h"

namespace animation {

namespace {

const char16_t* const READER = u"animation::AnimationDefinition::read";

// The channels in table order.
enum Channel { COLOR_R, COLOR_G, COLOR_B, COLOR_A, SCALE, SCALE_X, SCALE_Y, TRANSLATION_X, TRANSLATION_Y, ROTATION, NONE };

Symbol channelName(int channel) {
    static const Symbol NAMES[] = {
        Symbol(u"colorR"),       Symbol(u"colorG"),       Symbol(u"colorB"), Symbol(u"colorA"),
        Symbol(u"scale"),        Symbol(u"scaleX"),       Symbol(u"scaleY"), Symbol(u"translationX"),
        Symbol(u"translationY"), Symbol(u"rotation"),
    };
    return NAMES[channel];
}

Channel channelOf(Symbol name) {
    for (int channel = COLOR_R; channel < NONE; ++channel)
        if (channelName(channel) == name) return static_cast<Channel>(channel);
    return NONE;
}

// A new list with the frames and loop flag of `list` (through its dictionary
// form, which every kind of frame has); null for null.
math::FrameList* cloneList(const math::FrameList* list) {
    if (!list) return nullptr;
    bang::Dictionary form;
    list->write(form);
    auto* copy = new math::FrameList();
    copy->setLooping(list->isLooping());
    copy->read(form);
    return copy;
}

}  // namespace

AnimationDefinition::AnimationDefinition() : m_scale(math::Vector2D(1.0f, 1.0f)) {}

math::FrameList* AnimationDefinition::channel(Symbol name) const {
    switch (channelOf(name)) {
        case COLOR_R: return m_color.framesR();
        case COLOR_G: return m_color.framesG();
        case COLOR_B: return m_color.framesB();
        case COLOR_A: return m_color.framesA();
        case SCALE: return m_scale.frames();
        case SCALE_X: return m_scale.framesX();
        case SCALE_Y: return m_scale.framesY();
        case TRANSLATION_X: return m_translation.framesX();
        case TRANSLATION_Y: return m_translation.framesY();
        case ROTATION: return m_rotation.frames();
        case NONE: break;
    }
    return math::Animatable::channel(name);
}

void AnimationDefinition::setChannel(Symbol name, math::FrameList* list) {
    switch (channelOf(name)) {
        case COLOR_R: m_color.setFramesR(list); return;
        case COLOR_G: m_color.setFramesG(list); return;
        case COLOR_B: m_color.setFramesB(list); return;
        case COLOR_A: m_color.setFramesA(list); return;
        case SCALE: m_scale.setFrames(list); return;
        case SCALE_X: m_scale.setFramesX(list); return;
        case SCALE_Y: m_scale.setFramesY(list); return;
        case TRANSLATION_X: m_translation.setFramesX(list); return;
        case TRANSLATION_Y: m_translation.setFramesY(list); return;
        case ROTATION: m_rotation.setFrames(list); return;
        case NONE: break;
    }
    math::Animatable::setChannel(name, list);
}

void AnimationDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol INITIAL_COLOR(u"initialColor");
    static const Symbol INITIAL_SCALE(u"initialScale");
    static const Symbol INITIAL_TRANSLATION(u"initialTranslation");
    static const Symbol INITIAL_ROTATION(u"initialRotation");

    math::Animatable::read(dictionary);

    Color color = m_color.plainValue();
    if (bang::lookup(dictionary, INITIAL_COLOR, bang::TYPE_ARRAY, color, READER)) m_color.setPlainValue(color);
    math::Vector2D scale(1.0f, 1.0f);
    bang::lookup(dictionary, INITIAL_SCALE, bang::TYPE_ARRAY, scale, READER);
    m_scale.setPlainValue(scale);
    math::Vector2D translation = m_translation.plainValue();
    if (bang::lookup(dictionary, INITIAL_TRANSLATION, bang::TYPE_ARRAY, translation, READER))
        m_translation.setPlainValue(translation);
    float rotation = m_rotation.plainValue();
    if (bang::lookup(dictionary, INITIAL_ROTATION, bang::TYPE_NUM, rotation, READER))
        m_rotation.setPlainValue(rotation);
}

void AnimationDefinition::write(bang::Dictionary& dictionary) const {
    bang::Dictionary channels;
    for (int index = COLOR_R; index < NONE; ++index) {
        const Symbol name = channelName(index);
        if (const math::FrameList* list = channel(name)) {
            bang::Dictionary form;
            list->write(form);
            channels.insert(name, bang::Token(form));
        }
    }
    if (!channels.isEmpty()) dictionary.insert(Symbol(u"channels"), bang::Token(channels));
    if (m_color.plainValue() != Color(1.0f, 1.0f, 1.0f, 1.0f))
        dictionary.insert(Symbol(u"initialColor"), m_color.plainValue().toArray());
    if (!(m_scale.plainValue() == math::Vector2D(1.0f, 1.0f)))
        dictionary.insert(Symbol(u"initialScale"), m_scale.plainValue().toArray());
    if (!(m_translation.plainValue() == math::Vector2D(0.0f, 0.0f)))
        dictionary.insert(Symbol(u"initialTranslation"), m_translation.plainValue().toArray());
    if (m_rotation.plainValue() != 0.0f)
        dictionary.insert(Symbol(u"initialRotation"), bang::Token(m_rotation.plainValue()));
}

void AnimationDefinition::evaluate(float time, AnimationState& state) const {
    state.color = m_color.value(time);
    state.scale = m_scale.value(time);
    state.translation = m_translation.value(time);
    state.rotation = m_rotation.value(time);
}

void AnimationDefinition::copyFrom(const AnimationDefinition& other) {
    if (&other == this) return;
    m_color.setPlainValue(other.m_color.plainValue());
    m_scale.setPlainValue(other.m_scale.plainValue());
    m_translation.setPlainValue(other.m_translation.plainValue());
    m_rotation.setPlainValue(other.m_rotation.plainValue());
    for (int index = COLOR_R; index < NONE; ++index) {
        const Symbol name = channelName(index);
        setChannel(name, cloneList(other.channel(name)));
    }
}

}  // namespace animation
