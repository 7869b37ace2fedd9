#include "scene/LightObject.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace {

const char16_t* const READER = u"LightObject::read";

struct Keys {
    Symbol className{u"light"};
    Symbol light{u"light"};
    Symbol ambient{u"ambient"};
    Symbol diffuse{u"diffuse"};
    Symbol specular{u"specular"};
};

const Keys& keys() {
    static const Keys k;
    return k;
}

const Color DEFAULT_AMBIENT(0.2f, 0.2f, 0.2f, 1.0f);
const Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);

void writeColor(bang::Dictionary& dictionary, Symbol key, const Color& color, const Color& byDefault) {
    if (color != byDefault) dictionary.insert(key, color.toArray());
}

}  // namespace

LightObject::LightObject(World* world) : game::Object3D(world) {}

void LightObject::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    bang::Dictionary light;
    if (!bang::lookup(dictionary, keys().light, bang::TYPE_DICT, light, READER)) return;
    bang::lookup(light, keys().ambient, bang::TYPE_ARRAY, m_light.m_ambient, READER);
    bang::lookup(light, keys().diffuse, bang::TYPE_ARRAY, m_light.m_diffuse, READER);
    bang::lookup(light, keys().specular, bang::TYPE_ARRAY, m_light.m_specular, READER);
}

void LightObject::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    bang::Dictionary light;
    writeColor(light, keys().ambient, m_light.m_ambient, DEFAULT_AMBIENT);
    writeColor(light, keys().diffuse, m_light.m_diffuse, WHITE);
    writeColor(light, keys().specular, m_light.m_specular, WHITE);
    if (!light.isEmpty()) dictionary.insert(keys().light, bang::Token(light));
}

Symbol LightObject::className() const { return keys().className; }

void LightObject::prepareRender(video::Canvas& canvas) {
    math::Vector3D direction = worldTransform().translation();
    direction *= -1.0f;
    direction.normalize();
    m_light.m_direction = direction;
    canvas.applyLight(m_light);
}

void LightObject::finishRender(video::Canvas& canvas) { canvas.unapplyLight(m_light); }
