/*
 * Reads, writes and draws a sky box of six face textures. read looks up each named face in the
 * texture manager of the database, reached through its KorveldDatabase form. write stores the name
 * of each face that is set, and prepareRender passes the face array to the canvas.
 */
#include "scene/SkyBoxObject.h"

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"

namespace {

const char16_t* const SKY_BOX_READER = u"SkyBoxObject::read";

// Built once, on the first call to skyBoxKeys; className and skyBox share the same text, and faces
// follows the face index order.
struct SkyBoxKeys {
    Symbol className{u"skyBox"};
    Symbol skyBox{u"skyBox"};
    Symbol faces[SkyBoxObject::FACE_COUNT] = {Symbol(u"left"), Symbol(u"right"), Symbol(u"front"),
                                              Symbol(u"back"), Symbol(u"top"),   Symbol(u"bottom")};
};

const SkyBoxKeys& skyBoxKeys() {
    static const SkyBoxKeys k;
    return k;
}

// Null when the database is null, is not a KorveldDatabase, or yields no texture manager; read
// then reports the problem and keeps the face.
TextureManager* textureManager(Database* database) {
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    return assets ? assets->textureManager() : nullptr;
}

}  // namespace

SkyBoxObject::SkyBoxObject(World* world) : game::Object3D(world) {}

void SkyBoxObject::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    bang::Dictionary skyBox;
    // Without a "skyBox" dictionary, none of the faces changes.
    if (!bang::lookup(dictionary, skyBoxKeys().skyBox, bang::TYPE_DICT, skyBox, SKY_BOX_READER)) return;
    for (unsigned i = 0; i < FACE_COUNT; ++i) {
        Symbol name;
        if (!bang::lookup(skyBox, skyBoxKeys().faces[i], bang::TYPE_SYMBOL, name, SKY_BOX_READER)) continue;
        // The manager is fetched only for a face that names a texture, so a dictionary without
        // face names never produces the report.
        TextureManager* manager = textureManager(database);
        if (!manager) {
            logReportf(u"%s: no texture manager for the %s face '%s'; the face is kept", SKY_BOX_READER,
                       skyBoxKeys().faces[i].text(), name.text());
            continue;
        }
        // Only the pointer is stored; the texture manager keeps the texture.
        m_faces[i] = manager->texture(name);
    }
}

void SkyBoxObject::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    bang::Dictionary skyBox;
    // Null faces are left out, so an object with no faces still writes an empty "skyBox"
    // dictionary.
    for (unsigned i = 0; i < FACE_COUNT; ++i)
        if (m_faces[i]) skyBox.insert(skyBoxKeys().faces[i], bang::Token(m_faces[i]->name()));
    dictionary.insert(skyBoxKeys().skyBox, bang::Token(skyBox));
}

Symbol SkyBoxObject::className() const { return skyBoxKeys().className; }

void SkyBoxObject::prepareRender(video::Canvas& canvas) {
    game::Object3D::prepareRender(canvas);
    canvas.renderSkyBox(m_faces);
}

void SkyBoxObject::setFace(unsigned index, Texture* texture) {
    // Out-of-range indices are ignored; for example, index 6 leaves every face unchanged.
    if (index < FACE_COUNT) m_faces[index] = texture;
}
