/*
 * Reads drop and oscillator definitions from script dictionaries and applies oscillators to the
 * canvas. A DropDefinition owns its billboard, text, animation, script channel and oscillators,
 * and frees them itself. It only points at the skeleton and the particle-system definition, which
 * other services own. Keys come from one symbol table indexed by DropKey. Drops made by create
 * hold a reference to the definition, so it must outlive them.
 */
#include "particleSystem/DropDefinition.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptFrameList.h"
#include "misc/Log.h"
#include "particleSystem/Drop.h"
#include "particleSystem/DropText.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "scene/ComponentServices.h"
#include "video/AnimationDefinition.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace {

constexpr const char16_t* DROP_READER = u"DropDefinition::read";
constexpr const char16_t* OSCILLATOR_READER = u"DropOscillator::read";

enum class DropKey {
    NAME,
    LIFESPAN,
    ROTATION,
    DELAY,
    ALIGN_TO_VELOCITY,
    CENTER,
    BILLBOARD,
    SKELETON,
    OSCILLATOR,
    FORMATTED_TEXT,
    FONT,
    PARTICLE_SYSTEM,
    ANIMATION,
    SCRIPT_CHANNEL,
    TARGET,
    INITIAL_VALUE,
    MAGNITUDE,
    MAGNITUDE_DECAY,
    FREQUENCY,
    FREQUENCY_DECAY,
    OFFSET,
};

const Symbol& key(DropKey which) {
    static const Symbol KEYS[] = {
        Symbol(u"name"),           Symbol(u"lifespan"),      Symbol(u"rotation"),       Symbol(u"delay"),
        Symbol(u"alignToVelocity"), Symbol(u"center"),       Symbol(u"billboard"),      Symbol(u"skeleton"),
        Symbol(u"oscillator"),     Symbol(u"formattedText"), Symbol(u"font"),           Symbol(u"particleSystem"),
        Symbol(u"animation"),      Symbol(u"scriptChannel"), Symbol(u"target"),         Symbol(u"initialValue"),
        Symbol(u"magnitude"),      Symbol(u"magnitudeDecay"), Symbol(u"frequency"),     Symbol(u"frequencyDecay"),
        Symbol(u"offset"),
    };
    // KEYS is indexed by the enumerator's value, so its entries must stay in the same order as
    // DropKey.
    return KEYS[static_cast<int>(which)];
}

}  // namespace

// ---- DropOscillator -------------------------------------------------------------------------------

std::int32_t DropOscillator::targetOf(Symbol name) {
    static const Symbol NAMES[] = {Symbol(u"color"), Symbol(u"r"), Symbol(u"g"), Symbol(u"b"),       Symbol(u"a"),
                                   Symbol(u"scale"), Symbol(u"x"), Symbol(u"y"), Symbol(u"rotation")};
    // The index found is returned as the target, so NAMES must follow the target enumerators from
    // TARGET_COLOR on. An unknown name gives TARGET_NONE, which apply and undo ignore.
    for (std::int32_t i = TARGET_COLOR; i < TARGET_NONE; ++i)
        if (NAMES[i] == name) return i;
    return TARGET_NONE;
}

void DropOscillator::read(const bang::Dictionary& dictionary) {
    Symbol name;
    if (bang::lookup(dictionary, key(DropKey::TARGET), bang::TYPE_SYMBOL, name, OSCILLATOR_READER))
        target = targetOf(name);
    bang::lookup(dictionary, key(DropKey::INITIAL_VALUE), bang::TYPE_NUM, initialValue, OSCILLATOR_READER);
    bang::lookup(dictionary, key(DropKey::MAGNITUDE), bang::TYPE_NUM, magnitude, OSCILLATOR_READER);
    bang::lookup(dictionary, key(DropKey::MAGNITUDE_DECAY), bang::TYPE_NUM, magnitudeDecay, OSCILLATOR_READER);
    bang::lookup(dictionary, key(DropKey::FREQUENCY), bang::TYPE_NUM, frequency, OSCILLATOR_READER);
    bang::lookup(dictionary, key(DropKey::FREQUENCY_DECAY), bang::TYPE_NUM, frequencyDecay, OSCILLATOR_READER);
    bang::lookup(dictionary, key(DropKey::OFFSET), bang::TYPE_NUM, offset, OSCILLATOR_READER);
    bang::lookup(dictionary, key(DropKey::LIFESPAN), bang::TYPE_NUM, lifespan, OSCILLATOR_READER);
}

