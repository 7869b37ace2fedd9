#include "interaction/InteractionStandIns.h"

namespace interaction {

Symbol InteractionQueryUseCannonFlower::name() const {
    static const Symbol registered(u"useCannonFlower");
    return registered;
}
Symbol InteractionQueryWaterPlant::name() const {
    static const Symbol registered(u"waterPlant");
    return registered;
}
Symbol InteractionQueryPaintBoat::name() const {
    static const Symbol registered(u"paintBoat");
    return registered;
}

math::Vector3D bananaBoatPaintSpot(std::int32_t index) {
    switch (index) {
        case 0:
            return math::Vector3D(192.0f, 15.93f, 20.0f);
        case 1:
            return math::Vector3D(156.6f, 17.0f, 37.0f);
        case 2:
            return math::Vector3D(120.0f, 23.45f, -10.2f);
        default:
            return math::Vector3D(0.0f, 0.0f, 0.0f);
    }
}

}  // namespace interaction
