#pragma once
// The world manager as the asset database's manager of the list "worlds": the
// database's accessor (KorveldDatabase::worldManager) is defined here, with the
// manager's library, and registerWorldAssets tells the database's loader about
// it. The program calls it once at start-up.

void registerWorldAssets();
