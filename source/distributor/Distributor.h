#pragma once
// distributor::Distributor: what the company that sells an edition of the game
// may change, and the player's display setting "fullScreen" kept in the per-user
// registry store under registryKey().
//
// The base owns the registry part; the game's subclass reads the edition's
// settings. One distributor exists per process: the application makes it and
// installs it with setInstance.

#include "string/XString.h"

namespace distributor {

// "Software\" + the application's company name + "\" + its application name;
// empty while no application exists.
String registryKey();

class Distributor {
public:
    Distributor() = default;
    virtual ~Distributor() = default;
    Distributor(const Distributor&) = delete;
    Distributor& operator=(const Distributor&) = delete;

    // The installed distributor, or null.
    static Distributor* instance();
    // Deletes the installed one, then installs `distributor` (ownership passes).
    static void setInstance(Distributor* distributor);
    static void destroyInstance();

    // The edition's settings; nothing in the base.
    virtual void readSettings();
    // The registry value "fullScreen": a missing or unreadable value or any
    // number but 0 means full screen; 0 means a window.
    virtual bool isFullScreen();
    // Writes "fullScreen" as 1 or 0, creating the key when missing. A failed
    // write is ignored.
    virtual void setFullScreen(bool on);
};

}  // namespace distributor
