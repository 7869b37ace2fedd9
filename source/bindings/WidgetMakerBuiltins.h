#pragma once
// The widget makers: one builtin per standard widget class, each taking an
// attribute dictionary and leaving the identifier of a new widget:
//
//     ( name: 'ok' position: [ 10 20 ] ) pushButton   % -> #widget-N#
//
// A maker pops the dictionary (reporting "stack underflow" or the type-check
// text for 'attrs' under its handler name, and then making nothing), builds
// the widget (three of them build the parts of a composite first: the tab
// control its tab box and panel, the slider its handle and two arrows, the
// scrolled window two such sliders), lets it read the dictionary, files it in
// the widget table under the next identifier and pushes the identifier as an
// executable symbol. Only the outer widget is filed.
//
// The makers live in one table, by handler name; the engine builtin table
// takes the handler of each of its maker rows from here.

#include <cstdint>

#include "bang/Token.h"

namespace bang {
class Interpreter;
}
namespace GUI {
class Widget;
}

namespace bindings {

// The handler of the maker whose handler name this is ("builtin_boxWidget"),
// or null when no maker has it.
bang::BuiltinFunction widgetMakerHandler(const char* handlerName);

// The steps every maker takes, for makers of other widget classes (the game's
// own): `make` builds the widget, which then reads the dictionary and is filed.
void runWidgetMaker(bang::Interpreter& interpreter, std::int32_t& failed, const char* handlerName,
                    GUI::Widget* (*make)());

}  // namespace bindings
