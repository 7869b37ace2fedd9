#pragma once
// Billboard2DManager: the asset manager of the named 2D billboards of an asset
// database. It loads them from the asset list "billboards" (a script leaving
// an array of alternating names and definitions, or the token file: until its
// end a Symbol name followed by one billboard record), adds a billboard for
// every plain texture of a file that has none, and hands out a placeholder
// for a name it does not hold: a billboard on the texture of that name (the
// texture manager's own placeholder when there is none), reported once per
// name through the error report while warnWhenMissing is set, then registered
// so that later look-ups find it silently.
//
// The manager owns its billboards. Reloading (either loader) deletes every
// billboard first, so pointers handed out before become invalid.

#include "container/HashTable.h"
#include "container/Vector.h"
#include "framework/AssetManager.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Billboard2D;
class KorveldDatabase;

namespace bang {
class Dictionary;
}

class Billboard2DManager : public AssetManager {
public:
    explicit Billboard2DManager(KorveldDatabase* database);
    // Deletes every billboard.
    ~Billboard2DManager() override;
    Billboard2DManager(const Billboard2DManager&) = delete;
    Billboard2DManager& operator=(const Billboard2DManager&) = delete;

    // ---- AssetManager ----------------------------------------------------------------------
    // Deletes every billboard, runs the list script and adds each (name,
    // definition) pair; a pair of other types is skipped with a log line. Then
    // addTextureBillboards.
    void loadDefinitions(const String& path) override;
    // Deletes every billboard and reads (name, record) pairs to the buffer's
    // end, then addTextureBillboards. False, with a log line, when a record is
    // cut short; the billboards read before it stay.
    bool deserialize(file::BufferBinary& buffer) override;
    bool exists(Symbol name) const override;
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // ---- the billboards ----------------------------------------------------------------------
    // A new empty billboard reads the definition and is registered under the
    // name. A billboard held under it before is reset to an empty billboard and
    // reads the definition instead: it keeps its address, so holders of it stay
    // valid and see the new definition.
    void addBillboard(Symbol name, const bang::Dictionary& definition);
    // Takes ownership; a billboard held under the name before is deleted.
    void add(Symbol name, Billboard2D* billboard);
    // Unregisters and deletes the billboard of the name, if any.
    void removeBillboard(Symbol name);
    // The billboard of the name; for a name not held, the placeholder described
    // at the top of this file. Never null.
    Billboard2D* billboard(Symbol name);
    // Registers a billboard on every simple texture of the texture manager that
    // has a file, is no placeholder and has no billboard of its name yet.
    void addTextureBillboards();
    unsigned billboardCount() const { return m_billboards.count(); }

    KorveldDatabase* database() const { return m_database; }
    bool warnWhenMissing() const { return m_warnWhenMissing; }
    void setWarnWhenMissing(bool warn) { m_warnWhenMissing = warn; }

private:
    void deleteAll();

    KorveldDatabase* m_database;
    container::HashTable<Symbol, Billboard2D*> m_billboards;   // owning
    bool m_warnWhenMissing = true;
};
