#include "Pirates/source/PiratesStandIns.h"

#include "bang/Lookup.h"
#include "misc/Log.h"

namespace pirates {

namespace {

standin::ShipSetFactory& installedShipSetFactory() {
    static standin::ShipSetFactory factory = nullptr;
    return factory;
}

}  // namespace

ShipSet::~ShipSet() = default;

void ShipSet::read(const bang::Dictionary& description) {
    static const Symbol entranceTimeExtend(u"entranceTimeExtend");
    bang::lookup(description, entranceTimeExtend, bang::TYPE_NUM, m_entranceTimeExtend, u"pirates::ShipSet::read");
}

ShipSet* ShipSet::create(const bang::Dictionary& description) {
    const standin::ShipSetFactory factory = installedShipSetFactory();
    ShipSet* made = factory ? factory(description) : nullptr;
    if (!made) {
        logReportf(u"pirates::ShipSet::create: no ship set of this kind can be made yet");
        return nullptr;
    }
    made->read(description);
    return made;
}

namespace standin {

void setShipSetFactory(ShipSetFactory factory) { installedShipSetFactory() = factory; }

DealtPieces& lastDealtPieces() {
    static DealtPieces dealt;
    return dealt;
}

void addPieces(unsigned count, const math::Vector3D& at) {
    DealtPieces& dealt = lastDealtPieces();
    ++dealt.requests;
    dealt.count = count;
    dealt.at = at;
}

}  // namespace standin
}  // namespace pirates
