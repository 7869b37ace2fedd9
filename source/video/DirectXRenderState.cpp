/*
 * Turns the render-state choices of the canvas into device calls: each apply operation maps its
 * engine value (blend style, texture operation or argument, cull face, compare function, stencil
 * operation) to the device's constant and sends it as a render state or as a state of texture
 * stage 0. Every call fetches the device from the device context and does nothing when there is
 * none. A failed call is reported as a Direct3D error with this file's name, the source line and
 * the operation, and drawing goes on; only the light calls also recover from a lost surface. Fog
 * and stencil changes first flush the canvas's batch, and the texture address modes are cached in
 * m_wrapU and m_wrapV so that unchanged modes are not resent.
 */
#include "video/DirectXRenderState.h"

#include <algorithm>

#include "framework/FrameworkErrorReport.h"
#include "platform/GraphicsDevice.h"
#include "texture/Texture.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"
#include "video/KorveldD3DX.h"
#include "video/Light.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace video {

namespace g = platform::graphics;

namespace {

// The source name carried by every error report of this file, beside the line and operation name.
constexpr char16_t RENDER_STATE_SOURCE_FILE[] = u"video/DirectXRenderState";

// Every failure in this file passes through here, so all its reports share one source name.
void reportRenderStateResult(platform::GraphicsResult result, int line, const char* operation) {
    error::reportDirect3DError(result, RENDER_STATE_SOURCE_FILE, line, operation);
}

// The device addressing of a texture wrap mode.
std::uint32_t addressing(std::uint32_t wrap) {
    // Both clamp modes map to device clamping; repeat and any other wrap value map to device
    // wrapping, e.g. WRAP_CLAMP_TO_EDGE gives TADDRESS_CLAMP and WRAP_REPEAT gives TADDRESS_WRAP.
    return wrap == Texture::WRAP_CLAMP || wrap == Texture::WRAP_CLAMP_TO_EDGE ? g::TADDRESS_CLAMP : g::TADDRESS_WRAP;
}

}  // namespace

// ---- the device ------------------------------------------------------------------------

platform::GraphicsDevice* DirectXRenderState::device() {
    // Null both before the device context exists and while its device is null; each caller checks
    // for null and then skips its device call.
    return KorveldD3DX::exists() ? KorveldD3DX::instance().device() : nullptr;
}

// False without a device context, so the stencil operations below then do nothing, not even flush
// the batch.
bool DirectXRenderState::hasStencilBuffer() { return KorveldD3DX::exists() && KorveldD3DX::instance().stencilBuffer(); }

void DirectXRenderState::flushCanvas() {
    // With no canvas attached there is no batch to flush.
    if (m_canvas) m_canvas->flushBatch();
}

// Negative results count as failures; unlike checkLightCall, a lost surface here is only reported
// and triggers no recovery.
void DirectXRenderState::setRenderState(std::uint32_t state, std::uint32_t value, int line, const char* operation) {
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    const platform::GraphicsResult result = graphics->setRenderState(static_cast<g::RenderStateType>(state), value);
    if (result < 0) reportRenderStateResult(result, line, operation);
}

// Always texture stage 0: no other stage is set by this file.
void DirectXRenderState::setStageState(std::uint32_t state, std::uint32_t value, int line, const char* operation) {
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    const platform::GraphicsResult result =
        graphics->setTextureStageState(0, static_cast<g::TextureStageStateType>(state), value);
    if (result < 0) reportRenderStateResult(result, line, operation);
}

// A lost surface restores the surfaces, reporting only if that restore itself fails; any other
// failure is just reported.
void DirectXRenderState::checkLightCall(std::int32_t result, int line, const char* operation) {
    if (result >= 0) return;
    if (result != g::SURFACE_LOST) {
        reportRenderStateResult(result, line, operation);
        return;
    }
    // Reached only from applyLight and unapplyLight after a device call, and their device came
    // from device(), which returns one only when the context exists.
    KorveldD3DX& context = KorveldD3DX::instance();
    const platform::GraphicsResult restored = context.restoreSurfaces();
    if (restored < 0) reportRenderStateResult(restored, line, operation);
    // Runs even after a failed restore, so the application's device objects are released in both
    // cases.
    context.releaseDeviceObjects();
}

