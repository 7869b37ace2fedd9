#pragma once
// animal::Horatio: an animal with a class and a definition type ("horatio")
// of its own; it lives as every animal does.

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"

namespace animal {

class HoratioDefinition : public AnimalDefinition {
public:
    // A new Horatio; the caller owns it.
    Animal* createAnimal() override;
};

class Horatio : public Animal {
public:
    explicit Horatio(HoratioDefinition* definition) : Animal(definition) {}
};

}  // namespace animal
