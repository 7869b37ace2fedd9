#pragma once
// GUI::PageManager: every page of the program, by name. Pages come from page
// files: scripts that build pages with the widget-making builtins and leave a
// dictionary whose values are the pages' widget-table identifiers; each page
// enters the manager under its own name and joins its layer.
//
// Walks over all pages go in page order: the names sorted by their text,
// code unit by code unit (capitals first). Once per frame the application
// calls update: the pages removed since the last frame are deleted first, then
// every page updates.
//
// A removed page is done at once (it ignores updates and events) and no longer
// found by name, but it stays in its layer until the next update or purge
// deletes it, so that nothing is deleted while a layer walks its lists.

#include "bang/Array.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "misc/MissingNames.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace GUI {

class Page;
class PageSet;
class Widget;

class PageManager {
public:
    // The manager, made on first use.
    static PageManager* instance();
    static bool exists();
    // Deletes the manager with every page (the program keeps it to the end;
    // tests start afresh).
    static void destroyInstance();

    // Removes and deletes every page.
    ~PageManager();
    PageManager(const PageManager&) = delete;
    PageManager& operator=(const PageManager&) = delete;

    // The page of that name, or null.
    Page* page(Symbol name) const;
    // The same for a page that the game expects to find: one it lacks is
    // reported once per name as asked for by `asker`.
    Page* requiredPage(Symbol name, const char16_t* asker);
    bool hasPage(Symbol name) const { return page(name) != nullptr; }
    const container::Vector<Symbol>& pageOrder() const { return m_order; }
    // The page names whose lower-cased text holds every word of the filter, in page order.
    container::Vector<Symbol> pageNamesMatching(const String& filter) const;
    // The names of the pages that are entering or active, in page order.
    container::Vector<Symbol> openPageNames() const;

    // Runs the page file and adds the pages it leaves; then every page runs the
    // transition of the state it is in. Answers the keys of the file's
    // dictionary (empty, with one log line, when it leaves none). Values that
    // name no widget are reported; widgets that are not pages are reported
    // and deleted.
    bang::Array load(const String& path);
    // Files the page under its name (a page already filed under it is removed
    // first), builds its Tab order and puts it into its layer (a layer that
    // does not exist is reported; the page then updates but is never drawn).
    void addPage(Page* page);
    // Marks the page done, forgets its name and keeps it for the next purge.
    void removePage(Page* page);
    // removePage for the page of each name; names that name no page are skipped.
    void removePages(const bang::Array& names);
    // Takes the removed pages out of their layers and deletes them.
    void purgeRemovedPages();
    // Removes the pages of the names, purges and loads the set's file again;
    // answers the names the new load brought in.
    bang::Array reloadPageSet(const bang::Array& names, const PageSet& set);

    // Purges, then updates every page in page order.
    void update(float seconds);

    // Some page is entering or active and modal.
    bool isModalPageOpen() const;
    // Some active page is hovered (a button under the mouse).
    bool isHoveredActivePage() const;
    // preload on every page that is entering or active.
    void preloadShownPages();
    unsigned pendingDeletionCount() const { return m_pending.size(); }

private:
    PageManager() = default;
    void rebuildOrder();

    container::HashTable<Symbol, Page*, container::Hash<Symbol>> m_pages;
    container::Vector<Symbol> m_order;
    misc::MissingNames m_missing;
    container::Vector<Page*> m_pending;
};

// The manager's page of that name; a name that names no page is reported (one
// log line) and gives null.
Page* findPage(Symbol name);
// The page named by the first element, then for each further element the
// widget of that name below the previous one; null (one log line) as soon as
// a name is not found.
Widget* widgetPathed(const bang::Array& path);
// The named page's widget of that name; null when either is missing.
Widget* findPageWidget(Symbol pageName, Symbol widgetName);

}  // namespace GUI
