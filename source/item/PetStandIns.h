#pragma once
// What the pets need of the directors until the directors answer it
// themselves: whether the current director lets pets be carried (only the
// turtle-hatching quest's director does, and it does not exist yet).

namespace item::petstandin {

// False: no director lets pets be carried yet.
bool petsCanBeCarried();

}  // namespace item::petstandin
