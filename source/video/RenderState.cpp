/*
 * Implements the word and code conversions and the change-only setters of RenderState. Each value
 * kind has a table of code and name pairs built on first use. Two linear-scan helpers look up a
 * name by code or a code by name, and each from-name function presets its fallback code because a
 * miss leaves that code untouched. Each cached setter compares with the stored field, calls the
 * protected apply hook only on a change, then stores the value, so the cache must start in step
 * with the device through resetCache and the subclass's reset. Light indices come from a slot list
 * that grows up to maxActiveLights.
 */
#include "video/RenderState.h"

#include "platform/GraphicsDevice.h"

namespace video {

namespace {

// A code and its name; each table is interned once, on first use.
struct Named {
    // The stable code as stored in records and passed to the setters, wide enough for every value
    // kind here, including the packed texture styles and the unsigned pixel format index.
    std::int64_t code;
    Symbol name;
};

// Linear scan returning the first entry with the code; a code absent from the table, such as 9 for
// blend styles, gives the empty symbol.
template <std::size_t N>
Symbol nameOf(const Named (&table)[N], std::int64_t code) {
    for (const Named& entry : table)
        if (entry.code == code) return entry.name;
    return Symbol::empty();
}

// On a miss `code` keeps whatever the caller stored in it, which is how each from-name function
// supplies its fallback.
template <std::size_t N>
bool codeOf(const Named (&table)[N], Symbol name, std::int64_t& code) {
    for (const Named& entry : table) {
        if (entry.name == name) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

// A function-local static is built on the first call and reused afterwards, so each symbol is
// interned once; returning a reference to the array keeps its length N visible to nameOf and
// codeOf.
const Named (&blendStyles())[4] {
    static const Named table[4] = {{RenderState::BLEND_SOURCE_ONLY, Symbol(u"sourceOnly")},
                                   {RenderState::BLEND_NORMAL, Symbol(u"normal")},
                                   {RenderState::BLEND_ADDITIVE, Symbol(u"additive")},
                                   {RenderState::BLEND_MODULATE, Symbol(u"modulate")}};
    return table;
}

const Named (&textureStyles())[5] {
    // The keys are whole packed styles, so a style built by makeTextureStyle with other codes,
    // such as 0x112102, has no name.
    static const Named table[5] = {
        {RenderState::TEXTURE_STYLE_NORMAL, Symbol(u"normal")},
        {RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY, Symbol(u"constantColorOverlay")},
        {RenderState::TEXTURE_STYLE_PRIMARY_COLOR_OVERLAY, Symbol(u"primaryColorOverlay")},
        {RenderState::TEXTURE_STYLE_ADD_COLOR, Symbol(u"addColor")},
        {RenderState::TEXTURE_STYLE_SUBTRACT_COLOR, Symbol(u"subtractColor")}};
    return table;
}

const Named (&shadeModels())[2] {
    static const Named table[2] = {{RenderState::SHADE_SMOOTH, Symbol(u"smooth")},
                                   {RenderState::SHADE_FLAT, Symbol(u"flat")}};
    return table;
}

const Named (&compareFunctions())[8] {
    static const Named table[8] = {{RenderState::COMPARE_NEVER, Symbol(u"never")},
                                   {RenderState::COMPARE_ALWAYS, Symbol(u"always")},
                                   {RenderState::COMPARE_LESS, Symbol(u"less")},
                                   {RenderState::COMPARE_LESS_OR_EQUAL, Symbol(u"lessOrEqual")},
                                   {RenderState::COMPARE_EQUAL, Symbol(u"equal")},
                                   {RenderState::COMPARE_GREATER_OR_EQUAL, Symbol(u"greaterOrEqual")},
                                   {RenderState::COMPARE_GREATER, Symbol(u"greater")},
                                   {RenderState::COMPARE_NOT_EQUAL, Symbol(u"notEqual")}};
    return table;
}

const Named (&stencilOperations())[6] {
    static const Named table[6] = {{RenderState::STENCIL_KEEP, Symbol(u"keep")},
                                   {RenderState::STENCIL_ZERO, Symbol(u"zero")},
                                   {RenderState::STENCIL_REPLACE, Symbol(u"replace")},
                                   {RenderState::STENCIL_INCREMENT, Symbol(u"increment")},
                                   {RenderState::STENCIL_DECREMENT, Symbol(u"decrement")},
                                   {RenderState::STENCIL_INVERT, Symbol(u"invert")}};
    return table;
}

const Named (&pixelFormats())[6] {
    // Bare indices 0 to 5 rather than named constants; pixelFormatFromName's fallback 6 lies just
    // past them.
    static const Named table[6] = {{0, Symbol(u"rgb555")},   {1, Symbol(u"rgb565")}, {2, Symbol(u"rgba5551")},
                                   {3, Symbol(u"rgba4444")}, {4, Symbol(u"rgb888")}, {5, Symbol(u"rgba8888")}};
    return table;
}

}  // namespace

Symbol RenderState::blendStyleName(BlendStyle style) { return nameOf(blendStyles(), style); }

RenderState::BlendStyle RenderState::blendStyleFromName(Symbol name) {
    // Preset to the fallback: an unknown name such as "screen" leaves code at 1 and yields
    // BLEND_NORMAL.
    std::int64_t code = BLEND_NORMAL;
    codeOf(blendStyles(), name, code);
    return static_cast<BlendStyle>(code);
}

Symbol RenderState::textureColorOpName(TextureStyle style) { return nameOf(textureStyles(), style); }

RenderState::TextureStyle RenderState::textureColorOpFromName(Symbol name) {
    std::int64_t code = TEXTURE_STYLE_NORMAL;
    codeOf(textureStyles(), name, code);
    return static_cast<TextureStyle>(code);
}

Symbol RenderState::shadeModelName(ShadeModel model) { return nameOf(shadeModels(), model); }

RenderState::ShadeModel RenderState::shadeModelFromName(Symbol name) {
    std::int64_t code = SHADE_SMOOTH;
    codeOf(shadeModels(), name, code);
    return static_cast<ShadeModel>(code);
}

Symbol RenderState::compareFunctionName(CompareFunction function) { return nameOf(compareFunctions(), function); }

RenderState::CompareFunction RenderState::compareFunctionFromName(Symbol name) {
    // The fallback here is 0 "never", not the depth default LESS_OR_EQUAL or the alpha default
    // ALWAYS, so an unknown word maps to a test that never passes.
    std::int64_t code = COMPARE_NEVER;
    codeOf(compareFunctions(), name, code);
    return static_cast<CompareFunction>(code);
}

Symbol RenderState::stencilOperationName(StencilOperation operation) {
    return nameOf(stencilOperations(), operation);
}

RenderState::StencilOperation RenderState::stencilOperationFromName(Symbol name) {
    std::int64_t code = STENCIL_KEEP;
    codeOf(stencilOperations(), name, code);
    return static_cast<StencilOperation>(code);
}

Symbol RenderState::pixelFormatName(std::uint32_t format) { return nameOf(pixelFormats(), format); }

std::uint32_t RenderState::pixelFormatFromName(Symbol name) {
    // 6 is one past the last table index, so an unknown word gives a value outside 0 to 5.
    std::int64_t code = 6;
    codeOf(pixelFormats(), name, code);
    return static_cast<std::uint32_t>(code);
}

RenderState::TextureStyle RenderState::makeTextureStyle(std::uint32_t colorOp, std::uint32_t colorArg1,
                                                        std::uint32_t colorArg2, std::uint32_t alphaOp,
                                                        std::uint32_t alphaArg1, std::uint32_t alphaArg2) {
    // Each code is masked to its low four bits and shifted into place, with the colour operation
    // highest. For example, makeTextureStyle(1, 0, 2, 1, 0, 2) gives 0x102102,
    // TEXTURE_STYLE_NORMAL, and a code of 17 would pack as 1.
    return ((colorOp & 15u) << 20) | ((colorArg1 & 15u) << 16) | ((colorArg2 & 15u) << 12) | ((alphaOp & 15u) << 8) |
           ((alphaArg1 & 15u) << 4) | (alphaArg2 & 15u);
}

void RenderState::splitTextureStyle(TextureStyle style, std::uint32_t codes[6]) {
    // This is the inverse of the packing: index i reads the nibble at bit 20 - 4i, so 0x202102
    // splits into {2, 0, 2, 1, 0, 2}.
    for (int i = 0; i < 6; ++i) codes[i] = (style >> (20 - 4 * i)) & 15u;
}

std::uint32_t RenderState::deviceCompareFunction(CompareFunction function) {
    namespace g = platform::graphics;
    // COMPARE_ALWAYS has no case of its own; it and any code outside 0 to 7 reach the default.
    switch (function) {
    case COMPARE_NEVER: return g::CMP_NEVER;
    case COMPARE_LESS: return g::CMP_LESS;
    case COMPARE_LESS_OR_EQUAL: return g::CMP_LESS_EQUAL;
    case COMPARE_EQUAL: return g::CMP_EQUAL;
    case COMPARE_GREATER_OR_EQUAL: return g::CMP_GREATER_EQUAL;
    case COMPARE_GREATER: return g::CMP_GREATER;
    case COMPARE_NOT_EQUAL: return g::CMP_NOT_EQUAL;
    default: return g::CMP_ALWAYS;
    }
}

std::uint32_t RenderState::deviceStencilOperation(StencilOperation operation) {
    namespace g = platform::graphics;
    // STENCIL_KEEP has no case of its own; it and any unknown code reach the default.
    switch (operation) {
    case STENCIL_ZERO: return g::STENCIL_ZERO;
    case STENCIL_REPLACE: return g::STENCIL_REPLACE;
    case STENCIL_INCREMENT: return g::STENCIL_INCR;
    case STENCIL_DECREMENT: return g::STENCIL_DECR;
    case STENCIL_INVERT: return g::STENCIL_INVERT;
    default: return g::STENCIL_KEEP;
    }
}

// ---- the cache ----------------------------------------------------------------------

void RenderState::resetCache() {
    // Only the cached fields change here and no apply hook is called. The device must be brought
    // to these same values separately, or later setters asking for them would wrongly skip the
    // device.
    m_shadeModel = SHADE_SMOOTH;
    m_blendStyle = BLEND_SOURCE_ONLY;
    m_textureStyle = TEXTURE_STYLE_NORMAL;
    m_blend = false;
    m_texture = nullptr;
    m_texturePerspective = true;
    m_textureTransform = false;
    m_wireframe = false;
    m_lighting = true;
    m_fog = false;
    m_culling = true;
    m_cullFace = CULL_CLOCKWISE;
    m_depthWrite = true;
    m_depthTest = true;
    m_depthFunction = COMPARE_LESS_OR_EQUAL;
    m_alphaTest = false;
    m_alphaFunction = COMPARE_ALWAYS;
    m_alphaReference = 0.0f;
    m_stencilMask = 0xFFFFFFFFu;
    m_stencilTest = false;
    m_stencilFunction = COMPARE_ALWAYS;
    m_stencilReference = 0;
    m_stencilFunctionMask = 0xFFFFFFFFu;
    m_stencilFail = STENCIL_KEEP;
    m_stencilDepthFail = STENCIL_KEEP;
    m_stencilPass = STENCIL_KEEP;
}

// Each setter follows this pattern: return on an equal value, send the new one through the apply
// hook, then store it, so the cache holds exactly what was last sent.
void RenderState::setShadeModel(ShadeModel model) {
    if (model == m_shadeModel) return;
    applyShadeModel(model);
    m_shadeModel = model;
}

void RenderState::setBlendStyle(BlendStyle style) {
    if (style == m_blendStyle) return;
    applyBlendStyle(style);
    m_blendStyle = style;
}

void RenderState::setBlend(bool on) {
    if (on == m_blend) return;
    applyBlend(on);
    m_blend = on;
}

void RenderState::setTextureStyle(TextureStyle style) {
    if (style == m_textureStyle) return;
    // Both styles are split into their six codes so that each stage state is compared on its own.
    std::uint32_t before[6];
    std::uint32_t after[6];
    splitTextureStyle(m_textureStyle, before);
    splitTextureStyle(style, after);
    // Moving from NORMAL 0x102102 to ADD_COLOR 0x202102 changes only codes[0], so a single
    // applyTextureColorOp(2) is sent and the other five stage states stay as they are.
    if (after[0] != before[0]) applyTextureColorOp(after[0]);
    if (after[1] != before[1]) applyTextureColorArg1(after[1]);
    if (after[2] != before[2]) applyTextureColorArg2(after[2]);
    if (after[3] != before[3]) applyTextureAlphaOp(after[3]);
    if (after[4] != before[4]) applyTextureAlphaArg1(after[4]);
    if (after[5] != before[5]) applyTextureAlphaArg2(after[5]);
    m_textureStyle = style;
}

void RenderState::setConstantSourceColor(const Color& color) {
    // resetCache leaves this value alone, so after a reset it still holds the last colour sent.
    if (color == m_constantSourceColor) return;
    applyConstantSourceColor(color);
    m_constantSourceColor = color;
}

void RenderState::setTexture(Texture* texture) {
    if (texture == m_texture) return;
    applyTexture(texture);
    m_texture = texture;
}

void RenderState::setTexturePerspective(bool on) {
    if (on == m_texturePerspective) return;
    applyTexturePerspective(on);
    m_texturePerspective = on;
}

void RenderState::setTextureTransform(bool on) {
    if (on == m_textureTransform) return;
    applyTextureTransform(on);
    m_textureTransform = on;
}

void RenderState::setWireframe(bool on) {
    if (on == m_wireframe) return;
    applyWireframe(on);
    m_wireframe = on;
}

void RenderState::setLighting(bool on) {
    if (on == m_lighting) return;
    applyLighting(on);
    m_lighting = on;
}

void RenderState::setFog(bool on) {
    if (on == m_fog) return;
    applyFog(on);
    m_fog = on;
}

void RenderState::setCulling(bool on) {
    if (on == m_culling) return;
    applyCulling(on);
    m_culling = on;
}

void RenderState::setCullFace(CullFace face) {
    if (face == m_cullFace) return;
    applyCullFace(face);
    m_cullFace = face;
}

void RenderState::setDepthWrite(bool on) {
    if (on == m_depthWrite) return;
    applyDepthWrite(on);
    m_depthWrite = on;
}

void RenderState::setDepthTest(bool on) {
    if (on == m_depthTest) return;
    applyDepthTest(on);
    m_depthTest = on;
}

void RenderState::setDepthFunction(CompareFunction function) {
    if (function == m_depthFunction) return;
    applyDepthFunction(function);
    m_depthFunction = function;
}

void RenderState::setAlphaTest(bool on) {
    if (on == m_alphaTest) return;
    applyAlphaTest(on);
    m_alphaTest = on;
}

void RenderState::setAlphaFunction(CompareFunction function, float reference) {
    // The function and reference are sent together, so a change in either resends both; raising
    // only the reference from 0.0 to 0.5 still calls applyAlphaFunction.
    if (function == m_alphaFunction && reference == m_alphaReference) return;
    applyAlphaFunction(function, reference);
    m_alphaFunction = function;
    m_alphaReference = reference;
}

void RenderState::setStencilMask(std::uint32_t mask) {
    if (mask == m_stencilMask) return;
    applyStencilMask(mask);
    m_stencilMask = mask;
}

void RenderState::setStencilTest(bool on) {
    if (on == m_stencilTest) return;
    applyStencilTest(on);
    m_stencilTest = on;
}

void RenderState::setStencilFunction(CompareFunction function, std::int32_t reference, std::uint32_t mask) {
    // All three stencil function values travel in one device call, so any one that differs resends
    // the whole set.
    if (function == m_stencilFunction && reference == m_stencilReference && mask == m_stencilFunctionMask) return;
    applyStencilFunction(function, reference, mask);
    m_stencilFunction = function;
    m_stencilReference = reference;
    m_stencilFunctionMask = mask;
}

void RenderState::setStencilOperation(StencilOperation fail, StencilOperation depthFail, StencilOperation pass) {
    // The three operations are likewise sent together when any of them changes.
    if (fail == m_stencilFail && depthFail == m_stencilDepthFail && pass == m_stencilPass) return;
    applyStencilOperation(fail, depthFail, pass);
    m_stencilFail = fail;
    m_stencilDepthFail = depthFail;
    m_stencilPass = pass;
}

void RenderState::forgetTexture(Texture* texture) {
    // This acts only when `texture` is the bound one; another bound texture stays. Clearing the
    // cached pointer matters: if it stayed, a new texture created at the same address would be
    // skipped by setTexture and never bound.
    if (texture != m_texture) return;
    applyTexture(nullptr);
    m_texture = nullptr;
}

// ---- light slots ------------------------------------------------------------------------

bool RenderState::allocateLight(std::uint32_t& index) {
    // Slots are scanned from index 0, so the lowest released index is reused first; a reused slot
    // is marked false (in use) before it is returned.
    for (unsigned i = 0; i < m_lightSlots.size(); ++i) {
        if (m_lightSlots.get(i)) {
            m_lightSlots.setAt(i, false);
            index = i;
            return true;
        }
    }
    // With no free slot, the list grows by one in-use entry whose index equals the old size. For
    // example, with 3 slots all taken and maxActiveLights at 8, index 3 is returned. The list
    // never shrinks.
    if (m_lightSlots.size() < maxActiveLights()) {
        index = m_lightSlots.size();
        m_lightSlots.put(false);
        return true;
    }
    // Every index below maxActiveLights is taken, and `index` is left unchanged.
    return false;
}

void RenderState::releaseLight(std::uint32_t index) {
    // An index never handed out is ignored, and releasing an already free slot just leaves it
    // true.
    if (index < m_lightSlots.size()) m_lightSlots.setAt(index, true);
}

}  // namespace video
