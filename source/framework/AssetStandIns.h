#pragma once
// The stand-in of an asset manager that this program does not have (yet): the
// asset database's loader hands it the list of a manager that no library has
// registered (framework/AssetLists.h). In the game every list has its manager;
// in a program that links only the framework, every list but the sounds is
// handed to it.
//
// It holds nothing: it takes a list without reading it, knows no name and
// lists none, as a manager whose list file is missing would.

#include "framework/AssetManager.h"

namespace framework::standin {

class AssetManagerStandIn : public AssetManager {
public:
    // `list`: the name of the list it stands in for (static text).
    explicit AssetManagerStandIn(const char16_t* list) : m_list(list) {}

    void loadDefinitions(const String& path) override;
    bool deserialize(file::BufferBinary& buffer) override;
    bool exists(Symbol name) const override { return false; }
    void names(container::Vector<Symbol>& result, const String& filter) const override { result.clear(); }

    const char16_t* list() const { return m_list; }
    // How many list files it was handed.
    unsigned listsTaken() const { return m_listsTaken; }

private:
    const char16_t* m_list;
    unsigned m_listsTaken = 0;
};

}  // namespace framework::standin
