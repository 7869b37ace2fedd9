#pragma once
// video::DirectXRenderState: the render state on the graphics device of the
// device context: each apply operation sets the matching render states and the
// texture-stage states of stage 0.
//
// Notes on the mapping:
// - reset brings only the stage's alpha operation (modulate) and its linear
//   filters to the device, and releases the device buffers of every vertex
//   buffer; every other device state keeps the value of a newly made device;
// - a texture binds its current image; the U and V addressing (clamp for the
//   wrap modes clamp and clamp-to-edge, wrap for repeat) is sent only when the
//   image's wrap mode differs from the one last sent, and the mip filter on
//   every bind (linear for a mipmapped image, none otherwise);
// - the cull face is sent only while culling is on; switching culling on sends
//   the cached face;
// - the alpha reference is clamped to 0..1 and sent as a byte (x 255, truncated);
// - the stencil states are sent only when the device context has a stencil buffer;
// - fog and the stencil states first draw the canvas's pending sprites.
// A failed device call is reported as a Direct3D error naming the operation and
// the operation goes on; a light call that finds the surfaces lost restores them
// and has the application release its device objects instead.

#include <cstdint>

#include "video/RenderState.h"

namespace platform {
class GraphicsDevice;
}

namespace video {

class Canvas;

class DirectXRenderState : public RenderState {
public:
    // The canvas whose sprite batch is drawn before fog and stencil changes (may be null).
    explicit DirectXRenderState(Canvas* canvas = nullptr) : m_canvas(canvas) {}

    void reset() override;
    void applyLight(Light& light) override;
    void unapplyLight(Light& light) override;
    std::uint32_t maxActiveLights() const override;

    // The wrap modes last sent for U and V (2, repeat, after reset).
    std::uint32_t wrapU() const { return m_wrapU; }
    std::uint32_t wrapV() const { return m_wrapV; }

    // The device's texture operation and texture argument of the render state's
    // codes (modulate, and the texture, for a code outside the table).
    static std::uint32_t deviceTextureOperation(std::uint32_t code);
    static std::uint32_t deviceTextureArgument(std::uint32_t code);

protected:
    void applyShadeModel(ShadeModel model) override;
    void applyBlendStyle(BlendStyle style) override;
    void applyBlend(bool on) override;
    void applyTextureColorOp(std::uint32_t code) override;
    void applyTextureColorArg1(std::uint32_t code) override;
    void applyTextureColorArg2(std::uint32_t code) override;
    void applyTextureAlphaOp(std::uint32_t code) override;
    void applyTextureAlphaArg1(std::uint32_t code) override;
    void applyTextureAlphaArg2(std::uint32_t code) override;
    void applyConstantSourceColor(const Color& color) override;
    void applyTexture(Texture* texture) override;
    void applyTexturePerspective(bool on) override;
    void applyTextureTransform(bool on) override;
    void applyWireframe(bool on) override;
    void applyLighting(bool on) override;
    void applyFog(bool on) override;
    void applyCulling(bool on) override;
    void applyCullFace(CullFace face) override;
    void applyDepthWrite(bool on) override;
    void applyDepthTest(bool on) override;
    void applyDepthFunction(CompareFunction function) override;
    void applyAlphaTest(bool on) override;
    void applyAlphaFunction(CompareFunction function, float reference) override;
    void applyStencilMask(std::uint32_t mask) override;
    void applyStencilTest(bool on) override;
    void applyStencilFunction(CompareFunction function, std::int32_t reference, std::uint32_t mask) override;
    void applyStencilOperation(StencilOperation fail, StencilOperation depthFail, StencilOperation pass) override;

private:
    static platform::GraphicsDevice* device();
    static bool hasStencilBuffer();
    void flushCanvas();
    void sendCullFace(CullFace face);
    void setRenderState(std::uint32_t state, std::uint32_t value, int line, const char* operation);
    void setStageState(std::uint32_t state, std::uint32_t value, int line, const char* operation);
    // A light call's result: lost surfaces are restored (and the device objects
    // released), other failures reported.
    static void checkLightCall(std::int32_t result, int line, const char* operation);

    Canvas* m_canvas;
    std::uint32_t m_wrapU = 2;
    std::uint32_t m_wrapV = 2;
};

}  // namespace video
