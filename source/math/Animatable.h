#pragma once
// math::Animatable: the base of objects whose animated values are driven by
// named key-frame lists ("channels"). Reading a "channels" dictionary hands
// each list to setChannel under its key; a derived class maps the names it knows
// onto its animated values and passes the others to this base, which keeps
// nothing.

#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace math {

class FrameList;

class Animatable {
public:
    Animatable() = default;
    virtual ~Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;

    // "channels" (a dictionary): for each of its keys, in the dictionary's key
    // order, a new key-frame list read from the value (a dictionary; any other
    // value is skipped with a log line) goes to setChannel under that key.
    // Nothing happens without "channels".
    virtual void read(const bang::Dictionary& dictionary);
    // The list of the named channel; null in the base.
    virtual FrameList* channel(Symbol name) const;
    // Takes ownership of the list as the named channel's list; the base deletes
    // it (it has no channels).
    virtual void setChannel(Symbol name, FrameList* list);
};

}  // namespace math
