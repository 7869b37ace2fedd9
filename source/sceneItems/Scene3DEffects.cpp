/*
 * Wraps a caustics effect and a wind gust as 3D scene items; each one does nothing until its
 * sub-dictionary has created its effect. Caustics are drawn in world coordinates: the two helpers
 * apply the item's tint and depth-test override around a pitch rotation, and the effect's clock
 * runs at its own speed. Wind is placed in the item's frame through beginRender and endRender.
 */
#include "sceneItems/Scene3DEffects.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "sceneItems/Caustics.h"
#include "sceneItems/Wind.h"
#include "video/Canvas.h"

namespace video {

namespace {

// The tint and depth-test override of an item drawn in world coordinates.
void pushEffectState(Canvas& canvas, const Scene3DItem& item) {
    // pushEffectState and popEffectState test the same colour and flag, so neither may change on
    // the item between the push and the pop, or the canvas stacks go out of balance.
    if (!(item.color() == OPAQUE_WHITE)) {
        canvas.pushColor();
        canvas.multiplyColor(item.color());
        canvas.setColor(OPAQUE_WHITE);
    }
    if (item.depthTestOverride()) canvas.pushFirstStateFlag(true);
}

void popEffectState(Canvas& canvas, const Scene3DItem& item) {
    if (!(item.color() == OPAQUE_WHITE)) canvas.popColor();
    if (item.depthTestOverride()) canvas.popFirstStateFlag();
}

}  // namespace

// ---- caustics ----------------------------------------------------------------------------------

Scene3DCaustics::Scene3DCaustics(Scene3D* scene) : Scene3DItem(scene) {}

Scene3DCaustics::~Scene3DCaustics() = default;

Symbol Scene3DCaustics::typeName() const { return Symbol(u"caustics"); }

// A "caustics" dictionary replaces the effect with a new one. The pitch and the position are
// applied after it, so they also reach caustics kept from an earlier read.
void Scene3DCaustics::read(const bang::Dictionary& dictionary) {
    static const Symbol causticsKey(u"caustics");
    static const Symbol pitchKey(u"pitch");
    static const char16_t* const reader = u"video::Scene3DCaustics::read";
    Scene3DItem::read(dictionary);
    bang::Dictionary form;
    if (bang::lookup(dictionary, causticsKey, bang::TYPE_DICT, form, reader)) {
        m_caustics = std::make_unique<Caustics>();
        m_caustics->read(form);
    }
    bang::lookup(dictionary, pitchKey, bang::TYPE_NUM, m_pitch, reader);
    if (m_caustics) m_caustics->setPosition(m_translation);
}

void Scene3DCaustics::setTime(float time) {
    // The scene time is scaled by the effect's speed: a speed of 0.5 at scene time 10 sets the
    // caustics to time 5.
    if (m_caustics) m_caustics->setTime(m_caustics->speed() * time);
}

void Scene3DCaustics::render3D(Canvas& canvas, Symbol pass) {
    // Caustics draw only in the main pass, so they get no shadow.
    if (!m_caustics || pass != Symbol::empty()) return;
    pushEffectState(canvas, *this);
    // The effect state is pushed outside the matrix push, and the pitch rotation is confined to
    // this matrix push, so it does not reach later items.
    canvas.pushMatrix();
    canvas.rotate(m_pitch, -1.0f, 0.0f, 0.0f);
    m_caustics->render3D(canvas, pass);
    canvas.popMatrix();
    popEffectState(canvas, *this);
}

void Scene3DCaustics::preload() {
    if (m_caustics) m_caustics->preload();
}

void Scene3DCaustics::setPosition(const math::Vector3D& position) {
    m_translation = position;
    if (m_caustics) m_caustics->setPosition(position);
}

// ---- wind --------------------------------------------------------------------------------------

Scene3DWind::Scene3DWind(Scene3D* scene) : Scene3DItem(scene) {}

Scene3DWind::~Scene3DWind() = default;

Symbol Scene3DWind::typeName() const { return Symbol(u"wind"); }

void Scene3DWind::read(const bang::Dictionary& dictionary) {
    static const Symbol windKey(u"wind");
    Scene3DItem::read(dictionary);
    bang::Dictionary form;
    // Without a "wind" dictionary the item keeps any gust it already had.
    if (!bang::lookup(dictionary, windKey, bang::TYPE_DICT, form, u"video::Scene3DWind::read")) return;
    m_wind = std::make_unique<Wind>();
    m_wind->read(form);
}

void Scene3DWind::setTime(float time) {
    if (m_wind) m_wind->setTime(time);
}

void Scene3DWind::render3D(Canvas& canvas, Symbol pass) {
    if (!m_wind || pass != Symbol::empty()) return;
    beginRender(canvas);
    m_wind->render(canvas);
    endRender(canvas);
}

void Scene3DWind::preload() {
    if (m_wind) m_wind->preload();
}

}  // namespace video
