/*
 * Keeps the one installed PageServices and hands out a base-class fallback when none is installed.
 */
#include "framework/PageServices.h"

namespace framework {

namespace {

// A function-local static, so it exists on first use whatever the order of start-up.
std::unique_ptr<PageServices>& installedPageServices() {
    static std::unique_ptr<PageServices> services;
    return services;
}

}  // namespace

PageServices& pageServices() {
    static PageServices fallback;
    PageServices* services = installedPageServices().get();
    return services ? *services : fallback;
}

void installPageServices(std::unique_ptr<PageServices> services) { installedPageServices() = std::move(services); }

container::Vector<Symbol> PageServices::openPageNames() { return container::Vector<Symbol>(); }

bool PageServices::openPage(Symbol) { return false; }

bool PageServices::closePage(Symbol) { return false; }

// Even without installed services, the caller gets a set it must delete; its load and reload do
// nothing.
PageSetHandle* PageServices::newPageSet(const String&) { return new PageSetHandle(); }

}  // namespace framework