float DropOscillator::valueAt(float t) const {
    // Both decays are clamped at zero, so the wave flattens and stops instead of reversing. For
    // example, initial 1, magnitude 0.5, magnitude decay 0.1, frequency 10 and t = 2 give m = 0.3
    // and value 1 + 0.3·sin(20) ≈ 1.274. At t = 5 the magnitude is 0 and the value stays at 1.
    const float m = std::max(0.0f, magnitude - t * magnitudeDecay);
    const float f = std::max(0.0f, frequency - t * frequencyDecay);
    return initialValue + m * std::sin(t * f + offset);
}

bool DropOscillator::isFinished(float t) const {
    // Checks the configured magnitude, not the decayed one. An oscillator whose magnitude has
    // decayed to zero still counts as running and is applied until its lifespan ends.
    if (lifespan >= 0.0f && lifespan < t) return true;
    return magnitude <= 0.0f;
}

void DropOscillator::apply(video::Canvas& canvas, float t) const {
    const float v = valueAt(t);
    switch (target) {
        case TARGET_COLOR:
        case TARGET_RED:
        case TARGET_GREEN:
        case TARGET_BLUE:
        case TARGET_ALPHA: {
            Color factor(1.0f, 1.0f, 1.0f, 1.0f);
            // The colour target scales all four channels, alpha included, by v. Each
            // single-channel target leaves the other factors at 1.
            if (target == TARGET_COLOR) factor = Color(v, v, v, v);
            if (target == TARGET_RED) factor.m_r = v;
            if (target == TARGET_GREEN) factor.m_g = v;
            if (target == TARGET_BLUE) factor.m_b = v;
            if (target == TARGET_ALPHA) factor.m_a = v;
            canvas.pushColor();
            canvas.multiplyColor(factor);
            break;
        }
        case TARGET_SCALE:
        case TARGET_X:
        case TARGET_Y:
            canvas.pushMatrix();
            // TARGET_X scales only x and TARGET_Y only y. TARGET_SCALE scales both by v.
            canvas.scale(target == TARGET_Y ? 1.0f : v, target == TARGET_X ? 1.0f : v, 1.0f);
            break;
        case TARGET_ROTATION:
            canvas.pushMatrix();
            canvas.rotate(v, 0.0f, 0.0f, -1.0f);
            break;
        default:
            break;
    }
}

void DropOscillator::undo(video::Canvas& canvas) const {
    // Each handled target in apply pushes exactly one colour or matrix entry, and this pops it.
    // The ranges rely on the enumerators running from colour to alpha and then from scale to
    // rotation.
    if (target >= TARGET_COLOR && target <= TARGET_ALPHA)
        canvas.popColor();
    else if (target >= TARGET_SCALE && target <= TARGET_ROTATION)
        canvas.popMatrix();
}

// ---- DropDefinition -------------------------------------------------------------------------------------

DropDefinition::DropDefinition() : m_name(Symbol::empty()) {}

// The skeleton and particle-system definition are not deleted here, since lookups elsewhere supply
// them.
DropDefinition::~DropDefinition() {
    delete m_billboard;
    delete m_text;
    delete m_animation;
    delete m_scriptChannel;
    for (DropOscillator* oscillator : m_oscillators) delete oscillator;
}

void DropDefinition::setBillboard(Billboard2D* billboard) {
    // The guard keeps a repeated set from deleting the object it is about to keep. The other
    // setters below follow the same rule.
    if (billboard == m_billboard) return;
    delete m_billboard;
    m_billboard = billboard;
}

void DropDefinition::setText(DropText* text) {
    if (text == m_text) return;
    delete m_text;
    m_text = text;
}

