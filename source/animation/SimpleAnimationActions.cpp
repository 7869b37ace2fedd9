/*
 * Carries out the one-shot actions when they fire. Each one reaches the asset database, the render
 * group table and the audio player as they are at that moment, not as they were when the action
 * was built.
 */
#include "animation/SimpleAnimationActions.h"

#include "audio/Player.h"
#include "bang/KorveldDatabase.h"
#include "math/Vector2D.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "video/TextAnimation.h"

namespace simpleAnimation {

void ParticleSystemAnim::act() {
    KorveldDatabase* database = db();
    // Without a database, or without a render group of that name, the action logs one line and
    // makes nothing. It tries again on its next advance.
    if (!database) {
        logReport(u"simpleAnimation::ParticleSystemAnim: no asset database; no particle system made");
        return;
    }
    video::RenderGroup* group = video::RenderGroupTable::instance().group(m_group);
    if (!group) {
        logReportf(u"simpleAnimation::ParticleSystemAnim: there is no render group '%s'; no particle system made",
                   m_group.toString().text());
        return;
    }
    ParticleSystemDefinition* definition = database->particleSystemFactory()->particleSystemDefinition(m_definition);
    // A null position places the system at the origin.
    const math::Vector2D at = m_position ? *m_position : math::Vector2D(0.0f, 0.0f);
    group->add(definition->createAt(at, 0.0f));
}

void SoundAnim::act() { audio::Player::instance()->playSound(db(), m_sound, false, 1.0f, 0.0f, 1.0f, 0); }

void RestartLayoutAnimation::act() {
    if (m_layout) m_layout->animationTime = 0.0f;
}

Animation* particleSystem(Symbol definition, Symbol group, const math::Vector2D* position) {
    return new ParticleSystemAnim(definition, group, position);
}

Animation* sound(Symbol name) { return new SoundAnim(name); }

Animation* restartLayout(text::TextAnimation* layout) { return new RestartLayoutAnimation(layout); }

}  // namespace simpleAnimation
