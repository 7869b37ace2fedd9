#pragma once
// The drop factory as the asset database's manager of the list "drops": the
// database's accessor (KorveldDatabase::dropFactory) is defined here, with the
// factory's library, and registerDropAssets tells the database's loader about
// it. The program calls it once at start-up.

void registerDropAssets();
