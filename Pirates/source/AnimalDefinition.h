#pragma once
// pirates::AnimalDefinition: one kind of animal that mans a cannon (and
// Horatio, who dives), as the "defineAnimals" data describe it: its name,
// the skeleton of each action and the drawn scale.

#include "bang/Dictionary.h"
#include "misc/Symbol.h"

namespace pirates {

class AnimalDefinition {
public:
    // "name", "skeletons" (shared) and "artScale", each when present and of
    // its type (another type: one log line, left out).
    void read(const bang::Dictionary& dictionary);

    Symbol name = Symbol::empty();
    bang::Dictionary skeletons;   // action name to skeleton name
    float artScale = 1.0f;
};

}  // namespace pirates
