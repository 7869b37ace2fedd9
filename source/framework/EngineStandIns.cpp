/*
 * Holds one process-wide clear colour, opaque black until setClearColor replaces it.
 */
#include "framework/EngineStandIns.h"

namespace framework::standin {

namespace {
Color s_clearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void setClearColor(const Color& color) { s_clearColor = color; }
const Color& clearColor() { return s_clearColor; }

}  // namespace framework::standin
