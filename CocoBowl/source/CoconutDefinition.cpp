/*
 * Reads one kind of coconut from a script dictionary and builds its sphere mesh on demand. read
 * fills fields only from values of the right type. The mesh is built on the first call to mesh()
 * from the radius and skin known at that time, and is then kept.
 */
#include "CocoBowl/source/CoconutDefinition.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Primitives.h"
#include "texture/TextureManager.h"

namespace cocoBowl {

namespace {

// Only values of the field's own type are taken; anything else keeps it.
void readCoconutNumber(const bang::Dictionary& dictionary, const char16_t* key, float& out) {
    // Not every number field is changed by read: a key holding a symbol, for example, leaves the
    // field's default in place.
    const bang::Token* value = dictionary.lookup(Symbol(key));
    if (value && value->type() == bang::TYPE_NUM) out = value->number();
}

void readCoconutSymbol(const bang::Dictionary& dictionary, const char16_t* key, Symbol& out) {
    const bang::Token* value = dictionary.lookup(Symbol(key));
    if (value && value->type() == bang::TYPE_SYMBOL) out = value->symbol();
}

constexpr unsigned COCONUT_SLICES = 20;
constexpr unsigned COCONUT_STACKS = 10;

}  // namespace

CoconutDefinition::CoconutDefinition() = default;

// The mesh is freed before the data it was created from.
CoconutDefinition::~CoconutDefinition() {
    m_mesh.reset();
    m_meshData.reset();
}

void CoconutDefinition::read(const bang::Dictionary& dictionary) {
    readCoconutSymbol(dictionary, u"name", m_name);
    readCoconutNumber(dictionary, u"radius", m_radius);
    readCoconutNumber(dictionary, u"bounce", m_bounce);
    readCoconutNumber(dictionary, u"mass", m_mass);
    readCoconutNumber(dictionary, u"minSpeed", m_minSpeed);
    readCoconutNumber(dictionary, u"maxSpeed", m_maxSpeed);
    readCoconutNumber(dictionary, u"angleNormalizationFactor", m_angleNormalizationFactor);
    readCoconutSymbol(dictionary, u"skin", m_skin);
}

// After a successful build, later calls return the kept mesh; a later change to the radius or skin
// does not reach it.
mesh::Mesh* CoconutDefinition::mesh() {
    if (m_mesh) return m_mesh.get();
    m_meshData.reset(mesh::makeSphere(mesh::MeshDefinition::KIND_NORMALS, COCONUT_SLICES, COCONUT_STACKS));
    // A failed build leaves m_mesh empty, so the next call tries again.
    if (!m_meshData) return nullptr;
    // Scales each vertex by the radius; a radius of 0 collapses the sphere to a single point.
    for (std::uint32_t i = 0; i < m_meshData->vertexCount(); ++i) m_meshData->position(i) *= m_radius;
    // Without a database or texture manager the mesh is built with no skin.
    if (KorveldDatabase* database = db())
        if (TextureManager* textures = database->textureManager()) m_meshData->applyTexture(textures->texture(m_skin));
    m_mesh.reset(mesh::Mesh::create(m_meshData.get()));
    return m_mesh.get();
}

}  // namespace cocoBowl
