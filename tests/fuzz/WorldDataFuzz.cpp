// A world file from any bytes, loaded as the world manager loads one: the
// text runs to its end in the framework's script manager (a few thousand steps
// here), and the scene it leaves is read into a tree of scene objects of every
// kind, the terrain's included, which is loaded and connected. The world then
// runs a few frames, is drawn, answers ground queries and look-ups by name, is
// written, read back into a second world and cleared.
//
// Input: the text of "world.!" (see FuzzSupport.h's textFromBytes).

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "math/Segment.h"
#include "math/Vector3D.h"
#include "scene/Graph.h"
#include "scene/World.h"
#include "terrain/TerrainRegistration.h"
#include "video/DirectXCanvas.h"

namespace {

class WorldFilesApplication : public Framework {
public:
    String applicationName() override { return String(u"Marova2"); }
};

const char16_t* const WORLD_FUZZ_NAMES[] = {u"root", u"camp", u"ground", u"sea", u"camera"};

void exerciseWorld(World& world, video::Canvas& canvas) {
    for (int frame = 0; frame < 3; ++frame) {
        world.update(0.033f);
        world.render(canvas);
    }
    if (scene::Graph* graph = world.graph()) {
        float height = 0.0f;
        graph->groundHeight(math::Vector3D(0.0f, 100.0f, 0.0f), height);
        math::Vector3D hit;
        graph->intersectGround(math::Segment(math::Vector3D(-50.0f, 100.0f, -50.0f), math::Vector3D(50.0f, -100.0f, 50.0f)),
                               hit);
    }
    for (const char16_t* name : WORLD_FUZZ_NAMES) {
        world.findObject(Symbol(name));
        world.findCameraController(Symbol(name));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzzing::answerMessageBoxes();
        Framework::setInstance(new WorldFilesApplication());
        terrain::registerObjectClasses();
        // A file that loops ends soon.
        bang::Interpreter::stepLimit = 20000;
        bang::Interpreter::procedureDepthLimit = 200;
        return true;
    }();
    (void)ready;
    static video::DirectXCanvas canvas;
    static fuzzing::ScratchFile file("world.!");
    // The world's folder is the scratch folder: the database's folder, "/", ".".
    // Its asset managers hold no definitions: obstacles are looked for and
    // not found.
    static KorveldDatabase database(Symbol(u"fuzzWorlds"), [] {
        const std::string path = file.path().toUtf8();
        return string::fromUtf8(path.substr(0, path.rfind('/')));
    }());
    file.write(data, size);

    World world(&database, Symbol(u"fuzz"), String(u"."));
    world.load();
    exerciseWorld(world, canvas);

    bang::Dictionary written;
    world.write(written);
    World again(&database, Symbol(u"again"), String(u"."));
    again.read(&database, written);
    exerciseWorld(again, canvas);
    again.clear();
    world.clear();
    canvas.flushBatch();
    Framework::instance()->scriptManager().removeHalted();
    return 0;
}
