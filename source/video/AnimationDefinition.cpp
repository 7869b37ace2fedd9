/*
 * Maps channel names to the key-frame lists inside four animated values (colour, scale,
 * translation, rotation), and converts the definition to and from a dictionary form and a
 * mask-prefixed binary record. Name lookups go through channelOf, which scans a Symbol table in
 * enum order. channel and setChannel switch on its result and hand unknown names to
 * math::Animatable, while channelAt adds a second, numbered order on top. Single constants are
 * edited by round-tripping all four through an AnimationState. serialize checks hasBinaryForm
 * before writing anything, and deserialize resets first so that values absent from the record keep
 * their reset or empty values.
 */
#include "video/AnimationDefinition.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "file/Serialization.h"
#include "math/FrameList.h"
#include "misc/Log.h"
#include "video/AnimationDefinitionTable.h"
#include "video/AnimationState.h"

namespace animation {

namespace {

// Passed as the reader name to every bang::lookup call in read.
const char16_t* const ANIMATION_DEFINITION_READER = u"animation::AnimationDefinition::read";

// The channels in table order.
enum Channel { COLOR_R, COLOR_G, COLOR_B, COLOR_A, SCALE, SCALE_X, SCALE_Y, TRANSLATION_X, TRANSLATION_Y, ROTATION, NONE };

// The argument must lie in COLOR_R..ROTATION, because NONE is one past the end of NAMES. NAMES
// follows the enum order, so channelName(SCALE_X) gives "scaleX".
Symbol channelName(int channel) {
    // Static, so the ten Symbols are built once, on the first call.
    static const Symbol NAMES[] = {
        Symbol(u"colorR"),       Symbol(u"colorG"),       Symbol(u"colorB"), Symbol(u"colorA"),
        Symbol(u"scale"),        Symbol(u"scaleX"),       Symbol(u"scaleY"), Symbol(u"translationX"),
        Symbol(u"translationY"), Symbol(u"rotation"),
    };
    return NAMES[channel];
}

// A linear scan over the ten names. Any name not among them gives NONE, which the switches in
// channel and setChannel send to the base class.
Channel channelOf(Symbol name) {
    for (int channel = COLOR_R; channel < NONE; ++channel)
        if (channelName(channel) == name) return static_cast<Channel>(channel);
    return NONE;
}

// channelAt's numbering.
const Channel NUMBERED[] = {TRANSLATION_X, TRANSLATION_Y, ROTATION, SCALE_X, SCALE_Y, COLOR_R, COLOR_G, COLOR_B, COLOR_A};
// NUMBERED_COUNT is 9, because SCALE (the list driving both scale components) is not in NUMBERED.
constexpr int NUMBERED_COUNT = sizeof(NUMBERED) / sizeof(NUMBERED[0]);

// The mask bits of the animation record.
constexpr unsigned char RECORD_COLOR = 1u;
// Bits 0 to 3 of the record's mask byte. serialize and deserialize test them in the order colour,
// scale, translation, rotation, and the two orders must match.
constexpr unsigned char RECORD_SCALE = 2u;
constexpr unsigned char RECORD_TRANSLATION = 4u;
constexpr unsigned char RECORD_ROTATION = 8u;

}  // namespace

// Only the scale is given a value here. (1, 1) is the scale default that reset, read and write
// also use.
AnimationDefinition::AnimationDefinition() : m_scale(math::Vector2D(1.0f, 1.0f)) {}

// "scale" and "scaleX"/"scaleY" reach different lists of m_scale: frames() drives both components,
// framesX() and framesY() one each.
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
    // Names outside the ten channels are handled by the base class.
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

math::FrameList* AnimationDefinition::channelAt(int index) const {
    // For example, channelAt(3) goes to NUMBERED[3] = SCALE_X, then "scaleX", then
    // m_scale.framesX(). channelAt(9) and negative indices give null.
    if (index < 0 || index >= NUMBERED_COUNT) return nullptr;
    return channel(channelName(NUMBERED[index]));
}

void AnimationDefinition::setChannelAt(int index, math::FrameList* list) {
    if (index < 0 || index >= NUMBERED_COUNT) {
        // The call owns the list once it is passed, so an out-of-range index deletes it rather
        // than leaking it.
        delete list;
        return;
    }
    setChannel(channelName(NUMBERED[index]), list);
}

// Packs the four plain values into a state so that AnimationState's name-to-component lookup can
// be reused for single components.
AnimationState AnimationDefinition::constants() const {
    AnimationState state;
    state.color = m_color.plainValue();
    state.scale = m_scale.plainValue();
    state.translation = m_translation.plainValue();
    state.rotation = m_rotation.plainValue();
    return state;
}

void AnimationDefinition::setConstants(const AnimationState& state) {
    m_color.setPlainValue(state.color);
    m_scale.setPlainValue(state.scale);
    m_translation.setPlainValue(state.translation);
    m_rotation.setPlainValue(state.rotation);
}

// Builds the whole state on each call. "scale" is not in AnimationState's component table, so
// initialValue("scale") gives 0.
float AnimationDefinition::initialValue(Symbol name) const { return constants().value(name); }

// Read-modify-write: all four constants are copied, one component changes, and all four are
// written back. For an unknown name the state is unchanged, so the same values are written back.
void AnimationDefinition::setInitialValue(Symbol name, float value) {
    AnimationState state = constants();
    state.setValue(name, value);
    setConstants(state);
}

void AnimationDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol INITIAL_COLOR(u"initialColor");
    static const Symbol INITIAL_SCALE(u"initialScale");
    static const Symbol INITIAL_TRANSLATION(u"initialTranslation");
    static const Symbol INITIAL_ROTATION(u"initialRotation");

