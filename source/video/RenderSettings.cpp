/*
 * Implements render settings: deep copying, reading and writing the script dictionary form,
 * comparison, the opacity test, time, and the hand-off to the canvas for apply and unapply. The
 * one owned resource is m_textureAnimation: releaseOwned deletes it before every replacement and
 * in the destructor. The texture pointer is shared, not owned, and is copied as is.
 * m_animationState comes from evaluating the animation at m_time, both when it is read and on each
 * setTime.
 */
#include "video/RenderSettings.h"

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/AnimationDefinition.h"
#include "video/Canvas.h"

namespace video {

namespace {

constexpr char16_t RENDER_SETTINGS_READER[] = u"video::RenderSettings::read";

struct RenderSettingsKeys {
    Symbol texture{u"texture"};
    Symbol blend{u"blend"};
    Symbol textureStyle{u"textureStyle"};
    Symbol color{u"color"};
    Symbol lit{u"lit"};
    Symbol cull{u"cull"};
    Symbol depthTest{u"depthTest"};
    Symbol depthWrite{u"depthWrite"};
    Symbol depthFunction{u"depthFunction"};
    Symbol alphaTest{u"alphaTest"};
    Symbol alphaFunction{u"alphaFunction"};
    Symbol alphaReference{u"alphaReference"};
    Symbol textureAnimation{u"textureAnimation"};
};

const RenderSettingsKeys& renderSettingsKeys() {
    static const RenderSettingsKeys k;
    return k;
}

// A null or empty name counts as empty, which clears the texture in read.
bool isEmptyName(Symbol name) { return name.text() == nullptr || name.text()[0] == 0; }

// Walks from the database to its asset database to the texture manager. A missing link at any step
// logs the name and gives null, so the style ends up untextured.
Texture* lookUpTexture(Database* database, Symbol name) {
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    TextureManager* manager = assets ? assets->textureManager() : nullptr;
    if (!manager) {
        logReport(String(u"video::RenderSettings::read: no texture manager for texture '") + name.text() + u"'");
        return nullptr;
    }
    return manager->texture(name);
}

}  // namespace

// Copying and assignment both go through copyFrom, so each settings object holds its own animation
// copy and no animation is deleted twice.
RenderSettings::RenderSettings(const RenderSettings& other) { copyFrom(other); }

RenderSettings& RenderSettings::operator=(const RenderSettings& other) {
    copyFrom(other);
    return *this;
}

RenderSettings::~RenderSettings() { releaseOwned(); }

void RenderSettings::reset() {
    // Assigning from a default-built temporary runs copyFrom, which releases again (by now a
    // no-op) and takes every default.
    releaseOwned();
    *this = RenderSettings();
}

void RenderSettings::copyFrom(const RenderSettings& other) {
    if (&other == this) return;
    // The old animation goes first; when other has none, this object ends with none too, while the
    // animation state is still copied.
    releaseOwned();
    m_time = other.m_time;
    m_texture = other.m_texture;
    m_blend = other.m_blend;
    m_textureStyle = other.m_textureStyle;
    m_color = other.m_color;
    m_lit = other.m_lit;
    m_cull = other.m_cull;
    m_depthTest = other.m_depthTest;
    m_depthWrite = other.m_depthWrite;
    m_depthFunction = other.m_depthFunction;
    m_alphaTest = other.m_alphaTest;
    m_alphaFunction = other.m_alphaFunction;
    m_alphaReference = other.m_alphaReference;
    if (other.m_textureAnimation) {
        // A deep copy, so that each object's destructor deletes only its own animation.
        m_textureAnimation = new animation::AnimationDefinition();
        m_textureAnimation->copyFrom(*other.m_textureAnimation);
    }
    m_animationState = other.m_animationState;
}

void RenderSettings::releaseOwned() {
    delete m_textureAnimation;
    m_textureAnimation = nullptr;
}

void RenderSettings::read(Database* database, const bang::Dictionary& dictionary) {
    const RenderSettingsKeys& k = renderSettingsKeys();
    Symbol name;
    if (bang::lookup(dictionary, k.texture, bang::TYPE_SYMBOL, name, RENDER_SETTINGS_READER))
        m_texture = isEmptyName(name) ? nullptr : lookUpTexture(database, name);
    if (bang::lookup(dictionary, k.blend, bang::TYPE_SYMBOL, name, RENDER_SETTINGS_READER))
        m_blend = RenderState::blendStyleFromName(name);
    if (bang::lookup(dictionary, k.textureStyle, bang::TYPE_SYMBOL, name, RENDER_SETTINGS_READER))
        m_textureStyle = RenderState::textureColorOpFromName(name);
    bang::lookup(dictionary, k.color, bang::TYPE_ARRAY, m_color, RENDER_SETTINGS_READER);
    // Booleans are read from symbol tokens.
    bang::lookup(dictionary, k.lit, bang::TYPE_SYMBOL, m_lit, RENDER_SETTINGS_READER);
    bang::lookup(dictionary, k.cull, bang::TYPE_SYMBOL, m_cull, RENDER_SETTINGS_READER);
    bang::lookup(dictionary, k.depthTest, bang::TYPE_SYMBOL, m_depthTest, RENDER_SETTINGS_READER);
    bang::lookup(dictionary, k.depthWrite, bang::TYPE_SYMBOL, m_depthWrite, RENDER_SETTINGS_READER);
    if (bang::lookup(dictionary, k.depthFunction, bang::TYPE_SYMBOL, name, RENDER_SETTINGS_READER))
        m_depthFunction = RenderState::compareFunctionFromName(name);
    bang::lookup(dictionary, k.alphaTest, bang::TYPE_SYMBOL, m_alphaTest, RENDER_SETTINGS_READER);
    if (bang::lookup(dictionary, k.alphaFunction, bang::TYPE_SYMBOL, name, RENDER_SETTINGS_READER))
        m_alphaFunction = RenderState::compareFunctionFromName(name);
    bang::lookup(dictionary, k.alphaReference, bang::TYPE_NUM, m_alphaReference, RENDER_SETTINGS_READER);
    bang::Dictionary animation;
    if (bang::lookup(dictionary, k.textureAnimation, bang::TYPE_DICT, animation, RENDER_SETTINGS_READER)) {
        // Any earlier animation is replaced, and the new one is evaluated at the current m_time,
        // so the state matches without waiting for setTime.
        releaseOwned();
        m_textureAnimation = new animation::AnimationDefinition();
        m_textureAnimation->read(animation);
        m_textureAnimation->evaluate(m_time, m_animationState);
    }
}

void RenderSettings::write(bang::Dictionary& dictionary) const {
    const RenderSettingsKeys& k = renderSettingsKeys();
    // The texture is written by its name, which read turns back into a lookup.
    if (m_texture) dictionary.insert(k.texture, bang::Token(m_texture->name()));
    if (m_blend != RenderState::BLEND_NORMAL)
        dictionary.insert(k.blend, bang::Token(RenderState::blendStyleName(m_blend)));
    if (m_textureStyle != RenderState::TEXTURE_STYLE_NORMAL)
        dictionary.insert(k.textureStyle, bang::Token(RenderState::textureColorOpName(m_textureStyle)));
    if (m_color != OPAQUE_WHITE) dictionary.insert(k.color, m_color.toArray());
    // lit, cull, depthTest and depthWrite are written only when false, and alphaTest only when
    // true.
    if (!m_lit) dictionary.insert(k.lit, bang::Token::fromBool(false));
    if (!m_cull) dictionary.insert(k.cull, bang::Token::fromBool(false));
    if (!m_depthTest) dictionary.insert(k.depthTest, bang::Token::fromBool(false));
    if (!m_depthWrite) dictionary.insert(k.depthWrite, bang::Token::fromBool(false));
    if (m_depthFunction != RenderState::COMPARE_LESS_OR_EQUAL)
        dictionary.insert(k.depthFunction, bang::Token(RenderState::compareFunctionName(m_depthFunction)));
    if (m_alphaTest) dictionary.insert(k.alphaTest, bang::Token::fromBool(true));
    if (m_alphaFunction != RenderState::COMPARE_ALWAYS)
        dictionary.insert(k.alphaFunction, bang::Token(RenderState::compareFunctionName(m_alphaFunction)));
    if (m_alphaReference != 0.0f) dictionary.insert(k.alphaReference, bang::Token(m_alphaReference));
    if (m_textureAnimation) {
        bang::Dictionary animation;
        m_textureAnimation->write(animation);
        // An animation that writes nothing is left out altogether.
        if (!animation.isEmpty()) dictionary.insert(k.textureAnimation, bang::Token(animation));
    }
}

bool RenderSettings::equals(const RenderSettings& other) const {
    if (m_texture != other.m_texture || m_blend != other.m_blend || m_textureStyle != other.m_textureStyle ||
        m_color != other.m_color || m_lit != other.m_lit || m_cull != other.m_cull ||
        m_depthTest != other.m_depthTest || m_depthWrite != other.m_depthWrite ||
        m_depthFunction != other.m_depthFunction || m_alphaTest != other.m_alphaTest ||
        m_alphaFunction != other.m_alphaFunction || m_alphaReference != other.m_alphaReference)
        return false;
    // The animation states count only when both sides have an animation; if either lacks one,
    // equality rests on the fields above.
    if (m_textureAnimation && other.m_textureAnimation) return m_animationState.equals(other.m_animationState);
    return true;
}

bool RenderSettings::isOpaque() const {
    // Example: a colour alpha of 0.99, or any blend other than normal, makes it not opaque; with a
    // texture the answer is then up to the texture.
    if (m_color.m_a < 1.0f || m_blend != RenderState::BLEND_NORMAL) return false;
    return !m_texture || m_texture->simpleTexture()->isOpaque();
}

void RenderSettings::setTime(float time) {
    m_time = time;
    // The animation state follows every time change; without an animation only m_time is stored.
    if (m_textureAnimation) m_textureAnimation->evaluate(time, m_animationState);
}

void RenderSettings::apply(Canvas& canvas) const { canvas.applyRenderSettings(*this); }

void RenderSettings::unapply(Canvas& canvas) const { canvas.unapplyRenderSettings(*this); }

}  // namespace video
