#pragma once
// Stand-ins for the GUI toolkit's pages, page manager and page sets, which are
// not built yet. Screens open and close pages by name through the page manager;
// game engines keep page sets (the pages of one page file). Each stand-in keeps
// the shape and the calling places of the real service: the issue that builds
// the GUI toolkit replaces this file and its call sites (screen/Screen.cpp,
// framework/GameEngine.cpp).
//
// The stand-in page manager holds the loaded pages by name and lists the open
// ones in the order they were opened; a page set records that it was loaded
// and refreshed, and unloads nothing of its own.

#include "container/HashTable.h"
#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace framework::standin {

class Page {
public:
    explicit Page(Symbol name) : m_name(name) {}

    Symbol name() const { return m_name; }
    // The page manager lists an open page among its open pages.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    // How often the page was opened (a page opened while open counts again).
    unsigned openCount() const { return m_openCount; }

private:
    Symbol m_name;
    bool m_open = false;
    unsigned m_openCount = 0;
};

class PageManager {
public:
    static PageManager* instance();
    static void destroyInstance();

    ~PageManager();

    // The loaded page of that name, or null.
    Page* page(Symbol name);
    // The names of the open pages, in the order they were opened.
    const container::Vector<Symbol>& openPageNames() const { return m_openPages; }

    // Loads a page (what a page set does for each page of its file): an empty,
    // closed page of that name unless one is loaded already.
    Page* addPage(Symbol name);
    // Unloads the page of that name (closing it first).
    void removePage(Symbol name);

    // Kept by the pages.
    void pageOpened(Symbol name);
    void pageClosed(Symbol name);

private:
    container::HashTable<Symbol, Page*> m_pages;
    container::Vector<Symbol> m_openPages;
};

class PageSet {
public:
    explicit PageSet(const String& path) : m_path(path) { ++s_liveCount; }
    // Unloads the set's pages.
    ~PageSet() { --s_liveCount; }
    PageSet(const PageSet&) = delete;
    PageSet& operator=(const PageSet&) = delete;

    const String& path() const { return m_path; }
    // Loads the file's pages into the page manager.
    void load() { m_loaded = true; }
    bool isLoaded() const { return m_loaded; }
    // Lets the loaded pages read their definitions again.
    void refresh() { ++m_refreshCount; }
    unsigned refreshCount() const { return m_refreshCount; }

    // The page sets that exist now.
    static unsigned liveCount() { return s_liveCount; }

private:
    String m_path;
    bool m_loaded = false;
    unsigned m_refreshCount = 0;
    static inline unsigned s_liveCount = 0;
};

}  // namespace framework::standin
