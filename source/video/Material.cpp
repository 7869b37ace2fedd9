/*
 * Reads and writes a material's four colours and shininess, compares two materials, tests them for
 * opacity and hands one to the canvas. The write defaults (opaque white for ambient, diffuse and
 * specular, opaque black for emission, zero shininess) match the field initialisers in the header.
 * So an omitted key read into a new material comes back as the same default.
 */
#include "video/Material.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "video/Canvas.h"

namespace video {

namespace {

// Matches the initial value of m_emission, so an untouched emission is not written.
const Color BLACK(0.0f, 0.0f, 0.0f, 1.0f);
constexpr char16_t MATERIAL_READER[] = u"video::Material::read";

struct MaterialKeys {
    Symbol ambient{u"ambient"};
    Symbol diffuse{u"diffuse"};
    Symbol specular{u"specular"};
    Symbol emission{u"emission"};
    Symbol shininess{u"shininess"};
};

const MaterialKeys& materialKeys() {
    static const MaterialKeys k;
    return k;
}

}  // namespace

void Material::read(const bang::Dictionary& dictionary) {
    const MaterialKeys& k = materialKeys();
    // Each key is optional: a lookup that finds nothing leaves the field unchanged.
    bang::lookup(dictionary, k.ambient, bang::TYPE_ARRAY, m_ambient, MATERIAL_READER);
    bang::lookup(dictionary, k.diffuse, bang::TYPE_ARRAY, m_diffuse, MATERIAL_READER);
    bang::lookup(dictionary, k.specular, bang::TYPE_ARRAY, m_specular, MATERIAL_READER);
    bang::lookup(dictionary, k.emission, bang::TYPE_ARRAY, m_emission, MATERIAL_READER);
    bang::lookup(dictionary, k.shininess, bang::TYPE_NUM, m_shininess, MATERIAL_READER);
}

void Material::write(bang::Dictionary& dictionary) const {
    const MaterialKeys& k = materialKeys();
    if (m_ambient != OPAQUE_WHITE) dictionary.insert(k.ambient, m_ambient.toArray());
    if (m_diffuse != OPAQUE_WHITE) dictionary.insert(k.diffuse, m_diffuse.toArray());
    if (m_specular != OPAQUE_WHITE) dictionary.insert(k.specular, m_specular.toArray());
    if (m_emission != BLACK) dictionary.insert(k.emission, m_emission.toArray());
    // Written only when not exactly 0, the field's initial value.
    if (m_shininess != 0.0f) dictionary.insert(k.shininess, bang::Token(m_shininess));
}

bool Material::equals(const Material& other) const {
    return m_ambient == other.m_ambient && m_diffuse == other.m_diffuse && m_specular == other.m_specular &&
           m_emission == other.m_emission && m_shininess == other.m_shininess;
}

bool Material::isOpaque() const {
    // An alpha above 1 also counts as opaque, since the test is >= 1.
    return m_ambient.m_a >= 1.0f && m_diffuse.m_a >= 1.0f && m_specular.m_a >= 1.0f && m_emission.m_a >= 1.0f;
}

// The canvas decides how the material reaches the device; this only passes itself along.
void Material::apply(Canvas& canvas) const { canvas.applyMaterial(*this); }

}  // namespace video
