/*
 * Reads and writes a decal's script dictionary. The render settings go through the base class
 * under a nested "renderPass" dictionary, and the position, rotation and extents are looked up
 * into the public fields. The key symbols are built once and shared by both directions.
 */
#include "scene/WaterDecal.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace water {

namespace {

const char16_t* const DECAL_READER = u"water::Decal::read";

struct DecalKeys {
    Symbol renderPass{u"renderPass"};
    Symbol position{u"position"};
    Symbol rotation{u"rotation"};
    Symbol extents{u"extents"};
};

// The keys are a function-local static, so their symbols are built on the first call and reused by
// every later read and write.
const DecalKeys& decalKeys() {
    static const DecalKeys k;
    return k;
}

}  // namespace

void Decal::read(Database* database, const bang::Dictionary& dictionary) {
    bang::Dictionary renderPass;
    // The base settings are read only when "renderPass" is found as a dictionary; otherwise they
    // keep their current values.
    if (bang::lookup(dictionary, decalKeys().renderPass, bang::TYPE_DICT, renderPass, DECAL_READER))
        video::RenderSettings::read(database, renderPass);
    bang::lookup(dictionary, decalKeys().position, bang::TYPE_ARRAY, m_position, DECAL_READER);
    bang::lookup(dictionary, decalKeys().rotation, bang::TYPE_NUM, m_rotation, DECAL_READER);
    bang::lookup(dictionary, decalKeys().extents, bang::TYPE_ARRAY, m_extents, DECAL_READER);
}

void Decal::write(bang::Dictionary& dictionary) const {
    bang::Dictionary renderPass;
    video::RenderSettings::write(renderPass);
    // The base class writes into a scratch dictionary first, so a settings record that writes
    // nothing adds no "renderPass" key at all.
    if (!renderPass.isEmpty()) dictionary.insert(decalKeys().renderPass, bang::Token(renderPass));
    if (m_position != math::Vector3D()) dictionary.insert(decalKeys().position, m_position.toArray());
    if (m_rotation != 0.0f) dictionary.insert(decalKeys().rotation, bang::Token(m_rotation));
    if (m_extents != math::Vector3D()) dictionary.insert(decalKeys().extents, m_extents.toArray());
}

}  // namespace water
