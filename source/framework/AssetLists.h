#pragma once
// The asset lists of the asset database (KorveldDatabase) and the table through
// which the loader reaches the manager of each list.
//
// The lists, in load order (the step index), with their selection bits and the
// form the loader looks for under "<data folder>/config/":
//   0 "textures"         0x1    token file  "<name>.bin"
//   1 "billboards"       0x2    token file
//   2 "fonts"            0x4    token file
//   3 "sounds"           0x8    token file  (only while the audio player runs)
//   4 "shapes"           0x10   text        "<name>.!" (or its "<name>.!.bin")
//   5 "particleSystems"  0x20   token file
//   6 "skeletons"        0x40   none: the skeleton manager loads by itself
//   7 "obstacles"        0x80   text
//   8 "drops"            0x100  text
//   9 "worlds"           0x200  text
//
// The managers live in libraries above the framework's, so the framework's
// loader does not call their accessors itself: each library registers, at the
// program's start-up, the accessor of each manager it defines (for example
// video::registerAssetManagers for the textures and the 2D billboards). The
// framework registers the sound library itself. A list whose manager is not
// registered is read by a stand-in that holds nothing (framework/AssetStandIns.h),
// with one log line, so a program or a test that links only the lower
// libraries still loads every list in order.
//
// A later library adds its manager with one registration, for example
//     framework::registerAssetManager(u"fonts",
//         [](KorveldDatabase& database) -> AssetManager* { return database.fontFactory(); });
// and the skeleton manager, which loads without a list file, also with
//     framework::registerAssetListLoader(u"skeletons",
//         [](KorveldDatabase& database) { database.skeletonManager()->load(); });

class AssetManager;
class KorveldDatabase;

namespace framework {

enum class AssetListForm { TOKEN_FILE, TEXT, NONE };

struct AssetList {
    const char16_t* name;
    unsigned bit;
    AssetListForm form;
};

// The list of the step (0 to 9); null for any other step.
const AssetList* assetList(unsigned step);
// The step of the list of that name; -1 for a name that is no list.
int assetListStep(const char16_t* name);

// The database's accessor of a manager: makes the manager on the first call.
using AssetManagerAccessor = AssetManager* (*)(KorveldDatabase& database);
// Loads the assets of a list that has no list file (the skeletons).
using AssetListLoader = void (*)(KorveldDatabase& database);

// Registers the accessor of the manager that reads the list of that name,
// replacing the one registered before; null takes the registration back. False
// (and nothing changes) for a name that is no list.
bool registerAssetManager(const char16_t* list, AssetManagerAccessor accessor);
// The same for the loader of a list without a list file.
bool registerAssetListLoader(const char16_t* list, AssetListLoader loader);

// What is registered for the step; null when nothing is.
AssetManagerAccessor assetManagerAccessor(unsigned step);
AssetListLoader assetListLoader(unsigned step);

}  // namespace framework
