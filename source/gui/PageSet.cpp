/*
 * Tracks the pages that one page file brought in, by the names its last load answered, so they can
 * be reloaded, closed or removed together. reload and unload do nothing until load has run.
 */
#include "gui/PageSet.h"

#include "gui/Page.h"
#include "gui/PageManager.h"

namespace GUI {

PageSet::PageSet(const String& path) : m_path(path) {}

PageSet::~PageSet() { unload(); }

void PageSet::load() {
    m_names = PageManager::instance()->load(m_path);
    m_loaded = true;
}

void PageSet::reload() {
    if (!m_loaded) return;
    // The new load's names replace the old ones, so a page the file no longer makes leaves the
    // set.
    m_names = PageManager::instance()->reloadPageSet(m_names, *this);
}

void PageSet::unload() {
    if (!m_loaded) return;
    m_loaded = false;
    // Nothing to take out once the manager is gone.
    if (PageManager::exists()) PageManager::instance()->removePages(m_names);
}

void PageSet::reset() {
    if (!PageManager::exists()) return;
    PageManager* manager = PageManager::instance();
    for (unsigned i = 0; i < m_names.size(); ++i) {
        const bang::Token& name = m_names.get(i);
        if (name.type() != bang::TYPE_SYMBOL) continue;
        // Reset only closes the pages; they stay filed and loaded.
        if (Page* page = manager->page(name.symbol())) page->close();
    }
}

}  // namespace GUI
