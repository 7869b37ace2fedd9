// The game's program entry: makes the application object, installs it as the
// framework instance and runs it.

#include <memory>

#include "Marova2/Marova2.h"
#include "Marova2/ProgramParts.h"
#include "framework/ProgramEntry.h"
#include "video/DirectXCanvas.h"

int main(int argc, char** argv) {
    // Everything the game reaches through a registration (Marova2/ProgramParts.h).
    marova2::registerProgramParts();
    // The device canvas draws the terrain, meshes and waves.
    video::DirectXCanvas::installGeometryDrawing();
    // Made here rather than by a static initialiser: its construction starts the
    // script system, which relies on other static constants being built.
    Framework::setInstance(new Marova2());
    return framework::programMain(argc, argv);
}
