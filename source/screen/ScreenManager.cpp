/*
 * Keeps the one screen manager, which owns every screen by name and points at one of them as
 * current. loadScreens runs a script file and hands each dictionary it leaves on the stack to
 * createScreen, which builds the screen with the factory registered under its "name" and stores it
 * through addScreen. switchTo moves the current screen, telling listeners before the old one is
 * left and after the new one is set but before it is entered. writeCurrent and readCurrent save
 * and restore only the current screen's name.
 */
#include "screen/ScreenManager.h"

#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "misc/Log.h"
#include "screen/Screen.h"

namespace screen {

namespace {

ScreenManager* s_screenManager = nullptr;

}  // namespace

ScreenManager* ScreenManager::instance() {
    if (!s_screenManager) s_screenManager = new ScreenManager();
    return s_screenManager;
}

// Nulling the pointer lets a later instance() build a fresh manager instead of returning the
// deleted one.
void ScreenManager::destroyInstance() {
    delete s_screenManager;
    s_screenManager = nullptr;
}

ScreenManager::~ScreenManager() { clear(); }

// ---- screens and factories ------------------------------------------------------------

void ScreenManager::registerFactory(Symbol name, ScreenFactory factory) { m_factories.insert(name, factory); }

void ScreenManager::createScreen(const bang::Dictionary& definition) {
    const bang::Token* name =
        bang::lookupValue(definition, Symbol(u"name"), bang::TYPE_SYMBOL, u"screen::ScreenManager::createScreen");
    // A null result means no name symbol was found, so nothing is made.
    if (!name) {
        logReport(u"ScreenManager: a screen definition without a name was skipped");
        return;
    }
    ScreenFactory factory = m_factories.find(name->symbol());
    if (!factory) {
        logReportf(u"ScreenManager: no factory for the screen '%s'", name->symbol().text());
        return;
    }
    if (Screen* screen = factory(definition))
        addScreen(screen);
    else
        logReportf(u"ScreenManager: the factory of '%s' made no screen", name->symbol().text());
}

void ScreenManager::addScreen(Screen* screen) {
    if (!screen) return;
    // Looked up before insert, because insert overwrites the entry and the earlier pointer would
    // be lost.
    Screen* earlier = m_screens.find(screen->name());
    m_screens.insert(screen->name(), screen);
    // Adding the stored screen again must not delete it.
    if (!earlier || earlier == screen) return;
    // Repointing the current screen before the delete keeps m_current from dangling; the
    // replacement is not entered.
    if (m_current == earlier) m_current = screen;
    delete earlier;
}

Screen* ScreenManager::screen(Symbol name) const { return m_screens.find(name); }

bool ScreenManager::hasScreen(Symbol name) const { return m_screens.containsKey(name); }

container::Vector<Symbol> ScreenManager::screenNames() const {
    container::Vector<Symbol> names = m_screens.keys();
    // Insertion sort by text: the list is short.
    for (unsigned i = 1; i < names.size(); ++i) {
        const Symbol name = names.get(i);
        unsigned j = i;
        // Shifts earlier names one place right while compareText returns 2 for them against the
        // picked name, then puts the picked name in the gap.
        for (; j > 0 && string::compareText(names.get(j - 1).text(), name.text()) == 2; --j)
            names.setAt(j, names.get(j - 1));
        names.setAt(j, name);
    }
    return names;
}

void ScreenManager::clear() {
    m_screens.deleteAllValues();
    m_current = nullptr;
}

void ScreenManager::loadScreens(const String& path) {
    // Old screens go first, so a missing framework or an empty file leaves no screens and none
    // current.
    clear();
    Framework* framework = Framework::instance();
    if (!framework) {
        logReport(String(u"ScreenManager: no script manager to load ") + path);
        return;
    }
    bang::Interpreter* process = framework->scriptManager().spawnUnnamed(bang::load(path));
    process->runToCompletion();
    // The halted process stays in the run list until the manager removes it.
    while (process->stackSize() > 0) {
        bang::Token value;
        process->pop(value);
        if (value.type() == bang::TYPE_DICT)
            createScreen(value.dictionary());
        else
            logReportf(u"ScreenManager: %s left a %s where a screen definition belongs", path.text(),
                       bang::typeName(value.type()).text());
    }
}

// ---- the current screen ------------------------------------------------------------------

void ScreenManager::switchTo(Symbol name) {
    // Without this, switching to the current name would leave and re-enter the same screen.
    if (m_current && m_current->name() == name) return;
    Screen* next = screen(name);
    if (!next) {
        logReportf(u"ScreenManager: no screen named '%s' to switch to", name.text());
        return;
    }
    Symbol previous = Symbol::empty();
    if (m_current) {
        // By index: a listener may remove itself while it is told.
        for (unsigned i = 0; i < m_listeners.size(); ++i) m_listeners.get(i)->screenChanging(m_current, name);
        previous = m_current->name();
        // leave runs after screenChanging, so listeners are told while the old screen is still
        // current and not yet left.
        m_current->leave(name);
    }
    // Set before screenChanged, so listeners asking for the current screen already get the new
    // one.
    m_current = next;
    for (unsigned i = 0; i < m_listeners.size(); ++i) m_listeners.get(i)->screenChanged(m_current, previous);
    m_current->enter(previous);
}

void ScreenManager::update(float step) {
    if (m_current) m_current->update(step);
}

Symbol ScreenManager::currentName() const { return m_current ? m_current->name() : Symbol::empty(); }

void ScreenManager::addListener(ScreenListener* listener) { m_listeners.put(listener); }

void ScreenManager::removeListener(ScreenListener* listener) {
    const int at = m_listeners.indexOf(listener);
    if (at >= 0) m_listeners.removeAt(static_cast<unsigned>(at));
}

bool ScreenManager::writeCurrent(std::FILE* file) const { return currentName().serialize(file); }

// Restores the name saved by writeCurrent with no leave, enter or listener calls.
bool ScreenManager::readCurrent(std::FILE* file) {
    Symbol name;
    if (!name.deserialize(file)) return false;
    if (name == Symbol::empty()) {
        m_current = nullptr;
        return true;
    }
    Screen* found = screen(name);
    if (!found) {
        logReportf(u"ScreenManager: no screen named '%s' to make current", name.text());
        // An unknown name still counts as a read; only an unreadable name returns false.
        return true;
    }
    m_current = found;
    return true;
}

}  // namespace screen
