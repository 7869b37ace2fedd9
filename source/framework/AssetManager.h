#pragma once
// AssetManager: the base of every manager of named assets that hangs off the
// asset database (KorveldDatabase), which makes each on first use and deletes it
// through this base.
//
// Header only, so that the database can own its managers without linking them.

#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace file {
class BufferBinary;
}

class AssetManager {
public:
    virtual ~AssetManager() = default;

    // Reads the manager's definitions from a script file; nothing in the base.
    virtual void loadDefinitions(const String& path) {}
    // Reads the manager's definitions from a token-file buffer; nothing in the
    // base, which answers false.
    virtual bool deserialize(file::BufferBinary& buffer) { return false; }
    virtual bool exists(Symbol name) const = 0;
    // The held names whose lower-cased text contains every blank- or
    // comma-separated word of the filter (an empty filter keeps all), sorted by text.
    virtual void names(container::Vector<Symbol>& result, const String& filter) const = 0;
};
