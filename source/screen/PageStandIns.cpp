/*
 * Keeps loaded pages by name in a hash table and the names of open pages in a vector, in opening
 * order, each name listed once. Pages report opening and closing to the single manager, which
 * instance creates on first call. The manager owns its pages and deletes them in removePage and in
 * its destructor.
 */
#include "screen/PageStandIns.h"

namespace framework::standin {

namespace {
PageManager* s_pageManager = nullptr;
}

void Page::open() {
    // Counted before the early return, so reopening an open page counts again but does not list it
    // twice.
    ++m_openCount;
    if (m_open) return;
    m_open = true;
    PageManager::instance()->pageOpened(m_name);
}

void Page::close() {
    if (!m_open) return;
    m_open = false;
    PageManager::instance()->pageClosed(m_name);
}

PageManager* PageManager::instance() {
    if (!s_pageManager) s_pageManager = new PageManager();
    return s_pageManager;
}

void PageManager::destroyInstance() {
    delete s_pageManager;
    s_pageManager = nullptr;
}

PageManager::~PageManager() { m_pages.deleteAllValues(); }

Page* PageManager::page(Symbol name) { return m_pages.find(name); }

Page* PageManager::addPage(Symbol name) {
    if (Page* loaded = m_pages.find(name)) return loaded;
    Page* page = new Page(name);
    m_pages.insert(name, page);
    return page;
}

void PageManager::removePage(Symbol name) {
    Page* page = m_pages.find(name);
    if (!page) return;
    // The name leaves the open list before the page is deleted, so no removed page stays listed.
    pageClosed(name);
    m_pages.remove(name);
    delete page;
}

void PageManager::pageOpened(Symbol name) {
    if (m_openPages.indexOf(name) < 0) m_openPages.put(name);
}

void PageManager::pageClosed(Symbol name) {
    const int at = m_openPages.indexOf(name);
    if (at >= 0) m_openPages.removeAt(static_cast<unsigned>(at));
}

}  // namespace framework::standin
