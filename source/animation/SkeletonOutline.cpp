/*
 * Draws a skeleton's silhouette by walking its render list under one constant-colour texture-style
 * override. It recurses into nested skeletons and draws billboards grown by the margin.
 */
#include "animation/SkeletonOutline.h"

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonNesting.h"
#include "particleSystem/Outline.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/RenderState.h"

void drawSkeletonOutline(animation::Skeleton& skeleton, video::Canvas& canvas, float margin, const Color& color) {
    // A refused skeleton draws nothing, which ends the recursion for skeletons that show
    // themselves or nest too deep.
    const animation::SkeletonNesting nesting(skeleton);
    if (!nesting.entered()) return;
    canvas.pushTextureStyleOverride(video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    canvas.setConstantSourceColor(color);
    for (animation::Node* node : skeleton.renderList()) {
        video::Renderable* shown = nullptr;
        Billboard2D* billboard = nullptr;
        animation::Skeleton* nested = nullptr;
        node->content(shown, billboard, nested);
        if (shown) {
            // A node's override replaces what content() gave and is tried first as a skeleton,
            // then as a billboard; an override of any other type skips the node.
            nested = dynamic_cast<animation::Skeleton*>(shown);
            billboard = nested ? nullptr : dynamic_cast<Billboard2D*>(shown);
        }
        if (!nested && !billboard) continue;
        node->pushTransform(canvas);
        if (nested)
            drawSkeletonOutline(*nested, canvas, margin, color);
        else
            drawGrownBillboard(*billboard, canvas, margin);
        node->popTransform(canvas);
    }
    canvas.popTextureStyleOverride();
}
