/*
 * Draws a fish of one of the fish species, choosing its skeleton, shadow skeleton and crown
 * placement from a table indexed by type. render multiplies the option scale by the glow, state
 * and pop-in factors, skips off-screen fish unless they have a bubble trail, then draws the lonely
 * background, corona, shadow or fade, marker dot, brightened body and crown inside one pushed
 * matrix and colour. The bubble trail is drawn after that matrix is popped. The corona is created
 * on first draw, advanced by update once it exists, and deleted with the fish.
 */
#include "FishSwap/source/GenericFish.h"

#include <algorithm>

#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/LevelServices.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "math/Interpolation.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace fishSwap {

namespace {

// How each species is drawn.
struct SpeciesLook {
    // Skeleton and shadow names are turned into symbols once by speciesNames; the crown fields are
    // the crown's centre, rotation in degrees and scale in the fish's local, already scaled frame.
    const char16_t* skeleton;
    const char16_t* shadow;
    float crownX, crownY;
    float crownRotation;
    float crownScale;
};

// Indexed by species type from 0 to FISH_SPECIES_LAST, so its rows must stay in the same order as
// those types.
constexpr SpeciesLook SPECIES_LOOKS[FISH_SPECIES_LAST + 1] = {
    {u"fishBlueTang", u"fishBlueTangShadow", 30.0f, 42.0f, 17.0f, 1.2f},
    {u"fishYellowTang", u"fishYellowTangShadow", 30.0f, 40.0f, 35.0f, 1.2f},
    {u"fishSquirrel", u"fishSquirrelShadow", 30.0f, 35.0f, 15.0f, 1.2f},
    {u"fishParrot", u"fishParrotShadow", 30.0f, 35.0f, 15.0f, 1.2f},
    {u"fishButterfly", u"fishButterflyShadow", 30.0f, 35.0f, 45.0f, 1.2f},
    {u"fishSergeant", u"fishSergeantShadow", 30.0f, 39.0f, 20.0f, 1.2f},
    {u"fishClown", u"fishClownShadow", 30.0f, 35.0f, 15.0f, 1.2f},
    {u"fishTetra", u"fishTetraShadow", 35.0f, 25.0f, 10.0f, 1.1f},
};

// The skeleton and shadow names as symbols, made once.
struct SpeciesNames {
    Symbol skeleton[FISH_SPECIES_LAST + 1];
    Symbol shadow[FISH_SPECIES_LAST + 1];
};
const SpeciesNames& speciesNames() {
    // Built once on the first call by the lambda, so no symbols are made per frame.
    static const SpeciesNames names = [] {
        SpeciesNames made;
        for (int type = 0; type <= FISH_SPECIES_LAST; ++type) {
            made.skeleton[type] = Symbol(SPECIES_LOOKS[type].skeleton);
            made.shadow[type] = Symbol(SPECIES_LOOKS[type].shadow);
        }
        return made;
    }();
    return names;
}

// Whether a square around the window pixel, `half` to each side, shows in the window.
bool squareInWindow(const math::Vector2D& pixel, float half) {
    video::Window* window = video::Window::instance();
    // With no window, everything counts as visible.
    if (!window) return true;
    const math::Vector2D size = window->size();
    // True when the square overlaps the rectangle from (0, 0) to the window size, even by part of
    // itself.
    return pixel.x + half >= 0.0f && pixel.x - half <= size.x && pixel.y + half >= 0.0f && pixel.y - half <= size.y;
}

}  // namespace

// The corona is owned here as a raw pointer.
GenericFish::~GenericFish() { delete m_corona; }

void GenericFish::update(float step) {
    Fish::update(step);
    if (m_corona) m_corona->update(step);
}

float GenericFish::stateScale() const {
    float scale = 1.0f;
    if (state() == POPPED) {
        // While popped, the fish grows from 1 to 1.4 over the first half of the match duration and
        // then holds at 1.4. With matchDuration 0.6, at stateTime 0.15 the factor is k = 0.5.
        const float half = options().matchDuration / 2.0f;
        const float k = stateTime() < half ? stateTime() / half : 1.0f;
        scale = math::interpolateEaseInOut(1.0f, 1.4f, k);
    } else if (state() == TO_GEM || state() == NIBBLING || state() == SWIMMING_AWAY) {
        scale = 1.4f;
    }
    return scale;
}

