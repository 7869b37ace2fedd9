/*
 * Makes a new Horatio from this definition; the caller owns it.
 */
#include "animal/Horatio.h"

namespace animal {

Animal* HoratioDefinition::createAnimal() { return new Horatio(this); }

}  // namespace animal
