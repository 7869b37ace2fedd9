#include "Marova2/Marova2.h"

#include "bang/Database.h"
#include "framework/Shell.h"

String Marova2::applicationName() { return String(u"Marova2"); }

bool Marova2::readsDatabasePathFromRegistry() { return true; }

void Marova2::begin(const container::Vector<String>&) {
    Database* database = Database::defaultDatabase();
    const String folder = database ? database->path() : String(u".");
    // Full screen comes with the distributor settings; until then the game runs
    // in a window.
    const bool fullScreen = false;
    framework::Shell::instance()->openWindow(Size2D(800, 600), 0, fullScreen, true, false, folder + u"/Marova2.ico",
                                             String(u"Marova 2"));
}
