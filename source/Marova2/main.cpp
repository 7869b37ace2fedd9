// The game's program entry: makes the application object, installs it as the
// framework instance and runs it.

#include "Marova2/Marova2.h"
#include "Marova2/ProgramServices.h"
#include "framework/ProgramEntry.h"

int main(int argc, char** argv) {
    installProgramServices();
    // Made here rather than by a static initialiser: its construction starts the
    // script system, which relies on other static constants being built.
    Framework::setInstance(new Marova2());
    return framework::programMain(argc, argv);
}
