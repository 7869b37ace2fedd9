#pragma once
// framework::PageServices: what the framework asks of the interface's pages.
// Screens open and close pages by name and ask which pages are open; game
// engines keep page sets, each standing for one page file whose pages it loads
// into the page manager and unloads again when it is deleted.
//
// The GUI library sits above the framework's, so it implements this interface
// and the program installs its implementation at start-up. Without one
// installed no page exists: nothing is open, opening and closing find no page,
// and a page set loads nothing.

#include <memory>

#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace framework {

// The pages of one page file. Deleting the set unloads the pages it loaded.
class PageSetHandle {
public:
    PageSetHandle() = default;
    virtual ~PageSetHandle() = default;
    PageSetHandle(const PageSetHandle&) = delete;
    PageSetHandle& operator=(const PageSetHandle&) = delete;

    // Loads the file's pages into the page manager.
    virtual void load() {}
    // A loaded set takes its pages out and loads the file again.
    virtual void reload() {}
};

class PageServices {
public:
    PageServices() = default;
    virtual ~PageServices() = default;
    PageServices(const PageServices&) = delete;
    PageServices& operator=(const PageServices&) = delete;

    // The names of the pages that are open (entering or active), in the page
    // manager's order.
    virtual container::Vector<Symbol> openPageNames();
    // Open or close the page of that name; false when there is no such page.
    virtual bool openPage(Symbol name);
    virtual bool closePage(Symbol name);
    // A new, unloaded page set for the page file (its full path); the caller
    // owns it.
    virtual PageSetHandle* newPageSet(const String& path);
};

// The installed services, or the base class's when none is installed.
PageServices& pageServices();
// Installs the services for the rest of the process (null goes back to the base
// class's); the previous ones are deleted.
void installPageServices(std::unique_ptr<PageServices> services);

}  // namespace framework
