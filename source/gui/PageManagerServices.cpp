/*
 * Answers the framework's page requests by name through the page manager, which is made on first
 * use. Opening or closing a name that names no page does nothing and answers false.
 */
#include "gui/PageManagerServices.h"

#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/PageSet.h"

namespace GUI {

container::Vector<Symbol> PageManagerServices::openPageNames() { return PageManager::instance()->openPageNames(); }

bool PageManagerServices::openPage(Symbol name) {
    Page* page = PageManager::instance()->page(name);
    if (page) page->open();
    return page != nullptr;
}

bool PageManagerServices::closePage(Symbol name) {
    Page* page = PageManager::instance()->page(name);
    if (page) page->close();
    return page != nullptr;
}

framework::PageSetHandle* PageManagerServices::newPageSet(const String& path) { return new PageSet(path); }

// The unique pointer hands ownership of the services over to the framework.
void installPageServices() { framework::installPageServices(std::make_unique<PageManagerServices>()); }

}  // namespace GUI