void DropDefinition::setAnimation(animation::AnimationDefinition* animation) {
    if (animation == m_animation) return;
    delete m_animation;
    m_animation = animation;
}

void DropDefinition::setScriptChannel(bang::ScriptFrameList* channel) {
    if (channel == m_scriptChannel) return;
    delete m_scriptChannel;
    m_scriptChannel = channel;
}

// The caller owns the new drop. The drop keeps a reference to this definition.
Drop* DropDefinition::create(const math::Vector2D& position) { return new Drop(*this, position); }

void DropDefinition::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, key(DropKey::NAME), bang::TYPE_SYMBOL, m_name, DROP_READER);
    bang::lookup(dictionary, key(DropKey::LIFESPAN), bang::TYPE_NUM, m_lifespan, DROP_READER);
    bang::lookup(dictionary, key(DropKey::ROTATION), bang::TYPE_NUM, m_rotation, DROP_READER);
    bang::lookup(dictionary, key(DropKey::DELAY), bang::TYPE_NUM, m_delay, DROP_READER);
    bang::lookup(dictionary, key(DropKey::ALIGN_TO_VELOCITY), bang::TYPE_SYMBOL, m_alignToVelocity, DROP_READER);
    bang::lookup(dictionary, key(DropKey::CENTER), bang::TYPE_ARRAY, m_center, DROP_READER);

    // One dictionary is reused for each nested section. Each branch below reads it only when its
    // own lookup succeeded.
    bang::Dictionary part;
    if (bang::lookup(dictionary, key(DropKey::BILLBOARD), bang::TYPE_DICT, part, DROP_READER)) {
        auto* billboard = new Billboard2D();
        billboard->read(database, part);
        setBillboard(billboard);
    }

    Symbol name;
    if (bang::lookup(dictionary, key(DropKey::SKELETON), bang::TYPE_SYMBOL, name, DROP_READER))
        m_skeleton = game::skeletonServices().skeleton(database, name);

    if (bang::lookup(dictionary, key(DropKey::OSCILLATOR), bang::TYPE_DICT, part, DROP_READER)) {
        auto* oscillator = new DropOscillator();
        oscillator->read(part);
        addOscillator(oscillator);
    }

    if (bang::lookup(dictionary, key(DropKey::FORMATTED_TEXT), bang::TYPE_DICT, part, DROP_READER)) {
        // The font starts as the symbol "font" and is passed to the maker unless the text's
        // dictionary replaces it.
        Symbol font(u"font");
        bang::lookup(part, key(DropKey::FONT), bang::TYPE_SYMBOL, font, DROP_READER);
        if (DropTextMaker* maker = dropTextMaker()) {
            // A null text from the maker leaves any text set earlier in place.
            if (DropText* text = maker->create(database, font, part)) setText(text);
        } else {
            logReportf(u"%s: the drop '%s' has text, but this program sets no text in fonts; it is left out",
                       DROP_READER, m_name.text());
        }
    }

    if (bang::lookup(dictionary, key(DropKey::PARTICLE_SYSTEM), bang::TYPE_SYMBOL, name, DROP_READER)) {
        // Only the database's particle-system factory can turn the name into a definition. Without
        // a database, the name is only reported.
        if (database)
            m_particleSystem = database->particleSystemFactory()->particleSystemDefinition(name);
        else
            logReportf(u"%s: no asset database holds the particle system '%s' of the drop '%s'", DROP_READER,
                       name.text(), m_name.text());
    }

    if (bang::lookup(dictionary, key(DropKey::ANIMATION), bang::TYPE_DICT, part, DROP_READER)) {
        auto* animation = new animation::AnimationDefinition();
        animation->read(part);
        setAnimation(animation);
    }

    if (bang::lookup(dictionary, key(DropKey::SCRIPT_CHANNEL), bang::TYPE_DICT, part, DROP_READER)) {
        auto* channel = new bang::ScriptFrameList();
        channel->read(part);
        setScriptChannel(channel);
    }
}
