/*
 * Resolves action names to skeleton names by looking them up in the dictionary the table itself
 * is, falling back to its first key with a warning. It collects the distinct skeleton names
 * through a hash table used as a set.
 */
#include "animation/SkeletonTable.h"

#include "bang/Token.h"
#include "container/HashTable.h"
#include "error/ErrorReport.h"

namespace animation {

Symbol SkeletonTable::skeleton(Symbol action) const {
    const bang::Token* value = lookup(action);
    // A value that is not a symbol counts as missing, so the fallback applies to it as well.
    if (value && value->type() == bang::TYPE_SYMBOL) return value->symbol();
    const container::Vector<Symbol> actions = keyVector();
    if (actions.isEmpty()) {
        error::warning(u"source/animation/SkeletonTable.cpp", __LINE__, "animation::SkeletonTable::skeleton",
                       String(u"No skeleton exists for action '") + action.toString() +
                           u"', and the skeleton table holds no action to use instead");
        return Symbol::empty();
    }
    const Symbol fallback = actions.get(0);
    const bang::Token* mapped = lookup(fallback);
    // The fallback's value must also be a symbol; otherwise the empty name is returned, still with
    // the warning.
    const Symbol answer = mapped && mapped->type() == bang::TYPE_SYMBOL ? mapped->symbol() : Symbol::empty();
    error::warning(u"source/animation/SkeletonTable.cpp", __LINE__, "animation::SkeletonTable::skeleton",
                   String(u"No skeleton exists for action '") + action.toString() + u"', using action '" +
                       fallback.toString() + u"', mapped to skeleton '" + answer.toString() + u"'");
    return answer;
}

void SkeletonTable::skeletonNames(container::Vector<Symbol>& out) const {
    container::HashTable<Symbol, bool> names;
    for (const Node& entry : *this)
        if (entry.m_value.type() == bang::TYPE_SYMBOL) names.insertFlag(entry.m_value.symbol());
    out = names.keys();
}

}  // namespace animation
