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
Symbol InteractionQueryRideTurtle::name() const {
    static const Symbol registered(u"rideTurtle");
    return registered;
}
Symbol InteractionQueryFish::name() const {
    static const Symbol registered(u"fish");
    return registered;
}

}  // namespace interaction
