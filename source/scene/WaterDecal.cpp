#include "scene/WaterDecal.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace water {

namespace {

const char16_t* const READER = u"water::Decal::read";

struct Keys {
    Symbol renderPass{u"renderPass"};
    Symbol position{u"position"};
    Symbol rotation{u"rotation"};
    Symbol extents{u"extents"};
};

const Keys& keys() {
    static const Keys k;
    return k;
}

bool isZero(const math::Vector3D& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

void Decal::read(Database* database, const bang::Dictionary& dictionary) {
    bang::Dictionary renderPass;
    if (bang::lookup(dictionary, keys().renderPass, bang::TYPE_DICT, renderPass, READER))
        video::RenderSettings::read(database, renderPass);
    bang::lookup(dictionary, keys().position, bang::TYPE_ARRAY, m_position, READER);
    bang::lookup(dictionary, keys().rotation, bang::TYPE_NUM, m_rotation, READER);
    bang::lookup(dictionary, keys().extents, bang::TYPE_ARRAY, m_extents, READER);
}

void Decal::write(bang::Dictionary& dictionary) const {
    bang::Dictionary renderPass;
    video::RenderSettings::write(renderPass);
    if (!renderPass.isEmpty()) dictionary.insert(keys().renderPass, bang::Token(renderPass));
    if (!isZero(m_position)) dictionary.insert(keys().position, m_position.toArray());
    if (m_rotation != 0.0f) dictionary.insert(keys().rotation, bang::Token(m_rotation));
    if (!isZero(m_extents)) dictionary.insert(keys().extents, m_extents.toArray());
}

}  // namespace water
