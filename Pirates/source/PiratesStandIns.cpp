/*
 * A build phase that finishes at once and a piece dealer that only records what it was asked.
 * RaftBuilder counts beginBuild calls and keeps the last start point, and addPieces stores each
 * request in one process-wide record read through lastDealtPieces.
 */
#include "Pirates/source/PiratesStandIns.h"

#include "Pirates/source/Bubbles.h"
#include "Pirates/source/Penguin.h"

namespace pirates {

RaftBuilder::RaftBuilder() : m_bubbles(std::make_unique<BubbleEmitter>()) {}

RaftBuilder::~RaftBuilder() = default;

RaftBuilder::Penguin& RaftBuilder::penguin() {
    // The penguin is made on first request and gets a reference to this builder.
    if (!m_penguin) m_penguin = std::make_unique<Penguin>(*this);
    return *m_penguin;
}

namespace standin {

DealtPieces& lastDealtPieces() {
    static DealtPieces dealt;
    return dealt;
}

void addPieces(unsigned count, const math::Vector3D& at) {
    DealtPieces& dealt = lastDealtPieces();
    // requests counts every call, while count and at are overwritten, so only the last call's
    // values remain.
    ++dealt.requests;
    dealt.count = count;
    dealt.at = at;
}

}  // namespace standin
}  // namespace pirates
