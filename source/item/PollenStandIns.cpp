/*
 * Holds the installed pollen kind in a function-local static, which setPollenKind replaces by
 * move. launchPollenItem and isPollenItem forward to it, and an empty launch counts as no kind for
 * both.
 */
#include "item/PollenStandIns.h"

#include <utility>

#include "error/ErrorReport.h"
#include "item/Item.h"

namespace item::standin {

namespace {

PollenKind& installedPollenKind() {
    static PollenKind kind;
    return kind;
}

}  // namespace

void setPollenKind(PollenKind kind) { installedPollenKind() = std::move(kind); }

Item* launchPollenItem(ItemDefinition& definition, Item* carried, const math::Vector3D& start,
                       const math::Vector3D& target, const Color& color) {
    const PollenKind& kind = installedPollenKind();
    if (!kind.launch) {
        error::warning(u"source/item/PollenStandIns.cpp", __LINE__, "item::standin::launchPollenItem",
                       u"There is no pollen kind; no pollen is made.", false);
        // This call owns the carried item, so it is deleted when no pollen takes it.
        delete carried;
        return nullptr;
    }
    return kind.launch(definition, carried, start, target, color);
}

bool isPollenItem(const Item& item) {
    const PollenKind& kind = installedPollenKind();
    // isPollen is consulted only when launch is set, so a kind with isPollen alone answers false.
    return kind.launch && kind.isPollen && kind.isPollen(item);
}

}  // namespace item::standin
