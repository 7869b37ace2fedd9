#pragma once
// GUI::PageSet: the pages of one page file, loaded, reloaded, unloaded and
// closed together. The application loads its page sets at start-up and every
// game engine keeps page sets of its own; deleting a set unloads its pages.

#include "bang/Array.h"
#include "framework/PageServices.h"
#include "string/XString.h"

namespace GUI {

class PageSet : public framework::PageSetHandle {
public:
    // The page file's full path with its extension; not loaded.
    explicit PageSet(const String& path);
    // Unloads.
    ~PageSet() override;

    // Loads the file into the page manager and keeps the names of its pages.
    void load() override;
    // When loaded: takes the set's pages out and loads the file again, keeping
    // the names of the pages the new load brought in.
    void reload() override;
    // When loaded: removes the set's pages from the page manager.
    void unload();
    // Closes every page of the set, in the set's order; names that no longer
    // name a page are skipped.
    void reset();

    const String& path() const { return m_path; }
    const bang::Array& names() const { return m_names; }
    bool isLoaded() const { return m_loaded; }

private:
    String m_path;
    bang::Array m_names;
    bool m_loaded = false;
};

}  // namespace GUI
