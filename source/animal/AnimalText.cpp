#include "animal/AnimalText.h"

#include "error/ErrorReport.h"

namespace animal {

void animalWarning(const char16_t* file, int line, const char* function, const String& message) {
    error::warning(file, line, function, message, false);
}

}  // namespace animal
