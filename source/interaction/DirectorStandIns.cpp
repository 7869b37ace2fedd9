/*
 * Classes item definitions as fish through one replaceable test; with no test set, or after
 * setting null, every definition is NOT_FISH.
 */
#include "interaction/DirectorStandIns.h"

namespace interaction {
namespace standin {

namespace {

FishKindTest g_directorFishKindTest = nullptr;

}  // namespace

FishKind fishKindOf(const item::ItemDefinition& definition) {
    return g_directorFishKindTest ? g_directorFishKindTest(definition) : FishKind::NOT_FISH;
}

void setFishKindTest(FishKindTest test) { g_directorFishKindTest = test; }

}  // namespace standin
}  // namespace interaction
