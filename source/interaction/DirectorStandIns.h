#pragma once
// Stand-ins for what the director asks of item kinds that are not built yet.
// The work that builds the fish kind deletes this file and has the director
// ask the fish definitions themselves.

namespace item {
class ItemDefinition;
}

namespace interaction {
namespace standin {

enum class FishKind { NOT_FISH, FISH, BIG_FISH };

// Whether the definition is a fish one, and a big fish ("big" set). There is
// no fish kind yet, so no definition is one unless a test says otherwise.
FishKind fishKindOf(const item::ItemDefinition& definition);

// Tests tell fish definitions apart their own way; null goes back to none.
using FishKindTest = FishKind (*)(const item::ItemDefinition& definition);
void setFishKindTest(FishKindTest test);

}  // namespace standin
}  // namespace interaction
