#include "Pirates/source/PiratesStandIns.h"

namespace pirates {

namespace standin {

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
