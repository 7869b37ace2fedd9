#include "interaction/DirectorStandIns.h"

namespace interaction {
namespace standin {

namespace {

FishKindTest g_fishKindTest = nullptr;

}  // namespace

FishKind fishKindOf(const item::ItemDefinition& definition) {
    return g_fishKindTest ? g_fishKindTest(definition) : FishKind::NOT_FISH;
}

void setFishKindTest(FishKindTest test) { g_fishKindTest = test; }

}  // namespace standin
}  // namespace interaction
