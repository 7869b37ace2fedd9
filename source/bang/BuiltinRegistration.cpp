/*
 * Holds the fixed table of the 125 core builtins, each a script name paired with its handler, plus
 * routines that bind, unbind or look up one name in a dictionary. registerBuiltins walks the table
 * in order and calls defineBuiltin or undefineBuiltin for each entry. coreBuiltin gives indexed
 * read access to the same table. Every routine turns the char16_t name into a Symbol before
 * touching the dictionary, so the dictionary is only ever keyed by symbol.
 */
#include "bang/BuiltinRegistration.h"

#include "bang/Builtins.h"

namespace bang {

namespace {

// Registration order.
const CoreBuiltin CORE_BUILTINS[CORE_BUILTIN_COUNT] = {
    {u"pop", builtin_pop},
    {u"dup", builtin_dup},
    {u"swap", builtin_swap},
    {u"==", builtin_eq},
    {u"!=", builtin_not_eq},
    {u"ifelse", builtin_ifelse},
    {u"if", builtin_if},
    {u"switch", builtin_switch},
    {u"neg", builtin_neg},
    {u"+", builtin_add},
    {u"-", builtin_subtract},
    {u"*", builtin_multiply},
    {u"/", builtin_divide},
    {u"+=", builtin_plusEquals},
    {u"-=", builtin_minusEquals},
    {u"*=", builtin_timesEquals},
    {u"/=", builtin_divideEquals},
    {u"max", builtin_max},
    {u"min", builtin_min},
    {u"vectorAdd", builtin_vectorAdd},
    {u"vectorScale", builtin_vectorScale},
    {u"vectorDivide", builtin_vectorDivide},
    {u"modulus", builtin_modulus},
    {u"<", builtin_lessthan},
    {u">", builtin_greaterthan},
    {u"<=", builtin_lessorequal},
    {u">=", builtin_greaterorequal},
    {u"not", builtin_not},
    {u"and", builtin_and},
    {u"or", builtin_or},
    {u"def", builtin_def},
    {u"begin", builtin_begin},
    {u"end", builtin_end},
    {u"load", builtin_load},
    {u"bind", builtin_bind},
    {u"replace", builtin_replace},
    {u"count", builtin_count},
    {u"clearstack", builtin_clearstack},
    {u"index", builtin_index},
    {u"putIndex", builtin_putIndex},
    {u"round", builtin_round},
    {u"floor", builtin_floor},
    {u"ceil", builtin_ceil},
    {u"abs", builtin_abs},
    {u"random", builtin_random},
    {u"rotate2D", builtin_rotate2D},
    {u"constructRandomVector2D", builtin_constructRandomVector2D},
    {u"distance2D", builtin_distance2D},
    {u"distance3D", builtin_distance3D},
    {u"]", builtin_makearray},
    {u"array", builtin_array},
    {u"unpack", builtin_unpack},
    {u"fill", builtin_fill},
    {u"size", builtin_size},
    {u"at", builtin_at},
    {u"atRandom", builtin_atRandom},
    {u"put", builtin_put},
    {u"append", builtin_append},
    {u"appendArray", builtin_appendArray},
    {u"firstIndexOf", builtin_firstIndexOf},
    {u"removeByIndex", builtin_removeByIndex},
    {u")", builtin_makedict},
    {u"hasKey", builtin_hasKey},
    {u"lookup", builtin_lookup},
    {u"lookupRequired", builtin_lookupRequired},
    {u"lookupElse", builtin_lookupElse},
    {u"insert", builtin_insert},
    {u"removeKey", builtin_removeKey},
    {u"keys", builtin_keys},
    {u"sortedKeys", builtin_sortedKeys},
    {u"mergeDictionary", builtin_mergeDictionary},
    {u"defDictArgs", builtin_defDictArgs},
    {u"type", builtin_type},
    {u"eval", builtin_eval},
    {u"return", builtin_return},
    {u"fileExists", builtin_fileExists},
    {u"bangFileExists", builtin_bangFileExists},
    {u"read", builtin_read},
    {u"parse", builtin_parse},
    {u"deserialize", builtin_deserialize},
    {u"spawn", builtin_spawn},
    {u"spawnToCompletion", builtin_spawnToCompletion},
    {u"spawnNamed", builtin_spawnNamed},
    {u"spawnRemote", builtin_spawnRemote},
    {u"spawnRemoteNamed", builtin_spawnRemoteNamed},
    {u"wait", builtin_wait},
    {u"select", builtin_select},
    {u"sendMessage", builtin_sendMessage},
    {u"sendRemoteMessage", builtin_sendRemoteMessage},
    {u"halt", builtin_halt},
    {u"haltAll", builtin_haltAll},
    {u"beginAtomic", builtin_beginAtomic},
    {u"endAtomic", builtin_endAtomic},
    {u"currentScriptManager", builtin_currentScriptManager},
    {u"print", builtin_print},
    {u"println", builtin_println},
    {u"dump", builtin_dump},
    {u"break", builtin_break},
    {u"toString", builtin_toString},
    {u"symbolToString", builtin_symbolToString},
    {u"stringToSymbol", builtin_stringToSymbol},
    {u"toNumber", builtin_toNumber},
    {u"literalMode", builtin_literalMode},
    {u"executableMode", builtin_executableMode},
    {u"concat", builtin_concat},
    {u"stringLength", builtin_stringLength},
    {u"capitalize", builtin_capitalize},
    {u"humanize", builtin_humanize},
    {u"substring", builtin_substring},
    {u"split", builtin_split},
    {u"sprintf", builtin_sprintf},
    {u"commaString", builtin_commaString},
    {u"isEmpty", builtin_isEmpty},
    {u"empty", builtin_empty},
    {u"listDrives", builtin_listDrives},
    {u"listFiles", builtin_listFiles},
    {u"listSubdirectories", builtin_listSubdirectories},
    {u"absolutePath", builtin_absolutePath},
    {u"driveFromPath", builtin_driveFromPath},
    {u"defaultDatabase", builtin_defaultDatabase},
    {u"databasePath", builtin_databasePath},
    {u"operatingSystem", builtin_operatingSystem},
    {u"isShippingBuild", builtin_isShippingBuild},
    {u"compileDate", builtin_compileDate},
    {u"compileDateAndTime", builtin_compileDateAndTime},
};

}  // namespace

// An index past the end falls back to entry 0 instead of reading outside the table.
// coreBuiltin(124) is compileDateAndTime, while coreBuiltin(125) and anything higher give pop.
const CoreBuiltin& coreBuiltin(unsigned index) { return CORE_BUILTINS[index < CORE_BUILTIN_COUNT ? index : 0]; }

// Calling this twice with one name leaves a single binding, to the function of the later call.
void defineBuiltin(Dictionary& dictionary, const char16_t* name, BuiltinFunction function) {
    // The token is built from the function pointer alone. The name lives only in the dictionary
    // key, not in the token.
    dictionary.insert(Symbol(name), Token(function));
}

// Removes by name alone, with no test of what is bound there. A binding a script put in place of
// the builtin is removed as well.
void undefineBuiltin(Dictionary& dictionary, const char16_t* name) { dictionary.remove(Symbol(name)); }

// Nothing checks that the bound token is a builtin token; whatever is bound under the name is
// returned.
Token* lookupBuiltin(Dictionary& dictionary, const char16_t* name) { return dictionary.lookup(Symbol(name)); }

// Every entry is visited on both paths. The table's declared size of CORE_BUILTIN_COUNT makes the
// compiler reject an initializer with more entries than that count.
void registerBuiltins(Dictionary& dictionary, bool remove) {
    // The range-for runs over the array itself, so it takes its length from CORE_BUILTIN_COUNT
    // with no separate bound to keep in step.
    for (const CoreBuiltin& builtin : CORE_BUILTINS) {
        // The flag is tested per entry but never changes during the loop, so a single call either
        // defines all entries or removes all their names.
        if (remove)
            undefineBuiltin(dictionary, builtin.name);
        else
            defineBuiltin(dictionary, builtin.name, builtin.function);
    }
}

}  // namespace bang
