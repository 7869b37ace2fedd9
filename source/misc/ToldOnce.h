#pragma once
// The names a warning has been given for, so that a fault asked about again
// and again (every frame, every request) is told once per name. The set grows
// only with the distinct names asked about.

#include <algorithm>
#include <vector>

#include "misc/Symbol.h"

namespace misc {

class ToldOnce {
public:
    // True the first time it is asked for the name, false ever after.
    bool first(Symbol name) {
        if (std::find(m_told.begin(), m_told.end(), name) != m_told.end()) return false;
        m_told.push_back(name);
        return true;
    }
    void forget() { m_told.clear(); }

private:
    std::vector<Symbol> m_told;
};

}  // namespace misc
