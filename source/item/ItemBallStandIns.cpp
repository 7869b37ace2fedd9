#include "item/ItemBallStandIns.h"

namespace item::standin {

namespace {

HitByItemRequest& installedHitByItemRequest() {
    static HitByItemRequest request = nullptr;
    return request;
}

}  // namespace

void addBallIslandPhysics(physics::Structure3D& structure, Item& owner, float shoreStrength, Symbol region,
                          bool constrainToRegion) {
    (void)structure;
    (void)owner;
    (void)shoreStrength;
    (void)region;
    (void)constrainToRegion;
}

void requestHitByItem(animal::Animal& animal, Item& item, float impactSpeed) {
    if (HitByItemRequest request = installedHitByItemRequest()) request(animal, item, impactSpeed);
}

void setHitByItemRequest(HitByItemRequest request) { installedHitByItemRequest() = request; }

}  // namespace item::standin
