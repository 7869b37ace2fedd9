#pragma once
// misc::MissingNames: the names that a look-up was asked for and could not
// find, each reported once. The line names the kind of thing looked for, the
// name and who asked:
//   "<asker>: <kind> '<name>' not found"
// The look-up keeps one of these beside what it looks in, so that each name
// it lacks is reported the first time it is asked for, however often it is
// asked for after.

#include "misc/Symbol.h"
#include "misc/ToldOnce.h"

namespace misc {

class MissingNames {
public:
    // Writes the line the first time the name is reported here; true then,
    // false (and nothing written) every later time.
    bool report(const char16_t* kind, Symbol name, const char16_t* asker);
    // Forgets what was reported: the next miss of each name is written again.
    void clear() { m_reported.forget(); }

private:
    ToldOnce m_reported;
};

}  // namespace misc
