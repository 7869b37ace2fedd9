#include "particleSystem/DropText.h"

namespace {

// Holds the maker in a function-local static, so it exists on first use and the owned maker is
// deleted at process exit.
std::unique_ptr<DropTextMaker>& installedDropTextMaker() {
    static std::unique_ptr<DropTextMaker> maker;
    return maker;
}

}  // namespace

DropTextMaker* dropTextMaker() { return installedDropTextMaker().get(); }

void installDropTextMaker(std::unique_ptr<DropTextMaker> maker) { installedDropTextMaker() = std::move(maker); }
