#include "particleSystem/DropText.h"

namespace {

std::unique_ptr<DropTextMaker>& installed() {
    static std::unique_ptr<DropTextMaker> maker;
    return maker;
}

}  // namespace

DropTextMaker* dropTextMaker() { return installed().get(); }

void installDropTextMaker(std::unique_ptr<DropTextMaker> maker) { installed() = std::move(maker); }
