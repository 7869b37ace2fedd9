#include "Marova2/Marova2.h"

#include "bang/Database.h"
#include "distributor/Distributor.h"
#include "framework/Input.h"
#include "framework/Shell.h"
#include "framework/VideoServices.h"
#include "gui/PageManager.h"

Marova2::Marova2() { distributor::Distributor::setInstance(new distributor::Distributor()); }

Marova2::~Marova2() { distributor::Distributor::destroyInstance(); }

String Marova2::applicationName() { return String(u"Marova2"); }

bool Marova2::readsDatabasePathFromRegistry() { return true; }

void Marova2::begin(const container::Vector<String>&) {
    Database* database = Database::defaultDatabase();
    const String folder = database ? database->path() : String(u".");
    distributor::Distributor* settings = distributor::Distributor::instance();
    const bool fullScreen = !settings || settings->isFullScreen();
    framework::Shell::instance()->openWindow(Size2D(800, 600), 0, fullScreen, true, false, folder + u"/Marova2.ico",
                                             String(u"Marova 2"));
}

void Marova2::update(float step) {
    Framework::update(step);
    GUI::PageManager::instance()->update(step);
    // Each queued event goes down the layers until a handler consumes it; a
    // handler may queue further events, which are offered in the same pass.
    framework::Input* input = framework::Input::instance();
    for (unsigned i = 0; i < input->events().size(); ++i)
        framework::videoServices().routeEventToLayers(*input->events().get(i));
    input->clearEvents();
    framework::videoServices().updateLayers(step);
}
