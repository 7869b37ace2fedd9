#pragma once
// video::RenderState: the fixed-function drawing state and the values it takes.
//
// The values are stable codes: blend styles and texture styles are stored as
// 32-bit numbers in binary billboard records, and data names them by words
// ("additive", "constantColorOverlay", ...). This file fixes the codes, their
// names and the conversions between the two. Names are compared as whole
// symbols; case matters; an unknown name falls back as each from-name function
// says.
//
// A texture style packs six 4-bit codes for texture stage 0, from the most
// significant used nibble down: colour operation (bits 20-23), colour
// arguments 1 and 2, alpha operation (bits 8-11), alpha arguments 1 and 2
// (bits 0-3). Packing keeps the low four bits of each code.
//
// The render state keeps the value last given to each state of the
// fixed-function pipeline (shading, blending, the texture and how stage 0
// combines it with the vertex colour, culling, depth, alpha and stencil tests,
// fog, wireframe, lighting and the device lights), so that drawing code states
// everything it needs before each draw and a setter calls the device only when
// the value really changes. The cache means something only after reset, which
// the device context triggers once the device exists.

#include <cstdint>

#include "container/Vector.h"
#include "math/Color.h"
#include "misc/Symbol.h"

class Texture;

namespace video {

class Light;

class RenderState {
public:
    // ---- value types ---------------------------------------------------------------
    using BlendStyle = std::int32_t;
    static constexpr BlendStyle BLEND_SOURCE_ONLY = 0;   // "sourceOnly"
    static constexpr BlendStyle BLEND_NORMAL = 1;        // "normal": alpha blending
    static constexpr BlendStyle BLEND_ADDITIVE = 2;      // "additive"
    static constexpr BlendStyle BLEND_MODULATE = 3;      // "modulate"

    using TextureStyle = std::uint32_t;
    // Texture operations.
    static constexpr std::uint32_t TEXTURE_OP_SELECT_ARG1 = 0;
    static constexpr std::uint32_t TEXTURE_OP_MODULATE = 1;
    static constexpr std::uint32_t TEXTURE_OP_ADD = 2;
    static constexpr std::uint32_t TEXTURE_OP_SUBTRACT = 3;
    // Texture arguments.
    static constexpr std::uint32_t TEXTURE_ARG_TEXTURE = 0;
    static constexpr std::uint32_t TEXTURE_ARG_INVERSE_TEXTURE = 1;
    static constexpr std::uint32_t TEXTURE_ARG_DIFFUSE = 2;
    static constexpr std::uint32_t TEXTURE_ARG_INVERSE_DIFFUSE = 3;
    static constexpr std::uint32_t TEXTURE_ARG_CONSTANT = 4;
    static constexpr std::uint32_t TEXTURE_ARG_INVERSE_CONSTANT = 5;
    // The five named texture styles.
    static constexpr TextureStyle TEXTURE_STYLE_NORMAL = 0x102102;                   // "normal"
    static constexpr TextureStyle TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY = 0x042102;   // "constantColorOverlay"
    static constexpr TextureStyle TEXTURE_STYLE_PRIMARY_COLOR_OVERLAY = 0x022102;    // "primaryColorOverlay"
    static constexpr TextureStyle TEXTURE_STYLE_ADD_COLOR = 0x202102;                // "addColor"
    static constexpr TextureStyle TEXTURE_STYLE_SUBTRACT_COLOR = 0x302102;           // "subtractColor"

    using ShadeModel = std::int32_t;
    static constexpr ShadeModel SHADE_SMOOTH = 0;   // "smooth"
    static constexpr ShadeModel SHADE_FLAT = 1;     // "flat"

    // Used by the depth, alpha and stencil tests.
    using CompareFunction = std::int32_t;
    static constexpr CompareFunction COMPARE_NEVER = 0;
    static constexpr CompareFunction COMPARE_ALWAYS = 1;
    static constexpr CompareFunction COMPARE_LESS = 2;
    static constexpr CompareFunction COMPARE_LESS_OR_EQUAL = 3;
    static constexpr CompareFunction COMPARE_EQUAL = 4;
    static constexpr CompareFunction COMPARE_GREATER_OR_EQUAL = 5;
    static constexpr CompareFunction COMPARE_GREATER = 6;
    static constexpr CompareFunction COMPARE_NOT_EQUAL = 7;

    using StencilOperation = std::int32_t;
    static constexpr StencilOperation STENCIL_KEEP = 0;
    static constexpr StencilOperation STENCIL_ZERO = 1;
    static constexpr StencilOperation STENCIL_REPLACE = 2;
    static constexpr StencilOperation STENCIL_INCREMENT = 3;   // wrapping
    static constexpr StencilOperation STENCIL_DECREMENT = 4;   // wrapping
    static constexpr StencilOperation STENCIL_INVERT = 5;

