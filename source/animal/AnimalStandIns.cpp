/*
 * Lets every launched animal catch any attach line, whatever the island's director.
 */
#include "animal/AnimalStandIns.h"

namespace animal {

bool directorAllowsLineCatch(island::Island&, item::AttachLine&) { return true; }

}  // namespace animal
