/*
 * Script builtins for pages, widget attribute dictionaries and layers. Each public handler pops
 * its arguments from the top of the stack down, then resolves its target through requirePage,
 * popPageWidget, popPathedWidget or popPage. Each of these reports a missing page or widget
 * through reportIfMissing and gives back null, and the handler then stops. Widgets read an
 * attribute dictionary the script passes in, or write their attributes into a fresh one that is
 * pushed. The layer handlers share setLayerEnabled and differ only in the flag and the handler
 * name.
 */
#include "bindings/PageBuiltins.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bindings/BuiltinLookups.h"
#include "gui/Page.h"
#include "gui/PageLayers.h"
#include "gui/PageManager.h"
#include "video/Layer.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The page of that name, or null after reporting "page not found: <name>".
GUI::Page* requirePage(BuiltinArguments& arguments, Symbol name) {
    // reportIfMissing hands the pointer back unchanged, so callers only test it for null; the
    // name's text becomes the reported detail.
    return reportIfMissing(arguments, GUI::PageManager::instance()->page(name), u"page", name.toString());
}

// Pops the widget name, then the page name, and answers the widget of that
// name under the page; null after a report.
GUI::Widget* popPageWidget(BuiltinArguments& arguments) {
    // The widget name is on top and the page name below it, so a script pushes the page first and
    // then the widget.
    Symbol widgetName, pageName;
    if (!arguments.popSymbol(u"widget", widgetName) || !arguments.popSymbol(u"page", pageName)) return nullptr;
    GUI::Page* page = requirePage(arguments, pageName);
    if (!page) return nullptr;
    return reportIfMissing(arguments, page->findWidget(widgetName), u"widget",
                           pageName.toString() + u" " + widgetName.toString());
}

// Pops the path and answers the widget at its end; null after a report.
GUI::Widget* popPathedWidget(BuiltinArguments& arguments) {
    // The whole array, turned to text, becomes the report's detail, so a missing widget is
    // reported with its full path.
    bang::Array path;
    if (!arguments.popArray(u"path", path)) return nullptr;
    return reportIfMissing(arguments, GUI::widgetPathed(path), u"widget", Token(path).toString());
}

// Pops the page name; the page, or null after a report.
GUI::Page* popPage(BuiltinArguments& arguments) {
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return nullptr;
    return requirePage(arguments, name);
}

// A new dictionary that the widget's attribute writer fills, pushed.
void pushAttributes(bang::Interpreter& interpreter, const GUI::Widget& widget) {
    // A fresh dictionary each time, so it holds only what this widget writes.
    bang::Dictionary attributes;
    widget.write(attributes);
    interpreter.push(Token(attributes));
}

// Shared by layerShow and layerHide; `handler` is the name under which a missing layer or a bad
// argument is reported.
void setLayerEnabled(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler, bool enabled) {
    BuiltinArguments arguments(interpreter, failed, handler);
    String name;
    if (!arguments.popString(u"name", name)) return;
    // The exact name: a name that names no layer must not reach another layer.
    video::Layer* layer = GUI::findLayerNamed(Symbol(name.text()));
    if (!layer) {
        failNotFound(arguments, u"layer", name);
        return;
    }
    layer->setEnabled(enabled);
}

}  // namespace

// The dictionary is on top, so the stack order is page, widget, dict. The dictionary is consumed
// even when the widget is not found.
void builtin_readDict(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_readDict");
    bang::Dictionary attributes;
    if (!arguments.popDictionary(u"dict", attributes)) return;
    if (GUI::Widget* widget = popPageWidget(arguments)) widget->read(attributes);
}

void builtin_writeDict(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_writeDict");
    if (GUI::Widget* widget = popPageWidget(arguments)) pushAttributes(interpreter, *widget);
}

// Same order as readDict: the dictionary on top, the path array below it.
void builtin_readDictPathed(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_readDictPathed");
    bang::Dictionary attributes;
    if (!arguments.popDictionary(u"dict", attributes)) return;
    if (GUI::Widget* widget = popPathedWidget(arguments)) widget->read(attributes);
}

void builtin_writeDictPathed(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_writeDictPathed");
    if (GUI::Widget* widget = popPathedWidget(arguments)) pushAttributes(interpreter, *widget);
}

void builtin_pageEnter(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_pageEnter");
    if (GUI::Page* page = popPage(arguments)) page->open();
}

void builtin_pageExit(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_pageExit");
    if (GUI::Page* page = popPage(arguments)) page->close();
}

// Unlike the other page handlers, a missing page is not reported; the handler just pushes false.
void builtin_pageExists(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_pageExists");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    interpreter.push(Token::fromBool(GUI::PageManager::instance()->hasPage(name)));
}

// The state is on top and the page name below it. The page is looked up before the state is
// checked, so an unknown page is reported even when the state name is also bad.
void builtin_setPageState(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setPageState");
    Token state, name;
    if (!arguments.pop(state, u"state", bang::TYPE_SYMBOL) || !arguments.pop(name, u"name", bang::TYPE_SYMBOL)) return;
    GUI::Page* page = requirePage(arguments, name.symbol());
    if (!page) return;
    // A negative number means the name matched no state; the page is then left as it was.
    const int number = GUI::pageStateFromName(state.symbol());
    if (number < 0) {
        arguments.fail(u"Page state unrecogized: " + name.toString() + u" -> " + state.toString());
        return;
    }
    page->setState(number);
}

void builtin_pageState(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_pageState");
    if (GUI::Page* page = popPage(arguments)) interpreter.push(Token(page->stateName(), true));
}

void builtin_pageSetPosition(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_pageSetPosition");
    Token position;
    // The position must be an array token before the page is even popped. Whether it holds two
    // numbers is checked only after the page is found.
    if (!arguments.pop(position, u"position", bang::TYPE_ARRAY)) return;
    GUI::Page* page = popPage(arguments);
    if (!page) return;
    math::Vector2D point;
    if (!positionOf(position, point)) {
        arguments.fail(u"the position is not an array of two numbers");
        return;
    }
    // The position alone: no override of the page is asked and no layout runs.
    page->GUI::Widget::setPosition(point);
}

void builtin_layerShow(bang::Interpreter& interpreter, std::int32_t& failed) {
    setLayerEnabled(interpreter, failed, "builtin_layerShow", true);
}

void builtin_layerHide(bang::Interpreter& interpreter, std::int32_t& failed) {
    setLayerEnabled(interpreter, failed, "builtin_layerHide", false);
}

}  // namespace bindings
