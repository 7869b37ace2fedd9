#include "StoneStacker/source/StoneStackerStandIns.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace stoneStacker::standin {

void ClimbStructureDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, u"stoneStacker::ClimbStructureDefinition::read");
}

void renderLevel(Level&, video::Canvas&) {}

}  // namespace stoneStacker::standin