    // The base class reads first, and the constants below are set after it.
    math::Animatable::read(dictionary);

    // Starts from the current colour and is stored only when lookup succeeds, so a missing key
    // keeps the colour.
    Color color = m_color.plainValue();
    if (bang::lookup(dictionary, INITIAL_COLOR, bang::TYPE_ARRAY, color, ANIMATION_DEFINITION_READER))
        m_color.setPlainValue(color);
    // Unlike the other three, the scale starts from (1, 1) and is stored whatever lookup returns.
    // Without "initialScale", the previous scale is therefore replaced by (1, 1).
    math::Vector2D scale(1.0f, 1.0f);
    bang::lookup(dictionary, INITIAL_SCALE, bang::TYPE_ARRAY, scale, ANIMATION_DEFINITION_READER);
    m_scale.setPlainValue(scale);
    math::Vector2D translation = m_translation.plainValue();
    if (bang::lookup(dictionary, INITIAL_TRANSLATION, bang::TYPE_ARRAY, translation, ANIMATION_DEFINITION_READER))
        m_translation.setPlainValue(translation);
    float rotation = m_rotation.plainValue();
    if (bang::lookup(dictionary, INITIAL_ROTATION, bang::TYPE_NUM, rotation, ANIMATION_DEFINITION_READER))
        m_rotation.setPlainValue(rotation);
}

void AnimationDefinition::write(bang::Dictionary& dictionary) const {
    bang::Dictionary channels;
    // Asks for all ten names in enum order. channel gives null for absent lists, so only stored
    // lists reach "channels". "scale", "scaleX" and "scaleY" are each asked for separately.
    for (int index = COLOR_R; index < NONE; ++index) {
        const Symbol name = channelName(index);
        if (const math::FrameList* list = channel(name)) {
            bang::Dictionary form;
            list->write(form);
            channels.insert(name, bang::Token(form));
        }
    }
    // The key is left out entirely when no list is stored.
    if (!channels.isEmpty()) dictionary.insert(Symbol(u"channels"), bang::Token(channels));
    // Each constant is written only when it differs from the constructor's value (white, (1, 1),
    // (0, 0), 0), so a default definition writes no constant keys.
    if (m_color.plainValue() != Color(1.0f, 1.0f, 1.0f, 1.0f))
        dictionary.insert(Symbol(u"initialColor"), m_color.plainValue().toArray());
    if (!(m_scale.plainValue() == math::Vector2D(1.0f, 1.0f)))
        dictionary.insert(Symbol(u"initialScale"), m_scale.plainValue().toArray());
    if (!(m_translation.plainValue() == math::Vector2D(0.0f, 0.0f)))
        dictionary.insert(Symbol(u"initialTranslation"), m_translation.plainValue().toArray());
    if (m_rotation.plainValue() != 0.0f)
        dictionary.insert(Symbol(u"initialRotation"), bang::Token(m_rotation.plainValue()));
}

// The colour is set here, and the other three come from evaluatePlacement, so both methods
// evaluate placement the same way.
void AnimationDefinition::evaluate(float time, AnimationState& state) const {
    state.color = m_color.value(time);
    evaluatePlacement(time, state);
}

void AnimationDefinition::evaluatePlacement(float time, AnimationState& state) const {
    state.scale = m_scale.value(time);
    state.translation = m_translation.value(time);
    state.rotation = m_rotation.value(time);
}

bool AnimationDefinition::settles(float& from) const {
    // from is cleared first, so it is 0 whenever false is returned.
    from = 0.0f;
    float color = 0.0f, scale = 0.0f, translation = 0.0f, rotation = 0.0f;
    // Stops at the first value that does not settle. Otherwise the whole definition settles at the
    // latest of the four times. For example, colour settling at 2 and rotation at 5 gives from =
    // 5.
    if (!m_color.settles(color) || !m_scale.settles(scale) || !m_translation.settles(translation) ||
        !m_rotation.settles(rotation))
        return false;
    from = std::max({color, scale, translation, rotation});
    return true;
}

