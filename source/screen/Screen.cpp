/*
 * Reads a screen's name, page lists and scripts from a definition, and arranges pages when the
 * screen is entered. readDefinition fills the allowed and open page sets and keeps the open pages'
 * listed order separately. enter resets the time, closes each open page the screen neither opens
 * nor allows, opens its own pages in the listed order, and logs the event. Scripts are arrays in
 * the scripts dictionary; the framework's script manager runs them to completion with the
 * arguments pushed as one dictionary token.
 */
#include "screen/Screen.h"

#include <vector>

#include "bang/Array.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "framework/BetaLog.h"
#include "framework/Framework.h"
#include "framework/PageServices.h"
#include "misc/Log.h"

namespace screen {

namespace {

const char16_t* const SCREEN_READER = u"screen::Screen::readDefinition";

// Adds each symbol of the array under `key` to `pages`.
// The names also go into `order` as listed, each once, when it is given.
void readPageNames(const bang::Dictionary& definition, const char16_t* key,
                   container::HashTable<Symbol, bool>& pages, std::vector<Symbol>* order = nullptr) {
    // An absent key leaves the set unchanged. An element that is not a symbol is reported and
    // skipped.
    const bang::Token* names = bang::lookupValue(definition, Symbol(key), bang::TYPE_ARRAY, SCREEN_READER);
    if (!names) return;
    const bang::Array& array = names->array();
    for (unsigned i = 0; i < array.size(); ++i) {
        const bang::Token& name = array.get(i);
        if (name.type() == bang::TYPE_SYMBOL) {
            // Checked before insertFlag, so a name listed twice, or already in the set from an
            // earlier read, goes into order only once.
            if (order && !pages.containsKey(name.symbol())) order->push_back(name.symbol());
            pages.insertFlag(name.symbol());
        } else {
            logReportf(u"%s: an element of '%s' is type '%s', should be type 'symbol'", SCREEN_READER, key,
                       bang::typeName(name.type()).text());
        }
    }
}

}  // namespace

Screen::Screen(Symbol name) : m_name(name) {}

void Screen::update(float step) { m_time += step; }

void Screen::onMessage(Symbol, const bang::Dictionary&) {}

void Screen::onEnter(Symbol) {
    framework::PageServices& pages = framework::pageServices();
    // Taken by value, so closing pages in the loop walks a fixed list.
    const container::Vector<Symbol> open = pages.openPageNames();
    for (Symbol name : open)
        if (!m_openPages.containsKey(name) && !m_allowedPages.containsKey(name)) pages.closePage(name);
    // In the order the definition lists them (the set's own order follows
    // memory addresses): the last opened lies on top.
    for (Symbol name : m_openPageOrder)
        if (!pages.openPage(name)) logReportf(u"Screen %s: no page named '%s' to open", m_name.text(), name.text());
}

void Screen::onLeave(Symbol) {}

void Screen::readDefinition(const bang::Dictionary& definition) {
    if (const bang::Token* name = bang::lookupValue(definition, Symbol(u"name"), bang::TYPE_SYMBOL, SCREEN_READER))
        m_name = name->symbol();
    readPageNames(definition, u"allowPages", m_allowedPages);
    readPageNames(definition, u"openPages", m_openPages, &m_openPageOrder);
    if (const bang::Token* scripts = bang::lookupValue(definition, Symbol(u"scripts"), bang::TYPE_DICT, SCREEN_READER))
        m_scripts = scripts->dictionary();
}

void Screen::enter(Symbol previousScreen) {
    m_time = 0.0f;
    onEnter(previousScreen);
    BetaLog::instance()->logEvent(String(u"Enter screen"), m_name.toString());
}

void Screen::leave(Symbol nextScreen) { onLeave(nextScreen); }

void Screen::runScript(Symbol script, const bang::Dictionary& arguments) {
    // runScript merges the arguments into a new dictionary before handing them on, while
    // runScriptSharing hands on the dictionary it is given.
    bang::Dictionary copy;
    copy.merge(arguments);
    runScriptSharing(script, copy);
}

void Screen::runScriptSharing(Symbol script, const bang::Dictionary& arguments) {
    const bang::Token* procedure = m_scripts.lookup(script);
    // A missing script, or one that is not an array, does nothing and is not reported.
    if (!procedure || procedure->type() != bang::TYPE_ARRAY) return;
    Framework* framework = Framework::instance();
    if (!framework) {
        logReportf(u"Screen %s: no script manager to run '%s'", m_name.text(), script.text());
        return;
    }
    bang::ScriptManager& manager = framework->scriptManager();
    bang::Interpreter* process = manager.spawn(script, procedure->array());
    // The arguments are pushed as one dictionary token before the process runs.
    process->push(bang::Token(arguments));
    manager.runToCompletion(process);
}

}  // namespace screen