// Any code other than the three listed falls back to modulate, e.g. an unknown code gives
// TOP_MODULATE.
std::uint32_t DirectXRenderState::deviceTextureOperation(std::uint32_t code) {
    switch (code) {
    case TEXTURE_OP_SELECT_ARG1: return g::TOP_SELECT_ARG1;
    case TEXTURE_OP_ADD: return g::TOP_ADD;
    case TEXTURE_OP_SUBTRACT: return g::TOP_SUBTRACT;
    default: return g::TOP_MODULATE;
    }
}

// The inverse codes add the complement flag to their base argument; the plain texture code and any
// unknown code select the texture.
std::uint32_t DirectXRenderState::deviceTextureArgument(std::uint32_t code) {
    switch (code) {
    case TEXTURE_ARG_INVERSE_TEXTURE: return g::TA_TEXTURE | g::TA_COMPLEMENT;
    case TEXTURE_ARG_DIFFUSE: return g::TA_DIFFUSE;
    case TEXTURE_ARG_INVERSE_DIFFUSE: return g::TA_DIFFUSE | g::TA_COMPLEMENT;
    case TEXTURE_ARG_CONSTANT: return g::TA_TFACTOR;
    case TEXTURE_ARG_INVERSE_CONSTANT: return g::TA_TFACTOR | g::TA_COMPLEMENT;
    default: return g::TA_TEXTURE;
    }
}

// ---- reset, lights -------------------------------------------------------------------------

void DirectXRenderState::reset() {
    // The cache is cleared before the stage defaults go out: alpha modulate and linear
    // minification and magnification filtering.
    resetCache();
    m_wrapU = Texture::WRAP_REPEAT;
    m_wrapV = Texture::WRAP_REPEAT;
    setStageState(g::TSS_ALPHA_OP, g::TOP_MODULATE, __LINE__, "video::DirectXRenderState::reset");
    setStageState(g::TSS_MIN_FILTER, g::TFILTER_LINEAR, __LINE__, "video::DirectXRenderState::reset");
    setStageState(g::TSS_MAG_FILTER, g::TFILTER_LINEAR, __LINE__, "video::DirectXRenderState::reset");
    VertexBufferRegistry::releaseAll();
}

// Zero when there is no device context.
std::uint32_t DirectXRenderState::maxActiveLights() const {
    return KorveldD3DX::exists() ? KorveldD3DX::instance().maxActiveLights() : 0;
}

// The slot comes from allocateLight; when none is free the light is marked unapplied and nothing
// reaches the device. Without a device the slot stays allocated and the light counts as applied,
// so unapplyLight still releases it.
void DirectXRenderState::applyLight(Light& light) {
    std::uint32_t index = 0;
    if (!allocateLight(index)) {
        light.m_applied = false;
        return;
    }
    light.m_applied = true;
    // Kept on the light so unapplyLight switches off and releases the same slot.
    light.m_index = static_cast<std::int32_t>(index);
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    checkLightCall(graphics->lightEnable(index, true), __LINE__, "video::DirectXRenderState::applyLight");
    platform::DeviceLight deviceLight;
    // Every light is sent as directional; only its colours and direction are filled in.
    deviceLight.type = g::LIGHT_DIRECTIONAL;
    deviceLight.diffuse = toColorValue(light.m_diffuse);
    deviceLight.specular = toColorValue(light.m_specular);
    deviceLight.ambient = toColorValue(light.m_ambient);
    const math::Vector3D& direction = light.m_direction;
    // A zero vector is replaced by (0, 0, -1): (0, 0, 0) reaches the device as (0, 0, -1), while
    // (0, 0, 0.5) passes unchanged.
    const bool none = direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f;
    deviceLight.direction[0] = none ? 0.0f : direction.x;
    deviceLight.direction[1] = none ? 0.0f : direction.y;
    deviceLight.direction[2] = none ? -1.0f : direction.z;
    checkLightCall(graphics->setLight(index, deviceLight), __LINE__, "video::DirectXRenderState::applyLight");
}

