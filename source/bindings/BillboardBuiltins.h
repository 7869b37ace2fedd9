#pragma once
// The billboard, texture and prototype builtins: 2D billboards of a named asset
// database defined, described, tested and listed; mirrored copies of 2D and 3D
// billboard definitions; texture and billboard-prototype definitions read into
// the registered asset in place and written back as new dictionaries.
//
// A name the texture or billboard manager does not hold gets the manager's
// registered placeholder, reported once by the manager. A database name that
// names no asset database is reported and nothing happens.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_defineBillboard(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_describeBillboard(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_flipBillboard2D(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_flipBillboard3D(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_billboardExists(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllBillboards(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_textureRead(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_textureWrite(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_prototypeRead(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_prototypeWrite(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
