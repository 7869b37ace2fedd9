#pragma once
// bang::ProcedureFrame: one entry of an interpreter's procedure stack, the
// procedure being run and the index of its next token.
//
// The frame shares the procedure's body, so a procedure changed while it runs is
// seen changed by the frame.

#include <cstdint>

#include "bang/SmallBlocks.h"
#include "bang/Token.h"

namespace bang {

class ProcedureFrame {
public:
    explicit ProcedureFrame(const Array& procedure) : m_procedure(procedure) {}

    // Frames come and go with every procedure call: their memory is reused.
    static void* operator new(std::size_t size) { return small_blocks::allocate(size); }
    static void operator delete(void* frame, std::size_t size) { small_blocks::release(frame, size); }

    Array m_procedure;
    // Index of the next token to fetch.
    std::uint32_t m_index = 0;
};

}  // namespace bang
