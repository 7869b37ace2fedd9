#pragma once
// video::RenderSettings: the data form of how something is drawn: texture,
// blend style, texture style, colour, lighting, culling, depth and alpha tests,
// and an optional texture animation. Meshes, shapes, decorations, quads, line
// styles and other drawables hold one, read it from data and hand it to the
// canvas (Canvas::applyRenderSettings / unapplyRenderSettings).
//
// The texture belongs to the texture manager of its database; the texture
// animation belongs to the record (copies copy it deeply; reset, releaseOwned,
// copyFrom, a new "textureAnimation" and destruction delete it). The animation
// is evaluated into `m_animationState` whenever the record's time is set.
//
// Dictionary form, each key read only when present and written only when it
// differs from the default: "texture" (a name; the empty symbol clears it),
// "blend", "textureStyle", "color", "lit", "cull", "depthTest", "depthWrite",
// "depthFunction", "alphaTest", "alphaFunction", "alphaReference",
// "textureAnimation" (an animation definition's dictionary). A record at its
// defaults writes nothing.

#include "math/Color.h"
#include "video/AnimationState.h"
#include "video/RenderState.h"

class Database;
class Texture;

namespace animation {
class AnimationDefinition;
}
namespace bang {
class Dictionary;
}

namespace video {

class Canvas;

class RenderSettings {
public:
    RenderSettings() = default;
    // Copies are deep: the texture animation is copied, not shared.
    RenderSettings(const RenderSettings& other);
    RenderSettings& operator=(const RenderSettings& other);
    ~RenderSettings();

    // Back to the defaults; the texture animation is deleted.
    void reset();
    // Every field of `other`; the animation definition is deep-copied (after the
    // current one is deleted). Nothing when `other` is this record.
    void copyFrom(const RenderSettings& other);
    // Deletes the texture animation (the record keeps its other fields).
    void releaseOwned();

    // A texture name is looked up in the database's texture manager, which gives
    // its placeholder for a name it does not hold; without a database or a
    // texture manager the texture is cleared, with a log line.
    void read(Database* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // The texture, the styles, the colour, the four flags, the depth function and
    // the alpha test must be equal; when both records have a texture animation
    // their animation states must be equal too (the definitions themselves are
    // not compared).
    bool equals(const RenderSettings& other) const;
    // Opaque colour, the normal blend style, and no texture or a texture whose
    // current image has no alpha.
    bool isOpaque() const;

    // Sets the time and evaluates the texture animation (if any) at it.
    void setTime(float time);
    void advance(float step) { setTime(m_time + step); }
    bool hasTextureAnimation() const { return m_textureAnimation != nullptr; }

    void apply(Canvas& canvas) const;
    void unapply(Canvas& canvas) const;

    // ---- fields (in this order) ----------------------------------------------------------------
    float m_time = 0.0f;   // when the texture animation was last evaluated
    Texture* m_texture = nullptr;
    RenderState::BlendStyle m_blend = RenderState::BLEND_NORMAL;
    RenderState::TextureStyle m_textureStyle = RenderState::TEXTURE_STYLE_NORMAL;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_lit = true;
    bool m_cull = true;
    bool m_depthTest = true;
    bool m_depthWrite = true;
    RenderState::CompareFunction m_depthFunction = RenderState::COMPARE_LESS_OR_EQUAL;
    bool m_alphaTest = false;
    RenderState::CompareFunction m_alphaFunction = RenderState::COMPARE_ALWAYS;
    float m_alphaReference = 0.0f;
    animation::AnimationDefinition* m_textureAnimation = nullptr;   // owned
    animation::AnimationState m_animationState;
};

}  // namespace video
