#pragma once
// screen::ScreenManager: every screen of the game by name, the factories that
// make a screen from its definition, the current screen, and the listeners told
// when the current screen changes.
//
// The game registers one factory per screen name from its static initialisers;
// loadScreens then runs the screen file (the game's is "/config/screens.!"),
// which leaves one definition dictionary per screen on its stack, and makes
// each screen through the factory of its "name". The current screen changes
// only through switchTo (or readCurrent).

#include <cstdio>

#include "container/HashTable.h"
#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}

namespace screen {

class Screen;
class ScreenListener;

// Makes a new screen from its definition; null when it cannot.
using ScreenFactory = Screen* (*)(const bang::Dictionary& definition);

class ScreenManager {
public:
    // Made on first use.
    static ScreenManager* instance();
    static void destroyInstance();

    ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Stores or replaces the factory of the screen name.
    void registerFactory(Symbol name, ScreenFactory factory);
    bool hasFactory(Symbol name) const { return m_factories.containsKey(name); }

    // Adds the screen the factory of the definition's "name" makes. A
    // definition without a name or a name without a factory is logged and
    // skipped.
    void createScreen(const bang::Dictionary& definition);
    // Stores the screen under its name (ownership passes), deleting an earlier
    // screen of that name; when that one was current, the new one takes its
    // place without being entered.
    void addScreen(Screen* screen);

    Screen* screen(Symbol name) const;
    bool hasScreen(Symbol name) const;
    // The names of the screens, sorted by their text.
    container::Vector<Symbol> screenNames() const;

    // Deletes every screen; none is current afterwards.
    void clear();
    // Replaces every screen by those the screen file defines: the file runs to
    // its end in a new process of the framework's script manager, then the
    // values it left are taken from the top of its stack, so the screen defined
    // last is made first.
    void loadScreens(const String& path);

    // Leaves the current screen for the screen of that name and enters it,
    // telling the listeners. Nothing when that screen is current already, or
    // (with a log line) when there is no screen of that name.
    void switchTo(Symbol name);
    // Updates the current screen, when there is one.
    void update(float step);
    Screen* currentScreen() const { return m_current; }
    // The current screen's name; the empty symbol when none is current.
    Symbol currentName() const;

    void addListener(ScreenListener* listener);
    // Removes the first occurrence of the listener.
    void removeListener(ScreenListener* listener);

    // The current screen's name in the binary form of a symbol (the empty
    // symbol when none is current). False when the write fails.
    bool writeCurrent(std::FILE* file) const;
    // Reads a name in that form and makes the screen of that name current
    // without entering it. False (current unchanged) when no name can be read;
    // an unknown name is logged and leaves the current screen as it is.
    bool readCurrent(std::FILE* file);

private:
    ScreenManager() = default;

    container::HashTable<Symbol, Screen*> m_screens;
    container::HashTable<Symbol, ScreenFactory> m_factories;
    Screen* m_current = nullptr;
    container::Vector<ScreenListener*> m_listeners;
};

}  // namespace screen
