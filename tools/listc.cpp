// listc: the asset-list compiler. Reads the text form of one of the asset lists
// that the game loads only as token files, and writes that token file, so that
// a data folder's textures, billboards, fonts and sounds are made from their
// source.
//
//   listc textures|billboards|fonts|sounds definitions.! token-file [data-folder]
//
// The data folder (by default the folder above the one holding the
// definitions, as in <data>/config/fonts.!) gives the files the definitions
// name. The billboards show textures and the fonts cut their glyphs out of
// them, so compiling either reads the folder's texture list
// "config/textures.!" first.
//
// Textures and billboards are written in list order (only the billboards the
// list defines: the game adds one for every texture itself), fonts and sounds
// in the order of their names (a sound's record names its file; its bytes stay
// where they are). The
// token file is written under a temporary name and renamed into place. When a
// record cannot be written, listc says "could not compile <file>" on standard
// error and ends with exit code 1; the old token file is kept then.

#include <cstdio>
#include <cstring>
#include <string>

#include "bang/FrameworkStartUp.h"
#include "audio/Library.h"
#include "audio/SoundBuffer.h"
#include "bang/KorveldDatabase.h"
#include "container/Vector.h"
#include "error/OutOfMemory.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "tools/ToolFiles.h"
#include "bang/Array.h"
#include "framework/ListFile.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/RendererAssets.h"

namespace {

bool compileTextures(KorveldDatabase& database, const String& definitions, const std::string& output) {
    TextureManager* textures = database.textureManager();
    textures->loadDefinitions(definitions);
    return tools::writeWhole(output, [textures](std::FILE* file) {
        const container::Vector<Symbol> names = textures->textureNames();
        for (unsigned i = 0; i < names.size(); ++i)
            if (!textures->texture(names.get(i))->serialize(file)) return false;
        return true;
    });
}

void loadTextureList(KorveldDatabase& database) {
    database.textureManager()->loadDefinitions(database.path() + u"/config/textures.!");
}

bool compileBillboards(KorveldDatabase& database, const String& definitions, const std::string& output) {
    loadTextureList(database);
    Billboard2DManager* billboards = database.billboard2DManager();
    billboards->loadDefinitions(definitions);
    // The list's own names, in its order (the manager also holds one billboard
    // per texture, which the game makes again as it loads).
    bang::Array list;
    if (!framework::runListFile(definitions, list, u"listc")) return false;
    return tools::writeWhole(output, [&database, billboards, &list](std::FILE* file) {
        for (unsigned i = 0; i + 1 < list.size(); i += 2) {
            if (list.get(i).type() != bang::TYPE_SYMBOL || list.get(i + 1).type() != bang::TYPE_DICT) continue;
            const Symbol name = list.get(i).symbol();
            if (!name.serialize(file) || !billboards->billboard(name)->serialize(&database, file)) return false;
        }
        return true;
    });
}

bool compileFonts(KorveldDatabase& database, const String& definitions, const std::string& output) {
    loadTextureList(database);
    FontFactory* fonts = database.fontFactory();
    fonts->loadDefinitions(definitions);
    return tools::writeWhole(output, [fonts](std::FILE* file) {
        container::Vector<Symbol> names;
        fonts->names(names, String(u""));
        for (unsigned i = 0; i < names.size(); ++i)
            if (!fonts->findFont(names.get(i))->serialize(file)) return false;
        return true;
    });
}

bool compileSounds(KorveldDatabase& database, const String& definitions, const std::string& output) {
    audio::Library* sounds = database.soundLibrary();
    sounds->loadDefinitions(definitions);
    return tools::writeWhole(output, [sounds](std::FILE* file) {
        container::Vector<Symbol> names;
        sounds->names(names, String(u""));
        for (unsigned i = 0; i < names.size(); ++i)
            if (!sounds->find(names.get(i))->serialize(file)) return false;
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    error::installOutOfMemoryHandler();
    const bool textures = argc >= 2 && std::strcmp(argv[1], "textures") == 0;
    const bool billboards = argc >= 2 && std::strcmp(argv[1], "billboards") == 0;
    const bool fonts = argc >= 2 && std::strcmp(argv[1], "fonts") == 0;
    const bool sounds = argc >= 2 && std::strcmp(argv[1], "sounds") == 0;
    if (argc < 4 || argc > 5 || (!textures && !billboards && !fonts && !sounds)) {
        std::fprintf(stderr, "usage: listc textures|billboards|fonts|sounds definitions.! token-file [data-folder]\n");
        return 2;
    }
    video::registerAssetManagers();
    text::registerFontAssets();
    const std::string definitions = argv[2];
    const std::string dataFolder = argc == 5 ? argv[4] : tools::dataFolderOf(definitions);

    bool compiled = false;
    {
        bang::FrameworkStartUp scripts(false);
        KorveldDatabase& database = scripts.database();
        database.setPath(string::fromUtf8(dataFolder));
        const String source = string::fromUtf8(definitions);
        if (textures)
            compiled = compileTextures(database, source, argv[3]);
        else if (billboards)
            compiled = compileBillboards(database, source, argv[3]);
        else if (fonts)
            compiled = compileFonts(database, source, argv[3]);
        else
            compiled = compileSounds(database, source, argv[3]);
    }
    if (!compiled) {
        std::fflush(stdout);
        std::fprintf(stderr, "could not compile %s\n", argv[2]);
        return 1;
    }
    return 0;
}
