/*
 * Keeps one floating ammunition barrel. Update ages it and holds it 5 units above the wave height.
 * Grab hands its packets to the raft as a new pile and runs the grab script. render3D draws its
 * icon as a camera-facing billboard that grows in.
 */
#include "Pirates/source/AmmoBarrel.h"

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "bang/Array.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "billboard/Billboard3D.h"
#include "math/Interpolation.h"

namespace pirates {

AmmoBarrel::AmmoBarrel(AmmoDefinition* definition)
    : m_definition(definition), m_count(definition->packetsPerBarrel) {}

AmmoBarrel::~AmmoBarrel() = default;

math::Sphere AmmoBarrel::sphere(int) const { return math::Sphere(worldPosition(), RADIUS); }

void AmmoBarrel::update(float step) {
    m_age += step;
    math::Vector3D at = worldPosition();
    const Level* level = currentLevel();
    // Without a level the barrel is held at 5 above 0.
    at.y = (level ? level->waterHeightAt(at) : 0.0f) + 5.0f;
    setWorldPosition(at);
}

void AmmoBarrel::grab() {
    static const Symbol grabbed(u"ammoBarrelGrabbed");
    const Level* level = currentLevel();
    // The pile is given only when a level with a raft exists; the script below runs either way.
    if (level && level->raft()) level->raft()->addAmmoPile(new AmmoPile(m_definition, m_count));
    const math::Vector3D at = worldPosition();
    if (Pirates* engine = currentEngine())
        engine->runProcedureWith(grabbed, {bang::Token(m_definition->text), at.toArray(), screenPositionOf(at).toArray()});
}

void AmmoBarrel::render3D(video::Canvas& canvas, Symbol pass) {
    KorveldDatabase* database = db();
    if (pass != Symbol::empty() || !database) return;
    Billboard3D picture(database, m_definition->icon);
    const math::Vector2D size = picture.size();
    // Dividing 30 by the icon width makes it 30 units wide: a 60-wide icon gets 0.5, and a width
    // of 0 keeps 1.
    float scale = size.x > 0.0f ? 30.0f / size.x : 1.0f;
    // During the grow time the scale is eased from 0 by the fraction of age over GROW_TIME; at age
    // 0.25 the fraction is 0.5.
    if (m_age < GROW_TIME) scale *= math::interpolateEaseOut(0.0f, 1.0f, m_age / GROW_TIME);
    picture.setSize(math::Vector2D(size.x * scale, size.y * scale));
    applyWorldBillboardSettings(picture);
    picture.setAlignment(Billboard3D::ALIGN_FACE_CAMERA);
    picture.setPosition(worldPosition());
    picture.render(canvas);
}

}  // namespace pirates
