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
// The render state object keeps the value last given to each state, so that a
// setter calls the device only when the value really changes.

#include <cstdint>

#include "misc/Symbol.h"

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

    // Sets every cached value to its starting value and brings the device to it.
    virtual void reset() = 0;
    // Switches the light on in a free device light, or leaves it unapplied when
    // none is free; unapplyLight switches an applied light off again.
    virtual void applyLight(Light& light) = 0;
    virtual void unapplyLight(Light& light) = 0;

    bool texturePerspective() const { return m_texturePerspective; }
    // Calls applyTexturePerspective only when the value changes.
    void setTexturePerspective(bool on);

protected:
    virtual void applyTexturePerspective(bool on) = 0;

    bool m_texturePerspective = true;
};

}  // namespace video
