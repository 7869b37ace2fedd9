#pragma once
// Three builtins with no family of their own: "defineShape" enters a shape read
// from a dictionary in the shape manager of the running script's asset
// database (the shape list calls it for each of its shapes);
// "freeGraphicsDeviceMemory" lets the framework release every vertex buffer and
// device texture while the records stay; "error" writes a script's own message
// to standard error exactly as given.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_defineShape(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_freeGraphicsDeviceMemory(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_error(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