void DirectXRenderState::unapplyLight(Light& light) {
    // A light that never got a slot has nothing to switch off or release.
    if (!light.m_applied) return;
    const std::uint32_t index = static_cast<std::uint32_t>(light.m_index);
    if (platform::GraphicsDevice* graphics = device())
        checkLightCall(graphics->lightEnable(index, false), __LINE__, "video::DirectXRenderState::unapplyLight");
    // Released even without a device, matching applyLight, which allocates the slot before looking
    // for one.
    releaseLight(index);
    light.m_applied = false;
}

// ---- the apply operations --------------------------------------------------------------------

void DirectXRenderState::applyShadeModel(ShadeModel model) {
    // Any other model returns early and leaves the device's shade mode as it was.
    if (model != SHADE_SMOOTH && model != SHADE_FLAT) return;
    setRenderState(g::RS_SHADE_MODE, model == SHADE_FLAT ? g::SHADE_FLAT : g::SHADE_GOURAUD, __LINE__,
                   "video::DirectXRenderState::applyShadeModel");
}

// Both factors are chosen before either is sent; an unknown style returns first, so source and
// destination never change one without the other.
void DirectXRenderState::applyBlendStyle(BlendStyle style) {
    std::uint32_t source = 0;
    std::uint32_t destination = 0;
    switch (style) {
    case BLEND_SOURCE_ONLY:
        source = g::BLEND_ONE;
        destination = g::BLEND_ZERO;
        break;
    case BLEND_NORMAL:
        source = g::BLEND_SRC_ALPHA;
        destination = g::BLEND_INV_SRC_ALPHA;
        break;
    // Additive: the result is source times its alpha plus the destination unchanged, e.g. colour
    // 0.4 at alpha 0.5 over 0.3 gives 0.5.
    case BLEND_ADDITIVE:
        source = g::BLEND_SRC_ALPHA;
        destination = g::BLEND_ONE;
        break;
    // Modulate: the result is destination times source colour, e.g. 0.5 over 0.8 gives 0.4.
    case BLEND_MODULATE:
        source = g::BLEND_ZERO;
        destination = g::BLEND_SRC_COLOR;
        break;
    default: return;
    }
    setRenderState(g::RS_SRC_BLEND, source, __LINE__, "video::DirectXRenderState::applyBlendStyle");
    setRenderState(g::RS_DEST_BLEND, destination, __LINE__, "video::DirectXRenderState::applyBlendStyle");
}

void DirectXRenderState::applyBlend(bool on) {
    setRenderState(g::RS_ALPHA_BLEND_ENABLE, on ? 1 : 0, __LINE__, "video::DirectXRenderState::applyBlend");
}

void DirectXRenderState::applyTextureColorOp(std::uint32_t code) {
    setStageState(g::TSS_COLOR_OP, deviceTextureOperation(code), __LINE__,
                  "video::DirectXRenderState::applyTextureColorOp");
}

void DirectXRenderState::applyTextureColorArg1(std::uint32_t code) {
    setStageState(g::TSS_COLOR_ARG1, deviceTextureArgument(code), __LINE__,
                  "video::DirectXRenderState::applyTextureColorArg1");
}

void DirectXRenderState::applyTextureColorArg2(std::uint32_t code) {
    setStageState(g::TSS_COLOR_ARG2, deviceTextureArgument(code), __LINE__,
                  "video::DirectXRenderState::applyTextureColorArg2");
}

void DirectXRenderState::applyTextureAlphaOp(std::uint32_t code) {
    setStageState(g::TSS_ALPHA_OP, deviceTextureOperation(code), __LINE__,
                  "video::DirectXRenderState::applyTextureAlphaOp");
}

void DirectXRenderState::applyTextureAlphaArg1(std::uint32_t code) {
    setStageState(g::TSS_ALPHA_ARG1, deviceTextureArgument(code), __LINE__,
                  "video::DirectXRenderState::applyTextureAlphaArg1");
}

void DirectXRenderState::applyTextureAlphaArg2(std::uint32_t code) {
    setStageState(g::TSS_ALPHA_ARG2, deviceTextureArgument(code), __LINE__,
                  "video::DirectXRenderState::applyTextureAlphaArg2");
}

