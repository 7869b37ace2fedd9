/*
 * Keeps one function pointer, set by setHitByItemRequest, which null clears. requestHitByItem
 * forwards to it when one is set and otherwise does nothing.
 */
#include "item/ItemBallStandIns.h"

namespace item::standin {

namespace {

HitByItemRequest& installedHitByItemRequest() {
    // A function-local static is set up on first use, so the stored pointer does not depend on the
    // order in which statics start.
    static HitByItemRequest request = nullptr;
    return request;
}

}  // namespace

void requestHitByItem(animal::Animal& animal, Item& item, float impactSpeed) {
    if (HitByItemRequest request = installedHitByItemRequest()) request(animal, item, impactSpeed);
}

void setHitByItemRequest(HitByItemRequest request) { installedHitByItemRequest() = request; }

}  // namespace item::standin