float AnimationDefinition::duration() const {
    // Starts from the colour's duration and keeps the largest. Durations of 1, 3, 0 and 2 give 3.
    float longest = m_color.duration();
    for (float d : {m_scale.duration(), m_translation.duration(), m_rotation.duration()})
        if (d > longest) longest = d;
    return longest;
}

bool AnimationDefinition::isLooping() const {
    return m_color.isLooping() || m_scale.isLooping() || m_translation.isLooping() || m_rotation.isLooping();
}

void AnimationDefinition::reset() {
    m_color = AnimatedColor();
    // The scale is rebuilt with (1, 1) to match the constructor; the other three use default
    // construction.
    m_scale = AnimatedVector2D(math::Vector2D(1.0f, 1.0f));
    m_translation = AnimatedVector2D();
    m_rotation = AnimatedFloat();
}

void AnimationDefinition::copyFrom(const AnimationDefinition& other) {
    // Guards self-copy, so each value is never assigned onto itself.
    if (&other == this) return;
    m_color = other.m_color;
    m_scale = other.m_scale;
    m_translation = other.m_translation;
    m_rotation = other.m_rotation;
}

bool AnimationDefinition::isEmpty() const {
    return m_color.isEmpty() && m_scale.isEmpty() && m_translation.isEmpty() && m_rotation.isEmpty();
}

bool AnimationDefinition::hasBinaryForm() const {
    return m_color.hasBinaryForm() && m_scale.hasBinaryForm() && m_translation.hasBinaryForm() &&
           m_rotation.hasBinaryForm();
}

bool AnimationDefinition::serialize(std::FILE* file) const {
    // Checked before anything is written, so a list without a binary form never leaves a partial
    // record in the file.
    if (!hasBinaryForm()) {
        logReport(u"animation::AnimationDefinition::serialize: a list holds frames other than fixed frames, which "
                  u"the animation record cannot store; nothing written");
        return false;
    }
    // For example, a definition at its defaults has only a non-empty scale, so the mask is 2 and
    // only the scale follows.
    unsigned char mask = 0;
    if (!m_color.isEmpty()) mask |= RECORD_COLOR;
    if (!m_scale.isEmpty()) mask |= RECORD_SCALE;
    if (!m_translation.isEmpty()) mask |= RECORD_TRANSLATION;
    if (!m_rotation.isEmpty()) mask |= RECORD_ROTATION;
    // Each failed write returns at once. Bytes already written stay in the file.
    if (!file::serializeUChar(mask, file)) return false;
    if ((mask & RECORD_COLOR) && !m_color.serialize(file)) return false;
    if ((mask & RECORD_SCALE) && !m_scale.serialize(file)) return false;
    if ((mask & RECORD_TRANSLATION) && !m_translation.serialize(file)) return false;
    if ((mask & RECORD_ROTATION) && !m_rotation.serialize(file)) return false;
    return true;
}

bool AnimationDefinition::deserialize(file::BufferBinary& buffer) {
    // Resets first, so every value whose bit is clear ends with its reset value, apart from the
    // scale handled just below.
    reset();
    unsigned char mask = 0;
    if (!file::deserializeUChar(mask, buffer)) return false;
    // A value left out of the record was empty when it was written; only the
    // scale's empty value differs from its default.
    if (!(mask & RECORD_SCALE)) m_scale.setPlainValue(math::Vector2D(0.0f, 0.0f));
    // Values are read in the writer's order. On failure, values read earlier stay and later ones
    // keep their reset values.
    if ((mask & RECORD_COLOR) && !m_color.deserialize(buffer)) return false;
    if ((mask & RECORD_SCALE) && !m_scale.deserialize(buffer)) return false;
    if ((mask & RECORD_TRANSLATION) && !m_translation.deserialize(buffer)) return false;
    if ((mask & RECORD_ROTATION) && !m_rotation.deserialize(buffer)) return false;
    return true;
}

std::unique_ptr<AnimationDefinitionTable> AnimationDefinition::readDefinitionTable(
    const bang::Dictionary& dictionary) {
    // The table is owned by the unique_ptr until it is returned to the caller.
    auto table = std::make_unique<AnimationDefinitionTable>();
    for (const bang::Dictionary::Node& node : dictionary) {
        // Values that are not dictionaries are logged and skipped, and the loop goes on with the
        // next key.
        if (node.m_value.type() != bang::TYPE_DICT) {
            logReportf(u"animation::AnimationDefinition::readDefinitionTable: '%s' is a %s, not a dictionary; left out",
                       node.m_key.text(), bang::typeName(node.m_value.type()).text());
            continue;
        }
        // insert hands ownership to the table. If the name is already there, the table deletes the
        // earlier definition.
        auto* definition = new AnimationDefinition();
        definition->read(node.m_value.dictionary());
        table->insert(node.m_key, definition);
    }
    return table;
}

}  // namespace animation
