/*
 * Keeps a fixed table of asset lists indexed by step, plus two tables of function pointers with
 * one slot per step: register calls fill the slots by list name and the loader reads them back by
 * step. Names are resolved by a linear scan in assetListStep, and any step outside the table gives
 * null.
 */
#include "framework/AssetLists.h"

#include <string_view>

#include "audio/Library.h"
#include "bang/KorveldDatabase.h"

namespace framework {

namespace {

// The position in this table is the step index; each list's bit is twice the one before it.
constexpr AssetList LISTS[KorveldDatabase::STEP_COUNT] = {
    {u"textures", 0x1, AssetListForm::TOKEN_FILE},
    {u"billboards", 0x2, AssetListForm::TOKEN_FILE},
    {u"fonts", 0x4, AssetListForm::TOKEN_FILE},
    {u"sounds", 0x8, AssetListForm::TOKEN_FILE},
    {u"shapes", 0x10, AssetListForm::TEXT},
    {u"particleSystems", 0x20, AssetListForm::TOKEN_FILE},
    {u"skeletons", 0x40, AssetListForm::NONE},
    {u"obstacles", 0x80, AssetListForm::TEXT},
    {u"drops", 0x100, AssetListForm::TEXT},
    {u"worlds", 0x200, AssetListForm::TEXT},
};

// Wraps the database call in the AssetManagerAccessor signature.
AssetManager* soundLibraryOf(KorveldDatabase& database) { return database.soundLibrary(); }

// The sound library belongs to the framework's own library.
AssetManagerAccessor g_accessors[KorveldDatabase::STEP_COUNT] = {
    nullptr, nullptr, nullptr, soundLibraryOf, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
// Every loader stays null until one is registered.
AssetListLoader g_loaders[KorveldDatabase::STEP_COUNT] = {};

}  // namespace

// Any step outside the table gives null rather than reading past it.
const AssetList* assetList(unsigned step) { return step < KorveldDatabase::STEP_COUNT ? &LISTS[step] : nullptr; }

int assetListStep(const char16_t* name) {
    if (!name) return -1;
    for (unsigned step = 0; step < KorveldDatabase::STEP_COUNT; ++step)
        if (std::u16string_view(LISTS[step].name) == name) return static_cast<int>(step);
    return -1;
}

bool registerAssetManager(const char16_t* list, AssetManagerAccessor accessor) {
    const int step = assetListStep(list);
    if (step < 0) return false;
    // Overwrites the earlier entry; a null accessor clears the slot.
    g_accessors[step] = accessor;
    return true;
}

bool registerAssetListLoader(const char16_t* list, AssetListLoader loader) {
    const int step = assetListStep(list);
    if (step < 0) return false;
    g_loaders[step] = loader;
    return true;
}

AssetManagerAccessor assetManagerAccessor(unsigned step) {
    return step < KorveldDatabase::STEP_COUNT ? g_accessors[step] : nullptr;
}

AssetListLoader assetListLoader(unsigned step) {
    return step < KorveldDatabase::STEP_COUNT ? g_loaders[step] : nullptr;
}

}  // namespace framework