    // 0 culls the faces that turn counter-clockwise on screen, 1 the clockwise ones.
    using CullFace = std::int32_t;
    static constexpr CullFace CULL_COUNTER_CLOCKWISE = 0;
    static constexpr CullFace CULL_CLOCKWISE = 1;

    // ---- names ---------------------------------------------------------------------
    // The name functions answer the empty symbol for a value without a name.
    static Symbol blendStyleName(BlendStyle style);
    // 1 "normal" for any other name.
    static BlendStyle blendStyleFromName(Symbol name);
    // One of the five style names for the whole packed value.
    static Symbol textureColorOpName(TextureStyle style);
    // The "normal" style for any other name.
    static TextureStyle textureColorOpFromName(Symbol name);
    static Symbol shadeModelName(ShadeModel model);
    // Only "flat" gives 1.
    static ShadeModel shadeModelFromName(Symbol name);
    static Symbol compareFunctionName(CompareFunction function);
    // 0 "never" for any other name.
    static CompareFunction compareFunctionFromName(Symbol name);
    static Symbol stencilOperationName(StencilOperation operation);
    // 0 "keep" for any other name.
    static StencilOperation stencilOperationFromName(Symbol name);
    // The words of the six texture pixel formats, 0 "rgb555" to 5 "rgba8888";
    // the empty symbol for any other index.
    static Symbol pixelFormatName(std::uint32_t format);
    // 6 for any other name.
    static std::uint32_t pixelFormatFromName(Symbol name);

    // ---- texture styles --------------------------------------------------------------
    static TextureStyle makeTextureStyle(std::uint32_t colorOp, std::uint32_t colorArg1, std::uint32_t colorArg2,
                                         std::uint32_t alphaOp, std::uint32_t alphaArg1, std::uint32_t alphaArg2);
    // codes: colour operation, colour arguments 1 and 2, alpha operation, alpha
    // arguments 1 and 2.
    static void splitTextureStyle(TextureStyle style, std::uint32_t codes[6]);

    // ---- device values -----------------------------------------------------------------
    // The device's compare function (the always-passing one for any other code).
    static std::uint32_t deviceCompareFunction(CompareFunction function);
    // The device's stencil operation (keep for any other code).
    static std::uint32_t deviceStencilOperation(StencilOperation operation);

    // ---- the state ----------------------------------------------------------------------
    RenderState() = default;
    virtual ~RenderState() = default;
    RenderState(const RenderState&) = delete;
    RenderState& operator=(const RenderState&) = delete;

    // ---- virtual operations, in slot order ---------------------------------------------
    // Every cached value back to its starting value (nothing of that is sent);
    // the implementation brings the device to it.
    virtual void reset() = 0;
    // Switches the light on in a free device light, or leaves it unapplied when
    // none is free; unapplyLight switches an applied light off again.
    virtual void applyLight(Light& light) = 0;
    virtual void unapplyLight(Light& light) = 0;
    // The number of lights the device can have on at once.
    virtual std::uint32_t maxActiveLights() const = 0;

    // ---- cached setters: the device is asked only when the value changes ----------------
    void setShadeModel(ShadeModel model);
    void setBlendStyle(BlendStyle style);
    void setBlend(bool on);
    // Sends only the stage codes that differ from the cached style.
    void setTextureStyle(TextureStyle style);
    void setConstantSourceColor(const Color& color);
    void setTexture(Texture* texture);
    void setTexturePerspective(bool on);
    void setTextureTransform(bool on);
    void setWireframe(bool on);
    void setLighting(bool on);
    void setFog(bool on);
    void setCulling(bool on);
    void setCullFace(CullFace face);
    void setDepthWrite(bool on);
    void setDepthTest(bool on);
    void setDepthFunction(CompareFunction function);
    void setAlphaTest(bool on);
    void setAlphaFunction(CompareFunction function, float reference);
    void setStencilMask(std::uint32_t mask);
    void setStencilTest(bool on);
    void setStencilFunction(CompareFunction function, std::int32_t reference, std::uint32_t mask);
    void setStencilOperation(StencilOperation fail, StencilOperation depthFail, StencilOperation pass);

    // A texture that releases its device texture calls this, so that the device
    // never keeps a released texture bound: when it is the bound one, the device
    // binds none.
    void forgetTexture(Texture* texture);

    // The lowest free light index, or a new one below maxActiveLights; false when
    // every index is in use.
    bool allocateLight(std::uint32_t& index);
    void releaseLight(std::uint32_t index);
    unsigned lightSlotCount() const { return m_lightSlots.size(); }

