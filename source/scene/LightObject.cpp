/*
 * Reads and writes a light's three colours under a nested "light" dictionary. While rendering, it
 * points the light from the object's position towards the origin, has the canvas switch the light
 * on before the subtree is drawn and switch it off afterwards.
 */
#include "scene/LightObject.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace {

const char16_t* const LIGHT_READER = u"LightObject::read";

// The class name and the dictionary key are both "light", but they are kept as separate members.
// The set is built on the first call to lightKeys.
struct LightKeys {
    Symbol className{u"light"};
    Symbol light{u"light"};
    Symbol ambient{u"ambient"};
    Symbol diffuse{u"diffuse"};
    Symbol specular{u"specular"};
};

const LightKeys& lightKeys() {
    static const LightKeys k;
    return k;
}

const Color DEFAULT_AMBIENT(0.2f, 0.2f, 0.2f, 1.0f);

void writeColor(bang::Dictionary& dictionary, Symbol key, const Color& color, const Color& byDefault) {
    // A colour equal to its default is not written, so reading the result back falls back to the
    // same default.
    if (color != byDefault) dictionary.insert(key, color.toArray());
}

}  // namespace

LightObject::LightObject(World* world) : game::Object3D(world) {}

void LightObject::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    bang::Dictionary light;
    // Without a "light" dictionary, the colours keep their current values.
    if (!bang::lookup(dictionary, lightKeys().light, bang::TYPE_DICT, light, LIGHT_READER)) return;
    bang::lookup(light, lightKeys().ambient, bang::TYPE_ARRAY, m_light.m_ambient, LIGHT_READER);
    bang::lookup(light, lightKeys().diffuse, bang::TYPE_ARRAY, m_light.m_diffuse, LIGHT_READER);
    bang::lookup(light, lightKeys().specular, bang::TYPE_ARRAY, m_light.m_specular, LIGHT_READER);
}

void LightObject::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    bang::Dictionary light;
    writeColor(light, lightKeys().ambient, m_light.m_ambient, DEFAULT_AMBIENT);
    writeColor(light, lightKeys().diffuse, m_light.m_diffuse, OPAQUE_WHITE);
    writeColor(light, lightKeys().specular, m_light.m_specular, OPAQUE_WHITE);
    // An empty nested dictionary is not inserted, so an all-default light writes no "light" key.
    if (!light.isEmpty()) dictionary.insert(lightKeys().light, bang::Token(light));
}

Symbol LightObject::className() const { return lightKeys().className; }

void LightObject::prepareRender(video::Canvas& canvas) {
    // The base prepareRender is not called, so no transform is pushed; finishRender therefore pops
    // none. For example, a light at (0, 10, 0) shines along (0, -1, 0).
    math::Vector3D direction = worldTransform().translation();
    direction *= -1.0f;
    direction.normalize();
    m_light.m_direction = direction;
    canvas.applyLight(m_light);
}

// This must stay paired with the applyLight call in prepareRender.
void LightObject::finishRender(video::Canvas& canvas) { canvas.unapplyLight(m_light); }