void DirectXRenderState::applyConstantSourceColor(const Color& color) {
    setRenderState(g::RS_TEXTURE_FACTOR, color.toPackedARGB(), __LINE__,
                   "video::DirectXRenderState::applyConstantSourceColor");
}

void DirectXRenderState::applyTexture(Texture* texture) {
    platform::GraphicsDevice* graphics = device();
    if (!graphics) return;
    TextureSimple* image = texture ? texture->simpleTexture() : nullptr;
    platform::TextureSurface* surface = image ? image->deviceTexture() : nullptr;
    // A null texture, or one without a simple texture or device texture, binds a null surface to
    // stage 0.
    platform::GraphicsResult result = graphics->setTexture(0, surface);
    if (result < 0) reportRenderStateResult(result, __LINE__, "video::DirectXRenderState::applyTexture");
    if (image) {
        // Both directions take the image's one wrap mode.
        const std::uint32_t wrap = image->wrap();
        // Each direction is sent only when it differs from the cached mode, so consecutive images
        // with the same wrap cost no stage calls.
        if (wrap != m_wrapU) {
            setStageState(g::TSS_ADDRESS_U, addressing(wrap), __LINE__, "video::DirectXRenderState::applyTexture");
            m_wrapU = wrap;
        }
        if (wrap != m_wrapV) {
            setStageState(g::TSS_ADDRESS_V, addressing(wrap), __LINE__, "video::DirectXRenderState::applyTexture");
            m_wrapV = wrap;
        }
    }
    // Set on every call from the current image: linear mip filtering for a mipmapped image, none
    // otherwise, including when no texture is bound.
    setStageState(g::TSS_MIP_FILTER, image && image->mipmap() ? g::TFP_LINEAR : g::TFP_NONE, __LINE__,
                  "video::DirectXRenderState::applyTexture");
}

void DirectXRenderState::applyTexturePerspective(bool on) {
    setRenderState(g::RS_TEXTURE_PERSPECTIVE, on ? 1 : 0, __LINE__,
                   "video::DirectXRenderState::applyTexturePerspective");
}

void DirectXRenderState::applyTextureTransform(bool on) {
    // When on, the transformed texture coordinates are taken as two components.
    setStageState(g::TSS_TEXTURE_TRANSFORM_FLAGS, on ? g::TTFF_COUNT2 : g::TTFF_DISABLE, __LINE__,
                  "video::DirectXRenderState::applyTextureTransform");
}

void DirectXRenderState::applyWireframe(bool on) {
    setRenderState(g::RS_FILL_MODE, on ? g::FILL_WIREFRAME : g::FILL_SOLID, __LINE__,
                   "video::DirectXRenderState::applyWireframe");
}

void DirectXRenderState::applyLighting(bool on) {
    setRenderState(g::RS_LIGHTING, on ? 1 : 0, __LINE__, "video::DirectXRenderState::applyLighting");
}

void DirectXRenderState::applyFog(bool on) {
    // The batch is flushed first so that vertices already queued are drawn with the fog setting
    // they were queued under.
    flushCanvas();
    setRenderState(g::RS_FOG_ENABLE, on ? 1 : 0, __LINE__, "video::DirectXRenderState::applyFog");
}

void DirectXRenderState::applyCulling(bool on) {
    // Switching on resends the remembered face rather than a fixed one; switching off sends
    // CULL_NONE and leaves the remembered face alone.
    if (on) {
        sendCullFace(m_cullFace);
        return;
    }
    setRenderState(g::RS_CULL_MODE, g::CULL_NONE, __LINE__, "video::DirectXRenderState::applyCulling");
}

void DirectXRenderState::applyCullFace(CullFace face) {
    // While culling is off the face is only remembered: sending it would switch
    // culling on behind the cache's back. It is sent when culling comes on.
    if (m_culling) sendCullFace(face);
}

void DirectXRenderState::sendCullFace(CullFace face) {
    // Any other face value sends nothing; failures are reported under applyCullFace's name even
    // when applyCulling made the call.
    if (face != CULL_COUNTER_CLOCKWISE && face != CULL_CLOCKWISE) return;
    setRenderState(g::RS_CULL_MODE, face == CULL_COUNTER_CLOCKWISE ? g::CULL_CCW : g::CULL_CW, __LINE__,
                   "video::DirectXRenderState::applyCullFace");
}

