/*
 * Draws a billboard's outline by rendering a copy grown by a margin on each side, with its texture
 * replaced by one constant colour. The texture-style override is pushed before that draw and
 * popped after it.
 */
#include "particleSystem/Outline.h"

#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/RenderState.h"

void drawGrownBillboard(const Billboard2D& billboard, video::Canvas& canvas, float margin) {
    Billboard2D grown;
    grown.copyFrom(billboard);
    const math::Vector2D& size = billboard.size();
    math::Vector2D scale = billboard.initialScale();
    // With size 10, scale 1 and margin 2, the scale is (10 + 4) / 10 = 1.4, so the drawn width is
    // 14. A zero size keeps its scale.
    if (size.x != 0.0f) scale.x = (size.x * scale.x + 2.0f * margin) / size.x;
    if (size.y != 0.0f) scale.y = (size.y * scale.y + 2.0f * margin) / size.y;
    grown.setInitialScale(scale);
    grown.render(canvas);
}

void drawBillboardOutline(const Billboard2D& billboard, video::Canvas& canvas, float margin, const Color& color) {
    canvas.pushTextureStyleOverride(video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    canvas.setConstantSourceColor(color);
    drawGrownBillboard(billboard, canvas, margin);
    canvas.popTextureStyleOverride();
}
