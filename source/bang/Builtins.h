/*
 * Declares the 125 core handlers, matching CORE_BUILTIN_COUNT, all with one signature: the running
 * interpreter and a std::int32_t flag that reportBuiltinFailure sets to 1 when a handler reports.
 * That signature is what lets CORE_BUILTINS store each one as a BuiltinFunction. The script name
 * in each trailing comment is the key it is bound under. The grouping by source file differs from
 * registration order in CORE_BUILTINS, so the table index that coreBuiltin takes cannot be read
 * off the position here.
 */
#pragma once
// The handlers of the core builtins, one group per source file. Each is a
// bang::BuiltinFunction; its name is the namestring it puts in front of the
// messages it reports. bang::registerBuiltins binds them under their script
// names (bang/BuiltinRegistration.cpp).

#include <cstdint>

namespace bang {

// A forward declaration is enough because every handler takes the interpreter by reference. Code
// that pops or reports must include bang/Interpreter.h, as BuiltinArguments.h does.
class Interpreter;

// ---- stack, control flow and definitions (BuiltinsControl.cpp) ----------------
void builtin_pop(Interpreter& interpreter, std::int32_t& failed);  // pop
// Entry 1 of CORE_BUILTINS, right after pop at entry 0, which coreBuiltin also returns for an
// out-of-range index.
void builtin_dup(Interpreter& interpreter, std::int32_t& failed);  // dup
// Entry 2. After it the table turns to == and != before the rest of this group.
void builtin_swap(Interpreter& interpreter, std::int32_t& failed);  // swap
// Entry 5, following != rather than swap. ifelse, if and switch stay together at entries 5 to 7.
void builtin_ifelse(Interpreter& interpreter, std::int32_t& failed);  // ifelse
void builtin_if(Interpreter& interpreter, std::int32_t& failed);  // if
// Entry 7. The next entry, neg, opens the arithmetic run that fills entries 8 to 29.
void builtin_switch(Interpreter& interpreter, std::int32_t& failed);  // switch
// def, begin, end, load and bind sit at entries 30 to 34, after the logic builtins and before
// replace.
void builtin_def(Interpreter& interpreter, std::int32_t& failed);  // def
void builtin_begin(Interpreter& interpreter, std::int32_t& failed);  // begin
void builtin_end(Interpreter& interpreter, std::int32_t& failed);  // end
void builtin_load(Interpreter& interpreter, std::int32_t& failed);  // load
void builtin_bind(Interpreter& interpreter, std::int32_t& failed);  // bind
// type, eval and return are registered late, at entries 72 to 74, between defDictArgs and
// fileExists.
void builtin_type(Interpreter& interpreter, std::int32_t& failed);  // type
void builtin_eval(Interpreter& interpreter, std::int32_t& failed);  // eval
void builtin_return(Interpreter& interpreter, std::int32_t& failed);  // return

// ---- processes and messages (BuiltinsProcess.cpp) -----------------------------
void builtin_spawn(Interpreter& interpreter, std::int32_t& failed);  // spawn
// The process group fills entries 80 to 93 in the order declared here, with no gaps, after
// deserialize and before print.
void builtin_spawnToCompletion(Interpreter& interpreter, std::int32_t& failed);  // spawnToCompletion
void builtin_spawnNamed(Interpreter& interpreter, std::int32_t& failed);  // spawnNamed
void builtin_spawnRemote(Interpreter& interpreter, std::int32_t& failed);  // spawnRemote
void builtin_spawnRemoteNamed(Interpreter& interpreter, std::int32_t& failed);  // spawnRemoteNamed
void builtin_wait(Interpreter& interpreter, std::int32_t& failed);  // wait
void builtin_select(Interpreter& interpreter, std::int32_t& failed);  // select
void builtin_sendMessage(Interpreter& interpreter, std::int32_t& failed);  // sendMessage
void builtin_sendRemoteMessage(Interpreter& interpreter, std::int32_t& failed);  // sendRemoteMessage
// halt and haltAll are entries 89 and 90; beginAtomic and endAtomic follow at 91 and 92.
void builtin_halt(Interpreter& interpreter, std::int32_t& failed);  // halt
void builtin_haltAll(Interpreter& interpreter, std::int32_t& failed);  // haltAll
void builtin_beginAtomic(Interpreter& interpreter, std::int32_t& failed);  // beginAtomic
void builtin_endAtomic(Interpreter& interpreter, std::int32_t& failed);  // endAtomic
// Entry 93, the last of the process group.
void builtin_currentScriptManager(Interpreter& interpreter, std::int32_t& failed);  // currentScriptManager

// ---- arithmetic, comparison and logic (BuiltinsArithmetic.cpp) ----------------
void builtin_eq(Interpreter& interpreter, std::int32_t& failed);  // ==
// == and != are entries 3 and 4. Of this group, only they are registered ahead of the control
// builtins.
void builtin_not_eq(Interpreter& interpreter, std::int32_t& failed);  // !=
// Entry 8. The table then gives +, -, * and / at 9 to 12 and their compound forms at 13 to 16.
void builtin_neg(Interpreter& interpreter, std::int32_t& failed);  // neg
void builtin_add(Interpreter& interpreter, std::int32_t& failed);  // +
void builtin_subtract(Interpreter& interpreter, std::int32_t& failed);  // -
void builtin_multiply(Interpreter& interpreter, std::int32_t& failed);  // *
void builtin_divide(Interpreter& interpreter, std::int32_t& failed);  // /
void builtin_plusEquals(Interpreter& interpreter, std::int32_t& failed);  // +=
void builtin_minusEquals(Interpreter& interpreter, std::int32_t& failed);  // -=
void builtin_timesEquals(Interpreter& interpreter, std::int32_t& failed);  // *=
void builtin_divideEquals(Interpreter& interpreter, std::int32_t& failed);  // /=
// vectorAdd, vectorScale and vectorDivide are entries 19 to 21, after max and min, with modulus at
// 22.
void builtin_vectorAdd(Interpreter& interpreter, std::int32_t& failed);  // vectorAdd
void builtin_vectorScale(Interpreter& interpreter, std::int32_t& failed);  // vectorScale
void builtin_vectorDivide(Interpreter& interpreter, std::int32_t& failed);  // vectorDivide
void builtin_modulus(Interpreter& interpreter, std::int32_t& failed);  // modulus
// Registered at entry 17, with min at 18, ahead of the vector builtins although declared after
// modulus.
void builtin_max(Interpreter& interpreter, std::int32_t& failed);  // max
void builtin_min(Interpreter& interpreter, std::int32_t& failed);  // min
// The four comparisons take entries 23 to 26, and not, and, or take 27 to 29.
void builtin_lessthan(Interpreter& interpreter, std::int32_t& failed);  // <
void builtin_greaterthan(Interpreter& interpreter, std::int32_t& failed);  // >
void builtin_lessorequal(Interpreter& interpreter, std::int32_t& failed);  // <=
void builtin_greaterorequal(Interpreter& interpreter, std::int32_t& failed);  // >=
void builtin_not(Interpreter& interpreter, std::int32_t& failed);  // not
void builtin_and(Interpreter& interpreter, std::int32_t& failed);  // and
void builtin_or(Interpreter& interpreter, std::int32_t& failed);  // or

// ---- stack access, numbers and geometry (BuiltinsStackNumbers.cpp) ------------
void builtin_replace(Interpreter& interpreter, std::int32_t& failed);  // replace
// With replace before it, this group fills entries 35 to 48 in declared order.
void builtin_count(Interpreter& interpreter, std::int32_t& failed);  // count
void builtin_clearstack(Interpreter& interpreter, std::int32_t& failed);  // clearstack
void builtin_index(Interpreter& interpreter, std::int32_t& failed);  // index
void builtin_putIndex(Interpreter& interpreter, std::int32_t& failed);  // putIndex
void builtin_round(Interpreter& interpreter, std::int32_t& failed);  // round
void builtin_floor(Interpreter& interpreter, std::int32_t& failed);  // floor
void builtin_ceil(Interpreter& interpreter, std::int32_t& failed);  // ceil
void builtin_abs(Interpreter& interpreter, std::int32_t& failed);  // abs
void builtin_random(Interpreter& interpreter, std::int32_t& failed);  // random
void builtin_rotate2D(Interpreter& interpreter, std::int32_t& failed);  // rotate2D
void builtin_constructRandomVector2D(Interpreter& interpreter, std::int32_t& failed);  // constructRandomVector2D
void builtin_distance2D(Interpreter& interpreter, std::int32_t& failed);  // distance2D
// Entry 48, directly before ] at 49.
void builtin_distance3D(Interpreter& interpreter, std::int32_t& failed);  // distance3D

// ---- arrays (BuiltinsArray.cpp) -----------------------------------------------
void builtin_makearray(Interpreter& interpreter, std::int32_t& failed);  // ]
// The array group, from ] at 49 to removeByIndex at 60, is registered in declared order.
// operandsAboveMark counts operands above a mark symbol, which its comment ties to ].
void builtin_array(Interpreter& interpreter, std::int32_t& failed);  // array
void builtin_unpack(Interpreter& interpreter, std::int32_t& failed);  // unpack
void builtin_fill(Interpreter& interpreter, std::int32_t& failed);  // fill
void builtin_size(Interpreter& interpreter, std::int32_t& failed);  // size
void builtin_at(Interpreter& interpreter, std::int32_t& failed);  // at
void builtin_atRandom(Interpreter& interpreter, std::int32_t& failed);  // atRandom
void builtin_put(Interpreter& interpreter, std::int32_t& failed);  // put
void builtin_append(Interpreter& interpreter, std::int32_t& failed);  // append
void builtin_appendArray(Interpreter& interpreter, std::int32_t& failed);  // appendArray
void builtin_firstIndexOf(Interpreter& interpreter, std::int32_t& failed);  // firstIndexOf
// Entry 60. The dictionary group starts right after it with ) at 61.
void builtin_removeByIndex(Interpreter& interpreter, std::int32_t& failed);  // removeByIndex

// ---- dictionaries (BuiltinsDictionary.cpp) ------------------------------------
void builtin_makedict(Interpreter& interpreter, std::int32_t& failed);  // )
// The dictionary group fills entries 61 to 71 in declared order. operandsAboveMark's comment ties
// ) to the same mark counting as ].
void builtin_hasKey(Interpreter& interpreter, std::int32_t& failed);  // hasKey
void builtin_lookup(Interpreter& interpreter, std::int32_t& failed);  // lookup
void builtin_lookupRequired(Interpreter& interpreter, std::int32_t& failed);  // lookupRequired
void builtin_lookupElse(Interpreter& interpreter, std::int32_t& failed);  // lookupElse
void builtin_insert(Interpreter& interpreter, std::int32_t& failed);  // insert
void builtin_removeKey(Interpreter& interpreter, std::int32_t& failed);  // removeKey
void builtin_keys(Interpreter& interpreter, std::int32_t& failed);  // keys
void builtin_sortedKeys(Interpreter& interpreter, std::int32_t& failed);  // sortedKeys
void builtin_mergeDictionary(Interpreter& interpreter, std::int32_t& failed);  // mergeDictionary
// Entry 71, followed by type, eval and return from the control group.
void builtin_defDictArgs(Interpreter& interpreter, std::int32_t& failed);  // defDictArgs

// ---- strings (BuiltinsString.cpp) ---------------------------------------------
void builtin_concat(Interpreter& interpreter, std::int32_t& failed);  // concat
// The string group fills entries 104 to 113 in declared order, between executableMode and
// listDrives.
void builtin_stringLength(Interpreter& interpreter, std::int32_t& failed);  // stringLength
void builtin_capitalize(Interpreter& interpreter, std::int32_t& failed);  // capitalize
void builtin_humanize(Interpreter& interpreter, std::int32_t& failed);  // humanize
void builtin_substring(Interpreter& interpreter, std::int32_t& failed);  // substring
void builtin_split(Interpreter& interpreter, std::int32_t& failed);  // split
void builtin_sprintf(Interpreter& interpreter, std::int32_t& failed);  // sprintf
void builtin_commaString(Interpreter& interpreter, std::int32_t& failed);  // commaString
void builtin_isEmpty(Interpreter& interpreter, std::int32_t& failed);  // isEmpty
// Entry 113, the last string builtin before the file group.
void builtin_empty(Interpreter& interpreter, std::int32_t& failed);  // empty

// ---- reading, parsing, printing and conversion (BuiltinsRead.cpp) -------------
void builtin_fileExists(Interpreter& interpreter, std::int32_t& failed);  // fileExists
// This group is registered in two runs. fileExists to deserialize take entries 75 to 79, and the
// process group comes in between.
void builtin_bangFileExists(Interpreter& interpreter, std::int32_t& failed);  // bangFileExists
void builtin_read(Interpreter& interpreter, std::int32_t& failed);  // read
void builtin_parse(Interpreter& interpreter, std::int32_t& failed);  // parse
void builtin_deserialize(Interpreter& interpreter, std::int32_t& failed);  // deserialize
// print opens the second run at entry 94, directly after currentScriptManager.
void builtin_print(Interpreter& interpreter, std::int32_t& failed);  // print
void builtin_println(Interpreter& interpreter, std::int32_t& failed);  // println
void builtin_dump(Interpreter& interpreter, std::int32_t& failed);  // dump
void builtin_break(Interpreter& interpreter, std::int32_t& failed);  // break
void builtin_toString(Interpreter& interpreter, std::int32_t& failed);  // toString
void builtin_symbolToString(Interpreter& interpreter, std::int32_t& failed);  // symbolToString
void builtin_stringToSymbol(Interpreter& interpreter, std::int32_t& failed);  // stringToSymbol
void builtin_toNumber(Interpreter& interpreter, std::int32_t& failed);  // toNumber
void builtin_literalMode(Interpreter& interpreter, std::int32_t& failed);  // literalMode
// Entry 103, closing the second run; concat follows at 104.
void builtin_executableMode(Interpreter& interpreter, std::int32_t& failed);  // executableMode

// ---- files and system (BuiltinsFile.cpp) --------------------------------------
void builtin_listDrives(Interpreter& interpreter, std::int32_t& failed);  // listDrives
// The file and system group is registered last, at entries 114 to 124, in declared order.
void builtin_listFiles(Interpreter& interpreter, std::int32_t& failed);  // listFiles
void builtin_listSubdirectories(Interpreter& interpreter, std::int32_t& failed);  // listSubdirectories
void builtin_absolutePath(Interpreter& interpreter, std::int32_t& failed);  // absolutePath
void builtin_driveFromPath(Interpreter& interpreter, std::int32_t& failed);  // driveFromPath
void builtin_defaultDatabase(Interpreter& interpreter, std::int32_t& failed);  // defaultDatabase
void builtin_databasePath(Interpreter& interpreter, std::int32_t& failed);  // databasePath
void builtin_operatingSystem(Interpreter& interpreter, std::int32_t& failed);  // operatingSystem
void builtin_isShippingBuild(Interpreter& interpreter, std::int32_t& failed);  // isShippingBuild
void builtin_compileDate(Interpreter& interpreter, std::int32_t& failed);  // compileDate
// Entry 124, the final one. coreBuiltin maps any higher index to pop at entry 0.
void builtin_compileDateAndTime(Interpreter& interpreter, std::int32_t& failed);  // compileDateAndTime

}  // namespace bang