void GenericFish::render(video::Canvas& canvas) {
    const int species = type();
    // Types outside the species draw nothing.
    if (!isSpeciesType(species)) return;
    float scale = options().fishScale;
    if (isAttracted()) renderLonelyBackground(canvas);
    // The factors multiply: fishScale 1, glowing 1.1 and a full pop 1.4 give 1.54.
    if (slotGlowing()) scale *= 1.1f;
    scale *= stateScale();
    scale *= popInScale();
    // Culling uses the projected position and a half side of 100 pixels times the scale; fish with
    // a bubble trail are always drawn.
    if (!bubbleTrail()) {
        if (video::Camera* camera = level().camera())
            if (!squareInWindow(camera->project(position()), 100.0f * scale)) return;
    }

    KorveldDatabase* database = db();
    animation::Skeleton* skeleton = game::creatureSkeleton(speciesNames().skeleton[species]);
    // Both the database, needed for the billboards, and the species skeleton must exist, or
    // nothing is drawn.
    if (!database || !skeleton) return;

    canvas.pushMatrix();
    canvas.pushColor();
    canvas.translateVector3D(position());
    canvas.rotate(heading(), 0.0f, 0.0f, -1.0f);
    // Facing left flips the local y axis after the heading turn, so the shadow offset and crown
    // flip with the body.
    canvas.scale(scale, isFacingLeft() ? -scale : scale, 1.0f);
    wiggle(canvas);
    skeleton->pose(animationPhase());
    if (isCrowned()) renderCorona(canvas);
    if (state() == SWIMMING_AWAY) {
        // Alpha falls linearly over 3 s, for example 0.5 at 1.5 s and 0 from 3 s on. It multiplies
        // the pushed colour, so the dot, body and crown fade too, and no shadow is drawn.
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, std::max(0.0f, (3.0f - stateTime()) / 3.0f)));
    } else if (state() != PUSHED) {
        Grid* grid = level().grid();
        // The shadow is drawn only while the fish's position rounds to a slot of the grid, and not
        // while it is pushed or swimming away.
        if (grid && grid->slotAtPoint(position())) {
            if (animation::Skeleton* shadow = game::creatureSkeleton(speciesNames().shadow[species])) {
                shadow->pose(animationPhase());
                canvas.pushMatrix();
                canvas.pushColor();
                // The shadow is offset by (10, -10) in the fish's turned, scaled frame, drawn
                // black at 40 %, and posed with the same phase as the body.
                canvas.translate(10.0f, -10.0f, 0.0f);
                canvas.multiplyColor(Color(0.0f, 0.0f, 0.0f, 0.4f));
                shadow->render(canvas);
                canvas.popColor();
                canvas.popMatrix();
            }
        }
    }
    if (slotMarked()) {
        static const Symbol FUZZY_DOT(u"fishFuzzyDotBig");
        // The marker dot is an additive half-alpha glow stretched 3.5 by 2.2, drawn under the
        // body.
        Billboard2D dot(database, FUZZY_DOT);
        dot.setInitialScale(math::Vector2D(3.5f, 2.2f));
        dot.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
        dot.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
        dot.render(canvas);
    }
    // Brightness is pushed and popped around the body alone, so the crown is not dimmed.
    canvas.pushColor();
    canvas.multiplyColor(Color(brightness(), brightness(), brightness(), 1.0f));
    skeleton->render(canvas);
    canvas.popColor();
    if (isCrowned()) {
        static const Symbol CROWN(u"crown");
        const SpeciesLook& look = SPECIES_LOOKS[species];
        Billboard2D crown(database, CROWN);
        crown.setInitialScale(math::Vector2D(look.crownScale, look.crownScale));
        // Not centred: the crown's centre is set to the species' offset.
        crown.setCentered(false);
        crown.setCenter(math::Vector2D(look.crownX, look.crownY));
        crown.setInitialRotation(look.crownRotation);
        crown.render(canvas);
    }
    canvas.popColor();
    canvas.popMatrix();
    // Called after the pop, so the trail is drawn in world space, unturned and unscaled.
    renderBubbleTrail(canvas);
}

void GenericFish::renderCorona(video::Canvas& canvas) {
    // Made on first draw. Without a database there is no corona that frame, and update has nothing
    // to advance.
    if (!m_corona) {
        static const Symbol CORONA(u"corona");
        KorveldDatabase* database = db();
        if (!database) return;
        m_corona = database->particleSystemFactory()->particleSystemDefinition(CORONA)->create();
    }
    m_corona->render(canvas);
}

void GenericFish::renderLonelyBackground(video::Canvas& canvas) {
    static const Symbol LONELY(u"fishLonelyBackground");
    animation::Skeleton* background = game::creatureSkeleton(LONELY);
    if (!background) return;
    // Posed at the time spent attracted and only translated, so it ignores the fish's heading,
    // flip and scale.
    background->pose(attractedTime());
    canvas.pushMatrix();
    canvas.translateVector3D(position());
    background->render(canvas);
    canvas.popMatrix();
}

}  // namespace fishSwap
