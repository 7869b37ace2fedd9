#pragma once
// The page, widget attribute and layer builtins: scripts open and close pages
// by name, ask for and set a page's state ("enter", "active", "exit",
// "inactive"), move a page, let a widget read an attribute dictionary or write
// its attributes into a new one, and switch whole layers on and off.
//
// A widget is named either by its page and its own name (found depth first
// under the page) or by a path: [ page widget widget ... ], each name found
// under the widget before it. A page, widget or layer that is not there is
// reported under the handler's name and nothing changes; so is a state name
// that is none of the four. The layer builtins take the layer's name as a
// string and look for that exact name.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_readDict(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_writeDict(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_readDictPathed(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_writeDictPathed(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_pageEnter(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_pageExit(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_pageExists(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setPageState(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_pageState(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_pageSetPosition(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_layerShow(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_layerHide(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
