#pragma once
// Deep comparison of two token trees for the tests: the same types, flags and
// values all the way down (Token's own == compares arrays and dictionaries by
// shared body, not by content).

#include "bang/Token.h"

namespace bang_test {

inline bool sameTree(const bang::Token& a, const bang::Token& b) {
    if (a.type() != b.type() || a.isExecutable() != b.isExecutable()) return false;
    switch (a.type()) {
    case bang::TYPE_ERROR: return true;
    case bang::TYPE_ARRAY: {
        const bang::Array& x = a.array();
        const bang::Array& y = b.array();
        if (x.size() != y.size()) return false;
        for (unsigned i = 0; i < x.size(); ++i)
            if (!sameTree(x.get(i), y.get(i))) return false;
        return true;
    }
    case bang::TYPE_DICT: {
        const bang::Dictionary& x = a.dictionary();
        const bang::Dictionary& y = b.dictionary();
        unsigned count = 0;
        for (const bang::Dictionary::Node& node : x) {
            const bang::Token* other = y.lookup(node.m_key);
            if (!other || !sameTree(node.m_value, *other)) return false;
            ++count;
        }
        for (const bang::Dictionary::Node& node : y) {
            (void)node;
            if (count-- == 0) return false;
        }
        return count == 0;
    }
    default: return a == b;
    }
}

inline bool sameTree(const bang::Array& a, const bang::Array& b) {
    return sameTree(bang::Token(a), bang::Token(b));
}

}  // namespace bang_test