void DirectXRenderState::applyDepthWrite(bool on) {
    setRenderState(g::RS_ZWRITE_ENABLE, on ? 1 : 0, __LINE__, "video::DirectXRenderState::applyDepthWrite");
}

void DirectXRenderState::applyDepthTest(bool on) {
    setRenderState(g::RS_ZENABLE, on ? 1 : 0, __LINE__, "video::DirectXRenderState::applyDepthTest");
}

void DirectXRenderState::applyDepthFunction(CompareFunction function) {
    setRenderState(g::RS_ZFUNC, deviceCompareFunction(function), __LINE__,
                   "video::DirectXRenderState::applyDepthFunction");
}

void DirectXRenderState::applyAlphaTest(bool on) {
    setRenderState(g::RS_ALPHA_TEST_ENABLE, on ? 1 : 0, __LINE__, "video::DirectXRenderState::applyAlphaTest");
}

void DirectXRenderState::applyAlphaFunction(CompareFunction function, float reference) {
    setRenderState(g::RS_ALPHA_FUNC, deviceCompareFunction(function), __LINE__,
                   "video::DirectXRenderState::applyAlphaFunction");
    // A NaN reference counts as 0.
    const float clamped = reference >= 1.0f ? 1.0f : (reference > 0.0f ? reference : 0.0f);
    // The 0..1 reference becomes a byte by truncation, e.g. 0.5 gives 127.5 and is sent as 127,
    // while 1.0 is sent as 255.
    setRenderState(g::RS_ALPHA_REF, static_cast<std::uint32_t>(clamped * 255.0f), __LINE__,
                   "video::DirectXRenderState::applyAlphaFunction");
}

void DirectXRenderState::applyStencilMask(std::uint32_t mask) {
    // Without a stencil buffer every stencil operation returns before flushing or touching the
    // device.
    if (!hasStencilBuffer()) return;
    flushCanvas();
    setRenderState(g::RS_STENCIL_WRITE_MASK, mask, __LINE__, "video::DirectXRenderState::applyStencilMask");
}

void DirectXRenderState::applyStencilTest(bool on) {
    if (!hasStencilBuffer()) return;
    flushCanvas();
    setRenderState(g::RS_STENCIL_ENABLE, on ? 1 : 0, __LINE__, "video::DirectXRenderState::applyStencilTest");
}

void DirectXRenderState::applyStencilFunction(CompareFunction function, std::int32_t reference, std::uint32_t mask) {
    if (!hasStencilBuffer()) return;
    // Flushed before the function changes so that queued vertices keep the stencil test they were
    // queued under.
    flushCanvas();
    setRenderState(g::RS_STENCIL_FUNC, deviceCompareFunction(function), __LINE__,
                   "video::DirectXRenderState::applyStencilFunction");
    // The signed reference is sent bit for bit, e.g. -1 reaches the device as 0xFFFFFFFF.
    setRenderState(g::RS_STENCIL_REF, static_cast<std::uint32_t>(reference), __LINE__,
                   "video::DirectXRenderState::applyStencilFunction");
    setRenderState(g::RS_STENCIL_MASK, mask, __LINE__, "video::DirectXRenderState::applyStencilFunction");
}

void DirectXRenderState::applyStencilOperation(StencilOperation fail, StencilOperation depthFail,
                                               StencilOperation pass) {
    if (!hasStencilBuffer()) return;
    flushCanvas();
    // Each of the three outcomes (stencil fails, stencil passes but depth fails, both pass) gets
    // its own device operation, all after one flush.
    setRenderState(g::RS_STENCIL_FAIL, deviceStencilOperation(fail), __LINE__,
                   "video::DirectXRenderState::applyStencilOperation");
    setRenderState(g::RS_STENCIL_ZFAIL, deviceStencilOperation(depthFail), __LINE__,
                   "video::DirectXRenderState::applyStencilOperation");
    setRenderState(g::RS_STENCIL_PASS, deviceStencilOperation(pass), __LINE__,
                   "video::DirectXRenderState::applyStencilOperation");
}

}  // namespace video
