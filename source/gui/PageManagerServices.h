#pragma once
// GUI::PageManagerServices: the framework's page services on the page manager
// (framework/PageServices.h). The program installs them at start-up.

#include "framework/PageServices.h"

namespace GUI {

class PageManagerServices : public framework::PageServices {
public:
    container::Vector<Symbol> openPageNames() override;
    bool openPage(Symbol name) override;
    bool closePage(Symbol name) override;
    // A GUI::PageSet.
    framework::PageSetHandle* newPageSet(const String& path) override;
};

// Installs PageManagerServices as the framework's page services.
void installPageServices();

}  // namespace GUI
