/*
 * Holds a block's grid extent, runs its break script and draws it. The drawing switches on the
 * level's phase: a flat, always-visible view while building, and a rocking billboard in play.
 */
#include "Pirates/source/Block.h"

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "math/Noise.h"

namespace pirates {

// m_max is min plus (1, 1) and contains checks both bounds inclusively, so a block with min (4, 6)
// holds cells 4 to 5 by 6 to 7.
Block::Block(const math::GridAddress& min) : m_min(min), m_max(min.x + 1, min.y + 1) {}

bool Block::contains(const math::GridAddress& address) const {
    return address.x >= m_min.x && address.x <= m_max.x && address.y >= m_min.y && address.y <= m_max.y;
}

void Block::breakApart() {
    static const Symbol blockBreak(u"blockBreak");
    callEngineScriptAt(blockBreak, worldPosition());
}

void Block::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol barrelOutline(u"barrelOutline");
    static const Symbol barrelSide(u"barrelSide");
    KorveldDatabase* database = db();
    if (pass != Symbol::empty() || !database) return;
    const Level* level = currentLevel();
    const bool building = level && level->isBuildPhase();
    // The outline shows only while building and awaiting a barrel; outside the build phase, the
    // barrel side shows even if the flag is set.
    Billboard3D picture(database, building && m_awaitingBarrel ? barrelOutline : barrelSide);
    const math::Vector2D size = picture.size();
    // Uniform scale to BARREL_HEIGHT: a picture 36 high gets 0.5. A zero-height picture keeps its
    // size.
    const float scale = size.y > 0.0f ? BARREL_HEIGHT / size.y : 1.0f;
    picture.setSize(math::Vector2D(size.x * scale, size.y * scale));
    picture.setAlignment(Billboard3D::ALIGN_FACE_CAMERA);
    math::Vector3D at = worldPosition();
    if (building) {
        if (!m_awaitingBarrel) picture.setInitialColor(Color(0.85f, 0.85f, 1.0f, 1.0f));
        picture.setDepthTest(false);
        picture.setDepthWrite(false);
        // With no depth test or write and a height of 0, the build-phase barrel is drawn over
        // whatever else lies there.
        at.y = 0.0f;
    } else {
        applyWorldBillboardSettings(picture);
        const Pirates* engine = currentEngine();
        const float time = engine ? engine->time() : 0.0f;
        // The tilt is ten times a noise value sampled at x shifted by half the time, so it drifts
        // over time and differs from block to block along x.
        picture.setInitialRotation(10.0f * math::noise3D(math::Vector3D(at.x + 0.5f * time, 2.345f, 3.456f)));
    }
    picture.setPosition(at);
    picture.render(canvas);
}

}  // namespace pirates
