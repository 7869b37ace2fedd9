#pragma once
// KorveldDatabase: the application's asset database, the one Database of the
// system, which the Framework makes under the name "framework". Its asset
// managers hang off it as they are built.

#include "bang/Database.h"

class KorveldDatabase : public Database {
public:
    KorveldDatabase(Symbol name, const String& path) : Database(name, path) {}
    KorveldDatabase* asKorveldDatabase() override { return this; }
};
