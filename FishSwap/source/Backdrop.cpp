/*
 * Finds a backdrop page by name through the page manager and opens, closes or preloads it; a blank
 * name or a missing manager gives no page.
 */
#include "FishSwap/source/Backdrop.h"

#include "gui/Page.h"
#include "gui/PageManager.h"
#include "misc/Log.h"

namespace fishSwap {

namespace {

// Null text and empty text both count as blank.
bool isBlankBackdrop(Symbol name) { return !name.text() || !*name.text(); }

}  // namespace

GUI::Page* backdropPage(Symbol name) {
    if (isBlankBackdrop(name) || !GUI::PageManager::exists()) return nullptr;
    return GUI::PageManager::instance()->page(name);
}

void openBackdrop(Symbol name) {
    // A non-blank name without a page is reported, even when no page manager exists; a blank one
    // is ignored quietly.
    if (GUI::Page* page = backdropPage(name))
        page->open();
    else if (!isBlankBackdrop(name))
        logReport(String(u"fishSwap: there is no page '") + name.toNonNullString() + u"' to show behind the level");
}

void closeBackdrop(Symbol name) {
    if (GUI::Page* page = backdropPage(name)) page->close();
}

void restartBackdrop(Symbol name) {
    if (GUI::Page* page = backdropPage(name)) page->preload();
}

}  // namespace fishSwap
