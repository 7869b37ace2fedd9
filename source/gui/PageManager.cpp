/*
 * Keeps the single page manager: a table of pages by name, a sorted list of those names that every
 * walk follows, and a list of removed pages awaiting deletion. load runs a page file through the
 * script manager, takes the named widgets out of the widget table and files them with addPage.
 * removePage only marks and queues a page. purgeRemovedPages, run at the start of update, in the
 * destructor and in a reload, pulls the queued pages out of their layers and deletes them. Walks
 * copy the name order first and look each page up again, since an update or a script may add or
 * remove pages.
 */
#include "gui/PageManager.h"

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "gui/FrameworkScripts.h"
#include "gui/Page.h"
#include "gui/PageLayers.h"
#include "gui/PageSet.h"
#include "gui/WidgetTable.h"
#include "misc/Log.h"
#include "video/Layer.h"

namespace GUI {

namespace {

// The single manager: null until instance makes it, and null again after destroyInstance.
PageManager* s_pageManager = nullptr;

bool isOpenState(int state) { return state == PAGE_ENTER || state == PAGE_ACTIVE; }

}  // namespace

PageManager* PageManager::instance() {
    if (!s_pageManager) s_pageManager = new PageManager();
    return s_pageManager;
}

bool PageManager::exists() { return s_pageManager != nullptr; }

void PageManager::destroyInstance() {
    PageManager* manager = s_pageManager;
    // The pointer is cleared before the delete, so exists() is already false while the destructor
    // removes and deletes the pages.
    s_pageManager = nullptr;
    delete manager;
}

PageManager::~PageManager() {
    // A copy of the values, since removePage erases entries from the table being walked.
    const container::Vector<Page*> pages = m_pages.values();
    for (Page* page : pages) removePage(page);
    purgeRemovedPages();
}

// ---- look-up ------------------------------------------------------------------------------------

Page* PageManager::page(Symbol name) const { return m_pages.findPointer(name); }

Page* PageManager::requiredPage(Symbol name, const char16_t* asker) {
    Page* found = page(name);
    if (!found) m_missing.report(u"page", name, asker);
    return found;
}

container::Vector<Symbol> PageManager::pageNamesMatching(const String& filter) const {
    container::Vector<Symbol> kept = m_order;
    bang::filterSymbolsByWords(kept, filter);
    // The filter does not keep the order: put the survivors back into page order.
    container::Vector<Symbol> result;
    for (Symbol name : m_order)
        if (kept.indexOf(name) >= 0) result.put(name);
    return result;
}

container::Vector<Symbol> PageManager::openPageNames() const {
    container::Vector<Symbol> result;
    for (Symbol name : m_order)
        if (const Page* found = page(name); found && isOpenState(found->state())) result.put(name);
    return result;
}

// ---- adding and removing ----------------------------------------------------------------------------

bang::Array PageManager::load(const String& path) {
    bang::Array names;
    bang::ScriptManager* manager = frameworkScriptManager(u"GUI::PageManager::load");
    // Without a script manager nothing runs, and the answer is the empty array.
    if (!manager) return names;
    const String processName = u"Load pages: " + path;
    bang::Interpreter* process = manager->spawn(Symbol(processName.text()), bang::load(path));
    const bang::Token result = manager->runToCompletion(process);
    if (result.type() != bang::TYPE_DICT) {
        logReport(u"GUI::PageManager::load: the page file " + path + u" leaves no dictionary of pages");
        return names;
    }
    WidgetTable& table = WidgetTable::instance();
    // By name: the pages join their layers in this order, which stays where
    // no page is raised (the dictionary's own order follows memory addresses).
    const bang::Dictionary& pages = result.dictionary();
    container::Vector<Symbol> keys = pages.keyVector();
    bang::sortSymbols(keys);
    for (Symbol key : keys) {
        // Every key comes from the dictionary itself, so the lookup always finds it.
        const bang::Token& id = *pages.lookup(key);
        // Removing the widget from the widget table hands it over, so from here on it is either
        // filed as a page or deleted below. A value that is not a symbol counts as naming no
        // widget.
        Widget* widget = id.type() == bang::TYPE_SYMBOL ? table.remove(id.symbol()) : nullptr;
        if (!widget) {
            logReportf(u"GUI::PageManager::load: the page '%s' of %s names no widget that was made (%s)",
                       key.text(), path.text(), id.toString().text());
            continue;
        }
        Page* page = dynamic_cast<Page*>(widget);
        if (!page) {
            logReportf(u"GUI::PageManager::load: the page '%s' of %s is a %s, not a page; it is deleted",
                       key.text(), path.text(), widget->typeName().text());
            delete widget;
            continue;
        }
        addPage(page);
        // The answer holds the page's own name, not the dictionary key, because reload and unload
        // later find the page by that name.
        names.append(bang::Token(page->name()));
    }
    rebuildOrder();
    // Every page runs the transition of the state it is in.
    const container::Vector<Symbol> order = m_order;
    // Setting a page to the state it already holds restarts its time in state and runs that
    // state's transition again. This includes pages filed before this load.
    for (Symbol name : order)
        if (Page* found = page(name)) found->setState(found->state());
    return names;
}

void PageManager::addPage(Page* page) {
    if (!page) return;
    const Symbol name = page->name();
    Page* previous = m_pages.findPointer(name);
    // Adding a page that is already filed under its name does nothing.
    if (previous == page) return;
    // A different page under the same name is removed and queued for deletion, so the name leads
    // only to the new page.
    if (previous) removePage(previous);
    m_pages.insert(name, page);
    page->registerWithPage();
    if (video::Layer* layer = findLayerNamed(page->layer())) {
        layer->addRenderable(page);
        layer->addEventHandler(page);
    } else {
        logReportf(u"GUI::PageManager::addPage: page '%s' names the layer '%s', which does not exist; it is not drawn",
                   name.text(), page->layer().text());
    }
    rebuildOrder();
}

void PageManager::removePage(Page* page) {
    // A page that is already pending is skipped, so it is never queued, and so never deleted,
    // twice.
    if (!page || m_pending.indexOf(page) >= 0) return;
    page->markDone();
    m_pending.put(page);
    // The name it was filed under (the page may have been renamed since).
    for (const auto& node : m_pages) {
        if (node.m_value == page) {
            const Symbol name = node.m_key;
            // The walk stops as soon as the entry is erased, so the table is never walked after it
            // has changed.
            m_pages.remove(name);
            m_order.removeValue(name);
            break;
        }
    }
}

void PageManager::removePages(const bang::Array& names) {
    for (unsigned i = 0; i < names.size(); ++i) {
        const bang::Token& name = names.get(i);
        // Entries that are not symbols are skipped without a log line.
        if (name.type() != bang::TYPE_SYMBOL) continue;
        if (Page* found = page(name.symbol())) removePage(found);
    }
}

void PageManager::purgeRemovedPages() {
    const container::Vector<Page*> pending = m_pending;
    // The list is cleared before the deletes, so a page removed while they run waits for the next
    // purge instead of joining this walk.
    m_pending.clear();
    for (Page* page : pending) {
        removePageFromLayers(page);
        delete page;
    }
    rebuildOrder();
}

bang::Array PageManager::reloadPageSet(const bang::Array& names, const PageSet& set) {
    // Purging before the load takes the old pages out of their layers and deletes them before new
    // pages with the same names join.
    removePages(names);
    purgeRemovedPages();
    return load(set.path());
}

void PageManager::rebuildOrder() {
    m_order = m_pages.keys();
    bang::sortSymbols(m_order);
}

// ---- the frame -------------------------------------------------------------------------------------------

void PageManager::update(float seconds) {
    if (!m_pending.isEmpty()) purgeRemovedPages();
    // Pages may come and go while others update: each is looked up by name in turn.
    const container::Vector<Symbol> order = m_order;
    for (Symbol name : order)
        if (Page* found = page(name)) found->update(seconds);
}

bool PageManager::isModalPageOpen() const {
    for (Symbol name : m_order)
        if (const Page* found = page(name); found && found->isModal() && isOpenState(found->state())) return true;
    return false;
}

bool PageManager::isHoveredActivePage() const {
    for (Symbol name : m_order)
        if (Page* found = page(name); found && found->state() == PAGE_ACTIVE && found->isHovered()) return true;
    return false;
}

void PageManager::preloadShownPages() {
    // Walks a copy of the order, as update does.
    const container::Vector<Symbol> order = m_order;
    for (Symbol name : order)
        if (Page* found = page(name); found && isOpenState(found->state())) found->preload();
}

// ---- free functions ----------------------------------------------------------------------------------------

Page* findPage(Symbol name) {
    // Calling this makes the manager if there is none yet.
    Page* found = PageManager::instance()->page(name);
    if (!found) logReportf(u"GUI::findPage: there is no page named '%s'", name.text());
    return found;
}

Widget* widgetPathed(const bang::Array& path) {
    if (path.size() == 0) {
        logReport(u"GUI::widgetPathed: the path is empty");
        return nullptr;
    }
    Widget* widget = nullptr;
    for (unsigned i = 0; i < path.size(); ++i) {
        const bang::Token& element = path.get(i);
        if (element.type() != bang::TYPE_SYMBOL) {
            logReportf(u"GUI::widgetPathed: element %u of the path is type '%s', should be type 'symbol'", i,
                       bang::typeName(element.type()).text());
            return nullptr;
        }
        // The first element is looked up among the pages, and each later one below the widget
        // found so far. For example, the path [menu, ok] gives the widget ok below the page menu.
        Widget* next = i == 0 ? PageManager::instance()->page(element.symbol()) : widget->findWidget(element.symbol());
        if (!next) {
            logReportf(u"widgetPathed failed to find %s under %s", element.symbol().text(),
                       i == 0 ? u"the page manager" : widget->name().text());
            return nullptr;
        }
        widget = next;
    }
    return widget;
}

Widget* findPageWidget(Symbol pageName, Symbol widgetName) {
    Page* found = findPage(pageName);
    // A missing page has already been logged by findPage; this function adds no line of its own.
    return found ? found->findWidget(widgetName) : nullptr;
}

}  // namespace GUI
