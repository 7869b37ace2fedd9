/*
 * Answers whether pets can be carried, which is always false.
 */
#include "item/PetStandIns.h"

namespace item::petstandin {

bool petsCanBeCarried() { return false; }

}  // namespace item::petstandin
