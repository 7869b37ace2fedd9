/*
 * The coco bomb follows the pointer while its fuse burns, shaking every stone blast() would hit. A
 * click over such a stone moves it to ACTIVATING, and once the activating animation has run out it
 * goes to ACTIVATED, which smashes the blast and finishes at once. The agent owns the fuse
 * particle system and places it on the skeleton's fuse node each frame.
 */
#include "StoneStacker/source/SpecialAgentCocoBomb.h"

#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"

namespace stoneStacker {

namespace {

// Centre distance, in world units, within which stones join the blast: one and a half stone
// widths.
constexpr float BLAST_RADIUS = 1.5f * STONE_WIDTH;

}  // namespace

SpecialAgentCocoBomb::SpecialAgentCocoBomb() {
    if (KorveldDatabase* database = db())
        m_fuse = database->particleSystemFactory()->particleSystemDefinition(Symbol(u"cocoBombFuse2"))->create();
}

SpecialAgentCocoBomb::~SpecialAgentCocoBomb() { delete m_fuse; }

std::vector<Stone*> SpecialAgentCocoBomb::blast() const {
    std::vector<Stone*> stones;
    Stone* centre = stoneUnder();
    const Level* level = currentStackingLevel();
    // No stone under the bomb means no blast, even if stones lie within reach of the pointer.
    if (!centre || !level) return stones;
    for (Stone* stone : level->stones()) {
        // The centre stone itself joins only when its own state is obscured or revealed; its
        // distance is zero.
        if (stone->state() != Stone::OBSCURED && stone->state() != Stone::REVEALED) continue;
        if ((stone->position() - centre->position()).lengthSquared() <= BLAST_RADIUS * BLAST_RADIUS)
            stones.push_back(stone);
    }
    return stones;
}

void SpecialAgentCocoBomb::onAttached() { setAnimation(Symbol(u"specialCocoBombAttached")); }

void SpecialAgentCocoBomb::onActivating() {
    cue(u"specialCocoBombActivating", true);
    setAnimation(Symbol(u"specialCocoBombActivating"));
    // The emitter stops but the system keeps updating, so the sparks already out die away.
    if (m_fuse) m_fuse->setEmitterFlag(false);
}

void SpecialAgentCocoBomb::onActivated() {
    cue(u"specialCocoBombActivated", true);
    const std::vector<Stone*> stones = blast();
    // smash deletes each stone, so after this loop the list is only tested for emptiness.
    for (Stone* stone : stones) smash(stone);
    if (!stones.empty())
        if (Level* level = currentStackingLevel()) {
            level->revealStones(true);
            level->finishIfEmpty();
        }
    finish();
}

void SpecialAgentCocoBomb::update(float step) {
    if (isFinished()) return;
    SpecialAgent::update(step);
    if (state() == ATTACHED)
        for (Stone* stone : blast()) stone->setShake(1.0f);
    else if (state() == ACTIVATING && stateTime() > animationDuration())
        setState(ACTIVATED);
    // Activation finishes the agent inside setState, and this second test catches that before the
    // fuse is moved.
    if (!m_fuse || isFinished()) return;
    math::Vector2D at = position();
    if (animation::Skeleton* skeleton = posedAnimation())
        if (animation::Node* fuse = skeleton->node(Symbol(u"fuse")))
            at += fuse->matrix().transformPoint(math::Vector2D(0.0f, 0.0f));
    m_fuse->setPosition2D(at);
    m_fuse->update(step);
}

void SpecialAgentCocoBomb::render(video::Canvas& canvas) {
    if (isFinished()) return;
    renderAnimation(canvas, 1.0f, 1.0f);
    if (m_fuse) m_fuse->render(canvas);
}

}  // namespace stoneStacker