    // ---- the cached values ----------------------------------------------------------------
    ShadeModel shadeModel() const { return m_shadeModel; }
    BlendStyle blendStyle() const { return m_blendStyle; }
    TextureStyle textureStyle() const { return m_textureStyle; }
    bool blend() const { return m_blend; }
    const Color& constantSourceColor() const { return m_constantSourceColor; }
    Texture* texture() const { return m_texture; }
    bool texturePerspective() const { return m_texturePerspective; }
    bool textureTransform() const { return m_textureTransform; }
    bool isWireframe() const { return m_wireframe; }
    bool lighting() const { return m_lighting; }
    bool fog() const { return m_fog; }
    bool culling() const { return m_culling; }
    CullFace cullFace() const { return m_cullFace; }
    bool depthWrite() const { return m_depthWrite; }
    bool depthTest() const { return m_depthTest; }
    CompareFunction depthFunction() const { return m_depthFunction; }
    bool alphaTest() const { return m_alphaTest; }
    CompareFunction alphaFunction() const { return m_alphaFunction; }
    float alphaReference() const { return m_alphaReference; }
    std::uint32_t stencilMask() const { return m_stencilMask; }
    bool stencilTest() const { return m_stencilTest; }
    CompareFunction stencilFunction() const { return m_stencilFunction; }
    std::int32_t stencilReference() const { return m_stencilReference; }
    std::uint32_t stencilFunctionMask() const { return m_stencilFunctionMask; }
    StencilOperation stencilFail() const { return m_stencilFail; }
    StencilOperation stencilDepthFail() const { return m_stencilDepthFail; }
    StencilOperation stencilPass() const { return m_stencilPass; }

protected:
    // The apply operations send one state to the device; the cached setters
    // call them and then store the value.
    virtual void applyShadeModel(ShadeModel model) = 0;
    virtual void applyBlendStyle(BlendStyle style) = 0;
    virtual void applyBlend(bool on) = 0;
    virtual void applyTextureColorOp(std::uint32_t code) = 0;
    virtual void applyTextureColorArg1(std::uint32_t code) = 0;
    virtual void applyTextureColorArg2(std::uint32_t code) = 0;
    virtual void applyTextureAlphaOp(std::uint32_t code) = 0;
    virtual void applyTextureAlphaArg1(std::uint32_t code) = 0;
    virtual void applyTextureAlphaArg2(std::uint32_t code) = 0;
    virtual void applyConstantSourceColor(const Color& color) = 0;
    virtual void applyTexture(Texture* texture) = 0;
    virtual void applyTexturePerspective(bool on) = 0;
    virtual void applyTextureTransform(bool on) = 0;
    virtual void applyWireframe(bool on) = 0;
    virtual void applyLighting(bool on) = 0;
    virtual void applyFog(bool on) = 0;
    virtual void applyCulling(bool on) = 0;
    virtual void applyCullFace(CullFace face) = 0;
    virtual void applyDepthWrite(bool on) = 0;
    virtual void applyDepthTest(bool on) = 0;
    virtual void applyDepthFunction(CompareFunction function) = 0;
    virtual void applyAlphaTest(bool on) = 0;
    virtual void applyAlphaFunction(CompareFunction function, float reference) = 0;
    virtual void applyStencilMask(std::uint32_t mask) = 0;
    virtual void applyStencilTest(bool on) = 0;
    virtual void applyStencilFunction(CompareFunction function, std::int32_t reference, std::uint32_t mask) = 0;
    virtual void applyStencilOperation(StencilOperation fail, StencilOperation depthFail, StencilOperation pass) = 0;

    // Every cached value to its starting value; the constant source colour and
    // the light slots stay as they are.
    void resetCache();

    ShadeModel m_shadeModel = SHADE_SMOOTH;
    BlendStyle m_blendStyle = BLEND_SOURCE_ONLY;
    TextureStyle m_textureStyle = TEXTURE_STYLE_NORMAL;
    bool m_blend = false;
    Color m_constantSourceColor{1.0f, 1.0f, 1.0f, 1.0f};
    Texture* m_texture = nullptr;
    bool m_texturePerspective = true;
    bool m_textureTransform = false;
    bool m_wireframe = false;
    bool m_lighting = true;
    // One entry per light index handed out so far; true: free.
    container::Vector<bool> m_lightSlots;
    bool m_fog = false;
    bool m_culling = true;
    CullFace m_cullFace = CULL_CLOCKWISE;
    bool m_depthWrite = true;
    bool m_depthTest = true;
    CompareFunction m_depthFunction = COMPARE_LESS_OR_EQUAL;
    bool m_alphaTest = false;
    CompareFunction m_alphaFunction = COMPARE_ALWAYS;
    float m_alphaReference = 0.0f;
    std::uint32_t m_stencilMask = 0xFFFFFFFFu;
    bool m_stencilTest = false;
    CompareFunction m_stencilFunction = COMPARE_ALWAYS;
    std::int32_t m_stencilReference = 0;
    std::uint32_t m_stencilFunctionMask = 0xFFFFFFFFu;
    StencilOperation m_stencilFail = STENCIL_KEEP;
    StencilOperation m_stencilDepthFail = STENCIL_KEEP;
    StencilOperation m_stencilPass = STENCIL_KEEP;
};

}  // namespace video
