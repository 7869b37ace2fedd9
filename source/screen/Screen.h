#pragma once
// screen::Screen: one state of the game's user interface (title, home island,
// shop, map, a minigame, a cut scene...). A screen names the pages it opens and
// the open pages it tolerates, and carries named scripts. Screens are made by
// the screen manager from their definitions (see screen/ScreenManager.h):
//
//   ( name: title  openPages: [ titlePage ]  allowPages: [ fader ]
//     scripts: ( onStart: { ... } ) )
//
// Entering a screen closes every open page that it neither opens nor allows and
// opens its own pages.

#include <vector>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "misc/Symbol.h"

namespace bang {
class Array;
}

namespace screen {

class Screen {
public:
    explicit Screen(Symbol name);
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // ---- virtual operations ----------------------------------------------------
    // The time since the screen was entered advances.
    virtual void update(float step);
    // A message with its argument dictionary (shared with the sender); the
    // base ignores every message.
    virtual void onMessage(Symbol message, const bang::Dictionary& arguments);
    // Closes the open pages that are in neither of the screen's page sets, then
    // opens the screen's pages.
    virtual void onEnter(Symbol previousScreen);
    virtual void onLeave(Symbol nextScreen);

    // "name" (a symbol) becomes the name; the symbols of "allowPages" and
    // "openPages" (arrays) join the allowed and the open pages; "scripts" (a
    // dictionary) replaces the scripts. Absent keys are skipped; a value of
    // another type is logged and skipped.
    void readDefinition(const bang::Dictionary& definition);
    // Restarts the time, onEnter, and the beta event "Enter screen" with the
    // screen's name.
    void enter(Symbol previousScreen);
    void leave(Symbol nextScreen);
    // Runs the script of that name to its end in the framework's script manager,
    // with a copy of the arguments on its stack; nothing when the screen has no
    // such script.
    void runScript(Symbol script, const bang::Dictionary& arguments);
    // The same with the caller's dictionary itself on the stack, so that what
    // the script changes in it the caller sees.
    void runScriptSharing(Symbol script, const bang::Dictionary& arguments);

    Symbol name() const { return m_name; }
    float time() const { return m_time; }
    const container::HashTable<Symbol, bool>& openPages() const { return m_openPages; }
    const container::HashTable<Symbol, bool>& allowedPages() const { return m_allowedPages; }
    const bang::Dictionary& scripts() const { return m_scripts; }

private:
    Symbol m_name;
    container::HashTable<Symbol, bool> m_openPages;
    // The open pages as the definitions list them.
    std::vector<Symbol> m_openPageOrder;
    container::HashTable<Symbol, bool> m_allowedPages;
    float m_time = 0.0f;
    bang::Dictionary m_scripts;
};

// Notified by the screen manager around every change of the current screen.
class ScreenListener {
public:
    virtual ~ScreenListener() = default;
    // Before `current` is left for the screen `next`.
    virtual void screenChanging(Screen* current, Symbol next) {}
    // After `current` became current, before it is entered; `previous` is empty
    // when no screen was current.
    virtual void screenChanged(Screen* current, Symbol previous) {}
};

}  // namespace screen
