/*
 * Draws a special fish from the skeleton its type selects, scaled by the options, the slot glow
 * and the pop-in. A fish swimming away or pushed fades out and casts no shadow. Any other fish
 * first draws its skeleton again in translucent black, offset, as a shadow. A marked slot adds an
 * additive fuzzy dot beneath the fish.
 */
#include "FishSwap/source/SpecialFish.h"

#include <algorithm>

#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishType.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace fishSwap {

namespace {

// The table is indexed by the type's distance from FISH_PUFFER, so its order must follow the
// special types; a type that is not special gets the empty symbol.
Symbol specialSkeletonName(int type) {
    static const Symbol NAMES[] = {Symbol(u"specialPuffer"), Symbol(u"specialCrown"), Symbol(u"specialBombRow"),
                                   Symbol(u"specialBombColumn"), Symbol(u"specialShuffle")};
    return isSpecialType(type) ? NAMES[type - FISH_PUFFER] : Symbol::empty();
}

}  // namespace

void SpecialFish::render(video::Canvas& canvas) {
    animation::Skeleton* skeleton = game::creatureSkeleton(specialSkeletonName(type()));
    if (!skeleton) return;
    float scale = options().fishScale * 2.0f;
    if (slotGlowing()) scale *= 1.1f;
    scale *= popInScale();

    canvas.pushMatrix();
    canvas.pushColor();
    canvas.translateVector3D(position());
    canvas.scale(scale, scale, 1.0f);
    skeleton->pose(animationPhase());
    if (state() == SWIMMING_AWAY || state() == PUSHED) {
        // Alpha is (3 - t) / 3 - 0.5: 0.5 at state time 0, 0.25 at 0.75, and clamped to 0 from 1.5
        // on.
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, std::max(0.0f, (3.0f - stateTime()) / 3.0f - 0.5f)));
    } else {
        canvas.pushMatrix();
        canvas.pushColor();
        // The shadow is the same posed skeleton pushed 10 left and 10 down and tinted black at
        // 0.4, in its own matrix and color scope so the fish itself is untouched.
        canvas.translate(-10.0f, -10.0f, 0.0f);
        canvas.multiplyColor(Color(0.0f, 0.0f, 0.0f, 0.4f));
        skeleton->render(canvas);
        canvas.popColor();
        canvas.popMatrix();
    }
    if (slotMarked()) {
        static const Symbol FUZZY_DOT(u"fuzzyDotBig");
        Billboard2D dot(db(), FUZZY_DOT);
        dot.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
        dot.setInitialScale(math::Vector2D(3.5f, 2.2f));
        dot.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
        dot.render(canvas);
    }
    skeleton->render(canvas);
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace fishSwap
