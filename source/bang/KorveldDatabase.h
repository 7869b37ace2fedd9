#pragma once
// KorveldDatabase: the application's asset database, the one Database of the
// system, which the Framework makes under the name "framework". Its asset
// managers hang off it as they are built: each is made on the first call of its
// accessor (defined with the manager, in the framework library) and deleted with
// the database through the header-only AssetManager base.

#include "bang/Database.h"
#include "framework/AssetManager.h"

namespace audio {
class Library;
}

class KorveldDatabase : public Database {
public:
    KorveldDatabase(Symbol name, const String& path) : Database(name, path) {}
    ~KorveldDatabase() override { delete m_soundLibrary; }
    KorveldDatabase* asKorveldDatabase() override { return this; }

    // The sound library (source/audio/Library.cpp).
    audio::Library* soundLibrary();

private:
    AssetManager* m_soundLibrary = nullptr;
};
