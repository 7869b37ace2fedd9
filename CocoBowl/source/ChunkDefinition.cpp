/*
 * Builds a lane block's three face textures from a definition dictionary. Each key is read as a
 * symbol and then looked up by name in the asset database's texture manager. A failed lookup at
 * any step leaves that face null.
 */
#include "CocoBowl/source/ChunkDefinition.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "texture/TextureManager.h"

namespace cocoBowl {

namespace {

Texture* chunkTexture(const bang::Dictionary& dictionary, const char16_t* key) {
    Symbol name;
    // When the key cannot be read as a symbol, the face gets no texture.
    if (!bang::lookup(dictionary, Symbol(key), bang::TYPE_SYMBOL, name, u"cocoBowl::ChunkDefinition")) return nullptr;
    return namedTexture(name.text());
}

}  // namespace

Texture* namedTexture(const char16_t* name) {
    KorveldDatabase* database = db();
    // Each link is checked, so a missing database or texture manager gives null instead of
    // failing.
    TextureManager* textures = database ? database->textureManager() : nullptr;
    return textures ? textures->texture(Symbol(name)) : nullptr;
}

ChunkDefinition::ChunkDefinition(const bang::Dictionary& dictionary)
    : m_front(chunkTexture(dictionary, u"textureFront")),
      m_top(chunkTexture(dictionary, u"textureTop")),
      m_side(chunkTexture(dictionary, u"textureSide")) {}

}  // namespace cocoBowl
